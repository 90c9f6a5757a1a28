#include "core/drawing/single_code_chart.h"

#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/title_block.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korimo {

namespace {

constexpr int kColumnPitch = 1800;
constexpr int kRowPitch = 1500;
constexpr int kBoxWidth = 1200;
constexpr int kHalfHeight = 500;
constexpr int kCellHeight = 250;

void DrawBoxKey(CCanvas &dc, const CDraw &draw, int hd)
{
    constexpr int kLeft = 100;
    constexpr int kMiddle = 1700;
    constexpr int kRight = 3300;
    draw.DrawFrame(dc, kLeft, hd - 2100, kRight, hd - 1100);
    draw.DrawLine(dc, kLeft, hd - 1850, kRight, hd - 1850);
    draw.DrawLine(dc, kLeft, hd - 1600, kRight, hd - 1600);
    draw.DrawLine(dc, kLeft, hd - 1350, kRight, hd - 1350);
    draw.DrawLine(dc, kMiddle, hd - 1600, kMiddle, hd - 1100);
    dc.DrawText("工作名称", {kLeft, hd - 2100, kRight, hd - 1850}, kTextCell);
    dc.DrawText("持续时间", {kLeft, hd - 1850, kRight, hd - 1600}, kTextCell);
    dc.DrawText("最早开始时间", {kLeft, hd - 1600, kMiddle, hd - 1350}, kTextCell);
    dc.DrawText("最早结束时间", {kMiddle, hd - 1600, kRight, hd - 1350}, kTextCell);
    dc.DrawText("最迟开始时间", {kLeft, hd - 1350, kMiddle, hd - 1100}, kTextCell);
    dc.DrawText("最迟结束时间", {kMiddle, hd - 1350, kRight, hd - 1100}, kTextCell);
}

// A box's left edge and middle height.
struct BoxOrigin
{
    int x = 0;
    int y = 0;
};

BoxOrigin BoxAt(std::int64_t column, std::int32_t row)
{
    return {ClampLogical(column * kColumnPitch), ClampLogical(std::int64_t{row} * kRowPitch)};
}

void DrawBox(CCanvas &dc, const CDraw &draw, const CGongZuo &work, BoxOrigin at)
{
    const int x = at.x;
    const int y = at.y;
    const int half = kBoxWidth / 2;
    draw.DrawFrame(dc, x, y - kHalfHeight, x + kBoxWidth, y + kHalfHeight);
    draw.DrawLine(dc, x, y - kCellHeight, x + kBoxWidth, y - kCellHeight);
    draw.DrawLine(dc, x, y, x + kBoxWidth, y);
    draw.DrawLine(dc, x, y + kCellHeight, x + kBoxWidth, y + kCellHeight);
    draw.DrawLine(dc, x + half, y, x + half, y + kHalfHeight);
    dc.DrawText(work.m_strName, {x, y - kHalfHeight, x + kBoxWidth, y - kCellHeight}, kTextCell);
    dc.DrawText(std::to_string(work.m_nDuration), {x, y - kCellHeight, x + kBoxWidth, y},
                kTextCell);
    dc.DrawText(std::to_string(work.m_nEarlyStart), {x, y, x + half, y + kCellHeight}, kTextCell);
    dc.DrawText(std::to_string(work.m_nEarlyFinish), {x + half, y, x + kBoxWidth, y + kCellHeight},
                kTextCell);
    dc.DrawText(std::to_string(work.m_nLateStart), {x, y + kCellHeight, x + half, y + kHalfHeight},
                kTextCell);
    dc.DrawText(std::to_string(work.m_nLateFinish),
                {x + half, y + kCellHeight, x + kBoxWidth, y + kHalfHeight}, kTextCell);
}

void DrawConnectorInto(CCanvas &dc, const CDraw &draw, BoxOrigin from, const CGongZuo &successor,
                       BoxOrigin to)
{
    const int half = kBoxWidth / 2;
    if (successor.m_bCritical != 0) {
        const CPenScope critical(dc, kCriticalConnectorPen);
        draw.DrawConnector(dc, from.x + half, from.y, to.x + half, to.y);
    } else {
        draw.DrawConnector(dc, from.x + half, from.y, to.x + half, to.y);
    }
}

// Works by start node number, each group in list order, so a work's successors are
// found without walking the whole list for every box. Works already drawn are
// skipped by pointers that jump over them (a union-find with path halving), so a
// group that many boxes lead into (every node 1, say) is not walked again for
// each of them: the whole walk stays near linear.
class CSuccessorIndex
{
public:
    explicit CSuccessorIndex(const std::vector<const CGongZuo *> &works)
        : m_positionOf(works.size()), m_nextUndrawn(works.size() + 1)
    {
        for (std::size_t i = 0; i < works.size(); ++i)
            m_byStart.emplace_back(works[i]->m_nStartNode, i);
        std::sort(m_byStart.begin(), m_byStart.end());
        for (std::size_t position = 0; position < m_byStart.size(); ++position)
            m_positionOf[m_byStart[position].second] = position;
        for (std::size_t position = 0; position < m_nextUndrawn.size(); ++position)
            m_nextUndrawn[position] = position;
    }

