#pragma once

#include "core/analysis/network_analysis.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/page_geometry.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"

#include <cstdint>
#include <string_view>

namespace korimo {

// The whole road a file takes to the screen: read it, draw its stored results in
// every chart at the screen and the print scale, analyse it and draw again.
// Canvas is made afresh for every drawing. Returns whether the bytes read.
template <typename Canvas> bool OpenAnalyseDraw(std::string_view bytes)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    if (!ProjectFile::read(bytes, doc))
        return false;

    const auto drawEveryChart = [&doc] {
        for (const DisplayMode mode :
             {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
            ViewSettings settings;
            settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
            const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
            for (const PageOutput output : {PageOutput::Screen, PageOutput::Print}) {
                Canvas canvas;
                DrawPage(canvas, doc, settings, page, output);
            }
        }
    };
    drawEveryChart();
    if (AnalyseNetwork(doc).m_status == AnalysisOutcome::Status::Analysed)
        drawEveryChart();
    return true;
}

} // namespace korimo
