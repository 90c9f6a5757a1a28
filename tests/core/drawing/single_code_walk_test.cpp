// The single-code chart's walk skips works already drawn without scanning them
// again; it must draw exactly what the former walk drew, call for call, on random
// projects and on the node numbers that made the former walk quadratic.
#include "core/analysis/network_analysis.h"
#include "core/drawing/recording_canvas.h"
#include "core/drawing/single_code_chart.h"
#include "core/generator/project_generator.h"
#include "single_code_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

using namespace korimo;

namespace {

// Every call with its numbers, in drawing order.
std::string Describe(const CRecordingCanvas &canvas)
{
    std::ostringstream out;
    const auto point = [&out](CPoint p) { out << p.x << ',' << p.y << ' '; };
    const auto rect = [&out](const CRect &r) {
        out << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ' ';
    };
    for (const CRecordingCanvas::Entry &entry : canvas.Order()) {
        switch (entry.kind) {
        case CRecordingCanvas::Kind::Line: {
            const auto &line = canvas.Lines()[entry.index];
            out << "L ";
            point(line.from);
            point(line.to);
            point(line.origin);
            out << line.pen.width << ' ' << int(line.pen.color.r)
                << (line.pen == CPen{} ? "" : " p") << '\n';
            break;
        }
        case CRecordingCanvas::Kind::Outline:
        case CRecordingCanvas::Kind::Ellipse: {
            const auto &shape = entry.kind == CRecordingCanvas::Kind::Outline
                                    ? canvas.Outlines()[entry.index]
                                    : canvas.Ellipses()[entry.index];
            out << (entry.kind == CRecordingCanvas::Kind::Outline ? "R " : "E ");
            rect(shape.rect);
            point(shape.origin);
            out << '\n';
            break;
        }
        case CRecordingCanvas::Kind::Text: {
            const auto &text = canvas.Texts()[entry.index];
            out << "T " << text.text << ' ';
            rect(text.rect);
            point(text.origin);
            out << text.flags << '\n';
            break;
        }
        default:
            out << "K " << static_cast<int>(entry.kind) << ' ' << entry.index << '\n';
            break;
        }
    }
    return out.str();
}

void ExpectSameDrawing(const CKorimoDoc &doc, const std::string &what)
{
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    CRecordingCanvas now;
    DrawSingleCodeChart(now, doc, page);
    CRecordingCanvas before;
    DrawSingleCodeChartReference(before, doc, page);
    ASSERT_EQ(now.Order().size(), before.Order().size()) << what;
    EXPECT_EQ(Describe(now), Describe(before)) << what;
}

TEST(SingleCodeWalkTest, DrawsWhatTheFormerWalkDrew)
{
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        CKorimoDoc doc;
        generateProject(doc, 60 + seed * 25, seed);
        ASSERT_EQ(analyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
        ExpectSameDrawing(doc, "analysed, seed " + std::to_string(seed));

        // Crafted node numbers: everything at node 1, and a few nodes shared by many
        // works, with loops among them.
        std::mt19937 random(static_cast<unsigned>(seed));
        for (CGongZuo &work : doc.m_works) {
            work.m_nStartNode = 1;
            work.m_nEndNode = 1;
        }
        ExpectSameDrawing(doc, "every node 1, seed " + std::to_string(seed));
        for (CGongZuo &work : doc.m_works) {
            work.m_nStartNode = static_cast<std::int32_t>(random() % 5);
            work.m_nEndNode = static_cast<std::int32_t>(random() % 5);
        }
        ExpectSameDrawing(doc, "shared nodes, seed " + std::to_string(seed));
    }
}

} // namespace
