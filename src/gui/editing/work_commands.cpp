/*
 * Carries out the work list's commands and in-place edits. A handler reads the current or selected
 * rows from the list, has the history's editor build a CEditResult, and passes that to
 * CDocumentHistory::perform, which reports whether it was applied. The works are not written
 * directly here, so a new command should take the same path to stay a step of the history. Copy
 * and paste use two clipboard forms, whole records and table text, with the text as the fallback.
 */
#include "gui/editing/work_commands.h"

#include "core/editing/editing_texts.h"
#include "core/editing/work_edit.h"
#include "core/editing/work_list_rules.h"
#include "core/editing/work_table_text.h"
#include "core/model/korimo_doc.h"
#include "core/model/number_text.h"
#include "core/model/text_codec.h"
#include "core/storage/project_file.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/common/qt_text.h"
#include "gui/editing/work_dlg.h"
#include "gui/editing/work_list_ctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <optional>

namespace korimo {

namespace {

// The list reports no current row as a negative number: -1 becomes an empty value, while 0 is the
// first row.
std::optional<std::size_t> CurrentRowOf(const CWorkListCtrl &list)
{
    const int row = list.currentRow();
    return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

std::vector<std::size_t> selectedRowsOf(const CWorkListCtrl &list)
{
    std::vector<std::size_t> rows;
    for (int row : list.selectedRows())
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

} // namespace

CWorkCommands::CWorkCommands(CWorkListCtrl &list, CDocumentHistory &history)
    : m_list(list), m_history(history), m_doc(history.document())
{
    // The list now holds this pointer and two callbacks that capture it, so the destructor has to
    // take them back before the object goes.
    m_list.setWorkCommands(this);
    m_list.listenTo(m_history);
    m_list.setCellEditor(
        [this](int row, int column, const QString &text) { return editCell(row, column, text); });
    m_list.setAppendRow([this] { OnNewWork(); });
}

// The history is created for the delegated constructor, which binds m_history to it, and
// m_pOwnHistory then takes ownership. With the other constructor m_pOwnHistory stays empty and the
// history remains the caller's.
CWorkCommands::CWorkCommands(CWorkListCtrl &list, CKorimoDoc &doc)
    : CWorkCommands(list, *new CDocumentHistory(doc))
{
    m_pOwnHistory.reset(&m_history);
}

CWorkCommands::~CWorkCommands()
{
    // If another CWorkCommands has since registered with the list, the callbacks are that one's
    // and must be left in place.
    if (m_list.workCommands() == this) {
        m_list.setWorkCommands(nullptr);
        m_list.setCellEditor({});
        m_list.setAppendRow({});
    }
}

QString CWorkCommands::worksMimeType()
{
    return QStringLiteral("application/x-korimo-works");
}

// True means the id belongs here, even when the handler refused or the user cancelled; false
// leaves the id to others. An id added here needs its case in commandState too.
bool CWorkCommands::OnCommand(int id)
{
    switch (id) {
    case cmd::ID_WORK_NEW:
        OnNewWork();
        return true;
    case cmd::ID_WORK_INSERT:
        OnInsertWork();
        return true;
    case cmd::ID_WORK_DELETE:
        OnDeleteWork();
        return true;
    case cmd::ID_WORK_MODIFY:
        OnModifyWork();
        return true;
    case cmd::ID_WORK_FLOW:
        OnFlowWorks();
        return true;
    case cmd::ID_EDIT_COPY:
        OnCopy();
        return true;
    case cmd::ID_EDIT_CUT:
        OnCut();
        return true;
    case cmd::ID_EDIT_PASTE:
        OnPaste();
        return true;
    default:
        return false;
    }
}

bool CWorkCommands::commandState(int id, CCommandState &state) const
{
    switch (id) {
    case cmd::ID_WORK_NEW:
    case cmd::ID_WORK_INSERT:
    case cmd::ID_WORK_DELETE:
    case cmd::ID_WORK_MODIFY:
    case cmd::ID_WORK_FLOW:
    case cmd::ID_EDIT_COPY:
    case cmd::ID_EDIT_CUT:
    case cmd::ID_EDIT_PASTE:
        // Always offered: a command without its row says so when chosen.
        state = {};
        return true;
    default:
        return false;
    }
}

void CWorkCommands::startEditingNewRow(bool applied, const std::optional<std::size_t> &row)
{
    // Name editing starts only on a row that exists: a step that was not applied, or a result
    // without a row, opens no editor.
    if (applied && row)
        m_list.editName(static_cast<int>(*row));
}

void CWorkCommands::OnNewWork()
{
    CEditResult result = m_history.editor().newWork();
    // Copied out before the result is moved into perform, after which it must not be read.
    const std::optional<std::size_t> row = result.m_nRow;
    startEditingNewRow(m_history.perform(std::move(result), dialogParent()), row);
}

void CWorkCommands::OnInsertWork()
{
    // Without a current row the new work goes at the end, so the Insert key starts an
    // empty project as well.
    const std::optional<std::size_t> current = CurrentRowOf(m_list);
    if (!current) {
        OnNewWork();
        return;
    }
    CEditResult result = m_history.editor().insertWork(current);
    const std::optional<std::size_t> row = result.m_nRow;
    startEditingNewRow(m_history.perform(std::move(result), dialogParent()), row);
}

void CWorkCommands::OnDeleteWork()
{
    // The rows are read once, so the ones checked and confirmed are the ones deleted.
    const std::vector<std::size_t> rows = selectedRowsOf(m_list);
    if (!ReportOutcome(dialogParent(), CheckDeleteSelection(m_doc, rows)))
        return;
    const CShownMessage question{NoticeCaption(), QText(editing_texts::kConfirmDelete),
                                 QMessageBox::Information, QMessageBox::Yes | QMessageBox::No};
    // Any answer other than Yes, including closing the box, leaves the document as it was.
    if (ShowMessage(dialogParent(), question) != QMessageBox::Yes)
        return;
    m_history.perform(m_history.editor().deleteWorks(rows), dialogParent());
}

void CWorkCommands::OnModifyWork()
{
    const std::optional<std::size_t> row = CurrentRowOf(m_list);
    // No current row and a row without a work both end as a null pointer and get the same notice.
    const CGongZuo *work = row ? m_doc.m_works.at(*row) : nullptr;
    if (!work) {
        showNoWorkChosen();
        return;
    }
    // The dialog edits a WorkEdit copy. The rule check below keeps a pointer to the work itself,
    // so the document's works must not be altered while the dialog is open.
    CWorkDlg dialog(m_doc, WorkEditOf(*work), dialogParent());
    // A refusal keeps the dialog open with what was typed.
    dialog.setRuleCheck(
        [this, work](const WorkEdit &edit) { return CheckWorkEdit(m_doc, *work, edit); });
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    m_history.perform(m_history.editor().modifyWork(*row, dialog.edit()), dialogParent());
}

void CWorkCommands::OnFlowWorks()
{
    m_history.perform(m_history.editor().flowWorks(selectedRowsOf(m_list)), dialogParent());
}

bool CWorkCommands::editCell(int row, int column, const QString &text)
{
    // The result tells the list whether the edit was applied. The edit starts as a full copy of
    // the work and one field is replaced, so modifyWork sees the other fields unchanged.
    const CGongZuo *work = m_doc.m_works.at(static_cast<std::size_t>(row));
    if (!work)
        return false;
    // The work dialog's own checks first, with its messages.
    WorkEdit edit = WorkEditOf(*work);
    const std::string typed = text.toStdString();
    switch (column) {
    case CWorkListCtrl::ColName:
    case CWorkListCtrl::ColPredecessors: {
        const char *label = column == CWorkListCtrl::ColName ? "工作名称" : "紧前工作";
        if (!ReportOutcome(dialogParent(), TextCodec::checkStorable(typed, label)))
            return false;
        (column == CWorkListCtrl::ColName ? edit.m_strName : edit.m_strPredecessors) = typed;
        break;
    }
    case CWorkListCtrl::ColDuration:
    case CWorkListCtrl::ColDelay: {
        // A negative number is the edit rule's to refuse, with its own message.
        const std::optional<std::int32_t> number = NumberText::readWholeNumber(typed);
        if (!number) {
            ShowNotice(dialogParent(), QText(editing_texts::kEnterInteger));
            return false;
        }
        (column == CWorkListCtrl::ColDuration ? edit.m_nDuration : edit.m_nDelay) = *number;
        break;
    }
    // The remaining columns cannot be edited in place.
    default:
        return false;
    }
    return m_history.perform(m_history.editor().modifyWork(static_cast<std::size_t>(row), edit),
                             dialogParent());
}

bool CWorkCommands::copySelection()
{
    const std::vector<std::size_t> rows = selectedRowsOf(m_list);
    // Shares the check used for deleting, so copy, cut and delete turn down the same selections.
    if (!ReportOutcome(dialogParent(), CheckDeleteSelection(m_doc, rows)))
        return false;
    std::vector<const CGongZuo *> works;
    // A scratch document that holds just the copied works, so the project file writer can
    // serialize them as whole records.
    CKorimoDoc records;
    for (std::size_t row : rows) {
        // Rows without a work are skipped for both forms, which keeps the text and the records in
        // step.
        if (const CGongZuo *work = m_doc.m_works.at(row)) {
            works.push_back(work);
            records.m_works.append() = *work;
        }
    }
    auto *data = new QMimeData;
    // The text is set in any case; if writing the records fails, paste still has the text to work
    // from.
    data->setText(QString::fromStdString(WorksAsTableText(works)));
    if (const Expected<std::string> bytes = ProjectFile::write(records))
        data->setData(worksMimeType(), QByteArray::fromStdString(*bytes));
    // The clipboard takes ownership of data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    return true;
}

void CWorkCommands::OnCopy()
{
    copySelection();
}

void CWorkCommands::OnCut()
{
    // A failed copy stops the cut, so no work is removed without being on the clipboard. Unlike
    // delete, cut asks no question.
    if (!copySelection())
        return;
    CEditResult result = m_history.editor().deleteWorks(selectedRowsOf(m_list));
    // The result may carry no record. When it does, the name has to be changed before perform
    // takes the result.
    if (result.m_record)
        result.m_record->m_strName = "剪切";
    m_history.perform(std::move(result), dialogParent());
}

void CWorkCommands::OnPaste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    std::vector<CGongZuo> works;
    CKorimoDoc records;
    // The private format comes first as it holds whole records. If it is absent or cannot be read,
    // works is still empty and the text branch gets its turn.
    if (data->hasFormat(worksMimeType()) &&
        ProjectFile::read(data->data(worksMimeType()).toStdString(), records)) {
        for (const CGongZuo &work : records.m_works)
            works.push_back(work);
    } else if (data->hasText()) {
        TableTextReading reading =
            WorksFromTableText(data->text().toStdString(), m_doc.m_resourceLib);
        if (!ReportOutcome(dialogParent(), reading.m_outcome))
            return;
        works = std::move(reading.m_works);
    } else {
        return;
    }
    // Without a current row an empty position is passed on, and pasteWorks chooses the place.
    m_history.perform(m_history.editor().pasteWorks(CurrentRowOf(m_list), std::move(works), "粘贴"),
                      dialogParent());
}

QWidget *CWorkCommands::dialogParent() const
{
    // The top-level window, so that message boxes and dialogs belong to it and not to the list
    // widget.
    return m_list.window();
}

void CWorkCommands::showNoWorkChosen()
{
    ShowNotice(dialogParent(), QText(editing_texts::kSelectWorkFirst));
}

} // namespace korimo
