#include "core/drawing/double_code_network.h"
#include "core/editing/node_move.h"
#include "core/model/work_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// A chain of works on a few rows, each after the one before it and some also after
// one further back, so that moving a node moves dummy arrows of other works too.
WorkList linkedWorks()
{
    WorkList works;
    for (std::int32_t i = 0; i < 300; ++i) {
        CGongZuo &work = works.append();
        work.m_strName = "W" + std::to_string(i);
        work.m_nEarlyStart = 2 * i;
        work.m_nEarlyFinish = 2 * i + 3;
        work.m_nDelay = i % 7 == 0 ? 1 : 0;
        work.m_nStartRow = i % 9;
        work.m_nRow = (i + 1) % 9;
        work.m_nStartNode = i + 1;
        work.m_nEndNode = i + 2;
        if (i > 0) {
            const std::string previous = "W" + std::to_string(i - 1);
            work.m_strPredecessors =
                i > 5 && i % 3 == 0 ? "W" + std::to_string(i - 5) + "," + previous : previous;
            work.m_strFinalPred = previous;
        }
    }
    return works;
}

// What every window of a grid finds, at two scales.
std::vector<std::vector<std::uint32_t>> meetings(const CNetworkIndex &index)
{
    std::vector<std::vector<std::uint32_t>> found;
    for (const int scale : {200, 40}) {
        for (std::int64_t row = -3; row < 40; row += 4) {
            for (std::int64_t x = -2000; x < 650 * scale; x += 1500)
                found.push_back(index.WorksMeeting(scale, {x, x + 1200, row, row + 2}));
        }
    }
    return found;
}

} // namespace

// After nodes move to other rows, the relocated index finds in every window what an
// index made afresh for the moved works finds; the dummy arrows it keeps are the same.
TEST(NetworkIndexRelocate, FindsWhatAFreshIndexFinds)
{
    for (const BoxSearch search : {BoxSearch::Tree, BoxSearch::Scan}) {
        WorkList works = linkedWorks();
        CNetworkIndex kept(works, search);
        const std::vector<std::vector<std::uint32_t>> before = meetings(kept);
        for (const auto &[node, row] : {std::pair{4, 30}, std::pair{120, -12}, std::pair{299, 17}})
            ASSERT_TRUE(MoveNodeToRow(works, node, row));
        kept.Relocate(works);
        const CNetworkIndex fresh(works, search);
        ASSERT_EQ(kept.WorkCount(), fresh.WorkCount());
        for (std::size_t i = 0; i < works.size(); ++i) {
            const auto a = kept.DummyPredecessors(i);
            const auto b = fresh.DummyPredecessors(i);
            ASSERT_EQ(std::vector(a.begin(), a.end()), std::vector(b.begin(), b.end())) << i;
        }
        const std::vector<std::vector<std::uint32_t>> after = meetings(kept);
        EXPECT_EQ(after, meetings(fresh));
        EXPECT_NE(after, before); // the moves did change what some windows meet
    }
}

// Handed other works than it was made for, an index makes itself anew.
TEST(NetworkIndexRelocate, OtherWorksRebuildTheIndex)
{
    const WorkList works = linkedWorks();
    WorkList fewer = linkedWorks();
    fewer.removeAt(fewer.size() - 1);
    CNetworkIndex index(works, BoxSearch::Tree);
    index.Relocate(fewer);
    EXPECT_EQ(index.WorkCount(), fewer.size());
    EXPECT_EQ(meetings(index), meetings(CNetworkIndex(fewer, BoxSearch::Tree)));
}
