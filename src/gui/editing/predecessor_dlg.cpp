/*
 * Shows the document's works as checkable rows and turns the ticks back into a predecessor text.
 * The constructor lays the rows down in document order with their starting ticks, and accept()
 * reads them back by row number, so the list must never be sorted or filtered in between. The
 * document is read but not changed, and it must outlive the dialog because a reference to it is
 * kept for accept().
 */
#include "gui/editing/predecessor_dlg.h"

#include "core/editing/predecessor_pick.h"
#include "core/editing/work_row_texts.h"
#include "core/model/korimo_doc.h"
#include "gui/editing/list_rows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korimo {

namespace {

// The work list's columns but "显示位置", with room for long predecessor texts.
const CListColumn kColumns[] = {
    {u"工作名称", Qt::AlignLeft, 100},    {u"持续时间", Qt::AlignRight, 60},
    {u"紧前工作", Qt::AlignLeft, 300},    {u"最终紧前工作", Qt::AlignLeft, 60},
    {u"开始时间", Qt::AlignLeft, 60},     {u"结束时间", Qt::AlignLeft, 60},
    {u"最迟开始时间", Qt::AlignLeft, 60}, {u"最迟结束时间", Qt::AlignLeft, 60},
    {u"关键工作", Qt::AlignLeft, 60},     {u"节点编号", Qt::AlignLeft, 60},
};

} // namespace

CPredecessorDlg::CPredecessorDlg(const CKorimoDoc &doc, const std::string &predecessorText,
                                 QWidget *parent)
    : QDialog(parent), m_strPredecessors(predecessorText), m_doc(doc),
      m_pList(MakeReportList(this, kColumns))
{
    setWindowTitle(QStringLiteral("选择紧前工作"));
    m_pList->setObjectName(QStringLiteral("workList"));

    // Holds one tick per work in document order; row advances in step with the loop below to pair
    // them up.
    const std::vector<bool> ticked = TickedWorks(doc.m_works, predecessorText);
    std::size_t row = 0;
    for (const CGongZuo &work : doc.m_works) {
        const auto texts = WorkRowTexts(work, doc.m_bFloatsKnown);
        QStringList cells;
        // Texts are taken by position, so kColumns must list its columns in the order WorkRowTexts
        // delivers them, with no gap.
        for (std::size_t column = 0; column < std::size(kColumns); ++column)
            cells << QString::fromStdString(texts[column]);
        const int index = AppendRow(m_pList, kColumns, cells);
        QTreeWidgetItem *item = m_pList->topLevelItem(index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, ticked[row++] ? Qt::Checked : Qt::Unchecked);
    }

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CPredecessorDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CPredecessorDlg::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    resize(760, 420);
}

void CPredecessorDlg::accept()
{
    // Rebuilds the same row-per-work vector the constructor started from: ticks on the first and
    // third of three works give true, false, true.
    std::vector<bool> ticked;
    ticked.reserve(static_cast<std::size_t>(m_pList->topLevelItemCount()));
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
        ticked.push_back(m_pList->topLevelItem(row)->checkState(0) == Qt::Checked);
    // Stored before the dialog closes, so a caller that sees Accepted already gets the new text
    // from predecessorText().
    m_strPredecessors = PredecessorTextFromTicks(m_doc.m_works, ticked);
    QDialog::accept();
}

} // namespace korimo
