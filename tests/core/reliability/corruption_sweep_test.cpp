// Every prefix and every single-bit flip of each fixture goes the whole road:
// read, and when it reads, drawn, analysed and drawn again. Run under the
// sanitizer build this must stay silent; here it also checks what a reader owes.
#include "crafted_files.h"
#include "open_analyse_draw.h"

#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "counting_canvas.h"
#include "support/file_bytes.h"
#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// The bytes are a whole file for the tests to cut or flip; the name tells failures apart in the
// trace.
struct Fixture
{
    std::string m_strName;
    std::string m_strBytes;
};

// Gathers the project files to damage: one written from the sample, the crafted ones that read,
// and the example when it is present. Their sizes set the running time, since each byte adds eight
// flipped copies that are all processed anew.
std::vector<Fixture> projectFixtures()
{
    std::vector<Fixture> fixtures;
    CKorimoDoc sample;
    fillSampleProject(sample);
    const Expected<std::string> bytesWritten = ProjectFile::write(sample);
    EXPECT_TRUE(bytesWritten.ok());
    // After a failed write the empty text gives the sweeps nothing to loop over; the expectation
    // above has then already reported it.
    std::string bytes = bytesWritten.value_or("");
    fixtures.push_back({"sample project", bytes});
    for (const CraftedFile &file : CraftedFiles()) {
        CKorimoDoc doc;
        doc.DeleteContents(0.0);
        // Crafted files that the reader refuses are left out, as they would add nothing to a sweep
        // that starts from readable ones. The library flag is tested first, so library bytes do
        // not reach the project reader.
        if (!file.m_bLibrary && ProjectFile::read(file.m_strBytes, doc).ok())
            fixtures.push_back({file.m_strName, file.m_strBytes});
    }
    const std::filesystem::path example =
        std::filesystem::path(KORIMO_TEST_DATA) / "../../examples/office_building.dat";
    if (std::filesystem::exists(example))
        fixtures.push_back({"example project", readWholeFile(example)});
    return fixtures;
}

// Counts bits through the whole text, lowest bit of each byte first: bit 19 is bit 3 of byte 2,
// mask 8. The index must be below eight times the size.
std::string flipped(const std::string &bytes, std::size_t bit)
{
    std::string copy = bytes;
    copy[bit / 8] = static_cast<char>(copy[bit / 8] ^ (1 << (bit % 8)));
    return copy;
}

// What reads must write back to a file that reads again to the same bytes.
void expectStableRoundTrip(const std::string &bytes, const std::string &where)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    if (!ProjectFile::read(bytes, doc).ok())
        return;
    // A document that reads but cannot be written is accepted; only a successful write has to be
    // stable.
    const Expected<std::string> written = ProjectFile::write(doc);
    if (!written.ok())
        return;
    CKorimoDoc again;
    again.DeleteContents(0.0);
    ASSERT_TRUE(ProjectFile::read(*written, again).ok()) << where;
    const Expected<std::string> rewritten = ProjectFile::write(again);
    ASSERT_TRUE(rewritten.ok()) << where;
    // Compares the second writing with the first, not with the input, because a damaged input may
    // be written back in another form.
    EXPECT_EQ(*rewritten, *written) << where;
}

} // namespace

TEST(CorruptionSweep, EveryProperPrefixOfAProjectFailsWithAReason)
{
    for (const Fixture &fixture : projectFixtures()) {
        SCOPED_TRACE(fixture.m_strName);
        // Starts at 1, so the empty file is not covered, and stops one byte short of the whole.
        for (std::size_t length = 1; length < fixture.m_strBytes.size(); ++length) {
            const std::string prefix = fixture.m_strBytes.substr(0, length);
            CKorimoDoc doc;
            doc.DeleteContents(0.0);
            const Outcome read = ProjectFile::read(prefix, doc);
            ASSERT_FALSE(read.ok()) << "prefix of " << length << " bytes";
            ASSERT_FALSE(read.problem().message().empty());
            // The refused prefix still goes down the whole road; its result is ignored, as only
            // getting through matters.
            OpenAnalyseDraw<CCountingCanvas>(prefix);
        }
    }
}

TEST(CorruptionSweep, EveryBitFlipOfAProjectOpensCleanlyOrFails)
{
    // Counted so that a reader refusing everything cannot pass: more than half of the flips must
    // open.
    std::size_t opened = 0;
    std::size_t flips = 0;
    for (const Fixture &fixture : projectFixtures()) {
        SCOPED_TRACE(fixture.m_strName);
        for (std::size_t bit = 0; bit < fixture.m_strBytes.size() * 8; ++bit) {
            const std::string bytes = flipped(fixture.m_strBytes, bit);
            if (OpenAnalyseDraw<CCountingCanvas>(bytes))
                ++opened;
            ++flips;
            expectStableRoundTrip(bytes, "bit " + std::to_string(bit));
        }
    }
    // Most flips land in numbers and texts, which the reader takes as they come.
    EXPECT_GT(opened, flips / 2);
}

TEST(CorruptionSweep, EveryPrefixAndBitFlipOfALibraryReadsOrFails)
{
    CKorimoDoc sample;
    fillSampleProject(sample);
    const Expected<std::string> bytesWritten = LibraryFile::write(sample.m_resourceLib);
    ASSERT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        ResourceList library;
        EXPECT_FALSE(LibraryFile::read(bytes.substr(0, length), library).ok()) << length;
    }
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        ResourceList library;
        const Outcome read = LibraryFile::read(flipped(bytes, bit), library);
        EXPECT_TRUE(read.ok() || !read.problem().message().empty());
        // Checked after failed reads too, so a damaged file may leave at most one entry more than
        // the original library had.
        EXPECT_LE(library.size(), sample.m_resourceLib.size() + 1) << bit;
    }
}
