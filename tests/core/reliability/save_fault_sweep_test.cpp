// A save interrupted at any point leaves the previous files as they were or the
// new ones complete, says so truthfully, and leaves no temporary file behind.
#include "core/model/korimo_doc.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"
#include "support/faulty_file_output.h"
#include "support/file_bytes.h"
#include "support/sample_project.h"
#include "support/temp_folder_test.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace korimo;

namespace {

namespace fs = std::filesystem;
using Step = CFaultyFileOutput::Step;

// A missing file is told apart from an empty one.
class SaveFaultSweep : public TempFolderTest
{
protected:
    void TearDown() override
    {
        // Unmounting comes before the base tear-down, since a folder cannot be removed while
        // something is mounted on it. Tests that never mounted skip it.
        if (m_bMounted)
            ::umount(m_dir.c_str());
        TempFolderTest::TearDown();
    }

    fs::path project() const { return m_dir / "project.dat"; }
    fs::path library() const { return m_dir / "ziyuan.dat"; }

    // The filler is allowed because the full-disk test keeps it beside the two files; any other
    // name counts as a left-over temporary file.
    bool onlyTheTwoFiles() const
    {
        for (const auto &entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name != "project.dat" && name != "ziyuan.dat" && name != "filler")
                return false;
        }
        return true;
    }

    // The previous save on disk, and the new project with its expected bytes.
    void prepare(std::size_t works)
    {
        CKorimoDoc old;
        fillSampleProject(old);
        ASSERT_TRUE(ProjectIo::save(old, project(), library()).ok());
        // The old bytes are read back from disk rather than computed, so later comparisons are
        // with what the earlier save really left there.
        m_strOldProject = readFileOrMissing(project());
        m_strOldLibrary = readFileOrMissing(library());

        m_doc.DeleteContents(45000.0);
        m_doc.m_strProject = "新的工程";
        for (std::size_t i = 0; i < works; ++i) {
            CGongZuo &work = m_doc.m_works.append();
            work.m_strName = "工作" + std::to_string(i);
            // Durations go round from 1 to 30: work 29 gets 30 and work 30 gets 1 again.
            work.m_nDuration = static_cast<std::int32_t>(i % 30 + 1);
            work.m_resources.push_back({"R", "人工", "工日", 1.0f, "人工", 2.0f});
        }
        m_doc.m_resourceLib.push_back({"R", "人工", "工日", 1.0f, "人工", 1.0f});
        m_doc.m_resourceLib.push_back({"S", "砂", "吨", 50.0f, "材料", 0.0f});
        // From here on these locals hide the path functions of the same names.
        const Expected<std::string> project = ProjectFile::write(m_doc);
        const Expected<std::string> library = LibraryFile::write(m_doc.m_resourceLib);
        ASSERT_TRUE(project.ok());
        ASSERT_TRUE(library.ok());
        m_strNewProject = *project;
        m_strNewLibrary = *library;
    }

    // Each file is either the old one or the new one, whole, and a reported
    // success means both are new.
    void expectConsistent(const Outcome &saved, const std::string &where)
    {
        const std::string projectNow = readFileOrMissing(project());
        const std::string libraryNow = readFileOrMissing(library());
        EXPECT_TRUE(projectNow == m_strOldProject || projectNow == m_strNewProject) << where;
        EXPECT_TRUE(libraryNow == m_strOldLibrary || libraryNow == m_strNewLibrary) << where;
        if (saved.ok()) {
            EXPECT_EQ(projectNow, m_strNewProject) << where;
            EXPECT_EQ(libraryNow, m_strNewLibrary) << where;
            EXPECT_FALSE(m_doc.IsModified()) << where;
        } else {
            // After a failure the project must still be the old one, while the check above lets
            // the library be either. A new library beside an old project is therefore accepted,
            // but not the reverse. The document also has to stay marked as modified, so the
            // unsaved changes are not forgotten.
            EXPECT_EQ(projectNow, m_strOldProject) << where;
            EXPECT_FALSE(saved.problem().message().empty()) << where;
            EXPECT_TRUE(m_doc.IsModified()) << where;
        }
        EXPECT_TRUE(onlyTheTwoFiles()) << where;
    }

    // A failed save may already have replaced the library, so both files are written back before
    // the next attempt; otherwise later rounds would start from a mixed state.
    void restoreOld()
    {
        std::ofstream(project(), std::ios::binary | std::ios::trunc) << m_strOldProject;
        std::ofstream(library(), std::ios::binary | std::ios::trunc) << m_strOldLibrary;
    }

    bool m_bMounted = false;
    CKorimoDoc m_doc;
    // The old pair is what prepare leaves on disk; the new pair is what a complete save must
    // produce, byte for byte.
    std::string m_strOldProject, m_strOldLibrary, m_strNewProject, m_strNewLibrary;
};

} // namespace

