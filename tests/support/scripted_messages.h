#pragma once

#include "gui/common/message_box.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace korimo {

// A message hook that records every message and answers each from a script of
// buttons, with OK once the script runs dry.
inline korimo::CMessageHook scriptedMessages(std::vector<korimo::CShownMessage> &shown,
                                             std::deque<QMessageBox::StandardButton> &answers)
{
    return [&shown, &answers](const korimo::CShownMessage &message) {
        shown.push_back(message);
        if (answers.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    };
}

// A message hook that records every message as "caption|text" and answers OK.
inline korimo::CMessageHook messageLines(QStringList &shown)
{
    return [&shown](const korimo::CShownMessage &message) {
        shown << message.caption + QLatin1Char('|') + message.text;
        return QMessageBox::Ok;
    };
}

} // namespace korimo
