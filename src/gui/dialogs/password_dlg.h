#pragma once

#include <QDialog>

class QLineEdit;

namespace korimo {

// "密码输入": asks for the password of a project file. The entry is masked and
// starts empty; "取消" leaves it empty.
class CPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CPasswordDlg(QWidget *parent = nullptr);

    // The text entered, empty after "取消".
    QString password() const;

    // Runs the dialog and returns what was entered ("取消": empty).
    static QString ask(QWidget *parent);

private:
    QLineEdit *m_editPassword = nullptr;
};

} // namespace korimo
