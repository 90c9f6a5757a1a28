#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace korimo {

// The amount dialog of the resource picker: a prompt naming the resource and the
// amount used. "确定" refuses a text that is not a number and keeps the dialog open.
class CUsageDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CUsageDlg(QWidget *parent = nullptr);

    void setPrompt(const QString &prompt);
    void setAmount(float amount);
    // The amount read on "确定".
    float amount() const { return m_fAmount; }

    void accept() override;

private:
    float m_fAmount = 0.0f;
    QString m_strShown; // the amount as the box first showed it
    QLabel *m_pPrompt = nullptr;
    QLineEdit *m_pAmountEdit = nullptr;
};

} // namespace korimo
