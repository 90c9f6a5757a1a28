/*
 * Draws the strip at the bottom of a drawing as a two-row grid laid out from the right edge.
 * DrawTitleBlock first gathers all texts in a table, then one loop draws each column's left rule
 * and its two cells. Whatever width remains on the left decides where the project name and the
 * sheet label go.
 */
#include "core/drawing/title_block.h"

#include "core/drawing/draw.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <array>
#include <cstdint>
#include <string>

namespace korimo {

namespace {

constexpr int kColumnWidth = 1600;
constexpr int kColumnCount = 10;
constexpr int kRowHeight = 500;
constexpr CPen kBlockPen{PenStyle::Solid, 40, {128, 128, 128}};

// "%d-%d-%d"; empty when the day lies outside the dates a file can hold.
std::string formatDay(std::int64_t day)
{
    // The range is checked before the conversion, so a long duration that pushes the end date too
    // far leaves an empty cell.
    if (day < OleDate::kMinDay || day > OleDate::kMaxDay)
        return {};
    const OleDate::Ymd ymd = OleDate::ymdFromDay(day);
    return std::to_string(ymd.year) + "-" + std::to_string(ymd.month) + "-" +
           std::to_string(ymd.day);
}

} // namespace

void DrawTitleBlock(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                    std::string_view sheetLabel)
{
    const int wd = page.m_nDrawableWidth;
    const int hd = page.m_nDrawableHeight;
    const int top = hd - 2 * kRowHeight;
    const int middle = hd - kRowHeight;

    // Both stay empty when the document has no usable start date; the grid and captions are still
    // drawn.
    std::string startDate;
    std::string endDate;
    if (const auto start = OleDate::wholeDay(doc.m_dtStart)) {
        startDate = formatDay(*start);
        // The first day counts as a working day, hence the minus one: 10 days from 1 March end on
        // 10 March.
        endDate = formatDay(*start + std::int64_t{doc.m_nTotalDuration} - 1);
    }
    // Columns counted from the right edge: top cell, bottom cell.
    const std::array<std::array<std::string, 2>, kColumnCount> cells{{
        {doc.m_strChecker, doc.m_strReviewer},
        {"校对人", "审核人"},
        {doc.m_strDrafter, ""},
        {"制图人", "制图时间"},
        {std::to_string(doc.m_nTotalDuration) + "天", doc.m_strManager},
        {"总工期", "负责人"},
        {startDate, endDate},
        {"开始时间", "结束时间"},
        {doc.m_strSupervisor, doc.m_strDesignUnit},
        {"监理单位", "设计单位"},
    }};

    const CDraw draw;
    const CPenScope pen(dc, kBlockPen);
    // Zero or negative when the page is no wider than the ten columns; a width of 20000 leaves
    // 20000 - 16000 = 4000.
    const int columnsLeft = wd - kColumnWidth * kColumnCount;
    draw.DrawLine(dc, 0, top, wd, top);
    // Starts at the columns, so the title cell remains one tall cell unless a sheet label splits
    // it below.
    draw.DrawLine(dc, columnsLeft, middle, wd, middle);
    for (int j = 1; j <= kColumnCount; ++j) {
        const int left = wd - kColumnWidth * j;
        const int right = left + kColumnWidth;
        draw.DrawLine(dc, left, top, left, hd);
        // j counts from 1 at the right edge, so the table's first entry is the rightmost column
        // and each value stands right of its caption.
        const auto &column = cells[static_cast<std::size_t>(j - 1)];
        dc.DrawText(column[0], {left, top, right, middle}, kTextCell);
        dc.DrawText(column[1], {left, middle, right, hd}, kTextCell);
    }
    if (columnsLeft > 0 && !sheetLabel.empty()) {
        draw.DrawLine(dc, 0, middle, columnsLeft, middle);
        dc.DrawText(doc.m_strProject, {0, top, columnsLeft, middle}, kTextCell);
        dc.DrawText(sheetLabel, {0, middle, columnsLeft, hd}, kTextCell);
    } else if (columnsLeft > 0) {
        dc.DrawText(doc.m_strProject, {0, top, columnsLeft, hd}, kTextCell);
    } else if (!sheetLabel.empty()) {
        // No title cell: the label takes the empty cell beside "制图时间".
        dc.DrawText(sheetLabel, {wd - 3 * kColumnWidth, middle, wd - 2 * kColumnWidth, hd},
                    kTextCell);
    }
}

} // namespace korimo
