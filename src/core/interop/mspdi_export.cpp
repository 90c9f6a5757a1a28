/*
 * Builds the MS Project XML as a pugixml tree and serialises it into a string. write emits project
 * fields, calendar, tasks, resources and assignments in turn, and numeric identifiers tie them
 * together: a task's UID is its position in m_works plus one, and a resource's UID is its position
 * in the list from usedResources plus one. That list and uidOfCode must therefore exist before the
 * assignments are written. CElement appends children as it is called, so the order of the chained
 * calls is the element order of the file. Dates and slack appear only when the project has been
 * analysed.
 */
#include "core/interop/mspdi_export.h"

#include "core/analysis/predecessor_text.h"
#include "core/interop/mspdi_values.h"
#include "core/interop/schedule_dates.h"
#include "core/interop/xml_text.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/working_calendar.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace korimo {

namespace MspdiExport {

namespace {

constexpr std::int64_t kMinutesPerDay = 480;
// Slack and lags are written in tenths of a minute: 4800 for a working day of 480 minutes, 14400
// for an elapsed day.
constexpr std::int64_t kTenthsPerWorkingDay = kMinutesPerDay * 10;
constexpr std::int64_t kTenthsPerElapsedDay = 1440 * 10;
constexpr int kElapsedDaysFormat = 8;
constexpr int kStartNoEarlierThan = 4;
constexpr std::string_view kWorkUnit = "工日";
constexpr int kPriority = 500; // MS Project's "medium"

// Negative amounts and those that are not finite count as zero; an infinite one would otherwise be
// printed as "inf" in an assignment's Units.
double amountOf(const ResourceUse &use)
{
    return std::isfinite(use.m_fAmount) ? std::max(0.0, static_cast<double>(use.m_fAmount)) : 0.0;
}

// A task's work: its labour in 工日 of eight hours, as MS Project sums the assignments.
double workHours(const CGongZuo &work)
{
    // Uses in other units are materials and add nothing: 3 工日 of labour beside 10 of a material
    // give 24 hours.
    double hours = 0.0;
    for (const ResourceUse &use : work.m_resources)
        if (use.m_strUnit == kWorkUnit)
            hours += amountOf(use) * 8.0;
    return hours;
}

// A handle to a node that the xml_document owns, so copies are cheap, write to the same node and
// must not outlive the document. add returns the new child, while text, number and decimal return
// the element itself, which lets calls be chained into a run of siblings.
class CElement
{
public:
    explicit CElement(pugi::xml_node node) : m_node(node) {}

