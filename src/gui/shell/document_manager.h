#pragma once

#include "core/storage/project_io.h"
#include "gui/common/command_target.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

namespace korimo {
class CDocumentHistory;
class CKorimoDoc;

class CMainFrame;
class CRecentFileList;

// Runs New, Open, Save and Save As around the one document: the save question,
// the file dialogs, the password question, error messages with the core's
// reason, the window title and the recent-file list.
class CDocumentManager : public QObject, public CCommandTarget
{
    Q_OBJECT

public:
    // Asks for a file name: for opening (save false) or saving under suggested.
    // An empty answer cancels.
    using FileChooser = std::function<QString(bool save, const QString &suggested)>;
    // Asks for the password of a project file; empty when cancelled.
    using PasswordAsker = std::function<QString()>;

    CDocumentManager(CDocumentHistory &history, CMainFrame &frame, CRecentFileList &recent,
                     std::filesystem::path libraryPath, QObject *parent = nullptr);
    // With a history of its own.
    CDocumentManager(CKorimoDoc &doc, CMainFrame &frame, CRecentFileList &recent,
                     std::filesystem::path libraryPath, QObject *parent = nullptr);
    ~CDocumentManager() override;

    CDocumentHistory &history() const { return m_history; }

    void setFileChooser(FileChooser chooser) { m_fnChooseFile = std::move(chooser); }
    void setPasswordAsker(PasswordAsker asker) { m_fnAskPassword = std::move(asker); }

    // "新建": the save question, then a new project.
    bool OnFileNew();
    // "打开(&O)...": the save question, the file dialog, then the file.
    bool OnFileOpen();
    // Opens a file after the save question (recent files, command line).
    bool OpenDocumentFile(const QString &path);
    // A new, untitled project; the project properties dialog opens first.
    bool OnNewDocument();
    // Opens path into the document; false (with the user told why) on failure.
    bool OnOpenDocument(const QString &path);
    // "保存(&S)" and "另存为(&A)...".
    bool OnFileSave();
    bool OnFileSaveAs();
    // "分析工作": runs the analysis, reports a loop or a week without working days,
    // then refreshes the list and the drawing.
    void OnAnalyse();
    void OnProgressCheck();
    // The save question for a modified project: true when the caller may go on.
    bool SaveModified();

    QString pathName() const { return m_strPathName; }
    // The document now holds a project imported from another format: untitled and
    // modified, so saving asks for a ".dat" name; the list and the view show it.
    void adoptImportedDocument();
    // A project put back from a recovery copy made at copyTime: still modified,
    // under its own name. Its first save to that file asks before overwriting it
    // when the file was changed after the copy was made.
    void adoptRecoveredDocument(const QString &path, const QDateTime &copyTime = {});
    // The document's title: its file name, or "新网络图".
    QString title() const;

    bool OnCommand(int id) override;
    // Undo and redo carry the name of their step.
    bool commandState(int id, CCommandState &state) const override;

    static QString fileFilter();

signals:
    // Both files of the project are on disk as the document holds them.
    void documentSaved();

private:
    bool doSave(const QString &path);
    // Before writing over path: when another program changed it since this editor
    // read or wrote it, asks "文件 X 已被其他程序修改。是否覆盖?"; true to go on.
    bool mayOverwrite(const QString &path);
    void reportLibraryMerge();
    void setPathName(const QString &path);
    void becomeUntitled();
    void attachWorkList();
    void projectReplaced();
    void updateTitle();
    QString askFileName(bool save, const QString &suggested) const;
    QWidget *dialogParent() const;

    std::unique_ptr<CDocumentHistory> m_pOwnHistory;
    CDocumentHistory &m_history;
    CKorimoDoc &m_doc;
    CMainFrame &m_frame;
    CRecentFileList &m_recent;
    std::filesystem::path m_libraryPath;
    QString m_strPathName;
    // What the project and library files held when last read or written here.
    ProjectIo::KnownFiles m_known;
    // The time of the recovery copy the project came from, until its first save.
    QDateTime m_dtRecoveredCopy;
    FileChooser m_fnChooseFile;
    PasswordAsker m_fnAskPassword;
};

} // namespace korimo
