// The progress sidecar: its bytes, its faults, and how it travels with the project.
#include "core/model/text_codec.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_fixture.h"
#include "core/progress/progress_points.h"
#include "core/progress/project_bundle.h"
#include "core/storage/project_io.h"
#include "core/storage/recovery_copy.h"
#include "support/faulty_file_output.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace korimo;

namespace {

namespace fs = std::filesystem;
using Step = CFaultyFileOutput::Step;

// Makes two checks for the worked example that between them use both entry kinds: C half done and
// D with 2 days left at day 5 (2025-03-07), E fully done at day 7 (2025-03-09). The second is also
// given a colour and hidden, so a field lost on the way shows up as an inequality. The names are
// taken from doc, so it must already hold the example's works.
std::vector<CProgressCheck> twoChecks(const CKorimoDoc &doc)
{
    CProgressCheck first = checkAtDay(doc, 5);
    first.m_entries = {percentOf(doc, 2, 50), remainingOf(doc, 3, 2)};
    CProgressCheck second = checkAtDay(doc, 7);
    second.m_nColour = 0x0000FF;
    second.m_bVisible = false;
    second.m_entries = {percentOf(doc, 4, 100)};
    return {first, second};
}

// Gives each test its own directory and a document already holding the worked example. The tests
// compare whole files and count them, so nothing else may write into that directory.
class ProgressFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests running in parallel out of each other's
        // directory.
        m_dir = fs::temp_directory_path() /
                ("korimo-progress-" + std::to_string(::getpid()) + "-" + info->name());
        // A run that died before TearDown may have left files here, and a leftover sidecar would
        // upset the tests that expect none at the start.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        makeWorkedExample(m_doc);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path project() const { return m_dir / "office.dat"; }
    // The bundle derives this name from the project's, with .progress.json in place of .dat, so
    // both paths must keep the same stem.
    fs::path sidecar() const { return m_dir / "office.progress.json"; }
    fs::path library() const { return m_dir / "ziyuan.dat"; }

    fs::path m_dir;
    CKorimoDoc m_doc;
};

} // namespace

TEST(ProgressFileFormat, RoundTripsEveryField)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    std::vector<CProgressCheck> checks = twoChecks(doc);
    // A name holding a byte the code page cannot decode survives as its bytes.
    checks[0].m_entries.push_back(
        {1, TextCodec::decode("\x80\xFF"), ProgressEntry::Kind::Percent, 0});
    const std::string bytes = ProgressFile::write(checks);
    // The raw bytes are searched as well, since a round trip alone would still pass if writer and
    // reader changed the format together.
    EXPECT_NE(bytes.find("\"format\": \"korimo-progress\""), std::string::npos);
    EXPECT_NE(bytes.find("\"date\": \"2025-03-07\""), std::string::npos);
    EXPECT_NE(bytes.find("\"colour\": \"#0000FF\""), std::string::npos);
    std::vector<CProgressCheck> read;
    ASSERT_TRUE(ProgressFile::read(bytes, read).ok());
    EXPECT_EQ(read, checks);
}

TEST(ProgressFileFormat, RefusalsNameTheByte)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        std::size_t offset;
        const char *reason;
    };
    // These are 55 bytes, ending with the bracket that opens the list, so an offset of head.size()
    // + 9 is 64: the opening quote of the first check's date value.
    const std::string head = R"({"format": "korimo-progress", "version": 1, "checks": [)";
    // What the offset points at depends on the fault: the end of the input when it is cut short
    // (55 + 28 = 83), the value itself for a version, date or percent, the entry's opening brace
    // when both kinds are present. Nesting is refused at the 33rd bracket, offset 32. February
    // 30th has the right shape but is no calendar day, and must be refused too.
    const Case cases[] = {
        {"cut short", head + R"({"date": "2025-03-07", "entr)", head.size() + 28,
         "不是正确的 JSON"},
        {"not JSON", "PK\x03\x04", 0, "不是正确的 JSON"},
        {"foreign JSON", R"({"name": "package", "version": "1.0"})", 0, "不是 Korimo 进度文件"},
        {"later version", R"({"format": "korimo-progress", "version": 2, "checks": []})", 41,
         "格式版本 2 不能识别"},
        {"bad date", head + R"({"date": "2025-02-30", "entries": []}]})", head.size() + 9,
         "检查日期不是 YYYY-MM-DD"},
        {"percent above 100",
         head +
             R"({"date": "2025-03-07", "entries": [{"position": 0, "name": "A", "percent": 101}]}]})",
         head.size() + 75, "完成百分比须在 0 到 100 之间"},
        {"both kinds",
         head +
             R"({"date": "2025-03-07", "entries": [{"position": 0, "name": "A", "percent": 1, "remaining": 2}]}]})",
         head.size() + 35, "进度记录须有完成百分比或尚需时间之一"},
        {"deep nesting", std::string(100, '['), 32, "嵌套太深"},
    };
    for (const Case &c : cases) {
        // One default check to begin with, so a reader that clears or extends the list before it
        // fails is caught by the size.
        std::vector<CProgressCheck> checks(1);
        const Outcome read = ProgressFile::read(c.bytes, checks);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.problem().message(), c.reason) << c.name;
        ASSERT_TRUE(read.problem().offset()) << c.name;
        EXPECT_EQ(*read.problem().offset(), c.offset) << c.name;
        EXPECT_EQ(checks.size(), 1u) << c.name; // untouched
    }
}

