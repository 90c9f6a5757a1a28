#pragma once

#include "gui/common/command_target.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QSettings;

namespace korimo {
class CKorimoDoc;
class CKorimoView;

class CDocumentHistory;
class CDocumentManager;
class CMainFrame;
class CProjectInterchange;
class CRecentFileList;
class CRecoveryKeeper;
class CWorkCommands;

// The application: makes the document, the main window and the view, opens the
// first project, and handles New, Open, the recent files, help, About and exit.
class CKorimoApp : public QObject, public CCommandTarget
{
    Q_OBJECT

public:
    static QString organisationName();
    static QString applicationName();

    explicit CKorimoApp(QObject *parent = nullptr);
    ~CKorimoApp() override;

    // Start-up: the settings store, the window, then the command-line file, the
    // most recent file or a new project. False when not even a new project could
    // be made. The window is shown unless show is false (tests).
    bool InitInstance(const QStringList &arguments, bool show = true);

    CKorimoDoc &document() const { return *m_pDoc; }
    CMainFrame &mainFrame() const { return *m_pFrame; }
    CKorimoView &view() const { return *m_pView; }
    CDocumentManager &documentManager() const { return *m_pDocManager; }
    CDocumentHistory &history() const { return *m_pHistory; }
    CRecoveryKeeper &recoveryKeeper() const { return *m_pRecovery; }
    // The status bar's note on crash recovery: empty while copies are kept.
    QString recoveryNote() const;
    CProjectInterchange &interchange() const { return *m_pInterchange; }

    bool OnCommand(int id) override;

    // "帮助内容": the user guide in the desktop's browser. The guide found, or empty.
    static QString userGuidePath();
    void OnHelpContents();
    void OnAppAbout();

private:
    std::unique_ptr<QSettings> m_pSettings;
    std::unique_ptr<CRecentFileList> m_pRecent;
    std::unique_ptr<CKorimoDoc> m_pDoc;
    std::unique_ptr<CDocumentHistory> m_pHistory;
    std::unique_ptr<CMainFrame> m_pFrame;
    CKorimoView *m_pView = nullptr; // owned by the frame
    std::unique_ptr<CDocumentManager> m_pDocManager;
    std::unique_ptr<CProjectInterchange> m_pInterchange;
    std::unique_ptr<CWorkCommands> m_pWorkCommands;
    std::unique_ptr<CRecoveryKeeper> m_pRecovery;
    // Says in the status bar, and once per run in a message, that unsaved work
    // has no recovery copy.
    void watchRecovery();
    QLabel *m_pRecoveryNote = nullptr; // owned by the status bar
    bool m_bRecoveryFailureShown = false;
};

} // namespace korimo
