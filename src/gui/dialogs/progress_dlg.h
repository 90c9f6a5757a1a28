#pragma once

#include "core/model/progress_check.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace korimo {

class CDocumentHistory;
class CKorimoDoc;

// "进度检查...": choose or add a check date, type each due work's percent complete or
// remaining working days, read its delay, floats and effect, and the forecast total
// duration ("按进度重新分析"). Edits a copy of the checks; "确定" writes it back.
class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    CProgressDlg(const CKorimoDoc &doc, QWidget *parent = nullptr);
    CProgressDlg(const CKorimoDoc &doc, std::vector<CProgressCheck> checks, QWidget *parent);

    // The command: entries whose work was renamed, deleted or moved since they were
    // made are told and left out; on "确定" with changes, the checks replace the
    // document's as one step of history. True when the checks changed.
    static bool editChecks(CDocumentHistory &history, QWidget *parent = nullptr);

    const std::vector<CProgressCheck> &checks() const { return m_checks; }

    // For tests: the table and the controls by what they do.
    QTableWidget *table() const { return m_table; }
    QComboBox *checkChoice() const { return m_comboCheck; }
    QDateEdit *newDate() const { return m_dateNew; }
    QLabel *forecastLabel() const { return m_labelForecast; }

    static constexpr int kPercentColumn = 3;
    static constexpr int kRemainingColumn = 4;

private:
    void addCheck();
    void chooseCheck(int index);
    void chooseColour();
    void cellEdited(int row, int column);
    void forecast();
    void fillChoice();
    void fillTable();
    CProgressCheck *current();

    const CKorimoDoc &m_doc;
    std::vector<CProgressCheck> m_checks;
    int m_nCurrent = -1;
    std::vector<std::uint32_t> m_rowWorks; // list position of each table row
    QComboBox *m_comboCheck = nullptr;
    QDateEdit *m_dateNew = nullptr;
    QCheckBox *m_checkVisible = nullptr;
    QPushButton *m_buttonColour = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_labelForecast = nullptr;
    bool m_bFilling = false;
};

} // namespace korimo
