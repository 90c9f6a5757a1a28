#pragma once

#include "core/editing/work_edit.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace korimo {
class CKorimoDoc;

// "修改工作": edits a copy of a work's name, duration, predecessor text, start delay
// and resources. "确定" closes only when the whole-number boxes hold whole numbers and
// the texts can be stored in a project file and, when a rule check is set, the edit
// passes it; the caller then applies the edit this dialog returns.
class CWorkDlg : public QDialog
{
    Q_OBJECT

public:
    CWorkDlg(const CKorimoDoc &doc, const WorkEdit &initial, QWidget *parent = nullptr);

    // What the user confirmed; the initial values until "确定" succeeded.
    const WorkEdit &edit() const { return m_edit; }

    // The edit's own rules, asked on "确定": a refusal shows its message and keeps the
    // dialog open with what was typed, the focus in the field it is about.
    using RuleCheck = std::function<WorkEditCheck(const WorkEdit &)>;
    void setRuleCheck(RuleCheck check) { m_fnRuleCheck = std::move(check); }

    // "选择紧前工作": the picker starts from the predecessor text as last loaded or
    // picked, not from what was typed since, and its result replaces the box.
    void OnChoosePredecessors();
    // "设定资源": the resource picker replaces the working resource list.
    void OnSetResources();

    void accept() override;

private:
    bool refuseText(QLineEdit *box, const std::string &text, const char *label);
    bool refuseNumber(QLineEdit *box, std::int32_t &number);

    WorkEdit m_edit;
    RuleCheck m_fnRuleCheck;
    const CKorimoDoc &m_doc;             // works for the predecessor picker, the resource library
    std::string m_strPickedPredecessors; // the predecessor text as last loaded or picked
    QString m_strShownName;
    QString m_strShownPredecessors;
    QLineEdit *m_pNameEdit = nullptr;
    QLineEdit *m_pDurationEdit = nullptr;
    QLineEdit *m_pPredecessorsEdit = nullptr;
    QLineEdit *m_pDelayEdit = nullptr;
};

} // namespace korimo