    void MarkDrawn(std::size_t work) { m_nextUndrawn[m_positionOf[work]] = m_positionOf[work] + 1; }

    // The first position from position on whose work is not drawn yet (the size
    // of the index when there is none).
    std::size_t FirstUndrawn(std::size_t position)
    {
        while (m_nextUndrawn[position] != position) {
            m_nextUndrawn[position] = m_nextUndrawn[m_nextUndrawn[position]];
            position = m_nextUndrawn[position];
        }
        return position;
    }

    // Positions into m_byStart of the works starting at node.
    std::pair<std::size_t, std::size_t> StartingAt(std::int32_t node) const
    {
        const auto range = std::equal_range(m_byStart.begin(), m_byStart.end(), node, ByNode{});
        return {static_cast<std::size_t>(range.first - m_byStart.begin()),
                static_cast<std::size_t>(range.second - m_byStart.begin())};
    }

    std::size_t WorkAt(std::size_t position) const { return m_byStart[position].second; }

private:
    struct ByNode
    {
        bool operator()(const std::pair<std::int32_t, std::size_t> &a, std::int32_t node) const
        {
            return a.first < node;
        }
        bool operator()(std::int32_t node, const std::pair<std::int32_t, std::size_t> &a) const
        {
            return node < a.first;
        }
    };

    std::vector<std::pair<std::int32_t, std::size_t>> m_byStart;
    std::vector<std::size_t> m_positionOf;
    std::vector<std::size_t> m_nextUndrawn;
};

class CSingleCodeWalk
{
public:
    CSingleCodeWalk(CCanvas &dc, const CDraw &draw, const WorkList &works)
        : m_dc(dc), m_draw(draw), m_works(PointersTo(works)), m_drawn(m_works.size(), false),
          m_index(m_works)
    {
    }

    void DrawAll()
    {
        for (std::size_t i = 0; i < m_works.size(); ++i) {
            if (m_works[i]->m_nStartNode != 1 || m_drawn[i])
                continue;
            m_drawn[i] = true;
            m_index.MarkDrawn(i);
            DrawBox(m_dc, m_draw, *m_works[i], BoxAt(0, m_works[i]->m_nRow));
            DrawSubtree(i);
        }
    }

private:
    static std::vector<const CGongZuo *> PointersTo(const WorkList &works)
    {
        std::vector<const CGongZuo *> pointers;
        pointers.reserve(works.size());
        for (const CGongZuo &work : works)
            pointers.push_back(&work);
        return pointers;
    }

    struct Frame
    {
        std::size_t work;
        std::int64_t column; // the predecessor's column
        std::size_t next;    // position in the successor index
        std::size_t end;
    };

    Frame FrameOf(std::size_t work, std::int64_t column) const
    {
        const auto [begin, end] = m_index.StartingAt(m_works[work]->m_nEndNode);
        return {work, column, begin, end};
    }

    // Depth first with an explicit stack: successors in list order, each one's whole
    // subtree before the next, however deep the chain.
    void DrawSubtree(std::size_t root)
    {
        std::vector<Frame> stack{FrameOf(root, 0)};
        while (!stack.empty()) {
            Frame &top = stack.back();
            top.next = std::min(m_index.FirstUndrawn(top.next), top.end);
            if (top.next == top.end) {
                stack.pop_back();
                continue;
            }
            const std::size_t successor = m_index.WorkAt(top.next++);
            m_drawn[successor] = true;
            m_index.MarkDrawn(successor);
            const CGongZuo &from = *m_works[top.work];
            const CGongZuo &to = *m_works[successor];
            const std::int64_t column = top.column + 1;
            const BoxOrigin toBox = BoxAt(column, to.m_nRow);
            DrawBox(m_dc, m_draw, to, toBox);
            DrawConnectorInto(m_dc, m_draw, BoxAt(top.column, from.m_nRow), to, toBox);
            stack.push_back(FrameOf(successor, column));
        }
    }

    CCanvas &m_dc;
    const CDraw &m_draw;
    std::vector<const CGongZuo *> m_works;
    std::vector<bool> m_drawn;
    CSuccessorIndex m_index;
};

} // namespace

void DrawSingleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page)
{
    const CDraw draw;
    DrawTitleBlock(dc, doc, page);
    DrawBoxKey(dc, draw, page.m_nDrawableHeight);
    dc.SetWindowOrg({-page.m_nLeftMargin - 100, -page.m_nTopMargin - 600});
    CSingleCodeWalk(dc, draw, doc.m_works).DrawAll();
}

} // namespace korimo
