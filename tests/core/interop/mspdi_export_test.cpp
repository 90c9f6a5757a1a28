/*
 * Exports small projects as Microsoft Project XML, parses the result with pugixml and checks both
 * the order of the elements and their values. The order lists drive expectOrder, which
 * expectSchemaOrder applies to the project and to the calendars, tasks, resources and assignments
 * in it. Most tests start from smallProject; AnalyseNetwork has to run before the write when
 * schedule fields are expected, since an unanalysed project is exported without them. One test
 * also feeds the XML to MspdiImport and compares the works that come back.
 */
#include "interop_test_support.h"

#include "core/analysis/network_analysis.h"
#include "core/interop/mspdi_export.h"
#include "core/interop/mspdi_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>

using namespace korimo;
using namespace korimo::InteropTest;
using testing::ElementsAre;

namespace {

// The schema's sequences, as far as the export uses them (mspdi_pj12.xsd).
const std::vector<std::string> kProjectOrder = {"SaveVersion",
                                                "UID",
                                                "Name",
                                                "Title",
                                                "Subject",
                                                "Category",
                                                "Company",
                                                "Manager",
                                                "Author",
                                                "CreationDate",
                                                "Revision",
                                                "LastSaved",
                                                "ScheduleFromStart",
                                                "StartDate",
                                                "FinishDate",
                                                "FYStartDate",
                                                "CriticalSlackLimit",
                                                "CurrencyDigits",
                                                "CurrencySymbol",
                                                "CurrencyCode",
                                                "CurrencySymbolPosition",
                                                "CalendarUID",
                                                "DefaultStartTime",
                                                "DefaultFinishTime",
                                                "MinutesPerDay",
                                                "MinutesPerWeek",
                                                "DaysPerMonth",
                                                "OutlineCodes",
                                                "WBSMasks",
                                                "ExtendedAttributes",
                                                "Calendars",
                                                "Tasks",
                                                "Resources",
                                                "Assignments"};
// Only relative position counts in these lists, so names that the export leaves out do no harm. An
// element newly written by the export has to be entered at its place in the schema, or expectOrder
// fails on an unknown name.
const std::vector<std::string> kCalendarOrder = {
    "UID",      "Name",       "IsBaseCalendar", "IsBaselineCalendar", "BaseCalendarUID",
    "WeekDays", "Exceptions", "WorkWeeks"};
const std::vector<std::string> kWeekDayOrder = {"DayType", "DayWorking", "TimePeriod",
                                                "WorkingTimes"};
// DayWorking comes near the end here, after TimePeriod, but before TimePeriod in a WeekDay, so the
// two lists cannot be merged.
const std::vector<std::string> kExceptionOrder = {
    "EnteredByOccurrences", "TimePeriod", "Occurrences",   "Name",  "Type",     "Period",
    "DaysOfWeek",           "MonthItem",  "MonthPosition", "Month", "MonthDay", "DayWorking",
    "WorkingTimes"};
// Related fields are not always neighbours: CalendarUID stands between ConstraintType and
// ConstraintDate. Grouping them more neatly would make the check accept a wrong order.
// PredecessorLink is the one entry that expectSchemaOrder lets a task repeat.
const std::vector<std::string> kTaskOrder = {"UID",
                                             "ID",
                                             "Name",
                                             "Type",
                                             "IsNull",
                                             "CreateDate",
                                             "Contact",
                                             "WBS",
                                             "WBSLevel",
                                             "OutlineNumber",
                                             "OutlineLevel",
                                             "Priority",
                                             "Start",
                                             "Finish",
                                             "Duration",
                                             "DurationFormat",
                                             "Work",
                                             "Stop",
                                             "Resume",
                                             "ResumeValid",
                                             "EffortDriven",
                                             "Recurring",
                                             "OverAllocated",
                                             "Estimated",
                                             "Milestone",
                                             "Summary",
                                             "Critical",
                                             "IsSubproject",
                                             "IsSubprojectReadOnly",
                                             "SubprojectName",
                                             "ExternalTask",
                                             "ExternalTaskProject",
                                             "EarlyStart",
                                             "EarlyFinish",
                                             "LateStart",
                                             "LateFinish",
                                             "StartVariance",
                                             "FinishVariance",
                                             "WorkVariance",
                                             "FreeSlack",
                                             "TotalSlack",
                                             "FixedCost",
                                             "FixedCostAccrual",
                                             "PercentComplete",
                                             "PercentWorkComplete",
                                             "Cost",
                                             "ConstraintType",
                                             "CalendarUID",
                                             "ConstraintDate",
                                             "Deadline",
                                             "PredecessorLink"};
const std::vector<std::string> kLinkOrder = {"PredecessorUID",   "Type",    "CrossProject",
                                             "CrossProjectName", "LinkLag", "LagFormat"};
const std::vector<std::string> kResourceOrder = {
    "UID",          "ID",        "Name",          "Type",        "IsNull", "Initials",
    "Phonetics",    "NTAccount", "MaterialLabel", "Code",        "Group",  "WorkGroup",
    "EmailAddress", "MaxUnits",  "PeakUnits",     "StandardRate"};
const std::vector<std::string> kAssignmentOrder = {"UID", "TaskUID", "ResourceUID", "Units",
                                                   "Work"};

// Every child element is known and appears in the sequence's order; repeats only for
// the repeating element of a list.
void expectOrder(const pugi::xml_node &node, const std::vector<std::string> &order,
                 const char *repeating = "")
{
    std::size_t last = 0;
    // The opening child has no predecessor to compare with. Without this flag a leading UID, at
    // position 0, would fail the strict comparison against the initial 0 in last.
    bool first = true;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // A text node has an empty name and would fail here. pugixml's default parsing drops
        // comments and the whitespace between elements, so the layout of the file does not matter.
        // ASSERT_NE leaves only this function, and the caller goes on to the next node.
        const auto found = std::find(order.begin(), order.end(), child.name());
        ASSERT_NE(found, order.end()) << node.name() << " holds " << child.name();
        const auto position = static_cast<std::size_t>(found - order.begin());
        if (!first) {
            // A repeated element has the same position as the one before it, which only the weaker
            // comparison lets through. Other names must rise strictly: in a task, WBS at 7
            // followed by Name at 2 fails, and so does a second Name directly after the first.
            if (std::string(child.name()) == repeating) {
                EXPECT_LE(last, position) << child.name() << " out of order in " << node.name();
            } else {
                EXPECT_LT(last, position) << child.name() << " out of order in " << node.name();
            }
        }
        last = position;
        first = false;
    }
}

