#include "gui/shell/document_manager.h"

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/progress/project_bundle.h"
#include "core/storage/project_io.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/common/file_name_text.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/dialogs/password_dlg.h"
#include "gui/dialogs/progress_dlg.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "gui/dialogs/resource_dlg.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recent_file_list.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace korimo {

using namespace cmd;

namespace {

const QString kWindowTitle = QStringLiteral("Velmora网络图");
const QString kDefaultTitle = QStringLiteral("新网络图");

std::filesystem::path toPath(const QString &path)
{
    return FileNamePath(path);
}

QString reasonText(const Outcome &result)
{
    return QString::fromStdString(result.problem().message());
}

} // namespace

CDocumentManager::CDocumentManager(CDocumentHistory &history, CMainFrame &frame,
                                   CRecentFileList &recent, std::filesystem::path libraryPath,
                                   QObject *parent)
    : QObject(parent), m_history(history), m_doc(history.document()), m_frame(frame),
      m_recent(recent), m_libraryPath(std::move(libraryPath))
{
    m_frame.setRecentFiles(m_recent.paths());
    m_frame.GetWorkList().listenTo(m_history);
    connect(&m_history, &CDocumentHistory::modifiedChanged, this, &CDocumentManager::updateTitle);
    connect(&m_history.stack(), &QUndoStack::indexChanged, &m_frame,
            &CMainFrame::updateCommandStates);
    connect(&m_history.stack(), &QUndoStack::cleanChanged, &m_frame,
            &CMainFrame::updateCommandStates);
    updateTitle();
}

CDocumentManager::CDocumentManager(CKorimoDoc &doc, CMainFrame &frame, CRecentFileList &recent,
                                   std::filesystem::path libraryPath, QObject *parent)
    : CDocumentManager(*new CDocumentHistory(doc), frame, recent, std::move(libraryPath), parent)
{
    m_pOwnHistory.reset(&m_history);
}

CDocumentManager::~CDocumentManager() = default;

QString CDocumentManager::fileFilter()
{
    return QStringLiteral("网络图(*.dat)");
}

QString CDocumentManager::title() const
{
    return m_strPathName.isEmpty() ? kDefaultTitle : QFileInfo(m_strPathName).fileName();
}

QWidget *CDocumentManager::dialogParent() const
{
    return &m_frame;
}

bool CDocumentManager::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_SAVE:
        OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    case ID_WORK_ANALYSE:
        OnAnalyse();
        return true;
    case ID_WORK_PROGRESS:
        OnProgressCheck();
        return true;
    case ID_RESOURCE_TYPES: {
        // The library dialog edits the library only; the drawings do not change. The
        // library is shared by every project, so its changes are no steps of this one.
        const std::uint64_t before = m_doc.ChangeCount();
        CResourceDlg::editLibrary(m_doc, dialogParent());
        if (m_doc.ChangeCount() != before)
            m_history.changedOffTheStack();
        return true;
    }
    case ID_EDIT_UNDO:
        m_history.stack().undo();
        return true;
    case ID_EDIT_REDO:
        m_history.stack().redo();
        return true;
    default:
        return false;
    }
}

bool CDocumentManager::commandState(int id, CCommandState &state) const
{
    QUndoStack &stack = m_history.stack();
    switch (id) {
    case ID_EDIT_UNDO:
        state = {stack.canUndo(), false,
                 stack.canUndo() ? QStringLiteral("撤销 ") + stack.undoText() : QString()};
        return true;
    case ID_EDIT_REDO:
        state = {stack.canRedo(), false,
                 stack.canRedo() ? QStringLiteral("重做 ") + stack.redoText() : QString()};
        return true;
    default:
        return false;
    }
}

void CDocumentManager::OnProgressCheck()
{
    // Floats are not stored in the file: the analysis gives them, as "分析工作" would.
    if (!m_doc.m_bFloatsKnown) {
        OnAnalyse();
        if (!m_doc.m_bFloatsKnown)
            return;
    }
    CProgressDlg::editChecks(m_history, dialogParent());
}

void CDocumentManager::OnAnalyse()
{
    const AnalysisOutcome outcome = AnalyseNetwork(m_doc);
    switch (outcome.m_status) {
    case AnalysisOutcome::Status::Analysed:
        break;
    case AnalysisOutcome::Status::Loop:
        ShowMessage(dialogParent(),
                    {ApplicationTitle(),
                     QString::fromStdString(AnalysisText::loopMessage(outcome.m_strLoopWork)),
                     QMessageBox::Warning, QMessageBox::Ok});
        break;
    case AnalysisOutcome::Status::NoWorkingDay:
        ShowMessage(dialogParent(), {QString::fromUtf8(AnalysisText::kNoWorkingDayCaption),
                                     QString::fromUtf8(AnalysisText::kNoWorkingDayMessage),
                                     QMessageBox::Warning, QMessageBox::Ok});
        break;
    case AnalysisOutcome::Status::OutOfDates:
        ShowMessage(dialogParent(),
                    {NoticeCaption(),
                     QString::fromStdString(AnalysisText::dateRangeMessage(outcome.m_strLoopWork)),
                     QMessageBox::Warning, QMessageBox::Ok});
        break;
    }
    // Also after a refused run: the list and the drawing show the stored results. Not a
    // step: undoing an edit gives back the works as they were before it.
    m_history.editor().analysed();
}

