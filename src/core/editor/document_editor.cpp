/*
 * Runs each edit of the document through its rule and returns a record that undo and redo can
 * apply. An edit starts its record before the rule runs, notes what the rule is about to change,
 * calls the rule, completes the record and passes through finish, which sets the modified mark and
 * tells the listeners. A refused or cancelled edit returns early, without a record or a
 * notification. undo and redo apply a record straight to the document and notify with that
 * record's change flags.
 */
#include "core/editor/document_editor.h"

#include "core/editing/editing_texts.h"
#include "core/editing/flow_works.h"
#include "core/editing/node_move.h"
#include "core/editing/rename_carry.h"
#include "core/editing/work_list_rules.h"
#include "core/editing/work_paste.h"
#include "core/model/korimo_doc.h"
#include "core/settings/display_settings.h"
#include "core/settings/project_properties.h"
#include "core/settings/rest_day_rules.h"

#include <algorithm>

namespace korimo {

namespace {

constexpr const char *kNewWork = "新增工作";
constexpr const char *kInsertWork = "插入工作";
constexpr const char *kDeleteWork = "删除工作";
constexpr const char *kModifyWork = "修改工作";
constexpr const char *kFlowWorks = "生成流水工作";
constexpr const char *kMoveNode = "移动节点";
constexpr const char *kProjectProperties = "工程属性";
constexpr const char *kRestDays = "休息日设定";
constexpr const char *kDisplaySettings = "显示设置";
constexpr const char *kProgressCheck = "进度检查";

// rows is true only for edits that add or remove works, since m_bRows tells listeners that
// positions moved.
CDocumentChange worksChange(bool rows)
{
    CDocumentChange change;
    change.m_bWorks = true;
    change.m_bRows = rows;
    change.m_bLayout = true;
    return change;
}

// The valid rows, ascending and once each, as the rules take them.
std::vector<std::size_t> validRows(std::span<const std::size_t> rows, std::size_t size)
{
    std::vector<std::size_t> valid;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(valid),
                 [size](std::size_t row) { return row < size; });
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

// Reads the works after they were inserted: first 3 and count 2 give positions 3 and 4. The range
// must lie inside the list.
std::vector<CPlacedWork> placedWorks(const WorkList &works, std::size_t first, std::size_t count)
{
    std::vector<CPlacedWork> placed;
    placed.reserve(count);
    for (std::size_t pos = first; pos < first + count; ++pos)
        placed.push_back({pos, works[pos]});
    return placed;
}

// The works at positions, before a rule changes them in place.
std::vector<CWorkRevision> revisionsBefore(const WorkList &works,
                                           const std::vector<std::size_t> &positions)
{
    std::vector<CWorkRevision> revisions;
    revisions.reserve(positions.size());
    for (std::size_t pos : positions)
        revisions.push_back({pos, works[pos], {}});
    return revisions;
}

// Fills in the after values and keeps only the works that did change.
void completeRevisions(const WorkList &works, std::vector<CWorkRevision> &revisions)
{
    // Matches by position, so it fits only rules that leave the list's order and length alone.
    for (CWorkRevision &revision : revisions)
        revision.m_after = works[revision.m_nPos];
    std::erase_if(revisions, [](const CWorkRevision &r) { return r.m_before == r.m_after; });
}

} // namespace

CDocumentEditor::CDocumentEditor(CKorimoDoc &doc) : m_doc(doc) {}

CEditRecord CDocumentEditor::startRecord(std::string name) const
{
    CEditRecord record;
    record.m_strName = std::move(name);
    // Read before the rule runs, because rules may set the mark themselves and the record needs
    // the state from before the edit.
    record.m_bWasModified = m_doc.IsModified();
    return record;
}

int CDocumentEditor::addListener(Listener listener)
{
    // Keys count up and are not reused, so a late removal cannot hit a newer listener.
    const int key = m_nNextKey++;
    m_listeners.emplace_back(key, std::move(listener));
    return key;
}

void CDocumentEditor::removeListener(int key)
{
    std::erase_if(m_listeners, [key](const auto &entry) { return entry.first == key; });
}

void CDocumentEditor::notify(const CDocumentChange &change)
{
    // A listener may remove itself while being told.
    const auto listeners = m_listeners;
    // The loop runs over the copy: a listener added during the round waits for the next change,
    // and one removed during it is still called if its turn has not come.
    for (const auto &[key, listener] : listeners)
        listener(change);
}

CEditResult CDocumentEditor::finish(CEditRecord record, std::optional<std::size_t> row)
{
    m_doc.SetModifiedFlag(true);
    // Taken out before the record is moved into the result, since notify needs it afterwards.
    const CDocumentChange change = record.m_change;
    CEditResult result;
    result.m_record = std::move(record);
    result.m_nRow = row;
    notify(change);
    return result;
}

CEditResult CDocumentEditor::newWork()
{
    CEditRecord record = startRecord(kNewWork);
    const std::size_t pos = AppendNewWork(m_doc);
    record.m_inserted = placedWorks(m_doc.m_works, pos, 1);
    record.m_change = worksChange(true);
    return finish(std::move(record), pos);
}

CEditResult CDocumentEditor::insertWork(std::optional<std::size_t> currentRow)
{
    CEditRecord record = startRecord(kInsertWork);
    Outcome outcome = InsertNewWork(m_doc, currentRow);
    if (!outcome.ok())
        return {std::move(outcome), std::nullopt, std::nullopt};
    record.m_inserted = placedWorks(m_doc.m_works, *currentRow, 1);
    record.m_change = worksChange(true);
    return finish(std::move(record), *currentRow);
}

CEditResult CDocumentEditor::deleteWorks(std::span<const std::size_t> selectedRows)
{
    Outcome check = CheckDeleteSelection(m_doc, selectedRows);
    if (!check.ok())
        return {std::move(check), std::nullopt, std::nullopt};
    CEditRecord record = startRecord(kDeleteWork);
    // Kept before the removal, under the positions of the full list: deleting 1 and 3 records 1
    // and 3, so putting them back lowest first restores both places.
    for (std::size_t row : validRows(selectedRows, m_doc.m_works.size()))
        record.m_removed.push_back({row, m_doc.m_works[row]});
    Outcome outcome = DeleteWorks(m_doc, selectedRows);
    if (!outcome.ok())
        return {std::move(outcome), std::nullopt, std::nullopt};
    record.m_change = worksChange(true);
    return finish(std::move(record));
}

CEditResult CDocumentEditor::modifyWork(std::size_t row, const WorkEdit &edit)
{
    CGongZuo *work = m_doc.m_works.at(row);
    if (!work)
        return {Problem(editing_texts::kSelectWorkFirst), std::nullopt, std::nullopt};
    // The rename carry may rebuild any predecessor text; only those it changes are kept.
    std::vector<std::size_t> touched;
    if (edit.m_strName != work->m_strName) {
        std::size_t pos = 0;
        for (const CGongZuo &other : m_doc.m_works) {
            // Has to run while the work still bears its old name. The edited row is listed
            // regardless, another work only when rebuilding its text for the rename gives a
            // different one.
            if (pos == row || RebuildPredecessorText(other.m_strPredecessors, work->m_strName,
                                                     edit.m_strName) != other.m_strPredecessors)
                touched.push_back(pos);
            ++pos;
        }
    } else {
        touched.push_back(row);
    }
    CEditRecord record = startRecord(kModifyWork);
    record.m_revised = revisionsBefore(m_doc.m_works, touched);
    Outcome outcome = ApplyWorkEdit(m_doc, *work, edit);
    if (!outcome.ok())
        return {std::move(outcome), std::nullopt, std::nullopt};
    // Drops the edited work as well if nothing differs; the edit then still finishes as a step,
    // with no revisions.
    completeRevisions(m_doc.m_works, record.m_revised);
    record.m_change = worksChange(false);
    return finish(std::move(record), row);
}

CEditResult CDocumentEditor::flowWorks(std::span<const std::size_t> selectedRows)
{
    CEditRecord record = startRecord(kFlowWorks);
    // Taken before the rule runs, because the size bound and rows.back() refer to the list before
    // it grew.
    const std::vector<std::size_t> rows = validRows(selectedRows, m_doc.m_works.size());
    const std::size_t added = GenerateFlowWorks(m_doc, selectedRows);
    // The new works follow the last valid selected row: rows 1 and 3 with 4 works added give
    // positions 4 to 7. With none added rows may be empty, so back() is not read.
    if (added > 0)
        record.m_inserted = placedWorks(m_doc.m_works, rows.back() + 1, added);
    record.m_change = worksChange(added > 0);
    return finish(std::move(record));
}

CEditResult CDocumentEditor::pasteWorks(std::optional<std::size_t> currentRow,
                                        std::vector<CGongZuo> works, std::string name)
{
    CEditRecord record = startRecord(std::move(name));
    PasteOutcome outcome = PasteWorks(m_doc, currentRow, std::move(works));
    if (!outcome.m_outcome.ok())
        return {std::move(outcome.m_outcome), std::nullopt, std::nullopt};
    // The position comes from the outcome, because a missing or too large currentRow pastes at the
    // end.
    record.m_inserted = placedWorks(m_doc.m_works, outcome.m_nFirstRow, outcome.m_nCount);
    record.m_change = worksChange(true);
    return finish(std::move(record), outcome.m_nFirstRow);
}

CEditResult CDocumentEditor::moveNode(std::int32_t node, std::int32_t row)
{
    std::vector<std::size_t> atNode;
    std::size_t pos = 0;
    for (const CGongZuo &work : m_doc.m_works) {
        // A node can be the end of one work and the start of another, so both sides count.
        if (work.m_nEndNode == node || work.m_nStartNode == node)
            atNode.push_back(pos);
        ++pos;
    }
    CEditRecord record = startRecord(kMoveNode);
    record.m_revised = revisionsBefore(m_doc.m_works, atNode);
    // A move that is not made returns an empty result, with no step and no notification.
    if (!MoveNodeToRow(m_doc.m_works, node, row))
        return {};
    completeRevisions(m_doc.m_works, record.m_revised);
    record.m_change.m_bWorks = true;
    record.m_change.m_bLayout = true;
    return finish(std::move(record));
}

// The rule writes to the document and returns whether the drawings need a redraw beyond what the
// particulars show. The change flags come from comparing the particulars before and after it, and
// its answer can only add m_bLayout.
CEditResult CDocumentEditor::particularsEdit(std::string name, const std::function<bool()> &rule)
{
    CEditRecord record = startRecord(std::move(name));
    record.m_particularsBefore = ParticularsOf(m_doc);
    const bool redraw = rule();
    record.m_particularsAfter = ParticularsOf(m_doc);
    record.m_change = ParticularsChange(*record.m_particularsBefore, *record.m_particularsAfter);
    record.m_change.m_bLayout = record.m_change.m_bLayout || redraw;
    return finish(std::move(record));
}

CEditResult CDocumentEditor::setProjectProperties(const CProjectProperties &values)
{
    return particularsEdit(kProjectProperties, [&] {
        ApplyProjectProperties(values, m_doc);
        return false;
    });
}

CEditResult CDocumentEditor::setRestDays(const CRestDayEditor &days)
{
    return particularsEdit(kRestDays, [&] {
        days.confirm(m_doc);
        return false;
    });
}

CEditResult CDocumentEditor::setDisplaySettings(const DisplaySettings &settings, ViewSettings &view)
{
    // Margins and switches are the view's, not the project's; they only redraw.
    return particularsEdit(kDisplaySettings, [&] {
        // apply may write to the view as well as the document, so the old view is kept to see
        // whether it changed.
        const ViewSettings before = view;
        DisplaySettingsRules::apply(settings, view, m_doc);
        return !(view == before);
    });
}

// Here the rule's answer means confirmed or cancelled, unlike in particularsEdit, where it asks
// for a redraw.
CEditResult CDocumentEditor::editProjectValues(std::string name,
                                               const std::function<bool(CKorimoDoc &)> &rule)
{
    CEditRecord record = startRecord(std::move(name));
    record.m_particularsBefore = ParticularsOf(m_doc);
    if (!rule(m_doc)) {
        // Cancelled: the dialog wrote nothing, so neither the mark nor a step changes.
        return {};
    }
    record.m_particularsAfter = ParticularsOf(m_doc);
    record.m_change = ParticularsChange(*record.m_particularsBefore, *record.m_particularsAfter);
    return finish(std::move(record));
}

CEditResult CDocumentEditor::setProgressChecks(std::vector<CProgressCheck> checks)
{
    // Equal checks make no step and leave the modified mark alone.
    if (checks == m_doc.m_progressChecks)
        return {};
    CEditRecord record = startRecord(kProgressCheck);
    record.m_checksBefore = m_doc.m_progressChecks;
    // Copied here because the next line moves checks into the document.
    record.m_checksAfter = checks;
    m_doc.m_progressChecks = std::move(checks);
    // The front lines are drawn over the network.
    record.m_change.m_bProgress = true;
    record.m_change.m_bLayout = true;
    return finish(std::move(record));
}

void CDocumentEditor::undo(const CEditRecord &record)
{
    // Does not go through finish, which would set the modified mark; the record carries the mark
    // from before the edit in m_bWasModified.
    ApplyBackward(record, m_doc);
    notify(record.m_change);
}

void CDocumentEditor::redo(const CEditRecord &record)
{
    ApplyForward(record, m_doc);
    notify(record.m_change);
}

void CDocumentEditor::analysed()
{
    // Refreshes work fields and drawings without a record or a change of the modified mark, so an
    // analysis is not an undo step.
    CDocumentChange change;
    change.m_bWorks = true;
    change.m_bLayout = true;
    notify(change);
}

void CDocumentEditor::replaced()
{
    notify(CDocumentChange::everything());
}

} // namespace korimo