void expectSchemaOrder(const pugi::xml_document &xml)
{
    // A missing element gives a null node without children, so an absent list passes here
    // unnoticed. A test that depends on a list has to check its contents as well.
    const pugi::xml_node project = xml.child("Project");
    expectOrder(project, kProjectOrder);
    for (const pugi::xml_node &calendar : project.child("Calendars").children()) {
        expectOrder(calendar, kCalendarOrder);
        for (const pugi::xml_node &weekDay : calendar.child("WeekDays").children())
            expectOrder(weekDay, kWeekDayOrder);
        for (const pugi::xml_node &exception : calendar.child("Exceptions").children())
            expectOrder(exception, kExceptionOrder);
    }
    for (const pugi::xml_node &task : project.child("Tasks").children()) {
        expectOrder(task, kTaskOrder, "PredecessorLink");
        for (const pugi::xml_node &link : task.children("PredecessorLink"))
            expectOrder(link, kLinkOrder);
    }
    for (const pugi::xml_node &resource : project.child("Resources").children())
        expectOrder(resource, kResourceOrder);
    for (const pugi::xml_node &assignment : project.child("Assignments").children())
        expectOrder(assignment, kAssignmentOrder);
}

// A: 3 days; B after A with a 2-day delay; C alone with a 4-day delay; names that
// XML must escape; a rest date entered twice and out of order.
void smallProject(CKorimoDoc &doc)
{
    doc.DeleteContents(0);
    doc.m_strProject = "A&B <楼>";
    doc.m_dtStart = date(2024, 3, 4);
    // Monday is index 0, so Saturday and Sunday rest. As 6 March rests too, the three days of A
    // fall on 4, 5 and 7 March.
    doc.m_bWeekRest = {0, 0, 0, 0, 0, 1, 1};
    doc.m_restDays = {date(2024, 3, 12), date(2024, 3, 6), date(2024, 3, 12)};
    doc.m_resourceLib = {{"RG", "瓦工", "工日", 240.0f, "人工", 1.0f},
                         {"SN", "水泥", "吨", 450.0f, "材料", 0.0f}};
    CGongZuo &a = doc.m_works.append();
    a.m_strName = "挖\"土\"&<A>";
    a.m_nDuration = 3;
    // Six 工日 spread over three days make two workers a day, which is the Units value expected in
    // the assignment.
    a.m_resources = {{"RG", "瓦工", "工日", 240.0f, "人工", 6.0f}};
    CGongZuo &b = doc.m_works.append();
    b.m_strName = "B";
    b.m_nDuration = 2;
    // The reference a is read after a second append, so append must leave references to earlier
    // works valid.
    b.m_strPredecessors = a.m_strName;
    b.m_nDelay = 2;
    b.m_resources = {{"SN", "水泥", "吨", 450.0f, "材料", 1.25f}};
    CGongZuo &c = doc.m_works.append();
    c.m_strName = "C";
    // A work of zero days is exported as a milestone.
    c.m_nDuration = 0;
    c.m_nDelay = 4;
}

