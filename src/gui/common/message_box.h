#pragma once

#include <QMessageBox>
#include <QString>

#include "core/model/expected.h"

#include <functional>

namespace korimo {

// One message the program shows the user.
struct CShownMessage
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows a modal message box and returns the button that closed it. Every message of
// the program goes through here so that tests can answer it without a modal loop.
QMessageBox::StandardButton
ShowMessage(QWidget *parent, const CShownMessage &message,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The usual "提示" box with one OK button and no icon.
void ShowNotice(QWidget *parent, const QString &text);

// Shows the message of a refused rule as such a notice; true when the rule applied.
bool ReportOutcome(QWidget *parent, const Outcome &outcome);
template <typename T> bool ReportOutcome(QWidget *parent, const Expected<T> &result)
{
    if (!result)
        ShowNotice(parent, QString::fromStdString(result.problem().message()));
    return result.ok();
}

// While set, messages go to the hook instead of the screen; the hook's answer is
// returned as the pressed button. Pass an empty function to restore the screen.
using CMessageHook = std::function<QMessageBox::StandardButton(const CShownMessage &)>;
void SetMessageHook(CMessageHook hook);

// The application title: the caption of boxes that carry no caption of their own.
QString ApplicationTitle();
// The caption "提示" used by most notices.
QString NoticeCaption();

} // namespace korimo
