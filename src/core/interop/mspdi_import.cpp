/*
 * Reads MS Project XML into an ImportedProject and hands that to the document in one last step.
 * read parses the bytes and checks the root element, then CMspdiReader works in stages whose order
 * matters: project fields, task rows, classification, links, works, resources with their
 * assignments, calendar, adoption. The stages share members: rows sorted by ID, drafts numbered by
 * work, and node handles kept from the first walk. Those handles and the text views in the rows
 * point into the parsed tree, which must outlive the reader. Content a project cannot hold is
 * changed or dropped without failing the import.
 */
#include "core/interop/mspdi_import.h"

#include "core/interop/import_names.h"
#include "core/interop/imported_project.h"
#include "core/interop/mspdi_calendar.h"
#include "core/interop/mspdi_values.h"
#include "core/interop/mspdi_xml.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/text_codec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace korimo {

namespace MspdiImport {

namespace {

using MspdiXml::child;
using MspdiXml::localName;
using MspdiXml::text;

constexpr std::string_view kNamespace = "http://schemas.microsoft.com/project";
constexpr std::string_view kNamespace2007 = "http://schemas.microsoft.com/project/2007";
constexpr double kDefaultMinutesPerDay = 480.0;
constexpr double kElapsedMinutesPerDay = 1440.0;
// Links reached through summaries multiply; a crafted file cannot make more than this.
constexpr std::size_t kMaxExpandedLinks = 4000000;
// How far past the last scheduled date recurring rest days are expanded, and the
// longest project span they are expanded over.
constexpr std::int64_t kSpanMarginDays = 366;
constexpr std::int64_t kMaxSpanDays = 36600;

// Skipped is the default and stays on the rows classifyRows passes over: the project summary with
// UID 0 and null tasks. Such rows get no work, and links to or from them are dropped.
enum class Kind { Skipped, Summary, Work };

// Works are joined finish to start only; resolveLinks turns the other types into that with a
// warning.
enum LinkType { kFinishFinish = 0, kFinishStart = 1, kStartFinish = 2, kStartStart = 3 };

// The initial values stand for elements absent from the file. m_bHasPredecessor records whether a
// UID was read at all, which the signed number alone could not show.
struct Link
{
    std::int64_t m_nPredecessorUid = 0;
    std::int64_t m_nType = kFinishStart;
    std::int64_t m_nLag = 0;       // tenths of a minute
    std::int64_t m_nLagFormat = 7; // days
    bool m_bHasPredecessor = false;
};

// The fields of a Task element the import uses, read in one walk over its children.
struct TaskFields
{
    // Views into the text of the parsed tree, empty where the element is absent. They dangle once
    // the document is destroyed.
    std::string_view m_uid, m_id, m_name, m_level, m_summary, m_null, m_finish, m_duration,
        m_durationFormat, m_milestone, m_constraintType, m_constraintDate;
    bool m_bProgressOrCost = false; // actual dates, baselines or costs
};

// readRows fills the upper part from the file, and classifyRows fills the part from m_kind on.
// Parents, links and m_rowOfUid refer to rows by position, so m_rows must not be reordered after
// it has been sorted.
struct TaskRow
{
    TaskFields m_fields;
    std::int64_t m_nUid = 0;
    std::int64_t m_nId = 0;
    std::int64_t m_nLevel = 1;
    bool m_bSummary = false;
    bool m_bNull = false;
    std::vector<Link> m_links;

    Kind m_kind = Kind::Skipped;
    std::size_t m_nWork = 0;       // Work: its index among the works
    std::size_t m_nRangeBegin = 0; // Summary: its leaf works [begin, end)
    std::size_t m_nRangeEnd = 0;
    std::size_t m_nParent = SIZE_MAX; // the summary row holding this row, if any
};

// m_nRow is the predecessor's position in m_rows and may be a summary; buildWorks expands it into
// works.
struct ResolvedLink
{
    std::size_t m_nRow = 0;
    std::int64_t m_nLagDays = 0;
};

// A leaf task between classification and buildWorks. All drafts exist before the links are turned
// into predecessor names, because a predecessor may come later in the list than the work that
// needs it.
struct WorkDraft
{
    std::size_t m_nRow = 0;
    std::string m_strName;
    std::int64_t m_nDuration = 0;
    ResourceList m_resources;
};

// For these formats a day is 1440 minutes instead of the project's working minutes. A code not
// listed counts as working time.
bool isElapsedFormat(std::int64_t format)
{
    switch (format) {
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
    case 20:
    case 36:
    case 38:
    case 40:
    case 42:
    case 44:
    case 52:
        return true;
    default:
        return false;
    }
}

// Codes 20 and 52 are in the elapsed list as well, so lagDays has to test for a percentage first.
bool isPercentFormat(std::int64_t format)
{
    return format == 19 || format == 20 || format == 51 || format == 52;
}

std::int64_t integerOr(const pugi::xml_node &node, std::string_view name, std::int64_t fallback)
{
    const auto value = MspdiValues::integer(text(node, name));
    return value ? *value : fallback;
}

// An XML Schema boolean may be written as "1" or "true". An absent element reads as false.
bool flag(const pugi::xml_node &node, std::string_view name)
{
    const std::string_view value = text(node, name);
    return value == "1" || value == "true";
}

std::string display(std::string_view text)
{
    return TextCodec::displayText(text);
}

// what names the field in the warning, which quotes the text after replacement, so the reader sees
// what is stored.
std::string cleanedText(std::string_view value, std::string_view what,
                        std::vector<std::string> &warnings)
{
    CleanedText cleaned = StorableText(value);
    std::string result = std::move(cleaned.m_strText);
    if (cleaned.m_bChanged)
        warnings.push_back(std::string(what) + "含有无法保存的字符，已替换为 \"?\": \"" + result +
                           "\"");
    return result;
}

std::string typeText(std::int64_t type)
{
    switch (type) {
    case kFinishFinish:
        return "完成-完成";
    case kStartFinish:
        return "开始-完成";
    case kStartStart:
        return "开始-开始";
    default:
        return "类型 " + std::to_string(type);
    }
}

// Whole days of a count, rounded up, cut to what a work can hold.
std::int64_t wholeDays(double days, bool &rounded, bool &clamped)
{
    // The tolerance keeps a quotient such as 3.0000000001 at 3, while 2.5 becomes 3 with rounded
    // set. The limit is compared as a double before the cast, because casting a double outside the
    // integer's range is undefined. Both callers sort out negative counts first.
    const double up = std::ceil(days - 1e-9);
    rounded = up - days > 1e-9;
    if (up >= static_cast<double>(kMaxImportedDays)) {
        clamped = true;
        return kMaxImportedDays;
    }
    return static_cast<std::int64_t>(up);
}

// One instance reads one project: the stages add to members that start empty, so read is meant to
// run once per reader.
class CMspdiReader
{
public:
    explicit CMspdiReader(std::vector<std::string> &warnings) : m_warnings(warnings) {}

