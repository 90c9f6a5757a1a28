#include "single_code_reference.h"

#include <cstdint>

namespace korimo {

std::vector<SingleCodePlacement> PlaceSingleCodeBoxesReference(const WorkList &works)
{
    struct Frame
    {
        std::size_t work;
        std::int64_t column;
        std::size_t next; // the next list position to look at for a successor
    };
    std::vector<bool> placed(works.size(), false);
    std::vector<SingleCodePlacement> placements;
    for (std::size_t root = 0; root < works.size(); ++root) {
        if (works[root].m_nStartNode != 1 || placed[root])
            continue;
        placed[root] = true;
        placements.push_back({root, 0, kNoPredecessor});
        std::vector<Frame> stack{{root, 0, 0}};
        while (!stack.empty()) {
            Frame &top = stack.back();
            // The successors of a box: the works, in list order, whose start node is
            // its end node and that have no box yet.
            while (top.next < works.size() &&
                   (works[top.next].m_nStartNode != works[top.work].m_nEndNode || placed[top.next]))
                ++top.next;
            if (top.next == works.size()) {
                stack.pop_back();
                continue;
            }
            const std::size_t successor = top.next++;
            placed[successor] = true;
            const std::int64_t column = top.column + 1;
            placements.push_back({successor, column, top.work});
            stack.push_back({successor, column, 0});
        }
    }
    return placements;
}

} // namespace korimo
