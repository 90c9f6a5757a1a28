/*
 * Exercises ProjectIo on real files in a temporary folder: saving, opening, starting a new
 * project, checking the password and giving up a refused project. Most tests put a sample project
 * and its resource library on disk through the fixture, then damage, remove or replace one of them
 * and check both the document and the files. The two paths go separately into a call, so a test
 * can point either one at something unusable. Tests of failing saves also check that nothing
 * besides the two files stays in the folder.
 */
#include "core/model/korimo_doc.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"
#include "support/faulty_file_output.h"
#include "support/file_bytes.h"
#include "support/sample_project.h"
#include "support/temp_folder_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

using namespace korimo;

namespace {

namespace fs = std::filesystem;

class ProjectIoTest : public TempFolderTest
{
protected:
    fs::path project() const { return m_dir / "project.dat"; }
    fs::path library() const { return m_dir / "ziyuan.dat"; }

    // Lists whatever is in the folder besides the two expected files, so a temporary file that a
    // save left behind shows up by name. A test that puts a file of its own there has to remove it
    // before asking.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name != "project.dat" && name != "ziyuan.dat")
                names.push_back(name);
        }
        return names;
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed, but its caller runs
    // on.
    void saveSample()
    {
        CKorimoDoc doc;
        fillSampleProject(doc);
        const Outcome saved = ProjectIo::save(doc, project(), library());
        ASSERT_TRUE(saved.ok()) << saved.problem().message();
    }
};

TEST_F(ProjectIoTest, SaveThenOpenGivesTheProjectAndLibraryBack)
{
    CKorimoDoc doc;
    fillSampleProject(doc);
    // Set by hand, so that the check after the save shows the flag being cleared and not merely
    // never set.
    doc.SetModifiedFlag(true);
    const Outcome saved = ProjectIo::save(doc, project(), library());
    ASSERT_TRUE(saved.ok()) << saved.problem().message();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(leftovers().empty());

    // The file must hold exactly the bytes that ProjectFile::write gives for the same document,
    // with nothing added around them.
    const Expected<std::string> expectedWritten = ProjectFile::write(doc);
    ASSERT_TRUE(expectedWritten.ok());
    std::string expected = expectedWritten.value_or("");
    EXPECT_EQ(readWholeFile(project()), expected);

    CKorimoDoc back;
    const Outcome opened = ProjectIo::open(back, project(), library());
    ASSERT_TRUE(opened.ok()) << opened.problem().message();
    EXPECT_FALSE(back.IsModified());
    EXPECT_EQ(back.m_strProject, doc.m_strProject);
    ASSERT_EQ(back.m_works.size(), doc.m_works.size());
    EXPECT_EQ(back.m_works[0], doc.m_works[0]);
    EXPECT_EQ(back.m_resourceLib, doc.m_resourceLib);
}

TEST_F(ProjectIoTest, ZeroLengthFileIsAnEmptyProjectThatKeepsTheLibrary)
{
    saveSample();
    writeWholeFile(project(), "");
    CKorimoDoc doc;
    // A leftover title, to show that opening a file without content still clears what the document
    // held.
    doc.m_strProject = "previous";
    const Outcome opened = ProjectIo::open(doc, project(), library());
    ASSERT_TRUE(opened.ok()) << opened.problem().message();
    EXPECT_TRUE(doc.m_works.empty());
    EXPECT_EQ(doc.m_strProject, "");
    // The document was never filled and the file has no bytes, so this is the drafter an empty
    // project has by itself.
    EXPECT_EQ(doc.m_strDrafter, "vek");
    // Read although the file is empty, so saving this project keeps the entries.
    EXPECT_EQ(doc.m_resourceLib.size(), 2u);
}

TEST_F(ProjectIoTest, MissingLibraryIsEmptyButDamagedLibraryFailsTheOpen)
{
    saveSample();
    fs::remove(library());
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, project(), library()).ok());
    EXPECT_EQ(doc.m_works.size(), 2u);
    EXPECT_TRUE(doc.m_resourceLib.empty());

    // The length is passed because the literal contains zero bytes, where a plain C string would
    // end. With 8, the four leading bytes, R01 and its line feed all reach the file.
    writeWholeFile(library(), std::string("\x05\0\0\0R01\n", 8));
    const Outcome opened = ProjectIo::open(doc, project(), library());
    EXPECT_FALSE(opened.ok());
    // The name is complete; the file ends where the next text should start.
    EXPECT_EQ(opened.problem().message(), "文件 ziyuan.dat 在第 8 字节处损坏: 资源记录不完整");
    // The bytes have offsets 0 to 7, so 8 is the end of the file.
    EXPECT_EQ(opened.problem().offset(), 8u);
    // The project file is still sound here. The failing library alone empties the document,
    // including the two works that the first open put there.
    EXPECT_TRUE(doc.m_works.empty());
    EXPECT_EQ(doc.m_strProject, "");
}

