#pragma once

#include "gui/common/message_box.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace korimo {

// What the widget tests that start the whole editor set up first: its settings,
// library and recovery folder in a fresh temporary folder, and every message
// recorded in m_messages and answered with one button. A test class derives from
// it and calls QVERIFY(setUpEditorStart(answer)) from init() and
// tearDownEditorStart() from cleanup().
class CEditorStartFixture
{
protected:
    // False when the temporary folder cannot be made.
    [[nodiscard]] bool setUpEditorStart(QMessageBox::StandardButton answer)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
        qputenv("KORIMO_LIBRARY", pathOf("ziyuan.dat").toLocal8Bit());
        qputenv("KORIMO_RECOVERY_DIR", pathOf("recovery").toLocal8Bit());
        m_messages.clear();
        SetMessageHook([this, answer](const CShownMessage &message) {
            m_messages.push_back(message);
            return answer;
        });
        return true;
    }

    void tearDownEditorStart()
    {
        SetMessageHook({});
        m_dir.reset();
    }

    QString pathOf(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<CShownMessage> m_messages;
};

} // namespace korimo
