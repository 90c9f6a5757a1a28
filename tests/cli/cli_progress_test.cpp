/*
 * Tests the progress command on a small network whose dates can be worked out by hand, and on the
 * office example. A run takes a check date and --set entries, compares each entered work with the
 * plan and forecasts the total duration. With --save the entries go to a sidecar file next to the
 * project, which later progress and render runs pick up without being told. The order of runs
 * inside a test therefore matters: a saved check influences what follows.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/progress/progress_file.h"
#include "core/storage/project_file.h"

#include <fstream>

using namespace korimo;

namespace {

class CliProgressTest : public CliTest
{
protected:
    // The worked example: A 3; B 4; C 2 after A; D 3 after A; E 3 after B and C;
    // F 2 after D and E; no rest days, from Monday 2025-03-03. Stored unanalysed.
    std::filesystem::path writeProject()
    {
        CKorimoDoc doc;
        doc.DeleteContents(OleDate::fromYmd({2025, 3, 3}));
        doc.m_bWeekRest = {};
        // Name, duration in days and predecessors. The row order is the order in m_works, so C has
        // index 2, which the saved entry is compared with further down.
        const char *rows[][3] = {{"A", "3", ""},  {"B", "4", ""},    {"C", "2", "A"},
                                 {"D", "3", "A"}, {"E", "3", "B,C"}, {"F", "2", "D,E"}};
        for (const auto &row : rows) {
            CGongZuo &work = doc.m_works.append();
            work.m_strName = row[0];
            work.m_nDuration = std::stoi(row[1]);
            work.m_strPredecessors = row[2];
        }
        const Expected<std::string> bytes = ProjectFile::write(doc);
        // ASSERT_TRUE cannot be used in a function that returns a value. If writing fails, the
        // test is marked failed and an empty file is left.
        EXPECT_TRUE(bytes.ok());
        const std::filesystem::path path = m_dir / "plan.dat";
        std::ofstream(path, std::ios::binary) << bytes.value_or("");
        return path;
    }
};

} // namespace

TEST_F(CliProgressTest, TheWorkedExampleAsJsonTableAndCsv)
{
    // By the plan A runs 0-3, B 0-4, C 3-5, D 3-6, E 5-8 and F 8-10, so the total is 10. The check
    // falls at day 5, the end of Friday. C at 50% has reached 3+1=4, one day late; D with 2 days
    // left has also reached 3+1=4; B at 75% has reached 3, two days late. B and C each need one
    // more day and end at 6, so E ends at 9 and F at 11.
    const std::string file = writeProject().string();
    const std::vector<std::string> args = {"progress", file,    "--check", "2025-03-07", "--set",
                                           "C=50%",    "--set", "D=2d",    "--set",      "B=75%"};
    std::vector<std::string> json = args;
    json.insert(json.end(), {"--format", "json"});
    const CliRun run = runCli(json);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The effect compares delay with total float: B is 2 late with 1 to spare and C is 1 late with
    // none, so both move the end by a day. D is 1 late with 2 to spare and moves nothing. The rows
    // follow the project's order, not that of the --set options.
    EXPECT_EQ(run.out,
              R"({"check":"2025-03-07","planned_total":10,"forecast_total":11,"works":[)"
              R"({"name":"B","point":3,"delay":2,"total_float":1,"free_float":1,"effect":"total"},)"
              R"({"name":"C","point":4,"delay":1,"total_float":0,"free_float":0,"effect":"total"},)"
              R"({"name":"D","point":4,"delay":1,"total_float":2,"free_float":2,"effect":"none"}]})"
              "\n");

    // Without --format the command prints the table.
    const CliRun table = runCli(args);
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("检查日期: 2025-03-07\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("影响总工期 1 天"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("计划总工期: 10\n预测总工期: 11\n"), std::string::npos) << table.out;

    std::vector<std::string> csv = args;
    csv.insert(csv.end(), {"--format", "csv"});
    const CliRun csvRun = runCli(csv);
    EXPECT_EQ(csvRun.exitCode, 0) << csvRun.err;
    EXPECT_EQ(csvRun.out, "工作名称,前锋点,拖延(天),总时差,自由时差,影响\n"
                          "B,3,2,1,1,影响总工期 1 天\n"
                          "C,4,1,0,0,影响总工期 1 天\n"
                          "D,4,1,2,2,无影响\n"
                          "计划总工期,10\n预测总工期,11\n");
    // Without --save nothing is written.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "plan.progress.json"));
}

TEST_F(CliProgressTest, SaveWritesTheSidecarAndLeavesTheProject)
{
    const std::filesystem::path file = writeProject();
    const std::string before = readWholeFile(file);
    const CliRun saved = runCli({"progress", file.string(), "--check", "2025-03-07", "--set",
                                 "C=50%", "--save", "--format", "json"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // Progress is kept apart from the plan, so the project file must stay identical to the byte.
    EXPECT_EQ(readWholeFile(file), before);
    std::vector<CProgressCheck> checks;
    ASSERT_TRUE(ProgressFile::read(readWholeFile(m_dir / "plan.progress.json"), checks).ok());
    ASSERT_EQ(checks.size(), 1u);
    // The entry holds the work's index, its name, the kind of value and the value: 2 is C's place
    // counted from 0.
    EXPECT_EQ(checks[0].m_entries,
              (std::vector<ProgressEntry>{{2, "C", ProgressEntry::Kind::Percent, 50}}));

    // A later run reads the entry back and adds to it.
    const CliRun again = runCli(
        {"progress", file.string(), "--check", "2025-03-07", "--set", "D=2d", "--format", "csv"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // This run sets only D, so C's row can come only from the sidecar. Its numbers match those of
    // the worked example.
    EXPECT_NE(again.out.find("C,4,1,0,0,影响总工期 1 天\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("D,4,1,2,2,无影响\n"), std::string::npos) << again.out;
}

TEST_F(CliProgressTest, RefusesWhatItCannotUse)
{
    const std::string file = writeProject().string();
    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // Code 2 covers wrong arguments, including a work name the project does not have; a missing
    // project file gives 1. C=150% is over the whole, and C=5 has neither the % nor the d that
    // tells a share from days left.
    const std::vector<Case> cases = {
        {{"progress", file, "--check", "2025-03-07", "--set", "X=5%"}, 2, "no work named 'X'"},
        {{"progress", file, "--check", "2025-03-07", "--set", "C=150%"}, 2, "'C=150%' is neither"},
        {{"progress", file, "--check", "2025-03-07", "--set", "C=5"}, 2, "'C=5' is neither"},
        {{"progress", file, "--check", "2025-02-30"}, 2, "is not YYYY-MM-DD"},
        {{"progress", file}, 2, "Usage:"},
        {{"progress", file, "--check", "2025-03-07", "--bogus"},
         2,
         "unexpected argument '--bogus'"},
        {{"progress", (m_dir / "none.dat").string(), "--check", "2025-03-07"}, 1, "none.dat"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(CliProgressTest, TheSampleForecastSlipsByTheCriticalDelay)
{
    // 一层柱墙 is critical and half done long after its successors were due: they
    // wait for it, so the forecast moves by its 34 working days (Sundays and the
    // May holiday rest: day 110 + 34 working days is day 150).
    const std::filesystem::path file = m_dir / "office.dat";
    // The sidecar lies beside the project, so a copy in m_dir keeps the run away from the examples
    // folder.
    std::filesystem::copy_file(KORIMO_EXAMPLES "/office_building.dat", file);
    const CliRun run = runCli({"progress", file.string(), "--check", "2025-05-20", "--set",
                               "一层柱墙=50%", "--format", "json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The totals differ by 40 although the delay is 34: totals count rest days too, the delay only
    // working days.
    EXPECT_NE(run.out.find(R"("planned_total":110,"forecast_total":150,)"), std::string::npos)
        << run.out;
    // Half of the work is done, so the point may fall within a day. With no float the whole delay
    // reaches the end.
    EXPECT_NE(run.out.find(R"({"name":"一层柱墙","point":34.5,"delay":34,"total_float":0,)"),
              std::string::npos)
        << run.out;
}

TEST_F(CliProgressTest, ADamagedSidecarIsReportedAndIgnored)
{
    const std::string file = writeProject().string();
    // The text is 12 bytes long and breaks off before the closing brace, hence byte 12 in the
    // message.
    std::ofstream(m_dir / "plan.progress.json") << "{\"format\": 1";
    const CliRun run = runCli({"progress", file, "--check", "2025-03-07", "--format", "json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("文件 plan.progress.json 在第 12 字节处损坏"), std::string::npos)
        << run.err;
    // With the sidecar ignored and no --set there is no delay, so the forecast equals the planned
    // 10.
    EXPECT_NE(run.out.find("\"forecast_total\":10"), std::string::npos) << run.out;
}

TEST_F(CliProgressTest, RenderDrawsTheVisibleFrontLines)
{
    const std::filesystem::path file = writeProject();
    const std::filesystem::path plain = m_dir / "plain.png";
    const std::filesystem::path marked = m_dir / "marked.png";
    // This picture has to be drawn before the check is saved, since render takes the sidecar up by
    // itself.
    ASSERT_EQ(runCli({"render", file.string(), "--chart", "double", "--format", "png", "-o",
                      plain.string(), "--analyse"})
                  .exitCode,
              0);
    ASSERT_EQ(
        runCli({"progress", file.string(), "--check", "2025-03-07", "--set", "C=50%", "--save"})
            .exitCode,
        0);
    const CliRun render = runCli({"render", file.string(), "--chart", "double", "--format", "png",
                                  "-o", marked.string(), "--analyse"});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    // Both render calls differ only in the output name, so a difference in the pictures comes from
    // the saved check. Where the line is drawn is not tested.
    EXPECT_NE(readWholeFile(plain), readWholeFile(marked));
}
