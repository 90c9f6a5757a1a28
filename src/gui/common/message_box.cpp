/*
 * Shows the program's message boxes, or passes them to a hook when one is set. ShowNotice() and
 * ReportOutcome() both end in ShowMessage(), so the one hook check there covers them too.
 */
#include "gui/common/message_box.h"

#include "core/model/expected.h"

namespace korimo {

namespace {

CMessageHook &messageHook()
{
    // Built on first use, so a hook can be set at any time during start-up; an empty function
    // means no hook.
    static CMessageHook hook;
    return hook;
}

} // namespace

QMessageBox::StandardButton ShowMessage(QWidget *parent, const CShownMessage &message,
                                        QMessageBox::StandardButton defaultButton)
{
    // The hook sees neither the parent nor the default button.
    if (const auto &hook = messageHook())
        return hook(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ShowNotice(QWidget *parent, const QString &text)
{
    ShowMessage(parent, {NoticeCaption(), text, QMessageBox::NoIcon, QMessageBox::Ok});
}

bool ReportOutcome(QWidget *parent, const Outcome &outcome)
{
    // The problem is read only on failure; success shows nothing.
    if (!outcome.ok())
        ShowNotice(parent, QString::fromStdString(outcome.problem().message()));
    return outcome.ok();
}

void SetMessageHook(CMessageHook hook)
{
    messageHook() = std::move(hook);
}

QString ApplicationTitle()
{
    return QStringLiteral("Korimo");
}

QString NoticeCaption()
{
    return QStringLiteral("提示");
}

} // namespace korimo