bool CDocumentManager::OnFileNew()
{
    if (!SaveModified())
        return false;
    return OnNewDocument();
}

bool CDocumentManager::OnFileOpen()
{
    if (!SaveModified())
        return false;
    const QString path = askFileName(false, QString());
    if (path.isEmpty())
        return false;
    return OnOpenDocument(path);
}

bool CDocumentManager::OpenDocumentFile(const QString &path)
{
    if (!SaveModified())
        return false;
    return OnOpenDocument(path);
}

bool CDocumentManager::OnNewDocument()
{
    const Outcome result = ProjectIo::newProject(m_doc, m_libraryPath, &m_known);
    becomeUntitled();
    if (!result) {
        // The project is new all the same; the user should know the library is not.
        ShowMessage(dialogParent(), {ApplicationTitle(), reasonText(result), QMessageBox::Warning,
                                     QMessageBox::Ok});
    }
    projectReplaced();
    // The view owns "工程属性"; confirmed, it is the new project's first step.
    if (!m_frame.routeCommand(ID_PROJECT_PROPERTIES))
        m_history.perform(
            m_history.editor().editProjectValues(
                "工程属性",
                [this](CKorimoDoc &doc) { return CProjectDlg::editDocument(doc, dialogParent()); }),
            dialogParent());
    return true;
}

bool CDocumentManager::OnOpenDocument(const QString &path)
{
    const auto reportOpenFailure = [&](const QString &reason) {
        ShowMessage(
            dialogParent(),
            {ApplicationTitle(),
             QStringLiteral("不能打开文件“%1”:\n%2").arg(QDir::toNativeSeparators(path), reason),
             QMessageBox::Warning, QMessageBox::Ok});
    };
    // A file that cannot even be read leaves the current project as it is.
    const Expected<std::string> bytes = ProjectIo::readProjectFile(toPath(path));
    if (!bytes) {
        reportOpenFailure(QString::fromStdString(bytes.problem().message()));
        m_history.restart();
        return false;
    }
    // The file is read into a fresh document, which moves in only when it was read
    // whole: a failure leaves the current project, its name and its file as they are.
    CKorimoDoc opened;
    // The title texts carry over to the next project, as emptying keeps them.
    opened.KeepTitleTextsOf(m_doc);
    ProjectIo::KnownFiles known;
    const Outcome result =
        ProjectIo::openBytes(opened, *bytes, toPath(path), m_libraryPath, &known);
    if (!result) {
        reportOpenFailure(reasonText(result));
        m_history.restart();
        return false;
    }
    if (ProjectIo::needsPassword(opened)) {
        const QString entered =
            m_fnAskPassword ? m_fnAskPassword() : CPasswordDlg::ask(dialogParent());
        if (!ProjectIo::passwordMatches(opened, entered.toStdString())) {
            ShowMessage(m_frame.view() ? m_frame.view() : dialogParent(),
                        {NoticeCaption(), QStringLiteral("密码错误,不能打开此网络图文件!"),
                         QMessageBox::Warning, QMessageBox::Ok});
            // As the file was refused, the project is an empty, untitled one.
            m_doc = std::move(opened);
            ProjectIo::discardRefusedProject(m_doc);
            becomeUntitled();
            projectReplaced();
            return false;
        }
    }
    m_doc = std::move(opened);
    m_known = std::move(known);
    // The progress sidecar: a damaged one is told, and the project opens without it.
    if (const std::string notice = ProjectBundle::loadProgress(m_doc, toPath(path));
        !notice.empty())
        ShowMessage(dialogParent(), {NoticeCaption(), QString::fromStdString(notice),
                                     QMessageBox::Warning, QMessageBox::Ok});
    m_doc.SetModifiedFlag(false);
    projectReplaced();
    setPathName(path);
    m_recent.add(m_strPathName);
    m_frame.setRecentFiles(m_recent.paths());
    return true;
}

bool CDocumentManager::OnFileSave()
{
    if (m_strPathName.isEmpty())
        return OnFileSaveAs();
    return doSave(m_strPathName);
}

