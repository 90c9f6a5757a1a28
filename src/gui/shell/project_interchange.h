#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace korimo {

class CDocumentManager;
class CKorimoDoc;
class CMainFrame;

// "导入..." and "导出..." of the menu "网络图(&F)": MS Project XML and CSV through the
// core's interop layer. An import replaces the project like Open does, after the save
// question, and leaves it untitled and modified; its warnings are shown in one dialog.
class CProjectInterchange : public QObject
{
    Q_OBJECT

public:
    // The file a dialog gave (empty: cancelled) and the filter chosen in it.
    struct Choice
    {
        QString path;
        QString filter;
    };
    using FileChooser = std::function<Choice(bool save, const QString &suggested)>;
    using WarningsShower =
        std::function<void(const QString &fileName, const QStringList &warnings)>;

    CProjectInterchange(CKorimoDoc &doc, CMainFrame &frame, CDocumentManager &documents,
                        QObject *parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_fnChooseFile = std::move(chooser); }
    void setWarningsShower(WarningsShower shower) { m_fnShowWarnings = std::move(shower); }

    bool OnFileImport();
    bool OnFileExport();

    static QString xmlFilter();
    static QString csvFilter();

private:
    Choice chooseFile(bool save, const QString &suggested) const;

    CKorimoDoc &m_doc;
    CMainFrame &m_frame;
    CDocumentManager &m_documents;
    FileChooser m_fnChooseFile;
    WarningsShower m_fnShowWarnings;
};

} // namespace korimo
