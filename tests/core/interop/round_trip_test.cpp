/*
 * Flattens a project into a Kept, sends the project out through MSPDI or CSV, reads it into
 * another project and compares the two. The first tests do this in memory on the bytes of each
 * format; the fixture does it on disk and adds a save and a reopening as .dat. Because kept()
 * copies the analysed times, the source project has to be analysed before it is taken. The project
 * read back gets no AnalyseNetwork call here, so reading has to leave matching times behind by
 * itself.
 */
#include "interop_test_support.h"

#include "core/analysis/network_analysis.h"
#include "core/analysis/predecessor_text.h"
#include "core/generator/project_generator.h"
#include "core/interop/csv_export.h"
#include "core/interop/csv_import.h"
#include "core/interop/interop_files.h"
#include "core/interop/mspdi_export.h"
#include "core/interop/mspdi_import.h"
#include "core/storage/project_io.h"
#include "support/temp_folder_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

using namespace korimo;
using namespace korimo::InteropTest;
using testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

// What a round trip must keep: every work's input and analysed times, the start
// date, the weekly rest days and the set of rest dates.
struct Kept
{
    // One text per work in list order, its fields joined by '|', so a mismatch prints the whole
    // work and a changed order fails too.
    std::vector<std::string> m_works;
    std::string m_strStart;
    std::array<std::int32_t, 7> m_bWeekRest{};
    // A set of whole day numbers, so the order and repetition of rest dates do not count as a
    // difference.
    std::set<std::int64_t> m_restDays;
    std::int32_t m_nTotalDuration = 0;
    std::vector<std::string> m_resources;

    bool operator==(const Kept &) const = default;
};

// Reads the times as they stand in doc and computes none, so it must be called after the network
// was analysed.
Kept kept(const CKorimoDoc &doc)
{
    Kept result;
    for (const CGongZuo &work : doc.m_works) {
        // The names are split and joined again with ';', which compares the names and their order,
        // not the raw predecessor text.
        std::string predecessors;
        for (const std::string &name : PredecessorText::split(work.m_strPredecessors))
            predecessors += name + ";";
        result.m_works.push_back(
            work.m_strName + "|" + std::to_string(work.m_nDuration) + "|" + predecessors + "|" +
            std::to_string(work.m_nDelay) + "|" + std::to_string(work.m_nEarlyStart) + "|" +
            std::to_string(work.m_nEarlyFinish) + "|" + std::to_string(work.m_nLateStart) + "|" +
            std::to_string(work.m_nLateFinish) + "|" + std::to_string(work.m_bCritical) + "|" +
            work.m_strFinalPred);
        for (const ResourceUse &use : work.m_resources) {
            // Four decimals hide smaller float differences; snprintf cuts a text that would not
            // fit the buffer.
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.4f", static_cast<double>(use.m_fAmount));
            result.m_resources.push_back(work.m_strName + ":" + use.m_strCode + "=" + amount);
        }
    }
    result.m_strStart = dateText(doc.m_dtStart);
    result.m_bWeekRest = doc.m_bWeekRest;
    // The time of day is dropped: 38362.5 and 38362.0 give the same entry.
    for (const double day : doc.m_restDays)
        result.m_restDays.insert(static_cast<std::int64_t>(std::floor(day)));
    result.m_nTotalDuration = doc.m_nTotalDuration;
    return result;
}

void expectSame(const Kept &before, const Kept &after)
{
    // Fatal, because the loop below indexes both lists with the size of the first.
    ASSERT_EQ(after.m_works.size(), before.m_works.size());
    for (std::size_t i = 0; i < before.m_works.size(); ++i)
        EXPECT_EQ(after.m_works[i], before.m_works[i]) << "work " << i;
    EXPECT_EQ(after.m_strStart, before.m_strStart);
    EXPECT_EQ(after.m_bWeekRest, before.m_bWeekRest);
    EXPECT_EQ(after.m_restDays, before.m_restDays);
    EXPECT_EQ(after.m_nTotalDuration, before.m_nTotalDuration);
    EXPECT_EQ(after.m_resources, before.m_resources);
}

// Fills doc by reference and returns nothing, since the fatal assertions need a void function.
void openSample(CKorimoDoc &doc)
{
    const Outcome opened =
        ProjectIo::open(doc, examplesPath("office_building.dat"), examplesPath("ziyuan.dat"));
    ASSERT_TRUE(opened.ok()) << opened.problem().message();
    ASSERT_FALSE(doc.m_works.empty());
    // Fills in the times that kept() compares later.
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
}

