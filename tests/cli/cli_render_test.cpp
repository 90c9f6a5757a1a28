/*
 * Renders projects through korimo-cli and checks the files by their bytes: header fields and sizes
 * for BMP, leading signatures for PNG, PDF and SVG. The fixture saves a sample project with its
 * library, and render() puts both in front of the options under test; tests that need another
 * project call runCli directly. Exit code 2 stands for a faulty command line and 1 for a project
 * or output that fails later, and refused runs must leave no picture behind.
 */
#include "cli/cli_runner.h"

#include "canvas/sample_network.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"

#include <cstdint>
#include <string>

using namespace korimo;

namespace {

// Reads a little-endian number, as BMP headers store them: 49 04 00 00 gives 0x0449 = 1097. The
// caller must make sure that four bytes exist from 'at' on.
std::uint32_t read32(const std::string &bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into
        // the upper bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

class CliRenderTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        CKorimoDoc doc;
        FillSampleNetwork(doc);
        ASSERT_TRUE(ProjectIo::save(doc, project(), library()));
    }

    std::filesystem::path project() const { return m_dir / "sample.dat"; }
    std::filesystem::path library() const { return m_dir / "ziyuan.dat"; }

    CliRun render(std::vector<std::string> extra)
    {
        std::vector<std::string> args{"render", project().string(), "--library",
                                      library().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    }
};

TEST_F(CliRenderTest, BitmapIsThePictureExportOfEachChart)
{
    struct Case
    {
        std::vector<std::string> options;
        std::uint32_t width, height, pixelsPerMetre;
    };
    // Zoom 2 doubles 1097 x 768 to 2194 x 1536 and leaves the density at 3780, while 300 dpi
    // raises both. Densities are rounded up: 96 / 0.0254 = 3779.5 gives 3780 and 300 / 0.0254 =
    // 11811.02 gives 11812. The last case names no chart and so draws the default one.
    const Case cases[] = {
        {{"--chart", "double"}, 1097, 768, 3780},
        {{"--chart", "gantt", "--zoom", "2"}, 2194, 1536, 3780},
        {{"--chart", "single", "--dpi", "300"}, 3483, 2455, 11812},
        {{"--paper", "A3", "--portrait"}, 1097, 1562, 3780},
    };
    for (const Case &c : cases) {
        const std::filesystem::path out = m_dir / "page.bmp";
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--format", "bmp", "-o", out.string()});
        const CliRun run = render(options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string bytes = readWholeFile(out);
        // The file header (14 bytes) and the info header (40) must be there before fields are
        // read: width at 18, height at 22, horizontal density at 38.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(read32(bytes, 18), c.width);
        EXPECT_EQ(read32(bytes, 22), c.height);
        EXPECT_EQ(read32(bytes, 38), c.pixelsPerMetre);
        // BMP rows of 24-bit pixels are padded to four bytes. A width of 1097 needs 3291 bytes,
        // stored as 3292, so 768 rows and the headers make 2528310 bytes.
        EXPECT_EQ(bytes.size(), 54 + (c.width * 24 + 31) / 32 * 4 * c.height);
    }
}

TEST_F(CliRenderTest, PngPdfAndSvgAreWritten)
{
    struct Case
    {
        const char *format;
        std::string signature;
    };
    const Case cases[] = {{"png", "\x89PNG"}, {"pdf", "%PDF"}, {"svg", "<?xml"}};
    for (const Case &c : cases) {
        const std::filesystem::path out = m_dir / (std::string("page.") + c.format);
        const CliRun run = render({"--chart", "double", "--format", c.format, "-o", out.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readWholeFile(out).substr(0, c.signature.size()), c.signature) << c.format;
    }
}

TEST_F(CliRenderTest, RefusesBadArgumentsAndUnreadableFiles)
{
    const std::string out = (m_dir / "x.bmp").string();
    // Each list holds a single mistake: an unknown format, no output, a zoom below or above the
    // range, an unknown paper or chart, and a number with trailing text, which must not be read as
    // 9.
    const std::vector<std::vector<std::string>> usage{
        {"--format", "gif", "-o", out},
        {"--format", "bmp"},
        {"--format", "bmp", "-o", out, "--zoom", "0"},
        {"--format", "bmp", "-o", out, "--zoom", "17"},
        {"--format", "bmp", "-o", out, "--paper", "Letter"},
        {"--format", "bmp", "-o", out, "--chart", "pert"},
        {"--format", "bmp", "-o", out, "--dpi", "9x"},
    };
    for (const auto &options : usage) {
        const CliRun run = render(options);
        EXPECT_EQ(run.exitCode, 2) << options.back();
        EXPECT_NE(run.err.find("Usage"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(out));

    std::ofstream(m_dir / "bad.dat", std::ios::binary) << "Velmora\n";
    const CliRun unreadable = runCli({"render", (m_dir / "bad.dat").string(), "--library",
                                      library().string(), "--format", "bmp", "-o", out});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(out));

    // The folder "none" does not exist, and render must report that rather than create it.
    const CliRun unwritable =
        render({"--format", "png", "-o", (m_dir / "none" / "x.png").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("could not write"), std::string::npos);
}

TEST_F(CliRenderTest, AnalyseDrawsFreshResultsAndRefusesLoops)
{
    const std::filesystem::path out = m_dir / "page.bmp";
    const CliRun example =
        runCli({"render", KORIMO_EXAMPLES "/office_building.dat", "--library", library().string(),
                "--analyse", "--format", "bmp", "-o", out.string()});
    ASSERT_EQ(example.exitCode, 0) << example.err;
    // The size of a 1097 x 768 page: 54 + 3292 x 768.
    EXPECT_EQ(readWholeFile(out).size(), 2528310u);

    CKorimoDoc loop;
    loop.m_works.append().m_strName = "甲";
    loop.m_works.append().m_strName = "乙";
    // Each work waits for the other. Saving accepts such a project, so the refusal has to come
    // from the render run.
    loop.m_works[0].m_strPredecessors = "乙";
    loop.m_works[1].m_strPredecessors = "甲";
    ASSERT_TRUE(ProjectIo::save(loop, m_dir / "loop.dat", library()));
    // The first run left its picture under the same name, which would defeat the check that the
    // refused run writes none.
    std::filesystem::remove(out);
    const CliRun refused =
        runCli({"render", (m_dir / "loop.dat").string(), "--library", library().string(),
                "--analyse", "--format", "bmp", "-o", out.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The display options of "显示设置" reach the drawing: each one changes the picture of
// the analysed sample.
TEST_F(CliRenderTest, DisplayOptionsChangeThePicture)
{
    // Returns the bytes of one picture, overwriting the file of the call before. The exit code is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto picture = [&](const char *chart, std::vector<std::string> options) {
        const std::filesystem::path out = m_dir / "options.bmp";
        std::vector<std::string> args{"render",    KORIMO_EXAMPLES "/office_building.dat",
                                      "--library", library().string(),
                                      "--analyse", "--chart",
                                      chart,       "--format",
                                      "bmp",       "-o",
                                      out.string()};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readWholeFile(out);
    };
    const std::string network = picture("double", {});
    EXPECT_NE(picture("double", {"--floats"}), network);
    EXPECT_NE(picture("double", {"--wavy-free-float"}), network);
    const std::string gantt = picture("gantt", {});
    EXPECT_NE(picture("gantt", {"--gantt-float"}), gantt);
    // The option is accepted with a Gantt chart, exits with 0 and must leave the bytes unchanged.
    EXPECT_EQ(picture("gantt", {"--floats"}), gantt) << "the network's option only";
}

} // namespace
