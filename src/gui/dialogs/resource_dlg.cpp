/*
 * Edits the document's resource library through one edit row and a list. A button handler reads
 * the edit row, the list's mark or both, passes them to ResourceLibrary, and refreshes the list
 * only if the operation succeeded. List row i stands for m_resourceLib[i], and the handlers use
 * the row number directly as the library index, so the two must be brought back in step after each
 * change. Selecting a row does not touch the edit row; a double click copies the entry into it.
 */
#include "gui/dialogs/resource_dlg.h"

#include "core/model/korimo_doc.h"
#include "core/model/number_text.h"
#include "core/settings/resource_library_rules.h"
#include "gui/common/list_column.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/common/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace korimo {

namespace {

// The order must match the texts from ResourceLibrary::listRow(), since showListRow() pairs text i
// with column i. The header takes its titles, widths and alignment from the same table.
constexpr std::array<CListColumn, 6> kColumns = {{
    {u"编码", Qt::AlignLeft, 60},
    {u"名称", Qt::AlignLeft, 100},
    {u"单位", Qt::AlignLeft, 60},
    {u"单价", Qt::AlignRight, 80},
    {u"类别", Qt::AlignLeft, 60},
    {u"显示", Qt::AlignLeft, 60},
}};

} // namespace

// Keeps a reference to doc, which must outlive the dialog.
CResourceDlg::CResourceDlg(CKorimoDoc &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setWindowTitle(QStringLiteral("资源管理"));

    m_editCode = new QLineEdit(this);
    m_editCode->setObjectName(QStringLiteral("code"));
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("name"));
    m_editUnit = new QLineEdit(this);
    m_editUnit->setObjectName(QStringLiteral("unit"));
    // Starting with a number lets "确定" close an untouched dialog, since accept() refuses an
    // unreadable price.
    m_editPrice = new QLineEdit(QStringLiteral("0"), this);
    m_editPrice->setObjectName(QStringLiteral("price"));
    m_editPrice->setAlignment(Qt::AlignRight);
    m_comboCategory = new QComboBox(this);
    m_comboCategory->setObjectName(QStringLiteral("category"));
    // readEditRow() stores the chosen text itself, so these strings are what ends up in the
    // library entries.
    for (const char *category : ResourceLibrary::kCategories)
        m_comboCategory->addItem(QString::fromUtf8(category));
    m_comboCategory->setCurrentIndex(0);
    m_checkShown = new QCheckBox(QStringLiteral("显示"), this);
    m_checkShown->setObjectName(QStringLiteral("shown"));

    // The edit row: centred captions over the fields, widths in the list's proportions.
    auto *editRow = new QGridLayout;
    // These three arrays run in parallel: index i is the field, its caption and its share of the
    // width. The stretches add up to 173, so the name, with 65, gets about 38% of the stretched
    // width. The check box follows in column 5 with no caption above it, as it carries its own
    // text.
    const std::array<QWidget *, 5> fields = {m_editCode, m_editName, m_editUnit, m_editPrice,
                                             m_comboCategory};
    const std::array<const char *, 5> captions = {"编码", "名称", "单位", "单价", "类别"};
    const std::array<int, 5> stretches = {28, 65, 20, 30, 30};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int column = static_cast<int>(i);
        auto *caption = new QLabel(QString::fromUtf8(captions[i]), this);
        caption->setAlignment(Qt::AlignCenter);
        caption->setBuddy(fields[i]);
        editRow->addWidget(caption, 0, column);
        editRow->addWidget(fields[i], 1, column);
        editRow->setColumnStretch(column, stretches[i]);
    }
    editRow->addWidget(m_checkShown, 1, static_cast<int>(fields.size()));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnCount(static_cast<int>(kColumns.size()));
    QStringList titles;
    for (const CListColumn &column : kColumns)
        titles << column.titleText();
    m_list->setHeaderLabels(titles);
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const int column = static_cast<int>(i);
        m_list->setColumnWidth(column, kColumns[i].width);
        // The flags replace the whole alignment, so vertical centring has to be given together
        // with the horizontal part.
        m_list->headerItem()->setTextAlignment(column, kColumns[i].align | Qt::AlignVCenter);
    }
    m_list->setMinimumSize(440, 240);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CResourceDlg::OnDblclkList);

    auto *buttons = new QVBoxLayout;
    // Auto-default is on for push buttons in a dialog, so a focused "增加" or "删除" would take Enter
    // for itself. With it off, Enter goes to the default button, "确定"; the button is returned so
    // that it can be made the default.
    const auto addButton = [&](const char *text, void (CResourceDlg::*handler)()) {
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    addButton("增加", &CResourceDlg::OnAdd);
    addButton("插入", &CResourceDlg::OnInsert);
    addButton("删除", &CResourceDlg::OnDelete);
    addButton("修改", &CResourceDlg::OnModify);
    buttons->addStretch();
    addButton("取消", &CResourceDlg::reject);
    addButton("确定", &CResourceDlg::accept)->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addLayout(editRow);
    left->addWidget(m_list, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    FillList();
}

void CResourceDlg::editLibrary(CKorimoDoc &doc, QWidget *parent)
{
    CResourceDlg dialog(doc, parent);
    ExecDialog(dialog);
}

// The edit row is read only for its price check and then dropped: an entry typed but not added
// does not reach the library. "取消" goes to reject() and skips the check.
void CResourceDlg::accept()
{
    if (readEditRow())
        QDialog::accept();
}

// An unreadable price has already been told by readEditRow(), and the && then keeps the library
// from being called. FillList() also clears the selection.
void CResourceDlg::OnAdd()
{
    const std::optional<ResourceUse> editRow = readEditRow();
    if (editRow && korimo::ReportOutcome(this, ResourceLibrary::add(m_doc, *editRow)))
        FillList();
}

// The mark is passed on even when empty, leaving it to the library to accept or refuse it.
void CResourceDlg::OnInsert()
{
    const std::optional<ResourceUse> editRow = readEditRow();
    if (editRow &&
        korimo::ReportOutcome(this, ResourceLibrary::insert(m_doc, *editRow, selectionMark())))
        FillList();
}

// Does not read the edit row, so an unreadable price does not stop a deletion.
void CResourceDlg::OnDelete()
{
    // The edit row stays as it is, so a deleted entry can be added back.
    if (korimo::ReportOutcome(this, ResourceLibrary::remove(m_doc, selectionMark())))
        FillList();
}

// Only the changed row is redrawn, so the selection survives, unlike after FillList(). Reading
// *row relies on modify() refusing an empty row.
void CResourceDlg::OnModify()
{
    const std::optional<ResourceUse> editRow = readEditRow();
    const std::optional<std::size_t> row = selectionMark();
    if (editRow && korimo::ReportOutcome(this, ResourceLibrary::modify(m_doc, *editRow, row)))
        showListRow(static_cast<int>(*row), m_doc.m_resourceLib[*row]);
}

// Changes only the edit row; the library stays as it is until a button applies the row.
void CResourceDlg::OnDblclkList()
{
    const Expected<ResourceUse> filled =
        ResourceLibrary::fillFromRow(m_doc.m_resourceLib, selectionMark());
    if (korimo::ReportOutcome(this, filled))
        showEditRow(*filled);
}

// Each item must be created before showListRow() looks it up by number. The constructor appends
// the item to the tree, which then owns it.
void CResourceDlg::FillList()
{
    m_list->clear();
    for (std::size_t i = 0; i < m_doc.m_resourceLib.size(); ++i) {
        new QTreeWidgetItem(m_list);
        showListRow(static_cast<int>(i), m_doc.m_resourceLib[i]);
    }
    // With no current item, selectionMark() returns nullopt until the user picks a row again.
    m_list->setCurrentItem(nullptr);
}

void CResourceDlg::showListRow(int row, const ResourceUse &entry)
{
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    const std::array<std::string, 6> texts = ResourceLibrary::listRow(entry);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int column = static_cast<int>(i);
        item->setText(column, QText(texts[i]));
        item->setTextAlignment(column, kColumns[i].align | Qt::AlignVCenter);
    }
}