TEST_F(ProgressFileTest, SavedAndOpenedWithTheProject)
{
    m_doc.m_progressChecks = twoChecks(m_doc);
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    ASSERT_TRUE(fs::exists(sidecar()));

    CKorimoDoc opened;
    std::string notice;
    ASSERT_TRUE(ProjectBundle::open(opened, project(), library(), notice).ok());
    EXPECT_EQ(notice, "");
    EXPECT_EQ(opened.m_progressChecks, m_doc.m_progressChecks);
    // Filling in the checks from the sidecar must not mark the document as edited.
    EXPECT_FALSE(opened.IsModified());
}

TEST_F(ProgressFileTest, SaveAsCopiesTheChecksAndLeavesTheOldSidecar)
{
    m_doc.m_progressChecks = twoChecks(m_doc);
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    const std::string before = readFileOrMissing(sidecar());
    // With one check fewer the document no longer matches the first sidecar, so a save that wrote
    // to the old path would change its bytes.
    m_doc.m_progressChecks.pop_back();
    ASSERT_TRUE(ProjectBundle::save(m_doc, m_dir / "copy.dat", library()).ok());
    EXPECT_EQ(readFileOrMissing(sidecar()), before);
    CKorimoDoc copy;
    std::string notice;
    ASSERT_TRUE(ProjectBundle::readProject(copy, m_dir / "copy.dat", notice).ok());
    EXPECT_EQ(copy.m_progressChecks, m_doc.m_progressChecks);
}

TEST_F(ProgressFileTest, NoChecksMakeNoSidecarButEmptyASoundOne)
{
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    EXPECT_FALSE(fs::exists(sidecar()));

    m_doc.m_progressChecks = twoChecks(m_doc);
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    m_doc.m_progressChecks.clear();
    // A sound sidecar is already there, so clearing the checks must write an empty list over it;
    // leaving the file alone would bring both old checks back at the next open.
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    std::vector<CProgressCheck> read(1);
    ASSERT_TRUE(ProgressFile::read(readFileOrMissing(sidecar()), read).ok());
    EXPECT_TRUE(read.empty());
}

TEST_F(ProgressFileTest, ADamagedSidecarOpensTheProjectWithoutProgressAndStays)
{
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    // Ends right after the date key: 55 bytes up to the list, a brace and the six bytes of the key
    // make 62, the offset in the notice, which is the end of the file.
    const std::string damaged = R"({"format": "korimo-progress", "version": 1, "checks": [{"date")";
    writeWholeFile(sidecar(), damaged);

    CKorimoDoc opened;
    std::string notice;
    // Opening succeeds although the sidecar cannot be read; the fault is reported through the
    // notice instead of the outcome.
    ASSERT_TRUE(ProjectBundle::open(opened, project(), library(), notice).ok());
    EXPECT_EQ(opened.m_works.size(), 6u);
    EXPECT_TRUE(opened.m_progressChecks.empty());
    EXPECT_EQ(notice, "文件 office.progress.json 在第 62 字节处损坏: 不是正确的 JSON\n"
                      "网络图已打开,但不含进度检查;保存之前此文件不会被改写。");
    EXPECT_EQ(readFileOrMissing(sidecar()), damaged);
    // A save without checks leaves the damaged file for the user to repair.
    opened.SetModifiedFlag(true);
    ASSERT_TRUE(ProjectBundle::save(opened, project(), library()).ok());
    EXPECT_EQ(readFileOrMissing(sidecar()), damaged);
}

