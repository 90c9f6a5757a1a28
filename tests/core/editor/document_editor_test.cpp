/*
 * Exercises CDocumentEditor, which runs an edit on a document, returns an outcome with an optional
 * undo record, and tells its listeners what changed. The caller keeps the records and hands them
 * back to undo() and redo(). Two tests run the edits of everyEditKind(): one compares file bytes
 * after edit, undo and redo, the other the flags sent to listeners. Progress checks are compared
 * through their sidecar text, because the project bytes do not contain them.
 */
#include "core/editor/document_editor.h"

#include "core/analysis/network_analysis.h"
#include "core/editing/work_table_text.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_fixture.h"
#include "core/settings/display_settings.h"
#include "core/settings/project_properties.h"
#include "core/settings/rest_day_rules.h"
#include "core/storage/project_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// Equality of documents is judged by these bytes, so a saved field that undo fails to restore
// shows up. If writing fails, the test is marked failed and gets an empty string, since there is
// no value to dereference.
std::string fileBytes(const CKorimoDoc &doc)
{
    Expected<std::string> bytes = ProjectFile::write(doc);
    EXPECT_TRUE(bytes.ok());
    return bytes ? *bytes : std::string();
}

// A small analysed project with resources, rest days and particulars, as opened.
void smallProject(CKorimoDoc &doc)
{
    doc.DeleteContents(45000.0);
    doc.m_strProject = "大楼";
    doc.m_restDays = {45010.0};
    // C has a full-width comma and D a trailing one. A rename rebuilds such texts, so an undo has
    // to bring back the exact spelling and not only the same links.
    const char *rows[][2] = {{"A", ""}, {"B", "A"}, {"C", "A，B"}, {"D", "C,"}, {"E", "B,D"}};
    int duration = 2;
    for (const auto &row : rows) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = row[0];
        work.m_strPredecessors = row[1];
        work.m_nDuration = duration++;
    }
    doc.m_works[1].m_resources = {{"R1", "钢筋", "吨", 2.5f, "材料", 3.0f}};
    doc.m_resourceLib = {{"R1", "钢筋", "吨", 2.5f, "材料", 1.0f}};
    // The analysis supplies the node numbers that the drag cases look up. ASSERT_EQ leaves the
    // function without a value, so this helper has to return void and takes the document as a
    // parameter.
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    doc.SetModifiedFlag(false);
}

// One named edit. Only the display settings case uses the view; the others ignore it.
struct EditCase
{
    const char *name;
    std::function<CEditResult(CDocumentEditor &, ViewSettings &)> edit;
};

// Names and order must match the expected table of the listener test, which pairs the two by
// index. The edits rely on the five analysed works of smallProject() in rows 0 to 4.
std::vector<EditCase> everyEditKind()
{
    return {
        {"new work", [](CDocumentEditor &e, ViewSettings &) { return e.newWork(); }},
        {"insert work", [](CDocumentEditor &e, ViewSettings &) { return e.insertWork(1); }},
        {"delete works",
         [](CDocumentEditor &e, ViewSettings &) {
             // Row 3 is given twice and out of order: A and D are each removed once, and undo has
             // to put them back into rows 0 and 3.
             const std::size_t rows[] = {3, 0, 3};
             return e.deleteWorks(rows);
         }},
        {"modify with rename carry",
         [](CDocumentEditor &e, ViewSettings &) {
             // B and C both name A, so this rename changes more works than the one in row 0.
             WorkEdit edit = WorkEditOf(e.document().m_works[0]);
             edit.m_strName = "甲";
             edit.m_nDuration = 9;
             return e.modifyWork(0, edit);
         }},
        {"resource assignment",
         [](CDocumentEditor &e, ViewSettings &) {
             WorkEdit edit = WorkEditOf(e.document().m_works[2]);
             edit.m_resources = {{"R1", "钢筋", "吨", 2.5f, "材料", 7.0f}};
             return e.modifyWork(2, edit);
         }},
        {"flow works",
         [](CDocumentEditor &e, ViewSettings &) {
             const std::size_t rows[] = {1, 2};
             return e.flowWorks(rows);
         }},
        {"paste",
         [](CDocumentEditor &e, ViewSettings &) {
             // The pasted A clashes with the document's A and gets a new name, so X's link has to
             // follow it.
             TableTextReading read = WorksFromTableText("工作名称\t持续时间\t紧前工作\t延迟时间\n"
                                                        "A\t3\t\t0\nX\t4\tA\t1\n",
                                                        e.document().m_resourceLib);
             return e.pasteWorks(2, std::move(read.m_works), "粘贴");
         }},
        {"node drag",
         [](CDocumentEditor &e, ViewSettings &) {
             // A negative row is applied like any other.
             return e.moveNode(e.document().m_works[2].m_nEndNode, -3);
         }},
        {"project properties",
         [](CDocumentEditor &e, ViewSettings &) {
             CProjectProperties values = ProjectPropertiesOf(e.document());
             values.m_strProject = "新名称";
             values.m_dtStart = 45100.0;
             values.m_strPassword = "pw";
             return e.setProjectProperties(values);
         }},
        {"rest days",
         [](CDocumentEditor &e, ViewSettings &) {
             // A date and a weekRest() entry change together, but they go in through one
             // setRestDays() call and so share one record.
             CRestDayEditor days(e.document());
             days.add(45020.0);
             days.weekRest()[5] = 1;
             return e.setRestDays(days);
         }},
        {"display settings",
         [](CDocumentEditor &e, ViewSettings &view) {
             // The undo test expects the file bytes to change here, so at least one of the two
             // values set below is saved with the project.
             DisplaySettings shown = DisplaySettingsRules::shown(view, e.document());
             shown.m_nDateInterval = 5;
             shown.m_nLeft = 900;
             return e.setDisplaySettings(shown, view);
         }},
    };
}

} // namespace

