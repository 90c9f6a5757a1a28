/*
 * Checks the calendar that turns day numbers into dates and counts how many calendar days a number
 * of working days takes. Day 1 is the start date and day 0 the day before it; a date rests if its
 * weekday flag is set or it is listed as a rest date. span() uses a closed form, which is compared
 * with a plain day-by-day count on random calendars. The walk over a range of dates is compared
 * with asking for each date singly.
 */
#include "core/model/working_calendar.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <random>

using namespace korimo;

namespace {

using Direction = CWorkingCalendar::Direction;

// Weekday flags start with Monday at index 0, so the last one is Sunday.
constexpr std::array<std::int32_t, 7> kSundays{0, 0, 0, 0, 0, 0, 1};

double date(int y, int m, int d)
{
    return OleDate::fromYmd({y, m, d});
}

// The day-by-day count as the calendar is defined, to check the closed form against.
std::int64_t steppedSpan(const CWorkingCalendar &calendar, std::int64_t a, std::int64_t n,
                         Direction direction)
{
    // Day a itself is not counted. Rest days passed on the way add to the count but not to the
    // working days, and the walk stops on a working day. With n at 0 or below the result is 0. A
    // calendar without a working day would never end the loop, so callers must rule that out.
    std::int64_t t = calendar.wholeDateOfDay(a);
    std::int64_t count = 0;
    for (std::int64_t passed = 0; passed < n;) {
        t += direction == Direction::Forward ? 1 : -1;
        ++count;
        if (!calendar.isRestWholeDate(t))
            ++passed;
    }
    return count;
}

TEST(WorkingCalendarTest, DayNumbersNameDatesFromTheDayBeforeTheStart)
{
    const CWorkingCalendar calendar(date(2005, 3, 1), kSundays, {});
    // Day 0 falls in the month before, which checks that the number is not taken for a day of the
    // month.
    EXPECT_EQ(calendar.dateOfDay(0), date(2005, 2, 28));
    EXPECT_EQ(calendar.dateOfDay(1), date(2005, 3, 1));
    EXPECT_EQ(calendar.dateOfDay(31), date(2005, 3, 31));

    // A time of day in the start date changes nothing.
    const CWorkingCalendar afternoon(date(2005, 3, 1) + 0.75, kSundays, {});
    EXPECT_EQ(afternoon.dateOfDay(1), date(2005, 3, 1));
    EXPECT_EQ(afternoon.span(0, 10, Direction::Forward), calendar.span(0, 10, Direction::Forward));
}

TEST(WorkingCalendarTest, RestDaysAreWeeklyFlagsOrRestDates)
{
    // With this start, day n is simply n January. The rest dates are unsorted, 12 January appears
    // twice, once with a time of day, and 9 January is a Sunday already.
    const CWorkingCalendar calendar(date(2005, 1, 1), kSundays,
                                    {date(2005, 1, 9), date(2005, 1, 12) + 0.5, date(2005, 1, 12)});
    EXPECT_TRUE(calendar.isRestDay(date(2005, 1, 2)));        // Sunday
    EXPECT_TRUE(calendar.isRestDay(date(2005, 1, 12) + 0.3)); // rest date, any time of day
    EXPECT_FALSE(calendar.isRestDay(date(2005, 1, 11)));
    EXPECT_FALSE(calendar.isRestDay(date(2005, 1, 8))); // Saturday works
    // A rest date on a Sunday counts once: 8 Jan is the only working day skipped to.
    EXPECT_EQ(calendar.span(10, 1, Direction::Backward), 2);
    // Forward from Monday 10 January: 11 works, 12 rests, 13 works.
    EXPECT_EQ(calendar.span(10, 2, Direction::Forward), 3);
}

struct SpanCase
{
    const char *what;
    double start;
    std::int64_t a;
    std::int64_t n;
    Direction direction;
    std::int64_t expected;
};

TEST(WorkingCalendarTest, SpansOfTheDefinition)
{
    // In the first row day 0 is Tuesday 4 January. The working days are the 5th to the 8th and
    // then the 10th, because Sunday the 9th rests, which makes 6 calendar days for 5 working days.
    // In the last row the 3rd to the 8th give six, the 9th rests and the 10th is the seventh, so
    // 8.
    const SpanCase cases[] = {
        {"Wednesday to Monday over a Sunday", date(2005, 1, 5), 0, 5, Direction::Forward, 6},
        {"backward over a Sunday", date(2005, 1, 1), 10, 1, Direction::Backward, 2},
        {"no working days", date(2005, 1, 5), 7, 0, Direction::Forward, 0},
        {"negative count", date(2005, 1, 5), 7, -3, Direction::Backward, 0},
        {"start on the first of a month", date(2005, 3, 1), 0, 1, Direction::Forward, 1},
        {"over a whole week", date(2005, 1, 3), 0, 7, Direction::Forward, 8},
    };
    for (const SpanCase &c : cases) {
        const CWorkingCalendar calendar(c.start, kSundays, {});
        EXPECT_EQ(calendar.span(c.a, c.n, c.direction), c.expected) << c.what;
    }
    const CWorkingCalendar calendar(date(2005, 1, 5), kSundays, {});
    // Day 6 is the Monday that the first row reaches.
    EXPECT_EQ(calendar.dateOfDay(6), date(2005, 1, 10));
}

TEST(WorkingCalendarTest, SevenRestDaysReportNoWorkingDayInsteadOfLooping)
{
    const CWorkingCalendar calendar(date(2005, 1, 5), {1, 1, 1, 1, 1, 1, 1}, {});
    EXPECT_FALSE(calendar.hasWorkingDay());
    // An empty result, because no number of days would be enough; asking for 0 working days below
    // still gives 0.
    EXPECT_EQ(calendar.span(0, 1, Direction::Forward), std::nullopt);
    EXPECT_EQ(calendar.span(9, 1, Direction::Backward), std::nullopt);
    EXPECT_EQ(calendar.span(0, 0, Direction::Forward), 0);
    EXPECT_TRUE(CWorkingCalendar(date(2005, 1, 5), kSundays, {}).hasWorkingDay());
}

TEST(WorkingCalendarTest, ClosedFormMatchesStepping)
{
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(20050105);
    for (int round = 0; round < 300; ++round) {
        std::array<std::int32_t, 7> weekRest{};
        for (auto &flag : weekRest)
            flag = random() % 3 == 0 ? 1 : 0;
        weekRest[random() % 7] = 0; // keep a working weekday
        const double start = date(2005, 1, 1) + static_cast<double>(random() % 400);
        std::vector<double> restDates;
        const auto restCount = random() % 25;
        for (unsigned i = 0; i < restCount; ++i) {
            // Clusters and repeats, some before day 0, some on weekly rest days.
            restDates.push_back(start - 20 + static_cast<double>(random() % 120));
        }
        const CWorkingCalendar calendar(start, weekRest, restDates);
        for (int probe = 0; probe < 20; ++probe) {
            // Converted to signed before the subtraction, so start days from -30 to 89 come out
            // right instead of wrapping.
            const auto a = static_cast<std::int64_t>(random() % 120) - 30;
            const auto n = static_cast<std::int64_t>(random() % 60);
            for (Direction direction : {Direction::Forward, Direction::Backward}) {
                ASSERT_EQ(calendar.span(a, n, direction), steppedSpan(calendar, a, n, direction))
                    << "round " << round << " a " << a << " n " << n;
            }
        }
    }
}

TEST(WorkingCalendarTest, WalkingDatesAnswersAsEachDate)
{
    std::mt19937 random(20260105);
    for (int round = 0; round < 100; ++round) {
        // No weekday is forced to work here: the walk ends at a given date, so a week of seven
        // rest days is allowed.
        std::array<std::int32_t, 7> weekRest{};
        for (auto &flag : weekRest)
            flag = random() % 3 == 0 ? 1 : 0;
        const double start = date(2005, 1, 1) + static_cast<double>(random() % 400);
        std::vector<double> restDates;
        for (unsigned i = 0; i < random() % 25; ++i)
            restDates.push_back(start - 20 + static_cast<double>(random() % 120));
        const CWorkingCalendar calendar(start, weekRest, restDates);
        // Ranges beginning before, among and after the rest dates, on any weekday.
        const std::int64_t first =
            calendar.wholeDateOfDay(static_cast<std::int64_t>(random() % 150) - 40);
        // The length may be 0, and then the callback must not be called at all.
        const std::int64_t end = first + static_cast<std::int64_t>(random() % 100);
        // The callback is told only whether a date rests, so this counter follows along and shows
        // which date is meant.
        std::int64_t date = first;
        calendar.forEachWholeDate(first, end, [&](bool rest) {
            EXPECT_EQ(rest, calendar.isRestWholeDate(date))
                << "round " << round << " date " << date;
            ++date;
        });
        // Proves that the walk made exactly one call for each date and stopped before end.
        EXPECT_EQ(date, end);
    }
}

TEST(WorkingCalendarTest, ReadsTheDocumentCalendar)
{
    CKorimoDoc doc;
    // Sets the start date and leaves Sunday as the only weekly rest day.
    doc.DeleteContents(date(2005, 1, 5));
    doc.m_restDays = {date(2005, 1, 6)};
    const CWorkingCalendar calendar(doc);
    EXPECT_TRUE(calendar.isRestDay(date(2005, 1, 9)));
    // From day 0, the 4th, the working days are the 5th, 7th, 8th, 10th and 11th; Thursday the 6th
    // and Sunday the 9th rest, so 7 days pass.
    EXPECT_EQ(calendar.span(0, 5, Direction::Forward), 7);
}

TEST(WorkingCalendarTest, AddsWholeDays)
{
    // The time of day is dropped: noon on 1 March less one day is the start of 28 February.
    EXPECT_EQ(CWorkingCalendar::addDays(date(2005, 3, 1) + 0.5, -1), date(2005, 2, 28));
    // 2005 has 365 days, so 366 days after the last day of 2004 is 1 January 2006.
    EXPECT_EQ(CWorkingCalendar::addDays(date(2004, 12, 31), 366), date(2006, 1, 1));
}

} // namespace
