/*
 * Merges three versions of the resource library: the common base, the list edited here and the
 * list now on disk. A change made on one side is kept; where both sides changed an entry
 * differently, the disk version wins and the code is reported in keptFromDisk. Entries are matched
 * by code, and repeated codes by their occurrence. The tests write lists in a shorthand and turn
 * the merged result back into it for comparison.
 */
#include "core/storage/library_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

// Entries are written as "CODE" (name "n") or "CODE=name" for short.
ResourceList entries(std::vector<std::string> shorthands)
{
    ResourceList list;
    for (const std::string &shorthand : shorthands) {
        const std::size_t equals = shorthand.find('=');
        // Without an equals sign the position is npos, so substr takes the whole shorthand as the
        // code.
        const std::string code = shorthand.substr(0, equals);
        const std::string name = equals == std::string::npos ? "n" : shorthand.substr(equals + 1);
        list.push_back({code, name, "个", 1.0f, "人工", 1.0f});
    }
    return list;
}

// Shows just code and name; differences in the other fields need a test of their own.
std::vector<std::string> shorthandsOf(const ResourceList &list)
{
    std::vector<std::string> shorthands;
    for (const ResourceUse &entry : list)
        shorthands.push_back(entry.m_strName == "n" ? entry.m_strCode
                                                    : entry.m_strCode + "=" + entry.m_strName);
    return shorthands;
}

TEST(LibraryMerge, KeepsOneSidedChangesAndTheFileOnConflicts)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> base, mine, disk, merged, kept;
    };
    // A deletion here loses against a change there, so A=y comes back and A is reported. In the
    // emptied file, A was in the base and goes, while B is new here and stays. With duplicate
    // codes the second A here is matched to the second A of the base, so its new name is a
    // one-sided change.
    const std::vector<Case> cases = {
        {"nothing changed", {"A", "B"}, {"A", "B"}, {"A", "B"}, {"A", "B"}, {}},
        {"added here", {"A"}, {"A", "B"}, {"A"}, {"A", "B"}, {}},
        {"added there", {"A"}, {"A"}, {"A", "C"}, {"A", "C"}, {}},
        {"added on both sides", {"A"}, {"A", "B"}, {"A", "C"}, {"A", "B", "C"}, {}},
        {"added here first", {"A"}, {"B", "A"}, {"A", "C"}, {"B", "A", "C"}, {}},
        {"changed here", {"A", "B"}, {"A=x", "B"}, {"A", "B"}, {"A=x", "B"}, {}},
        {"changed there", {"A", "B"}, {"A", "B"}, {"A", "B=y"}, {"A", "B=y"}, {}},
        {"same change on both", {"A"}, {"A=x"}, {"A=x"}, {"A=x"}, {}},
        {"changed on both", {"A", "B"}, {"A=x", "B"}, {"A=y", "B"}, {"A=y", "B"}, {"A"}},
        {"added differently on both", {}, {"A=x"}, {"A=y"}, {"A=y"}, {"A"}},
        {"deleted here", {"A", "B"}, {"B"}, {"A", "B"}, {"B"}, {}},
        {"deleted there", {"A", "B"}, {"A", "B"}, {"B"}, {"B"}, {}},
        {"deleted here, changed there", {"A", "B"}, {"B"}, {"A=y", "B"}, {"A=y", "B"}, {"A"}},
        {"changed here, deleted there", {"A", "B"}, {"A=x", "B"}, {"B"}, {"B"}, {"A"}},
        {"file emptied by hand", {"A"}, {"A", "B"}, {}, {"B"}, {}},
        {"file order wins", {"A", "B"}, {"B", "A"}, {"A", "B"}, {"A", "B"}, {}},
        {"duplicate codes by occurrence", {"A", "A"}, {"A", "A=x"}, {"A", "A"}, {"A", "A=x"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LibraryMergeResult result =
            MergeLibraries(entries(c.base), entries(c.mine), entries(c.disk));
        EXPECT_EQ(shorthandsOf(result.merged), c.merged);
        EXPECT_EQ(result.keptFromDisk, c.kept);
    }
}

TEST(LibraryMerge, ComparesEveryFieldAndNaNEqualsItself)
{
    ResourceList base = entries({"A"});
    // A NaN is unequal to itself under ==. Compared that way, the untouched entry here would count
    // as changed and A would be reported as a conflict.
    base[0].m_fPrice = std::numeric_limits<float>::quiet_NaN();
    ResourceList mine = base;
    ResourceList disk = base;
    disk[0].m_fAmount = 0.0f; // the show flag switched off in the other editor
    const LibraryMergeResult result = MergeLibraries(base, mine, disk);
    ASSERT_EQ(result.merged.size(), 1u);
    EXPECT_EQ(result.merged[0].m_fAmount, 0.0f);
    EXPECT_TRUE(result.keptFromDisk.empty());
}

} // namespace
