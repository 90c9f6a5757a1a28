/*
 * Runs the CSV export and import against small documents built in memory and compares exact text,
 * work fields, warnings and refusal messages. The export tests fill a document with twoWorks,
 * analyse it where schedule columns are wanted, and compare the written text. The import tests
 * pass a table to CsvImport::read, mostly through a helper that supplies a start date, and view
 * the result through workLines. The calendar test joins both directions by reading back what it
 * wrote. A refused read has to leave the works and the modified flag as they were.
 */
#include "interop_test_support.h"

#include "core/analysis/network_analysis.h"
#include "core/interop/csv_export.h"
#include "core/interop/csv_import.h"
#include "core/interop/text_encoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace korimo;
using namespace korimo::InteropTest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The outcome, and the warnings of a successful import.
struct Imported
{
    Outcome m_result;
    ImportWarnings m_warnings;
};

// An import without a start date takes today and warns about it, which would tie the expected
// warnings and dates to the day of the run. The fixed Monday, 4 March 2024, avoids that; options
// is a copy, so the caller's object stays unchanged.
Imported import(CKorimoDoc &doc, const std::string &bytes, CsvImportOptions options = {})
{
    if (!options.m_dtStart)
        options.m_dtStart = date(2024, 3, 4);
    Expected<ImportWarnings> read = CsvImport::read(bytes, options, doc);
    if (!read)
        return {read.problem(), {}};
    return {Outcome::done(), std::move(*read)};
}

// The comma and quotes in the first name force CSV quoting. That name therefore differs from the
// predecessor 支模 of the second work, so a test that analyses the document has to rename the first
// work to 支模 beforehand.
void twoWorks(CKorimoDoc &doc)
{
    doc.DeleteContents(0);
    doc.m_dtStart = date(2024, 3, 4);
    // No work uses RG, which shows that the export makes resource columns from the uses in the
    // works and not from the whole library.
    doc.m_resourceLib = {{"RG", "瓦工", "工日", 240.0f, "人工", 1.0f},
                         {"SN", "水泥", "吨", 450.0f, "材料", 0.0f}};
    CGongZuo &a = doc.m_works.append();
    a.m_strName = "支模,\"A\"";
    a.m_nDuration = 3;
    a.m_resources = {{"SN", "水泥", "吨", 450.0f, "材料", 1.5f}};
    CGongZuo &b = doc.m_works.append();
    b.m_strName = "浇筑";
    b.m_nDuration = 2;
    b.m_strPredecessors = "支模";
    b.m_nDelay = 1;
}

TEST(CsvExport, InputColumnsQuotedWithBomAndCrlf)
{
    CKorimoDoc doc;
    twoWorks(doc);
    const Expected<std::string> bytes = CsvExport::write(doc, TextEncoding::Encoding::Utf8);
    ASSERT_TRUE(bytes.ok());
    // A field with a comma or quote is enclosed in quotes and its inner quotes are doubled. 浇筑
    // uses no SN, so its last cell is empty rather than 0, whereas the missing delay of the first
    // work is written as 0.
    EXPECT_EQ(*bytes, "\xEF\xBB\xBF"
                      "工作名称,持续时间,紧前工作,延迟时间,资源:SN\r\n"
                      "\"支模,\"\"A\"\"\",3,,0,1.5\r\n"
                      "浇筑,2,支模,1,\r\n"
                      "\r\n"
                      "项目日历\r\n"
                      "开始日期,2024-03-04\r\n"
                      "每周休息日,星期日\r\n");
}

