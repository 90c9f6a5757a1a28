/*
 * Feeds MSPDI XML to the importer and checks the project it builds, the warnings it returns and
 * the state it leaves after a failure. The XML comes from data files on disk or from small string
 * builders that nest links in tasks and tasks in a project. A shared import step flattens the
 * importer's result into an outcome plus warnings, and the works and rest days are then compared
 * as text lines. Tables of cases cover recurrence rules, unreadable input and odd values, each
 * case on a fresh document. The last tests cover a predecessor loop and a very deep outline.
 */
#include "interop_test_support.h"

#include "core/analysis/network_analysis.h"
#include "core/interop/mspdi_import.h"
#include "core/model/korimo_doc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace korimo;
using namespace korimo::InteropTest;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The body follows the start date and the day length, so a case that needs another root,
// namespace, start date or MinutesPerDay has to write its own Project element. With 480 minutes to
// a day, PT8H0M0S comes out as one day.
std::string project(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"http://schemas.microsoft.com/project\">"
           "<StartDate>2024-03-04T08:00:00</StartDate><MinutesPerDay>480</MinutesPerDay>" +
           body + "</Project>";
}

// The name and the extra XML are inserted unescaped, so both must already be valid XML. Extra
// elements land inside the Task, which is how links, an outline level or a DurationFormat are
// attached.
std::string task(int uid, const std::string &name, const std::string &duration,
                 const std::string &extra = "")
{
    return "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) +
           "</ID><Name>" + name + "</Name><Duration>" + duration + "</Duration>" + extra +
           "</Task>";
}

// LinkLag counts tenths of a minute, so one 480-minute day is 4800 and the 2400 used further down
// is half a day. The defaults give a plain finish-to-start link (type 1) without lag, in days
// (format 7); format 19 makes the lag a percentage.
std::string link(int predecessor, int type = 1, long long lag = 0, int format = 7)
{
    return "<PredecessorLink><PredecessorUID>" + std::to_string(predecessor) +
           "</PredecessorUID><Type>" + std::to_string(type) + "</Type><LinkLag>" +
           std::to_string(lag) + "</LinkLag><LagFormat>" + std::to_string(format) +
           "</LagFormat></PredecessorLink>";
}

// The outcome, and the warnings of a successful import.
struct Imported
{
    Outcome m_result;
    ImportWarnings m_warnings;
};

// On failure the problem is kept as the outcome and the warnings are left empty; on success the
// warnings are moved out of the result. Callers therefore test m_result before they read anything
// into an empty warning list.
Imported import(CKorimoDoc &doc, const std::string &bytes)
{
    Expected<ImportWarnings> read = MspdiImport::read(bytes, doc);
    if (!read)
        return {read.problem(), {}};
    return {Outcome::done(), std::move(*read)};
}

// Keeps the order of m_restDays, so the exact comparisons below also check that the dates are
// sorted and free of duplicates.
std::vector<std::string> restDateTexts(const CKorimoDoc &doc)
{
    std::vector<std::string> texts;
    for (const double day : doc.m_restDays)
        texts.push_back(dateText(day));
    return texts;
}