    // classifyRows needs the rows in ID order, resolveLinks needs the drafts to name tasks in
    // warnings, and the assignments need the finished works. The calendar comes late because its
    // span uses the last finish date found among the tasks. Until the final call doc is only read,
    // for its resource library.
    void read(const pugi::xml_node &project, CKorimoDoc &doc)
    {
        readProjectFields(project);
        readRows();
        classifyRows();
        const auto links = resolveLinks();
        buildWorks(links);
        readResources(doc.m_resourceLib);
        ReadCalendar();
        AdoptImportedProject(std::move(m_project), doc, m_warnings);
    }

private:
    // One walk over the project's children; the lists are read from the nodes kept.
    void readProjectFields(const pugi::xml_node &project)
    {
        // Title and Name are held back until the walk ends, since they may come in either order
        // and a Title with text wins.
        std::string_view title;
        std::string_view name;
        bool hasTitle = false;
        bool hasName = false;
        for (pugi::xml_node item = project.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element)
                continue;
            const std::string_view tag = localName(item);
            if (tag == "Title") {
                title = item.child_value();
                hasTitle = !title.empty();
            } else if (tag == "Name") {
                name = item.child_value();
                hasName = true;
            } else if (tag == "Author") {
                m_project.m_strDrafter = cleanedText(item.child_value(), "制图人", m_warnings);
            } else if (tag == "Manager") {
                m_project.m_strManager = cleanedText(item.child_value(), "负责人", m_warnings);
            } else if (tag == "Company") {
                m_project.m_strDesignUnit = cleanedText(item.child_value(), "设计单位", m_warnings);
            } else if (tag == "StartDate") {
                m_startDay = MspdiValues::dateDay(item.child_value());
            } else if (tag == "FinishDate") {
                // The latest date seen sets how far ReadCalendar expands recurring rest days;
                // readRows raises it further with the tasks' finishes.
                if (const auto day = MspdiValues::dateDay(item.child_value()))
                    m_nLastDay = std::max(m_nLastDay, *day);
            } else if (tag == "ScheduleFromStart") {
                m_bFromFinish = std::string_view(item.child_value()) == "0" ||
                                std::string_view(item.child_value()) == "false";
            } else if (tag == "CalendarUID") {
                m_calendarUid = MspdiValues::integer(item.child_value());
            } else if (tag == "MinutesPerDay") {
                // Durations and lags are divided by this value, so zero must not get through, and
                // a day has no more than 1440 minutes. Otherwise the default of 480 stays in
                // force.
                const auto minutes = MspdiValues::integer(item.child_value());
                if (minutes && *minutes > 0 && *minutes <= 1440)
                    m_fMinutesPerDay = static_cast<double>(*minutes);
                else
                    m_warnings.push_back("每天分钟数 MinutesPerDay 无效，按 480 分钟计");
            } else if (tag == "Calendars") {
                // Only handles are kept for the lists. Their content depends on StartDate and
                // MinutesPerDay, which are known once this walk is over, wherever they stand in
                // the file.
                m_calendars = item;
            } else if (tag == "Tasks") {
                m_tasks = item;
            } else if (tag == "Resources") {
                m_resources = item;
            } else if (tag == "Assignments") {
                m_assignments = item;
            }
        }
        if (hasTitle) {
            m_project.m_strProject = cleanedText(title, "工程名称", m_warnings);
        } else if (hasName) {
            // Name can be a file name: the last four bytes are compared in lower case, so
            // "Plan.XML" becomes "Plan".
            if (name.size() >= 4) {
                std::string suffix(name.substr(name.size() - 4));
                std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (suffix == ".xml")
                    name.remove_suffix(4);
            }
            m_project.m_strProject = cleanedText(name, "工程名称", m_warnings);
        }
        if (!m_startDay) {
            // floor drops the time of day, as the start is a whole day number.
            m_startDay = static_cast<std::int64_t>(std::floor(OleDate::now()));
            m_warnings.push_back("文件没有有效的项目开始日期 StartDate，开始日期取今天");
        }
        if (m_bFromFinish)
            m_warnings.push_back("项目按完成日期排定，已改为从开始日期排定");
        m_project.m_dtStart = static_cast<double>(*m_startDay);
        // m_nLastDay begins at the smallest day so that any date raises it. Including the start
        // here keeps the calendar span from ending before it begins, even with no finish date in
        // the file.
        m_nLastDay = std::max(m_nLastDay, *m_startDay);
    }

