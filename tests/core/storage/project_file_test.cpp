/*
 * Writes project documents to the bytes of the project file and reads them back, checking layout,
 * round trips and refusals. The file holds title texts and the start date, a counted list of works
 * with a class tag before each, the calendar with its rest dates, and six more title texts;
 * numbers are little-endian and texts end with a line feed. Helpers turn hex listings into bytes,
 * write a document, or reset one and read into it. Damage tests cut or patch valid bytes, so their
 * offsets depend on the exact layout.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/text_codec.h"
#include "core/storage/project_file.h"
#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

// Bytes from a readable hex listing ("0A 00 ff").
std::string hex(std::string_view listing)
{
    std::string out;
    for (std::size_t i = 0; i < listing.size();) {
        if (listing[i] == ' ' || listing[i] == '\n') {
            ++i;
            continue;
        }
        // Digits are taken two at a time in either case, and blanks between the pairs are skipped,
        // so "0100" and "01 00" give the same bytes.
        out.push_back(static_cast<char>(std::stoi(std::string(listing.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

// A refused write records a failure and returns an empty string, so the calling test goes on.
std::string written(const CKorimoDoc &doc)
{
    const Expected<std::string> result = ProjectFile::write(doc);
    EXPECT_TRUE(result.ok()) << result.problem().message();
    return result.value_or("");
}

// Compares field by field so that a failure names the field. The document's resource library is
// not compared.
void expectSameProject(const CKorimoDoc &a, const CKorimoDoc &b)
{
    EXPECT_EQ(a.m_strProducer, b.m_strProducer);
    EXPECT_EQ(a.m_strProject, b.m_strProject);
    EXPECT_EQ(a.m_dtStart, b.m_dtStart);
    EXPECT_EQ(a.m_strPassword, b.m_strPassword);
    EXPECT_EQ(a.m_strDrafter, b.m_strDrafter);
    EXPECT_EQ(a.m_nReserved, b.m_nReserved);
    // Must hold before the loop indexes both lists. The assertion leaves this helper alone; the
    // calling test continues.
    ASSERT_EQ(a.m_works.size(), b.m_works.size());
    for (std::size_t i = 0; i < a.m_works.size(); ++i)
        EXPECT_EQ(a.m_works[i], b.m_works[i]) << "work " << i;
    EXPECT_EQ(a.m_nTotalDuration, b.m_nTotalDuration);
    EXPECT_EQ(a.m_nDateInterval, b.m_nDateInterval);
    EXPECT_EQ(a.m_bWeekRest, b.m_bWeekRest);
    EXPECT_EQ(a.m_restDays, b.m_restDays);
    EXPECT_EQ(a.m_strDesignUnit, b.m_strDesignUnit);
    EXPECT_EQ(a.m_strSupervisor, b.m_strSupervisor);
    EXPECT_EQ(a.m_strManager, b.m_strManager);
    EXPECT_EQ(a.m_strSpare, b.m_strSpare);
    EXPECT_EQ(a.m_strChecker, b.m_strChecker);
    EXPECT_EQ(a.m_strReviewer, b.m_strReviewer);
}

// The document is reset before the bytes are read into it, the same start that the written
// documents had.
Outcome readInto(std::string_view bytes, CKorimoDoc &doc)
{
    doc.DeleteContents(0.0);
    return ProjectFile::read(bytes, doc);
}

TEST(ProjectFile, NewProjectIsWrittenExactlyAsTabled)
{
    CKorimoDoc doc;
    doc.DeleteContents(OleDate::fromYmd({2024, 3, 1}));
    // The start date 2024-03-01 is day 45352, stored as an eight-byte double that ends in 25 E6
    // 40. The week flags are seven int32 of which just the last, Sunday, is set.
    EXPECT_EQ(written(doc), hex("56 65 6C 6D 6F 72 61 C8 ED BC FE 0A" // producer
                                "0A"                                  // project name
                                "00 00 00 00 00 25 E6 40"             // start date
                                "0A 76 65 6B 0A"                      // password, drafter
                                "00 00 00 00  00 00"                  // reserved, no works
                                "00 00 00 00  02 00"                  // total duration, interval
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                "00 00 00 00 00 00 00 00 01 00 00 00" // Monday .. Sunday
                                "00 00 00 00"                         // no rest dates
                                "0A 0A 0A 0A 0A 0A"));                // six title texts
}

TEST(ProjectFile, WorkRecordFieldsAreInTabledOrder)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    CGongZuo &work = doc.m_works.append();
    work.m_strName = "基础";
    // From here the number fields get different values in file order, 1 to 15 and then -1, so two
    // swapped fields would show up in the bytes.
    work.m_nDuration = 1;
    work.m_strPredecessors = "A";
    work.m_nDelay = 2;
    work.m_strFinalPred = "B";
    work.m_bDone = 3;
    work.m_nEarlyStart = 4;
    work.m_nLateFinish = 5;
    work.m_nLateStart = 6;
    work.m_nEarlyFinish = 7;
    work.m_nStartNode = 8;
    work.m_nEndNode = 9;
    work.m_nReserved1 = 10;
    work.m_nStartRow = 11;
    work.m_nReserved2 = 12;
    work.m_nRow = 13;
    work.m_nReserved3 = 14;
    work.m_bCritical = 15;
    work.m_nRowSpan = -1;
    work.m_resources.push_back({"C", "人工", "工日", 120.5f, "K", 1.0f});

    const std::string bytes = written(doc);
    // One work, then the tag FF FF that declares a class, schema 1, the name length 8 and the name
    // itself.
    const std::string header = hex("01 00 FF FF 01 00 08 00") + "CGongZuo";
    const std::size_t at = bytes.find(header);
    ASSERT_NE(at, std::string::npos);
    // Compares the record alone. The subtracted 44 bytes follow the works: total duration 4,
    // interval 2, week flags 28, rest-day count 4 and six empty texts.
    EXPECT_EQ(
        bytes.substr(at + header.size(),
                     (bytes.size() - at) - header.size() - (4 + 2 + 28 + 4 + 6)),
        hex("BB F9 B4 A1 0A  01 00 00 00  41 0A  02 00 00 00  42 0A"
            "03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00"
            "08 00 00 00 09 00 00 00 0A 00 00 00 0B 00 00 00 0C 00 00 00"
            "0D 00 00 00 0E 00 00 00 0F 00 00 00 FF FF FF FF"
            "01 00 00 00  43 0A C8 CB B9 A4 0A B9 A4 C8 D5 0A 00 00 F1 42 4B 0A 00 00 80 3F"));
}

TEST(ProjectFile, ClassHeaderBeforeFirstWorkAndReferenceBeforeEachLater)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    for (const char *name : {"A", "B", "C"})
        doc.m_works.append().m_strName = name;
    const std::string bytes = written(doc);
    // A work without texts or resources: name line, two empty lines, 17 int32.
    const auto record = [](char name) {
        // A record is 72 bytes long here. The last 60 are fourteen int32 fields and the resource
        // count; the two groups of four zeros before them are duration and delay.
        return std::string{name, '\n'} + std::string(4, '\0') + "\n" + std::string(4, '\0') + "\n" +
               std::string(60, '\0');
    };
    // The class is declared once, before A. B and C carry 01 80 instead, which is 0x8001: the high
    // bit marks a reference and the rest is the class number 1.
    const std::string expectedWorks = hex("03 00  FF FF 01 00 08 00") + "CGongZuo" + record('A') +
                                      hex("01 80") + record('B') + hex("01 80") + record('C');
    EXPECT_NE(bytes.find(expectedWorks), std::string::npos);

    CKorimoDoc back;
    ASSERT_TRUE(readInto(bytes, back).ok());
    expectSameProject(doc, back);
}

// A number of works and the bytes expected at the count, including the FF FF of the class tag
// behind it.
struct CountCase
{
    std::size_t works;
    std::string countBytes;
};

class ProjectFileWorkCount : public testing::TestWithParam<CountCase>
{
};

TEST_P(ProjectFileWorkCount, UsesTheShortOrLongCountForm)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    for (std::size_t i = 0; i < GetParam().works; ++i)
        doc.m_works.append();
    const std::string bytes = written(doc);
    // producer line (12) + empty name + date + empty password + "vek" line + reserved
    constexpr std::size_t countOffset = 12 + 1 + 8 + 1 + 4 + 4;
    // The offset adds up to 30. Comparing from there shows both the form of the count and that the
    // class tag follows at once.
    EXPECT_EQ(bytes.substr(countOffset, GetParam().countBytes.size()), GetParam().countBytes);

    CKorimoDoc back;
    ASSERT_TRUE(readInto(bytes, back).ok());
    EXPECT_EQ(back.m_works.size(), GetParam().works);
}

// Up to 65534 the count takes two bytes. FF FF is the mark for the long form, so 65535 already
// needs it: the mark, then FF FF 00 00 as an int32. For 65536 the int32 is 00 00 01 00.
INSTANTIATE_TEST_SUITE_P(Counts, ProjectFileWorkCount,
                         testing::Values(CountCase{65534, hex("FE FF FF FF")},
                                         CountCase{65535, hex("FF FF FF FF 00 00 FF FF")},
                                         CountCase{65536, hex("FF FF 00 00 01 00 FF FF")}));

TEST(ProjectFile, EveryFieldReadsBackAndWritesTheSameBytes)
{
    CKorimoDoc doc;
    fillSampleProject(doc);
    const std::string bytes = written(doc);
    CKorimoDoc back;
    const Outcome result = readInto(bytes, back);
    ASSERT_TRUE(result.ok()) << result.problem().message();
    expectSameProject(doc, back);
    // Writing the copy again also catches differences that the field comparison does not look at.
    EXPECT_EQ(written(back), bytes);
}

TEST(ProjectFile, UndecodableBytesSurviveReadAndWrite)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    doc.m_works.append().m_strName = "x";
    std::string bytes = written(doc);
    // Replace the project name (the empty second line) and the work name by bytes
    // that are not CP936: a lone lead byte, 0xFF, a lead before a line feed.
    const std::size_t nameAt = bytes.find('\n') + 1;
    // Inserted in front of the line feed of the empty name, which leaves the last byte B0 as a
    // lead byte directly before the line end.
    bytes.insert(nameAt, hex("81 31 FF 80 B0"));
    bytes.replace(bytes.find("x\n"), 1, hex("FE 7F A1"));
    CKorimoDoc back;
    ASSERT_TRUE(readInto(bytes, back).ok());
    // Of the five bytes, 31 is the digit 1 and 80 the euro sign; 81, FF and B0 each show as a
    // replacement character.
    EXPECT_EQ(TextCodec::displayText(back.m_strProject), "\xEF\xBF\xBD"
                                                         "1\xEF\xBF\xBD€\xEF\xBF\xBD");
    // Display loses the undecodable bytes, but the document must still hold them, or saving would
    // alter a text nobody edited.
    EXPECT_EQ(written(back), bytes);
}

TEST(ProjectFile, CarriageReturnLineFeedEndsATextToo)
{
    // Zero numbers throughout, so every 0x0A in the file ends a text.
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    doc.m_strProject = "办公楼";
    CGongZuo &work = doc.m_works.append();
    work.m_strName = "基础";
    work.m_strPredecessors = "A，B";
    work.m_resources.push_back({"C", "人工", "", 0.0f, "人工", 0.0f});
    doc.m_strReviewer = "王五";
    std::string withCrLf;
    // Working byte by byte is possible because the second byte of a CP936 character is never 0A.
    for (const char c : written(doc)) {
        if (c == '\n')
            withCrLf.push_back('\r');
        withCrLf.push_back(c);
    }
    CKorimoDoc back;
    const Outcome result = readInto(withCrLf, back);
    ASSERT_TRUE(result.ok()) << result.problem().message();
    expectSameProject(doc, back);
    EXPECT_EQ(back.m_works[0].m_resources, work.m_resources);
}

TEST(ProjectFile, EveryTruncationFailsWithoutCrashing)
{
    CKorimoDoc doc;
    fillSampleProject(doc);
    const std::string bytes = written(doc);
    // Tries each proper prefix of one byte or more, so the cut falls inside every kind of item the
    // sample contains.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        CKorimoDoc back;
        const Outcome result = readInto(std::string_view(bytes).substr(0, length), back);
        EXPECT_FALSE(result.ok()) << "length " << length;
        // Has to stop the test on failure, since the next line dereferences the offset.
        ASSERT_TRUE(result.problem().offset().has_value()) << "length " << length;
        // Equality is allowed: a cut exactly between two items leaves the next one starting at the
        // end of the bytes.
        EXPECT_LE(*result.problem().offset(), length);
        // A text that has begun but lacks its line feed gets its own reason; other cuts name the
        // incomplete section.
        EXPECT_TRUE(result.problem().message().ends_with("不完整") ||
                    result.problem().message() == "文本没有结束符")
            << result.problem().message();
    }
}

TEST(ProjectFile, ReasonsSayWhatIsDamagedAndWhere)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    for (const char *name : {"A", "B", "C"})
        doc.m_works.append().m_strName = name;
    doc.m_restDays.push_back(45000.0);
    // Header 0..31 (start date at 13, work count at 30), class declaration at 32
    // with the schema at 34 and the name at 38, works of 72 bytes after their tags
    // at 46, 118 and 192, calendar at 266 (week flags from 272), the rest date at
    // 304 and the six empty title texts at 312..317.
    const std::string bytes = written(doc);
    // Guards the fixed offsets in the cases below; a change of the layout fails here first and not
    // in fifteen confusing places.
    ASSERT_EQ(bytes.size(), 318u);
    const std::size_t second = bytes.find(hex("01 80"));
    ASSERT_EQ(second, 118u);

    struct Case
    {
        const char *label;
        std::string bytes;
        std::string reason;
        std::size_t offset;
    };
    std::string wrongTag = bytes;
    // Read as a little-endian number, 34 12 is the 0x1234 of the message.
    wrongTag.replace(second, 2, hex("34 12"));
    std::string firstByReference = bytes;
    // Swaps the whole 14-byte declaration (tag, schema, length and name) for a reference, which
    // then points to a class not yet declared.
    firstByReference.replace(firstByReference.find(hex("FF FF 01 00")), 14, hex("01 80"));
    std::string wrongClass = bytes;
    wrongClass.replace(wrongClass.find("CGongZuo"), 8, "CGongZuX");
    std::string wrongSchema = bytes;
    // The schema follows the two bytes of the class tag, hence the shift by 2 and the reported
    // offset 34.
    wrongSchema.replace(wrongSchema.find(hex("FF FF 01 00")) + 2, 2, hex("02 00"));
    // The count grows by four bytes, so the cut before the second tag moves too.
    std::string hugeCount = bytes.substr(0, second);
    // The two-byte count turns into the long form with 2147483647 works. One work is present, so
    // reading fails at 118 + 4 = 122, where the second tag should be.
    hugeCount.replace(hugeCount.find(hex("03 00 FF FF")), 2, hex("FF FF FF FF FF 7F"));
    const auto cut = [&](std::size_t length) { return bytes.substr(0, length); };

    // Offsets point to the start of the item that could not be read. A cut at 128 leaves one byte
    // of the delay that begins at 127; a cut at 282 falls in the third week flag, at 272 + 2 * 4 =
    // 280. With a cut at 121 the name has begun and lacks its end, while at 317 no byte of the
    // last text is left, so the section is called incomplete instead.
    const std::vector<Case> cases{
        {"wrong tag", wrongTag, "未知的对象标记 0x1234", 118},
        {"reference first", firstByReference, "未知的对象标记 0x8001", 32},
        {"wrong class", wrongClass, "未知的类 \"CGongZuX\"", 38},
        {"wrong schema", wrongSchema, "不支持的版本 2", 34},
        {"huge count", hugeCount, "工作记录不完整", 122},
        {"ten megabytes without a line feed", std::string(10 << 20, 'x'), "文本没有结束符", 0},
        {"in the start date", cut(16), "项目信息不完整", 13},
        {"in the work count", cut(31), "项目信息不完整", 30},
        {"in the class name", cut(40), "工作记录不完整", 38},
        {"in the name of work 2", cut(121), "文本没有结束符", 120},
        {"in the delay of work 2", cut(128), "工作记录不完整", 127},
        {"before the tag of work 3", cut(192), "工作记录不完整", 192},
        {"in the week flags", cut(282), "日历不完整", 280},
        {"in the rest date", cut(308), "休息日不完整", 304},
        {"before the last title text", cut(317), "标题栏文字不完整", 317},
    };
    for (const Case &c : cases) {
        CKorimoDoc back;
        const Outcome result = readInto(c.bytes, back);
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_EQ(result.problem().message(), c.reason) << c.label;
        EXPECT_EQ(result.problem().offset(), c.offset) << c.label;
    }
}

TEST(ProjectFile, NegativeCountsReadNoEntries)
{
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    CGongZuo &work = doc.m_works.append();
    work.m_strName = "A";
    std::string bytes = written(doc);
    // The resource count is the last int32 of the work; the rest-date count is
    // followed only by the six empty title texts.
    const std::size_t resources = bytes.find(hex("01 00 08 00")) + 6 + 8 + 68;
    ASSERT_EQ(bytes.substr(resources, 4), hex("00 00 00 00"));
    bytes.replace(resources, 4, hex("FF FF FF FF"));
    // The last ten bytes are the rest-day count and six line feeds. FB FF FF FF is -5, which must
    // read as no dates, with the title texts still found right behind it.
    bytes.replace(bytes.size() - 10, 4, hex("FB FF FF FF"));
    CKorimoDoc back;
    const Outcome result = readInto(bytes, back);
    ASSERT_TRUE(result.ok()) << result.problem().message();
    ASSERT_EQ(back.m_works.size(), 1u);
    EXPECT_TRUE(back.m_works[0].m_resources.empty());
    EXPECT_TRUE(back.m_restDays.empty());
}

TEST(ProjectFile, WriteRefusesTextsThatCannotBeStored)
{
    struct Case
    {
        const char *label;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(CKorimoDoc &);
        std::string message;
    };
    // The message names a work by its name, except when the name itself is at fault; then it gives
    // the position counted from 1. A text may not end in a carriage return, because reading takes
    // CR LF as the end of a text and would drop it.
    const std::vector<Case> cases{
        {"project name", [](CKorimoDoc &d) { d.m_strProject = "a\nb"; }, "工程名称不能含有换行符!"},
        {"predecessors", [](CKorimoDoc &d) { d.m_works[1].m_strPredecessors = "A😀"; },
         "工作“垫层”的紧前工作中的字符“😀”不在GBK字符集中,不能保存!"},
        {"work name", [](CKorimoDoc &d) { d.m_works[1].m_strName = "x\r"; },
         "第2个工作的工作名称不能以回车符结尾!"},
        {"resource unit", [](CKorimoDoc &d) { d.m_works[0].m_resources[1].m_strUnit = "m³"; },
         "工作“土方开挖”的第2项资源的资源单位中的字符“³”不在GBK字符集中,不能保存!"},
        {"reviewer", [](CKorimoDoc &d) { d.m_strReviewer = "\n"; }, "审核人不能含有换行符!"},
    };
    for (const Case &c : cases) {
        CKorimoDoc doc;
        // Each case spoils a freshly filled document, so the one bad text is the one the message
        // must name.
        fillSampleProject(doc);
        c.spoil(doc);
        const Expected<std::string> result = ProjectFile::write(doc);
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_EQ(result.problem().message(), c.message) << c.label;
    }
}

} // namespace
