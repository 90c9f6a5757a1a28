/*
 * Checks one zoom step in each direction from a table of levels: a step stops at 1 and 16, and a
 * level outside that range lands on the nearer end.
 */
#include "core/drawing/zoom_step.h"

#include <gtest/gtest.h>

using namespace korimo;

TEST(ZoomStep, StaysWithinOneAndTheLimit)
{
    struct Case
    {
        std::int16_t zoom, in, out;
    };
    const Case cases[] = {
        {1, 2, 1},    {2, 3, 1},     {15, 16, 14},
        {16, 16, 15}, {0, 1, 1}, // out-of-range values come back into range
        {-5, 1, 1},   {400, 16, 16},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZoomedIn(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomedOut(c.zoom), c.out) << c.zoom;
    }
}
