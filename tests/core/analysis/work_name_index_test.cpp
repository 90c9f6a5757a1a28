#include "core/analysis/work_name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace korimo;

namespace {

constexpr std::uint32_t kNone = CWorkNameIndex::kNone;

// Names of every length up to a few words, each differing from another in one byte at
// every position: a look-up must tell them apart wherever the difference lies,
// including in the part of a word that overlaps the one before.
std::vector<std::string> namesDifferingInOneByte()
{
    std::vector<std::string> names;
    for (std::size_t length = 0; length <= 20; ++length) {
        const std::string base(length, 'a');
        names.push_back(base);
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = base;
            changed[at] = 'b';
            names.push_back(changed);
        }
    }
    return names;
}

TEST(WorkNameIndexTest, FindsEachNameAtItsFirstWorkAndNoOther)
{
    const std::vector<std::string> distinct = namesDifferingInOneByte();
    // Every name twice, the second copy after all first ones, and "工作" among them.
    std::vector<std::string_view> views(distinct.begin(), distinct.end());
    views.insert(views.end(), distinct.begin(), distinct.end());
    views.push_back("工作");
    const auto count = static_cast<std::uint32_t>(distinct.size());
    const CWorkNameIndex index(views);

    for (std::uint32_t pos = 0; pos < count; ++pos) {
        SCOPED_TRACE("name \"" + distinct[pos] + "\"");
        EXPECT_EQ(index.find(distinct[pos]), pos);
        EXPECT_EQ(index.nameId(pos + count), pos);
        EXPECT_EQ(index.nextSameName(pos), pos + count);
        EXPECT_EQ(index.nextSameName(pos + count), kNone);
        EXPECT_EQ(index.lastOfName(pos), pos + count);
        EXPECT_EQ(index.nameOf(pos + count), distinct[pos]);
        // One byte more is another name (the list holds it up to 20 bytes); a byte
        // the list never uses, anywhere, names nothing.
        const std::string longer = distinct[pos] + "a";
        const auto listed = std::find(distinct.begin(), distinct.end(), longer);
        EXPECT_EQ(index.find(longer), listed == distinct.end()
                                          ? kNone
                                          : static_cast<std::uint32_t>(listed - distinct.begin()));
        EXPECT_EQ(index.find(distinct[pos] + "c"), kNone);
        if (!distinct[pos].empty()) {
            std::string other = distinct[pos];
            other.back() = 'c';
            EXPECT_EQ(index.find(other), kNone);
        }
    }
    EXPECT_EQ(index.find("工作"), 2 * count);
    EXPECT_EQ(index.find("工"), kNone);

    std::vector<std::string_view> wanted = {"工作", "aaaaaaaaab", "none", ""};
    std::vector<std::uint32_t> found(wanted.size());
    index.findAll(wanted, found);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{2 * count, index.find("aaaaaaaaab"), kNone,
                                                 index.find("")}));
    EXPECT_NE(found[1], kNone);
    EXPECT_EQ(found[3], 0u);
}

TEST(WorkNameIndexTest, NamesAreTheSameOnlyByteForByte)
{
    // Only names whose hash tags agree are ever compared, so the comparison is checked
    // on its own: a difference in every byte of every length, the overlapping last word
    // included.
    const std::vector<std::string> names = namesDifferingInOneByte();
    for (const std::string &a : names) {
        for (const std::string &b : names)
            EXPECT_EQ(CWorkNameIndex::sameName(a, b), a == b) << '"' << a << "\" \"" << b << '"';
    }
    EXPECT_TRUE(CWorkNameIndex::sameName("基础工程", std::string("基础工程")));
    EXPECT_FALSE(CWorkNameIndex::sameName("基础工程", "基础工序"));
}

} // namespace
