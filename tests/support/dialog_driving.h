#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

namespace korimo {

// What the widget tests do to a dialog as a user would.

// Clicks the push button with this text.
inline void press(QWidget &dialog, const char *buttonText)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QString::fromUtf8(buttonText)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    qFatal("no button %s", buttonText);
}

// The line edit of this object name.
inline QLineEdit *field(QWidget &dialog, const char *name)
{
    auto *edit = dialog.findChild<QLineEdit *>(QString::fromUtf8(name));
    if (!edit)
        qFatal("no field %s", name);
    return edit;
}

} // namespace korimo
