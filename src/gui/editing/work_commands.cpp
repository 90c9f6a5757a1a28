#include "gui/editing/work_commands.h"

#include "core/editing/editing_texts.h"
#include "core/editing/flow_works.h"
#include "core/editing/work_edit.h"
#include "core/editing/work_list_rules.h"
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/common/qt_text.h"
#include "gui/editing/work_dlg.h"
#include "gui/editing/work_list_ctrl.h"

#include <QShortcut>

#include <optional>

namespace korimo {

namespace {

std::optional<std::size_t> currentRowOf(const CWorkListCtrl &list)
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

CWorkCommands::CWorkCommands(CWorkListCtrl &list, CKorimoDoc &doc) : m_list(list), m_doc(doc)
{
    m_list.setWorkCommands(this);
}

CWorkCommands::~CWorkCommands()
{
    for (const QPointer<QShortcut> &shortcut : m_shortcuts)
        delete shortcut.data();
    if (m_list.workCommands() == this)
        m_list.setWorkCommands(nullptr);
}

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
        // Always offered: a command without its row says so when chosen.
        state = {};
        return true;
    default:
        return false;
    }
}

void CWorkCommands::OnNewWork()
{
    AppendNewWork(m_doc);
    refill();
}

void CWorkCommands::OnInsertWork()
{
    if (reportOutcome(dialogParent(), InsertNewWork(m_doc, currentRowOf(m_list))))
        refill();
}

void CWorkCommands::OnInsertKey()
{
    if (currentRowOf(m_list))
        OnInsertWork();
    else
        OnNewWork();
}

void CWorkCommands::OnDeleteWork()
{
    const std::vector<std::size_t> rows = selectedRowsOf(m_list);
    if (!reportOutcome(dialogParent(), CheckDeleteSelection(m_doc, rows)))
        return;
    const CShownMessage question{noticeCaption(), qText(editing_texts::kConfirmDelete),
                                 QMessageBox::Information, QMessageBox::Yes | QMessageBox::No};
    if (showMessage(dialogParent(), question) != QMessageBox::Yes)
        return;
    if (reportOutcome(dialogParent(), DeleteWorks(m_doc, rows)))
        refill();
}

void CWorkCommands::OnModifyWork()
{
    const std::optional<std::size_t> row = currentRowOf(m_list);
    CGongZuo *work = row ? m_doc.m_works.at(*row) : nullptr;
    if (!work) {
        showNoWorkChosen();
        return;
    }
    CWorkDlg dialog(m_doc, WorkEditOf(*work), dialogParent());
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    if (reportOutcome(dialogParent(), ApplyWorkEdit(m_doc, *work, dialog.edit())))
        refill();
}

void CWorkCommands::OnFlowWorks()
{
    GenerateFlowWorks(m_doc, selectedRowsOf(m_list));
    refill();
}

void CWorkCommands::installShortcuts(QWidget &window, std::function<void()> analyse)
{
    const auto bind = [&](QKeySequence keys, std::function<void()> action) {
        auto *shortcut = new QShortcut(keys, &window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, shortcut, std::move(action));
        m_shortcuts.emplace_back(shortcut);
    };
    bind(QKeySequence(Qt::Key_Insert), [this] { OnInsertKey(); });
    bind(QKeySequence(Qt::Key_Delete), [this] { OnDeleteWork(); });
    bind(QKeySequence(Qt::Key_Return), [this] { OnModifyWork(); });
    bind(QKeySequence(Qt::Key_Enter), [this] { OnModifyWork(); });
    if (analyse)
        bind(QKeySequence(Qt::Key_F5), std::move(analyse));
}

QWidget *CWorkCommands::dialogParent() const
{
    return m_list.window();
}

void CWorkCommands::refill()
{
    if (m_list.document() == &m_doc)
        m_list.FillFromDocument();
    else
        m_list.SetDocument(&m_doc);
    if (m_onDocumentChanged)
        m_onDocumentChanged();
}

void CWorkCommands::showNoWorkChosen()
{
    showNotice(dialogParent(), qText(editing_texts::kSelectWorkFirst));
}

} // namespace korimo
