/*
 * Checks how a predecessor text is cut into names and how a name is looked up in a work list. Both
 * forms of the split run over one table, so they must agree on each text.
 */
#include "core/analysis/predecessor_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

using Names = std::vector<std::string>;

struct SplitCase
{
    const char *text;
    Names names;
};

TEST(PredecessorTextTest, SplitsAtBothCommasKeepingEmptyAndUntrimmedNames)
{
    // A comma ends a name, so "A,,B" has an empty one in the middle, while nothing after a final
    // comma counts: "," gives one empty name, not two.
    const SplitCase cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A,B", {"A", "B"}},
        {"A，B", {"A", "B"}},
        {"A，B,", {"A", "B"}},
        {",A", {"", "A"}},
        {"A,,B", {"A", "", "B"}},
        {"A, B", {"A", " B"}},
        {",", {""}},
        {"，，", {"", ""}},
        {"A,A", {"A", "A"}},
        {"土方开挖，垫层", {"土方开挖", "垫层"}},
        // Bytes of other characters around a full-width comma stay whole.
        {"\xEF\xBC\x8D,\xEF\xBC", {"\xEF\xBC\x8D", "\xEF\xBC"}},
    };
    for (const SplitCase &c : cases) {
        EXPECT_EQ(PredecessorText::split(c.text), c.names) << '"' << c.text << '"';
        const auto views = PredecessorText::splitViews(c.text);
        EXPECT_EQ(Names(views.begin(), views.end()), c.names) << '"' << c.text << '"';
    }
}

TEST(PredecessorTextTest, ResolveFindsEveryWorkOfTheNameInListOrder)
{
    WorkList works;
    for (const char *name : {"X", "A", "X", "", "x"})
        works.append().m_strName = name;

    const auto xs = PredecessorText::resolve(works, "X");
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0], works.at(0));
    EXPECT_EQ(xs[1], works.at(2));

    // The empty name is a name like others: it finds the work at position 3.
    const auto empty = PredecessorText::resolve(works, "");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0], works.at(3));

    EXPECT_TRUE(PredecessorText::resolve(works, " X").empty());
}

} // namespace