pugi::xml_document parsed(const std::string &bytes)
{
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer(bytes.data(), bytes.size());
    // ASSERT_TRUE would not compile here, because it returns without a value from a function that
    // has one. After a failed parse the caller therefore goes on with whatever was read.
    EXPECT_TRUE(result) << result.description() << " at " << result.offset;
    // load_buffer works on its own copy, so the bytes need not outlive this call. Nodes are
    // handles into the document, so the caller must keep the returned document for as long as it
    // uses them.
    return xml;
}

TEST(MspdiExport, WellFormedInSchemaOrderWithTheProjectsValues)
{
    CKorimoDoc doc;
    smallProject(doc);
    // The dates and floats checked below are results of the analysis, so it has to come before the
    // write.
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    const Expected<std::string> written = MspdiExport::write(doc);
    ASSERT_TRUE(written.ok());
    const std::string &bytes = *written;
    // Searching backwards from position 0 can match only at the very start, so even a byte order
    // mark ahead of the declaration would fail.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
    const pugi::xml_document xml = parsed(bytes);
    expectSchemaOrder(xml);

    const pugi::xml_node project = xml.child("Project");
    // A missing attribute or element reads as an empty string, so a field that was not written
    // fails its comparison instead of crashing the test.
    EXPECT_STREQ(project.attribute("xmlns").value(), "http://schemas.microsoft.com/project");
    EXPECT_STREQ(project.child_value("SaveVersion"), "14");
    EXPECT_STREQ(project.child_value("Title"), "A&B <楼>");
    EXPECT_STREQ(project.child_value("Name"), "A&B <楼>.xml");
    EXPECT_STREQ(project.child_value("StartDate"), "2024-03-04T08:00:00");
    EXPECT_STREQ(project.child_value("CurrencyCode"), "CNY");
    EXPECT_STREQ(project.child_value("MinutesPerDay"), "480");

    const pugi::xml_node calendar = project.child("Calendars").child("Calendar");
    std::vector<std::string> week;
    for (const pugi::xml_node &day : calendar.child("WeekDays").children("WeekDay"))
        week.push_back(std::string(day.child_value("DayType")) + ":" +
                       day.child_value("DayWorking"));
    // DayType starts with Sunday as 1, while m_bWeekRest starts with Monday. Index 5, Saturday,
    // thus becomes DayType 7, and index 6, Sunday, becomes DayType 1.
    EXPECT_THAT(week, ElementsAre("1:0", "2:1", "3:1", "4:1", "5:1", "6:1", "7:0"));
    std::vector<std::string> exceptions;
    for (const pugi::xml_node &exception : calendar.child("Exceptions").children("Exception"))
        exceptions.push_back(std::string(exception.child("TimePeriod").child_value("FromDate")) +
                             "/" + exception.child("TimePeriod").child_value("ToDate"));
    // Three entered rest dates give two exceptions: the repeated 12 March appears once, and 6
    // March moves to the front. Each exception covers a single day up to 23:59.
    EXPECT_THAT(exceptions, ElementsAre("2024-03-06T00:00:00/2024-03-06T23:59:00",
                                        "2024-03-12T00:00:00/2024-03-12T23:59:00"));

    std::vector<pugi::xml_node> tasks;
    for (const pugi::xml_node &task : project.child("Tasks").children("Task"))
        tasks.push_back(task);
    // The project itself is task 0, a summary at outline level 0. The three works follow it, so
    // the work at index i is tasks[i + 1].
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_STREQ(tasks[0].child_value("UID"), "0");
    EXPECT_STREQ(tasks[0].child_value("OutlineLevel"), "0");
    EXPECT_STREQ(tasks[0].child_value("Summary"), "1");
    EXPECT_STREQ(tasks[1].child_value("Name"), "挖\"土\"&<A>");
    // Durations are in working hours, eight to a day: three days make 24 hours. Work counts labour
    // in the same way, so six 工日 make 48 hours.
    EXPECT_STREQ(tasks[1].child_value("Duration"), "PT24H0M0S");
    EXPECT_STREQ(tasks[1].child_value("DurationFormat"), "7");
    EXPECT_STREQ(tasks[1].child_value("Work"), "PT48H0M0S"); // six 工日 of 瓦工
    EXPECT_STREQ(tasks[2].child_value("Work"), "PT0H0M0S");  // materials are no work
    EXPECT_STREQ(tasks[1].child_value("Start"), "2024-03-04T08:00:00");
    EXPECT_STREQ(tasks[1].child_value("Finish"), "2024-03-07T17:00:00"); // 6 March rests
    // Floats in working days as tenths of minutes of eight-hour days.
    ASSERT_GT(doc.m_works[2].m_nTotalFloat, 0);
    for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
        // One day of float is 8 × 60 × 10 = 4800. The assertion above ensures that at least one
        // float is not zero, as zeros alone would match with a wrong factor too.
        EXPECT_EQ(tasks[i + 1].child_value("TotalSlack"),
                  std::to_string(doc.m_works[i].m_nTotalFloat * 4800));
        EXPECT_EQ(tasks[i + 1].child_value("FreeSlack"),
                  std::to_string(doc.m_works[i].m_nFreeFloat * 4800));
    }
    // B's delay is an elapsed-day lag on its link; C has no link and gets a constraint.
    const pugi::xml_node link = tasks[2].child("PredecessorLink");
    EXPECT_STREQ(link.child_value("PredecessorUID"), "1");
    EXPECT_STREQ(link.child_value("Type"), "1");
    // An elapsed day has 24 hours, so the two days are 2 × 24 × 60 × 10 = 28800. With the 4800 a
    // day used for the floats, the lag would be 9600 and would skip rest days.
    EXPECT_STREQ(link.child_value("LinkLag"), "28800");
    EXPECT_STREQ(link.child_value("LagFormat"), "8");
    EXPECT_STREQ(tasks[3].child_value("Milestone"), "1");
    EXPECT_STREQ(tasks[3].child_value("ConstraintType"), "4");
    // The delay counts calendar days: 4 March plus four is 8 March, although 6 March rests. Four
    // working days would use up 4, 5, 7 and 8 March and put C on Monday the 11th.
    EXPECT_STREQ(tasks[3].child_value("ConstraintDate"), "2024-03-08T08:00:00");

    std::vector<std::string> resources;
    for (const pugi::xml_node &resource : project.child("Resources").children("Resource"))
        resources.push_back(std::string(resource.child_value("Initials")) + " " +
                            resource.child_value("Type") + " " +
                            resource.child_value("MaterialLabel") + " " +
                            resource.child_value("StandardRate"));
    // Labour is priced by the hour, so 240 for a 工日 becomes 240 / 8 = 30, while the material keeps
    // its 450 per 吨. RG has no material label, which leaves the two spaces in its line.
    EXPECT_THAT(resources, ElementsAre("RG 1  30", "SN 0 吨 450"));
    std::vector<std::string> assignments;
    for (const pugi::xml_node &assignment : project.child("Assignments").children("Assignment"))
        assignments.push_back(std::string(assignment.child_value("TaskUID")) + " " +
                              assignment.child_value("ResourceUID") + " " +
                              assignment.child_value("Units") + " " +
                              assignment.child_value("Work"));
    // Each line reads task, resource, units, work. RG has 6 / 3 = 2 units and 48 hours. For SN the
    // units are the amount itself, 1.25, and the same number is written as a time of 1 hour 15
    // minutes, although the Work of task B stays zero.
    EXPECT_THAT(assignments, ElementsAre("1 1 2 PT48H0M0S", "2 2 1.25 PT1H15M0S"));
}

