/*
 * Edits one work's name, duration, predecessors, delay and resources on a private WorkEdit. The
 * four boxes are read on "确定", while the two sub-dialogs write their results into m_edit as soon
 * as they are confirmed. accept() gathers the boxes into a copy, checks the form of the entries,
 * then runs the optional rule check, and replaces m_edit only when everything passes. The caller
 * then applies the edit; the document is not changed here.
 */
#include "gui/editing/work_dlg.h"

#include "core/editing/editing_texts.h"
#include "core/model/korimo_doc.h"
#include "core/model/number_text.h"
#include "core/model/text_codec.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/editing/predecessor_dlg.h"
#include "gui/editing/resource_pick_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korimo {

namespace {

QLineEdit *makeBox(QWidget *parent, const char *objectName, const QString &text)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

// The text of a box; a box left as it was shown gives back its original bytes, so texts
// that do not survive the trip through the widget (escaped non-GBK bytes) stay intact.
std::string textOf(const QLineEdit *box, const QString &shown, const std::string &original)
{
    return box->text() == shown ? original : box->text().toStdString();
}

} // namespace

// The shown texts are kept beside the original strings so that accept() can recognise a box nobody
// touched. The document is held by reference for the sub-dialogs and must outlive this one.
CWorkDlg::CWorkDlg(const CKorimoDoc &doc, const WorkEdit &initial, QWidget *parent)
    : QDialog(parent), m_edit(initial), m_doc(doc),
      m_strPickedPredecessors(initial.m_strPredecessors),
      m_strShownName(QString::fromStdString(initial.m_strName)),
      m_strShownPredecessors(QString::fromStdString(initial.m_strPredecessors))
{
    setWindowTitle(QStringLiteral("修改工作"));
    m_pNameEdit = makeBox(this, "name", m_strShownName);
    m_pDurationEdit = makeBox(this, "duration", QString::number(initial.m_nDuration));
    m_pPredecessorsEdit = makeBox(this, "predecessors", m_strShownPredecessors);
    m_pDelayEdit = makeBox(this, "delay", QString::number(initial.m_nDelay));

    auto *pickPredecessors = new QPushButton(QStringLiteral("选择紧前工作"), this);
    auto *setResources = new QPushButton(QStringLiteral("设定资源"), this);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    pickPredecessors->setObjectName(QStringLiteral("choosePredecessors"));
    setResources->setObjectName(QStringLiteral("setResources"));
    // With auto-default off, Enter goes to "确定" even when one of these three buttons has the
    // focus; Space still presses the focused one.
    pickPredecessors->setAutoDefault(false);
    setResources->setAutoDefault(false);
    cancel->setAutoDefault(false);
    ok->setDefault(true);
    connect(pickPredecessors, &QPushButton::clicked, this, &CWorkDlg::OnChoosePredecessors);
    connect(setResources, &QPushButton::clicked, this, &CWorkDlg::OnSetResources);
    connect(ok, &QPushButton::clicked, this, &CWorkDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CWorkDlg::reject);

    auto *grid = new QGridLayout;
    const auto addRow = [&](int row, const QString &label, QWidget *box) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("工作名称"), m_pNameEdit);
    addRow(1, QStringLiteral("持续时间(天)"), m_pDurationEdit);
    addRow(2, QStringLiteral("紧前工作"), m_pPredecessorsEdit);
    grid->addWidget(pickPredecessors, 3, 1, Qt::AlignRight);
    // "延迟开工  时间（天）" has always shown on two lines, broken at its blanks; a
    // wrapping label would break the Chinese text anywhere.
    addRow(4, QStringLiteral("延迟开工\n时间（天）"), m_pDelayEdit);
    grid->setColumnMinimumWidth(1, 240);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(setResources);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Typing starts in the name; the rest follows the boxes from top to bottom.
    QWidget *const order[] = {m_pNameEdit,
                              m_pDurationEdit,
                              m_pPredecessorsEdit,
                              pickPredecessors,
                              m_pDelayEdit,
                              setResources,
                              cancel,
                              ok};
    // Links neighbours in pairs, first to last: eight widgets take seven calls. A new widget needs
    // its place in the array or it falls outside this order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_pNameEdit->setFocus();
    m_pNameEdit->selectAll();
}