// A work line reads name, duration in days, predecessors separated by commas, and days of wait
// before the start. So 基础浇筑|3|垫层|1 is a three-day work that starts one day after 垫层 ends.
// Predecessors are referred to by name, which is why a repeated name gets a suffix such as 砌墙(2)
// and a comma inside a name is replaced by 、.
TEST(MspdiImport, FileAsMsProjectWritesIt)
{
    CKorimoDoc doc;
    doc.DeleteContents(0);
    // Put in the library before the import so that the file's 木工 has an entry to match. The two
    // resources the library lacks then follow at indexes 1 and 2.
    doc.m_resourceLib.push_back({"RG01", "木工", "工日", 180.0f, "人工", 1.0f});
    const Imported imported = import(doc, readWholeFile(dataPath("office_fitout.xml")));
    // Fatal on purpose: the checks below index into m_works and the library, which mean nothing
    // after a failed import.
    ASSERT_TRUE(imported.m_result.ok()) << imported.m_result.problem().message();

    // Summary 0, the outline summaries and the null task are left out; the summary
    // link reaches every leaf; differing lags insert gap works before the task.
    EXPECT_THAT(
        workLines(doc),
        ElementsAre("土方开挖|5||0", "垫层|2|土方开挖|0", "基础浇筑|3|垫层|1",
                    "一层框架|10|土方开挖,垫层,基础浇筑|0", "一层框架→二层框架间隔|1|一层框架|0",
                    "二层框架|8|一层框架→二层框架间隔,土方开挖,垫层,基础浇筑|0", "材料进场|0||0",
                    "材料进场→砌墙间隔|2|材料进场|0", "砌墙|5|一层框架,材料进场→砌墙间隔|0",
                    "砌墙(2)|2|砌墙|0", "任务11|1||0", "门窗、安装|3|砌墙(2)|0", "装修?|1||0",
                    "收尾|1|装修?|0"));
    // ElementsAre demands the full list in this order, so a new warning, a changed wording or a
    // different order of import steps shows up here. The tasks come first, then links, ignored
    // task data, resources, assignments and the calendar.
    EXPECT_THAT(
        imported.m_warnings,
        ElementsAre("任务 \"二层框架\" 的工期不是整天数，已向上取整为 8 天",
                    "任务 10 的名称 \"砌墙\" 已被使用，改为 \"砌墙(2)\"",
                    "任务 11 没有名称，命名为 \"任务11\"",
                    "任务 12 的名称 \"门窗,安装\" 含逗号，已改为 \"、\"",
                    "任务 14 的名称含有无法保存的字符，已替换为 \"?\": \"装修?\"",
                    "任务 \"一层框架\" 与 \"二层框架\" 之间的开始-开始关系已改为完成-开始",
                    "任务 \"砌墙\" 与 \"砌墙(2)\" 之间的完成-完成关系已改为完成-开始",
                    "任务 \"砌墙\" 与 \"砌墙(2)\" 之间的间隔为负，按 0 天计",
                    "任务 \"砌墙(2)\" 与 \"门窗、安装\" 之间的开始-完成关系已改为完成-开始",
                    "任务 \"装修?\" 的紧前任务 UID 99 不存在，已忽略",
                    "2 个任务带有限制条件、实际日期、比较基准或成本，这些内容已忽略",
                    "1 个成本资源已忽略", "资源库新增 2 项",
                    "资源分配 UID 5 指向不存在的任务或资源，已忽略",
                    "1 个分配在汇总任务或空任务上的资源已忽略",
                    "日历中有 1 个例外把休息日设为工作日，网络图无法保存工作日例外，已忽略"));

    EXPECT_EQ(doc.m_strProject, "办公楼装修");
    EXPECT_EQ(doc.m_strDrafter, "王芳");
    EXPECT_EQ(doc.m_strManager, "李工");
    EXPECT_EQ(doc.m_strDesignUnit, "华东建筑设计院");
    EXPECT_EQ(dateText(doc.m_dtStart), "2024-03-04");
    // One flag per weekday; the two set at the end make a five-day working week. Weekly rest is
    // held here and not in m_restDays, which lists single dates.
    EXPECT_EQ(doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 1, 1}));
    // Qingming as a two-day period; Labour Day yearly and the last Friday of each month
    // expanded over the project (to a year past its finish), not to the exception's end.
    EXPECT_THAT(restDateTexts(doc),
                ElementsAre("2024-03-29", "2024-04-04", "2024-04-05", "2024-04-26", "2024-05-01",
                            "2024-05-31", "2024-06-28", "2024-07-26", "2024-08-30", "2024-09-27",
                            "2024-10-25", "2024-11-29", "2024-12-27", "2025-05-01"));

    // 木工 was in the library by name and unit; 钢筋's initials were taken by then.
    ASSERT_EQ(doc.m_resourceLib.size(), 3u);
    EXPECT_EQ(doc.m_resourceLib[1], (ResourceUse{"SN", "水泥", "吨", 450.0f, "材料", 0.0f}));
    EXPECT_EQ(doc.m_resourceLib[2], (ResourceUse{"MG", "钢筋", "吨", 4200.0f, "材料", 0.0f}));
    // The use on a work repeats the library entry's code, name, unit, price and kind; the last
    // value differs, 10 here against 1 in the library.
    ASSERT_EQ(doc.m_works[0].m_resources.size(), 1u);
    EXPECT_EQ(doc.m_works[0].m_resources[0],
              (ResourceUse{"RG01", "木工", "工日", 180.0f, "人工", 10.0f}));
    ASSERT_EQ(doc.m_works[2].m_resources.size(), 2u);
    EXPECT_FLOAT_EQ(doc.m_works[2].m_resources[0].m_fAmount, 12.0f);
    EXPECT_FLOAT_EQ(doc.m_works[2].m_resources[1].m_fAmount, 3.5f);

    // Analysed at once, untitled work for the user to save.
    EXPECT_TRUE(doc.IsModified());
    // A positive total duration and an end node of at least 2 show that the analysis ran as part
    // of the import. A work that was not analysed keeps end node 0, as the loop test below checks.
    EXPECT_GT(doc.m_nTotalDuration, 0);
    EXPECT_EQ(doc.m_works[0].m_nEndNode >= 2, true);
}

