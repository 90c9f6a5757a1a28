/*
 * Moves a network node to another row and checks which works follow. A work's row belongs to its
 * end node and its start row to its start node, so MoveNodeToRow is expected to write each field
 * only where that node number matches, and to return whether anything changed.
 */
#include "core/editing/node_move.h"
#include "core/model/work_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

using namespace korimo;

namespace {

struct NodeWork
{
    const char *name;
    std::int32_t row;
    std::int32_t startNode;
    std::int32_t endNode;
    std::int32_t startRow;
};

WorkList worksOf(std::initializer_list<NodeWork> rows)
{
    WorkList works;
    for (const NodeWork &r : rows) {
        CGongZuo &work = works.append();
        work.m_strName = r.name;
        work.m_nRow = r.row;
        work.m_nStartNode = r.startNode;
        work.m_nEndNode = r.endNode;
        work.m_nStartRow = r.startRow;
    }
    return works;
}

} // namespace

TEST(NodeMove, MoveNodeChangesOnlyWorksAtThatNode)
{
    WorkList works = worksOf({
        {"A", 0, 1, 2, 0}, // ends at 2
        {"B", 1, 2, 3, 0}, // starts at 2
        {"C", 2, 1, 3, 0}, // elsewhere
        {"D", 3, 2, 2, 3}, // both ends at 2 (unanalysed edits can do this)
    });
    // A takes row 4 through its end and B through its start, D takes it in both fields, and C,
    // between nodes 1 and 3, keeps its values.
    EXPECT_TRUE(MoveNodeToRow(works, 2, 4));
    EXPECT_EQ(works[0].m_nRow, 4);
    EXPECT_EQ(works[0].m_nStartRow, 0);
    EXPECT_EQ(works[1].m_nRow, 1);
    EXPECT_EQ(works[1].m_nStartRow, 4);
    EXPECT_EQ(works[2].m_nRow, 2);
    EXPECT_EQ(works[2].m_nStartRow, 0);
    EXPECT_EQ(works[3].m_nRow, 4);
    EXPECT_EQ(works[3].m_nStartRow, 4);

    EXPECT_FALSE(MoveNodeToRow(works, 2, 4)); // already there
    EXPECT_FALSE(MoveNodeToRow(works, 99, 0));
}
