#include "core/drawing/sheet_layout.h"

#include "core/drawing/draw.h"
#include "core/drawing/network_metrics.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/resource_usage.h"
#include "core/drawing/single_code_chart.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <limits>

namespace korimo {

namespace {

// A crafted file can put a row a billion rows down; beyond this many sheets one
// under the other, or this many in all, the rest is not laid out.
constexpr std::int64_t kMaxSheetRows = 1000;
constexpr std::int64_t kMaxSheets = 20000;

constexpr int kNetworkCaption = kRulerCaptionWidth;
constexpr int kGanttCaption = 4000;

// Double-code network: the ruler is 1500 high, row 0 lies 2000 down, a row's
// name reaches 500 above it and its duration 340 below; the title block takes the
// last 1000.
constexpr int kNetworkBodyTop = 1500;
constexpr int kNetworkFirstRowY = kNetworkOriginY;
constexpr int kNetworkRowPitch = kRowPitch;
constexpr int kNetworkRowReach = 500;
// Gantt: 1000 of headings, rows of 400.
constexpr int kGanttHeading = 1000;
constexpr int kGanttRowPitch = 400;
// Below the last Gantt row the curve needs its band: its baseline is 3000 above the
// bottom, its axis top one row below the last row, and this much between them.
constexpr int kCurveBand = 3000;
// Single-code chart: (0, 0) lies at (100, 600), boxes 1200 x 1000 every 1800 x 1500,
// the box key at the lower left from 2100 above the bottom.
constexpr int kChartLeft = 100;
constexpr int kChartTop = 600;
constexpr int kBoxWidth = 1200;
constexpr int kBoxHalfHeight = 500;
constexpr int kColumnPitch = 1800;
constexpr int kBoxRowPitch = 1500;
constexpr int kKeyTop = 2100;
// Of the 600 between two columns, this much of a connector leaving a sheet shows.
constexpr int kColumnGapShown = 300;
constexpr int kTitleBlock = 1000;

std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

std::int64_t largestFinish(const CKorimoDoc &doc)
{
    std::int64_t finish = 0;
    for (const CGongZuo &work : doc.m_works)
        finish = std::max<std::int64_t>(finish, work.m_nEarlyFinish);
    return finish;
}

struct RowRange
{
    std::int64_t m_nFirst = 0;
    std::int64_t m_nLast = 0;
};

RowRange networkRows(const CKorimoDoc &doc)
{
    RowRange range;
    for (const CGongZuo &work : doc.m_works) {
        range.m_nFirst = std::min<std::int64_t>({range.m_nFirst, work.m_nRow, work.m_nStartRow});
        range.m_nLast = std::max<std::int64_t>({range.m_nLast, work.m_nRow, work.m_nStartRow});
    }
    return range;
}

bool curveShown(const CKorimoDoc &doc, const ViewSettings &settings)
{
    if (!settings.m_bShowResourceCurve)
        return false;
    const auto shown = FindShownResource(doc.m_resourceLib);
    if (!shown)
        return false;
    const float peak = CResourceUsage(doc.m_works, shown->m_strCode).Peak();
    return peak > 0.0f;
}

// Row bands of rowsPerSheet rows from first to last; at most maxBands.
std::vector<RowRange> cutRows(RowRange rows, std::int64_t rowsPerSheet,
                              std::int64_t maxBands = kMaxSheetRows)
{
    std::vector<RowRange> bands;
    for (std::int64_t first = rows.m_nFirst;
         first <= rows.m_nLast && static_cast<std::int64_t>(bands.size()) < maxBands;
         first += rowsPerSheet)
        bands.push_back({first, std::min(rows.m_nLast, first + rowsPerSheet - 1)});
    if (bands.empty())
        bands.push_back({rows.m_nFirst, rows.m_nFirst - 1});
    return bands;
}

// Frames of the grid of columns x bands, row by row; with keep, only the cells it
// keeps (at least one sheet stays).
void addSheets(SheetPlan &plan, const std::vector<RowRange> &bands, int columns,
               const auto &frameOf, const std::vector<bool> *keep = nullptr)
{
    plan.m_nColumns = columns;
    plan.m_nRows = static_cast<int>(bands.size());
    const bool keepsAny = keep && std::find(keep->begin(), keep->end(), true) != keep->end();
    for (std::size_t row = 0; row < bands.size(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t cell =
                row * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
            if (keepsAny && !(*keep)[cell])
                continue;
            if (keep && !keepsAny && !plan.m_sheets.empty())
                continue;
            SheetFrame frame = frameOf(column, row);
            frame.m_nNumber = static_cast<int>(plan.m_sheets.size()) + 1;
            frame.m_nColumn = column;
            frame.m_nRow = static_cast<int>(row);
            frame.m_nFirstRow = bands[row].m_nFirst;
            frame.m_nRowCount = bands[row].m_nLast - bands[row].m_nFirst + 1;
            plan.m_sheets.push_back(frame);
        }
    }
}

void planTimeSheets(SheetPlan &plan, const PageGeometry &page, int caption, int columns)
{
    const long long perSheet = std::max(1, page.m_nDrawableWidth - caption);
    plan.m_nTimeWidth = perSheet * columns - std::int64_t{kSheetOverlap} * (columns - 1);
}

SheetFrame timeFrame(const PageGeometry &page, int caption, int column, int columns, int bodyTop,
                     int bodyBottom)
{
    const int wd = page.m_nDrawableWidth;
    SheetFrame frame;
    frame.m_nShiftX = std::int64_t{column} * std::max(1, wd - caption - kSheetOverlap);
    // The first sheet keeps what lies left of day 0 (the start nodes' circles).
    frame.m_body = {column == 0 ? 0 : caption, bodyTop, wd, bodyBottom};
    frame.m_nCutLeft = column > 0 ? caption + kSheetOverlap : 0;
    frame.m_nCutRight = column + 1 < columns ? wd - kSheetOverlap : 0;
    return frame;
}

void planNetwork(SheetPlan &plan, const CKorimoDoc &doc, const PageGeometry &page, int columns)
{
    plan.m_nScale =
        MultiSheetScale(page.m_nDrawableWidth, kNetworkCaption, columns, largestFinish(doc));
    planTimeSheets(plan, page, kNetworkCaption, columns);
    const int bottom = page.m_nDrawableHeight - kTitleBlock;
    const std::vector<RowRange> bands =
        cutRows(networkRows(doc), SheetRowCapacity(DisplayMode::DoubleCode, page));
    addSheets(plan, bands, columns, [&](int column, std::size_t) {
        return timeFrame(page, kNetworkCaption, column, columns, kNetworkBodyTop, bottom);
    });
}

void planGantt(SheetPlan &plan, const CKorimoDoc &doc, const ViewSettings &settings,
               const PageGeometry &page, int columns)
{
    plan.m_nScale =
        MultiSheetScale(page.m_nDrawableWidth, kGanttCaption, columns, largestFinish(doc));
    planTimeSheets(plan, page, kGanttCaption, columns);
    const auto works = static_cast<std::int64_t>(doc.m_works.size());
    const std::int64_t capacity = SheetRowCapacity(DisplayMode::Gantt, page);
    std::vector<RowRange> bands;
    if (works > 0)
        bands = cutRows({0, works - 1}, capacity);
    const bool curve = curveShown(doc, settings);
    if (curve) {
        // The curve goes under the last rows when its band fits there, else on sheets
        // of its own.
        const std::int64_t curveRows =
            (page.m_nDrawableHeight - 3000 - kCurveBand) / kGanttRowPitch - 1;
        const std::int64_t lastRows =
            bands.empty() ? 0 : bands.back().m_nLast - bands.back().m_nFirst + 1;
        if (bands.empty() || lastRows > curveRows)
            bands.push_back({works, works - 1});
    }
    if (bands.empty())
        bands.push_back({0, -1});
    const int bodyBottom = page.m_nDrawableHeight - kTitleBlock;
    const std::size_t lastBand = bands.size() - 1;
    addSheets(plan, bands, columns, [&](int column, std::size_t band) {
        SheetFrame frame =
            timeFrame(page, kGanttCaption, column, columns, kGanttHeading, bodyBottom);
        frame.m_bResourceCurve = curve && band == lastBand;
        return frame;
    });
}

void planSingleCode(SheetPlan &plan, const CKorimoDoc &doc, const PageGeometry &page)
{
    const int wd = page.m_nDrawableWidth;
    const int hd = page.m_nDrawableHeight;
    const std::int64_t perSheet =
        std::max<std::int64_t>(1, (wd - kChartLeft - kBoxWidth) / kColumnPitch + 1);
    std::int64_t lastColumn = 0;
    RowRange rows;
    const std::vector<SingleCodePlacement> placements = PlaceSingleCodeBoxes(doc.m_works);
    for (const SingleCodePlacement &placement : placements) {
        lastColumn = std::max(lastColumn, placement.m_nColumn);
        const std::int32_t row = doc.m_works[placement.m_nWork].m_nRow;
        rows.m_nFirst = std::min<std::int64_t>(rows.m_nFirst, row);
        rows.m_nLast = std::max<std::int64_t>(rows.m_nLast, row);
    }
    // The chart is as wide as its deepest chain: "宽 N 页" does not apply, and the
    // columns are not capped at N's range, so every box has a sheet.
    const int columns =
        static_cast<int>(std::min<std::int64_t>(ceilDiv(lastColumn + 1, perSheet), kMaxSheetRows));
    plan.m_nScale = 1;
    const std::int64_t rowsPerSheet = SheetRowCapacity(DisplayMode::SingleCode, page);
    const std::vector<RowRange> bands =
        cutRows(rows, rowsPerSheet, std::max<std::int64_t>(1, kMaxSheets / columns));
    // Only sheets that carry a box or a connector's run are printed: a deep chain
    // stepping down leaves most of the grid empty.
    const auto bandCount = static_cast<std::int64_t>(bands.size());
    std::vector<bool> used(static_cast<std::size_t>(bandCount * columns), false);
    const auto bandOf = [&](std::int64_t row) {
        return std::clamp<std::int64_t>((row - rows.m_nFirst) / rowsPerSheet, 0, bandCount - 1);
    };
    const auto columnOf = [&](std::int64_t column) {
        return std::clamp<std::int64_t>(column / perSheet, 0, columns - 1);
    };
    const auto mark = [&](std::int64_t column, std::int64_t fromRow, std::int64_t toRow) {
        const std::int64_t first = bandOf(std::min(fromRow, toRow));
        const std::int64_t last = bandOf(std::max(fromRow, toRow));
        for (std::int64_t band = first; band <= last; ++band)
            used[static_cast<std::size_t>(band * columns + columnOf(column))] = true;
    };
    for (const SingleCodePlacement &placement : placements) {
        const std::int32_t row = doc.m_works[placement.m_nWork].m_nRow;
        mark(placement.m_nColumn, row, row);
        if (placement.m_nPredecessor != kNoPredecessor)
            mark(placement.m_nColumn - 1, doc.m_works[placement.m_nPredecessor].m_nRow, row);
    }
    addSheets(
        plan, bands, columns,
        [&](int column, std::size_t) {
            SheetFrame frame;
            frame.m_nShiftX = column * perSheet * kColumnPitch;
            // The body ends before the next sheet's first column, so no box is cut.
            frame.m_body = {
                0, 0,
                std::min<int>(
                    wd, static_cast<int>(kChartLeft + perSheet * kColumnPitch - kColumnGapShown)),
                hd - kKeyTop - 50};
            return frame;
        },
        &used);
}

} // namespace

std::string SheetLabel(int number, int count)
{
    return "第 " + std::to_string(number) + " 张 共 " + std::to_string(count) + " 张";
}

int MultiSheetScale(int drawableWidth, int captionWidth, int sheetsWide,
                    std::int64_t largestEarlyFinish)
{
    const long long sheets = std::clamp(sheetsWide, kMinSheetsWide, kMaxSheetsWide);
    const long long perSheet = std::max(1, drawableWidth - captionWidth);
    const long long room = perSheet * sheets - kSheetOverlap * (sheets - 1);
    // As the one-page rule: the project rounded down to tens of days and widened by 20.
    return PrintScale(
        static_cast<int>(std::min<long long>(room + 2000, std::numeric_limits<int>::max())),
        largestEarlyFinish);
}

std::int64_t SheetRowCapacity(DisplayMode mode, const PageGeometry &page)
{
    const std::int64_t hd = page.m_nDrawableHeight;
    std::int64_t rows = 1;
    switch (mode) {
    case DisplayMode::DoubleCode:
        rows = (hd - kTitleBlock - kNetworkRowReach - kNetworkFirstRowY) / kNetworkRowPitch + 1;
        break;
    case DisplayMode::Gantt:
        rows = (hd - kTitleBlock - kGanttHeading) / kGanttRowPitch;
        break;
    case DisplayMode::SingleCode:
        rows = (hd - kKeyTop - 100 - kChartTop - kBoxHalfHeight) / kBoxRowPitch + 1;
        break;
    }
    return std::max<std::int64_t>(rows, 1);
}

SheetPlan PlanSheets(const CKorimoDoc &doc, const ViewSettings &settings, const PageGeometry &page,
                     PageOutput output)
{
    SheetPlan plan;
    const auto mode = static_cast<DisplayMode>(settings.m_nDisplayMode);
    const bool known = mode == DisplayMode::DoubleCode || mode == DisplayMode::SingleCode ||
                       mode == DisplayMode::Gantt;
    if (settings.m_nPageMode != static_cast<std::int32_t>(PageMode::Multi) || !known) {
        plan.m_nScale = ChooseScale(doc, page, output);
        plan.m_nTimeWidth = page.m_nDrawableWidth - kNetworkCaption;
        plan.m_sheets.push_back(SheetFrame{});
        plan.m_sheets.back().m_body = {0, 0, page.m_nDrawableWidth, page.m_nDrawableHeight};
        return plan;
    }
    plan.m_bMulti = true;
    const int columns = std::clamp<int>(settings.m_nSheetsWide, kMinSheetsWide, kMaxSheetsWide);
    switch (mode) {
    case DisplayMode::DoubleCode:
        planNetwork(plan, doc, page, columns);
        break;
    case DisplayMode::Gantt:
        planGantt(plan, doc, settings, page, columns);
        break;
    case DisplayMode::SingleCode:
        planSingleCode(plan, doc, page);
        break;
    }
    return plan;
}

PixelSize SheetTiling::Total(const SheetPlan &plan) const
{
    const auto extent = [this](int count, int size) {
        return count <= 0 ? 0 : count * size + (count - 1) * m_nGap;
    };
    return {extent(plan.m_nColumns, m_sheet.m_nWidth), extent(plan.m_nRows, m_sheet.m_nHeight)};
}

PixelSize SheetTiling::Origin(const SheetPlan &plan, int index) const
{
    if (index < 0 || index >= plan.Count())
        return {};
    const SheetFrame &frame = plan.m_sheets[static_cast<std::size_t>(index)];
    return {frame.m_nColumn * (m_sheet.m_nWidth + m_nGap),
            frame.m_nRow * (m_sheet.m_nHeight + m_nGap)};
}

int SheetTiling::SheetAt(const SheetPlan &plan, int x, int y) const
{
    if (x < 0 || y < 0 || m_sheet.m_nWidth <= 0 || m_sheet.m_nHeight <= 0)
        return -1;
    const int column = x / (m_sheet.m_nWidth + m_nGap);
    const int row = y / (m_sheet.m_nHeight + m_nGap);
    if (x - column * (m_sheet.m_nWidth + m_nGap) >= m_sheet.m_nWidth ||
        y - row * (m_sheet.m_nHeight + m_nGap) >= m_sheet.m_nHeight || column >= plan.m_nColumns ||
        row >= plan.m_nRows)
        return -1;
    // Sheets are kept row by row, column by column; a grid cell may have none.
    const auto found =
        std::lower_bound(plan.m_sheets.begin(), plan.m_sheets.end(), std::make_pair(row, column),
                         [](const SheetFrame &frame, const std::pair<int, int> &at) {
                             return std::make_pair(frame.m_nRow, frame.m_nColumn) < at;
                         });
    if (found == plan.m_sheets.end() || found->m_nRow != row || found->m_nColumn != column)
        return -1;
    return static_cast<int>(found - plan.m_sheets.begin());
}

int RulerBandHeight(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::DoubleCode:
        return kNetworkBodyTop;
    case DisplayMode::Gantt:
        return kGanttHeading;
    case DisplayMode::SingleCode:
        break;
    }
    return 0;
}

void DrawCutMarks(CCanvas &dc, const SheetFrame &sheet, const PageGeometry &page)
{
    constexpr int kReach = 150;
    const CDraw draw;
    const int hd = page.m_nDrawableHeight;
    for (const int x : {sheet.m_nCutLeft, sheet.m_nCutRight}) {
        if (x <= 0)
            continue;
        draw.DrawLine(dc, x, -kReach, x, kReach);
        draw.DrawLine(dc, x, hd - kReach, x, hd + kReach);
    }
}

} // namespace korimo
