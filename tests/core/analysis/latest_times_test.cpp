#include "core/analysis/network_analysis.h"

#include "analysis_fixture.h"
#include "reference_analysis.h"

#include "core/analysis/predecessor_text.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/working_calendar.h"
#include "core/storage/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace korimo;

namespace {

using AnalysisFixture::scheduleText;
using AnalysisFixture::WorkInput;
using Status = AnalysisOutcome::Status;

// Monday 3 March 2025, Sundays resting: the most common set-up there is.
void fillFromMonday(CKorimoDoc &doc, const std::vector<WorkInput> &works)
{
    AnalysisFixture::fill(doc, works);
    doc.m_dtStart = OleDate::fromYmd({2025, 3, 3});
    doc.m_bWeekRest = {0, 0, 0, 0, 0, 0, 1};
}

const CGongZuo &work(const CKorimoDoc &doc, const char *name)
{
    const CGongZuo *found = doc.m_works.findByName(name);
    if (!found)
        throw std::runtime_error(name);
    return *found;
}

// The meaning of a latest start, tried out: with one work forced to start at day s and
// every other work as early as the forward pass lets it, the project still ends at its
// total duration. Nothing here is shared with the analysis but the splitting of
// predecessor texts and the calendar's rest test.
class ForcedSchedule
{
public:
    explicit ForcedSchedule(const CKorimoDoc &doc) : m_doc(doc), m_calendar(doc)
    {
        for (const CGongZuo &w : doc.m_works) {
            std::vector<std::size_t> preds;
            for (const std::string &name : PredecessorText::split(w.m_strPredecessors)) {
                for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
                    if (doc.m_works[i].m_strName == name)
                        preds.push_back(i);
                }
            }
            m_preds.push_back(std::move(preds));
        }
    }

    // Earliest starts and finishes with work `forced` starting at day s.
    void run(std::size_t forced, std::int64_t s)
    {
        const std::size_t n = m_doc.m_works.size();
        m_start.assign(n, 0);
        m_finish.assign(n, 0);
        m_done.assign(n, false);
        m_forced = forced;
        m_forcedStart = s;
        for (std::size_t i = 0; i < n; ++i)
            visit(i);
    }

    std::int64_t largestFinish() const
    {
        return *std::max_element(m_finish.begin(), m_finish.end());
    }
    const std::vector<std::int64_t> &starts() const { return m_start; }

    std::int64_t workdaysBetween(std::int64_t a, std::int64_t b) const
    {
        std::int64_t count = 0;
        for (std::int64_t d = a + 1; d <= b; ++d)
            count += isRest(d) ? 0 : 1;
        return count;
    }

private:
    bool isRest(std::int64_t day) const
    {
        return m_calendar.isRestWholeDate(m_calendar.wholeDateOfDay(day));
    }

    // n working days counted from the day after s, plus the delay after them.
    std::int64_t finishFrom(const CGongZuo &w, std::int64_t s) const
    {
        std::int64_t day = s;
        for (std::int64_t passed = 0; passed < w.m_nDuration;) {
            ++day;
            passed += isRest(day) ? 0 : 1;
        }
        return day + w.m_nDelay;
    }

    void visit(std::size_t i)
    {
        if (m_done[i])
            return;
        // The latest predecessor finish, which may lie before day 0; 0 without one.
        std::optional<std::int64_t> latest;
        for (std::size_t p : m_preds[i]) {
            visit(p);
            latest = std::max(latest.value_or(m_finish[p]), m_finish[p]);
        }
        std::int64_t start = latest.value_or(0);
        if (i == m_forced)
            start = m_forcedStart;
        m_start[i] = start;
        m_finish[i] = finishFrom(m_doc.m_works[i], start);
        m_done[i] = true;
    }