TEST_F(ProgressFileTest, AStaleSidecarAfterARenameAndADeleteIsReportedAndDropped)
{
    m_doc.m_progressChecks =
        twoChecks(m_doc); // C at 2, D at 3 on day 5; E at 4 on day 7 (2025-03-07 and -09)
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    // Elsewhere the project is edited: D renamed, then A deleted, so every later work
    // moves up one place and the old positions name other works.
    m_doc.m_works[3].m_strName = "D2";
    // C is now at 1, D2 at 2, E at 3 and F at 4, while the entries still say C at 2, D at 3 and E
    // at 4. Those positions all exist, so only the stored names reveal that they mean other works.
    m_doc.m_works.removeAt(0);
    // ProjectIo writes the project and library but not the sidecar, which is what makes the
    // sidecar stale here.
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());

    CKorimoDoc opened;
    std::string notice;
    ASSERT_TRUE(ProjectBundle::open(opened, project(), library(), notice).ok());
    // The notice counts works from 1, so the entry at position 2 appears as item 3.
    EXPECT_EQ(notice, "进度文件 office.progress.json "
                      "中以下进度记录与工作不再对应(工作已改名、删除或移动),已舍去:\n"
                      "2025-03-07 第 3 项工作\"C\"\n"
                      "2025-03-07 第 4 项工作\"D\"\n"
                      "2025-03-09 第 5 项工作\"E\"");
    ASSERT_EQ(opened.m_progressChecks.size(), 2u);
    EXPECT_TRUE(opened.m_progressChecks[0].m_entries.empty());
    EXPECT_TRUE(opened.m_progressChecks[1].m_entries.empty());
    // Nothing was handed on: every work is on plan.
    const auto evaluation = ProgressPoints::evaluate(opened, opened.m_progressChecks[0]);
    ASSERT_TRUE(evaluation);
    for (const WorkProgress &work : evaluation->m_works)
        EXPECT_FALSE(work.m_bEntered);
}

// Every step of a save failing in turn: before the project's rename every file is as
// it was; a failure reported after it leaves the sidecar old or new, never cut.
TEST_F(ProgressFileTest, SaveFaultsLeaveWholeFiles)
{
    std::vector<CProgressCheck> oldChecks = twoChecks(m_doc);
    m_doc.m_progressChecks = oldChecks;
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    const std::string oldProject = readFileOrMissing(project());
    const std::string oldSidecar = readFileOrMissing(sidecar());
    // The new name changes the project's bytes and the dropped check the sidecar's, so old and new
    // can be told apart in both files.
    m_doc.m_works[0].m_strName = "新名";
    m_doc.m_progressChecks.pop_back();
    const std::string newSidecar = ProgressFile::write(m_doc.m_progressChecks);

    // Given no fault, this output only counts the calls of each step. The probe save supplies
    // those counts and the new bytes while the old files stay as they are.
    CFaultyFileOutput counting;
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(
        ProjectBundle::save(m_doc, m_dir / "probe.dat", m_dir / "probe-lib.dat", counting).ok());
    const std::string newProject = readFileOrMissing(m_dir / "probe.dat");
    // The writes come in this order: library, project, sidecar.
    const std::size_t written[] = {readFileOrMissing(m_dir / "probe-lib.dat").size(),
                                   newProject.size(),
                                   readFileOrMissing(m_dir / "probe.progress.json").size()};
    // The loop below expects exactly three files in the directory, so the probe's have to go
    // first.
    for (const char *name : {"probe.dat", "probe-lib.dat", "probe.progress.json"})
        fs::remove(m_dir / name);

    int faults = 0;
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Replace}) {
        // One call for each file, so a call number is also the index into written: 0 library, 1
        // project, 2 sidecar.
        ASSERT_EQ(counting.calls(step), 3) << static_cast<int>(step);
        for (int call = 0; call < counting.calls(step); ++call) {
            // Only a write has offsets to try; the other steps run the inner loop once, with after
            // at 0. The upper bound is included, so a file of n bytes gives n + 1 cases.
            const std::size_t lastOffset =
                step == Step::Write ? written[static_cast<std::size_t>(call)] : 0;
            // A write failing after every byte offset of its file.
            for (std::size_t after = 0; after <= lastOffset; ++after) {
                CFaultyFileOutput faulty({step, call, after});
                m_doc.SetModifiedFlag(true);
                const Outcome saved = ProjectBundle::save(m_doc, project(), library(), faulty);
                const std::string where = std::to_string(static_cast<int>(step)) + "/" +
                                          std::to_string(call) + "@" + std::to_string(after);
                ASSERT_TRUE(faulty.triggered()) << where;
                EXPECT_FALSE(saved.ok()) << where;
                EXPECT_TRUE(m_doc.IsModified()) << where;
                // By the third rename the project has been replaced, so this failure alone leaves
                // the new project beside the old sidecar. Faults in creating, writing, syncing or
                // closing the sidecar must still find the old project, so the save has to finish
                // all of that before it renames the project.
                const bool lastRename = step == Step::Replace && call == 2;
                EXPECT_EQ(readFileOrMissing(project()), lastRename ? newProject : oldProject)
                    << where;
                EXPECT_EQ(readFileOrMissing(sidecar()), oldSidecar) << where;
                std::size_t files = 0;
                for (const auto &entry : fs::directory_iterator(m_dir))
                    files += entry.is_regular_file() ? 1u : 0u;
                EXPECT_EQ(files, 3u) << where; // no temporary file left
                // Undoes the one case that replaced the project, so that the next fault starts
                // from the old files again. The sidecar is old in each case and needs nothing put
                // back.
                writeWholeFile(project(), oldProject);
                ++faults;
            }
        }
    }
    // The write cases come to the total size plus 3 and the other four steps add 12, so a count no
    // larger than the size means offsets were skipped.
    EXPECT_GT(faults, static_cast<int>(written[0] + written[1] + written[2]));

    // And without a fault both are new.
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    EXPECT_EQ(readFileOrMissing(project()), newProject);
    EXPECT_EQ(readFileOrMissing(sidecar()), newSidecar);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ProgressFileTest, TheSidecarAloneIsSavedAtomically)
{
    m_doc.m_progressChecks = twoChecks(m_doc);
    ASSERT_TRUE(ProjectBundle::save(m_doc, project(), library()).ok());
    const std::string before = readFileOrMissing(sidecar());
    // Even an empty list needs its format and version fields, so a failure after ten bytes cuts
    // the new file partway.
    CFaultyFileOutput faulty({Step::Write, 0, 10});
    EXPECT_FALSE(ProgressFile::save(sidecar(), {}, faulty).ok());
    EXPECT_EQ(readFileOrMissing(sidecar()), before);
    CPosixFileOutput real;
    ASSERT_TRUE(ProgressFile::save(sidecar(), {}, real).ok());
    EXPECT_EQ(readFileOrMissing(sidecar()), ProgressFile::write({}));
}

