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
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!korimoApp.InitInstance(arguments))
        return 1;
    return QApplication::exec();
}