TEST(DocumentEditor, EveryEditKindUndoesAndRedoesToTheExactFile)
{
    for (const EditCase &c : everyEditKind()) {
        SCOPED_TRACE(c.name);
        CKorimoDoc doc;
        smallProject(doc);
        CDocumentEditor editor(doc);
        ViewSettings view;
        const std::string opened = fileBytes(doc);

        CEditResult result = c.edit(editor, view);
        ASSERT_TRUE(result.applied()) << result.m_outcome.problem().message();
        ASSERT_TRUE(result.m_record);
        EXPECT_TRUE(doc.IsModified());
        const std::string edited = fileBytes(doc);
        // Without this check an edit that did nothing would pass the undo comparison.
        EXPECT_NE(edited, opened);

        editor.undo(*result.m_record);
        EXPECT_EQ(fileBytes(doc), opened);
        // Undo brings back the modified flag as well as the content, so a document returned to its
        // opened state counts as unmodified.
        EXPECT_FALSE(doc.IsModified());
        editor.redo(*result.m_record);
        EXPECT_EQ(fileBytes(doc), edited);
        EXPECT_TRUE(doc.IsModified());
        // The record is used a third time here, so neither undo() nor redo() may consume what it
        // holds.
        editor.undo(*result.m_record);
        EXPECT_EQ(fileBytes(doc), opened);
    }
}

TEST(DocumentEditor, EachEditTellsTheListenersOnceWhatChanged)
{
    const struct
    {
        const char *name;
        // The rows flag is set just for edits that change how many works there are; modifying a
        // work or dragging a node changes works but keeps the rows.
        bool works, rows, calendar, particulars;
    } expected[] = {
        {"new work", true, true, false, false},
        {"insert work", true, true, false, false},
        {"delete works", true, true, false, false},
        {"modify with rename carry", true, false, false, false},
        {"resource assignment", true, false, false, false},
        {"flow works", true, true, false, false},
        {"paste", true, true, false, false},
        {"node drag", true, false, false, false},
        {"project properties", false, false, true, true},
        {"rest days", false, false, true, false},
        {"display settings", false, false, true, false},
    };
    const std::vector<EditCase> cases = everyEditKind();
    // The tables are paired by index, so a case added to only one of them has to stop the test
    // here, and a different order at the name check below.
    ASSERT_EQ(cases.size(), std::size(expected));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_STREQ(cases[i].name, expected[i].name);
        CKorimoDoc doc;
        smallProject(doc);
        CDocumentEditor editor(doc);
        ViewSettings view;
        std::vector<CDocumentChange> told;
        editor.addListener([&](const CDocumentChange &change) { told.push_back(change); });

        const CEditResult result = cases[i].edit(editor, view);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].m_bWorks, expected[i].works);
        EXPECT_EQ(told[0].m_bRows, expected[i].rows);
        EXPECT_EQ(told[0].m_bCalendar, expected[i].calendar);
        EXPECT_EQ(told[0].m_bParticulars, expected[i].particulars);
        // Layout and replaced have the same value for every edit kind, so they are not columns of
        // the table.
        EXPECT_TRUE(told[0].m_bLayout);
        EXPECT_FALSE(told[0].m_bReplaced);
        editor.undo(*result.m_record);
        ASSERT_EQ(told.size(), 2u);
        // An undo touches the same parts as the edit did, so it sends one more notice with
        // identical flags.
        EXPECT_EQ(told[1], told[0]);
    }
}