TEST_F(ProjectIoTest, DamagedProjectEmptiesTheDocumentAndSaysWhere)
{
    saveSample();
    const std::string bytes = readWholeFile(project());
    // Cut inside the first work's duration, after its name.
    const std::size_t firstWork = bytes.find("CGongZuo") + 8;
    // The search starts behind the 8-letter tag, so the next line feed ends the work's name and
    // the duration begins one byte later.
    const std::size_t duration = bytes.find('\n', firstWork) + 1;
    // Two bytes of the duration remain. The expected offset is where that field starts, not the
    // end of the file two bytes further on.
    writeWholeFile(project(), bytes.substr(0, duration + 2));
    CKorimoDoc doc;
    fillSampleProject(doc);
    const Outcome opened = ProjectIo::open(doc, project(), library());
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.problem().message(),
              "文件 project.dat 在第 " + std::to_string(duration) + " 字节处损坏: 工作记录不完整");
    EXPECT_EQ(opened.problem().offset(), duration);
    EXPECT_TRUE(doc.m_works.empty());
    EXPECT_EQ(doc.m_strProject, "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_resourceLib.size(), 2u); // from the library file, for a safe next save
}

TEST_F(ProjectIoTest, UnreadableProjectLeavesTheDocumentAsItWas)
{
    CKorimoDoc doc;
    fillSampleProject(doc);
    doc.SetModifiedFlag(true);
    ASSERT_EQ(::mkfifo((m_dir / "pipe.dat").c_str(), 0600), 0);
    struct Case
    {
        fs::path path;
        std::string reason;
    };
    // Both folder cases expect this name. m_dir / "" ends in a separator and has an empty
    // filename() of its own, yet the message must still name the folder.
    const std::string folder = m_dir.filename().string();
    for (const Case &c :
         {Case{m_dir / "missing.dat", "无法打开文件 missing.dat: 文件或文件夹不存在"},
          Case{m_dir, folder + " 不是普通文件"}, Case{m_dir / "", folder + " 不是普通文件"},
          Case{"/dev/zero", "zero 不是普通文件"},
          // Refused at once rather than waiting for a writer.
          Case{m_dir / "pipe.dat", "pipe.dat 不是普通文件"}}) {
        // The document is not refilled between cases, so each refusal must leave both works and
        // the modified flag in place for the next one.
        const Outcome opened = ProjectIo::open(doc, c.path, library());
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(opened.problem().message(), c.reason) << c.path;
        EXPECT_EQ(doc.m_works.size(), 2u);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ProjectIoTest, PasswordIsCheckedExactlyAndARefusedFileLeavesNothing)
{
    saveSample();
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, project(), library()).ok());
    ASSERT_TRUE(ProjectIo::needsPassword(doc));
    EXPECT_TRUE(ProjectIo::passwordMatches(doc, "mì码"));
    // Empty, a mere beginning, a trailing space and a different letter case: no trimming or case
    // folding may make these match.
    for (const char *wrong : {"", "mì", "mì码 ", "MÌ码"})
        EXPECT_FALSE(ProjectIo::passwordMatches(doc, wrong)) << wrong;

    // The password can be checked only after the open has loaded the whole project, so a refusal
    // has to throw that content away again.
    ProjectIo::discardRefusedProject(doc);
    EXPECT_TRUE(doc.m_works.empty());
    EXPECT_EQ(doc.m_strProject, "");
    EXPECT_EQ(doc.m_strPassword, "");
    for (const std::string *title : {&doc.m_strDesignUnit, &doc.m_strSupervisor, &doc.m_strManager,
                                     &doc.m_strSpare, &doc.m_strChecker, &doc.m_strReviewer})
        EXPECT_EQ(*title, "");
    // The library belongs to no single project and must survive the refusal, or the next save
    // would write an empty one.
    EXPECT_EQ(doc.m_resourceLib.size(), 2u);
    EXPECT_FALSE(doc.IsModified());

    CKorimoDoc open;
    open.DeleteContents(0.0);
    EXPECT_FALSE(ProjectIo::needsPassword(open));
}

TEST_F(ProjectIoTest, NewProjectReadsTheLibrarySoASaveKeepsIt)
{
    saveSample();
    CKorimoDoc doc;
    doc.m_strChecker = "kept";
    ASSERT_TRUE(ProjectIo::newProject(doc, library()).ok());
    // Unlike discardRefusedProject, which clears this text, newProject leaves it standing.
    EXPECT_EQ(doc.m_strChecker, "kept");
    EXPECT_TRUE(doc.m_works.empty());
    ASSERT_EQ(doc.m_resourceLib.size(), 2u);

    ASSERT_TRUE(ProjectIo::save(doc, m_dir / "new.dat", library()).ok());
    // The local variable hides the fixture's library() from its own initialiser on, hence the
    // this->.
    const Expected<ResourceList> library = ProjectIo::readLibrary(this->library());
    ASSERT_TRUE(library.ok());
    EXPECT_EQ(library->size(), 2u);
    fs::remove(m_dir / "new.dat");
}

