// Writes the sample project of a small office building and its resource library
// through the same save that the editor uses.
// Usage: korimo-make-example OUT_FOLDER  (writes office_building.dat and ziyuan.dat)

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/storage/project_io.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

using namespace korimo;

namespace {

// Builds one fixed building project in memory, analyses it and saves it together with its resource
// library. Two static tables hold the data: works refer to their predecessors by name and to their
// resources by library code. fillProject copies both tables into the document, looking each code
// up on the way, and main must analyse the filled document before saving it. A failure at any of
// these steps ends the program with a nonzero status.
struct WorkEntry
{
    // Other rows refer to a work by this exact text, so renaming one means changing every
    // predecessors text that mentions it.
    const char *name;
    int duration;
    // Names of works in this same table; the empty text marks a work that waits for none, as in
    // the first row.
    const char *predecessors;
    int delay;
    std::vector<std::pair<const char *, float>> resources; // library code, amount
};

// The table is built on the first call and lives until the program ends, so references into it,
// such as those libraryEntry returns, stay valid.
const ResourceList &library()
{
    static const ResourceList entries{
        {"R01", "普工", "工日", 150.0f, "人工", 1.0f},
        {"R02", "技工", "工日", 260.0f, "人工", 0.0f},
        {"M01", "商品混凝土", "立方米", 420.0f, "材料", 0.0f},
        {"M02", "钢筋", "吨", 4300.0f, "主材", 0.0f},
        {"M03", "模板", "平方米", 55.0f, "材料", 0.0f},
        {"M04", "加气混凝土砌块", "立方米", 280.0f, "材料", 0.0f},
        {"J01", "挖掘机", "台班", 1200.0f, "机械", 0.0f},
        {"J02", "塔式起重机", "台班", 900.0f, "机械", 0.0f},
        {"Q01", "临时设施", "项", 20000.0f, "其它", 0.0f},
    };
    return entries;
}

// A three-storey frame building: site work, foundation, structure floor by floor,
// envelope, fit-out and services, then acceptance. Predecessor texts use both
// comma forms, as planners type them.
const std::vector<WorkEntry> &works()
{
    // Each row names only works from rows above it, which keeps the network free of loops. The
    // branches that part after the foundation and the floors meet again in the last row, which
    // lists five predecessors.
    static const std::vector<WorkEntry> list{
        {"施工准备", 5, "", 0, {{"R01", 40}, {"Q01", 1}}},
        {"测量放线", 2, "施工准备", 0, {{"R02", 6}}},
        {"土方开挖", 6, "测量放线", 0, {{"R01", 30}, {"J01", 12}}},
        {"地基验槽", 1, "土方开挖", 0, {}},
        {"垫层", 2, "地基验槽", 0, {{"R01", 16}, {"M01", 45}}},
        {"基础钢筋", 4, "垫层", 0, {{"R02", 48}, {"M02", 18.5f}}},
        {"基础模板", 3, "基础钢筋", 0, {{"R02", 30}, {"M03", 420}}},
        {"基础混凝土", 2, "基础模板", 0, {{"R01", 24}, {"M01", 260}}},
        {"基础回填", 3, "基础混凝土", 3, {{"R01", 24}, {"J01", 3}}},
        {"一层柱墙", 6, "基础混凝土", 2, {{"R02", 72}, {"M02", 22}, {"J02", 6}}},
        {"一层梁板", 7, "一层柱墙", 0, {{"R02", 84}, {"M01", 180}, {"J02", 7}}},
        {"二层柱墙", 6, "一层梁板", 0, {{"R02", 72}, {"M02", 20}, {"J02", 6}}},
        {"二层梁板", 7, "二层柱墙", 0, {{"R02", 84}, {"M01", 175}, {"J02", 7}}},
        {"三层柱墙", 6, "二层梁板", 0, {{"R02", 72}, {"M02", 20}, {"J02", 6}}},
        {"屋面梁板", 7, "三层柱墙", 0, {{"R02", 84}, {"M01", 170}, {"J02", 7}}},
        {"砌体工程", 12, "二层梁板", 0, {{"R01", 60}, {"R02", 96}, {"M04", 380}}},
        {"水电预埋", 10, "一层梁板", 0, {{"R02", 50}}},
        {"屋面防水", 4, "屋面梁板", 5, {{"R02", 24}}},
        {"门窗安装", 8, "砌体工程", 0, {{"R02", 48}}},
        {"内墙抹灰", 10, "砌体工程，水电预埋", 0, {{"R01", 50}, {"R02", 100}}},
        {"外墙保温", 8, "砌体工程,屋面梁板", 0, {{"R02", 64}}},
        {"外墙涂料", 5, "外墙保温", 0, {{"R02", 30}}},
        {"楼地面", 8, "内墙抹灰", 0, {{"R01", 32}, {"R02", 48}, {"M01", 60}}},
        {"给排水安装", 7, "内墙抹灰", 0, {{"R02", 42}}},
        {"电气安装", 7, "内墙抹灰", 0, {{"R02", 42}}},
        {"室内涂料", 6, "楼地面，门窗安装", 0, {{"R02", 36}}},
        {"室外工程", 6, "外墙涂料,基础回填", 0, {{"R01", 36}, {"J01", 2}}},
        {"竣工验收", 2, "室内涂料，给排水安装，电气安装，室外工程，屋面防水", 0, {}},
    };
    return list;
}

// Searches the table from the front and returns a reference to the library's own entry. An unknown
// code ends the program with status 1, so callers need no check, and a mistyped code in the works
// table shows up on the first run.
const ResourceUse &libraryEntry(std::string_view code)
{
    for (const ResourceUse &entry : library()) {
        if (entry.m_strCode == code)
            return entry;
    }
    std::cerr << "korimo-make-example: no library entry " << code << '\n';
    std::exit(1);
}

// Fills the document with input values only; the computed results come from the analysis that main
// runs afterwards.
void fillProject(CKorimoDoc &doc)
{
    doc.DeleteContents(OleDate::fromYmd({2025, 3, 3}));
    doc.m_strProject = "滨江科技园3号办公楼";
    doc.m_strDrafter = "张伟";
    doc.m_strDesignUnit = "华东建筑设计研究院";
    doc.m_strSupervisor = "诚信工程监理有限公司";
    doc.m_strManager = "王建国";
    doc.m_strChecker = "李明";
    doc.m_strReviewer = "陈刚";
    doc.m_nDateInterval = 3;
    // Sundays (the default) and the Labour Day holiday.
    for (int day = 1; day <= 5; ++day)
        doc.m_restDays.push_back(OleDate::fromYmd({2025, 5, day}));

    for (const WorkEntry &entry : works()) {
        // The reference is used only within this pass, so it does not matter whether a later
        // append moves the works.
        CGongZuo &work = doc.m_works.append();
        work.m_strName = entry.name;
        work.m_nDuration = entry.duration;
        work.m_strPredecessors = entry.predecessors;
        work.m_nDelay = entry.delay;
        for (const auto &[code, amount] : entry.resources) {
            // A copy, because the amount belongs to this one use: R01 is given 40 in the first
            // work and 30 in the third, while the library entry keeps its own value.
            ResourceUse use = libraryEntry(code);
            use.m_fAmount = amount;
            work.m_resources.push_back(use);
        }
    }
    doc.m_resourceLib = library();
}

} // namespace

// Returns 2 for a wrong argument count, 1 when the analysis or the save fails, and 0 once the save
// reports success.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "Usage: korimo-make-example OUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CKorimoDoc doc;
    fillProject(doc);
    // Stored analysed, as a planner's file would be, so it opens drawn.
    if (AnalyseNetwork(doc).m_status != AnalysisOutcome::Status::Analysed) {
        std::cerr << "korimo-make-example: the example does not analyse\n";
        return 1;
    }
    const Outcome saved =
        ProjectIo::save(doc, folder / "office_building.dat", folder / "ziyuan.dat");
    if (!saved) {
        std::cerr << "korimo-make-example: " << saved.problem().message() << '\n';
        return 1;
    }
    return 0;
}
