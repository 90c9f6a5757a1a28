/*
 * Edits a project's particulars in a grid of text fields and one date field, working on a copy.
 * editDocument() takes the copy from the document, the constructor spreads it over the fields, and
 * values() gathers them into a new copy. accept() checks such a copy before closing, and
 * editDocument() then applies a fresh one to the document. The start's original value is kept
 * beside the fields, because the date field holds no time of day.
 */
#include "gui/dialogs/project_properties_dlg.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/common/qt_text.h"
#include "gui/dialogs/dialog_buttons.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace korimo {

namespace {

QDate qDateOfDay(std::int64_t day)
{
    const OleDate::Ymd ymd = OleDate::ymdFromDay(day);
    return QDate(ymd.year, ymd.month, ymd.day);
}

std::int64_t dayOfQDate(QDate date)
{
    return OleDate::dayFromYmd({date.year(), date.month(), date.day()});
}

std::string stdText(const QLineEdit *edit)
{
    return edit->text().toStdString();
}

} // namespace

CProjectDlg::CProjectDlg(const CProjectProperties &values, QWidget *parent)
    : QDialog(parent), m_dtOriginalStart(values.m_dtStart)
{
    setWindowTitle(QStringLiteral("网络图属性"));

    auto *grid = new QGridLayout;
    m_editProject = addTextField(grid, "工程名称", 0, 0);
    m_editDesignUnit = addTextField(grid, "设计单位", 1, 0);
    m_editSupervisor = addTextField(grid, "监理单位", 1, 1);
    m_editManager = addTextField(grid, "负责人", 2, 0);
    m_editDrafter = addTextField(grid, "制图人", 2, 1);
    m_editChecker = addTextField(grid, "校核人", 3, 0);
    m_editReviewer = addTextField(grid, "审核人", 3, 1);
    m_editPassword = addTextField(grid, "密码", 4, 0);
    // Only the display is masked; text() still returns what was typed, which values() relies on.
    m_editPassword->setEchoMode(QLineEdit::Password);

    m_editStart = new QDateEdit(this);
    m_editStart->setObjectName(QStringLiteral("开始时间"));
    m_editStart->setCalendarPopup(true);
    m_editStart->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    // The range the stored date type can hold.
    m_editStart->setDateRange(qDateOfDay(OleDate::kMinDay), qDateOfDay(OleDate::kMaxDay));
    // The range is set first because a date outside it would not be kept. A start with no whole
    // day falls back to day 0, 30 December 1899 in OLE dates.
    m_editStart->setDate(qDateOfDay(OleDate::wholeDay(values.m_dtStart).value_or(0)));
    auto *startLabel = new QLabel(QStringLiteral("开始时间"), this);
    startLabel->setBuddy(m_editStart);

    m_editProject->setText(QText(values.m_strProject));
    m_editDesignUnit->setText(QText(values.m_strDesignUnit));
    m_editSupervisor->setText(QText(values.m_strSupervisor));
    m_editManager->setText(QText(values.m_strManager));
    m_editDrafter->setText(QText(values.m_strDrafter));
    m_editChecker->setText(QText(values.m_strChecker));
    m_editReviewer->setText(QText(values.m_strReviewer));
    m_editPassword->setText(QText(values.m_strPassword));

    grid->addWidget(startLabel, 0, 2);
    grid->addWidget(m_editStart, 0, 3);
    grid->setColumnMinimumWidth(1, 120);
    grid->setColumnMinimumWidth(3, 120);
    grid->setHorizontalSpacing(8);

    // "取消" left of "确定", as the dialog has always been laid out.
    korimo::LayOutWithCancelOk(this, grid);

    // Without this, Tab would follow creation order and reach the start date after all the text
    // fields, though it stands in the first row.
    QWidget *const order[] = {m_editProject,    m_editStart,    m_editDesignUnit,
                              m_editSupervisor, m_editManager,  m_editDrafter,
                              m_editChecker,    m_editReviewer, m_editPassword};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Here column counts caption-and-field pairs, not grid columns: 0 gives grid columns 0 and 1, 1
// gives 2 and 3. Row 0 has no second text pair, which leaves columns 2 and 3 there for the start
// date.
QLineEdit *CProjectDlg::addTextField(QGridLayout *grid, const char *label, int row, int column)
{
    const QString text = QString::fromUtf8(label);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(text);
    auto *caption = new QLabel(text, this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1);
    return edit;
}

CProjectProperties CProjectDlg::values() const
{
    CProjectProperties values;
    values.m_strProject = stdText(m_editProject);
    values.m_dtStart = DateWithDay(m_dtOriginalStart, dayOfQDate(m_editStart->date()));
    values.m_strDesignUnit = stdText(m_editDesignUnit);
    values.m_strSupervisor = stdText(m_editSupervisor);
    values.m_strManager = stdText(m_editManager);
    values.m_strDrafter = stdText(m_editDrafter);
    values.m_strChecker = stdText(m_editChecker);
    values.m_strReviewer = stdText(m_editReviewer);
    values.m_strPassword = stdText(m_editPassword);
    return values;
}

// On a refused check the base accept() is not reached, so the dialog stays open with the typed
// text intact.
void CProjectDlg::accept()
{
    if (!korimo::ReportOutcome(this, CheckProjectProperties(values())))
        return;
    QDialog::accept();
}

// True means the dialog was confirmed, not that a value differs: the particulars are written back
// even when nothing was edited.
bool CProjectDlg::editDocument(CKorimoDoc &doc, QWidget *parent)
{
    CProjectDlg dialog(ProjectPropertiesOf(doc), parent);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    ApplyProjectProperties(dialog.values(), doc);
    return true;
}

} // namespace korimo