// Through the bytes of each format and back into a project with the same library.
void expectMspdiRoundTrip(const CKorimoDoc &doc)
{
    const Expected<std::string> xml = MspdiExport::write(doc);
    ASSERT_TRUE(xml.ok());
    CKorimoDoc back;
    // Emptying sets the start date to day 0, so a matching start can only come from the XML. It
    // also clears the resource library, so the library has to be copied after it.
    back.DeleteContents(0);
    back.m_resourceLib = doc.m_resourceLib;
    const Expected<ImportWarnings> warnings = MspdiImport::read(*xml, back);
    ASSERT_TRUE(warnings.ok()) << warnings.problem().message();
    // ElementsAre without arguments matches only an empty list, so a single warning fails the
    // trip.
    EXPECT_THAT(*warnings, ElementsAre());
    expectSame(kept(doc), kept(back));
    // The library was lent to the reader before the import and must come out unchanged.
    EXPECT_EQ(back.m_resourceLib, doc.m_resourceLib);
    EXPECT_EQ(back.m_strProject, doc.m_strProject);
}

// The encoding goes to the writer only; the reader gets just the bytes and a default second
// argument.
void expectCsvRoundTrip(const CKorimoDoc &doc, TextEncoding::Encoding encoding)
{
    const Expected<std::string> csv = CsvExport::write(doc, encoding);
    ASSERT_TRUE(csv.ok());
    CKorimoDoc back;
    back.DeleteContents(0);
    back.m_resourceLib = doc.m_resourceLib;
    // The table carries its own calendar.
    const Expected<ImportWarnings> warnings = CsvImport::read(*csv, {}, back);
    ASSERT_TRUE(warnings.ok()) << warnings.problem().message();
    EXPECT_THAT(*warnings, ElementsAre());
    expectSame(kept(doc), kept(back));
}

TEST(RoundTrip, SampleThroughMspdiAndCsv)
{
    CKorimoDoc doc;
    openSample(doc);
    expectMspdiRoundTrip(doc);
    expectCsvRoundTrip(doc, TextEncoding::Encoding::Utf8);
    expectCsvRoundTrip(doc, TextEncoding::Encoding::Gbk);
}

TEST(RoundTrip, GeneratedProjectsThroughMspdiAndCsv)
{
    // Fixed seeds give the same projects on each run, so a failure can be repeated; the trace
    // below adds the seed to failures raised inside the helpers.
    for (const std::uint64_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        CKorimoDoc doc;
        GenerateProject(doc, 400, seed);
        ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
        expectMspdiRoundTrip(doc);
        expectCsvRoundTrip(doc, TextEncoding::Encoding::Utf8);
    }
}

class RoundTripFiles : public TempFolderTest
{
protected:
    void SetUp() override
    {
        // Has to run first, since the copy below writes into the base class's folder.
        TempFolderTest::SetUp();
        fs::copy_file(examplesPath("ziyuan.dat"), m_dir / "ziyuan.dat");
    }

    // .dat → format → .dat on disk, as korimo-cli convert does it.
    void throughFile(InteropFiles::Format format, const std::string &name)
    {
        CKorimoDoc doc;
        openSample(doc);
        // Taken from the analysed source as the reference for the comparison at the end, two
        // documents later.
        const Kept before = kept(doc);
        ASSERT_TRUE(
            InteropFiles::exportFile(format, doc, m_dir / name, TextEncoding::Encoding::Utf8).ok());

        CKorimoDoc imported;
        ASSERT_TRUE(ProjectIo::newProject(imported, m_dir / "ziyuan.dat").ok());
        const Expected<ImportWarnings> warnings =
            InteropFiles::importFile(format, m_dir / name, imported, {});
        ASSERT_TRUE(warnings.ok()) << warnings.problem().message();
        EXPECT_THAT(*warnings, ElementsAre());
        ASSERT_TRUE(ProjectIo::save(imported, m_dir / "back.dat", m_dir / "ziyuan.dat").ok());

        CKorimoDoc reopened;
        ASSERT_TRUE(ProjectIo::open(reopened, m_dir / "back.dat", m_dir / "ziyuan.dat").ok());
        // Nothing is analysed after reopening, so the times compared are the ones that opening
        // back.dat leaves in the document.
        expectSame(before, kept(reopened));
    }
};

TEST_F(RoundTripFiles, DatToXmlToDat)
{
    throughFile(InteropFiles::Format::Mspdi, "office.xml");
}

TEST_F(RoundTripFiles, DatToCsvToDat)
{
    throughFile(InteropFiles::Format::Csv, "office.csv");
}

// A file that cannot be found has to come back as a Problem whose message contains its name, not
// as an exception or an empty project.
TEST_F(RoundTripFiles, MissingInputIsOneSentenceNamingIt)
{
    CKorimoDoc doc;
    const Expected<ImportWarnings> read =
        InteropFiles::importFile(InteropFiles::Format::Mspdi, m_dir / "none.xml", doc, {});
    ASSERT_FALSE(read.ok());
    EXPECT_THAT(read.problem().message(), testing::HasSubstr("none.xml"));
}

} // namespace
