#pragma once

#include "core/model/korimo_doc.h"
#include "gui/common/message_box.h"
#include "support/work_fixtures.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <utility>

namespace korimo {

// Helpers of the work editing gui tests.
namespace editing_test {

// Records every message the program shows and answers it with a chosen button.
class CMessageRecorder
{
public:
    explicit CMessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        korimo::SetMessageHook([this](const korimo::CShownMessage &message) {
            m_messages.push_back(message);
            return m_answer;
        });
    }
    ~CMessageRecorder() { korimo::SetMessageHook({}); }
    CMessageRecorder(const CMessageRecorder &) = delete;
    CMessageRecorder &operator=(const CMessageRecorder &) = delete;

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    QStringList texts() const
    {
        QStringList out;
        for (const korimo::CShownMessage &message : m_messages)
            out << message.text;
        return out;
    }
    const std::vector<korimo::CShownMessage> &messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QMessageBox::StandardButton m_answer;
    std::vector<korimo::CShownMessage> m_messages;
};

// Runs action on the next modal dialog as soon as its event loop runs. A dialog of
// another type, or one a failed check left open, is closed, so a failing test cannot
// hang in a modal loop.
template <typename Dialog> void onModal(std::function<void(Dialog &)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            QFAIL("the expected dialog did not open");
        }
        action(*dialog);
        if (QTest::currentTestFailed() && dialog->isVisible())
            dialog->reject();
    });
}

// Clicks the button of a dialog that shows text.
inline void press(QWidget &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// A list of UTF-8 literals (the gui is built without implicit casts from char *).
inline QStringList strings(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

inline QStringList namesOf(const CKorimoDoc &doc)
{
    QStringList names;
    for (const CGongZuo &work : doc.m_works)
        names << QString::fromStdString(work.m_strName);
    return names;
}

inline QStringList predecessorsOf(const CKorimoDoc &doc)
{
    QStringList texts;
    for (const CGongZuo &work : doc.m_works)
        texts << QString::fromStdString(work.m_strPredecessors);
    return texts;
}

} // namespace editing_test

} // namespace korimo
