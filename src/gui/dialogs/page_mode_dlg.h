#pragma once

#include "core/model/view_settings.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace korimo {

// "页面设置": the drawing on one page ("单页") or on as many sheets as it needs
// ("多页"), "宽 N 页" of them side by side.
class CPageModeDlg : public QDialog
{
    Q_OBJECT

public:
    CPageModeDlg(PageMode mode, int sheetsWide, QWidget *parent = nullptr);

    PageMode mode() const;
    int sheetsWide() const;

    // Shows the dialog; on "确定" writes the choice back and returns true.
    static bool edit(PageMode &mode, int &sheetsWide, QWidget *parent);

private:
    QRadioButton *m_radioSingle = nullptr;
    QRadioButton *m_radioMulti = nullptr;
    QSpinBox *m_spinWide = nullptr;
};

} // namespace korimo
