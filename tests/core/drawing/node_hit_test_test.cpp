/*
 * Checks the conversions between client pixels, network units and nodes that mouse handling on the
 * network rests on. Pixels become network units through a ScreenMapping, EndNodeAt searches a work
 * list for an end node near such a point, and DragRow turns a y coordinate back into a row. An end
 * node lies at x = scale x earliest finish and y = 1000 x row. The tests are independent of one
 * another and fix rounding, strict bounds and behaviour at the 32-bit limits.
 */
#include "core/drawing/node_hit_test.h"
#include "core/model/work_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace korimo;

namespace {

struct NodeWork
{
    const char *name;
    std::int32_t earlyFinish;
    std::int32_t row;
    std::int32_t startNode;
    std::int32_t endNode;
    std::int32_t startRow;
};

// Fills only the fields listed in NodeWork; the others keep what append() gives them. List order
// is kept, which matters because the search returns the first match.
WorkList worksOf(std::initializer_list<NodeWork> rows)
{
    WorkList works;
    for (const NodeWork &r : rows) {
        CGongZuo &work = works.append();
        work.m_strName = r.name;
        work.m_nEarlyFinish = r.earlyFinish;
        work.m_nRow = r.row;
        work.m_nStartNode = r.startNode;
        work.m_nEndNode = r.endNode;
        work.m_nStartRow = r.startRow;
    }
    return works;
}

} // namespace

TEST(NodeHitTest, ClientPixelToNetworkUnits)
{
    struct Case
    {
        const char *what;
        int px, py;
        ScreenMapping mapping;
        NetworkPoint expected;
    };
    const ScreenMapping plain{};
    ScreenMapping zoom2 = plain;
    zoom2.zoom = 2;
    ScreenMapping scrolled = plain;
    scrolled.scrollX = 96;
    scrolled.scrollY = 192;
    ScreenMapping margins = plain;
    margins.leftMargin = 800;
    margins.topMargin = 0;
    ScreenMapping unequal = plain;
    unequal.resolutionY = 120;
    // With the plain mapping 96 pixels span 2000 units, so pixel 1 is -2200 + 20.83, rounded to
    // -2179. At zoom 2 the same 2000 units take 192 pixels.
    const Case cases[] = {
        {"page corner", 0, 0, plain, {-2200, -2200}},
        {"one inch in", 96, 96, plain, {-200, -200}},
        {"rounded to nearest", 1, 2, plain, {-2179, -2158}},
        {"zoom halves the units", 192, 96, zoom2, {-200, -1200}},
        {"scroll position adds", 0, 0, scrolled, {-200, 1800}},
        {"margins move the origin", 96, 96, margins, {-800, 0}},
        {"isotropic: smaller resolution", 96, 96, unequal, {-200, -200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NetworkPointFromClient(c.px, c.py, c.mapping), c.expected) << c.what;
}

TEST(NodeHitTest, EndNodeWithinRadiusFirstInListWins)
{
    // Scale 200 per day: A ends at x 2000 (day 10) in row 1, B at x 2100 in row 1.
    const WorkList works = worksOf({
        {"A", 10, 1, 1, 2, 0},
        {"B", 10, 1, 1, 3, 0},
        {"C", 20, -1, 2, 4, 1},
    });
    struct Case
    {
        NetworkPoint point;
        std::optional<std::int32_t> node;
    };
    // The distance must be below 200 on both axes: 199 off still hits, exactly 200 misses.
    const Case cases[] = {
        {{2000, 1000}, 2},
        {{2199, 1199}, 2}, // just inside on both axes
        {{2200, 1000}, std::nullopt},
        {{2000, 800}, std::nullopt},
        {{1801, 801}, 2},
        {{4000, -1000}, 4}, // negative rows are hit like any other
        {{0, 0}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EndNodeAt(works, 200, c.point), c.node) << c.point.x << "," << c.point.y;
}

TEST(NodeHitTest, HugeFileValuesDoNotOverflow)
{
    const WorkList works = worksOf({{"A", std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min(), 1, 2, 0}});
    EXPECT_EQ(EndNodeAt(works, 400, {0, 0}), std::nullopt);
    // The product exceeds 32 bits, so one factor is widened before multiplying.
    const std::int64_t far = std::int64_t{400} * std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(
        EndNodeAt(works, 400, {far, std::int64_t{1000} * std::numeric_limits<std::int32_t>::min()}),
        2);
}

TEST(NodeHitTest, DragRowTruncatesTowardZero)
{
    // Division by 1000 drops the fraction toward zero, so y from -999 to 999 is row 0. Results
    // outside int32_t are clamped: 2^50 / 1000 is about 1.1e12 and gives the maximum.
    const std::pair<std::int64_t, std::int32_t> cases[] = {
        {1900, 1},
        {2000, 2},
        {999, 0},
        {0, 0},
        {-1, 0},
        {-999, 0},
        {-1000, -1},
        {-1999, -1},
        {-2000, -2},
        {std::int64_t{1} << 50, std::numeric_limits<std::int32_t>::max()},
        {-(std::int64_t{1} << 50), std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto &[y, row] : cases)
        EXPECT_EQ(DragRow(y), row) << y;
}