// The times count from 0 and include the delay: 浇筑 starts at 3 and ends at 3 + 1 + 2 = 6. The
// dates leave the delay out: 支模 fills 4 to 6 March, 7 March is the delay, and the two days of work
// are 8 and 9 March. The 9th is a Saturday and counts, because only Sunday rests.
TEST(CsvExport, AnalysedProjectAddsTimesAndDatesAndGbkOnRequest)
{
    CKorimoDoc doc;
    twoWorks(doc);
    doc.m_works[0].m_strName = "支模";
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    const Expected<std::string> bytes = CsvExport::write(doc, TextEncoding::Encoding::Gbk);
    ASSERT_TRUE(bytes.ok());
    // The text is compared in decoded form, which would look the same for UTF-8 bytes, so the
    // isStrictUtf8 check is what proves that GBK was written.
    const auto text = TextEncoding::decodeDetected(*bytes);
    ASSERT_TRUE(text);
    EXPECT_FALSE(TextEncoding::isStrictUtf8(*bytes)); // GBK bytes, no byte order mark
    // 浇筑 starts after its one-day delay, on Friday 8 March.
    EXPECT_EQ(
        *text,
        "工作名称,持续时间,紧前工作,延迟时间,最终紧前工作,最早开始,最早结束,最迟开始,最迟结束,"
        "总时差,自由时差,关键工作,开始日期,结束日期,资源:SN\r\n"
        "支模,3,,0,,0,3,0,3,0,0,是,2024-03-04,2024-03-06,1.5\r\n"
        "浇筑,2,支模,1,支模,3,6,3,6,0,0,是,2024-03-08,2024-03-09,\r\n"
        "\r\n项目日历\r\n开始日期,2024-03-04\r\n每周休息日,星期日\r\n");
}

TEST(CsvExport, GbkRefusesTextsItCannotHold)
{
    CKorimoDoc doc;
    twoWorks(doc);
    // One character without a GBK code makes the whole write fail; no substitute is put in its
    // place.
    doc.m_works[0].m_strName = "\xF0\x9F\x98\x80"; // an emoji
    EXPECT_FALSE(CsvExport::write(doc, TextEncoding::Encoding::Gbk).ok());
}

// Blank rows are skipped both before the header and between works. 3天 and 3.0 are whole days and
// pass silently, while 2.5 is rounded up to 3 with a warning. Predecessors are split at ，；; and 、,
// but a known work name that contains 、 stays whole: 砌筑、抹灰；垫层;放线 gives three names, 挖土、垫层 gives
// two. The unknown 放线 is reported and still kept in the work.
TEST(CsvImport, SpreadsheetTableWithSynonymsSeparatorsAndBlankRows)
{
    CKorimoDoc doc;
    doc.DeleteContents(0);
    doc.m_resourceLib = {{"RG", "瓦工", "工日", 240.0f, "人工", 1.0f}};
    const std::string table = "\r\n,,\r\n"
                              "序号,工序名称,工期（天）,前置任务,推迟时间,资源:RG,资源:XX\r\n"
                              "1,挖土,3天,,,2.5,\r\n"
                              "2,垫层,3.0,挖土,,,\r\n"
                              ",,,,,,\r\n"
                              "3,砌筑、抹灰,2.5, 挖土 ， 垫层 ,2天,,\r\n"
                              "4,收尾,1,砌筑、抹灰；垫层;放线,,,\r\n"
                              "5,门窗,1,挖土、垫层,,,\r\n";
    const Imported imported = import(doc, table);
    ASSERT_TRUE(imported.m_result.ok()) << imported.m_result.problem().message();
    EXPECT_THAT(workLines(doc),
                ElementsAre("挖土|3||0", "垫层|3|挖土|0", "砌筑、抹灰|3|挖土,垫层|2",
                            "收尾|1|砌筑、抹灰,垫层,放线|0", "门窗|1|挖土,垫层|0"));
    EXPECT_THAT(imported.m_warnings,
                ElementsAre("无法识别的列 \"序号\" 已忽略",
                            "资源编码 \"XX\" 不在资源库中，该列已忽略",
                            "工作 \"砌筑、抹灰\" 的持续时间不是整天数，已向上取整为 3 天",
                            "工作 \"收尾\" 的紧前工作 \"放线\" 不存在"));
    ASSERT_EQ(doc.m_works[0].m_resources.size(), 1u);
    // The amount 2.5 is the cell's and takes the place of the library's 1.0; the other fields
    // match the library entry.
    EXPECT_EQ(doc.m_works[0].m_resources[0],
              (ResourceUse{"RG", "瓦工", "工日", 240.0f, "人工", 2.5f}));
    EXPECT_EQ(dateText(doc.m_dtStart), "2024-03-04");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_nTotalDuration > 0, true);
}