bool CDocumentManager::OnFileSaveAs()
{
    // An untitled project is proposed under its own name (工程名称).
    // A name is a file name here, not a path.
    QString projectName = QString::fromStdString(m_doc.m_strProject).trimmed();
    projectName.replace(QLatin1Char('/'), QLatin1Char('_'))
        .replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString suggested = !m_strPathName.isEmpty() ? m_strPathName
                              : projectName.isEmpty()  ? kDefaultTitle + QStringLiteral(".dat")
                                                       : projectName + QStringLiteral(".dat");
    QString path = askFileName(true, suggested);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".dat");
    return doSave(path);
}

bool CDocumentManager::mayOverwrite(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    bool changed = false;
    if (absolute == m_strPathName && m_known.project)
        changed = ProjectIo::changedSince(toPath(absolute), *m_known.project);
    // A restored copy knows no stamp of the file, only when the copy was made.
    if (!changed && m_dtRecoveredCopy.isValid() && absolute == m_strPathName) {
        const QFileInfo info(absolute);
        changed = info.exists() && info.lastModified() > m_dtRecoveredCopy;
    }
    if (!changed)
        return true;
    const auto answer = ShowMessage(dialogParent(),
                                    {ApplicationTitle(),
                                     QStringLiteral("文件 %1 已被其他程序修改。是否覆盖?")
                                         .arg(QDir::toNativeSeparators(absolute)),
                                     QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No},
                                    QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void CDocumentManager::reportLibraryMerge()
{
    if (m_known.keptFromDisk.empty())
        return;
    QStringList codes;
    for (const std::string &code : m_known.keptFromDisk)
        codes.append(QString::fromStdString(code));
    ShowMessage(
        dialogParent(),
        {ApplicationTitle(),
         QStringLiteral("资源库文件已被其他程序修改。以下资源在两边都改过,保留了文件中的版本:\n%1")
             .arg(codes.join(QStringLiteral(", "))),
         QMessageBox::Information, QMessageBox::Ok});
}

bool CDocumentManager::doSave(const QString &path)
{
    if (!mayOverwrite(path))
        return false;
    const Outcome result = ProjectBundle::save(m_doc, toPath(path), m_libraryPath, &m_known);
    if (!result) {
        ShowMessage(dialogParent(), {ApplicationTitle(),
                                     QStringLiteral("不能保存文件“%1”:\n%2")
                                         .arg(QDir::toNativeSeparators(path), reasonText(result)),
                                     QMessageBox::Warning, QMessageBox::Ok});
        return false;
    }
    m_dtRecoveredCopy = QDateTime();
    setPathName(path);
    m_history.markSaved();
    m_recent.add(m_strPathName);
    m_frame.setRecentFiles(m_recent.paths());
    reportLibraryMerge();
    emit documentSaved();
    return true;
}

void CDocumentManager::adoptImportedDocument()
{
    // Like an open, an import starts the history again and is never undone.
    m_strPathName.clear();
    projectReplaced();
}

void CDocumentManager::adoptRecoveredDocument(const QString &path, const QDateTime &copyTime)
{
    m_strPathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_dtRecoveredCopy = copyTime;
    // Nothing of the file was read in this session. Against an empty base every
    // entry of the copy's library counts as its own, so the next save keeps them
    // and keeps the file's version where both differ, naming those codes.
    m_known.project.reset();
    m_known.library = ResourceList();
    projectReplaced();
    updateTitle();
}

bool CDocumentManager::SaveModified()
{
    if (!m_doc.IsModified())
        return true;
    const auto answer = ShowMessage(
        dialogParent(),
        {ApplicationTitle(), QStringLiteral("是否保存对 %1 的更改?").arg(title()),
         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return OnFileSave();
    return answer == QMessageBox::No;
}

void CDocumentManager::setPathName(const QString &path)
{
    m_strPathName = QFileInfo(path).absoluteFilePath();
    updateTitle();
}

void CDocumentManager::becomeUntitled()
{
    m_strPathName.clear();
    m_doc.SetModifiedFlag(false);
    updateTitle();
}

void CDocumentManager::attachWorkList()
{
    if (m_frame.GetWorkList().document() != &m_doc)
        m_frame.GetWorkList().SetDocument(&m_doc);
}

void CDocumentManager::projectReplaced()
{
    // Another project: its history starts here, and opening it is never undone.
    attachWorkList();
    m_history.restart();
    m_history.editor().replaced();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(m_frame.view()))
        area->viewport()->update();
    updateTitle();
}

void CDocumentManager::updateTitle()
{
    // "[*]" shows the modified mark.
    m_frame.setWindowTitle(title() + QStringLiteral("[*] - ") + kWindowTitle);
    m_frame.setWindowModified(m_doc.IsModified());
}

QString CDocumentManager::askFileName(bool save, const QString &suggested) const
{
    if (m_fnChooseFile)
        return m_fnChooseFile(save, suggested);
    QFileDialog dialog(dialogParent(), QString(), suggested, fileFilter());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace korimo