TEST_F(SaveFaultSweep, WriteFailingAtEveryByteOffset)
{
    prepare(3);
    // With no fault given, the output only counts the calls of each step, and those counts set the
    // bounds of the sweep. The trial save goes to probe names so that the old files stay in place.
    CFaultyFileOutput counting;
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(
        ProjectIo::save(m_doc, m_dir / "probe.dat", m_dir / "probe-lib.dat", counting).ok());
    // The probes have to go before the sweep, as onlyTheTwoFiles would take them for left-overs.
    fs::remove(m_dir / "probe.dat");
    fs::remove(m_dir / "probe-lib.dat");
    const std::size_t total = m_strNewProject.size() + m_strNewLibrary.size();

    std::size_t points = 0;
    for (int call = 0; call < counting.calls(Step::Write); ++call) {
        // The offsets run up to the size of both files together, so each write is also tried at
        // offsets past the end of a single file, and the fault has to fire there too.
        for (std::size_t offset = 0; offset <= total; ++offset) {
            CFaultyFileOutput faulty({Step::Write, call, offset});
            // A successful save clears the flag, and the check after a failure needs it set, so it
            // is set afresh before each attempt.
            m_doc.SetModifiedFlag(true);
            const Outcome saved = ProjectIo::save(m_doc, project(), library(), faulty);
            const std::string where =
                "write " + std::to_string(call) + " at byte " + std::to_string(offset);
            // Without this check, a fault that was never reached would look like a fault that was
            // handled.
            ASSERT_TRUE(faulty.triggered()) << where;
            EXPECT_FALSE(saved.ok()) << where;
            expectConsistent(saved, where);
            restoreOld();
            ++points;
        }
    }
    // The points come to the number of writes times total + 1, so this fails only if the trial
    // save made no write and nothing was swept.
    EXPECT_GT(points, total);
}

TEST_F(SaveFaultSweep, EveryOtherStepFailingAtEachOfItsCalls)
{
    prepare(3);
    CFaultyFileOutput counting;
    m_doc.SetModifiedFlag(true);
    ASSERT_TRUE(
        ProjectIo::save(m_doc, m_dir / "probe.dat", m_dir / "probe-lib.dat", counting).ok());
    fs::remove(m_dir / "probe.dat");
    fs::remove(m_dir / "probe-lib.dat");

    for (const Step step : {Step::Create, Step::Sync, Step::Close, Step::Replace}) {
        // A step that the trial save never used would give an empty inner loop, so each step must
        // occur at least once.
        ASSERT_GT(counting.calls(step), 0);
        for (int call = 0; call < counting.calls(step); ++call) {
            CFaultyFileOutput faulty({step, call, 0});
            m_doc.SetModifiedFlag(true);
            const Outcome saved = ProjectIo::save(m_doc, project(), library(), faulty);
            const std::string where =
                "step " + std::to_string(static_cast<int>(step)) + " call " + std::to_string(call);
            ASSERT_TRUE(faulty.triggered()) << where;
            EXPECT_FALSE(saved.ok()) << where;
            expectConsistent(saved, where);
            restoreOld();
        }
    }
}

// The real thing: a tiny tmpfs that runs out of space at every page of the save.
TEST_F(SaveFaultSweep, FullDiskAtEveryPointOfARealSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("korimo-test", m_dir.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // The flag is set at once, so TearDown unmounts the folder even if a later assertion ends the
    // test early.
    m_bMounted = true;
    // The old files are saved after mounting, because the mount hides whatever the folder held
    // before. The 400 works make the project larger than four filler steps of 4096 bytes, so space
    // can run out in the middle of it.
    prepare(400);
    ASSERT_GT(m_strNewProject.size(), 16u * 1024u);

    std::size_t failed = 0;
    std::size_t succeeded = 0;
    // The filler grows from 0 to 262144 bytes in 65 rounds, from an almost free disk to one with
    // no room left.
    for (std::size_t filler = 0; filler <= 256u * 1024u; filler += 4096) {
        restoreOld();
        fs::remove(m_dir / "filler");
        {
            std::ofstream out(m_dir / "filler", std::ios::binary);
            const std::string page(4096, 'f');
            // Writing stops as soon as the stream fails. The filler may then be shorter than asked
            // for, but the disk is full, which is what the round needs.
            for (std::size_t written = 0; written < filler && out; written += page.size())
                out.write(page.data(), static_cast<std::streamsize>(page.size()));
        }
        m_doc.SetModifiedFlag(true);
        const Outcome saved = ProjectIo::save(m_doc, project(), library());
        expectConsistent(saved, "filler " + std::to_string(filler));
        (saved.ok() ? succeeded : failed) += 1;
    }
    // Both results must turn up, or the sweep never crossed the point where the save stops
    // fitting.
    EXPECT_GT(succeeded, 0u);
    EXPECT_GT(failed, 0u);
}