TEST(CsvImport, DetectsTheEncoding)
{
    const std::string utf8 = "名称,工期\r\n挖土,3\r\n";
    const auto gbk = TextEncoding::toGbk(utf8);
    ASSERT_TRUE(gbk);
    // "𠀀" exists in GB18030 only (four bytes), so this table is not GBK.
    const std::string gb18030 = *gbk + "\x95\x32\x82\x36,1\r\n";
    struct Case
    {
        const char *m_name;
        std::string m_bytes;
        std::vector<std::string> m_works;
    };
    // In the last case the character outside GBK comes in as ?, and its row is still imported with
    // its duration.
    const std::vector<Case> cases = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, {"挖土|3||0"}},
        {"UTF-8", utf8, {"挖土|3||0"}},
        {"GBK", *gbk, {"挖土|3||0"}},
        {"GB18030", gb18030, {"挖土|3||0", "?|1||0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m_name);
        CKorimoDoc doc;
        doc.DeleteContents(0);
        const Imported imported = import(doc, c.m_bytes);
        ASSERT_TRUE(imported.m_result.ok()) << imported.m_result.problem().message();
        EXPECT_EQ(workLines(doc), c.m_works);
    }
}

TEST(CsvImport, UnreadableTablesAreRefusedWholeNamingRowAndColumn)
{
    struct Case
    {
        const char *m_name;
        std::string m_bytes;
        const char *m_reason;
    };
    // Rows and columns count from 1 with the header included, so B in the second data row is row
    // 3. A bad cell is reported under the header as the table spells it, 工期, and a missing column
    // under the name 持续时间. The UTF-16 bytes need an explicit length because they contain a NUL,
    // and their literal is split after \xFE because the A would otherwise be read as a further hex
    // digit.
    const std::vector<Case> cases = {
        {"no header", "\r\n , \r\n", "CSV 文件没有表头行"},
        {"no duration column", "名称,紧前\r\nA,\r\n", "缺少\"持续时间\"列"},
        {"no columns at all", "甲,乙\r\n", "缺少\"工作名称\"和\"持续时间\"列"},
        {"duration is words", "名称,工期\r\nA,3\r\nB,三天\r\n",
         "第 3 行第 2 列（工期）不是有效的天数: \"三天\""},
        {"negative duration", "名称,工期\r\nA,-1\r\n", "第 2 行第 2 列（工期）不是有效的天数"},
        {"empty name", "名称,工期\r\nA,1\r\n,2\r\n", "第 3 行第 1 列（名称）工作名称为空"},
        {"bad delay", "名称,工期,延迟\r\nA,1,x\r\n", "第 2 行第 3 列（延迟）不是有效的天数"},
        {"bad amount", "名称,工期,资源:RG\r\nA,1,很多\r\n",
         "第 2 行第 3 列（资源:RG）不是有效的用量"},
        {"unclosed quote", "名称,工期\r\n\"A,1\r\n", "第 2 行的引号没有结束"},
        {"UTF-16",
         std::string("\xFF\xFE"
                     "A\0",
                     4),
         "无法识别 CSV 文件的编码"},
        {"huge duration", "名称,工期\r\nA,1e300\r\n", "不是有效的天数"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.m_name);
        CKorimoDoc doc;
        doc.DeleteContents(0);
        doc.m_resourceLib = {{"RG", "瓦工", "工日", 240.0f, "人工", 1.0f}};
        // A work is already present, so a read that cleared the document or added rows before
        // failing would show up in workLines.
        doc.m_works.append().m_strName = "原有工作";
        const Imported imported = import(doc, c.m_bytes);
        EXPECT_FALSE(imported.m_result.ok());
        EXPECT_THAT(imported.m_result.problem().message(), HasSubstr(c.m_reason));
        EXPECT_THAT(workLines(doc), ElementsAre("原有工作|0||0"));
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(CsvCalendarSection, CarriesStartAndRestDaysAndYieldsToOptions)
{
    CKorimoDoc doc;
    twoWorks(doc);
    doc.m_works[0].m_strName = "支模";
    // Index 0 is Monday, so the last two entries are Saturday and Sunday.
    doc.m_bWeekRest = {0, 0, 0, 0, 0, 1, 1};
    // The dates are out of order and 1 May is entered twice; the file and the document read back
    // hold each date once, in ascending order.
    doc.m_restDays = {date(2024, 5, 1), date(2024, 4, 4), date(2024, 5, 1)};
    const Expected<std::string> bytes = CsvExport::write(doc, TextEncoding::Encoding::Utf8);
    ASSERT_TRUE(bytes.ok());
    EXPECT_NE(bytes->find("\r\n项目日历\r\n开始日期,2024-03-04\r\n每周休息日,星期六、星期日\r\n"
                          "休息日,2024-04-04\r\n休息日,2024-05-01\r\n"),
              std::string::npos);

    CKorimoDoc back;
    back.DeleteContents(0);
    back.m_resourceLib = doc.m_resourceLib;
    const Expected<ImportWarnings> warnings = CsvImport::read(*bytes, {}, back);
    ASSERT_TRUE(warnings.ok()) << warnings.problem().message();
    EXPECT_THAT(*warnings, ElementsAre());
    EXPECT_EQ(dateText(back.m_dtStart), "2024-03-04");
    EXPECT_EQ(back.m_bWeekRest, doc.m_bWeekRest);
    EXPECT_EQ(back.m_restDays, (std::vector<double>{date(2024, 4, 4), date(2024, 5, 1)}));

    // Spreadsheets rewrite dates as 2024/3/4; what the caller gives wins.
    const std::string edited =
        "名称,工期\r\nA,1\r\n,\r\n项目日历,\r\n开始日期,2024/3/4\r\n每周休息日,周日\r\n"
        "休息日,2024/4/4\r\n备注,无\r\n";
    // Only the start date is given here, so the weekly rest day and the rest date still come from
    // the table and replace those that back kept from the first read.
    CsvImportOptions options;
    options.m_dtStart = date(2025, 1, 6);
    const Expected<ImportWarnings> editedWarnings = CsvImport::read(edited, options, back);
    ASSERT_TRUE(editedWarnings.ok()) << editedWarnings.problem().message();
    EXPECT_THAT(*editedWarnings, ElementsAre("第 8 行的项目日历项 \"备注\" 无法识别，已忽略"));
    EXPECT_EQ(dateText(back.m_dtStart), "2025-01-06");
    EXPECT_EQ(back.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(back.m_restDays, (std::vector<double>{date(2024, 4, 4)}));

    // Each bad row is the fourth, after header, work and section title. A date needs its year, 礼拜天
    // is refused although 周日 is accepted, and 30 February fails because no such day exists.
    for (const auto &[row, reason] :
         {std::pair{"开始日期,3月4日", "第 4 行第 2 列（开始日期）不是有效的日期"},
          std::pair{"每周休息日,礼拜天", "第 4 行第 2 列（每周休息日）不是星期几"},
          std::pair{"休息日,2024-02-30", "第 4 行第 2 列（休息日）不是有效的日期"}}) {
        SCOPED_TRACE(row);
        // The successful reads above left back modified, so the flag must be cleared for the check
        // after the refusal to mean anything.
        back.SetModifiedFlag(false);
        const Expected<ImportWarnings> refused = CsvImport::read(
            std::string("名称,工期\r\nA,1\r\n项目日历\r\n") + row + "\r\n", {}, back);
        ASSERT_FALSE(refused.ok());
        EXPECT_THAT(refused.problem().message(), HasSubstr(reason));
        EXPECT_FALSE(back.IsModified());
    }
}

TEST(CsvImport, MissingStartDateIsTodayWithAWarning)
{
    CKorimoDoc doc;
    doc.DeleteContents(0);
    // Calls read directly, because the import helper would fill in the date whose absence is
    // tested.
    const Expected<ImportWarnings> warnings = CsvImport::read("名称,工期\r\nA,1\r\n", {}, doc);
    ASSERT_TRUE(warnings.ok());
    EXPECT_THAT(*warnings, ElementsAre("没有给出开始日期，开始日期取今天"));
    EXPECT_EQ(doc.m_dtStart, std::floor(OleDate::now()));
}

} // namespace