    const CKorimoDoc &m_doc;
    CWorkingCalendar m_calendar;
    std::vector<std::vector<std::size_t>> m_preds;
    std::vector<std::int64_t> m_start;
    std::vector<std::int64_t> m_finish;
    std::vector<bool> m_done;
    std::size_t m_forced = 0;
    std::int64_t m_forcedStart = 0;
};

struct TrueLatest
{
    std::int64_t m_nLatestStart; // keeps the total duration
    std::int64_t m_nFreeStart;   // keeps, besides, every other work's earliest start
};

TrueLatest trueLatest(ForcedSchedule &schedule, std::size_t pos, std::int64_t earlyStart,
                      std::int64_t total)
{
    schedule.run(pos, earlyStart);
    std::vector<std::int64_t> starts = schedule.starts();
    TrueLatest found{earlyStart, earlyStart};
    bool free = true;
    for (std::int64_t s = earlyStart + 1;; ++s) {
        schedule.run(pos, s);
        if (schedule.largestFinish() != total)
            return found;
        found.m_nLatestStart = s;
        starts[pos] = s;
        free = free && schedule.starts() == starts;
        if (free)
            found.m_nFreeStart = s;
    }
}

// Small projects that meet rest days everywhere: any start weekday, weekly rest days,
// rest dates, delays (a few negative), zero and negative durations, shared and empty
// names, names no work bears.
void fillRandom(CKorimoDoc &doc, unsigned seed)
{
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    doc.DeleteContents(38000.0 + below(700));
    do {
        for (auto &flag : doc.m_bWeekRest)
            flag = below(100) < 25 ? 1 : 0;
    } while (std::all_of(doc.m_bWeekRest.begin(), doc.m_bWeekRest.end(),
                         [](std::int32_t f) { return f != 0; }));
    for (int i = below(7); i > 0; --i)
        doc.m_restDays.push_back(doc.m_dtStart - 3 + below(60));

    static const char *const kShared[] = {"A", "B", "", "A"};
    const int count = 1 + below(12);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(below(100) < 70 ? "W" + std::to_string(i) : kShared[below(4)]);
    for (int i = 0; i < count; ++i) {
        CGongZuo &w = doc.m_works.append();
        w.m_strName = names[static_cast<std::size_t>(i)];
        w.m_nDuration = below(100) < 15 ? below(3) - 2 : below(9);
        const int kind = below(100);
        w.m_nDelay = kind < 60 ? 0 : kind < 95 ? 1 + below(4) : -1 - below(2);
        for (int k = below(4); k > 0 && i > 0; --k) {
            if (!w.m_strPredecessors.empty())
                w.m_strPredecessors += below(2) ? "," : "，";
            w.m_strPredecessors +=
                below(10) == 0 ? std::string("Nobody") : names[static_cast<std::size_t>(below(i))];
        }
    }
}

