/*
 * Asks whether to print on one page or several, and how many sheets wide. edit() seeds the dialog
 * from the caller's two variables and writes them back only on acceptance. The width box is usable
 * only while "多页" is chosen, yet it keeps its value in either mode.
 */
#include "gui/dialogs/page_mode_dlg.h"

#include "gui/common/modal_dialog.h"
#include "gui/dialogs/dialog_buttons.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace korimo {

CPageModeDlg::CPageModeDlg(PageMode mode, int sheetsWide, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto *fields = new QGridLayout;
    m_radioSingle = new QRadioButton(QStringLiteral("单页"));
    m_radioSingle->setObjectName(QStringLiteral("radioSingle"));
    m_radioMulti = new QRadioButton(QStringLiteral("多页"));
    m_radioMulti->setObjectName(QStringLiteral("radioMulti"));
    m_spinWide = new QSpinBox;
    m_spinWide->setObjectName(QStringLiteral("spinWide"));
    // The range comes first, because setValue() would otherwise be cut to the spin box's default
    // range of 0 to 99.
    m_spinWide->setRange(kMinSheetsWide, kMaxSheetsWide);
    m_spinWide->setValue(std::clamp(sheetsWide, kMinSheetsWide, kMaxSheetsWide));
    fields->addWidget(m_radioSingle, 0, 0, 1, 4);
    fields->addWidget(m_radioMulti, 1, 0, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("宽")), 2, 1);
    fields->addWidget(m_spinWide, 2, 2);
    fields->addWidget(new QLabel(QStringLiteral("页")), 2, 3);
    (mode == PageMode::Multi ? m_radioMulti : m_radioSingle)->setChecked(true);
    // Set by hand, since the connection below reports only later changes of the radio button.
    m_spinWide->setEnabled(mode == PageMode::Multi);
    connect(m_radioMulti, &QRadioButton::toggled, m_spinWide, &QSpinBox::setEnabled);
    // Also gives the widgets made above their parent. As siblings the two radio buttons then
    // exclude each other.
    LayOutWithCancelOk(this, fields);
}

PageMode CPageModeDlg::mode() const
{
    return m_radioMulti->isChecked() ? PageMode::Multi : PageMode::Single;
}

// Valid in single-page mode too: a width of 3 that lies in the range comes back as 3, though the
// box is disabled.
int CPageModeDlg::sheetsWide() const
{
    return m_spinWide->value();
}

bool CPageModeDlg::edit(PageMode &mode, int &sheetsWide, QWidget *parent)
{
    CPageModeDlg dialog(mode, sheetsWide, parent);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    mode = dialog.mode();
    sheetsWide = dialog.sheetsWide();
    return true;
}

} // namespace korimo
