/*
 * Asks for a password in a masked field and returns it as plain text. ask() ignores the dialog's
 * result and relies on the field being cleared on rejection, so an empty answer stands for both
 * "取消" and a confirmed empty entry.
 */
#include "gui/dialogs/password_dlg.h"
#include "gui/common/modal_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korimo {

CPasswordDlg::CPasswordDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("密码输入"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("请输入密码:")), 0, 0, 1, 2);
    m_editPassword = new QLineEdit;
    m_editPassword->setObjectName(QStringLiteral("editPassword"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_editPassword, 1, 0, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Hooked to the signal and not to the button, so Esc and closing the window clear the entry
    // too.
    connect(this, &QDialog::rejected, m_editPassword, &QLineEdit::clear);
    // Holds the window at its size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString CPasswordDlg::password() const
{
    return m_editPassword->text();
}

QString CPasswordDlg::ask(QWidget *parent)
{
    CPasswordDlg dialog(parent);
    ExecDialog(dialog);
    return dialog.password();
}

} // namespace korimo