TEST(DocumentEditor, ARenameCarriedIntoOtherWorksUndoesCompletely)
{
    CKorimoDoc doc;
    smallProject(doc);
    CDocumentEditor editor(doc);
    WorkEdit edit = WorkEditOf(doc.m_works[1]);
    edit.m_strName = "乙";
    // Four works are revised: B itself, C and E, which name it, and D, whose "C," loses its comma
    // in the rebuild. A's empty text does not change, so A is not recorded.
    const CEditResult result = editor.modifyWork(1, edit);
    ASSERT_TRUE(result.m_record);
    // The carry rebuilt every text, so the full-width and trailing commas went too.
    EXPECT_EQ(doc.m_works[2].m_strPredecessors, "A,乙");
    EXPECT_EQ(doc.m_works[3].m_strPredecessors, "C");
    EXPECT_EQ(doc.m_works[4].m_strPredecessors, "乙,D");
    // Only the works whose texts changed are recorded, with the renamed one.
    EXPECT_EQ(result.m_record->m_revised.size(), 4u);

    editor.undo(*result.m_record);
    EXPECT_EQ(doc.m_works[1].m_strName, "B");
    EXPECT_EQ(doc.m_works[2].m_strPredecessors, "A，B");
    EXPECT_EQ(doc.m_works[3].m_strPredecessors, "C,");
    EXPECT_EQ(doc.m_works[4].m_strPredecessors, "B,D");
}

TEST(DocumentEditor, ARefusedEditRecordsNothingAndTellsNobody)
{
    CKorimoDoc doc;
    smallProject(doc);
    CDocumentEditor editor(doc);
    int told = 0;
    editor.addListener([&](const CDocumentChange &) { ++told; });
    const std::string opened = fileBytes(doc);

    WorkEdit duplicate = WorkEditOf(doc.m_works[1]);
    duplicate.m_strName = "A";
    WorkEdit comma = WorkEditOf(doc.m_works[1]);
    comma.m_strName = "B，2";
    // The calls run one after another on the same document: a taken name, a comma in the name, a
    // row past the end, no row, an empty selection and an unknown node. None of them may leave a
    // trace.
    const CEditResult refusals[] = {
        editor.modifyWork(1, duplicate),
        editor.modifyWork(1, comma),
        editor.modifyWork(99, WorkEditOf(doc.m_works[0])),
        editor.insertWork(std::nullopt),
        editor.deleteWorks({}),
        editor.moveNode(987654, 3), // no work at that node: nothing to record
    };
    for (const CEditResult &result : refusals)
        EXPECT_FALSE(result.m_record);
    EXPECT_EQ(refusals[0].m_outcome.problem().message(), "有重名情况,不能修改!");
    EXPECT_EQ(refusals[1].m_outcome.problem().message(), "工作名称不能含有逗号!");
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(fileBytes(doc), opened);
}

TEST(DocumentEditor, UndoGivesBackTheComputedFieldsOfBeforeTheEdit)
{
    CKorimoDoc doc;
    smallProject(doc);
    CDocumentEditor editor(doc);
    const CGongZuo before = doc.m_works[0];
    WorkEdit edit = WorkEditOf(before);
    edit.m_nDuration = 20;
    const CEditResult result = editor.modifyWork(0, edit);
    // This second analysis changes computed fields after the record was made. Undo must bring back
    // the values from before the edit, not the ones left here.
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    editor.analysed();
    // If the new duration did not move the early finish, the final comparison would prove nothing
    // about computed fields.
    ASSERT_NE(doc.m_works[0].m_nEarlyFinish, before.m_nEarlyFinish);

    editor.undo(*result.m_record);
    EXPECT_EQ(doc.m_works[0], before);
}

TEST(DocumentEditor, SuccessiveMovesOfOneDragBecomeOneStep)
{
    CKorimoDoc doc;
    smallProject(doc);
    CDocumentEditor editor(doc);
    const std::string opened = fileBytes(doc);
    const std::int32_t node = doc.m_works[2].m_nEndNode;
    // The first record absorbs the moves to rows 6 and -1. One undo then goes from -1 straight to
    // the row before the drag, and one redo goes back to -1 without stopping at 5 or 6.
    CEditRecord drag = *editor.moveNode(node, 5).m_record;
    ASSERT_TRUE(drag.absorb(*editor.moveNode(node, 6).m_record));
    ASSERT_TRUE(drag.absorb(*editor.moveNode(node, -1).m_record));
    const std::string dragged = fileBytes(doc);

    editor.undo(drag);
    EXPECT_EQ(fileBytes(doc), opened);
    editor.redo(drag);
    EXPECT_EQ(fileBytes(doc), dragged);
    // Structural edits never merge.
    EXPECT_FALSE(drag.absorb(*editor.newWork().m_record));
}

