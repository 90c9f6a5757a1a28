#include "gui/shell/korimo_app.h"

#include "core/model/korimo_doc.h"
#include "core/storage/library_location.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/editing/work_commands.h"
#include "gui/shell/about_dlg.h"
#include "gui/shell/display_options_store.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_interchange.h"
#include "gui/shell/recent_file_list.h"
#include "gui/shell/recovery_keeper.h"
#include "gui/view/korimo_view.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

namespace korimo {

using namespace cmd;

QString CKorimoApp::organisationName()
{
    return QStringLiteral("Local AppWizard-Generated Applications");
}

QString CKorimoApp::applicationName()
{
    return QStringLiteral("Korimo");
}

CKorimoApp::CKorimoApp(QObject *parent) : QObject(parent) {}

CKorimoApp::~CKorimoApp()
{
    // The commands and the manager refer to the frame; the frame owns the view.
    m_pRecovery.reset();
    m_pWorkCommands.reset();
    m_pDocManager.reset();
    m_pFrame.reset();
    m_pHistory.reset();
}

bool CKorimoApp::InitInstance(const QStringList &arguments, bool show)
{
    m_pSettings = std::make_unique<QSettings>(organisationName(), applicationName());
    m_pRecent = std::make_unique<CRecentFileList>(*m_pSettings);
    m_pDoc = std::make_unique<CKorimoDoc>();
    m_pHistory = std::make_unique<CDocumentHistory>(*m_pDoc);
    m_pFrame = std::make_unique<CMainFrame>();
    m_pView = new CKorimoView(*m_pHistory);
    m_pView->setUserSettings(m_pSettings.get());
    ViewSettings viewSettings = m_pView->settings();
    LoadDisplayOptions(*m_pSettings, viewSettings);
    m_pView->setSettings(viewSettings);
    connect(m_pView, &CKorimoView::displaySettingsConfirmed, this,
            [this] { SaveDisplayOptions(*m_pSettings, m_pView->settings()); });
    m_pFrame->setView(m_pView, m_pView);
    m_pDocManager = std::make_unique<CDocumentManager>(*m_pHistory, *m_pFrame, *m_pRecent,
                                                       LibraryLocation::libraryPath());
    m_pFrame->setDocumentCommands(m_pDocManager.get());
    m_pInterchange = std::make_unique<CProjectInterchange>(*m_pDoc, *m_pFrame, *m_pDocManager);
    m_pWorkCommands = std::make_unique<CWorkCommands>(m_pFrame->GetWorkList(), *m_pHistory);
    m_pFrame->setApplicationCommands(this);
    // A large project's copy takes a while to encode and write: never while the user types.
    m_pRecovery = std::make_unique<CRecoveryKeeper>(
        *m_pDoc, [this] { return m_pDocManager->pathName(); }, CRecoveryCopy::defaultFolder(),
        nullptr, &CRecoveryKeeper::steadyNow, CRecoveryKeeper::Writing::OnWorkerThread);
    connect(m_pDocManager.get(), &CDocumentManager::documentSaved, m_pRecovery.get(),
            &CRecoveryKeeper::savedOrClosedNormally);
    // Every edit, undo and redo is a change the recovery copy must catch up with.
    connect(m_pHistory.get(), &CDocumentHistory::documentChanged, m_pRecovery.get(),
            [this] { m_pRecovery->documentChanged(); });
    watchRecovery();
    m_pFrame->setCloseGuard([this] {
        if (!m_pDocManager->SaveModified())
            return false;
        // A normal exit, saved or not: the copy has served its purpose.
        m_pRecovery->savedOrClosedNormally();
        return true;
    });

    // A start without a file reopens the last project of the previous run.
    QString path;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            path = argument;
            break;
        }
    }
    if (path.isEmpty() && !m_pRecent->paths().isEmpty())
        path = m_pRecent->paths().constFirst();

    // Unsaved work of a session that crashed comes before any file.
    bool ready = false;
    const CRecoveryOutcome recovered = m_pRecovery->offerRecovery(m_pFrame.get());
    if (recovered.kind == CRecoveryOutcome::Kind::Restored) {
        m_pDocManager->adoptRecoveredDocument(recovered.originalPath, recovered.copyTime);
        ready = true;
    }
    if (!ready && !path.isEmpty()) {
        ready = m_pDocManager->OnOpenDocument(path);
        if (!ready) {
            m_pRecent->remove(path);
            m_pFrame->setRecentFiles(m_pRecent->paths());
        }
    }
    if (!ready)
        ready = m_pDocManager->OnNewDocument();
    if (!ready)
        return false;
    if (show) {
        // Like a default-placed frame: most of the screen, not the bare minimum.
        if (const QScreen *screen = m_pFrame->screen())
            m_pFrame->resize(screen->availableSize() * 3 / 4);
        m_pFrame->show();
    }
    return true;
}

