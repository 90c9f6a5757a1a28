#include "gui/common/file_name_text.h"
#include "gui/shell/korimo_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(korimo::CKorimoApp::organisationName());
    QApplication::setApplicationName(korimo::CKorimoApp::applicationName());
    QApplication::setDesktopFileName(QStringLiteral("korimo"));

    // Qt's own dialogs (files, printing, preview) speak the interface's language too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    korimo::CKorimoApp korimoApp;
    // The file names as the system gave them: Qt's decoding would replace bytes
    // that are not UTF-8 and so name another file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(korimo::FileNameText(argv[i]));
    if (!korimoApp.InitInstance(arguments))
        return 1;
    return QApplication::exec();
}