TEST_F(ProjectIoTest, LibraryThatCannotBeWrittenFailsTheSaveAndKeepsTheProject)
{
    saveSample();
    const std::string before = readWholeFile(project());
    // A regular file where a folder is needed makes creating the folder fail whatever rights the
    // user running the test has.
    writeWholeFile(m_dir / "plain-file", "x");
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    doc.m_strProject = "changed";
    doc.SetModifiedFlag(true);

    const Outcome saved = ProjectIo::save(doc, project(), m_dir / "plain-file" / "ziyuan.dat");
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.problem().message(),
              "无法创建文件夹 " + (m_dir / "plain-file").string() + ": 路径中的一项不是文件夹");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(readWholeFile(project()), before);
    // Removed first, because leftovers() would list it.
    fs::remove(m_dir / "plain-file");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProjectIoTest, TextThatCannotBeStoredFailsTheSaveBeforeAnyFileIsTouched)
{
    saveSample();
    const std::string project0 = readWholeFile(project());
    const std::string library0 = readWholeFile(library());
    CKorimoDoc doc;
    fillSampleProject(doc);
    // The emoji has no GBK code. Index 1 is reported as work 2, since the message counts from one.
    doc.m_works[1].m_strName = "垫层😀";
    const Outcome saved = ProjectIo::save(doc, project(), library());
    EXPECT_EQ(saved.problem().message(), "第2个工作的工作名称中的字符“😀”不在GBK字符集中,不能保存!");
    EXPECT_EQ(readWholeFile(project()), project0);
    EXPECT_EQ(readWholeFile(library()), library0);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProjectIoTest, FailureAtAnyStepLeavesThePreviousFiles)
{
    using Step = CFaultyFileOutput::Step;
    saveSample();
    const std::string project0 = readWholeFile(project());
    const std::string library0 = readWholeFile(library());

    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    doc.m_strProject = "新的";
    doc.m_resourceLib.push_back({"N", "新资源", "个", 1.0f, "其它", 1.0f});

    // A run without a fault counts the calls of each step, and everyFault derives the failures to
    // try from it. It saves under other names so that the sample files stay untouched.
    CFaultyFileOutput counting;
    ASSERT_TRUE(ProjectIo::save(doc, m_dir / "probe.dat", m_dir / "probe-lib.dat", counting).ok());
    fs::remove(m_dir / "probe.dat");
    fs::remove(m_dir / "probe-lib.dat");
    ASSERT_EQ(counting.calls(Step::Replace), 2);

    int faults = 0;
    for (const CFaultyFileOutput::Fault &fault : everyFault(counting)) {
        CFaultyFileOutput faulty(fault);
        doc.SetModifiedFlag(true);
        const Outcome saved = ProjectIo::save(doc, project(), library(), faulty);
        const std::string where = faultText(fault);
        // A fault that was never reached would make the checks below meaningless.
        ASSERT_TRUE(faulty.triggered()) << where;
        ++faults;
        EXPECT_FALSE(saved.ok()) << where;
        EXPECT_TRUE(doc.IsModified()) << where;
        EXPECT_EQ(readWholeFile(project()), project0) << where;
        // Only a failed rename of the project comes after the library is in place.
        if (!(fault.step == Step::Replace && fault.call == 1)) {
            // Calls count from zero: Replace 0 puts the library in place and Replace 1 the
            // project. If call 0 fails, both files must still be the old ones.
            EXPECT_EQ(readWholeFile(library()), library0) << where;
        }
        EXPECT_TRUE(leftovers().empty()) << where;
        // After a failed Replace 1 the library is already the new one, so the old bytes go back
        // for the next round.
        writeWholeFile(library(), library0);
    }
    EXPECT_GE(faults, 10);
}

TEST_F(ProjectIoTest, SaveKeepsPermissionsAndFollowsLinks)
{
    saveSample();
    ASSERT_EQ(::chmod(project().c_str(), 0640), 0);
    fs::create_symlink(project(), m_dir / "link.dat");
    CKorimoDoc doc;
    fillSampleProject(doc);
    doc.m_strProject = "via link";
    ASSERT_TRUE(ProjectIo::save(doc, m_dir / "link.dat", library()).ok());
    // A save that renamed its new file over the link itself would leave a regular file here.
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.dat"));
    // The keyword struct is needed because stat is also the name of the function called below.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(project().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    CKorimoDoc back;
    ASSERT_TRUE(ProjectIo::open(back, project(), library()).ok());
    EXPECT_EQ(back.m_strProject, "via link");
    fs::remove(m_dir / "link.dat");
}

} // namespace
