// Any bytes as a project file, then the whole road a file takes to the screen:
// analyse it and draw all three charts, at the screen and the print scale, so
// crafted values reach every pass and every drawing.
#include "core/analysis/network_analysis.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/recording_canvas.h"
#include "core/model/korimo_doc.h"
#include "core/model/project_file.h"

#include <cstdint>
#include <string_view>

namespace {

void drawEveryChart(const CKorimoDoc &doc)
{
    for (const DisplayMode mode : {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        ViewSettings settings;
        settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
        const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
        for (const PageOutput output : {PageOutput::Screen, PageOutput::Print}) {
            CRecordingCanvas canvas;
            DrawPage(canvas, doc, settings, page, output);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    if (!ProjectFile::read(bytes, doc))
        return 0;
    // Stored results are drawn as they are, and again after a fresh analysis.
    drawEveryChart(doc);
    if (analyseNetwork(doc).m_status == AnalysisOutcome::Status::Analysed)
        drawEveryChart(doc);
    return 0;
}
