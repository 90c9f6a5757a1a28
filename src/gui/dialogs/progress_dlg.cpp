/*
 * Edits the progress checks of a project in a dialog that works on its own copy of them. The combo
 * box picks a check, fillTable() shows its rows, and edits in the table, the check box or the
 * colour button go straight into the copy. editChecks() hands the copy to the undo history as one
 * step after "确定". Filling widgets raises the same signals as the user does, so m_bFilling is set
 * while that happens and the handlers then ignore them.
 */
#include "gui/dialogs/progress_dlg.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/text_codec.h"
#include "core/progress/progress_editing.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_forecast.h"
#include "core/progress/progress_table.h"
#include "gui/common/document_history.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/dialogs/dialog_buttons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korimo {

namespace {

QString text(const std::string &utf8)
{
    return QString::fromStdString(TextCodec::displayText(utf8));
}

std::int64_t wholeDateOf(const QDate &date)
{
    return OleDate::dayFromYmd({date.year(), date.month(), date.day()});
}

// Masks off the top byte and pads to six digits: 0xFF00FF80 gives #00ff80, and 0x80 gives #000080,
// where an unpadded #80 would be no valid colour.
QString swatchStyle(std::uint32_t colour)
{
    return QStringLiteral("background-color: #%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

CProgressDlg::CProgressDlg(const CKorimoDoc &doc, QWidget *parent)
    : CProgressDlg(doc, doc.m_progressChecks, parent)
{
}

// Takes the checks separately, so that editChecks() can pass a list that already differs from the
// document's. The document is held by reference and must outlive the dialog.
CProgressDlg::CProgressDlg(const CKorimoDoc &doc, std::vector<CProgressCheck> checks,
                           QWidget *parent)
    : QDialog(parent), m_doc(doc), m_checks(std::move(checks))
{
    setWindowTitle(QStringLiteral("进度检查"));

    m_comboCheck = new QComboBox(this);
    m_dateNew = new QDateEdit(QDate::currentDate(), this);
    m_dateNew->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateNew->setCalendarPopup(true);
    auto *add = new QPushButton(QStringLiteral("新增检查日期"), this);
    // Keeps this button from becoming the default when it gets the focus, so Enter does not add a
    // check by accident.
    add->setAutoDefault(false);
    m_checkVisible = new QCheckBox(QStringLiteral("显示此前锋线"), this);
    m_buttonColour = new QPushButton(QStringLiteral("颜色..."), this);
    m_buttonColour->setAutoDefault(false);

    // The order must match the cells array in fillTable(). Counted from 0, "完成百分比" is 3 and "尚需时间"
    // is 4, which kPercentColumn and kRemainingColumn have to agree with.
    const QStringList titles = {
        QStringLiteral("工作名称"),   QStringLiteral("最早开始"), QStringLiteral("最早结束"),
        QStringLiteral("完成百分比"), QStringLiteral("尚需时间"), QStringLiteral("拖延(天)"),
        QStringLiteral("总时差"),     QStringLiteral("自由时差"), QStringLiteral("影响")};
    m_table = new QTableWidget(0, static_cast<int>(titles.size()), this);
    m_table->setHorizontalHeaderLabels(titles);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(720, 320);

    auto *analyse = new QPushButton(QStringLiteral("按进度重新分析"), this);
    analyse->setAutoDefault(false);
    m_labelForecast = new QLabel(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("检查日期:"), this));
    top->addWidget(m_comboCheck, 1);
    top->addWidget(m_dateNew);
    top->addWidget(add);
    top->addWidget(m_checkVisible);
    top->addWidget(m_buttonColour);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(analyse);
    bottom->addWidget(m_labelForecast, 1);
    auto *fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addWidget(m_table);
    fields->addLayout(bottom);
    LayOutWithCancelOk(this, fields);

    connect(add, &QPushButton::clicked, this, &CProgressDlg::addCheck);
    connect(m_comboCheck, &QComboBox::currentIndexChanged, this, &CProgressDlg::chooseCheck);
    // fillTable() also toggles this box when it shows another check; the flag keeps that from
    // counting as an edit.
    connect(m_checkVisible, &QCheckBox::toggled, this, [this](bool visible) {
        if (CProgressCheck *check = current(); check && !m_bFilling)
            check->m_bVisible = visible;
    });
    connect(m_buttonColour, &QPushButton::clicked, this, &CProgressDlg::chooseColour);
    connect(m_table, &QTableWidget::cellChanged, this, &CProgressDlg::cellEdited);
    connect(analyse, &QPushButton::clicked, this, &CProgressDlg::forecast);

    fillChoice();
    chooseCheck(m_comboCheck->count() - 1);
}

// Returns true only when a step was performed: false after "取消", when nothing differs, or when the
// edit is refused.
bool CProgressDlg::editChecks(CDocumentHistory &history, QWidget *parent)
{
    const CKorimoDoc &doc = history.document();
    // A copy, so stale entries are dropped from it alone and "取消" leaves the document as it was.
    std::vector<CProgressCheck> checks = doc.m_progressChecks;
    if (const std::vector<std::string> dropped =
            ProgressFile::dropStaleEntries(checks, doc.m_works);
        !dropped.empty())
        ShowMessage(parent,
                    {NoticeCaption(), QString::fromStdString(ProgressFile::droppedNotice(dropped)),
                     QMessageBox::Information, QMessageBox::Ok});
    CProgressDlg dialog(doc, std::move(checks), parent);
    // Compared with the document's list and not with the cleaned copy, so confirming without any
    // edit still records the removal of stale entries.
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.checks() == doc.m_progressChecks)
        return false;
    // The stale entries dropped above go with the step, so undo brings them back too.
    return history.perform(history.editor().setProgressChecks(dialog.checks()), parent);
}

// Returns null for index -1, which an empty list leads to, and for an index past the end. The
// pointer is into m_checks, so it must not be kept across anything that adds a check.
CProgressCheck *CProgressDlg::current()
{
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_checks.size()))
        return nullptr;
    return &m_checks[static_cast<std::size_t>(m_nCurrent)];
}