    CElement add(const char *name) { return CElement(m_node.append_child(name)); }
    CElement &text(const char *name, std::string_view value)
    {
        m_node.append_child(name).text().set(XmlText(value).c_str());
        return *this;
    }
    CElement &number(const char *name, std::int64_t value)
    {
        return text(name, std::to_string(value));
    }
    CElement &decimal(const char *name, double value)
    {
        char buffer[64];
        // Nine significant digits are enough to bring a float, such as a price, back unchanged.
        std::snprintf(buffer, sizeof buffer, "%.9g", value);
        return text(name, buffer);
    }

private:
    pugi::xml_node m_node;
};

// pugixml may deliver the output in several chunks, so write appends instead of assigning. The
// target string must outlive the writer.
class CStringWriter : public pugi::xml_writer
{
public:
    explicit CStringWriter(std::string &out) : m_out(out) {}
    void write(const void *data, std::size_t size) override
    {
        m_out.append(static_cast<const char *>(data), size);
    }

private:
    std::string &m_out;
};

// The UID of 1 given here is the one write names in CalendarUID; the two must agree.
void writeCalendar(CElement calendars, const CKorimoDoc &doc)
{
    CElement calendar = calendars.add("Calendar");
    calendar.number("UID", 1)
        .text("Name", "标准")
        .number("IsBaseCalendar", 1)
        .number("IsBaselineCalendar", 0)
        .number("BaseCalendarUID", -1);
    CElement weekDays = calendar.add("WeekDays");
    // DayType 1 reads flag (1 + 5) % 7 = 6 and DayType 2 reads flag 0, the same mapping
    // ReadCalendar uses for import.
    for (int dayType = 1; dayType <= 7; ++dayType) {
        // DayType 1 is Sunday; the project's flags start on Monday.
        const bool rest = doc.m_bWeekRest[static_cast<std::size_t>((dayType + 5) % 7)] != 0;
        CElement weekDay = weekDays.add("WeekDay");
        weekDay.number("DayType", dayType).number("DayWorking", rest ? 0 : 1);
        if (rest)
            continue;
        // The two spans add up to the 480 minutes written as MinutesPerDay, so hours and days
        // convert alike throughout the file.
        CElement times = weekDay.add("WorkingTimes");
        times.add("WorkingTime").text("FromTime", "08:00:00").text("ToTime", "12:00:00");
        times.add("WorkingTime").text("FromTime", "13:00:00").text("ToTime", "17:00:00");
    }

    const std::vector<std::int64_t> days = RestDaysToWrite(doc);
    if (days.empty())
        return;
    CElement exceptions = calendar.add("Exceptions");
    // One exception per rest day. With Type 1, no Period and EnteredByOccurrences 0, isRecurring
    // treats it as a plain period when the file is imported again.
    for (const std::int64_t day : days) {
        CElement exception = exceptions.add("Exception");
        exception.number("EnteredByOccurrences", 0);
        exception.add("TimePeriod")
            .text("FromDate", MspdiValues::dateTime(day, 0, 0))
            .text("ToDate", MspdiValues::dateTime(day, 23, 59));
        exception.number("Occurrences", 1)
            .text("Name", "休息日")
            .number("Type", 1)
            .number("DayWorking", 0);
    }
}

// Work list positions of each name, built once so each predecessor is found directly.
std::unordered_map<std::string_view, std::vector<std::size_t>>
positionsByName(const WorkList &works)
{
    // The keys are views into the works' own names, so the map is valid only while the works are
    // neither renamed nor removed. A shared name lists all its positions in ascending order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> positions;
    positions.reserve(works.size());
    for (std::size_t i = 0; i < works.size(); ++i)
        positions[works[i].m_strName].push_back(i);
    return positions;
}

// A name that matches no work is dropped, and a name shared by several works links to all of them.
// The search in result keeps a predecessor named twice from getting two links.
std::vector<std::size_t> resolvedPredecessors(
    const CGongZuo &work,
    const std::unordered_map<std::string_view, std::vector<std::size_t>> &positions)
{
    std::vector<std::size_t> result;
    PredecessorText::forEachName(work.m_strPredecessors, [&](std::string_view name) {
        const auto found = positions.find(name);
        if (found == positions.end())
            return;
        for (const std::size_t position : found->second)
            if (std::find(result.begin(), result.end(), position) == result.end())
                result.push_back(position);
    });
    return result;
}

// m_bWork is true for entries counted in 工日, which are written as labour; all others are written
// as materials with their unit as label.
struct ExportedResource
{
    ResourceUse m_entry;
    bool m_bWork = false;
};

// The library entries the works use, in library order, then uses whose code the
// library does not hold; UIDs from 1.
std::vector<ExportedResource>
usedResources(const CKorimoDoc &doc, std::unordered_map<std::string, std::int64_t> &uidOfCode)
{
    // Before the second loop, unlisted holds the first use of all codes, including those in the
    // library; add skips the ones already numbered. uidOfCode must be empty on entry.
    std::unordered_map<std::string, const ResourceUse *> used;
    std::vector<const ResourceUse *> unlisted;
    for (const CGongZuo &work : doc.m_works)
        for (const ResourceUse &use : work.m_resources)
            if (used.emplace(use.m_strCode, &use).second)
                unlisted.push_back(&use);
    std::vector<ExportedResource> result;
    const auto add = [&](const ResourceUse &entry) {
        // The UID is taken from the size before the entry is appended, so UID n sits at index n -
        // 1. The assignments rely on this when they look up m_bWork.
        if (!uidOfCode.emplace(entry.m_strCode, static_cast<std::int64_t>(result.size()) + 1)
                 .second)
            return;
        result.push_back({entry, entry.m_strUnit == kWorkUnit});
    };
    for (const ResourceUse &entry : doc.m_resourceLib)
        if (used.count(entry.m_strCode) != 0)
            add(entry);
    for (const ResourceUse *use : unlisted)
        add(*use);
    return result;
}

} // namespace

Expected<std::string> write(const CKorimoDoc &doc)
{
    const auto startDay = OleDate::wholeDay(doc.m_dtStart);
    if (!startDay)
        return Problem("项目开始日期无效，不能导出");
    const CWorkingCalendar calendar(doc);
    const bool analysed = HasAnalysis(doc);
    // With an analysis the finish is held at or after the start; without one both are the same
    // day.
    const std::int64_t finishDay =
        analysed ? std::max(*startDay, calendar.wholeDateOfDay(doc.m_nTotalDuration)) : *startDay;

    pugi::xml_document xml;
    // pugixml adds a declaration of its own only when the document has none; this one also carries
    // standalone.
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = xml.append_child("Project");
    root.append_attribute("xmlns") = "http://schemas.microsoft.com/project";
    CElement project(root);
    project.number("SaveVersion", 14)
        .text("Name", doc.m_strProject + ".xml")
        .text("Title", doc.m_strProject)
        .text("Company", doc.m_strDesignUnit)
        .text("Manager", doc.m_strManager)
        .text("Author", doc.m_strDrafter)
        .number("ScheduleFromStart", 1)
        .text("StartDate", MspdiValues::dateTime(*startDay, 8, 0))
        .text("FinishDate", MspdiValues::dateTime(finishDay, 17, 0))
        .text("CurrencyCode", "CNY")
        .number("CalendarUID", 1)
        .number("MinutesPerDay", kMinutesPerDay);
    writeCalendar(project.add("Calendars"), doc);

    CElement tasks = project.add("Tasks");
    // The row with UID 0 and outline level 0 stands for the whole project. The works follow on
    // level 1, and the importer leaves this row out.
    tasks.add("Task")
        .number("UID", 0)
        .number("ID", 0)
        .text("Name", doc.m_strProject)
        .number("IsNull", 0)
        .text("OutlineNumber", "0")
        .number("OutlineLevel", 0)
        .number("Priority", kPriority)
        .text("Start", MspdiValues::dateTime(*startDay, 8, 0))
        .text("Finish", MspdiValues::dateTime(finishDay, 17, 0))
        .number("Summary", 1);

    const auto positions = positionsByName(doc.m_works);
    for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
        const CGongZuo &work = doc.m_works[i];
        // The links and assignments below compute the same position plus one, so the numbering has
        // to change in all these places together.
        const std::int64_t uid = static_cast<std::int64_t>(i) + 1;
        // Negative durations and delays are written as zero.
        const std::int64_t duration = std::max<std::int64_t>(work.m_nDuration, 0);
        const std::int64_t delay = std::max<std::int64_t>(work.m_nDelay, 0);
        CElement task = tasks.add("Task");
        task.number("UID", uid)
            .number("ID", uid)
            .text("Name", work.m_strName)
            .number("IsNull", 0)
            .text("OutlineNumber", std::to_string(uid))
            .number("OutlineLevel", 1)
            .number("Priority", kPriority);
        if (analysed) {
            const WorkDates dates = DatesOfWork(work, calendar);
            task.text("Start", MspdiValues::dateTime(dates.m_nStart, 8, 0))
                .text("Finish", MspdiValues::dateTime(dates.m_nFinish, 17, 0));
        }
        // A day is eight hours, so a work of 5 days is written as 40. The labour hours are capped
        // at 1e12 before the product, which keeps the argument of llround at 3.6e15 or less, well
        // within 64 bits.
        task.text("Duration", MspdiValues::durationHours(duration * 8))
            .number("DurationFormat", 7)
            .text("Work", MspdiValues::durationSeconds(
                              std::llround(std::min(workHours(work), 1e12) * 3600.0)))
            .number("Milestone", duration == 0 ? 1 : 0)
            .number("Summary", 0);
        // Separate from the dates above because Duration, Work and the flags stand between them in
        // the element order. A float of 3 days becomes 3 * 4800 = 14400.
        if (analysed) {
            task.number("Critical", work.m_bCritical != 0 ? 1 : 0)
                .number("FreeSlack",
                        static_cast<std::int64_t>(work.m_nFreeFloat) * kTenthsPerWorkingDay)
                .number("TotalSlack",
                        static_cast<std::int64_t>(work.m_nTotalFloat) * kTenthsPerWorkingDay);
        }
        task.number("PercentComplete", 0);
        const std::vector<std::size_t> predecessors = resolvedPredecessors(work, positions);
        // A delay of 3 on a work without predecessors becomes a date 3 calendar days after the
        // project start. With predecessors it goes on all the links instead, as a lag of 3 * 14400
        // = 43200.
        if (predecessors.empty() && delay > 0) {
            task.number("ConstraintType", kStartNoEarlierThan)
                .text("ConstraintDate", MspdiValues::dateTime(*startDay + delay, 8, 0));
        } else {
            task.number("ConstraintType", 0);
        }
        for (const std::size_t predecessor : predecessors) {
            CElement link = task.add("PredecessorLink");
            link.number("PredecessorUID", static_cast<std::int64_t>(predecessor) + 1)
                .number("Type", 1)
                .number("LinkLag", delay * kTenthsPerElapsedDay)
                .number("LagFormat", kElapsedDaysFormat);
        }
    }

