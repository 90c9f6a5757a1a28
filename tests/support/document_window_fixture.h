#pragma once

#include "core/model/korimo_doc.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recent_file_list.h"
#include "support/scripted_messages.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace korimo {

// A document behind a main frame and its document manager, for the widget tests
// of the document commands: settings, recent files and the library live in a
// fresh temporary folder, the file chooser answers m_chosenFile and messages are
// recorded and answered from m_answers. A test class derives from it and calls
// QVERIFY(setUpDocumentWindow()) from init() and tearDownDocumentWindow() from cleanup().
class CDocumentWindowFixture
{
protected:
    // prepare runs on the empty document before the frame and manager see it.
    // False when the temporary folder cannot be made: QVERIFY it in init().
    [[nodiscard]] bool setUpDocumentWindow(const std::function<void(CKorimoDoc &)> &prepare = {})
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        m_settings = std::make_unique<QSettings>(pathOf("settings.ini"), QSettings::IniFormat);
        m_recent = std::make_unique<CRecentFileList>(*m_settings);
        m_doc = std::make_unique<CKorimoDoc>();
        if (prepare)
            prepare(*m_doc);
        m_frame = std::make_unique<CMainFrame>();
        m_manager = std::make_unique<CDocumentManager>(*m_doc, *m_frame, *m_recent,
                                                       pathOf("ziyuan.dat").toStdString());
        m_frame->setDocumentCommands(m_manager.get());
        m_chosenFile.clear();
        m_manager->setFileChooser([this](bool, const QString &) { return m_chosenFile; });
        m_messages.clear();
        m_answers.clear();
        SetMessageHook(scriptedMessages(m_messages, m_answers));
        return true;
    }

    void tearDownDocumentWindow()
    {
        SetMessageHook({});
        m_manager.reset();
        m_frame.reset();
        m_doc.reset();
        m_recent.reset();
        m_settings.reset();
        m_dir.reset();
    }

    QString pathOf(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<CRecentFileList> m_recent;
    std::unique_ptr<CKorimoDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CDocumentManager> m_manager;
    std::vector<CShownMessage> m_messages;
    std::deque<QMessageBox::StandardButton> m_answers;
    QString m_chosenFile;
};

} // namespace korimo