// The brute force agrees with the run on every work: the reference's latest boundary
// is the true latest start, and the run's floats and critical flag count the working
// days up to the true latest and free starts. The run must also equal the literal
// reference on every field.
TEST(LatestTimesTest, AgreeWithTheBruteForceOnRandomProjects)
{
    int projects = 0;
    int works = 0;
    int floating = 0;
    int roundedOntoWorkday = 0;
    for (unsigned seed = 1; seed <= 6000; ++seed) {
        CKorimoDoc doc;
        fillRandom(doc, seed);
        CKorimoDoc reference;
        fillRandom(reference, seed);
        if (AnalyseNetwork(doc).m_status != Status::Analysed)
            continue;
        std::vector<std::int64_t> boundaries;
        ASSERT_EQ(referenceAnalyse(reference, boundaries).m_status, Status::Analysed);
        ASSERT_EQ(scheduleText(doc), scheduleText(reference)) << "seed " << seed;
        ++projects;

        ForcedSchedule schedule(doc);
        for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
            const CGongZuo &w = doc.m_works[i];
            const TrueLatest truth = trueLatest(schedule, i, w.m_nEarlyStart, doc.m_nTotalDuration);
            const std::int64_t totalFloat =
                schedule.workdaysBetween(w.m_nEarlyStart, truth.m_nLatestStart);
            const std::int64_t freeFloat =
                schedule.workdaysBetween(w.m_nEarlyStart, truth.m_nFreeStart);
            ASSERT_EQ(boundaries[i], truth.m_nLatestStart)
                << "seed " << seed << " work " << i << '\n'
                << scheduleText(doc);
            ASSERT_EQ(w.m_nTotalFloat, totalFloat) << "seed " << seed << " work " << i;
            ASSERT_EQ(w.m_nFreeFloat, freeFloat) << "seed " << seed << " work " << i;
            ASSERT_EQ(w.m_bCritical, totalFloat == 0 ? 1 : 0) << "seed " << seed << " work " << i;
            ASSERT_LE(w.m_nFreeFloat, w.m_nTotalFloat) << "seed " << seed << " work " << i;
            ASSERT_GE(w.m_nLateStart, w.m_nEarlyStart) << "seed " << seed << " work " << i;
            ++works;
            floating += totalFloat > 0 ? 1 : 0;
            roundedOntoWorkday += w.m_nLateStart < truth.m_nLatestStart ? 1 : 0;
        }
    }
    // The generator must give the awkward cases in earnest.
    EXPECT_GT(projects, 4500);
    EXPECT_GT(works, 25000);
    EXPECT_GT(floating, 10000);
    EXPECT_GT(roundedOntoWorkday, 3000);
}

struct CalendarCase
{
    const char *what;
    std::vector<WorkInput> works;
    const char *expected;
};

// Projects that start on Monday 3 March 2025 with Sundays resting; each once went
// wrong when latest starts were counted back from the day before the latest finish.
TEST(LatestTimesTest, TheChainIsCriticalOnEveryCalendar)
{
    const CalendarCase cases[] = {
        {"the first work of a chain",
         {{"A", 5}, {"B", 2, "A"}},
         "A 0 5 0 5 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
         "B 5 8 5 8 crit float=0/0 fp=A end=3 span=1 row=0 start=2/0\n"
         "total 8\n"},
        {"a predecessor whose delay ends on a Sunday",
         {{"A", 5, "", 2}, {"B", 2, "A"}},
         "A 0 7 0 7 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
         "B 7 9 7 9 crit float=0/0 fp=A end=3 span=1 row=0 start=2/0\n"
         "total 9\n"},
        {"a delay on a chain work",
         {{"A", 4}, {"B", 2, "A", 2}, {"C", 1, "B"}},
         "A 0 4 0 4 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
         "B 4 8 4 8 crit float=0/0 fp=A end=3 span=1 row=0 start=2/0\n"
         "C 8 9 8 9 crit float=0/0 fp=B end=4 span=1 row=0 start=3/0\n"
         "total 9\n"},
        {"a milestone at a Monday start",
         {{"A", 6, "", 1}, {"M", 0, "A"}, {"B", 2, "M"}},
         "A 0 7 0 7 crit float=0/0 fp= end=3 span=1 row=0 start=1/0\n"
         "M 7 7 7 7 crit float=0/0 fp=A end=2 span=1 row=0 start=3/0\n"
         "B 7 9 7 9 crit float=0/0 fp=M end=4 span=1 row=0 start=2/0\n"
         "total 9\n"},
        // The project ends on Sunday: D must start by Thursday to finish on Saturday.
        {"a total duration ending on a rest day",
         {{"A", 6, "", 1}, {"D", 2}},
         "A 0 7 0 7 crit float=0/0 fp= end=3 span=1 row=1 start=1/0\n"
         "D 0 2 4 6 - float=4/4 fp= end=2 span=1 row=0 start=1/0\n"
         "total 7\n"},
    };
    for (const CalendarCase &c : cases) {
        for (auto analyse : {&AnalyseNetwork, &referenceAnalyse}) {
            CKorimoDoc doc;
            fillFromMonday(doc, c.works);
            ASSERT_EQ(analyse(doc).m_status, Status::Analysed) << c.what;
            EXPECT_EQ(scheduleText(doc), c.expected)
                << c.what << (analyse == &AnalyseNetwork ? " (fast)" : " (reference)");
        }
    }
}