    std::unordered_map<std::string, std::int64_t> uidOfCode;
    const std::vector<ExportedResource> resources = usedResources(doc, uidOfCode);
    CElement resourceList = project.add("Resources");
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const ExportedResource &resource = resources[i];
        const std::int64_t uid = static_cast<std::int64_t>(i) + 1;
        CElement element = resourceList.add("Resource");
        element.number("UID", uid)
            .number("ID", uid)
            .text("Name", resource.m_entry.m_strName)
            .number("Type", resource.m_bWork ? 1 : 0)
            .number("IsNull", 0)
            .text("Initials", resource.m_entry.m_strCode);
        if (resource.m_bWork)
            element.number("MaxUnits", 1);
        else
            element.text("MaterialLabel", resource.m_entry.m_strUnit);
        // A labour price is per 工日 but the rate is per hour, so 400 is written as 50; the importer
        // multiplies by eight again.
        const double price = resource.m_entry.m_fPrice;
        element.decimal("StandardRate", resource.m_bWork ? price / 8.0 : price);
    }

    CElement assignments = project.add("Assignments");
    std::int64_t assignmentUid = 0;
    for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
        const CGongZuo &work = doc.m_works[i];
        for (const ResourceUse &use : work.m_resources) {
            // at cannot fail here, because usedResources has numbered the code of all uses in
            // these same works.
            const std::int64_t resourceUid = uidOfCode.at(use.m_strCode);
            const bool isWork = resources[static_cast<std::size_t>(resourceUid - 1)].m_bWork;
            const double amount = amountOf(use);
            // Work resources in 工日 of eight hours; materials carry their amount as hours.
            const double hours = isWork ? amount * 8.0 : amount;
            // Units of labour are the average number at work: 10 工日 over 5 days give 2. A work
            // without duration gets 1.0, which avoids dividing by zero. A material repeats its
            // amount here.
            const double units =
                isWork ? (work.m_nDuration > 0 ? amount / work.m_nDuration : 1.0) : amount;
            CElement assignment = assignments.add("Assignment");
            // Assignment UIDs run on across all works, so they stay distinct in the whole file.
            assignment.number("UID", ++assignmentUid)
                .number("TaskUID", static_cast<std::int64_t>(i) + 1)
                .number("ResourceUID", resourceUid)
                .decimal("Units", units)
                .text("Work",
                      MspdiValues::durationSeconds(std::llround(std::min(hours, 1e12) * 3600.0)));
        }
    }

    std::string out;
    CStringWriter writer(out);
    xml.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return out;
}

} // namespace MspdiExport

} // namespace korimo