TEST(DocumentEditor, ALongRandomSequenceUndoneToTheStartIsTheOpenedFile)
{
    CKorimoDoc doc;
    GenerateProject(doc, 60, 7);
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    const std::string opened = fileBytes(doc);
    CKorimoDoc reopened;
    ASSERT_TRUE(ProjectFile::read(opened, reopened).ok());
    reopened.m_resourceLib = {{"R1", "钢筋", "吨", 2.5f, "材料", 1.0f}};
    CDocumentEditor editor(reopened);
    ViewSettings view;

    // A fixed seed gives the same engine output on every run, so a failing step can be reached
    // again with the same standard library.
    std::mt19937 random(20261224);
    // Returns an index from 0 to below - 1. Zero is handled first, because below - 1 would wrap
    // round to the largest size_t.
    const auto pick = [&](std::size_t below) {
        return below == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    };
    std::vector<CEditRecord> history;
    // states is always one longer than history: states[i] holds the file before record i and
    // states[i + 1] the file after it.
    std::vector<std::string> states{fileBytes(reopened)};
    for (int step = 0; step < 400; ++step) {
        const std::size_t size = reopened.m_works.size();
        const std::size_t row = pick(size);
        CEditResult result;
        // pick(9) gives 0 to 8; the value 8 reaches the default branch, so all nine kinds are
        // equally likely.
        switch (pick(9)) {
        case 0:
            result = editor.newWork();
            break;
        case 1:
            result = editor.insertWork(row);
            break;
        case 2: {
            const std::size_t rows[] = {row, pick(size)};
            result = editor.deleteWorks(rows);
            break;
        }
        case 3: {
            // Renames to an existing name are refused; others carry.
            WorkEdit edit = WorkEditOf(reopened.m_works[row]);
            // Half the names are W0 to W79, the other half are taken from a work of the document.
            // Picking the row's own name is no rename and goes through.
            edit.m_strName = random() % 2 ? "W" + std::to_string(pick(80))
                                          : reopened.m_works[pick(size)].m_strName;
            edit.m_nDuration = static_cast<std::int32_t>(pick(40));
            edit.m_resources = {{"R1", "钢筋", "吨", 2.5f, "材料", static_cast<float>(pick(9))}};
            result = editor.modifyWork(row, edit);
            break;
        }
        case 4: {
            const std::size_t rows[] = {row, pick(size), pick(size)};
            result = editor.flowWorks(rows);
            break;
        }
        case 5: {
            std::vector<CGongZuo> copies{reopened.m_works[row], reopened.m_works[pick(size)]};
            // pick(size + 1) can also return size, the position behind the last row, where the
            // works are appended.
            result = editor.pasteWorks(pick(size + 1), std::move(copies), "粘贴");
            break;
        }
        case 6:
            // Gives rows -5 to 24. The cast has to come before the subtraction, because an
            // unsigned value would wrap below zero.
            result = editor.moveNode(reopened.m_works[row].m_nEndNode,
                                     static_cast<std::int32_t>(pick(30)) - 5);
            break;
        case 7: {
            CProjectProperties values = ProjectPropertiesOf(reopened);
            values.m_strProject = "P" + std::to_string(step);
            result = editor.setProjectProperties(values);
            break;
        }
        default: {
            CRestDayEditor days(reopened);
            if (random() % 2 && !days.dates().empty())
                EXPECT_TRUE(days.remove(0).ok());
            else
                days.add(45000.0 + static_cast<double>(pick(300)));
            result = editor.setRestDays(days);
            break;
        }
        }
        // history and states grow together, or the undo loop would compare with the wrong file. An
        // edit without a record must have left the bytes as they were.
        if (result.m_record) {
            history.push_back(std::move(*result.m_record));
            states.push_back(fileBytes(reopened));
        } else {
            EXPECT_EQ(fileBytes(reopened), states.back()) << "refused edit at step " << step;
        }
        // A deletion can empty the document, while the next step needs a row to work on. The work
        // added here is an edit like the others, with its own record and state.
        if (reopened.m_works.empty())
            history.push_back(*editor.newWork().m_record), states.push_back(fileBytes(reopened));
    }
    // Guards against a run in which so many edits are refused that the undo chain is too short to
    // tell anything.
    ASSERT_GT(history.size(), 300u);

    // The test comes before the decrement, so i runs from the last index down to 0 without
    // wrapping. Records are undone newest first, each on the document its edit left behind.
    for (std::size_t i = history.size(); i-- > 0;) {
        editor.undo(history[i]);
        ASSERT_EQ(fileBytes(reopened), states[i]) << "undo of step " << i;
    }
    EXPECT_EQ(fileBytes(reopened), opened);
    EXPECT_FALSE(reopened.IsModified());
    // Redo goes oldest first, so that each record meets the document its edit started from.
    for (std::size_t i = 0; i < history.size(); ++i)
        editor.redo(history[i]);
    EXPECT_EQ(fileBytes(reopened), states.back());
}

