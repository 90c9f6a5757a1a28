/*
 * Turns one Calendar element into seven weekly rest flags and a sorted list of distinct rest days.
 * ReadCalendar walks the WeekDays and Exceptions lists and passes non-working periods to a single
 * CRestDayCollector, which stores plain periods day by day and expands recurring ones by type. The
 * collector writes straight into the result's list and the caller's warnings, and its limits on
 * stored days and expansion steps run across the whole calendar. Duplicates are removed only at
 * the end, so until then they count towards the day limit.
 */
#include "core/interop/mspdi_calendar.h"

#include "core/interop/mspdi_values.h"
#include "core/interop/mspdi_xml.h"
#include "core/model/ole_date.h"
#include "core/model/text_codec.h"

#include <algorithm>
#include <optional>

namespace korimo {

namespace {

using MspdiXml::child;
using MspdiXml::text;

// No project needs more; a crafted file asking for millions of dates stops here.
constexpr std::size_t kMaxRestDays = 200000;
// A single period longer than this is taken as a recurrence over the project only.
constexpr std::int64_t kLongPeriodDays = 366;
// Steps of recurrence expansion for one calendar: bounds the time a crafted file takes.
constexpr std::int64_t kMaxSteps = 4000000;

// Values of an exception's Type element. addRecurring tests kYearlyByMonthDay to
// kMonthlyByPosition as one numeric range, so these must stay consecutive.
enum RecurrenceType {
    kDaily = 1,
    kYearlyByMonthDay = 2,
    kYearlyByPosition = 3,
    kMonthlyByMonthDay = 4,
    kMonthlyByPosition = 5,
    kWeekly = 6,
    kByDayCount = 7,
};

// Both ends are inclusive, so a single day has equal ends. A last day before the first makes an
// empty period, over which the loops run zero times.
struct Period
{
    std::int64_t m_nFirst = 0;
    std::int64_t m_nLast = 0;
};

// Only FromDate is required; a missing or unreadable ToDate gives a period of one day.
std::optional<Period> readPeriod(const pugi::xml_node &timePeriod)
{
    const auto first = MspdiValues::dateDay(text(timePeriod, "FromDate"));
    const auto last = MspdiValues::dateDay(text(timePeriod, "ToDate"));
    if (!first)
        return std::nullopt;
    return Period{*first, last ? *last : *first};
}

std::int64_t integerOr(const pugi::xml_node &node, std::string_view name, std::int64_t fallback)
{
    const auto value = MspdiValues::integer(text(node, name));
    return value ? *value : fallback;
}

// Weekday bit of DaysOfWeek: 1 Sunday, 2 Monday ... 64 Saturday.
int weekdayBit(std::int64_t day)
{
    // Sunday is 6 when counting from Monday, so (6 + 1) % 7 = 0 gives bit 1, while Monday gives
    // bit 2.
    return 1 << ((OleDate::weekdayMonday0(day) + 1) % 7);
}

// MonthItem: 0 day, 1 weekday, 2 weekend day, 3 Sunday ... 9 Saturday.
bool matchesMonthItem(std::int64_t day, std::int64_t item)
{
    const int weekday = OleDate::weekdayMonday0(day); // 0 Monday .. 6 Sunday
    switch (item) {
    case 0:
        return true;
    case 1:
        return weekday < 5;
    case 2:
        return weekday >= 5;
    default:
        // For a Monday, (0 + 1) % 7 = 1 matches item 4. An item outside 0 to 9 matches no day.
        return item >= 3 && item <= 9 && (weekday + 1) % 7 == item - 3;
    }
}

// The day of a month picked by position (0 first .. 3 fourth, 4 last) and MonthItem.
std::optional<std::int64_t> dayByPosition(int year, int month, std::int64_t position,
                                          std::int64_t item)
{
    const std::int64_t first = OleDate::dayFromYmd({year, month, 1});
    const std::int64_t next = month == 12 ? OleDate::dayFromYmd({year + 1, 1, 1})
                                          : OleDate::dayFromYmd({year, month + 1, 1});
    // The last match is searched backwards, because a weekday occurs four or five times depending
    // on the month.
    if (position == 4) {
        for (std::int64_t day = next - 1; day >= first; --day)
            if (matchesMonthItem(day, item))
                return day;
        return std::nullopt;
    }
    std::int64_t seen = 0;
    // seen grows only on matching days: for position 1 and item 4 the first Monday compares 0 with
    // 1 and is passed, the second compares 1 with 1 and is returned.
    for (std::int64_t day = first; day < next; ++day)
        if (matchesMonthItem(day, item) && seen++ == position)
            return day;
    return std::nullopt;
}

std::optional<std::int64_t> dayOfMonth(int year, int month, std::int64_t monthDay)
{
    // The range is checked before the cast to int, so a huge MonthDay cannot be cut down to a
    // plausible day.
    if (monthDay < 1 || monthDay > 31)
        return std::nullopt;
    const OleDate::Ymd ymd{year, month, static_cast<int>(monthDay)};
    const std::int64_t day = OleDate::dayFromYmd(ymd);
    if (!(OleDate::ymdFromDay(day) == ymd))
        return std::nullopt; // 31 in a 30-day month, 29 February of a common year
    return day;
}

// Collects the rest days of one calendar. Both vectors are held by reference and must outlive the
// collector. One instance has to serve all exceptions, since m_nSteps and m_bFull make the limits,
// and their single warnings, count per calendar.
class CRestDayCollector
{
public:
    CRestDayCollector(std::int64_t spanFirst, std::int64_t spanLast,
                      std::vector<std::int64_t> &days, std::vector<std::string> &warnings)
        : m_nSpanFirst(spanFirst), m_nSpanLast(spanLast), m_days(days), m_warnings(warnings)
    {
    }