void CProgressDlg::addCheck()
{
    const std::int64_t date = wholeDateOf(m_dateNew->date());
    const CProgressCheck &check = ProgressEditing::checkOn(m_checks, date);
    // Relies on checkOn() returning a reference to an element of m_checks; for the third element
    // the difference is 2.
    const auto index = static_cast<int>(&check - m_checks.data());
    fillChoice();
    m_comboCheck->setCurrentIndex(index);
    // After the refill the combo box may already stand at this index, and setCurrentIndex() then
    // emits nothing. The direct call makes sure the table is filled; a second run does no harm.
    chooseCheck(index);
}

void CProgressDlg::chooseCheck(int index)
{
    // Clearing and refilling the combo box emits index changes that are not choices of the user.
    if (m_bFilling)
        return;
    m_nCurrent = index;
    // The forecast shown was worked out for the check chosen before.
    m_labelForecast->clear();
    fillTable();
}

void CProgressDlg::chooseColour()
{
    CProgressCheck *check = current();
    if (!check)
        return;
    const std::uint32_t rgb = check->m_nColour;
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(rgb), this);
    // An invalid colour means the colour dialog was cancelled.
    if (!chosen.isValid())
        return;
    // rgb() sets the alpha byte, so 0xFF336699 is stored as 0x336699.
    check->m_nColour = static_cast<std::uint32_t>(chosen.rgb()) & 0xFFFFFF;
    m_buttonColour->setStyleSheet(swatchStyle(check->m_nColour));
}