// Sunday rests and so does Saturday 8 March: floats count working days, not calendar
// days.
TEST(LatestTimesTest, FloatsCountWorkingDays)
{
    CKorimoDoc doc;
    fillFromMonday(doc, {{"A", 4}, {"B", 5}, {"C", 2, "A,B"}, {"D", 1, "B"}});
    doc.m_restDays = {OleDate::fromYmd({2025, 3, 8})};
    ASSERT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);

    const CGongZuo &a = work(doc, "A");
    EXPECT_EQ(a.m_nTotalFloat, 1);
    EXPECT_EQ(a.m_nFreeFloat, 1);
    EXPECT_EQ(a.m_bCritical, 0);
    const CGongZuo &b = work(doc, "B");
    EXPECT_EQ(b.m_nTotalFloat, 0);
    EXPECT_EQ(b.m_bCritical, 1);
    const CGongZuo &d = work(doc, "D");
    EXPECT_EQ(d.m_nTotalFloat, 1);
    EXPECT_EQ(d.m_nFreeFloat, 1);
    // Friday to Monday: one working day, three calendar days.
    EXPECT_EQ(d.m_nEarlyStart, 5);
    EXPECT_EQ(d.m_nLateStart, 8);
    EXPECT_EQ(d.m_nLateFinish, 9);
}

// Free float stops at the earliest start of the nearest successor, total float at the
// project's end.
TEST(LatestTimesTest, FreeFloatEndsAtTheSuccessorsEarliestStart)
{
    CKorimoDoc doc;
    AnalysisFixture::fill(doc, {{"A", 2}, {"B", 1, "A"}, {"C", 6}, {"D", 1, "B,C"}});
    ASSERT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);
    // A (0-2) and B (2-3) wait for C (0-6); B may move 3 days alone, A none without
    // moving B.
    EXPECT_EQ(work(doc, "A").m_nTotalFloat, 3);
    EXPECT_EQ(work(doc, "A").m_nFreeFloat, 0);
    EXPECT_EQ(work(doc, "B").m_nTotalFloat, 3);
    EXPECT_EQ(work(doc, "B").m_nFreeFloat, 3);
    EXPECT_EQ(work(doc, "C").m_nTotalFloat, 0);
}

TEST(LatestTimesTest, TheDocumentKnowsWhetherItsFloatsComeFromAnAnalysis)
{
    CKorimoDoc doc;
    AnalysisFixture::fill(doc, {{"A", 2}, {"B", 1}});
    EXPECT_FALSE(doc.m_bFloatsKnown);
    ASSERT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);
    EXPECT_TRUE(doc.m_bFloatsKnown);
    EXPECT_EQ(work(doc, "B").m_nTotalFloat, 1);

    // The file keeps the latest times and the flag, not the floats.
    const auto bytes = ProjectFile::write(doc);
    ASSERT_TRUE(bytes.ok());
    CKorimoDoc opened;
    opened.DeleteContents(38000.0);
    ASSERT_TRUE(ProjectFile::read(*bytes, opened).ok());
    EXPECT_FALSE(opened.m_bFloatsKnown);
    EXPECT_EQ(work(opened, "B").m_nLateStart, work(doc, "B").m_nLateStart);
    EXPECT_EQ(work(opened, "B").m_bCritical, 0);
    EXPECT_EQ(work(opened, "B").m_nTotalFloat, 0);

    doc.DeleteContents(38000.0);
    EXPECT_FALSE(doc.m_bFloatsKnown);
}

} // namespace
