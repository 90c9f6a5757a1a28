#pragma once

#include "core/settings/rest_day_rules.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QListWidget;

namespace korimo {

class CKorimoDoc;

// "休息日设定": the weekly rest days and the single rest dates. Edits a copy; the
// document changes only on "确定".
class CRestDayDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CRestDayDlg(CKorimoDoc &doc, QWidget *parent = nullptr);

    // The "休息日设定" command; true when the user confirmed.
    static bool editDocument(CKorimoDoc &doc, QWidget *parent = nullptr);

    // Writes the flags and dates to the document, marks it modified, closes.
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnAdd();
    void OnInsert();
    void OnDelete();

    void markListedDates();
    std::optional<std::size_t> selectedRow() const;
    std::optional<double> calendarDay() const;

    CKorimoDoc &m_doc;
    CRestDayEditor m_editor;
    QCalendarWidget *m_calendar = nullptr;
    QListWidget *m_list = nullptr;
    std::array<QCheckBox *, 7> m_checkWeekdays{};
};

} // namespace korimo
