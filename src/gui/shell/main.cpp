#include "gui/shell/korimo_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(korimo::CKorimoApp::organisationName());
    QApplication::setApplicationName(korimo::CKorimoApp::applicationName());
    QApplication::setDesktopFileName(QStringLiteral("korimo"));

    korimo::CKorimoApp korimoApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!korimoApp.InitInstance(arguments))
        return 1;
    return QApplication::exec();
}