    void addPeriod(Period period)
    {
        // A period whose ends lie 366 or more days apart is cut to the project span; a shorter one
        // is kept whole, even where it lies outside the span.
        if (period.m_nLast - period.m_nFirst >= kLongPeriodDays) {
            period.m_nFirst = std::max(period.m_nFirst, m_nSpanFirst);
            period.m_nLast = std::min(period.m_nLast, m_nSpanLast);
        }
        for (std::int64_t day = period.m_nFirst; day <= period.m_nLast && add(day); ++day) {
        }
    }

    // Walks the candidate days in ascending order and offers them to take, which applies the
    // occurrence count, the range and the step limit. range is a copy, so its ends can be moved
    // here.
    void addRecurring(const pugi::xml_node &exception, Period range)
    {
        const std::int64_t type = integerOr(exception, "Type", kDaily);
        // At least 1, so that a Period of zero or less cannot keep the loops below on the same
        // day.
        const std::int64_t every = std::max<std::int64_t>(1, integerOr(exception, "Period", 1));
        const bool byOccurrences = integerOr(exception, "EnteredByOccurrences", 0) != 0;
        // -1 means no count: take stops at exactly 0 and counts down only positive values.
        std::int64_t occurrences = byOccurrences ? integerOr(exception, "Occurrences", 1) : -1;
        // readPeriod has set the end to FromDate when ToDate is absent. For a recurrence that
        // means no end, so it runs to the end of the span.
        if (!byOccurrences && !child(child(exception, "TimePeriod"), "ToDate"))
            range.m_nLast = m_nSpanLast;
        const std::int64_t last = std::min(range.m_nLast, m_nSpanLast);
        // Without a count of occurrences, a range opening long before the project
        // starts is entered at the first step that can reach it.
        if (!byOccurrences && range.m_nFirst < m_nSpanFirst) {
            // The jump is a whole multiple of the interval, so the rhythm is kept. With a start on
            // day 100, a span from day 131 and every = 10, (131 - 100) / 10 * 10 = 30 moves the
            // start to 130; take passes over 130 and the first stored day is 140.
            const std::int64_t unit = type == kWeekly ? 7 * every : every;
            if (type == kDaily || type == kByDayCount || type == kWeekly)
                range.m_nFirst += (m_nSpanFirst - range.m_nFirst) / unit * unit;
        }
        // A false result ends the expansion. An occurrence before the span uses up the count
        // without being stored: of 5 occurrences with 3 before the project, 2 are kept.
        const auto take = [&](std::int64_t day) {
            if (occurrences == 0 || day > range.m_nLast || !step())
                return false;
            if (occurrences > 0)
                --occurrences;
            return day < m_nSpanFirst || add(day);
        };

        if (type == kDaily || type == kByDayCount) {
            for (std::int64_t day = range.m_nFirst; day <= last && take(day); day += every) {
            }
        } else if (type == kWeekly) {
            const std::int64_t mask =
                integerOr(exception, "DaysOfWeek", weekdayBit(range.m_nFirst));
            // Weeks are counted from the Monday on or before the start, so an interval of several
            // weeks skips whole weeks. The inner loop begins at the later of Monday and the start,
            // which leaves out the days before the exception opens.
            const std::int64_t weekStart = range.m_nFirst - OleDate::weekdayMonday0(range.m_nFirst);
            // A week costs a step of its own, so a mask that selects no weekday still runs into
            // the step limit.
            for (std::int64_t week = weekStart; week <= last && step(); week += 7 * every)
                for (std::int64_t day = std::max(week, range.m_nFirst);
                     day < week + 7 && day <= last; ++day)
                    if ((mask & weekdayBit(day)) != 0 && !take(day))
                        return;
        } else if (type >= kYearlyByMonthDay && type <= kMonthlyByPosition) {
            const bool yearly = type == kYearlyByMonthDay || type == kYearlyByPosition;
            const bool byPosition = type == kYearlyByPosition || type == kMonthlyByPosition;
            const OleDate::Ymd start = OleDate::ymdFromDay(range.m_nFirst);
            const std::int64_t month0 = yearly ? integerOr(exception, "Month", start.month - 1) : 0;
            // Months are numbered through from year 0: March 2024 is 2024 * 12 + 2 = 24290, and
            // dividing by 12 gives back year 2024 with remainder 2, the third month.
            std::int64_t index =
                static_cast<std::int64_t>(start.year) * 12 + (yearly ? month0 : start.month - 1);
            // This local variable hides the member function of the same name, hence this->step()
            // in the loop below.
            const std::int64_t step = yearly ? 12 * every : every;
            if (!byOccurrences) {
                // The walk skips ahead to about January of the span's first year, again by a
                // multiple of the interval: from 24000 to a target of 24288 with step 5 it moves
                // 288 / 5 * 5 = 285 months.
                const std::int64_t target =
                    static_cast<std::int64_t>(OleDate::ymdFromDay(m_nSpanFirst).year) * 12;
                if (index < target)
                    index += (target - index) / step * step;
            }
            for (; index / 12 <= 9999 && this->step(); index += step) {
                const int year = static_cast<int>(index / 12);
                const int month = static_cast<int>(index % 12) + 1;
                if (OleDate::dayFromYmd({year, month, 1}) > last)
                    break;
                const auto day =
                    byPosition
                        ? dayByPosition(year, month, integerOr(exception, "MonthPosition", 0),
                                        integerOr(exception, "MonthItem", 0))
                        : dayOfMonth(year, month, integerOr(exception, "MonthDay", start.day));
                // A month without the wanted day, or whose day lies before the start, is passed
                // over without using up an occurrence.
                if (day && *day >= range.m_nFirst && *day <= last && !take(*day))
                    return;
            }
        } else {
            m_warnings.push_back("日历例外 \"" + name(exception) + "\" 的重复方式 " +
                                 std::to_string(type) + " 无法识别，已忽略");
        }
    }

