/*
 * Checks what the show command prints for a project, as JSON and as a table, and how it fails.
 * Projects are built in memory, turned into bytes by ProjectFile::write and put on disk by
 * writeBytes, which lets a test damage or cut the bytes in between. Successful runs are compared
 * with the printed text, failing ones with the exit code and, for unreadable files, the exact
 * message on stderr.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/storage/project_file.h"

#include <fstream>

using namespace korimo;

namespace {

class CliShowTest : public CliTest
{
protected:
    std::filesystem::path writeBytes(std::string_view bytes, std::string_view name)
    {
        const std::filesystem::path path = m_dir / name;
        // The bytes are written unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(CliShowTest, JsonHasExactlyTheAgreedKeysAndValues)
{
    CKorimoDoc doc;
    // The half day is noon: "start" drops it, while "start_raw" keeps it as 45719.5. Drafter, date
    // interval and weekly rest days are not set below, so the JSON shows their defaults.
    doc.DeleteContents(OleDate::fromYmd({2025, 3, 3}) + 0.5);
    doc.m_strProject = "办公楼 \"A\"";
    // The JSON may tell only that a password exists. Its text must not appear anywhere in the
    // output.
    doc.m_strPassword = "secret";
    doc.m_nReserved = 9;
    doc.m_nTotalDuration = 12;
    doc.m_restDays = {OleDate::fromYmd({2025, 5, 1})};
    doc.m_strDesignUnit = "设计";
    doc.m_strSupervisor = "监理";
    doc.m_strManager = "负责";
    doc.m_strSpare = "备用";
    doc.m_strChecker = "校核";
    doc.m_strReviewer = "审核";
    CGongZuo &work = doc.m_works.append();
    work.m_strName = "基础";
    work.m_nDuration = 4;
    work.m_strPredecessors = "垫层，A";
    work.m_nDelay = 1;
    work.m_strFinalPred = "垫层";
    work.m_nEarlyStart = 2;
    work.m_nEarlyFinish = 6;
    work.m_nLateStart = 3;
    work.m_nLateFinish = 7;
    work.m_nStartNode = 2;
    work.m_nEndNode = 3;
    work.m_nStartRow = 1;
    work.m_nRow = 4;
    work.m_nRowSpan = 2;
    // A stored flag other than 0 or 1 comes out as 1.
    work.m_bCritical = 5;
    work.m_nReserved1 = 10;
    work.m_nReserved2 = 11;
    work.m_nReserved3 = -12;
    // 0.1f is not exactly 0.1; widened to double it would print as 0.10000000149. The JSON has to
    // give the short form that stands for the float.
    work.m_resources.push_back({"R01", "人工", "工日", 120.5f, "人工", 0.1f});
    const Expected<std::string> bytesWritten = ProjectFile::write(doc);
    ASSERT_TRUE(bytesWritten.ok());
    // The drafter's name is altered in the finished bytes, three for three, so that nothing behind
    // it shifts.
    std::string bytes = bytesWritten.value_or("");
    // A byte that is not CP936 in the drafter's name: U+FFFD in JSON.
    bytes.replace(bytes.find("vek"), 3, "v\xFFk");
    const CliRun run = runCli(
        {"show", writeBytes(bytes, "p.dat").string(), "--format", "json", "--password", "secret"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole line is compared, so the order of the keys, the spacing and the final newline are
    // part of the agreement.
    EXPECT_EQ(
        run.out,
        R"({"producer":"Velmora软件","project":"办公楼 \"A\"","start":"2025-03-03",)"
        R"("start_raw":45719.5,"has_password":true,"drafter":"v�k","reserved":9,)"
        R"("total_duration":12,"date_interval":2,"week_rest":[0,0,0,0,0,0,1],)"
        R"("rest_dates":["2025-05-01"],"design_unit":"设计","supervisor":"监理",)"
        R"("manager":"负责","spare":"备用","checker":"校核","reviewer":"审核","works":[)"
        R"({"name":"基础","duration":4,"predecessors":"垫层，A","delay":1,"final_pred":"垫层",)"
        R"("early_start":2,"early_finish":6,"late_start":3,"late_finish":7,"start_node":2,)"
        R"("end_node":3,"start_row":1,"row":4,"row_span":2,"critical":1,"reserved":[10,11,-12],)"
        R"("resources":[{"code":"R01","name":"人工","unit":"工日","price":120.5,)"
        R"("category":"人工","amount":0.1}]}]})"
        "\n");
    EXPECT_EQ(run.out.find("secret"), std::string::npos);
}

TEST_F(CliShowTest, TableShowsParticularsAndTheElevenWorkListColumns)
{
    const CliRun run = runCli({"show", KORIMO_EXAMPLES "/office_building.dat"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("工程名称: 滨江科技园3号办公楼\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n工作名称    持续时间  紧前工作"), std::string::npos);
    const std::size_t header = run.out.find("工作名称    ");
    const std::string headerLine = run.out.substr(header, run.out.find('\n', header) - header);
    // Each title is searched for behind the start of the one before, which proves the order. It
    // also tells apart titles that contain others: without its own column, "开始时间" would be found
    // inside "最迟开始时间", and the later search for that longer title would then fail.
    std::size_t column = 0;
    for (const char *title :
         {"工作名称", "持续时间", "紧前工作", "最终紧前工作", "开始时间", "结束时间",
          "最迟开始时间", "最迟结束时间", "关键工作", "节点编号", "显示位置"}) {
        const std::size_t at = headerLine.find(title, column);
        // Must stop the test here, since npos + 1 wraps to 0 and would restart the search at the
        // front.
        ASSERT_NE(at, std::string::npos) << title;
        column = at + 1;
    }
    EXPECT_NE(run.out.find("\n竣工验收 "), std::string::npos);
    EXPECT_NE(run.out.find("每周休息日: 星期日\n"), std::string::npos);
}

TEST_F(CliShowTest, UnreadableFilesExitWithOneAndTheReason)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    for (const char *name : {"A", "B"})
        doc.m_works.append().m_strName = name;
    const Expected<std::string> bytesWritten = ProjectFile::write(doc);
    ASSERT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    // Work B's tag is at 118; its name runs to the end of the first cut, the
    // second cut ends inside its delay, which starts at 127.
    const std::size_t nameOfB = bytes.find("B\n");
    // The offsets in the messages below are fixed numbers, so a change in the layout before B has
    // to stop the test here.
    ASSERT_EQ(nameOfB, 120u);

    struct Case
    {
        std::string path;
        std::string reason;
    };
    for (const Case &c :
         {Case{(m_dir / "missing.dat").string(), "无法打开文件 missing.dat: 文件或文件夹不存在"},
          Case{writeBytes(bytes.substr(0, nameOfB + 1), "cut.dat").string(),
               "文件 cut.dat 在第 120 字节处损坏: 文本没有结束符"},
          Case{writeBytes(bytes.substr(0, 129), "cut2.dat").string(),
               "文件 cut2.dat 在第 127 字节处损坏: 工作记录不完整"},
          Case{m_dir.string(), m_dir.filename().string() + " 不是普通文件"}}) {
        for (const char *format : {"table", "json"}) {
            const CliRun run = runCli({"show", c.path, "--format", format});
            EXPECT_EQ(run.exitCode, 1) << c.path;
            // Nothing may be printed before the failure is known, not even the start of a table or
            // of the JSON.
            EXPECT_EQ(run.out, "") << c.path;
            EXPECT_EQ(run.err, "korimo-cli show: " + c.reason + "\n");
        }
    }
}

TEST_F(CliShowTest, ZeroLengthFileIsAnEmptyProject)
{
    // The joined form --format=json is accepted like the two separate words.
    const CliRun run = runCli({"show", writeBytes("", "empty.dat").string(), "--format=json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"("drafter":"vek")"), std::string::npos);
    EXPECT_NE(run.out.find(R"("works":[])"), std::string::npos);
}

TEST_F(CliShowTest, UsageMistakesExitWithTwo)
{
    const std::string file = writeBytes("", "empty.dat").string();
    for (const std::vector<std::string> &args : {std::vector<std::string>{"show"},
                                                 {"show", file, "--format", "xml"},
                                                 {"show", file, "extra"},
                                                 {"frobnicate"},
                                                 {}}) {
        // back() on an empty list is undefined, and the last case, korimo-cli without arguments,
        // is empty.
        EXPECT_EQ(runCli(args).exitCode, 2) << (args.empty() ? "" : args.back());
    }
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("show FILE [--format table|json]"), std::string::npos);
    EXPECT_NE(help.out.find("copy IN OUT"), std::string::npos);
}

} // namespace