// Takes over a cell typed by the user. The row leads to its work through m_rowWorks, and the
// column decides whether the text is a percentage or a remaining time.
void CProgressDlg::cellEdited(int row, int column)
{
    CProgressCheck *check = current();
    if (m_bFilling || !check || row < 0 || row >= static_cast<int>(m_rowWorks.size()))
        return;
    if (column != kPercentColumn && column != kRemainingColumn)
        return;
    const ProgressEntry::Kind kind =
        column == kPercentColumn ? ProgressEntry::Kind::Percent : ProgressEntry::Kind::Remaining;
    const QTableWidgetItem *item = m_table->item(row, column);
    const std::string typed = item ? item->text().toStdString() : std::string();
    const Outcome entered = ProgressTable::enter(
        *check, m_doc.m_works, m_rowWorks[static_cast<std::size_t>(row)], kind, typed);
    // The forecast is cleared because it may no longer fit the figures of the check.
    m_labelForecast->clear();
    // The item's editor is still committing this cell: the table is filled afresh
    // once that is over, and the message shown after it.
    QMetaObject::invokeMethod(
        this,
        [this, entered] {
            // Refilling first puts the stored values back in place of a refused text before the
            // message appears. The outcome is captured by value because cellEdited() has returned
            // by then.
            fillTable();
            ReportOutcome(this, entered);
        },
        Qt::QueuedConnection);
}

// Works on the dialog's copy of the check, so it reflects entries not yet confirmed with "确定".
void CProgressDlg::forecast()
{
    const CProgressCheck *check = current();
    if (!check)
        return;
    const std::optional<ProgressForecast> result = ProgressForecasting::forecast(m_doc, *check);
    if (!result) {
        m_labelForecast->setText(QStringLiteral("不能预测: 请先分析工作。"));
        return;
    }
    m_labelForecast->setText(QStringLiteral("计划总工期: %1 天    预测总工期: %2 天")
                                 .arg(result->m_nPlannedTotal)
                                 .arg(result->m_nForecastTotal));
}

// Rebuilds the date list in the order of m_checks, so a combo box index is also an index into
// m_checks. The caller has to choose the current check afterwards.
void CProgressDlg::fillChoice()
{
    m_bFilling = true;
    m_comboCheck->clear();
    for (const CProgressCheck &check : m_checks)
        m_comboCheck->addItem(QString::fromStdString(ProgressFile::dateText(check.m_nDate)));
    m_bFilling = false;
}

// Rebuilds the table from the current check, or leaves it empty and disabled when there is none.
// It ends by clearing m_bFilling, so it must not be called from within another filling step.
void CProgressDlg::fillTable()
{
    m_bFilling = true;
    const CProgressCheck *check = current();
    m_checkVisible->setEnabled(check != nullptr);
    m_buttonColour->setEnabled(check != nullptr);
    m_table->setEnabled(check != nullptr);
    m_rowWorks.clear();
    m_table->setRowCount(0);
    if (check) {
        m_checkVisible->setChecked(check->m_bVisible);
        m_buttonColour->setStyleSheet(swatchStyle(check->m_nColour));
        const std::vector<ProgressRow> rows = ProgressTable::rows(m_doc, *check);
        m_table->setRowCount(static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const ProgressRow &row = rows[r];
            // Pushed once per row and in row order, so that cellEdited() can look up the work by
            // row number.
            m_rowWorks.push_back(row.m_nWork);
            const std::string *cells[] = {
                &row.m_strName,       &row.m_strEarlyStart, &row.m_strEarlyFinish,
                &row.m_strPercent,    &row.m_strRemaining,  &row.m_strDelay,
                &row.m_strTotalFloat, &row.m_strFreeFloat,  &row.m_strEffect};
            for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
                auto *item = new QTableWidgetItem(text(*cells[c]));
                // Only the percentage and the remaining time can be typed; the other cells are for
                // reading.
                if (c != kPercentColumn && c != kRemainingColumn)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                // Columns 1 to 7 hold dates and figures and are set to the right; the name in 0
                // and the effect in 8 keep the default alignment.
                if (c > 0 && c != 8)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table takes ownership of the item, and a later setRowCount(0) deletes it.
                // This call also emits cellChanged, which m_bFilling silences.
                m_table->setItem(static_cast<int>(r), c, item);
            }
        }
        m_table->resizeColumnsToContents();
    }
    m_bFilling = false;
}

} // namespace korimo
