#include "core/drawing/double_code_network.h"
#include "core/drawing/node_hit_test.h"
#include "core/model/work_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

using namespace korimo;

namespace {

// Works with end nodes crowded on few days and rows (so that several lie under one
// point and the first in list order must win), some on negative rows, some with file
// values far beyond any page, each with its own node number.
WorkList crowdedWorks()
{
    WorkList works;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((seed >> 8) % below);
    };
    for (std::int32_t i = 0; i < 400; ++i) {
        CGongZuo &work = works.append();
        work.m_strName = "W" + std::to_string(i);
        work.m_nEarlyStart = next(20);
        work.m_nEarlyFinish = work.m_nEarlyStart + next(6);
        work.m_nRow = next(12) - 4;
        work.m_nStartRow = next(12) - 4;
        work.m_nStartNode = 2 * i + 1;
        work.m_nEndNode = 2 * i + 2;
        // Every fifth names an earlier work, so the index also holds dummy arrows.
        if (i % 5 == 4)
            work.m_strPredecessors = "W" + std::to_string(next(static_cast<std::uint32_t>(i)));
    }
    CGongZuo &far = works.append();
    far.m_strName = "far";
    far.m_nEarlyFinish = std::numeric_limits<std::int32_t>::max();
    far.m_nRow = std::numeric_limits<std::int32_t>::min();
    far.m_nEndNode = 9000;
    return works;
}

} // namespace

// Through the index, the node under every point is the one the walk over all works
// finds: the same first work in list order, none where there is none.
TEST(IndexedNodeHitTest, FindsWhatTheWalkOverAllWorksFinds)
{
    const WorkList works = crowdedWorks();
    int hits = 0;
    for (const BoxSearch search : {BoxSearch::Tree, BoxSearch::Scan}) {
        const CNetworkIndex index(works, search);
        for (const std::int32_t scale : {200, 400, 1}) {
            for (std::int64_t y = -5200; y <= 8200; y += 70) {
                for (std::int64_t x = -600; x <= 20 * scale + 600; x += 90) {
                    const NetworkPoint point{x, y};
                    const std::optional<std::int32_t> node = EndNodeAt(works, scale, point);
                    ASSERT_EQ(EndNodeAt(works, index, scale, point), node)
                        << "scale " << scale << " at " << x << "," << y;
                    hits += node ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(hits, 1000); // the points do meet nodes, crowded ones included
}

// A node whose file values put it beyond where drawing positions are clamped is still
// found, and an index of other works is not trusted.
TEST(IndexedNodeHitTest, FarNodesAndStaleIndexes)
{
    const WorkList works = crowdedWorks();
    const CNetworkIndex index(works, BoxSearch::Tree);
    const std::int64_t farX = std::int64_t{400} * std::numeric_limits<std::int32_t>::max();
    const NetworkPoint farPoint{farX,
                                std::int64_t{1000} * std::numeric_limits<std::int32_t>::min()};
    EXPECT_EQ(EndNodeAt(works, index, 400, farPoint), 9000);

    WorkList fewer = crowdedWorks();
    fewer.removeAt(0); // the index still counts the first work
    const NetworkPoint onFirst{std::int64_t{200} * works[0].m_nEarlyFinish,
                               std::int64_t{1000} * works[0].m_nRow};
    EXPECT_EQ(EndNodeAt(fewer, index, 200, onFirst), EndNodeAt(fewer, 200, onFirst));
}
