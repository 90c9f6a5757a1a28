#include "core/drawing/box_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace korimo;

namespace {

// Boxes of every size, overlapping, many with equal centres, some at the ends of the
// 32-bit range.
std::vector<CIndexBox> mixedBoxes()
{
    std::vector<CIndexBox> boxes;
    std::uint32_t seed = 77;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((seed >> 8) % below);
    };
    for (int i = 0; i < 3000; ++i) {
        const std::int32_t left = next(400) - 100;
        const std::int32_t top = next(300) - 50;
        boxes.push_back({left, top, left + next(i % 10 == 0 ? 300 : 8), top + next(5)});
    }
    boxes.push_back({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    boxes.push_back({INT32_MAX - 5, 0, INT32_MAX, 3});
    return boxes;
}

std::vector<std::vector<std::uint32_t>> answers(const CBoxTree &tree)
{
    std::vector<std::vector<std::uint32_t>> found;
    for (std::int32_t y = -80; y < 280; y += 25) {
        for (std::int32_t x = -150; x < 450; x += 37) {
            const auto meets = [&](const CIndexBox &box) {
                return box.right >= x && box.left <= x + 30 && box.bottom >= y && box.top <= y + 12;
            };
            std::vector<std::uint32_t> out;
            tree.Query(meets, out);
            found.push_back(std::move(out));
        }
    }
    return found;
}

} // namespace

// A list packed later answers every window as the list did and as a tree packed at
// once does: the boxes met, in list order.
TEST(BoxTreePack, APackedListAnswersAsTheList)
{
    CBoxTree list(mixedBoxes(), BoxSearch::Scan);
    EXPECT_FALSE(list.Packed());
    const auto scanned = answers(list);
    list.Pack();
    EXPECT_TRUE(list.Packed());
    EXPECT_EQ(answers(list), scanned);
    const CBoxTree packed(mixedBoxes(), BoxSearch::Tree);
    EXPECT_EQ(answers(packed), scanned);
    list.Pack(); // packing twice changes nothing
    EXPECT_EQ(answers(list), scanned);

    std::size_t met = 0;
    for (const auto &window : scanned)
        met += window.size();
    EXPECT_GT(met, scanned.size()); // windows do meet boxes, several at a time
}
