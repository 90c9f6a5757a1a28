/*
 * Exercises the list of works, the emptying of a document and the conversion between civil dates
 * and OLE day numbers. The list owns its works and hands out pointers that stay good when others
 * are inserted. The date tests rest on day 0 being 30 December 1899.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korimo;

namespace {

std::vector<std::string> names(const WorkList &works)
{
    std::vector<std::string> out;
    for (const CGongZuo &work : works)
        out.push_back(work.m_strName);
    return out;
}

// append() returns a reference to the new work in the list, so its name is set in place.
WorkList listOf(std::initializer_list<const char *> names)
{
    WorkList works;
    for (const char *name : names)
        works.append().m_strName = name;
    return works;
}

} // namespace

TEST(WorkList, AppendInsertRemoveKeepOrder)
{
    WorkList works = listOf({"A", "B", "C"});
    auto d = std::make_unique<CGongZuo>();
    d->m_strName = "D";
    // The list takes ownership through the moved pointer; d is empty afterwards.
    works.insertBefore(1, std::move(d));
    EXPECT_EQ(names(works), (std::vector<std::string>{"A", "D", "B", "C"}));

    auto e = std::make_unique<CGongZuo>();
    e->m_strName = "E";
    // A position past the end appends instead of failing.
    works.insertBefore(99, std::move(e));
    EXPECT_EQ(names(works).back(), "E");

    EXPECT_TRUE(works.removeAt(0));
    // The size is one past the last position, so nothing is removed and false comes back.
    EXPECT_FALSE(works.removeAt(works.size()));
    EXPECT_EQ(names(works), (std::vector<std::string>{"D", "B", "C", "E"}));
    // Four works are left, so position 4 is outside the list and gives a null pointer, not an
    // exception.
    EXPECT_EQ(works.at(4), nullptr);
    EXPECT_EQ(works.at(3)->m_strName, "E");
}

TEST(WorkList, AddressesStayStableAcrossInsertions)
{
    WorkList works = listOf({"A"});
    // Kept over 100 insertions at the front, which shift A from position 0 to 100. The pointer has
    // to stay the same, so the list must not move the works themselves.
    CGongZuo *a = works.at(0);
    for (int i = 0; i < 100; ++i)
        works.insertBefore(0, std::make_unique<CGongZuo>());
    EXPECT_EQ(works.at(100), a);
}

TEST(WorkList, WalksBothWays)
{
    const WorkList works = listOf({"A", "B", "C"});
    std::vector<std::string> backwards;
    for (auto it = works.rbegin(); it != works.rend(); ++it)
        backwards.push_back(it->m_strName);
    EXPECT_EQ(backwards, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(WorkList, FindByNameTakesFirstExactMatch)
{
    // Two equal names check that the first wins. Case counts, a trailing blank is not trimmed, and
    // an empty name can be searched for.
    WorkList works = listOf({"x", "A", "A", "a", ""});
    EXPECT_EQ(works.findByName("A"), works.at(1));
    EXPECT_EQ(works.findByName("a"), works.at(3));
    EXPECT_EQ(works.findByName(""), works.at(4));
    EXPECT_EQ(works.findByName("A "), nullptr);
    // Not found is the list's size here, whereas findByName gives a null pointer.
    EXPECT_EQ(works.indexOfName("missing"), works.size());
}

TEST(CGongZuo, FreshWorkHoldsDefaults)
{
    const CGongZuo work;
    EXPECT_TRUE(work.m_strName.empty());
    EXPECT_EQ(work.m_nDuration, 0);
    EXPECT_EQ(work.m_nRowSpan, 0);
    EXPECT_TRUE(work.m_resources.empty());
}

// Sets the fields to values that differ from their defaults, empties the document and checks which
// went back. Six title texts stay, the start date takes the argument, and the rest returns to
// defaults, which are not all empty.
TEST(CKorimoDoc, EmptyingResetsAllButTitleTexts)
{
    CKorimoDoc doc;
    EXPECT_TRUE(doc.m_strDesignUnit.empty());
    doc.DeleteContents(45000.5);
    doc.m_strProject = "P";
    doc.m_strPassword = "pw";
    doc.m_strDrafter = "me";
    doc.m_nTotalDuration = 40;
    doc.m_nDateInterval = 5;
    doc.m_bWeekRest = {1, 1, 1, 1, 1, 1, 1};
    doc.m_restDays = {45001.0};
    doc.m_works.append().m_strName = "A";
    doc.m_resourceLib.push_back({"R1", "人工", "工日", 1.0f, "人工", 1.0f});
    doc.m_strDesignUnit = "设计";
    doc.m_strSupervisor = "监理";
    doc.m_strManager = "负责";
    doc.m_strSpare = "spare";
    doc.m_strChecker = "校核";
    doc.m_strReviewer = "审核";

    doc.DeleteContents(46000.25);

    EXPECT_EQ(doc.m_strProducer, "Velmora软件");
    EXPECT_TRUE(doc.m_strProject.empty());
    EXPECT_DOUBLE_EQ(doc.m_dtStart, 46000.25);
    EXPECT_TRUE(doc.m_strPassword.empty());
    EXPECT_EQ(doc.m_strDrafter, "vek");
    EXPECT_EQ(doc.m_nTotalDuration, 0);
    EXPECT_EQ(doc.m_nDateInterval, 2);
    // Sunday remains the weekly rest day; the other six flags set above are cleared.
    EXPECT_EQ(doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(doc.m_restDays.empty());
    EXPECT_TRUE(doc.m_works.empty());
    EXPECT_TRUE(doc.m_resourceLib.empty());
    EXPECT_EQ(doc.m_strDesignUnit, "设计");
    EXPECT_EQ(doc.m_strSupervisor, "监理");
    EXPECT_EQ(doc.m_strManager, "负责");
    EXPECT_EQ(doc.m_strSpare, "spare");
    EXPECT_EQ(doc.m_strChecker, "校核");
    EXPECT_EQ(doc.m_strReviewer, "审核");

    // A project read into a fresh document takes over the same six texts and no more.
    CKorimoDoc read;
    // Set before the texts are taken over, to show that the project name is not among them.
    read.m_strProject = "Q";
    read.KeepTitleTextsOf(doc);
    EXPECT_EQ(read.m_strProject, "Q");
    EXPECT_EQ(read.m_strDesignUnit, "设计");
    EXPECT_EQ(read.m_strSupervisor, "监理");
    EXPECT_EQ(read.m_strManager, "负责");
    EXPECT_EQ(read.m_strSpare, "spare");
    EXPECT_EQ(read.m_strChecker, "校核");
    EXPECT_EQ(read.m_strReviewer, "审核");
}

TEST(OleDate, CivilDatesRoundTrip)
{
    struct Case
    {
        OleDate::Ymd ymd;
        std::int64_t day;
        int weekday;
    };
    // Monday is weekday 0 and day 0 was a Saturday, weekday 5, so for days from 0 on the weekday
    // is (day + 5) mod 7: day 36585 leaves 3, and 3 + 5 = 8 gives 1, a Tuesday. The last two rows
    // are the ends of the supported range.
    const Case cases[] = {
        {{1899, 12, 30}, 0, 5},
        {{1900, 1, 1}, 2, 0},
        {{2000, 2, 29}, 36585, 1},
        {{2026, 12, 22}, 46378, 1},
        {{100, 1, 1}, OleDate::kMinDay, 4},
        {{9999, 12, 31}, OleDate::kMaxDay, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(OleDate::dayFromYmd(c.ymd), c.day);
        EXPECT_EQ(OleDate::ymdFromDay(c.day), c.ymd);
        EXPECT_EQ(OleDate::weekdayMonday0(c.day), c.weekday);
    }
}

TEST(OleDate, WholeDayTruncatesAndRejectsOutOfRange)
{
    EXPECT_EQ(OleDate::wholeDay(46378.75), 46378);
    // Truncation goes towards zero, so -1.5 gives -1 where rounding down would give -2.
    EXPECT_EQ(OleDate::wholeDay(-1.5), -1);
    // Lies past the last supported day, 31 December 9999. NaN has no day either and is refused the
    // same way.
    EXPECT_EQ(OleDate::wholeDay(3000000.0), std::nullopt);
    EXPECT_EQ(OleDate::wholeDay(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}