    static bool isSet(std::string_view value) { return value == "1" || value == "true"; }

    // Empty and unreadable values count as zero, so "0" and "0.00" both leave a task unmarked.
    static bool nonZero(std::string_view value)
    {
        const auto number = MspdiValues::decimal(value);
        return number && *number != 0.0;
    }

    // One walk over a Task's children; the links are read on the way.
    TaskFields readTask(const pugi::xml_node &task, std::vector<Link> &links)
    {
        // Only direct children are read, so a value nested deeper, as inside a Baseline, does not
        // overwrite the task's own; a repeated element replaces the earlier one. Baseline marks
        // progress or cost by its presence, actual dates when not empty, and percentages, costs
        // and actual durations only when non-zero. The PercentComplete of 0 that the exporter
        // writes therefore marks nothing.
        TaskFields fields;
        for (pugi::xml_node item = task.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element)
                continue;
            const std::string_view tag = localName(item);
            const std::string_view value = item.child_value();
            if (tag == "UID")
                fields.m_uid = value;
            else if (tag == "ID")
                fields.m_id = value;
            else if (tag == "Name")
                fields.m_name = value;
            else if (tag == "OutlineLevel")
                fields.m_level = value;
            else if (tag == "Summary")
                fields.m_summary = value;
            else if (tag == "IsNull")
                fields.m_null = value;
            else if (tag == "Finish")
                fields.m_finish = value;
            else if (tag == "Duration")
                fields.m_duration = value;
            else if (tag == "DurationFormat")
                fields.m_durationFormat = value;
            else if (tag == "Milestone")
                fields.m_milestone = value;
            else if (tag == "ConstraintType")
                fields.m_constraintType = value;
            else if (tag == "ConstraintDate")
                fields.m_constraintDate = value;
            else if (tag == "PredecessorLink")
                links.push_back(readLink(item));
            else if (tag == "Baseline" ||
                     ((tag == "ActualStart" || tag == "ActualFinish") && !value.empty()) ||
                     ((tag == "PercentComplete" || tag == "Cost" || tag == "FixedCost" ||
                       tag == "ActualCost") &&
                      nonZero(value)) ||
                     (tag == "ActualDuration" && nonZeroMinutes(value)))
                fields.m_bProgressOrCost = true;
        }
        return fields;
    }

    static bool nonZeroMinutes(std::string_view value)
    {
        // Only zero or not matters here, so the default day length serves and the method can stay
        // static.
        const auto minutes = MspdiValues::durationMinutes(value, kDefaultMinutesPerDay);
        return minutes && *minutes != 0.0;
    }

