/*
 * Carries out the import and export commands: a file is chosen, its format is settled from the
 * name or else the filter, and InteropFiles reads into or writes from the shared document. Import
 * asks about unsaved changes first, and the document manager adopts the result only after a
 * successful read. Export recomputes the schedule before writing. A cancelled choice returns false
 * silently, while a failed read or write also shows a warning.
 */
#include "gui/shell/project_interchange.h"

#include "core/interop/interop_files.h"
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/dialogs/import_warnings_dlg.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace korimo {

namespace {

std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The text in what needs %1 for the path and %2 for the reason. Both are filled by one arg call,
// so a "%2" inside a file name is not taken for a marker.
void reportFailure(QWidget *parent, const QString &what, const QString &path,
                   const Problem &problem)
{
    ShowMessage(parent, {ApplicationTitle(),
                         what.arg(QDir::toNativeSeparators(path),
                                  QString::fromStdString(problem.message())),
                         QMessageBox::Warning, QMessageBox::Ok});
}

} // namespace

CProjectInterchange::CProjectInterchange(CKorimoDoc &doc, CMainFrame &frame,
                                         CDocumentManager &documents, QObject *parent)
    : QObject(parent), m_doc(doc), m_frame(frame), m_documents(documents)
{
}

QString CProjectInterchange::xmlFilter()
{
    return QStringLiteral("MS Project XML (*.xml)");
}

QString CProjectInterchange::csvFilter()
{
    return QStringLiteral("CSV (*.csv)");
}

bool CProjectInterchange::OnFileImport()
{
    if (!m_documents.SaveModified())
        return false;
    const Choice choice = chooseFile(false, QString());
    if (choice.path.isEmpty())
        return false;
    // The file name decides; the filter counts only when the name gives no format. Then the CSV
    // filter means Csv, and any other filter, even an empty one, means Mspdi.
    const auto format = InteropFiles::formatOfPath(toPath(choice.path))
                            .value_or(choice.filter == csvFilter() ? InteropFiles::Format::Csv
                                                                   : InteropFiles::Format::Mspdi);
    // Resources the file brings are added to the library in memory; the next save
    // writes them with the project.
    const Expected<ImportWarnings> warnings =
        InteropFiles::importFile(format, toPath(choice.path), m_doc, {});
    if (!warnings) {
        reportFailure(&m_frame, QStringLiteral("不能导入文件“%1”:\n%2"), choice.path,
                      warnings.problem());
        return false;
    }
    // Adoption comes before the warnings, so the document manager has already taken over the new
    // project while the warnings are shown.
    m_documents.adoptImportedDocument();
    if (!warnings->empty()) {
        QStringList lines;
        for (const std::string &warning : *warnings)
            lines << QString::fromStdString(warning);
        const QString name = QFileInfo(choice.path).fileName();
        if (m_fnShowWarnings)
            m_fnShowWarnings(name, lines);
        else
            CImportWarningsDlg::show(name, lines, &m_frame);
    }
    if (format == InteropFiles::Format::Csv) {
        // A table may not say when the project starts: the particulars come next, as
        // for a new project, and the schedule is computed from what they say.
        m_frame.routeCommand(cmd::ID_PROJECT_PROPERTIES);
        m_documents.OnAnalyse();
    }
    // Warnings do not make an import fail, and the result of the properties command is not looked
    // at.
    return true;
}

bool CProjectInterchange::OnFileExport()
{
    // Only the last suffix is dropped: a project file named "a.b.c" suggests "a.b.xml".
    const QString stem = m_documents.pathName().isEmpty()
                             ? QStringLiteral("新网络图")
                             : QFileInfo(m_documents.pathName()).completeBaseName();
    Choice choice = chooseFile(true, stem + QStringLiteral(".xml"));
    if (choice.path.isEmpty())
        return false;
    auto format = InteropFiles::formatOfPath(toPath(choice.path));
    // Dat is not exported here, so such a name is treated like one without a format: the filter's
    // extension is appended, not substituted. With the CSV filter "plan" becomes "plan.csv"; with
    // any other it becomes "plan.xml".
    if (!format || *format == InteropFiles::Format::Dat) {
        const bool csv = choice.filter == csvFilter();
        choice.path += csv ? QStringLiteral(".csv") : QStringLiteral(".xml");
        format = csv ? InteropFiles::Format::Csv : InteropFiles::Format::Mspdi;
    }
    // The times, floats and dates written are those of the project as it stands.
    m_documents.OnAnalyse();
    const Outcome written =
        InteropFiles::exportFile(*format, m_doc, toPath(choice.path), TextEncoding::Encoding::Utf8);
    if (!written) {
        reportFailure(&m_frame, QStringLiteral("不能导出文件“%1”:\n%2"), choice.path,
                      written.problem());
        return false;
    }
    return true;
}

CProjectInterchange::Choice CProjectInterchange::chooseFile(bool save,
                                                            const QString &suggested) const
{
    // A chooser that has been set replaces the dialog completely, for import and export alike.
    if (m_fnChooseFile)
        return m_fnChooseFile(save, suggested);
    QFileDialog dialog(&m_frame, QString(), suggested,
                       xmlFilter() + QStringLiteral(";;") + csvFilter());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Export must accept a name that does not exist yet; import takes only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace korimo
