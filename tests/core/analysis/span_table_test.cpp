/*
 * Compares a span table's answers with those of the calendar it was built from, which serves as
 * the truth. One table answers thousands of questions per calendar, so an answer spoiled by an
 * earlier question would show up as well.
 */
#include "core/analysis/span_table.h"

#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

using namespace korimo;

namespace {

using Direction = CWorkingCalendar::Direction;

// Calendars with rest dates inside and around the table, asked in random order so the
// table grows between questions, from inside, across and beyond its largest size.
TEST(SpanTableTest, AnswersEveryQuestionAsTheCalendarDoes)
{
    const double start = OleDate::fromYmd({2025, 3, 3});
    // Weeks with one, two, six and no rest days.
    const std::vector<std::array<std::int32_t, 7>> weeks = {
        {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0}};
    // The fixed seed makes each run ask the same questions, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::vector<double> restDates;
    // Rest dates fall from 30 days before the start to 2969 days after it, and may repeat.
    for (int k = 0; k < 400; ++k)
        restDates.push_back(start - 30 + static_cast<double>(random() % 3000));
    restDates.push_back(start);     // the first day
    restDates.push_back(start - 1); // day 0

    const std::array<std::int64_t, 12> edges = {
        0, 1, 2, 255, 256, 257, 1 << 16, (1 << 17) - 1, 1 << 17, (1 << 17) + 1, -1, INT32_MAX};
    for (const auto &week : weeks) {
        const CWorkingCalendar calendar(start, week, restDates);
        CSpanTable table(calendar);
        auto expectSame = [&](std::int64_t a, std::int64_t n, Direction direction) {
            // Where the calendar has no answer, the table must say -1.
            EXPECT_EQ(table.span(a, n, direction), calendar.span(a, n, direction).value_or(-1))
                << "a=" << a << " n=" << n << " forward=" << (direction == Direction::Forward);
        };
        for (int k = 0; k < 20000; ++k) {
            // Starts run from -10 to 3989 and lengths from -2 to 37, so days before the project
            // and empty or negative lengths are asked too.
            const auto a = static_cast<std::int64_t>(random() % 4000) - 10;
            const auto n = static_cast<std::int64_t>(random() % 40) - 2;
            expectSame(a, n, k % 2 == 0 ? Direction::Forward : Direction::Backward);
        }
        for (std::int64_t a : edges) {
            for (std::int64_t n : {std::int64_t{1}, std::int64_t{30}, std::int64_t{1} << 17,
                                   std::int64_t{INT32_MAX}}) {
                expectSame(a, n, Direction::Forward);
                expectSame(a, n, Direction::Backward);
            }
        }
        // A project of many works has a table reaching far past the smallest one's end.
        CSpanTable large(calendar, 20'000);
        // The last three starts lie around 320,000, which is 16 times the 20,000 works given.
        for (std::int64_t a : {std::int64_t{0}, std::int64_t{1} << 17, std::int64_t{319'999},
                               std::int64_t{320'000}, std::int64_t{320'001}}) {
            for (std::int64_t n : {std::int64_t{1}, std::int64_t{30}, std::int64_t{200'000}}) {
                for (Direction direction : {Direction::Forward, Direction::Backward}) {
                    EXPECT_EQ(large.span(a, n, direction),
                              calendar.span(a, n, direction).value_or(-1))
                        << "a=" << a << " n=" << n;
                }
            }
        }
    }
}

} // namespace
