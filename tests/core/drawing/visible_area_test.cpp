// A drawing given a visible area draws exactly what the whole drawing draws inside
// that area: only calls that cannot reach the area may go.
#include "core/analysis/network_analysis.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/recording_canvas.h"
#include "core/drawing/sheet_layout.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// Edges count as inside, so a shape that merely touches the area must survive culling. It also
// lets boxes without width or height, such as a single pixel, match.
bool meets(const CRect &box, const CRect &area)
{
    return box.right >= area.left && box.left <= area.right && box.bottom >= area.top &&
           box.top <= area.bottom;
}

// Recorded coordinates are relative to the window origin, while the area is in page coordinates.
// Subtracting the origin converts them: x = 0 under an origin of -200 lies at 200 on the page.
CRect onPage(const CRect &rect, CPoint origin)
{
    return {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
            rect.bottom - origin.y};
}

// The points may come in either order, as lines run in all directions; min and max give a proper
// rectangle, which reach then widens on every side.
CRect around(CPoint a, CPoint b, int reach)
{
    return {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
            std::max(a.y, b.y) + reach};
}

std::string describe(const CRect &r)
{
    std::ostringstream out;
    out << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
    return out.str();
}

// Every call of the recording, in drawing order, that can put ink inside the area
// (page coordinates), written out with all its numbers; origin changes always.
std::vector<std::string> callsMeeting(const CRecordingCanvas &dc, const CRect &area)
{
    using Kind = CRecordingCanvas::Kind;
    std::vector<std::string> calls;
    // Order lists the calls of all kinds in one sequence, and each entry's index points into the
    // list for its kind. Comparing in this order also catches calls that were swapped. A continue
    // inside the switch goes on to the next entry, so a call outside the area adds no string.
    for (const CRecordingCanvas::Entry &entry : dc.Order()) {
        std::ostringstream out;
        switch (entry.kind) {
        case Kind::Line: {
            const auto &line = dc.Lines()[entry.index];
            // A thick line puts ink beyond its end points, half the pen width to each side. The
            // extra 1 covers the half lost by integer division: width 5 gives 2 + 1 = 3.
            const CRect box =
                onPage(around(line.from, line.to, line.pen.width / 2 + 1), line.origin);
            if (!meets(box, area))
                continue;
            out << "line " << describe(around(line.from, line.to, 0)) << " w" << line.pen.width
                << " s" << static_cast<int>(line.pen.style);
            break;
        }
        case Kind::Outline:
        case Kind::Ellipse: {
            const auto &shape = entry.kind == Kind::Outline ? dc.Outlines()[entry.index]
                                                            : dc.Ellipses()[entry.index];
            if (!meets(onPage(shape.rect, shape.origin), area))
                continue;
            out << (entry.kind == Kind::Outline ? "outline " : "ellipse ") << describe(shape.rect);
            break;
        }
        case Kind::Text: {
            const auto &text = dc.Texts()[entry.index];
            if (!meets(onPage(text.rect, text.origin), area))
                continue;
            out << "text " << text.text << ' ' << describe(text.rect) << " f" << text.flags;
            break;
        }
        case Kind::Fill: {
            const auto &fill = dc.Fills()[entry.index];
            if (!meets(onPage(fill.rect, fill.origin), area))
                continue;
            out << "fill " << describe(fill.rect);
            break;
        }
        case Kind::Pixel: {
            const auto &pixel = dc.Pixels()[entry.index];
            if (!meets(onPage(around(pixel.at, pixel.at, 0), pixel.origin), area))
                continue;
            out << "pixel " << pixel.at.x << ',' << pixel.at.y;
            break;
        }
        // Not filtered by area, because an origin change affects every later call. A culled
        // drawing must therefore make the same origin changes as the whole one.
        case Kind::Origin:
            out << "origin " << dc.Origins()[entry.index].x << ',' << dc.Origins()[entry.index].y;
            break;
        }
        calls.push_back(out.str());
    }
    return calls;
}

// Turns on the optional marks for every mode, so that their calls go through the culling as well.
ViewSettings settingsFor(DisplayMode mode)
{
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
    settings.m_bShowFloats = true;
    settings.m_bWavyFreeFloat = true;
    settings.m_bShowGanttFloat = true;
    settings.m_bShowAllPredecessors = true;
    return settings;
}

// The count covers the whole recording, inside the area or not, and so shows how much culling
// saved; the strings hold only what meets the area.
struct Drawn
{
    std::size_t m_nCalls;
    std::vector<std::string> m_inside;
};

