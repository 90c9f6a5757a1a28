/*
 * Builds the shared lower edge of a dialog, with its two buttons wired to the dialog's accept and
 * reject.
 */
#include "gui/dialogs/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korimo {

CCancelOkButtons LayOutWithCancelOk(QDialog *dialog, QLayout *fields)
{
    auto *cancel = new QPushButton(QStringLiteral("取消"), dialog);
    auto *ok = new QPushButton(QStringLiteral("确定"), dialog);
    ok->setDefault(true);
    // accept() is virtual, so a dialog that overrides it can check its fields before closing.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    // Installs itself as the dialog's layout, so the dialog must not have one yet; widgets in
    // fields get the dialog as parent.
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    return {cancel, ok};
}

} // namespace korimo
