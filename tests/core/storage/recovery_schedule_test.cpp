/*
 * Checks when a recovery copy falls due by passing moments in as plain numbers, so no test has to
 * wait for a clock. A helper replays a list of changes through the schedule, and the tests compare
 * its result, or single calls, with the expected time. The list must be in rising order and hold
 * at least one change.
 */
#include "core/storage/recovery_schedule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korimo;
using namespace std::chrono_literals;

namespace {

// When the copy is written for changes made at the given moments (seconds), with the
// usual 30 s interval: the first moment the schedule's due time is reached.
std::chrono::milliseconds copyTime(const std::vector<std::chrono::milliseconds> &changes)
{
    const RecoverySchedule schedule;
    std::chrono::milliseconds due = schedule.CopyDue(changes.front(), changes.front());
    // The first pass repeats the first change and leaves due as it was. For 0 s and 29 s, due then
    // moves from 30 s to 59 s.
    for (const std::chrono::milliseconds change : changes) {
        if (change >= due)
            break; // copied before this change came
        due = schedule.CopyDue(changes.front(), change);
    }
    return due;
}

TEST(RecoverySchedule, CopiesWhenIdleOrAtTheLongestWait)
{
    struct Case
    {
        const char *name;
        std::vector<std::chrono::milliseconds> changes;
        std::chrono::milliseconds copied;
    };
    std::vector<std::chrono::milliseconds> everyTenSeconds;
    for (auto t = 0s; t < 1000s; t += 10s)
        everyTenSeconds.push_back(t);
    std::vector<std::chrono::milliseconds> every29Seconds;
    for (auto t = 5s; t < 1000s; t += 29s)
        every29Seconds.push_back(t);
    const Case cases[] = {
        {"one change", {0s}, 30s},
        {"a burst", {0s, 1s, 2s, 3s}, 33s},
        {"a change just before the idle copy", {0s, 29s}, 59s},
        {"a change just after it does not delay it", {0s, 31s}, 30s},
        {"steady edits, every 10 s", everyTenSeconds, 300s},
        {"steady edits, every 29 s", every29Seconds, 305s},
        {"the first change late in the day", {1000s, 1010s}, 1040s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(copyTime(c.changes), c.copied) << c.name;
}

TEST(RecoverySchedule, ShorterIntervalsScaleTheWaitAndThePoll)
{
    const RecoverySchedule schedule{40ms};
    EXPECT_EQ(schedule.CopyDue(0ms, 0ms), 40ms);
    // 390 + 40 would give 430 ms, but the wait is capped at ten intervals after the first change,
    // here 400 ms.
    EXPECT_EQ(schedule.CopyDue(0ms, 390ms), 400ms);
    EXPECT_EQ(schedule.PollInterval(), 4ms);
    // A tenth of 5 ms is below one millisecond; the poll stays at 1 ms instead of dropping to
    // zero.
    EXPECT_EQ(RecoverySchedule{5ms}.PollInterval(), 1ms);
    EXPECT_EQ(RecoverySchedule{}.PollInterval(), 3s);
}

} // namespace
