/*
 * Prints a generated project of 300 works over several sheets and checks how many sheets come out
 * and what they hold. PDF files are examined with the external tools pdfinfo and pdftotext, run
 * through commandOutput; PNG and BMP files are measured from their own bytes. SetUp generates the
 * project with korimo-cli, and the fixture's render() analyses it on each run before drawing.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"

#include <cstdio>
#include <string>

using namespace korimo;

namespace {

// What a command prints, or nothing when it cannot run.
std::string commandOutput(const std::string &command)
{
    // A missing tool also gives an empty text: the shell starts, complains on stderr and prints
    // nothing to the pipe.
    std::string out;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class CliSheetsTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        const CliRun generated = runCli({"generate", "--works", "300", "-o", project().string()});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its project.
        ASSERT_EQ(generated.exitCode, 0) << generated.err;
    }

    std::filesystem::path project() const { return m_dir / "generated.dat"; }
    std::filesystem::path library() const { return m_dir / "ziyuan.dat"; }

    CliRun render(const std::string &chart, const std::string &format,
                  const std::filesystem::path &out, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"render",    project().string(),
                                      "--library", library().string(),
                                      "--analyse", "--chart",
                                      chart,       "--format",
                                      format,      "-o",
                                      out.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    }

    int pdfPages(const std::filesystem::path &pdf)
    {
        const std::string info = commandOutput("pdfinfo " + shellQuoted(pdf.string()));
        const std::size_t at = info.find("Pages:");
        // Skips the six characters of "Pages:"; stoi passes over the blanks and stops after the
        // digits. 0 means that pdfinfo gave no count, which no expected value equals.
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    }
};

TEST_F(CliSheetsTest, GeneratedProjectPrintsOnSheetsWithEveryName)
{
    // The project is read back to learn the generated names, which are looked for in the printed
    // text further down.
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, project(), library()));
    ASSERT_EQ(doc.m_works.size(), 300u);

    const std::filesystem::path single = m_dir / "single.pdf";
    // Without --pages the whole chart goes on one page, however many rows it has.
    ASSERT_EQ(render("gantt", "pdf", single).exitCode, 0);
    EXPECT_EQ(pdfPages(single), 1);

    // 300 Gantt rows of 33 a sheet, two sheets wide: ten rows of sheets.
    const std::filesystem::path sheets = m_dir / "sheets.pdf";
    const CliRun run = render("gantt", "pdf", sheets, {"--pages", "auto", "--pages-wide", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(pdfPages(sheets), 20);
    // Every name lies in the table of some sheet: pdftotext reads back only what lies
    // on the paper (-nopgbrk keeps the pages apart by nothing but their text).
    const std::string text =
        commandOutput("pdftotext -enc UTF-8 -nopgbrk " + shellQuoted(sheets.string()) + " -");
    ASSERT_FALSE(text.empty()) << "pdftotext missing?";
    for (const CGongZuo &work : doc.m_works)
        EXPECT_NE(text.find(work.m_strName), std::string::npos) << work.m_strName;
    // The step of 19 visits just the first and the last sheet, 1 and 20. Numbering runs through
    // both columns of sheets, so the total is 20 and not 10.
    for (int page = 1; page <= 20; page += 19)
        EXPECT_NE(text.find("第 " + std::to_string(page) + " 张 共 20 张"), std::string::npos);
}

TEST_F(CliSheetsTest, PicturesHoldAllSheetsOrOneFileEach)
{
    const std::filesystem::path whole = m_dir / "whole.png";
    ASSERT_EQ(render("double", "png", whole, {"--pages", "auto"}).exitCode, 0);
    const std::string bytes = readWholeFile(whole);
    ASSERT_GE(bytes.size(), 24u);
    // PNG numbers are big-endian. After the 8-byte signature and the 8 bytes of chunk length and
    // type, the width stands at 16 and the height at 20.
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    // One sheet is 1097 x 768 at 96 dpi; the sheets stand one under the other, 16 apart.
    EXPECT_EQ(be32(16), 1097u);
    EXPECT_GT(be32(20), 768u);
    // n sheets are n x 768 + (n - 1) x 16 pixels high, so adding one more gap makes the height a
    // multiple of 784. Three sheets give 2336, and 2352 / 784 = 3.
    EXPECT_EQ((be32(20) + 16) % (768 + 16), 0u);
    const std::uint32_t sheets = (be32(20) + 16) / (768 + 16);

    const std::filesystem::path each = m_dir / "each.bmp";
    ASSERT_EQ(render("double", "bmp", each, {"--pages", "auto", "--each-sheet"}).exitCode, 0);
    // With --each-sheet the number goes before the extension, each-1.bmp onwards. There must be as
    // many files as sheets in the PNG, each the size of a full page, and none beyond.
    for (std::uint32_t i = 1; i <= sheets; ++i)
        EXPECT_EQ(readWholeFile(m_dir / ("each-" + std::to_string(i) + ".bmp")).size(),
                  54u + (1097u * 24 + 31) / 32 * 4 * 768u)
            << i;
    EXPECT_FALSE(std::filesystem::exists(m_dir / ("each-" + std::to_string(sheets + 1) + ".bmp")));
}

TEST_F(CliSheetsTest, RefusesBadPageOptions)
{
    const std::filesystem::path out = m_dir / "x.pdf";
    // The first list spells out its type so that the loop can deduce it for the plain braces after
    // it. The widths 0 and 21 lie just outside the accepted range.
    for (const std::vector<std::string> &options : {std::vector<std::string>{"--pages", "many"},
                                                    {"--pages-wide", "0"},
                                                    {"--pages-wide", "21"}}) {
        const CliRun run = render("double", "pdf", out, options);
        EXPECT_EQ(run.exitCode, 2) << options.back();
        EXPECT_NE(run.err.find("Usage"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
