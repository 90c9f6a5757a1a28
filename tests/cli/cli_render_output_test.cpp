/*
 * Runs the render command on a saved sample project and inspects what it leaves in a separate
 * output folder. SetUp prepares both, render() builds the command line, and outputs() returns the
 * names found afterwards, so a stray temporary file shows up as an extra name. To force write
 * failures, one test mounts a tiny tmpfs over the output folder and fills it. The project and
 * library lie outside that mount and stay readable.
 */
#include "cli/cli_runner.h"

#include "canvas/sample_network.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"

#include <sys/mount.h>

#include <fstream>
#include <set>
#include <string>

using namespace korimo;

namespace {

// A render either writes its whole output or leaves the output's name as it was,
// with no temporary file behind; pictures too large for memory are refused first.
class CliRenderOutputTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        CKorimoDoc doc;
        FillSampleNetwork(doc);
        ASSERT_TRUE(ProjectIo::save(doc, project(), library()));
        m_out = m_dir / "out";
        std::filesystem::create_directory(m_out);
    }
    void TearDown() override
    {
        // The unmount comes before the base class clean-up, because a folder that is still a mount
        // point cannot be removed.
        if (m_bMounted)
            ::umount(m_out.c_str());
        CliTest::TearDown();
    }

    std::filesystem::path project() const { return m_dir / "sample.dat"; }
    std::filesystem::path library() const { return m_dir / "ziyuan.dat"; }
    std::set<std::string> outputs() const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_out))
            names.insert(entry.path().filename().string());
        return names;
    }
    CliRun render(const std::string &format, const std::filesystem::path &out,
                  std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{
            "render", project().string(), "--library", library().string(), "--format", format,
            "-o",     out.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    }

    std::filesystem::path m_out;
    bool m_bMounted = false;
};

TEST_F(CliRenderOutputTest, TooLargePictureIsRefusedBeforeDrawing)
{
    for (const char *format : {"png", "bmp"}) {
        SCOPED_TRACE(format);
        // 297 mm / 25.4 x 300 dpi x zoom 8 gives 28063 pixels across, about 557 million pixels in
        // the whole picture.
        const CliRun run = render(format, m_out / "big", {"--zoom", "8", "--dpi", "300"});
        EXPECT_EQ(run.exitCode, 1);
        // A4 landscape at zoom 8 and 300 dpi: 28063 x 19843 pixels.
        EXPECT_NE(run.err.find("图片太大: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(" 像素"), std::string::npos) << run.err;
        // The newline right after the quoted path makes this match only a write error that ends
        // without a reason.
        EXPECT_EQ(run.err.find("could not write '" + (m_out / "big").string() + "'\n"),
                  std::string::npos);
        EXPECT_TRUE(outputs().empty());
    }
}

TEST_F(CliRenderOutputTest, FailedWriteLeavesNoPartialFileAndKeepsTheOldOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("korimo-test", m_out.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Set straight after the mount, so TearDown unmounts even when a later check fails.
    m_bMounted = true;
    // Written before the filler takes the space. The temporary stream closes at the end of the
    // statement, which puts the text on the disk.
    std::ofstream(m_out / "old.svg") << "previous picture";
    {
        // The rest of the disk is taken, so every picture runs out of space.
        std::ofstream filler(m_out / "filler", std::ios::binary);
        // Flushing each 512-byte piece makes the stream notice the full disk. Without it the data
        // could wait in the stream's buffer while write still reports success.
        const std::string page(512, 'f');
        while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) &&
               filler.flush()) {
        }
    }
    for (const char *format : {"svg", "pdf", "png", "bmp"}) {
        SCOPED_TRACE(format);
        const CliRun fresh = render(format, m_out / (std::string("new.") + format));
        EXPECT_EQ(fresh.exitCode, 1);
        EXPECT_NE(fresh.err.find("could not write"), std::string::npos) << fresh.err;
    }
    const CliRun over = render("svg", m_out / "old.svg");
    EXPECT_EQ(over.exitCode, 1);
    // Neither a "new." picture nor a temporary file may remain from the five failed runs.
    EXPECT_EQ(outputs(), (std::set<std::string>{"filler", "old.svg"}));
    std::ifstream in(m_out / "old.svg");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "previous picture");
}

TEST_F(CliRenderOutputTest, OutputNameKeepsItsBytes)
{
    // 0xFF and 0xFE cannot occur in UTF-8, so a conversion of the name on its way to the disk
    // would change or reject it.
    const std::string name = "out\xff\xfe.png";
    const CliRun run = render("png", m_out / name);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(outputs(), std::set<std::string>{name});
    EXPECT_GT(std::filesystem::file_size(m_out / name), 0u);
}

} // namespace
