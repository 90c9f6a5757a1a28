/*
 * Checks that a snapshot can rebuild a whole project and no longer depends on the document it was
 * taken from. A filled document goes into a CRecoverySnapshot, document() makes a project from it,
 * and the two are compared by fields and by the bytes written for project, library and progress.
 * Where the document has been edited since, bytes taken beforehand serve as the reference.
 */
#include "core/analysis/network_analysis.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/progress/project_bundle.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "core/storage/recovery_copy.h"
#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

// What a recovery copy of doc holds, file by file.
struct CopiedBytes
{
    std::string project;
    std::string library;
    std::string progress;

    bool operator==(const CopiedBytes &) const = default;
};

// A failed write is reported here as a test failure and yields an empty string, so two failed
// writes cannot pass as equal unnoticed.
CopiedBytes copiedBytes(const CKorimoDoc &doc)
{
    const Expected<std::string> project = ProjectFile::write(doc);
    const Expected<std::string> library = LibraryFile::write(doc.m_resourceLib);
    EXPECT_TRUE(project.ok());
    EXPECT_TRUE(library.ok());
    return {project.value_or(""), library.value_or(""), ProjectBundle::recoveryBytes(doc)};
}

// Every field a value of its own: the sample project, an analysed generated network
// behind it, the marks and floats no file keeps, texts empty and long, and progress.
void fillEveryValue(CKorimoDoc &doc)
{
    fillSampleProject(doc);
    CKorimoDoc generated;
    GenerateProject(generated, 300, 7);
    ASSERT_EQ(AnalyseNetwork(generated).m_status, AnalysisOutcome::Status::Analysed);
    for (const CGongZuo &work : generated.m_works)
        doc.m_works.append() = work;
    // Entry 5 has to exist by now. The reference is done with before the append below, so it does
    // not matter whether growing the list moves its entries.
    CGongZuo &marked = doc.m_works[5];
    marked.m_bLoopMark = 3;
    marked.m_bDone = 1;
    marked.m_nTotalFloat = 4;
    marked.m_nFreeFloat = 2;
    marked.m_strFinalPred = std::string(1000, 'f') + "最终";
    marked.m_resources.push_back({"R09", "机械", "台班", 800.0f, "机械", 2.5f});
    doc.m_works.append(); // nothing but empty texts and zeros
    doc.m_bFloatsKnown = true;
    CProgressCheck check;
    check.m_nDate = 45500;
    check.m_nColour = 0x00FF00;
    check.m_bVisible = false;
    check.m_entries.push_back({1, doc.m_works[1].m_strName, ProgressEntry::Kind::Remaining, 3});
    doc.m_progressChecks.push_back(check);
    doc.SetModifiedFlag(true);
}

TEST(RecoverySnapshotTest, GivesBackEveryValueOfTheProject)
{
    CKorimoDoc doc;
    fillEveryValue(doc);
    const CKorimoDoc back = CRecoverySnapshot(doc).document();

    // Stops here if the counts differ, because the loop indexes both lists.
    ASSERT_EQ(back.m_works.size(), doc.m_works.size());
    for (std::size_t i = 0; i < doc.m_works.size(); ++i)
        EXPECT_EQ(back.m_works[i], doc.m_works[i]) << "work " << i;
    EXPECT_EQ(back.m_strProject, doc.m_strProject);
    EXPECT_EQ(back.m_strPassword, doc.m_strPassword);
    EXPECT_EQ(back.m_strReviewer, doc.m_strReviewer);
    EXPECT_EQ(back.m_restDays, doc.m_restDays);
    EXPECT_EQ(back.m_resourceLib, doc.m_resourceLib);
    EXPECT_EQ(back.m_progressChecks, doc.m_progressChecks);
    EXPECT_TRUE(back.m_bFloatsKnown);
    EXPECT_TRUE(back.IsModified());
    EXPECT_EQ(copiedBytes(back), copiedBytes(doc));
    // Two empty progress parts would also compare equal, so the check above says something about
    // progress only together with this one.
    EXPECT_FALSE(copiedBytes(back).progress.empty());
}

TEST(RecoverySnapshotTest, KeepsTheMomentItWasTakenWhateverChangesAfterwards)
{
    CKorimoDoc doc;
    fillEveryValue(doc);
    // The bytes have to be taken before the edits, as doc no longer shows the old state
    // afterwards.
    const CopiedBytes before = copiedBytes(doc);
    const CRecoverySnapshot snapshot(doc);

    doc.m_works[0].m_strName = "改名后";
    doc.m_works[1].m_resources.clear();
    doc.m_works.removeAt(3);
    doc.m_works.append().m_strName = "新工作";
    doc.m_strProject = "另一个工程";
    doc.m_resourceLib.clear();
    doc.m_progressChecks.clear();
    // Without a visible difference, the comparisons below would pass even for a snapshot that
    // merely referred to doc.
    ASSERT_NE(copiedBytes(doc), before);

    EXPECT_EQ(copiedBytes(snapshot.document()), before);
    // Made again as often as asked, the same.
    EXPECT_EQ(copiedBytes(snapshot.document()), before);
}

TEST(RecoverySnapshotTest, OfAnEmptyProject)
{
    CKorimoDoc doc;
    doc.DeleteContents(45000.0);
    const CKorimoDoc back = CRecoverySnapshot(doc).document();
    EXPECT_TRUE(back.m_works.empty());
    EXPECT_EQ(copiedBytes(back), copiedBytes(doc));
}

} // namespace