    // A child whose text is no integer is passed over and leaves its default. Without a readable
    // PredecessorUID the flag stays false, and readRows drops the link with a warning that names
    // the task.
    static Link readLink(const pugi::xml_node &node)
    {
        Link link;
        link.m_nPredecessorUid = -1;
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            const std::string_view tag = localName(item);
            const auto value = MspdiValues::integer(item.child_value());
            if (!value)
                continue;
            // The comma joins both assignments into the one statement this branch can hold.
            if (tag == "PredecessorUID")
                link.m_nPredecessorUid = *value, link.m_bHasPredecessor = true;
            else if (tag == "Type")
                link.m_nType = *value;
            else if (tag == "LinkLag")
                link.m_nLag = *value;
            else if (tag == "LagFormat")
                link.m_nLagFormat = *value;
        }
        return link;
    }

    // Builds the rows in file order, sorts them by ID and only then indexes them by UID. A task
    // without a valid UID is dropped, as nothing could refer to it.
    void readRows()
    {
        std::unordered_map<std::int64_t, std::size_t> seen;
        // One vector serves all tasks to save allocations. readTask only appends to it, hence the
        // clear before each call.
        std::vector<Link> links;
        MspdiXml::forEach(m_tasks, "Task", [&](const pugi::xml_node &task) {
            TaskRow row;
            links.clear();
            row.m_fields = readTask(task, links);
            const TaskFields &fields = row.m_fields;
            const auto uid = MspdiValues::integer(fields.m_uid);
            if (!uid) {
                m_warnings.push_back("一个任务没有有效的 UID，已忽略");
                return;
            }
            row.m_nUid = *uid;
            // emplace leaves the first entry in place, so the first task with a UID is kept. The
            // position stored is not used later, since sorting may move the row.
            if (!seen.emplace(row.m_nUid, m_rows.size()).second) {
                m_warnings.push_back("任务 UID " + std::to_string(row.m_nUid) +
                                     " 重复，后一个已忽略");
                return;
            }
            // A task without an ID takes the number of rows kept so far, which leaves it near its
            // place in the file when IDs run in order.
            row.m_nId = MspdiValues::integer(fields.m_id)
                            .value_or(static_cast<std::int64_t>(m_rows.size()));
            // Without an OutlineLevel the project summary goes to level 0 and other tasks to level
            // 1.
            row.m_nLevel = MspdiValues::integer(fields.m_level).value_or(row.m_nUid == 0 ? 0 : 1);
            row.m_bSummary = isSet(fields.m_summary);
            row.m_bNull = isSet(fields.m_null);
            if (const auto finish = MspdiValues::dateDay(fields.m_finish))
                m_nLastDay = std::max(m_nLastDay, *finish);
            for (const Link &link : links) {
                if (!link.m_bHasPredecessor) {
                    m_warnings.push_back("任务 " + std::to_string(row.m_nId) +
                                         " 有一个没有紧前任务 UID 的链接，已忽略");
                    continue;
                }
                row.m_links.push_back(link);
            }
            m_rows.push_back(std::move(row));
        });
        const auto byId = [](const TaskRow &a, const TaskRow &b) { return a.m_nId < b.m_nId; };
        // The stable sort keeps the file order among equal IDs. The check first spares a file
        // already in order from moving its rows.
        if (!std::is_sorted(m_rows.begin(), m_rows.end(), byId))
            std::stable_sort(m_rows.begin(), m_rows.end(), byId);
        // The index stores row positions, so it can only be built once the sort is done.
        m_rowOfUid.reserve(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_rowOfUid.emplace(m_rows[i].m_nUid, i);
    }

    // Summary, leaf or left out, in ID order; a task followed by a deeper one is a
    // summary even without its flag. Names and durations are given to the leaves here.
    void classifyRows()
    {
        // open is a stack of the summaries around the current row, outermost first, and works is
        // the number the next leaf will get. Take summary A on level 1, leaves B and C on level 2,
        // then leaf D on level 1. A begins at 0, B and C become works 0 and 1, and D closes A with
        // an end of 2, so A covers [0, 2).
        std::vector<std::size_t> open;
        std::size_t works = 0;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            TaskRow &row = m_rows[i];
            if (row.m_nUid == 0)
                continue; // the project summary
            // A row on the same or a higher outline level ends the open summaries, whose leaves
            // therefore form one unbroken range of work numbers.
            while (!open.empty() && m_rows[open.back()].m_nLevel >= row.m_nLevel) {
                m_rows[open.back()].m_nRangeEnd = works;
                open.pop_back();
            }
            row.m_nParent = open.empty() ? SIZE_MAX : open.back();
            if (row.m_bNull)
                continue;
            // A row with UID 0 says nothing about nesting, so the look-ahead passes over it.
            std::size_t next = i + 1;
            while (next < m_rows.size() && m_rows[next].m_nUid == 0)
                ++next;
            if (row.m_bSummary || (next < m_rows.size() && m_rows[next].m_nLevel > row.m_nLevel)) {
                row.m_kind = Kind::Summary;
                // A row flagged as summary but without leaves keeps an empty range, and links to
                // it then yield no predecessors.
                row.m_nRangeBegin = works;
                open.push_back(i);
                continue;
            }
            row.m_kind = Kind::Work;
            // works grows exactly when a draft is added, so m_nWork is also the draft's index in
            // m_drafts. rowName and buildWorks depend on that.
            row.m_nWork = works++;
            m_drafts.push_back(draftOf(i));
        }
        // Summaries still open after the last row reach to the last work.
        for (const std::size_t summary : open)
            m_rows[summary].m_nRangeEnd = works;
    }

    // Gives a leaf its name and its duration in whole days. Problems with the duration end in a
    // usable draft and a warning instead of an error.
    WorkDraft draftOf(std::size_t rowIndex)
    {
        const TaskRow &row = m_rows[rowIndex];
        const std::string id = std::to_string(row.m_nId);
        WorkDraft draft;
        draft.m_nRow = rowIndex;
        draft.m_strName = m_names.assign(row.m_fields.m_name, "任务 " + id, id, m_warnings);
        const std::string label = "任务 \"" + draft.m_strName + "\"";

        // A milestone keeps duration 0 whatever its Duration says; a missing Duration is also 0,
        // both without a warning.
        if (isSet(row.m_fields.m_milestone))
            return draft;
        const std::string_view durationText = row.m_fields.m_duration;
        if (durationText.empty())
            return draft;
        const auto minutes = MspdiValues::durationMinutes(durationText, m_fMinutesPerDay);
        if (!minutes) {
            m_warnings.push_back(label + " 的工期 \"" + display(durationText) +
                                 "\" 无法识别，按 0 天计");
            return draft;
        }
        // A missing DurationFormat falls back to 7, which counts as working time.
        const bool elapsed =
            isElapsedFormat(MspdiValues::integer(row.m_fields.m_durationFormat).value_or(7));
        // 2400 minutes are 2400 / 480 = 5 working days by default, while 2880 minutes in an
        // elapsed format are 2880 / 1440 = 2 days.
        const double days = *minutes / (elapsed ? kElapsedMinutesPerDay : m_fMinutesPerDay);
        if (days < 0.0) {
            m_warnings.push_back(label + " 的工期为负，按 0 天计");
            return draft;
        }
        bool rounded = false;
        bool clamped = false;
        draft.m_nDuration = wholeDays(days, rounded, clamped);
        if (elapsed)
            m_warnings.push_back(label + " 的工期是日历天，按 " +
                                 std::to_string(draft.m_nDuration) + " 个工作日导入");
        if (rounded)
            m_warnings.push_back(label + " 的工期不是整天数，已向上取整为 " +
                                 std::to_string(draft.m_nDuration) + " 天");
        if (clamped)
            m_warnings.push_back(label + " 的工期过长，已截为 " + std::to_string(kMaxImportedDays) +
                                 " 天");
        return draft;
    }

    // Usable only after classifyRows. A work is shown under the name it was imported with, other
    // rows under the file's name or, lacking one, their UID.
    std::string rowName(std::size_t rowIndex) const
    {
        const TaskRow &row = m_rows[rowIndex];
        if (row.m_kind == Kind::Work)
            return "\"" + m_drafts[row.m_nWork].m_strName + "\"";
        const std::string_view name = row.m_fields.m_name;
        return name.empty() ? "UID " + std::to_string(row.m_nUid) : "\"" + display(name) + "\"";
    }

    // Every link of every kept task, with its lag in whole days; each change is
    // reported once, however many leaf tasks the link reaches.
    std::vector<std::vector<ResolvedLink>> resolveLinks()
    {
        // One list per row, empty for skipped rows, so buildWorks can climb from parent to parent
        // and index it directly.
        std::vector<std::vector<ResolvedLink>> resolved(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const TaskRow &row = m_rows[i];
            if (row.m_kind == Kind::Skipped)
                continue;
            for (const Link &link : row.m_links) {
                const auto found = m_rowOfUid.find(link.m_nPredecessorUid);
                // The lookup covers all rows whatever their ID, so a link may point forwards as
                // well as backwards.
                if (found == m_rowOfUid.end()) {
                    m_warnings.push_back("任务 " + rowName(i) + " 的紧前任务 UID " +
                                         std::to_string(link.m_nPredecessorUid) +
                                         " 不存在，已忽略");
                    continue;
                }
                const std::size_t predecessor = found->second;
                if (m_rows[predecessor].m_kind == Kind::Skipped) {
                    m_warnings.push_back("任务 " + rowName(i) + " 的紧前任务 UID " +
                                         std::to_string(link.m_nPredecessorUid) +
                                         " 是项目摘要或空任务，已忽略");
                    continue;
                }
                const std::string between = "任务 " + rowName(predecessor) + " 与 " + rowName(i);
                // Only the type changes; the lag of such a link is carried over like any other.
                if (link.m_nType != kFinishStart)
                    m_warnings.push_back(between + " 之间的" + typeText(link.m_nType) +
                                         "关系已改为完成-开始");
                resolved[i].push_back({predecessor, lagDays(link, between)});
            }
        }
        return resolved;
    }

    std::int64_t lagDays(const Link &link, const std::string &between)
    {
        // Tested first, so a zero lag in a percentage format raises no warning.
        if (link.m_nLag == 0)
            return 0;
        if (isPercentFormat(link.m_nLagFormat)) {
            m_warnings.push_back(between + " 之间的百分比间隔无法导入，按 0 天计");
            return 0;
        }
        const double perDay =
            isElapsedFormat(link.m_nLagFormat) ? kElapsedMinutesPerDay : m_fMinutesPerDay;
        // LinkLag counts tenths of a minute: 24000 / 10 / 480 = 5 working days. In an elapsed
        // format 43200 / 10 / 1440 = 3 days, the value the exporter writes for a delay of 3.
        const double days = static_cast<double>(link.m_nLag) / 10.0 / perDay;
        if (days < 0.0) {
            m_warnings.push_back(between + " 之间的间隔为负，按 0 天计");
            return 0;
        }
        bool rounded = false;
        bool clamped = false;
        const std::int64_t whole = wholeDays(days, rounded, clamped);
        if (rounded)
            m_warnings.push_back(between + " 之间的间隔不是整天数，已向上取整为 " +
                                 std::to_string(whole) + " 天");
        if (clamped)
            m_warnings.push_back(between + " 之间的间隔过长，已截为 " + std::to_string(whole) +
                                 " 天");
        return whole;
    }

    // The predecessors of each work with their lags: its own links and those of the
    // summaries holding it, a summary predecessor standing for its leaf works.
    void buildWorks(const std::vector<std::vector<ResolvedLink>> &resolved)
    {
        // These two containers are emptied and reused for each work to save allocations.
        std::vector<std::pair<std::size_t, std::int64_t>> incoming;
        std::unordered_map<std::size_t, std::size_t> positionOf;
        std::size_t ignoredFields = 0;
        for (WorkDraft &draft : m_drafts) {
            const TaskRow &row = m_rows[draft.m_nRow];
            incoming.clear();
            // Climbs from the task through the summaries around it. The task's own links come
            // first and those of the outermost summary last, which sets the order of its
            // predecessors.
            for (std::size_t owner = draft.m_nRow; owner != SIZE_MAX;
                 owner = m_rows[owner].m_nParent) {
                for (const ResolvedLink &link : resolved[owner]) {
                    const TaskRow &predecessor = m_rows[link.m_nRow];
                    if (predecessor.m_kind == Kind::Work) {
                        addIncoming(incoming, predecessor.m_nWork, link.m_nLagDays);
                    } else {
                        // A summary predecessor contributes all its leaf works, each with the
                        // link's full lag.
                        for (std::size_t w = predecessor.m_nRangeBegin; w < predecessor.m_nRangeEnd;
                             ++w)
                            addIncoming(incoming, w, link.m_nLagDays);
                    }
                }
            }
            // Each predecessor once, where it first appears (the order decides the final
            // predecessor among equal finishes), with its largest lag; not the work itself.
            std::vector<std::pair<std::size_t, std::int64_t>> unique;
            positionOf.clear();
            for (const auto &entry : incoming) {
                // A task linked to a summary that contains it would otherwise become its own
                // predecessor.
                if (entry.first == row.m_nWork)
                    continue;
                // The position is the size before insertion. A predecessor reached twice with lags
                // 2 and 5 stays at its first place with lag 5.
                const auto [at, added] = positionOf.emplace(entry.first, unique.size());
                if (added)
                    unique.push_back(entry);
                else
                    unique[at->second].second = std::max(unique[at->second].second, entry.second);
            }

            auto work = std::make_unique<CGongZuo>();
            work->m_strName = draft.m_strName;
            work->m_nDuration = static_cast<std::int32_t>(draft.m_nDuration);
            bool snet = false;
            if (unique.empty()) {
                snet = startNoEarlierThan(row.m_fields, *work);
            } else {
                // A work has one start delay for all its predecessors, so the smallest lag becomes
                // the delay and the excess goes into extra works. With A at lag 2 and B at lag 5
                // the delay is 2, and a gap work of 3 days follows B: A waits 2 days and B waits 3
                // + 2 = 5.
                std::int64_t delay = unique.front().second;
                for (const auto &entry : unique)
                    delay = std::min(delay, entry.second);
                work->m_nDelay = static_cast<std::int32_t>(delay);
                for (const auto &[predecessor, lag] : unique) {
                    const std::string &predecessorName = m_drafts[predecessor].m_strName;
                    std::string name = predecessorName;
                    if (lag > delay) {
                        auto gap = std::make_unique<CGongZuo>();
                        // The gap work takes the predecessor's place in the list: it follows that
                        // predecessor, and the current work follows it. Its name goes through
                        // m_names, because predecessors are found by name.
                        gap->m_strName = m_names.assignGenerated(predecessorName + "→" +
                                                                 draft.m_strName + "间隔");
                        gap->m_nDuration = static_cast<std::int32_t>(lag - delay);
                        gap->m_strPredecessors = predecessorName;
                        // Copied before the move below, after which gap is empty.
                        name = gap->m_strName;
                        m_project.m_works.append(std::move(gap));
                    }
                    if (!work->m_strPredecessors.empty())
                        work->m_strPredecessors += ',';
                    work->m_strPredecessors += name;
                }
            }
            if (carriesIgnoredFields(row.m_fields, snet))
                ++ignoredFields;
            // Gap works lie between the others in m_project.m_works, so a work number is no index
            // there; this table leads from the number to the work. It needs the reference from
            // append to stay valid while further works are added.
            m_workOfDraft.push_back(&m_project.m_works.append(std::move(work)));
        }
        // The limit and the ignored fields are reported once for the whole project instead of per
        // task.
        if (m_bLinksCut)
            m_warnings.push_back("经汇总任务展开的链接超过 " + std::to_string(kMaxExpandedLinks) +
                                 " 条，其余已忽略");
        if (ignoredFields > 0)
            m_warnings.push_back(std::to_string(ignoredFields) +
                                 " 个任务带有限制条件、实际日期、比较基准或成本，这些内容已忽略");
    }

    void addIncoming(std::vector<std::pair<std::size_t, std::int64_t>> &incoming, std::size_t work,
                     std::int64_t lag)
    {
        // The count runs over the whole project, because a link between two summaries multiplies:
        // 2000 leaves following 2000 leaves already make 4000000 entries and use up the limit.
        if (m_nExpandedLinks >= kMaxExpandedLinks) {
            m_bLinksCut = true;
            return;
        }
        ++m_nExpandedLinks;
        incoming.emplace_back(work, lag);
    }

    // A "start no earlier than" date on a work without predecessors is its start delay.
    bool startNoEarlierThan(const TaskFields &task, CGongZuo &work)
    {
        // Returns true only when the constraint has become the delay, so that carriesIgnoredFields
        // does not count it among the losses. Any other type, or an unreadable date, leaves the
        // work as it is.
        if (MspdiValues::integer(task.m_constraintType).value_or(0) != 4)
            return false;
        const auto day = MspdiValues::dateDay(task.m_constraintDate);
        if (!day)
            return false;
        // Calendar days from the project start, as the exporter writes them: start day 100 and
        // date 103 give 3. A date before the start gives 0.
        const std::int64_t delay =
            std::clamp<std::int64_t>(*day - *m_startDay, 0, kMaxImportedDays);
        work.m_nDelay = static_cast<std::int32_t>(delay);
        return true;
    }

    static bool carriesIgnoredFields(const TaskFields &task, bool constraintTaken)
    {
        const std::int64_t constraint = MspdiValues::integer(task.m_constraintType).value_or(0);
        // A constraint counts as lost unless it is of type 0 or was taken over as the start delay.
        return (constraint != 0 && !constraintTaken) || task.m_bProgressOrCost;
    }

    // m_entry is the library entry that assignments copy, and m_bMaterial decides how their Work
    // is converted.
    struct ResourceRow
    {
        ResourceUse m_entry;
        bool m_bMaterial = false;
    };

    void readResources(const ResourceList &library)
    {
        // Works on a copy of the library and only appends to it, so the indexes in entryOf stay
        // valid while entries are added.
        m_project.m_resourceLib = library;
        // Looked up once per resource, so a long library or resource list stays linear.
        std::map<std::pair<std::string, std::string>, std::size_t> entryOf;
        for (std::size_t i = 0; i < library.size(); ++i) {
            // try_emplace keeps the first of several entries with the same name and unit.
            entryOf.try_emplace({library[i].m_strName, library[i].m_strUnit}, i);
            m_codes.insert(library[i].m_strCode);
        }
        std::unordered_map<std::int64_t, ResourceRow> resources;
        std::size_t added = 0;
        std::size_t costResources = 0;
        MspdiXml::forEach(m_resources, "Resource", [&](const pugi::xml_node &node) {
            const auto uid = MspdiValues::integer(text(node, "UID"));
            // Resources with UID 0 or marked as null are left out without a warning;
            // readAssignments likewise accepts positive resource UIDs only.
            if (!uid || *uid == 0 || flag(node, "IsNull"))
                return;
            if (resources.count(*uid) != 0) {
                m_warnings.push_back("资源 UID " + std::to_string(*uid) + " 重复，后一个已忽略");
                return;
            }
            const std::string_view rawName = text(node, "Name");
            if (rawName.empty()) {
                m_warnings.push_back("资源 UID " + std::to_string(*uid) + " 没有名称，已忽略");
                return;
            }
            // Type 1 is labour and 0 is material; without a Type the resource counts as labour.
            // Other types are tallied and reported together.
            const std::int64_t type = integerOr(node, "Type", 1);
            if (type != 0 && type != 1) {
                ++costResources;
                return;
            }
            ResourceRow row;
            row.m_bMaterial = type == 0;
            const std::string label = "资源 UID " + std::to_string(*uid) + " ";
            row.m_entry.m_strName = cleanedText(rawName, label + "的名称", m_warnings);
            row.m_entry.m_strUnit = row.m_bMaterial ? cleanedText(text(node, "MaterialLabel"),
                                                                  label + "的单位", m_warnings)
                                                    : std::string("工日");
            // The file's labour rate is per hour and the library's price per 工日 of eight hours: 50
            // becomes 400. A missing rate gives 0.
            const double rate = MspdiValues::decimal(text(node, "StandardRate")).value_or(0.0);
            row.m_entry.m_fPrice = static_cast<float>(row.m_bMaterial ? rate : rate * 8.0);
            row.m_entry.m_strCategory = row.m_bMaterial ? "材料" : "人工";

            const auto existing = entryOf.find({row.m_entry.m_strName, row.m_entry.m_strUnit});
            // An entry with the same name and unit wins over the file: its code, price and
            // category replace those just read.
            if (existing != entryOf.end()) {
                row.m_entry = m_project.m_resourceLib[existing->second];
            } else {
                row.m_entry.m_strCode = newCode(
                    cleanedText(text(node, "Initials"), label + "的缩写", m_warnings), *uid);
                // A library entry carries no amount; the amounts belong to the uses on the works.
                row.m_entry.m_fAmount = 0.0f;
                // Registered under the index it is about to get, so a later resource with the same
                // name and unit reuses the entry instead of adding it twice.
                entryOf.try_emplace({row.m_entry.m_strName, row.m_entry.m_strUnit},
                                    m_project.m_resourceLib.size());
                m_project.m_resourceLib.push_back(row.m_entry);
                ++added;
            }
            resources.emplace(*uid, row);
        });
        if (costResources > 0)
            m_warnings.push_back(std::to_string(costResources) + " 个成本资源已忽略");
        if (added > 0)
            m_warnings.push_back("资源库新增 " + std::to_string(added) + " 项");
        // Called from here because the map from resource UID to entry lives only in this method.
        readAssignments(resources);
    }

    // Initials when no entry has that code yet, else "R" + UID (with "-2", "-3"... if
    // even that is taken).
    std::string newCode(const std::string &initials, std::int64_t uid)
    {
        // insert both tests and reserves the code. If resource 7 has no initials, or they are
        // taken, it tries "R7", then "R7-2", "R7-3" and so on.
        if (!initials.empty() && m_codes.insert(initials).second)
            return initials;
        const std::string base = "R" + std::to_string(uid);
        std::string code = base;
        for (int n = 2; !m_codes.insert(code).second; ++n)
            code = base + "-" + std::to_string(n);
        return code;
    }

    // Adds the resource uses to the finished works. It needs m_workOfDraft from buildWorks and the
    // resource map complete.
    void readAssignments(const std::unordered_map<std::int64_t, ResourceRow> &resources)
    {
        std::size_t notOnWorks = 0;
        std::map<std::pair<std::size_t, std::string>, std::size_t> useOf; // (work, code) → position
        MspdiXml::forEach(m_assignments, "Assignment", [&](const pugi::xml_node &node) {
            const auto taskUid = MspdiValues::integer(text(node, "TaskUID"));
            const auto resourceUid = MspdiValues::integer(text(node, "ResourceUID"));
            if (!taskUid || !resourceUid || *resourceUid <= 0)
                return; // MS Project lists tasks without resources under a negative UID
            const auto resource = resources.find(*resourceUid);
            const auto row = m_rowOfUid.find(*taskUid);
            if (resource == resources.end() || row == m_rowOfUid.end()) {
                m_warnings.push_back("资源分配 UID " + std::string(text(node, "UID")) +
                                     " 指向不存在的任务或资源，已忽略");
                return;
            }
            const TaskRow &task = m_rows[row->second];
            // A summary or skipped row has no work to hold the use, so its assignments are counted
            // for one warning at the end.
            if (task.m_kind != Kind::Work) {
                ++notOnWorks;
                return;
            }
            double amount = 0.0;
            // Work is a duration. For a material the hours are the amount itself, so 10 hours mean
            // 10 units, with Units as the fallback. For labour 80 hours are 80 / 8 = 10 工日, and
            // without a readable Work the amount is 0.
            const auto work = MspdiValues::durationMinutes(text(node, "Work"), m_fMinutesPerDay);
            if (resource->second.m_bMaterial)
                amount =
                    work ? *work / 60.0 : MspdiValues::decimal(text(node, "Units")).value_or(0.0);
            else
                amount = work ? *work / 60.0 / 8.0 : 0.0;
            // Written as a negated comparison so that NaN is caught too. The bound keeps the value
            // within the range of a float.
            if (!(std::fabs(amount) < 1e30))
                amount = 0.0;
            ResourceList &uses = m_workOfDraft[task.m_nWork]->m_resources;
            const ResourceUse &entry = resource->second.m_entry;
            // The position is the size before the use is appended. A second assignment of the same
            // code to the same work adds its amount to the first, also when two resources in the
            // file share one library entry.
            const auto [same, added] =
                useOf.try_emplace({task.m_nWork, entry.m_strCode}, uses.size());
            if (!added) {
                uses[same->second].m_fAmount += static_cast<float>(amount);
            } else {
                ResourceUse use = entry;
                use.m_fAmount = static_cast<float>(amount);
                uses.push_back(use);
            }
        });
        if (notOnWorks > 0)
            m_warnings.push_back(std::to_string(notOnWorks) +
                                 " 个分配在汇总任务或空任务上的资源已忽略");
    }

    // Takes the calendar that CalendarUID names, else the first base calendar, else a plain week
    // with Saturday and Sunday off and no rest dates.
    void ReadCalendar()
    {
        pugi::xml_node chosen;
        pugi::xml_node firstBase;
        MspdiXml::forEach(m_calendars, "Calendar", [&](const pugi::xml_node &calendar) {
            const auto uid = MspdiValues::integer(text(calendar, "UID"));
            // m_calendarUid is tested on its own because two empty optionals compare equal:
            // without the test, a calendar lacking a UID would match a project lacking a
            // CalendarUID.
            if (!chosen && m_calendarUid && uid == m_calendarUid)
                chosen = calendar;
            if (!firstBase && flag(calendar, "IsBaseCalendar"))
                firstBase = calendar;
        });
        if (!chosen)
            chosen = firstBase;
        if (!chosen) {
            m_warnings.push_back("文件没有项目日历，按周六、周日休息");
            m_project.m_bWeekRest = std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 1, 1};
            return;
        }
        const std::int64_t first = *m_startDay;
        // A project from day 45000 with its last finish on 45200 is expanded to 45200 + 366 =
        // 45566. The other two bounds hold back a file with a finish date far in the future.
        const std::int64_t last =
            std::min({m_nLastDay + kSpanMarginDays, first + kMaxSpanDays, OleDate::kMaxDay});
        // The qualification is needed because this method has the same name as the free function
        // and hides it.
        const ImportedCalendar calendar = korimo::ReadCalendar(chosen, first, last, m_warnings);
        // Such a week is still imported as it stands; only a warning is added.
        if (std::all_of(calendar.m_bWeekRest.begin(), calendar.m_bWeekRest.end(),
                        [](std::int32_t rest) { return rest != 0; }))
            m_warnings.push_back("项目日历每周七天都是休息日");
        m_project.m_bWeekRest = calendar.m_bWeekRest;
        std::vector<double> days;
        days.reserve(calendar.m_restDays.size());
        for (const std::int64_t day : calendar.m_restDays)
            days.push_back(static_cast<double>(day));
        m_project.m_restDays = std::move(days);
    }

    std::vector<std::string> &m_warnings;
    ImportedProject m_project;
    CImportNames m_names;
    // Set at the end of readProjectFields in all cases, if need be to today, so later stages read
    // it without a test.
    std::optional<std::int64_t> m_startDay;
    std::int64_t m_nLastDay = OleDate::kMinDay;
    std::optional<std::int64_t> m_calendarUid;
    double m_fMinutesPerDay = kDefaultMinutesPerDay;
    bool m_bFromFinish = false;
    // Handles to the lists found by readProjectFields; one stays null when its element is absent.
    pugi::xml_node m_calendars;
    pugi::xml_node m_tasks;
    pugi::xml_node m_resources;
    pugi::xml_node m_assignments;
    std::vector<TaskRow> m_rows;
    std::unordered_map<std::int64_t, std::size_t> m_rowOfUid;
    std::vector<WorkDraft> m_drafts;
    // Not owning: the works belong to m_project, so these pointers are of no use once it has been
    // moved into the document.
    std::vector<CGongZuo *> m_workOfDraft;
    std::unordered_set<std::string> m_codes; // of the library with what was added
    std::size_t m_nExpandedLinks = 0;
    bool m_bLinksCut = false;
};

