// Any bytes as a project file, drawn in every chart through the QPainter canvas
// onto an SVG page in memory (before and after an analysis), so crafted values
// reach the canvas that the editor, printing and korimo-cli draw with.
#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"
#include "core/storage/project_file.h"
#include "gui/canvas/page_renderer.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>
#include <string_view>

using namespace korimo;

namespace {

void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_svg_canvas";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

void drawEveryChart(const CKorimoDoc &doc)
{
    for (const DisplayMode mode :
         {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        ViewSettings settings;
        settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
        const PageSource source{doc, settings, kDefaultPaper};
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        static_cast<void>(RenderPageSvg(source, buffer));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureGuiApplication();
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    // Large inputs are drawn by the other targets; the canvas is for values, not size.
    if (size > 1 << 20 ||
        !ProjectFile::read(std::string_view(reinterpret_cast<const char *>(data), size), doc))
        return 0;
    drawEveryChart(doc);
    if (AnalyseNetwork(doc).m_status == AnalysisOutcome::Status::Analysed)
        drawEveryChart(doc);
    return 0;
}
