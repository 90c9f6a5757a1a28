// The rows of the progress check's table and what typing in them does.
#include "core/progress/progress_fixture.h"
#include "core/progress/progress_table.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korimo;

namespace {

// Joins each row's nine texts with bars, one row to a line, so a whole table compares as one
// string and an empty cell shows as two bars together.
std::string printed(const std::vector<ProgressRow> &rows)
{
    std::ostringstream out;
    for (const ProgressRow &row : rows)
        out << row.m_strName << '|' << row.m_strEarlyStart << '|' << row.m_strEarlyFinish << '|'
            << row.m_strPercent << '|' << row.m_strRemaining << '|' << row.m_strDelay << '|'
            << row.m_strTotalFloat << '|' << row.m_strFreeFloat << '|' << row.m_strEffect << '\n';
    return out.str();
}

} // namespace

TEST(ProgressTableTest, TheWorkedExampleTypedIn)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    CProgressCheck check = checkAtDay(doc, 5);
    // The works are entered in the order 2, 3, 1, yet the rows come out in the order of the
    // document. The blanks typed around D's 2 are ignored.
    ASSERT_TRUE(
        ProgressTable::enter(check, doc.m_works, 2, ProgressEntry::Kind::Percent, "50").ok());
    ASSERT_TRUE(
        ProgressTable::enter(check, doc.m_works, 3, ProgressEntry::Kind::Remaining, " 2 ").ok());
    ASSERT_TRUE(
        ProgressTable::enter(check, doc.m_works, 1, ProgressEntry::Kind::Percent, "75").ok());
    // E and F are not due by day 5 and have no entry: not listed. A is finished on plan.
    // Beside each entry, what it implies in the other column (D's 2 days: a third done).
    EXPECT_EQ(printed(ProgressTable::rows(doc, check)), "A|0|3||||0|0|\n"
                                                        "B|0|4|75|1|2|1|1|影响总工期 1 天\n"
                                                        "C|3|5|50|1|1|0|0|影响总工期 1 天\n"
                                                        "D|3|6|33|2|1|2|2|无影响\n");

    // Typing the other kind replaces the entry; an empty cell removes it.
    ASSERT_TRUE(
        ProgressTable::enter(check, doc.m_works, 3, ProgressEntry::Kind::Percent, "100").ok());
    // Still three, because D's percent took the place of its remaining days. At 100 % its point
    // lies at day 6, which makes the delay at day 5 equal to -1.
    ASSERT_EQ(check.m_entries.size(), 3u);
    // B stays listed without an entry because it was due to finish at day 4, but its percent,
    // remaining, delay and effect cells become empty.
    ASSERT_TRUE(ProgressTable::enter(check, doc.m_works, 1, ProgressEntry::Kind::Percent, "").ok());
    EXPECT_EQ(printed(ProgressTable::rows(doc, check)), "A|0|3||||0|0|\n"
                                                        "B|0|4||||1|1|\n"
                                                        "C|3|5|50|1|1|0|0|影响总工期 1 天\n"
                                                        "D|3|6|100|0|-1|2|2|无影响\n");
}

// The two columns are converted through the planned duration: 40 % of 4 days leaves 2.4 days, and
// 1 day left means 3 of 4 done, or 75 %. The value that was typed must come back unchanged beside
// the derived one.
TEST(ProgressTableTest, EachEntryShowsWhatItImpliesInTheOtherColumn)
{
    struct Case
    {
        ProgressEntry::Kind kind;
        const char *typed;
        const char *percent;
        const char *remaining;
    };
    // B: 4 days from day 0, checked at day 5.
    const Case cases[] = {
        {ProgressEntry::Kind::Percent, "40", "40", "2.4"},
        {ProgressEntry::Kind::Percent, "0", "0", "4"},
        {ProgressEntry::Kind::Percent, "100", "100", "0"},
        {ProgressEntry::Kind::Remaining, "1", "75", "1"},
        {ProgressEntry::Kind::Remaining, "0", "100", "0"},
        {ProgressEntry::Kind::Remaining, "6", "0", "6"}, // more than planned: nothing done
    };
    for (const Case &c : cases) {
        CKorimoDoc doc;
        makeWorkedExample(doc);
        CProgressCheck check = checkAtDay(doc, 5);
        ASSERT_TRUE(ProgressTable::enter(check, doc.m_works, 1, c.kind, c.typed).ok());
        const std::vector<ProgressRow> rows = ProgressTable::rows(doc, check);
        // A is due as well and comes first, so B is row 1; the size is asserted before that row is
        // indexed.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1].m_strName, "B");
        EXPECT_EQ(rows[1].m_strPercent, c.percent) << c.typed;
        EXPECT_EQ(rows[1].m_strRemaining, c.remaining) << c.typed;
    }
}

TEST(ProgressTableTest, RefusedTextsChangeNothing)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    CProgressCheck check = checkAtDay(doc, 5);
    ASSERT_TRUE(
        ProgressTable::enter(check, doc.m_works, 2, ProgressEntry::Kind::Percent, "50").ok());
    // Taken while C already has its 50, so a refusal that cleared or replaced the old entry would
    // show as well as one that added something.
    const CProgressCheck before = check;
    // Just outside the range at either end, a unit sign, no number at all, and a fraction: a
    // percent must be whole, although the remaining column can show a derived value such as 2.4.
    for (const char *text : {"101", "-1", "5%", "x", "1.5"}) {
        const Outcome entered =
            ProgressTable::enter(check, doc.m_works, 2, ProgressEntry::Kind::Percent, text);
        ASSERT_FALSE(entered.ok()) << text;
        EXPECT_EQ(entered.problem().message(), "请输入一个在0和100之间的整数。") << text;
        EXPECT_EQ(check, before) << text;
    }
    EXPECT_FALSE(
        ProgressTable::enter(check, doc.m_works, 2, ProgressEntry::Kind::Remaining, "-3").ok());
    // Position 9 lies past the six works, so the entry is refused although its text is a valid
    // number of days.
    EXPECT_FALSE(
        ProgressTable::enter(check, doc.m_works, 9, ProgressEntry::Kind::Remaining, "3").ok());
    EXPECT_EQ(check, before);
}
