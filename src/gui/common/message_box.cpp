#include "gui/common/message_box.h"

#include "core/model/expected.h"

namespace korimo {

namespace {

CMessageHook &messageHook()
{
    static CMessageHook hook;
    return hook;
}

} // namespace

QMessageBox::StandardButton showMessage(QWidget *parent, const CShownMessage &message,
                                        QMessageBox::StandardButton defaultButton)
{
    if (const auto &hook = messageHook())
        return hook(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showNotice(QWidget *parent, const QString &text)
{
    showMessage(parent, {noticeCaption(), text, QMessageBox::NoIcon, QMessageBox::Ok});
}

bool reportOutcome(QWidget *parent, const Outcome &outcome)
{
    if (!outcome.ok())
        showNotice(parent, QString::fromStdString(outcome.problem().message()));
    return outcome.ok();
}

void setMessageHook(CMessageHook hook)
{
    messageHook() = std::move(hook);
}

QString applicationTitle()
{
    return QStringLiteral("Korimo");
}

QString noticeCaption()
{
    return QStringLiteral("提示");
}

} // namespace korimo