std::string_view namespaceOf(const pugi::xml_node &root)
{
    // For a root written as p:Project the namespace is in the attribute xmlns:p, without a prefix
    // in xmlns. A missing attribute gives an empty string, which read accepts without a warning.
    const std::string_view name = root.name();
    const std::size_t colon = name.find(':');
    const std::string attribute = colon == std::string_view::npos
                                      ? std::string("xmlns")
                                      : "xmlns:" + std::string(name.substr(0, colon));
    return root.attribute(attribute.c_str()).value();
}

} // namespace

Expected<ImportWarnings> read(std::string_view bytes, CKorimoDoc &doc)
{
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed =
        xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    // pugixml's offset is signed, so it is held at 0 or above before the cast to an unsigned
    // position. importFile adds it to its message.
    if (!parsed)
        return Problem::at(static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)),
                           std::string("不是有效的 XML 文件: ") + parsed.description());
    const pugi::xml_node root = xml.document_element();
    if (localName(root) != "Project")
        return Problem("不是 MS Project XML 文件: 根元素是 <" + display(root.name()) +
                       ">，应为 <Project>");
    ImportWarnings warnings;
    const std::string_view space = namespaceOf(root);
    // An unknown namespace only warns, since the root element has already been checked.
    if (!space.empty() && space != kNamespace && space != kNamespace2007)
        warnings.push_back("命名空间 \"" + display(space) +
                           "\" 不是 MS Project 的命名空间，仍按 MS Project XML 读取");

    // xml is declared before the reader and lives to the end of this function, which keeps the
    // reader's views and node handles valid.
    CMspdiReader reader(warnings);
    reader.read(root, doc);
    return warnings;
}

} // namespace MspdiImport

} // namespace korimo
