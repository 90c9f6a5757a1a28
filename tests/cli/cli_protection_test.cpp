/*
 * Checks what the commands refuse and what they let through to the terminal. Projects are built in
 * memory, written to m_dir and then given to the command line like a user's files. The tests cover
 * passwords, very long or unprintable texts in tables, and copy targets that must not be written.
 * Most refusals are followed by a run that succeeds on the same project, which shows that the
 * refusal came from the password or target and not from the file.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"

#include <fstream>

using namespace korimo;

namespace {

class CliProtectionTest : public CliTest
{
protected:
    // Writes the project file alone; unlike ProjectIo::save it takes no library path, so no
    // library is created here.
    std::filesystem::path writeProject(const CKorimoDoc &doc, std::string_view name)
    {
        const Expected<std::string> written = ProjectFile::write(doc);
        EXPECT_TRUE(written.ok());
        const std::string bytes = written.value_or(std::string());
        const std::filesystem::path path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static void oneWork(CKorimoDoc &doc, std::string name, std::string predecessors = {})
    {
        // Clears the document first so that it holds exactly one work. Callers set the password or
        // project title afterwards.
        doc.DeleteContents();
        CGongZuo &work = doc.m_works.append();
        work.m_strName = std::move(name);
        work.m_nDuration = 3;
        work.m_strPredecessors = std::move(predecessors);
    }
};

// Every command that reads a protected project needs its password; without it, or
// with a wrong one, nothing of the project is printed or written.
TEST_F(CliProtectionTest, ProtectedProjectNeedsItsPasswordInEveryCommand)
{
    CKorimoDoc doc;
    oneWork(doc, "秘密工作");
    doc.m_strPassword = "口令1";
    const std::string file = writeProject(doc, "p.dat").string();
    const std::string library = (m_dir / "ziyuan.dat").string();
    const std::vector<std::string> env = {"KORIMO_LIBRARY=" + library};
    const std::string out = (m_dir / "out.dat").string();
    const std::string picture = (m_dir / "out.svg").string();

    struct Case
    {
        std::vector<std::string> args;
    };
    // All cases read the same protected file. Those that write share two targets, so the loop has
    // to clear these after each success.
    const std::vector<Case> cases = {
        {{"show", file}},
        {{"analyse", file}},
        {{"copy", file, out}},
        {{"render", file, "--chart", "double", "--format", "svg", "-o", picture}},
        {{"convert", file, out, "--to", "csv"}},
        {{"progress", file, "--check", "2025-01-10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        const CliRun bare = runCli(c.args, env);
        EXPECT_EQ(bare.exitCode, 1);
        // The message has to name the option, so that the user learns how to supply the password.
        EXPECT_NE(bare.err.find("--password"), std::string::npos) << bare.err;
        EXPECT_EQ(bare.out.find("秘密工作"), std::string::npos);

        std::vector<std::string> wrong = c.args;
        wrong.insert(wrong.end(), {"--password", "口令2"});
        const CliRun refused = runCli(wrong, env);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("密码错误,不能打开此网络图文件!"), std::string::npos)
            << refused.err;
        // Checked after both the run without a password and the one with a wrong password, so a
        // file left by either is found.
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(picture));

        std::vector<std::string> right = c.args;
        right.insert(right.end(), {"--password", "口令1"});
        const CliRun accepted = runCli(right, env);
        EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
        // The accepted run may have written its target. Left in place, it would make the next
        // case's check for absent files fail. remove does not complain when a command such as show
        // wrote nothing.
        std::filesystem::remove(out);
        std::filesystem::remove(picture);
    }
    // An unprotected project needs no password.
    CKorimoDoc open;
    oneWork(open, "公开");
    EXPECT_EQ(runCli({"show", writeProject(open, "open.dat").string()}, env).exitCode, 0);
}

TEST_F(CliProtectionTest, TableCutsHugeCellsAndEscapesControlCharacters)
{
    // One work with a hundred thousand predecessors: the table row stays short.
    std::string predecessors;
    // Joins W0 to W99999 with commas: 488,890 digits, 100,000 letters and 99,999 commas make
    // 688,889 bytes, far above the 4000 allowed for the whole table.
    for (int i = 0; i < 100000; ++i)
        predecessors += (i ? "," : "") + std::string("W") + std::to_string(i);
    CKorimoDoc big;
    oneWork(big, "大", predecessors);
    const std::string huge = writeProject(big, "huge.dat").string();
    for (const char *command : {"show", "analyse"}) {
        SCOPED_TRACE(command);
        const CliRun run = runCli({command, huge});
        ASSERT_NE(run.exitCode, -1);
        EXPECT_LT(run.out.size(), 4000u);
        // The cut has to keep the beginning of the cell and mark the loss with an ellipsis.
        EXPECT_NE(run.out.find("W0,W1,W2"), std::string::npos);
        EXPECT_NE(run.out.find("…"), std::string::npos);
    }
    // The JSON keeps the whole text.
    const CliRun json = runCli({"show", huge, "--format", "json"});
    // W99999 is the last name in the list, so finding it shows that the end was not cut off.
    EXPECT_NE(json.out.find("W99999"), std::string::npos);

    // ESC, an OSC title sequence, a CSI and NUL in texts reach the terminal escaped.
    CKorimoDoc doc;
    // The NUL is added as a single character because a literal converted to a string would end
    // there. Keeping B in a literal of its own also prevents it from being read as another hex
    // digit of the escape before it.
    oneWork(doc, std::string("A\x1b[2J\x1b]0;pwned\x07") + '\0' + "B");
    doc.m_strProject = "P\x1b[31m";
    const std::string hostile = writeProject(doc, "hostile.dat").string();
    for (const char *command : {"show", "analyse"}) {
        SCOPED_TRACE(command);
        const CliRun run = runCli({command, hostile});
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(run.out.find('\x07'), std::string::npos);
        EXPECT_EQ(run.out.find('\0'), std::string::npos);
        // Each control byte becomes four visible characters, for example 0x1b turns into \x1b. The
        // B after \x00 proves that the text does not stop at the NUL.
        EXPECT_NE(run.out.find("A\\x1b[2J\\x1b]0;pwned\\x07\\x00B"), std::string::npos) << run.out;
    }
    EXPECT_NE(runCli({"show", hostile}).out.find("P\\x1b[31m"), std::string::npos);
}

// copy never writes a project over the library, and a bad target stops it before
// the library is touched.
TEST_F(CliProtectionTest, CopyRefusesTheLibraryAndFoldersAndLeavesTheLibraryAlone)
{
    CKorimoDoc doc;
    oneWork(doc, "甲");
    // The entry gives the library some content, so replacing it with an empty one would show in
    // the comparison.
    doc.m_resourceLib.push_back({"R1", "人工", "工日", 1.0f, "人工", 1.0f});
    const std::filesystem::path library = m_dir / "ziyuan.dat";
    ASSERT_TRUE(ProjectIo::save(doc, m_dir / "p.dat", library).ok());
    // The save above wrote the library as well as the project. This snapshot is compared only
    // after both refused copies, so one check covers the two.
    const std::string library0 = readWholeFile(library);
    const std::vector<std::string> env = {"KORIMO_LIBRARY=" + library.string()};
    std::filesystem::create_directory(m_dir / "adir");

    const CliRun ontoLibrary = runCli({"copy", (m_dir / "p.dat").string(), library.string()}, env);
    EXPECT_EQ(ontoLibrary.exitCode, 1);
    EXPECT_NE(ontoLibrary.err.find("请换一个文件名"), std::string::npos) << ontoLibrary.err;
    const CliRun ontoFolder =
        runCli({"copy", (m_dir / "p.dat").string(), (m_dir / "adir").string()}, env);
    EXPECT_EQ(ontoFolder.exitCode, 1);
    EXPECT_NE(ontoFolder.err.find("这是一个文件夹"), std::string::npos) << ontoFolder.err;
    EXPECT_EQ(readWholeFile(library), library0);
    // And the library still opens with the project.
    EXPECT_EQ(runCli({"show", (m_dir / "p.dat").string()}, env).exitCode, 0);
    // The same project and library with an ordinary target succeed, so the two refusals above were
    // due to their targets.
    EXPECT_EQ(
        runCli({"copy", (m_dir / "p.dat").string(), (m_dir / "q.dat").string()}, env).exitCode, 0);
}

} // namespace