void CWorkDlg::OnChoosePredecessors()
{
    // The ticks start from the last picked text, or the initial one, not from what is typed in the
    // box. Confirming replaces the box's text.
    CPredecessorDlg picker(m_doc, m_strPickedPredecessors, this);
    if (ExecDialog(picker) != QDialog::Accepted)
        return;
    // The picked text, its shown form, the copy in m_edit and the box move together. If one lagged
    // behind, accept() would take the picked text for a typed one, or give back the old original.
    m_strPickedPredecessors = picker.predecessorText();
    m_strShownPredecessors = QString::fromStdString(m_strPickedPredecessors);
    m_edit.m_strPredecessors = m_strPickedPredecessors;
    m_pPredecessorsEdit->setText(m_strShownPredecessors);
}

void CWorkDlg::OnSetResources()
{
    // Resources have no box of their own, so they go straight into m_edit, where a second visit to
    // the picker finds them again. Cancelling the picker keeps the earlier choice.
    CResourcePickDlg picker(m_doc.m_resourceLib, m_edit.m_resources, this);
    if (ExecDialog(picker) == QDialog::Accepted)
        m_edit.m_resources = picker.chosenResources();
}

bool CWorkDlg::refuseText(QLineEdit *box, const std::string &text, const char *label)
{
    // The sense is turned round here: ReportOutcome gives true for a good text, refuseText gives
    // true when accept() must stop.
    if (ReportOutcome(this, TextCodec::checkStorable(text, label)))
        return false;
    box->setFocus();
    box->selectAll();
    return true;
}

bool CWorkDlg::refuseNumber(QLineEdit *box, std::int32_t &number)
{
    const std::optional<std::int32_t> value =
        NumberText::readWholeNumber(box->text().toStdString());
    // The number is written only when the text reads as a whole number. The sign is not tested
    // here, so a negative value is left to the rule check.
    if (value) {
        number = *value;
        return false;
    }
    ShowNotice(this, QString::fromUtf8(editing_texts::kEnterInteger));
    box->setFocus();
    box->selectAll();
    return true;
}

void CWorkDlg::accept()
{
    // A copy, because m_edit is what untouched boxes are compared against. If the name was changed
    // but the duration is refused, m_edit still has the original name for the next attempt.
    WorkEdit edit = m_edit;
    // For a name shown as "A" and left alone, the original bytes come back from m_edit; once it is
    // changed to "B", the box's text is taken as UTF-8.
    edit.m_strName = textOf(m_pNameEdit, m_strShownName, m_edit.m_strName);
    edit.m_strPredecessors =
        textOf(m_pPredecessorsEdit, m_strShownPredecessors, m_edit.m_strPredecessors);
    // The boxes are checked from top to bottom and the first refusal ends the chain, so the user
    // gets one message at a time with the focus in the box it concerns.
    if (refuseText(m_pNameEdit, edit.m_strName, "工作名称") ||
        refuseNumber(m_pDurationEdit, edit.m_nDuration) ||
        refuseText(m_pPredecessorsEdit, edit.m_strPredecessors, "紧前工作") ||
        refuseNumber(m_pDelayEdit, edit.m_nDelay))
        return;
    // The rule check sees the complete edit, so it must follow the form checks that fill in both
    // numbers. Without a check set, this step is skipped.
    if (m_fnRuleCheck) {
        const WorkEditCheck check = m_fnRuleCheck(edit);
        if (!check.m_outcome.ok()) {
            ShowNotice(this, QString::fromStdString(check.m_outcome.problem().message()));
            QLineEdit *const boxes[] = {m_pNameEdit, m_pDurationEdit, m_pPredecessorsEdit,
                                        m_pDelayEdit};
            // The field value is used as the index, so boxes must follow the order of the values
            // of m_field: 0 is the name, 2 the predecessors. A new field needs a box here too.
            QLineEdit *box = boxes[static_cast<int>(check.m_field)];
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    // Reached only when nothing was refused, and done before closing so that the caller reads the
    // finished edit.
    m_edit = std::move(edit);
    QDialog::accept();
}

} // namespace korimo