// The current item can be unselected, for example after a Ctrl+click on it, and then does not
// count. Of several selected rows only the current one is marked: a click on row 1 and a
// Shift+click on row 3 select three rows but give 3.
std::optional<std::size_t> CResourceDlg::selectionMark() const
{
    QTreeWidgetItem *current = m_list->currentItem();
    if (!current || !current->isSelected())
        return std::nullopt;
    return static_cast<std::size_t>(m_list->indexOfTopLevelItem(current));
}

std::optional<ResourceUse> CResourceDlg::readEditRow()
{
    const std::optional<float> price = NumberText::readDecimal(m_editPrice->text().toStdString());
    if (!price) {
        // Stop here rather than go on with the last price that could be read.
        korimo::ShowNotice(this, QText(NumberText::notANumberMessage()));
        // The text is selected so that typing replaces the unreadable price.
        m_editPrice->setFocus();
        m_editPrice->selectAll();
        return std::nullopt;
    }
    ResourceUse editRow;
    editRow.m_fPrice = *price;
    editRow.m_strUnit = m_editUnit->text().toStdString();
    editRow.m_strName = m_editName->text().toStdString();
    editRow.m_strCode = m_editCode->text().toStdString();
    editRow.m_strCategory = m_comboCategory->currentText().toStdString();
    // In a library entry the amount field carries the "显示" flag instead of a quantity;
    // showEditRow() gets it back through isShown().
    editRow.m_fAmount = ResourceLibrary::showFlag(m_checkShown->isChecked());
    return editRow;
}

void CResourceDlg::showEditRow(const ResourceUse &editRow)
{
    m_editCode->setText(QText(editRow.m_strCode));
    m_editName->setText(QText(editRow.m_strName));
    m_editUnit->setText(QText(editRow.m_strUnit));
    // Seven significant digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a
    // double but is shown as 0.1.
    m_editPrice->setText(QString::number(static_cast<double>(editRow.m_fPrice), 'g', 7));
    // A category the drop-down does not offer leaves its selection as it was.
    const int category = m_comboCategory->findText(QText(editRow.m_strCategory));
    if (category >= 0)
        m_comboCategory->setCurrentIndex(category);
    m_checkShown->setChecked(ResourceLibrary::isShown(editRow));
}

} // namespace korimo
