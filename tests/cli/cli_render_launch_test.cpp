// korimo-cli hands render to korimo-cli-render beside it.
#include "cli_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace korimo;

namespace {

// The renderer is looked for in the folder of the running korimo-cli, so copying the one
// executable elsewhere is enough to lose it. The error must give the full path that was tried.
TEST_F(CliTest, RenderWithoutItsRendererBesideFailsAndNamesIt)
{
    // korimo-cli alone in a folder: no korimo-cli-render to start.
    const std::filesystem::path lone = m_dir / "korimo-cli";
    std::filesystem::copy_file(KORIMO_CLI, lone);
    const std::filesystem::path err = m_dir / "err.txt";
    // Built by hand because runCli starts KORIMO_CLI itself and could not start the copy.
    const std::string command = shellQuoted(lone.string()) + " render " +
                                shellQuoted(std::string(KORIMO_EXAMPLES) + "/office_building.dat") +
                                " --chart double --format png -o " +
                                shellQuoted((m_dir / "out.png").string()) + " 2>" +
                                shellQuoted(err.string());
    // std::system returns a wait status, not an exit code, so it is unpacked with the W macros
    // before the comparison with 1.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = readWholeFile(err);
    EXPECT_NE(message.find("korimo-cli render: "), std::string::npos) << message;
    EXPECT_NE(message.find((m_dir / "korimo-cli-render").string()), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.png"));
}

// Compares the two ways of rendering byte for byte, which needs the PNG of the same project and
// options to come out identical on each run.
TEST_F(CliTest, RenderThroughKorimoCliDrawsAsTheRendererItself)
{
    const std::string project = std::string(KORIMO_EXAMPLES) + "/office_building.dat";
    const std::filesystem::path viaCli = m_dir / "via-cli.png";
    const CliRun run =
        runCli({"render", project, "--chart", "gantt", "--format", "png", "-o", viaCli.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::filesystem::path renderer =
        std::filesystem::path(KORIMO_CLI).parent_path() / "korimo-cli-render";
    const std::filesystem::path direct = m_dir / "direct.png";
    const std::string command = shellQuoted(renderer.string()) + " render " + shellQuoted(project) +
                                " --chart gantt --format png -o " + shellQuoted(direct.string());
    // A wait status of 0 means a normal exit with code 0, so it needs no unpacking here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readWholeFile(viaCli), readWholeFile(direct));
}

} // namespace
