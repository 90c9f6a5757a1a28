/*
 * Drives the convert command through runCli and judges it by exit code, stderr and the files left
 * in m_dir. The fixture puts its own copy of the example library there and adds that path to the
 * runs made through convert(), so an import that adds resources changes only the copy. Resulting
 * projects are reopened with ProjectIo against the same library, which lets a test compare works
 * and dates instead of raw bytes. Warnings go with exit code 0, so several tests check stderr as
 * well as the exit code.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/storage/project_io.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

using namespace korimo;
using testing::HasSubstr;

namespace {

class CliConvertTest : public CliTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the copy below lands in m_dir. copy_file without
        // options throws if the target already exists.
        CliTest::SetUp();
        std::filesystem::copy_file(KORIMO_EXAMPLES "/ziyuan.dat", library());
    }
    std::filesystem::path library() const { return m_dir / "lib.dat"; }
    // Takes the arguments by value, so a caller's case list stays as it was. Callers pass only
    // what follows the command name; --library goes last, after the file names and options.
    CliRun convert(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "convert");
        args.insert(args.end(), {"--library", library().string()});
        return runCli(args);
    }
    std::vector<std::string> warningLines(const std::string &err) const
    {
        std::vector<std::string> lines;
        std::istringstream in(err);
        // getline drops the newline, so a final newline adds no empty entry and empty text gives
        // no lines. A blank line in the middle would count as a warning and fail the prefix check.
        for (std::string text; std::getline(in, text);)
            lines.push_back(text);
        return lines;
    }
};

TEST_F(CliConvertTest, DatToXmlToDatAndCsvToDatKeepTheSchedule)
{
    const std::string sample = KORIMO_EXAMPLES "/office_building.dat";
    const std::string xml = (m_dir / "office.xml").string();
    const std::string csv = (m_dir / "office.csv").string();
    // Each pair is one round trip: sample to out, then out to back. The XML and CSV routes use
    // separate files, so neither can pick up the other's result.
    for (const auto &[out, back] : {std::pair{xml, (m_dir / "from-xml.dat").string()},
                                    std::pair{csv, (m_dir / "from-csv.dat").string()}}) {
        SCOPED_TRACE(out);
        const CliRun exported = convert({sample, out});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        // A lossy export would still exit with 0 and only warn, so the empty stderr is what shows
        // that nothing was dropped.
        EXPECT_EQ(exported.err, "");
        const CliRun imported = convert({out, back});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.err, "");

        CKorimoDoc before;
        CKorimoDoc after;
        ASSERT_TRUE(ProjectIo::open(before, sample, library()).ok());
        ASSERT_TRUE(ProjectIo::open(after, back, library()).ok());
        // Stops here on a different count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(after.m_works.size(), before.m_works.size());
        EXPECT_EQ(after.m_dtStart, before.m_dtStart);
        EXPECT_EQ(after.m_bWeekRest, before.m_bWeekRest);
        for (std::size_t i = 0; i < before.m_works.size(); ++i) {
            EXPECT_EQ(after.m_works[i].m_strName, before.m_works[i].m_strName);
            // The early finish is compared besides the name because it depends on durations and
            // predecessors, so a lost link can show up here.
            EXPECT_EQ(after.m_works[i].m_nEarlyFinish, before.m_works[i].m_nEarlyFinish);
        }
    }
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with" and
    // the rest of the file is not searched.
    EXPECT_EQ(readWholeFile(xml).rfind("<?xml", 0), 0u);
    // The three bytes EF BB BF are the UTF-8 byte order mark; it has to come before the first
    // header cell.
    EXPECT_EQ(readWholeFile(csv).rfind("\xEF\xBB\xBF工作名称,持续时间,紧前工作,延迟时间", 0), 0u);
}

TEST_F(CliConvertTest, ImportWarningsAreOneLineEachOnStderr)
{
    const CliRun run =
        convert({KORIMO_TEST_DATA "/interop/office_fitout.xml", (m_dir / "fit.dat").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = warningLines(run.err);
    ASSERT_EQ(lines.size(), 16u) << run.err;
    // Together with the count this proves one line per warning: a message broken over two lines
    // would leave a line without the prefix.
    for (const std::string &line : lines)
        EXPECT_EQ(line.rfind("警告: ", 0), 0u) << line;
    EXPECT_THAT(run.err, HasSubstr("警告: 资源库新增 2 项\n"));
    // The added resources are in the library the conversion wrote.
    CKorimoDoc doc;
    // Opens with the same library file that convert() passed as --library, so the entry looked for
    // below comes from what the run stored.
    ASSERT_TRUE(ProjectIo::open(doc, m_dir / "fit.dat", library()).ok());
    EXPECT_EQ(doc.m_works.size(), 14u);
    EXPECT_TRUE(std::any_of(doc.m_resourceLib.begin(), doc.m_resourceLib.end(),
                            [](const ResourceUse &entry) { return entry.m_strName == "钢筋"; }));
}

TEST_F(CliConvertTest, StartOptionSetsTheStartDate)
{
    const std::string csv = (m_dir / "works.csv").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it. Its columns are name and duration only; the start date is not in the file.
    std::ofstream(csv, std::ios::binary) << "名称,工期\r\nA,1\r\n";
    const CliRun run = convert({csv, (m_dir / "works.dat").string(), "--start", "2025-03-03"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, m_dir / "works.dat", library()).ok());
    EXPECT_EQ(doc.m_dtStart, OleDate::fromYmd({2025, 3, 3}));
}

TEST_F(CliConvertTest, ExportOfAProtectedProjectSaysThePasswordIsNotCarried)
{
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, KORIMO_EXAMPLES "/office_building.dat", library()).ok());
    // The password is set on the loaded document and saved to a new file in m_dir, so the shared
    // example stays unprotected.
    doc.m_strPassword = "secret";
    ASSERT_TRUE(ProjectIo::save(doc, m_dir / "locked.dat", library()).ok());
    // Without the password nothing is exported; with it, the export warns.
    const CliRun refused =
        convert({(m_dir / "locked.dat").string(), (m_dir / "locked.xml").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "locked.xml"));
    const CliRun run = convert(
        {(m_dir / "locked.dat").string(), (m_dir / "locked.xml").string(), "--password", "secret"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "警告: 网络图设有密码，导出的文件不带密码\n");
}

TEST_F(CliConvertTest, GbkOnRequest)
{
    const std::string out = (m_dir / "gbk.csv").string();
    const CliRun run = convert({KORIMO_EXAMPLES "/office_building.dat", out, "--encoding", "gbk"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Four characters of two bytes each, then the comma: nine bytes from offset 0. This also shows
    // that no byte order mark precedes GBK text.
    EXPECT_EQ(readWholeFile(out).rfind("\xB9\xA4\xD7\xF7\xC3\xFB\xB3\xC6,", 0),
              0u); // 工作名称 in GBK
}

TEST_F(CliConvertTest, ExitCodes)
{
    std::ofstream(m_dir / "bad.xml") << "<Project><Tasks>";
    std::ofstream(m_dir / "bad.csv") << "名称,工期\r\nA,很久\r\n";
    const std::string out = (m_dir / "out.dat").string();
    struct Case
    {
        const char *m_name;
        std::vector<std::string> m_args;
        int m_nExit;
        const char *m_err;
    };
    // Exit code 2 stands for refused arguments, 1 for files that cannot be read or written. The
    // cases with code 2 name files this test never creates, so the refusal has to come before any
    // file is opened; otherwise they would end like the missing input, with 1. The date 2025-02-30
    // has the right form but is not in the calendar.
    const std::vector<Case> cases = {
        {"one file", {"a.dat"}, 2, "Usage: korimo-cli convert"},
        {"unknown option", {"a.dat", "b.xml", "--bogus"}, 2, "unexpected argument '--bogus'"},
        {"unknown extension", {"a.txt", "b.xml"}, 2, "give --from"},
        {"unknown format", {"a.dat", "b.xml", "--to", "mpp"}, 2, "unknown format 'mpp' for --to"},
        {"unknown encoding",
         {"a.dat", "b.csv", "--encoding", "latin1"},
         2,
         "unknown encoding 'latin1'"},
        {"bad start", {"a.csv", "b.dat", "--start", "2025-02-30"}, 2, "--start needs a date"},
        {"missing input",
         {(m_dir / "none.xml").string(), out},
         1,
         "korimo-cli convert: 无法打开文件 none.xml"},
        {"malformed XML",
         {(m_dir / "bad.xml").string(), out},
         1,
         "无法导入文件 bad.xml: 不是有效的 XML 文件"},
        {"unreadable cell",
         {(m_dir / "bad.csv").string(), out},
         1,
         "第 2 行第 2 列（工期）不是有效的天数"},
        {"unwritable output",
         {KORIMO_EXAMPLES "/office_building.dat", (m_dir / "no" / "such" / "x.xml").string()},
         1,
         "korimo-cli convert: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m_name);
        const CliRun run = convert(c.m_args);
        EXPECT_EQ(run.exitCode, c.m_nExit) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.m_err));
    }
    // Three failing imports share this target and nothing deletes it in between, so one check
    // after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliConvertTest, FormatsGivenOverrideExtensions)
{
    const std::string out = (m_dir / "schedule.txt").string();
    // The extension .txt names no format, so --to is needed here and --from on the way back.
    const CliRun run = convert({KORIMO_EXAMPLES "/office_building.dat", out, "--to", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const CliRun back =
        convert({out, (m_dir / "back.dat").string(), "--from", "csv", "--start", "2025-03-03"});
    EXPECT_EQ(back.exitCode, 0) << back.err;
}

} // namespace