    static std::string name(const pugi::xml_node &exception)
    {
        return TextCodec::displayText(text(exception, "Name"));
    }

private:
    bool step()
    {
        // The count is not reset, so once the limit is passed all later calls fail too, and the
        // warning appears only on the first of them.
        if (++m_nSteps <= kMaxSteps)
            return true;
        if (m_nSteps == kMaxSteps + 1)
            m_warnings.push_back("日历例外的重复次数过多，其余已忽略");
        return false;
    }

    bool add(std::int64_t day)
    {
        if (m_days.size() >= kMaxRestDays) {
            if (!m_bFull)
                m_warnings.push_back("休息日超过 " + std::to_string(kMaxRestDays) +
                                     " 个，其余已忽略");
            m_bFull = true;
            return false;
        }
        m_days.push_back(day);
        return true;
    }

    std::int64_t m_nSpanFirst;
    std::int64_t m_nSpanLast;
    std::vector<std::int64_t> &m_days;
    std::vector<std::string> &m_warnings;
    bool m_bFull = false;
    std::int64_t m_nSteps = 0;
};

// A daily exception with a Period of at most 1 and no occurrence count covers all days of its
// range, so ReadCalendar hands it to addPeriod, which spends no expansion steps.
bool isRecurring(const pugi::xml_node &exception)
{
    const std::int64_t type = integerOr(exception, "Type", kDaily);
    return !((type == kDaily || type == kByDayCount) && integerOr(exception, "Period", 1) <= 1 &&
             integerOr(exception, "EnteredByOccurrences", 0) == 0);
}

} // namespace

ImportedCalendar ReadCalendar(const pugi::xml_node &calendar, std::int64_t spanFirst,
                              std::int64_t spanLast, std::vector<std::string> &warnings)
{
    ImportedCalendar result;
    CRestDayCollector collector(spanFirst, spanLast, result.m_restDays, warnings);
    std::size_t workingExceptions = 0;

    MspdiXml::forEach(child(calendar, "WeekDays"), "WeekDay", [&](const pugi::xml_node &weekDay) {
        // The fallback -1 matches neither branch, so an entry without a DayType is ignored.
        // DayType 0 carries a dated period instead of a weekday.
        const std::int64_t type = integerOr(weekDay, "DayType", -1);
        const bool working = integerOr(weekDay, "DayWorking", 0) != 0;
        // DayType 1 sets flag (1 + 5) % 7 = 6 and DayType 2 sets flag 0.
        if (type >= 1 && type <= 7) {
            // DayType 1 is Sunday; the project's flags start on Monday.
            result.m_bWeekRest[static_cast<std::size_t>((type + 5) % 7)] = working ? 0 : 1;
        } else if (type == 0) {
            const auto period = readPeriod(child(weekDay, "TimePeriod"));
            if (!period)
                return;
            if (working)
                ++workingExceptions;
            else
                collector.addPeriod(*period);
        }
    });

    MspdiXml::forEach(
        child(calendar, "Exceptions"), "Exception", [&](const pugi::xml_node &exception) {
            const auto period = readPeriod(child(exception, "TimePeriod"));
            if (!period) {
                warnings.push_back("日历例外 \"" + CRestDayCollector::name(exception) +
                                   "\" 没有有效日期，已忽略");
                return;
            }
            if (integerOr(exception, "DayWorking", 0) != 0) {
                ++workingExceptions;
                return;
            }
            if (isRecurring(exception))
                collector.addRecurring(exception, *period);
            else
                collector.addPeriod(*period);
        });

    if (workingExceptions > 0)
        warnings.push_back("日历中有 " + std::to_string(workingExceptions) +
                           " 个例外把休息日设为工作日，网络图无法保存工作日例外，已忽略");
    if (child(calendar, "WorkWeeks"))
        warnings.push_back("日历中的工作周设置已忽略，只采用默认工作周");
    // std::unique removes only neighbouring duplicates, so the sort must come first. The same date
    // can come from both lists or from overlapping exceptions.
    std::sort(result.m_restDays.begin(), result.m_restDays.end());
    result.m_restDays.erase(std::unique(result.m_restDays.begin(), result.m_restDays.end()),
                            result.m_restDays.end());
    return result;
}

} // namespace korimo
