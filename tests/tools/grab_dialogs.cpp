// grab_dialogs OUT_DIR: pictures of the editor's dialogs, filled with a sample
// project, for a look by eye after a layout change. Runs without a display.

#include "core/model/korimo_doc.h"
#include "core/settings/display_settings.h"
#include "core/settings/project_properties.h"
#include "gui/dialogs/display_dlg.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "gui/dialogs/resource_dlg.h"
#include "gui/dialogs/rest_day_dlg.h"
#include "support/sample_project.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cstdio>

using namespace korimo;

namespace {

// Renders one dialog to a PNG in out; a failed save is reported on stderr and returned as false,
// leaving the caller to carry on.
bool grab(QWidget &dialog, const QDir &out, const char *name)
{
    dialog.show();
    const QString path = out.filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
    const bool saved = dialog.grab().toImage().save(path);
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                 qPrintable(path));
    return saved;
}

} // namespace

// Exits with 2 on wrong usage, 1 when the folder or at least one picture could not be written, and
// 0 otherwise.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: grab_dialogs OUT_DIR\n");
        return 2;
    }
    // QApplication picks its platform plugin while being constructed, so the default must be in
    // the environment before that; a non-empty value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "grab_dialogs: cannot create %s\n", argv[1]);
        return 1;
    }
    CKorimoDoc doc;
    fillSampleProject(doc);
    CProjectDlg project(ProjectPropertiesOf(doc));
    CDisplayDlg display(DisplaySettingsRules::shown(ViewSettings{}, doc));
    CRestDayDlg restDays(doc);
    CResourceDlg resources(doc);
    bool all = grab(project, out, "project_dlg");
    // grab stands left of && so that it runs even after an earlier failure: if project_dlg fails,
    // the other three are still tried and all stays false.
    all = grab(display, out, "display_dlg") && all;
    all = grab(restDays, out, "rest_day_dlg") && all;
    all = grab(resources, out, "resource_dlg") && all;
    return all ? 0 : 1;
}
