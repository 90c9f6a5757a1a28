/*
 * Runs the command line program on small projects and checks its exit code, its output and the
 * files it writes. The fixture builds a three-work project in the test directory, which the
 * analyse command then schedules and prints as CSV, JSON or a table. Files saved by analyse are
 * read back with show, and those from generate are compared byte by byte. Throughout, 0 means
 * success, 1 a project file that cannot be found, and 2 bad arguments or a loop among the works.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/storage/project_file.h"

#include <algorithm>
#include <fstream>

using namespace korimo;

namespace {

class CliAnalyseTest : public CliTest
{
protected:
    // A, then B and D after A; no rest days. With loop, A also follows B.
    std::filesystem::path writeProject(bool loop = false)
    {
        CKorimoDoc doc;
        doc.DeleteContents(OleDate::fromYmd({2025, 3, 3}));
        // Cleared after DeleteContents, so whatever rest days that call leaves do not count. With
        // none, the times in the expected output are plain sums of durations.
        doc.m_bWeekRest = {};
        // Name, duration and predecessors. With loop, A waits for B and B for A, so neither can be
        // scheduled first.
        const char *rows[][3] = {{"A", "3", loop ? "B" : ""}, {"B", "2", "A"}, {"D", "1", "A"}};
        for (const auto &row : rows) {
            CGongZuo &work = doc.m_works.append();
            work.m_strName = row[0];
            work.m_nDuration = std::stoi(row[1]);
            work.m_strPredecessors = row[2];
        }
        const Expected<std::string> bytesWritten = ProjectFile::write(doc);
        // A fatal ASSERT cannot be used in a function that returns a value. After a failure the
        // helper goes on with empty bytes and still returns a path.
        EXPECT_TRUE(bytesWritten.ok());
        std::string bytes = bytesWritten.value_or("");
        // The name is fixed, so a second call within a test overwrites the file of the first.
        const std::filesystem::path path = m_dir / "plan.dat";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out. Binary mode keeps line ends as they are.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::vector<std::string> libraryHere() const
    {
        // Passed to the runs that are expected to write a project, so that the resource library
        // they use lies in the test directory.
        return {"KORIMO_LIBRARY=" + (m_dir / "ziyuan.dat").string()};
    }
};

TEST_F(CliAnalyseTest, PrintsTheScheduleAsCsv)
{
    const CliRun run = runCli({"analyse", writeProject().string(), "--format", "csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A takes 0 to 3 and B 3 to 5, which gives the total of 5. D could finish at 4 but may finish
    // at 5, so its latest start is 5 - 1 = 4, both its floats are 1 and it is not critical.
    EXPECT_EQ(run.out, "工作名称,持续时间,紧前工作,最终紧前工作,开始时间,结束时间,最迟开始时间,"
                       "最迟结束时间,关键工作,节点编号,"
                       "显示位置,总时差,自由时差,延迟时间\n"
                       "A,3,,,0,3,0,3,是,2,0,0,0,0\n"
                       "B,2,A,A,3,5,3,5,是,4,1,0,0,0\n"
                       "D,1,A,A,3,4,4,5,否,3,0,1,1,0\n"
                       "总工期,5\n");
}

TEST_F(CliAnalyseTest, PrintsJsonAndATable)
{
    // The format is given here as one argument with an equals sign, elsewhere as two; both forms
    // are accepted. Without it the output is a table.
    const CliRun json = runCli({"analyse", writeProject().string(), "--format=json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"total_duration\":5"), std::string::npos) << json.out;
    EXPECT_NE(
        json.out.find("\"name\":\"D\",\"duration\":1,\"predecessors\":\"A\",\"final_pred\":\"A\","
                      "\"early_start\":3,\"early_finish\":4,\"late_start\":4,\"late_finish\":5,"
                      "\"critical\":0,\"end_node\":3,\"row\":0,\"total_float\":1,"
                      "\"free_float\":1}"),
        std::string::npos)
        << json.out;

    const CliRun table = runCli({"analyse", writeProject().string()});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("总工期: 5"), std::string::npos) << table.out;
    // Only the first line is searched, so the column titles are checked apart from the rows and
    // the total.
    const std::string header = table.out.substr(0, table.out.find('\n'));
    EXPECT_NE(header.find("显示位置"), std::string::npos) << header;
    EXPECT_GT(header.find("总时差"), header.find("显示位置")) << header;
    EXPECT_GT(header.find("自由时差"), header.find("总时差")) << header;
}

TEST_F(CliAnalyseTest, ALoopPrintsItsMessageAndExitsWithTwo)
{
    const CliRun run = runCli({"analyse", writeProject(true).string(), "--format", "csv"});
    EXPECT_EQ(run.exitCode, 2);
    // Nothing may reach standard output, so a script reading the CSV never gets part of a
    // schedule.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("工作名称A的紧前工作出现死循环！！！"), std::string::npos) << run.err;
}

TEST_F(CliAnalyseTest, SavesTheAnalysedProject)
{
    const std::filesystem::path out = m_dir / "analysed.dat";
    const CliRun run =
        runCli({"analyse", writeProject().string(), "-o", out.string()}, libraryHere());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const CliRun shown = runCli({"show", out.string(), "--format", "json"});
    // These values are not set by writeProject, so they must come from the saved analysis. A
    // latest start of 4 belongs to D alone: A has 0 and B has 3.
    EXPECT_NE(shown.out.find("\"total_duration\":5"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"late_start\":4"), std::string::npos) << shown.out;
}

TEST_F(CliAnalyseTest, ShowsUndecodableBytesAsReplacementCharacters)
{
    const std::filesystem::path path = writeProject();
    std::string bytes = readWholeFile(path);
    const std::size_t at = bytes.find("D\n");
    ASSERT_NE(at, std::string::npos);
    // The first and last match must be the same place, otherwise the replacement could hit
    // something other than the name of D.
    ASSERT_EQ(at, bytes.rfind("D\n"));
    // The line break stays, so the name is still a line of its own, now one byte longer.
    bytes.replace(at, 2, "D\xFF\n");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const CliRun run = runCli({"analyse", path.string(), "--format", "csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The three bytes are U+FFFD in UTF-8. The rest of the row is unchanged, so the bad byte costs
    // only its own character.
    EXPECT_NE(run.out.find("\nD\xEF\xBF\xBD,1,A,A,"), std::string::npos) << run.out;
}

TEST_F(CliAnalyseTest, RefusesBadArgumentsAndUnreadableFiles)
{
    // Wrong usage gives 2, whereas a well-formed command naming a file that is not there gives 1
    // and a message.
    EXPECT_EQ(runCli({"analyse"}).exitCode, 2);
    EXPECT_EQ(runCli({"analyse", writeProject().string(), "--format", "xml"}).exitCode, 2);
    const CliRun missing = runCli({"analyse", (m_dir / "none.dat").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.empty());
}

TEST_F(CliAnalyseTest, GeneratesTheSameProjectForTheSameSeed)
{
    const std::filesystem::path first = m_dir / "first.dat";
    const std::filesystem::path second = m_dir / "second.dat";
    const std::filesystem::path other = m_dir / "other.dat";
    ASSERT_EQ(
        runCli({"generate", "--works", "300", "--seed", "9", "-o", first.string()}, libraryHere())
            .exitCode,
        0);
    ASSERT_EQ(
        runCli({"generate", "--works", "300", "--seed", "9", "-o", second.string()}, libraryHere())
            .exitCode,
        0);
    ASSERT_EQ(
        runCli({"generate", "--works", "300", "--seed", "10", "-o", other.string()}, libraryHere())
            .exitCode,
        0);
    // The two runs differ in their output path, so equal bytes also show that the path does not
    // get into the file.
    EXPECT_EQ(readWholeFile(first), readWholeFile(second));
    EXPECT_NE(readWholeFile(first), readWholeFile(other));

    const CliRun run = runCli({"analyse", first.string(), "--format", "csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 302); // title, 300 works, total

    EXPECT_EQ(runCli({"generate", "--works", "many", "-o", first.string()}).exitCode, 2);
    // This count is above 2147483647, the largest 32-bit signed integer, and must be refused
    // rather than wrapped to some smaller number. The last command is refused for lacking an
    // output file.
    EXPECT_EQ(runCli({"generate", "--works", "100000000000", "-o", first.string()}).exitCode, 2);
    EXPECT_EQ(runCli({"generate", "--works", "3"}).exitCode, 2);
}

TEST_F(CliAnalyseTest, AnalysesTheExampleProject)
{
    const CliRun run = runCli(
        {"analyse", std::string(KORIMO_EXAMPLES) + "/office_building.dat", "--format", "csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("竣工验收,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("总工期,"), std::string::npos) << run.out;
    // The project starts on a Monday with Sundays resting; its first work lies on the
    // longest path and has no float.
    EXPECT_NE(run.out.find("\n施工准备,5,,,0,5,0,5,是,2,0,0,0,0\n"), std::string::npos) << run.out;

    // The sample is stored analysed: its stored latest times are those of the analysis.
    const CliRun stored =
        runCli({"show", std::string(KORIMO_EXAMPLES) + "/office_building.dat", "--format", "json"});
    // One unbroken piece of text, so it also fixes the order of the keys. The latest times 0 and 5
    // match the CSV row above.
    EXPECT_NE(
        stored.out.find("\"name\":\"施工准备\",\"duration\":5,\"predecessors\":\"\","
                        "\"delay\":0,\"final_pred\":\"\",\"early_start\":0,\"early_finish\":5,"
                        "\"late_start\":0,\"late_finish\":5,"),
        std::string::npos)
        << stored.out;
    EXPECT_NE(stored.out.find("\"critical\":1,"), std::string::npos);
}

} // namespace
