/*
 * Lets the user edit the display settings in a dialog that works on its own copy. The constructor
 * fills the widgets from the settings, accept() reads them back and refuses to close on a bad
 * number, and editSettings() hands the accepted copy to DisplaySettingsRules. The five number
 * fields are handled by position, so kFieldOrder, m_editNumbers and the assignments in accept()
 * must keep the same order.
 */
#include "gui/dialogs/display_dlg.h"

#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/dialogs/dialog_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korimo {

namespace {

// Tells readField() which rule applies to the edit at the same index of m_editNumbers. Swapping
// two entries in one place only would check a margin by another field's rule.
constexpr std::array<DisplayField, 5> kFieldOrder = {DisplayField::Left, DisplayField::Right,
                                                     DisplayField::Top, DisplayField::Bottom,
                                                     DisplayField::DateInterval};

} // namespace

// m_settings starts as a copy of the given settings, so a member that accept() does not write
// keeps the value it came with.
CDisplayDlg::CDisplayDlg(const DisplaySettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("显示设置"));

    QLineEdit *left = addNumberField("left", settings.m_nLeft);
    QLineEdit *right = addNumberField("right", settings.m_nRight);
    QLineEdit *top = addNumberField("top", settings.m_nTop);
    QLineEdit *bottom = addNumberField("bottom", settings.m_nBottom);
    QLineEdit *interval = addNumberField("dateInterval", settings.m_nDateInterval);
    // Index 0 is the left margin and index 4 the date interval, as in kFieldOrder.
    m_editNumbers = {left, right, top, bottom, interval};

    m_checkNames = new QCheckBox(QStringLiteral("显示工作名称"), this);
    m_checkNames->setChecked(settings.m_bShowNames);
    m_checkDurations = new QCheckBox(QStringLiteral("显示持续时间"), this);
    m_checkDurations->setChecked(settings.m_bShowDurations);
    m_checkCurve = new QCheckBox(QStringLiteral("显示资源图"), this);
    m_checkCurve->setChecked(settings.m_bShowCurve);
    const auto option = [this](const char *text, bool checked) {
        auto *check = new QCheckBox(QString::fromUtf8(text), this);
        check->setChecked(checked);
        return check;
    };
    m_checkFloats = option("标注时差", settings.m_bShowFloats);
    m_checkWavyFreeFloat = option("波形线表示自由时差", settings.m_bWavyFreeFloat);
    m_checkGanttFloat = option("显示总时差", settings.m_bShowGanttFloat);
    m_checkCurveByEarliest = option("资源曲线按最早时间", settings.m_bCurveByEarliest);
    m_checkFrontLine = option("显示前锋线", settings.m_bShowFrontLine);

    const auto caption = [this](const char *text, QLineEdit *buddy) {
        auto *label = new QLabel(QString::fromUtf8(text), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(buddy);
        return label;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(caption("日期间隔(天):", interval), 0, 0);
    grid->addWidget(interval, 0, 1);
    grid->addWidget(caption("左边距:", left), 1, 0);
    grid->addWidget(left, 1, 1);
    grid->addWidget(caption("右边距:", right), 1, 2);
    grid->addWidget(right, 1, 3);
    grid->addWidget(caption("上边距:", top), 2, 0);
    grid->addWidget(top, 2, 1);
    grid->addWidget(caption("下边距:", bottom), 2, 2);
    grid->addWidget(bottom, 2, 3);
    // Each check box spans two columns, the width of one caption with its field, so the boxes line
    // up under the two pairs of margin fields.
    grid->addWidget(m_checkNames, 3, 0, 1, 2);
    grid->addWidget(m_checkDurations, 3, 2, 1, 2);
    grid->addWidget(m_checkCurve, 4, 0, 1, 2);
    grid->addWidget(m_checkCurveByEarliest, 4, 2, 1, 2);
    grid->addWidget(m_checkFloats, 5, 0, 1, 2);
    grid->addWidget(m_checkWavyFreeFloat, 5, 2, 1, 2);
    grid->addWidget(m_checkGanttFloat, 6, 0, 1, 2);
    grid->addWidget(m_checkFrontLine, 6, 2, 1, 2);

    // Without this, "取消" would become the default button when it gets the focus; now Enter still
    // goes to "确定" there.
    korimo::LayOutWithCancelOk(this, grid).cancel->setAutoDefault(false);

    // The interval field is created last but stands in the top row, so the Tab order is set by
    // hand: interval, left, right, top, bottom.
    setTabOrder(interval, left);
    setTabOrder(left, right);
    setTabOrder(right, top);
    setTabOrder(top, bottom);
}

// The object name lets the field be found with findChild(). The edit takes any text; the number is
// checked only in accept().
QLineEdit *CDisplayDlg::addNumberField(const char *objectName, std::int16_t value)
{
    auto *edit = new QLineEdit(QString::number(value), this);
    edit->setObjectName(QString::fromUtf8(objectName));
    edit->setMaximumWidth(80);
    return edit;
}

bool CDisplayDlg::editSettings(CKorimoDoc &doc, ViewSettings &view, QWidget *parent)
{
    // The dialog gets a merged copy of the view's and the document's values, so leaving it with
    // "取消" writes to neither.
    CDisplayDlg dialog(DisplaySettingsRules::shown(view, doc), parent);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    DisplaySettingsRules::apply(dialog.settings(), view, doc);
    return true;
}

// Reached from "确定", which is connected to the virtual QDialog::accept(). The numbers are
// collected in a local array first, so m_settings changes only once all five are good. If the top
// margin is refused, left and right have been read but not stored.
void CDisplayDlg::accept()
{
    std::array<std::int16_t, 5> numbers{};
    for (std::size_t i = 0; i < kFieldOrder.size(); ++i) {
        QLineEdit *edit = m_editNumbers[i];
        const Expected<std::int16_t> reading =
            DisplaySettingsRules::readField(kFieldOrder[i], edit->text().toStdString());
        if (!korimo::ReportOutcome(this, reading)) {
            // The dialog stays open with the refused text selected, so typing replaces it. Later
            // fields are not read, which gives one message per attempt.
            edit->setFocus();
            edit->selectAll();
            return;
        }
        numbers[i] = *reading;
    }
    // The indexes follow kFieldOrder, not the order on the screen.
    m_settings.m_nLeft = numbers[0];
    m_settings.m_nRight = numbers[1];
    m_settings.m_nTop = numbers[2];
    m_settings.m_nBottom = numbers[3];
    m_settings.m_nDateInterval = numbers[4];
    m_settings.m_bShowNames = m_checkNames->isChecked();
    m_settings.m_bShowDurations = m_checkDurations->isChecked();
    m_settings.m_bShowCurve = m_checkCurve->isChecked();
    m_settings.m_bShowFloats = m_checkFloats->isChecked();
    m_settings.m_bWavyFreeFloat = m_checkWavyFreeFloat->isChecked();
    m_settings.m_bShowGanttFloat = m_checkGanttFloat->isChecked();
    m_settings.m_bCurveByEarliest = m_checkCurveByEarliest->isChecked();
    m_settings.m_bShowFrontLine = m_checkFrontLine->isChecked();
    // The base call is what closes the dialog with the result Accepted.
    QDialog::accept();
}

} // namespace korimo