TEST_F(ProgressFileTest, TheRecoveryCopyKeepsTheChecks)
{
    Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(m_dir / "recovery");
    ASSERT_TRUE(claimed.ok());
    // The first star unwraps the Expected, the second the pointer it owns, so copy is valid only
    // while claimed lives.
    CRecoveryCopy &copy = **claimed;
    m_doc.m_progressChecks = twoChecks(m_doc);
    ASSERT_TRUE(copy.write(m_doc, "/plan.dat", ProjectBundle::recoveryBytes(m_doc)).ok());

    CKorimoDoc back;
    ASSERT_TRUE(copy.restore(back).ok());
    // The restored document does not bring its checks along in this one call: their bytes are
    // fetched separately and then put into the document.
    const Expected<std::string> bytes = copy.progressBytes();
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(ProjectBundle::restoreProgress(back, *bytes), "");
    EXPECT_EQ(back.m_progressChecks, m_doc.m_progressChecks);

    // A later copy without checks does not bring the earlier ones back, in either
    // generation.
    m_doc.m_progressChecks.clear();
    for (int generation = 0; generation < 2; ++generation) {
        ASSERT_TRUE(copy.write(m_doc, "/plan.dat", ProjectBundle::recoveryBytes(m_doc)).ok());
        // Having no checks is a success with empty bytes, not a failure.
        const Expected<std::string> none = copy.progressBytes();
        ASSERT_TRUE(none.ok());
        EXPECT_EQ(*none, "");
    }
    copy.remove();
    std::size_t left = 0;
    // The iterator throws on a missing directory, so remove has to take the files away but leave
    // the directory.
    for (const auto &entry : fs::directory_iterator(m_dir / "recovery"))
        left += entry.path().extension() == ".json" ? 1u : 0u;
    EXPECT_EQ(left, 0u);
}

// Every prefix and every bit flip of a sidecar reads cleanly or fails naming a byte
// inside the file (or its end), and never leaves half-read checks behind.
TEST(ProgressFileFormat, EveryPrefixAndBitFlipReadsCleanlyOrFails)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    const std::string bytes = ProgressFile::write(twoChecks(doc));
    // Three checks, where the file holds two, so a list left half read cannot pass for the marker.
    const std::vector<CProgressCheck> marker(3);
    // A damaged candidate may still be sound: flipping the lowest bit of the 0 in a percent of 50
    // gives 51. Success is therefore accepted, and only a failure has to leave the list alone and
    // name an offset.
    const auto probe = [&](const std::string &candidate, const std::string &where) {
        std::vector<CProgressCheck> checks = marker;
        const Outcome read = ProgressFile::read(candidate, checks);
        if (read.ok())
            return;
        EXPECT_EQ(checks, marker) << where;
        ASSERT_TRUE(read.problem().offset()) << where;
        EXPECT_LE(*read.problem().offset(), candidate.size()) << where;
    };
    for (std::size_t size = 0; size < bytes.size(); ++size)
        probe(bytes.substr(0, size), "prefix " + std::to_string(size));
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            probe(flipped, "flip " + std::to_string(at) + "/" + std::to_string(bit));
        }
    }
}