// The same importer has to accept a root without the MS Project namespace and raise no namespace
// warning for it; a namespace that is present but foreign does get one, as a later case shows. The
// wait column serves two purposes here: 2 for B is the lag after A, while 3 for C, which has no
// predecessor, is counted from the project start.
TEST(MspdiImport, FileWithoutNamespaceAndOldExceptions)
{
    CKorimoDoc doc;
    doc.DeleteContents(0);
    const Imported imported = import(doc, readWholeFile(dataPath("legacy_no_namespace.xml")));
    ASSERT_TRUE(imported.m_result.ok()) << imported.m_result.problem().message();
    EXPECT_EQ(doc.m_strProject, "工程A");
    EXPECT_EQ(dateText(doc.m_dtStart), "2005-01-05");
    // Two working-day lag, and a start-no-earlier-than date three days in.
    EXPECT_THAT(workLines(doc), ElementsAre("A|3||0", "B|2|A|2", "C|1||3"));
    EXPECT_EQ(doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_THAT(restDateTexts(doc), ElementsAre("2005-01-10", "2005-01-11"));
    EXPECT_THAT(
        imported.m_warnings,
        ElementsAre("日历中有 1 个例外把休息日设为工作日，网络图无法保存工作日例外，已忽略"));
}

// Each case puts one exception into an otherwise complete file and compares the exact dates it
// expands to. The warning list must be empty, so the file around the exception has to supply a
// start, a finish and a project calendar.
TEST(MspdiImport, RecurringExceptionsOfEveryKind)
{
    struct Case
    {
        const char *m_name;
        std::string m_exception;
        std::vector<std::string> m_dates;
    };
    // Sets EnteredByOccurrences from the rule text itself: a rule with an Occurrences element ends
    // by count, the others by ToDate. The first case depends on this, stopping after its fourth
    // date, 2024-03-14, although its ToDate is 2024-12-31.
    const auto exception = [](const std::string &from, const std::string &to,
                              const std::string &rule) {
        return "<Exception><EnteredByOccurrences>" +
               std::string(rule.find("<Occurrences>") != std::string::npos ? "1" : "0") +
               "</EnteredByOccurrences><TimePeriod><FromDate>" + from +
               "T00:00:00</FromDate><ToDate>" + to + "T23:59:00</ToDate></TimePeriod>" + rule +
               "<DayWorking>0</DayWorking></Exception>";
    };
    // DaysOfWeek is a bit mask with Sunday as 1, so 10 is 2 + 8, Monday and Wednesday; period 2
    // then skips the week of 2024-03-11. Month and MonthPosition count from zero: Month 5 is June
    // and MonthPosition 1 is the second. MonthItem 5 is Tuesday and 1 is any weekday, so the first
    // weekday of June 2024 is Monday the 3rd, as the 1st is a Saturday. A month without a 31st is
    // skipped, not moved to its last day.
    const std::vector<Case> cases = {
        {"every third day, four times",
         exception("2024-03-05", "2024-12-31",
                   "<Occurrences>4</Occurrences><Type>1</Type><Period>3</Period>"),
         {"2024-03-05", "2024-03-08", "2024-03-11", "2024-03-14"}},
        {"every other week on Monday and Wednesday",
         exception("2024-03-04", "2024-03-31",
                   "<Type>6</Type><Period>2</Period><DaysOfWeek>10</DaysOfWeek>"),
         {"2024-03-04", "2024-03-06", "2024-03-18", "2024-03-20"}},
        {"the 15th of each month",
         exception("2024-03-01", "2024-06-30",
                   "<Type>4</Type><Period>1</Period><MonthDay>15</MonthDay>"),
         {"2024-03-15", "2024-04-15", "2024-05-15", "2024-06-15"}},
        {"31st only where a month has one",
         exception("2024-03-01", "2024-06-30",
                   "<Type>4</Type><Period>1</Period><MonthDay>31</MonthDay>"),
         {"2024-03-31", "2024-05-31"}},
        {"second Tuesday every two months",
         exception("2024-03-01", "2024-08-31",
                   "<Type>5</Type><Period>2</Period><MonthPosition>1</MonthPosition><MonthItem>5</"
                   "MonthItem>"),
         {"2024-03-12", "2024-05-14", "2024-07-09"}},
        // 2025's falls after the project's span (a year past its finish).
        {"first weekday of June yearly",
         exception("2024-01-01", "2026-12-31",
                   "<Type>3</Type><Period>1</Period><Month>5</Month><MonthPosition>0</"
                   "MonthPosition><MonthItem>1</MonthItem>"),
         {"2024-06-03"}},
        {"a long single period is cut to the project",
         exception("1990-01-01", "2099-12-31", "<Type>1</Type>"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m_name);
        CKorimoDoc doc;
        doc.DeleteContents(0);
        // CalendarUID must name the calendar's own UID, here 1, for it to be the project's
        // calendar. A file with no calendar draws a warning, which would break the empty-list
        // check below.
        const std::string calendar =
            "<CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><IsBaseCalendar>1</"
            "IsBaseCalendar>"
            "<WeekDays><WeekDay><DayType>1</DayType><DayWorking>1</DayWorking></WeekDay></WeekDays>"
            "<Exceptions>" +
            c.m_exception + "</Exceptions></Calendar></Calendars>";
        // Fixes the end of the span over which exceptions are expanded. Without it the expected
        // dates would hang on something other than the file's own finish date.
        const std::string finish = "<FinishDate>2024-03-10T17:00:00</FinishDate>";
        const Imported imported = import(
            doc, project(finish + calendar + "<Tasks>" + task(1, "A", "PT8H0M0S") + "</Tasks>"));
        ASSERT_TRUE(imported.m_result.ok());
        EXPECT_THAT(imported.m_warnings, ElementsAre());
        // This case is picked out by its name, so renaming it would send it to the general
        // comparison against its empty m_dates. Its dates are too many to list and are checked by
        // count and by both ends.
        if (std::string(c.m_name).find("long single") != std::string::npos) {
            // From the start (2024-03-04) to a year past the finish (2024-03-10).
            ASSERT_EQ(doc.m_restDays.size(), 373u);
            // The count includes both ends: 365 days lead from 2024-03-04 to 2025-03-04, seven
            // more to 2025-03-11, and the first day itself makes 373. The last date is 366 days
            // after the finish.
            EXPECT_EQ(dateText(doc.m_restDays.front()), "2024-03-04");
            EXPECT_EQ(dateText(doc.m_restDays.back()), "2025-03-11");
            continue;
        }
        EXPECT_EQ(restDateTexts(doc), c.m_dates);
    }
}

// A failed read must change nothing: the document is given one work beforehand, and afterwards
// that work has to be there alone and the modified flag still clear. An importer that emptied or
// filled the document before the parse had succeeded would fail here.
TEST(MspdiImport, UnreadableFilesFailAndLeaveTheProjectAlone)
{
    struct Case
    {
        const char *m_name;
        std::string m_bytes;
        const char *m_reason;
    };
    // The binary case passes its length, three control bytes plus the seven letters of "garbage",
    // because a std::string built from the bare literal would end at the first zero byte and
    // merely repeat the empty-file case. The last case is well-formed XML, so it gets past the
    // parser and is refused for its root element.
    const std::vector<Case> cases = {
        {"empty file", "", "不是有效的 XML 文件"},
        {"unclosed elements", "<Project><Tasks><Task><UID>1</UID></Project>",
         "不是有效的 XML 文件"},
        {"binary bytes", std::string("\x00\x01\x02garbage", 10), "不是有效的 XML 文件"},
        {"another document", "<html><body>计划</body></html>", "根元素是 <html>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m_name);
        CKorimoDoc doc;
        doc.DeleteContents(0);
        // Setting the name directly leaves the modified flag clear, so a set flag after the import
        // could come only from the import.
        doc.m_works.append().m_strName = "原有工作";
        const Imported imported = import(doc, c.m_bytes);
        EXPECT_FALSE(imported.m_result.ok());
        EXPECT_THAT(imported.m_result.problem().message(), HasSubstr(c.m_reason));
        EXPECT_THAT(workLines(doc), ElementsAre("原有工作|0||0"));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_THAT(imported.m_warnings, ElementsAre());
    }
}

// Values that cannot be used must not stop an import: it still succeeds, puts a usable value in
// their place or drops the item, and says so in a warning.
TEST(MspdiImport, OddValuesBecomeWarningsNotFailures)
{
    struct Case
    {
        const char *m_name;
        std::string m_bytes;
        // The works that must remain, in the form of workLines. Dropped items show by their
        // absence: with a duplicate UID only the first task, A, is left, and a link to the project
        // summary leaves A without predecessors.
        std::vector<std::string> m_works;
        // Part of a warning is enough, so a case can leave out the task names or other text around
        // the words it is about.
        const char *m_warning;
    };
    // Two one-day tasks, B after A. The huge-lag case cuts this string at the second task to keep
    // A and adds its own B with a different link.
    const std::string tasksAB = task(1, "A", "PT8H0M0S") + task(2, "B", "PT8H0M0S", link(1));
    // Durations are rounded by different day lengths. An elapsed PT48H (DurationFormat 8) is
    // divided by 24 hours and gives 2 days, not the 6 that eight-hour days would give. With
    // MinutesPerDay 0 the fallback of 480 turns PT16H into 2 days. Numbers too large for 64 bits
    // are treated by their use: a duration is cut to 1000000 days, while a UID makes its task
    // invalid. The week without working days marks DayType 2 to 6, Monday to Friday, as rest; the
    // weekend is not listed and still counts as rest.
    const std::vector<Case> cases = {
        {"foreign namespace",
         "<Project xmlns=\"urn:other\"><StartDate>2024-03-04T08:00:00</StartDate><Tasks>" +
             tasksAB + "</Tasks></Project>",
         {"A|1||0", "B|1|A|0"},
         "命名空间 \"urn:other\" 不是 MS Project 的命名空间"},
        {"prefixed namespace",
         "<ms:Project "
         "xmlns:ms=\"http://schemas.microsoft.com/project\"><ms:StartDate>2024-03-04T08:00:00</"
         "ms:StartDate>"
         "<ms:Tasks><ms:Task><ms:UID>1</ms:UID><ms:ID>1</ms:ID><ms:Name>A</"
         "ms:Name><ms:Duration>PT16H0M0S</ms:Duration>"
         "</ms:Task></ms:Tasks></ms:Project>",
         {"A|2||0"},
         "文件没有项目日历"},
        {"huge duration",
         project("<Tasks>" + task(1, "A", "PT99999999999999999999H0M0S") + "</Tasks>"),
         {"A|1000000||0"},
         "任务 \"A\" 的工期过长，已截为 1000000 天"},
        {"huge lag",
         project("<Tasks>" + tasksAB.substr(0, tasksAB.find("<Task><UID>2")) +
                 task(2, "B", "PT8H0M0S", link(1, 1, 9223372036854775807LL)) + "</Tasks>"),
         {"A|1||0", "B|1|A|1000000"},
         "之间的间隔过长，已截为 1000000 天"},
        {"uid beyond 64 bits",
         project("<Tasks><Task><UID>99999999999999999999</UID><Name>X</Name></Task>" +
                 task(1, "A", "PT8H0M0S") + "</Tasks>"),
         {"A|1||0"},
         "一个任务没有有效的 UID，已忽略"},
        {"start date out of range",
         "<Project><StartDate>99999-01-01T08:00:00</StartDate><Tasks>" + task(1, "A", "PT8H0M0S") +
             "</Tasks></Project>",
         {"A|1||0"},
         "文件没有有效的项目开始日期 StartDate，开始日期取今天"},
        {"duplicate uid",
         project("<Tasks>" + task(1, "A", "PT8H0M0S") + task(1, "B", "PT8H0M0S") + "</Tasks>"),
         {"A|1||0"},
         "任务 UID 1 重复，后一个已忽略"},
        {"link to the project summary",
         project("<Tasks><Task><UID>0</UID><ID>0</ID><Summary>1</Summary><OutlineLevel>0</"
                 "OutlineLevel></Task>" +
                 task(1, "A", "PT8H0M0S", link(0)) + "</Tasks>"),
         {"A|1||0"},
         "任务 \"A\" 的紧前任务 UID 0 是项目摘要或空任务，已忽略"},
        {"duration that is no duration",
         project("<Tasks>" + task(1, "A", "三天") + "</Tasks>"),
         {"A|0||0"},
         "任务 \"A\" 的工期 \"三天\" 无法识别，按 0 天计"},
        {"elapsed duration",
         project("<Tasks>" + task(1, "A", "PT48H0M0S", "<DurationFormat>8</DurationFormat>") +
                 "</Tasks>"),
         {"A|2||0"},
         "任务 \"A\" 的工期是日历天，按 2 个工作日导入"},
        {"percent lag",
         project("<Tasks>" + task(1, "A", "PT8H0M0S") +
                 task(2, "B", "PT8H0M0S", link(1, 1, 500, 19)) + "</Tasks>"),
         {"A|1||0", "B|1|A|0"},
         "任务 \"A\" 与 \"B\" 之间的百分比间隔无法导入，按 0 天计"},
        {"fractional lag",
         project("<Tasks>" + task(1, "A", "PT8H0M0S") + task(2, "B", "PT8H0M0S", link(1, 1, 2400)) +
                 "</Tasks>"),
         {"A|1||0", "B|1|A|1"},
         "任务 \"A\" 与 \"B\" 之间的间隔不是整天数，已向上取整为 1 天"},
        {"predecessor loop",
         project("<Tasks>" + task(1, "A", "PT8H0M0S", link(2)) + task(2, "B", "PT8H0M0S", link(1)) +
                 "</Tasks>"),
         {"A|1|B|0", "B|1|A|0"},
         "工作名称A的紧前工作出现死循环！！！"},
        {"duplicate resource uid",
         project(
             "<Tasks>" + task(1, "A", "PT8H0M0S") +
             "</Tasks><Resources><Resource><UID>1</UID><Name>木工</Name><Type>1</Type></Resource>"
             "<Resource><UID>1</UID><Name>瓦工</Name><Type>1</Type></Resource></Resources>"),
         {"A|1||0"},
         "资源 UID 1 重复，后一个已忽略"},
        {"resource without a name",
         project("<Tasks>" + task(1, "A", "PT8H0M0S") +
                 "</Tasks><Resources><Resource><UID>2</UID><Type>1</Type></Resource></Resources>"),
         {"A|1||0"},
         "资源 UID 2 没有名称，已忽略"},
        {"link without a predecessor",
         project("<Tasks>" +
                 task(1, "A", "PT8H0M0S", "<PredecessorLink><Type>1</Type></PredecessorLink>") +
                 "</Tasks>"),
         {"A|1||0"},
         "任务 1 有一个没有紧前任务 UID 的链接，已忽略"},
        {"minutes per day out of range",
         "<Project><StartDate>2024-03-04T08:00:00</StartDate><MinutesPerDay>0</"
         "MinutesPerDay><Tasks>" +
             task(1, "A", "PT16H0M0S") + "</Tasks></Project>",
         {"A|2||0"},
         "每天分钟数 MinutesPerDay 无效，按 480 分钟计"},
        {"scheduled from the finish",
         project("<ScheduleFromStart>0</ScheduleFromStart><Tasks>" + task(1, "A", "PT8H0M0S") +
                 "</Tasks>"),
         {"A|1||0"},
         "项目按完成日期排定，已改为从开始日期排定"},
        {"exception without dates",
         project(
             "<Calendars><Calendar><UID>1</UID><IsBaseCalendar>1</IsBaseCalendar><Exceptions>"
             "<Exception><Name>无日期</Name><Type>1</Type><DayWorking>0</DayWorking></Exception>"
             "</Exceptions></Calendar></Calendars><Tasks>" +
             task(1, "A", "PT8H0M0S") + "</Tasks>"),
         {"A|1||0"},
         "日历例外 \"无日期\" 没有有效日期，已忽略"},
        {"unknown recurrence",
         project("<Calendars><Calendar><UID>1</UID><IsBaseCalendar>1</IsBaseCalendar><Exceptions>"
                 "<Exception><TimePeriod><FromDate>2024-03-05T00:00:00</"
                 "FromDate><ToDate>2024-04-05T23:59:00</ToDate>"
                 "</TimePeriod><Name>怪</Name><Type>9</Type><DayWorking>0</DayWorking></"
                 "Exception></Exceptions>"
                 "</Calendar></Calendars><Tasks>" +
                 task(1, "A", "PT8H0M0S") + "</Tasks>"),
         {"A|1||0"},
         "日历例外 \"怪\" 的重复方式 9 无法识别，已忽略"},
        {"work weeks",
         project("<Calendars><Calendar><UID>1</UID><IsBaseCalendar>1</IsBaseCalendar>"
                 "<WorkWeeks><WorkWeek/></WorkWeeks></Calendar></Calendars><Tasks>" +
                 task(1, "A", "PT8H0M0S") + "</Tasks>"),
         {"A|1||0"},
         "日历中的工作周设置已忽略，只采用默认工作周"},
        {"negative duration",
         project("<Tasks>" + task(1, "A", "-PT8H0M0S") + "</Tasks>"),
         {"A|0||0"},
         "任务 \"A\" 的工期为负，按 0 天计"},
        {"cost resource",
         project(
             "<Tasks>" + task(1, "A", "PT8H0M0S") +
             "</Tasks><Resources><Resource><UID>3</UID><Name>管理费</Name><Type>2</Type></Resource>"
             "</Resources>"),
         {"A|1||0"},
         "1 个成本资源已忽略"},
        {"week without working days",
         project("<Calendars><Calendar><UID>1</UID><IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
                 "<WeekDay><DayType>2</DayType><DayWorking>0</DayWorking></"
                 "WeekDay><WeekDay><DayType>3</DayType><DayWorking>0</DayWorking></WeekDay>"
                 "<WeekDay><DayType>4</DayType><DayWorking>0</DayWorking></"
                 "WeekDay><WeekDay><DayType>5</DayType><DayWorking>0</DayWorking></WeekDay>"
                 "<WeekDay><DayType>6</DayType><DayWorking>0</DayWorking></WeekDay></WeekDays></"
                 "Calendar></Calendars><Tasks>" +
                 task(1, "A", "PT8H0M0S") + "</Tasks>"),
         {"A|1||0"},
         "项目日历每周七天都是休息日"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m_name);
        CKorimoDoc doc;
        doc.DeleteContents(0);
        const Imported imported = import(doc, c.m_bytes);
        // Fatal, so the first case that fails to import ends the whole test and the cases after it
        // do not run; the trace names the case concerned.
        ASSERT_TRUE(imported.m_result.ok()) << imported.m_result.problem().message();
        EXPECT_EQ(workLines(doc), c.m_works);
        // Contains rather than an exact list, because these small files can draw further warnings,
        // such as the one for a missing project calendar. No start date is checked either: the
        // case with an unusable one takes today's date.
        EXPECT_THAT(imported.m_warnings, Contains(HasSubstr(c.m_warning)));
    }
}

// A loop is a fault of the network, not of the file, so the import succeeds and keeps both works
// with their links for the user to correct. The analysis message arrives as a warning, built by
// the same function the test calls, and the end node stays 0 because no nodes were numbered.
TEST(MspdiImport, LoopLeavesTheProjectUnanalysed)
{
    CKorimoDoc doc;
    doc.DeleteContents(0);
    const Imported imported = import(doc, project("<Tasks>" + task(1, "A", "PT8H0M0S", link(2)) +
                                                  task(2, "B", "PT8H0M0S", link(1)) + "</Tasks>"));
    ASSERT_TRUE(imported.m_result.ok());
    EXPECT_THAT(imported.m_warnings, Contains(AnalysisText::loopMessage("A")));
    EXPECT_EQ(doc.m_works[0].m_nEndNode, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST(MspdiImport, DeepOutlineAndWideSummaryLinksStayBounded)
{
    // Ten thousand nested summaries each linked to the outermost one, and a leaf under
    // all of them: every link reaches the one leaf once, nothing recurses.
    std::string tasks;
    // Deep enough that one stack frame per outline level, or expanding each of the 9,999 links
    // separately through all levels, would show as a crash or a very long run.
    const int depth = 10000;
    // Task i sits at outline level i, so each one is the child of the one before. None carries a
    // Summary element: they are left out of the works because a deeper task follows them. The
    // first has no link, since it would point to itself.
    for (int i = 1; i <= depth; ++i)
        tasks += "<Task><UID>" + std::to_string(i) + "</UID><ID>" + std::to_string(i) +
                 "</ID><Name>S" + std::to_string(i) + "</Name><OutlineLevel>" + std::to_string(i) +
                 "</OutlineLevel>" + (i > 1 ? link(1) : "") + "</Task>";
    // The only task below all the summaries, at level 10001. The summaries' links to UID 1 resolve
    // to this same leaf at both ends, and a work must not precede itself, so its predecessor list
    // stays empty.
    tasks += task(depth + 1, "Leaf", "PT8H0M0S",
                  "<OutlineLevel>" + std::to_string(depth + 1) + "</OutlineLevel>");
    // Back at level 1 and so outside the nest. Its link to the outermost summary has to reach down
    // to the single leaf, which gives the predecessor Leaf exactly once.
    tasks += task(depth + 2, "After", "PT8H0M0S", "<OutlineLevel>1</OutlineLevel>" + link(1));
    CKorimoDoc doc;
    doc.DeleteContents(0);
    const Imported imported = import(doc, project("<Tasks>" + tasks + "</Tasks>"));
    ASSERT_TRUE(imported.m_result.ok());
    EXPECT_THAT(workLines(doc), ElementsAre("Leaf|1||0", "After|1|Leaf|0"));
}

} // namespace
