/*
 * Sets a project's rest days: single dates picked in a calendar and kept in a list, and weekly
 * rest days as check boxes. m_editor holds the working dates and weekday flags, and accept() has
 * it write them to the document. List row i stands for m_editor.dates()[i], so each button handler
 * changes the editor first and then the list at the same position. After each such change
 * markListedDates() brings the calendar's highlighting up to date.
 */
#include "gui/dialogs/rest_day_dlg.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/common/qt_text.h"
#include "gui/dialogs/dialog_buttons.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace korimo {

CRestDayDlg::CRestDayDlg(CKorimoDoc &doc, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_editor(doc)
{
    setWindowTitle(QStringLiteral("休息日设定"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setSelectionMode(QCalendarWidget::SingleSelection);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weeks start on Monday, like the weekday boxes below.
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // These are the limits of an OLE date, so calendarDay() is not given a day that the type
    // cannot hold.
    m_calendar->setMinimumDate(QDate(100, 1, 1));
    m_calendar->setMaximumDate(QDate(9999, 12, 31));
    m_calendar->setMinimumWidth(300);
    // The calendar gives no direct access to its year field, so it is found by type among the
    // children. eventFilter() then sees its keys first.
    for (QAbstractSpinBox *field : m_calendar->findChildren<QAbstractSpinBox *>())
        field->installEventFilter(this);
    // The calendar opens at the project's start, where its rest days are picked.
    if (const std::optional<std::int64_t> start = OleDate::wholeDay(doc.m_dtStart)) {
        const OleDate::Ymd ymd = OleDate::ymdFromDay(*start);
        const QDate startDate(ymd.year, ymd.month, ymd.day);
        // Without a usable start date the calendar stays on today, its own default.
        if (startDate.isValid() && startDate >= m_calendar->minimumDate() &&
            startDate <= m_calendar->maximumDate())
            m_calendar->setSelectedDate(startDate);
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("dates"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Wide enough for "2025年12月31日"; the calendar takes the rest.
    m_list->setFixedWidth(
        m_list->fontMetrics().horizontalAdvance(QStringLiteral("2025年12月31日")) + 40);
    // Rows are added in the order of dates(), which lets a row number serve as an index into the
    // editor.
    for (double date : m_editor.dates())
        m_list->addItem(QText(RestDayText(date)));
    markListedDates();

    auto *listButtons = new QVBoxLayout;
    const auto addButton = [&](const char *text, void (CRestDayDlg::*handler)()) {
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        listButtons->addWidget(button);
    };
    addButton("添加", &CRestDayDlg::OnAdd);
    addButton("插入", &CRestDayDlg::OnInsert);
    addButton("删除", &CRestDayDlg::OnDelete);
    listButtons->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(m_calendar, 1);
    top->addWidget(m_list);
    top->addLayout(listButtons);

    auto *weekCaption = new QLabel(QStringLiteral("周休设置"), this);
    weekCaption->setAlignment(Qt::AlignCenter);
    auto *weekdays = new QHBoxLayout;
    // Index i must mean the same weekday in the boxes, the labels and weekRest(); accept() writes
    // the flags back by the same index.
    for (std::size_t i = 0; i < m_checkWeekdays.size(); ++i) {
        m_checkWeekdays[i] =
            new QCheckBox(QString::fromUtf8(CRestDayEditor::kWeekdayLabels[i]), this);
        m_checkWeekdays[i]->setChecked(m_editor.weekRest()[i] != 0);
        weekdays->addWidget(m_checkWeekdays[i]);
    }
    weekdays->addStretch();

    auto *fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addWidget(weekCaption);
    fields->addLayout(weekdays);
    // As before, Enter means "确定" wherever the focus is.
    LayOutWithCancelOk(this, fields).cancel->setAutoDefault(false);
}

// True means "确定" was pressed, even if no rest day was changed.
bool CRestDayDlg::editDocument(CKorimoDoc &doc, QWidget *parent)
{
    CRestDayDlg dialog(doc, parent);
    return ExecDialog(dialog) == QDialog::Accepted;
}

// Returning true swallows the key; other keys and events go on to the base class.
bool CRestDayDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the calendar's year field finishes the year; it must not reach the
    // dialog, which would take it for "确定".
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *field = qobject_cast<QAbstractSpinBox *>(watched);
        if (field && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Leaving the field finishes its entry, as the calendar expects.
            field->interpretText();
            m_calendar->setFocus();
            // If the calendar did not take the focus, the field gives it up here, since its entry
            // ends only when it loses the focus.
            if (field->hasFocus())
                field->clearFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The weekday boxes are read only now, whereas the dates were kept current by the buttons. The
// document is written before the dialog closes, so it is up to date when editDocument() returns.
void CRestDayDlg::accept()
{
    for (std::size_t i = 0; i < m_checkWeekdays.size(); ++i)
        m_editor.weekRest()[i] = m_checkWeekdays[i]->isChecked() ? 1 : 0;
    m_editor.confirm(m_doc);
    QDialog::accept();
}

// The new list row goes to the end, so rows and dates stay matched only as long as add() appends
// too.
void CRestDayDlg::OnAdd()
{
    const std::optional<double> day = calendarDay();
    if (!day)
        return;
    m_editor.add(*day);
    m_list->addItem(QText(RestDayText(*day)));
    markListedDates();
}

void CRestDayDlg::OnInsert()
{
    // The calendar always has a day selected, so only the list's selection can fail.
    const std::optional<double> day = calendarDay();
    if (!day)
        return;
    // Reading *row below relies on insert() refusing an empty row. The new date takes the selected
    // row's place and moves the rest down: with A, B, C and row 1 selected, X gives A, X, B, C.
    const std::optional<std::size_t> row = selectedRow();
    if (korimo::ReportOutcome(this, m_editor.insert(row, *day))) {
        m_list->insertItem(static_cast<int>(*row), QText(RestDayText(*day)));
        markListedDates();
    }
}

void CRestDayDlg::OnDelete()
{
    const std::optional<std::size_t> row = selectedRow();
    if (!korimo::ReportOutcome(this, m_editor.remove(row)))
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(static_cast<int>(*row));
    markListedDates();
    // No row stays selected, so a second press cannot take the next date unseen.
    m_list->clearSelection();
}

// Rebuilds all the marks from the editor's dates: a null QDate resets every day's format first. A
// date listed twice and deleted once therefore stays marked. Call it after each change to the
// dates.
void CRestDayDlg::markListedDates()
{
    // Shows in the calendar which days the list already holds.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat listed;
    listed.setBackground(QColor(255, 214, 153));
    listed.setFontWeight(QFont::Bold);
    for (double date : m_editor.dates()) {
        // A date with no whole day cannot be placed in the calendar; it stays in the list
        // unmarked.
        if (const std::optional<std::int64_t> day = OleDate::wholeDay(date)) {
            const OleDate::Ymd ymd = OleDate::ymdFromDay(*day);
            m_calendar->setDateTextFormat(QDate(ymd.year, ymd.month, ymd.day), listed);
        }
    }
}

// Asks for the selection, not the current row, because a row can remain current after OnDelete()
// has cleared the selection. In single-selection mode front() is the only entry.
std::optional<std::size_t> CRestDayDlg::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(m_list->row(selected.front()));
}

// The result is an OLE date at midnight, with no fraction for the time: 1 January 2025 gives
// 45658.0.
std::optional<double> CRestDayDlg::calendarDay() const
{
    const QDate date = m_calendar->selectedDate();
    if (!date.isValid())
        return std::nullopt;
    return OleDate::fromYmd({date.year(), date.month(), date.day()});
}

} // namespace korimo