void CKorimoApp::watchRecovery()
{
    m_pRecoveryNote = new QLabel;
    m_pFrame->statusBar()->addPermanentWidget(m_pRecoveryNote);
    if (!m_pRecovery->hasSlot()) {
        m_pRecoveryNote->setText(QStringLiteral("恢复功能已关闭"));
        m_pRecoveryNote->setToolTip(m_pRecovery->slotProblem());
    }
    m_pRecoveryNote->setVisible(!m_pRecovery->hasSlot());
    connect(m_pRecovery.get(), &CRecoveryKeeper::copyFailed, this, [this](const QString &reason) {
        m_pRecoveryNote->setText(QStringLiteral("恢复副本无法写入"));
        m_pRecoveryNote->setToolTip(reason);
        m_pRecoveryNote->show();
        if (m_bRecoveryFailureShown)
            return;
        m_bRecoveryFailureShown = true;
        ShowMessage(
            m_pFrame.get(),
            {ApplicationTitle(),
             QStringLiteral("无法写入恢复副本,程序意外退出时未保存的修改将会丢失:\n%1").arg(reason),
             QMessageBox::Warning, QMessageBox::Ok});
    });
    connect(m_pRecovery.get(), &CRecoveryKeeper::copyWritten, this, [this] {
        if (m_pRecovery->hasSlot())
            m_pRecoveryNote->hide();
    });
}

QString CKorimoApp::recoveryNote() const
{
    return m_pRecoveryNote && !m_pRecoveryNote->isHidden() ? m_pRecoveryNote->text() : QString();
}

bool CKorimoApp::OnCommand(int id)
{
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
        const QStringList paths = m_pRecent->paths();
        const int index = id - ID_FILE_MRU_FILE1;
        if (index >= paths.size())
            return true;
        const QString path = paths[index];
        if (!m_pDocManager->SaveModified())
            return true;
        // A recent file that no longer opens leaves the list, as it cannot be chosen again.
        if (!m_pDocManager->OnOpenDocument(path)) {
            m_pRecent->remove(path);
            m_pFrame->setRecentFiles(m_pRecent->paths());
        }
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
        m_pDocManager->OnFileNew();
        return true;
    case ID_FILE_OPEN:
        m_pDocManager->OnFileOpen();
        return true;
    case ID_FILE_IMPORT:
        m_pInterchange->OnFileImport();
        return true;
    case ID_FILE_EXPORT:
        m_pInterchange->OnFileExport();
        return true;
    case ID_HELP_CONTENTS:
        OnHelpContents();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_APP_EXIT:
        m_pFrame->close();
        return true;
    default:
        return false;
    }
}

QString CKorimoApp::userGuidePath()
{
    const QDir exeDir(QCoreApplication::applicationDirPath());
    // Installed beside the program's data, or the source tree's docs in a build tree.
    const QString candidates[] = {
        exeDir.filePath(QStringLiteral("../share/doc/korimo/user-guide.html")),
        exeDir.filePath(QStringLiteral("user-guide.html")),
        QStringLiteral(KORIMO_SOURCE_DOCS "/user-guide.html"),
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

void CKorimoApp::OnHelpContents()
{
    const QString guide = userGuidePath();
    if (guide.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        m_pFrame->statusBar()->showMessage(QStringLiteral("找不到帮助文件 user-guide.html"), 5000);
}

void CKorimoApp::OnAppAbout()
{
    CAboutDlg about(m_pFrame.get());
    ExecDialog(about);
}

} // namespace korimo