// Draws page (sheet < 0) or one sheet, with the area as the visible area or without.
Drawn draw(const CKorimoDoc &doc, const ViewSettings &settings, int sheet, const CRect &area,
           bool culled)
{
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
    CRecordingCanvas dc;
    // Must come before drawing, since the drawing code consults the area as it goes. The unculled
    // run leaves it unset and is filtered only afterwards, by callsMeeting.
    if (culled)
        dc.SetVisibleArea(area);
    if (sheet < 0) {
        DrawPage(dc, doc, settings, page, PageOutput::Screen);
    } else {
        const SheetPlan plan = PlanSheets(doc, settings, page, PageOutput::Print);
        // A plan may hold fewer sheets than the caller asks for, so the index is limited to the
        // last one: sheet 2 of a two-sheet plan becomes sheet 1.
        DrawSheet(dc, doc, settings, page, plan, std::min(sheet, plan.Count() - 1));
    }
    return {dc.Order().size(), callsMeeting(dc, area)};
}

TEST(VisibleAreaTest, CulledDrawingEqualsTheWholeOneInsideTheArea)
{
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    const int w = page.m_nPageWidth;
    // The last area reaches 100 beyond the page on each side, so there culling has next to nothing
    // to remove and must not lose anything.
    const int h = page.m_nPageHeight;
    // Window-sized pieces of the page: corners, middle, thin strips as a scroll uncovers.
    const std::vector<CRect> areas{{0, 0, w / 3, h / 3}, {w / 3, h / 3, 2 * w / 3, 2 * h / 3},
                                   {w / 2, 0, w, h / 4}, {0, h / 2, w, h / 2 + 300},
                                   {w - 400, 0, w, h},   {-100, -100, w + 100, h + 100}};
    const DisplayMode modes[] = {DisplayMode::DoubleCode, DisplayMode::SingleCode,
                                 DisplayMode::Gantt};
    for (const std::uint64_t seed : {1u, 7u, 42u}) {
        CKorimoDoc doc;
        GenerateProject(doc, 400, seed);
        AnalyseNetwork(doc);
        for (const DisplayMode mode : modes) {
            ViewSettings settings = settingsFor(mode);
            // false has to come first: the multi-page settings are written into the shared
            // settings object and stay there until the next mode builds a new one.
            for (const bool multi : {false, true}) {
                if (multi) {
                    settings.m_nPageMode = static_cast<std::int32_t>(PageMode::Multi);
                    settings.m_nSheetsWide = 2;
                }
                for (std::size_t a = 0; a < areas.size(); ++a) {
                    SCOPED_TRACE("seed " + std::to_string(seed) + " mode " +
                                 std::to_string(static_cast<int>(mode)) + " multi " +
                                 std::to_string(multi) + " area " + describe(areas[a]));
                    // Areas 0 to 5 use sheets 0, 1, 2, 0, 1, 2, which spreads the areas over
                    // several sheets without multiplying the runs; -1 selects the single page.
                    const int sheet = multi ? static_cast<int>(a % 3) : -1;
                    const Drawn whole = draw(doc, settings, sheet, areas[a], false);
                    const Drawn culled = draw(doc, settings, sheet, areas[a], true);
                    EXPECT_EQ(culled.m_inside, whole.m_inside);
                    // Equality is allowed, since an area that covers everything leaves nothing to
                    // skip.
                    EXPECT_LE(culled.m_nCalls, whole.m_nCalls);
                }
            }
        }
    }
}

// The whole page of a large network is mostly outside a small window: culling must
// leave out most calls, or the window pays for the whole project.
TEST(VisibleAreaTest, SmallAreaOfALargeProjectDrawsFewCalls)
{
    CKorimoDoc doc;
    GenerateProject(doc, 3000, 3);
    AnalyseNetwork(doc);
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    // A quarter of the width by a quarter of the height is one sixteenth of the page.
    const CRect area{0, 0, page.m_nPageWidth / 4, page.m_nPageHeight / 4};
    for (const DisplayMode mode :
         {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const ViewSettings settings = settingsFor(mode);
        const Drawn whole = draw(doc, settings, -1, area, false);
        const Drawn culled = draw(doc, settings, -1, area, true);
        EXPECT_EQ(culled.m_inside, whole.m_inside);
        // Requires fewer than a tenth of the calls: if the whole page takes 50000, the culled
        // drawing may make at most 4999. Multiplying instead of dividing avoids rounding. The
        // equality check before it matters, because drawing nothing at all would also pass this
        // one.
        EXPECT_LT(culled.m_nCalls * 10, whole.m_nCalls);
    }
}

} // namespace
