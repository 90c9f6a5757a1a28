#pragma once

#include "core/settings/display_settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace korimo {

class CKorimoDoc;

// "显示设置": page margins, the date interval and what the drawings show. Edits a
// copy; the caller writes it back on "确定". The four float and curve options are
// kept per user by the application, not in the project.
class CDisplayDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CDisplayDlg(const DisplaySettings &settings, QWidget *parent = nullptr);

    // The "显示设置" command: on "确定" writes margins and switches to the view and the
    // date interval to the document, and marks it modified. True when confirmed; the
    // view repaints either way.
    static bool editSettings(CKorimoDoc &doc, ViewSettings &view, QWidget *parent = nullptr);

    // The values as accepted; meaningful after "确定".
    const DisplaySettings &settings() const { return m_settings; }

    // Closes only when every number field holds an acceptable number.
    void accept() override;

private:
    QLineEdit *addNumberField(const char *objectName, std::int16_t value);

    DisplaySettings m_settings;
    // In the order the fields are read: left, right, top, bottom, date interval.
    std::array<QLineEdit *, 5> m_editNumbers{};
    QCheckBox *m_checkNames = nullptr;
    QCheckBox *m_checkDurations = nullptr;
    QCheckBox *m_checkCurve = nullptr;
    QCheckBox *m_checkFloats = nullptr;
    QCheckBox *m_checkWavyFreeFloat = nullptr;
    QCheckBox *m_checkGanttFloat = nullptr;
    QCheckBox *m_checkCurveByEarliest = nullptr;
    QCheckBox *m_checkFrontLine = nullptr;
};

} // namespace korimo