// The checks are kept beside the project file: undo and redo give back the very checks
// and so the very sidecar, and the project's own bytes never move.
TEST(DocumentEditor, AProgressCheckEntryUndoesToTheExactSidecar)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    CProgressCheck first = checkAtDay(doc, 5);
    first.m_entries = {percentOf(doc, 2, 50), percentOf(doc, 1, 75)};
    doc.m_progressChecks = {first};
    doc.SetModifiedFlag(false);
    CDocumentEditor editor(doc);
    std::vector<CDocumentChange> told;
    editor.addListener([&](const CDocumentChange &change) { told.push_back(change); });
    // A copy is needed, because the edit below changes the document's own list.
    const std::vector<CProgressCheck> before = doc.m_progressChecks;
    const std::string sidecarBefore = ProgressFile::write(before);
    const std::string project = fileBytes(doc);

    // Another entry, a changed one, a second check in another colour, hidden.
    std::vector<CProgressCheck> checks = before;
    checks[0].m_entries[0].m_nValue = 60;
    checks[0].m_entries.push_back(remainingOf(doc, 3, 2));
    CProgressCheck second = checkAtDay(doc, 7);
    second.m_nColour = 0x0000FF;
    second.m_bVisible = false;
    second.m_entries = {percentOf(doc, 4, 10)};
    checks.push_back(second);
    const std::string sidecarAfter = ProgressFile::write(checks);
    // The two texts have to differ, or the comparisons after undo and redo could not tell the
    // states apart.
    ASSERT_NE(sidecarAfter, sidecarBefore);

    CEditResult result = editor.setProgressChecks(checks);
    ASSERT_TRUE(result.applied());
    ASSERT_TRUE(result.m_record);
    EXPECT_EQ(result.m_record->m_strName, "进度检查");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_progressChecks, checks);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].m_bProgress);
    EXPECT_TRUE(told[0].m_bLayout);
    EXPECT_FALSE(told[0].m_bWorks);
    EXPECT_FALSE(told[0].m_bRows);

    for (int round = 0; round < 2; ++round) {
        editor.undo(*result.m_record);
        EXPECT_EQ(doc.m_progressChecks, before);
        EXPECT_EQ(ProgressFile::write(doc.m_progressChecks), sidecarBefore);
        EXPECT_FALSE(doc.IsModified());
        editor.redo(*result.m_record);
        EXPECT_EQ(doc.m_progressChecks, checks);
        EXPECT_EQ(ProgressFile::write(doc.m_progressChecks), sidecarAfter);
        EXPECT_TRUE(doc.IsModified());
        // Compared right after a redo, when the checks differ from those at the start, so a check
        // written into the project file would show.
        EXPECT_EQ(fileBytes(doc), project);
    }
    // One notice for the edit and two for each of the two rounds make 5, so told[4] belongs to the
    // last redo.
    ASSERT_EQ(told.size(), 5u);
    EXPECT_TRUE(told[4].m_bProgress);

    // Removing every check undoes to the checks as they were, too.
    CEditResult cleared = editor.setProgressChecks({});
    ASSERT_TRUE(cleared.m_record);
    EXPECT_EQ(ProgressFile::write(doc.m_progressChecks), ProgressFile::write({}));
    editor.undo(*cleared.m_record);
    // The loop ended with a redo, so this undo leads back to both checks and not to the single one
    // of the beginning.
    EXPECT_EQ(ProgressFile::write(doc.m_progressChecks), sidecarAfter);

    // The same checks again are no edit: nothing recorded, nobody told.
    told.clear();
    const CEditResult same = editor.setProgressChecks(doc.m_progressChecks);
    EXPECT_TRUE(same.applied());
    // An accepted call can come without a record, so a caller has to test m_record before adding
    // it to a history.
    EXPECT_FALSE(same.m_record);
    EXPECT_TRUE(told.empty());
}