TEST(MspdiExport, ReadsBackWithoutWarnings)
{
    CKorimoDoc doc;
    smallProject(doc);
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    const Expected<std::string> written = MspdiExport::write(doc);
    ASSERT_TRUE(written.ok());
    const std::string &bytes = *written;
    CKorimoDoc back;
    back.DeleteContents(0);
    // The library is copied before the read, so that the resources in the file meet the same
    // entries they were written from.
    back.m_resourceLib = doc.m_resourceLib;
    const Expected<ImportWarnings> warnings = MspdiImport::read(bytes, back);
    ASSERT_TRUE(warnings.ok());
    EXPECT_THAT(*warnings, ElementsAre());
    // The lines include the delays, so both written forms have to survive the trip: B's two days
    // as a lag on its link and C's four days as a constraint date. The name of A, with its quotes
    // and angle brackets, must also return as the predecessor of B.
    EXPECT_EQ(workLines(back), workLines(doc));
    EXPECT_EQ(back.m_strProject, doc.m_strProject);
}

// Uses the same project as above but without the analysis. The order check still holds, since
// elements that are left out do not disturb the rising positions.
TEST(MspdiExport, UnanalysedProjectHasNoScheduleFields)
{
    CKorimoDoc doc;
    smallProject(doc);
    const Expected<std::string> written = MspdiExport::write(doc);
    ASSERT_TRUE(written.ok());
    const std::string &bytes = *written;
    const pugi::xml_document xml = parsed(bytes);
    expectSchemaOrder(xml);
    for (const pugi::xml_node &each : xml.child("Project").child("Tasks").children("Task")) {
        // Only the tasks made from works are checked; the project's own summary task is passed
        // over.
        if (std::string(each.child_value("UID")) == "0")
            continue;
        EXPECT_FALSE(each.child("Start"));
        EXPECT_FALSE(each.child("TotalSlack"));
    }
}

TEST(MspdiExport, TextsThatXmlCannotHoldAreReplaced)
{
    CKorimoDoc doc;
    doc.DeleteContents(0);
    CGongZuo &work = doc.m_works.append();
    // The three bytes \xED\xB2\x80 encode the lone surrogate U+DC80, which XML does not allow as a
    // character. They are replaced together by one U+FFFD, while the control character \x01
    // becomes a question mark. Letters after a hex escape need a literal of their own, as B is a
    // hex digit too.
    work.m_strName =
        std::string("A\x01") + "\xED\xB2\x80" + "B"; // a control character and an escaped byte
    const Expected<std::string> written = MspdiExport::write(doc);
    ASSERT_TRUE(written.ok());
    const std::string &bytes = *written;
    const pugi::xml_document xml = parsed(bytes);
    // The first task is the project summary, so the work under test is its next sibling.
    pugi::xml_node task = xml.child("Project").child("Tasks").first_child().next_sibling();
    EXPECT_STREQ(task.child_value("Name"), "A?\xEF\xBF\xBD"
                                           "B");
}

} // namespace
