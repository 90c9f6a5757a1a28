/*
 * Covers pasting works into a document and turning works into tab-separated text and back.
 * PasteWorks gives clashing names a number and moves links inside the pasted set to the new names.
 * WorksFromTableText returns works with an outcome; the first bad cell yields a message naming its
 * row and column, and no works. Resource columns are headed by codes, which are looked up in the
 * library passed in.
 */
#include "core/editing/work_paste.h"
#include "core/editing/work_table_text.h"

#include "editing_fixture.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

std::vector<CGongZuo> worksOf(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    std::vector<CGongZuo> works;
    for (const auto &[name, predecessors] : rows) {
        works.emplace_back();
        works.back().m_strName = name;
        works.back().m_strPredecessors = predecessors;
    }
    return works;
}

const ResourceList kLibrary = {{"R1", "钢筋", "吨", 2.5f, "材料", 1.0f},
                               {"R2", "木工", "工日", 80.0f, "人工", 0.0f}};

} // namespace

TEST(WorkPaste, DuplicateNamesGetTheFirstFreeNumberAndLinksFollow)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", "A"}, {"A(2)", ""}});
    // A and A(2) exist already, so the first pasted A becomes A(3) and the second A(4), since A(3)
    // is taken by then. B becomes B(2), and C is free. All four go in before row 1, in the order
    // given.
    const PasteOutcome outcome =
        PasteWorks(doc, 1, worksOf({{"A", ""}, {"B", "A，X"}, {"C", "B,A"}, {"A", "C"}}));

    ASSERT_TRUE(outcome.m_outcome.ok());
    EXPECT_EQ(outcome.m_nFirstRow, 1u);
    EXPECT_EQ(outcome.m_nCount, 4u);
    EXPECT_EQ(namesOf(doc), (Names{"A", "A(3)", "B(2)", "C", "A(4)", "B", "A(2)"}));
    // Links among the pasted works follow the first pasted work of each name; names
    // of works outside the paste, and texts naming no renamed work, stay as copied.
    EXPECT_EQ(predecessorsOf(doc), (Names{"", "", "A(3),X", "B(2),A(3)", "C", "A", ""}));
    EXPECT_TRUE(doc.IsModified());
}

TEST(WorkPaste, WithoutACurrentRowTheWorksAreAppended)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}});
    EXPECT_EQ(PasteWorks(doc, std::nullopt, worksOf({{"Z", ""}})).m_nFirstRow, 1u);
    // Row 7 is past the end of the two works and is treated like no row at all, so Y lands in row
    // 2.
    EXPECT_EQ(PasteWorks(doc, 7, worksOf({{"Y", ""}})).m_nFirstRow, 2u);
    EXPECT_EQ(namesOf(doc), (Names{"A", "Z", "Y"}));
}

TEST(WorkPaste, ANameWithACommaRefusesThePaste)
{
    for (const char *name : {"A,B", "A，B"}) {
        CKorimoDoc doc;
        addWorks(doc, {{"A", ""}});
        doc.SetModifiedFlag(false);
        // The valid work Q comes first, so an unchanged document shows that every name is checked
        // before any work is inserted.
        const PasteOutcome outcome = PasteWorks(doc, 0, worksOf({{"Q", ""}, {name, ""}}));
        EXPECT_EQ(outcome.m_outcome.problem().message(), "工作名称不能含有逗号!");
        EXPECT_EQ(namesOf(doc), Names{"A"});
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(WorkTableText, CopiedWorksReadBackWithTheirResources)
{
    CKorimoDoc doc;
    addWorks(doc, {{"挖土", ""}, {"垫层", "挖土"}, {"引\"号", "挖土,垫层"}});
    doc.m_works[0].m_nDuration = 3;
    doc.m_works[1].m_nDuration = 2;
    doc.m_works[1].m_nDelay = 1;
    doc.m_works[1].m_resources = {{"R2", "木工", "工日", 80.0f, "人工", 1.5f}};
    doc.m_works[2].m_resources = {{"R1", "钢筋", "吨", 2.5f, "材料", 4.0f}};
    const CGongZuo *works[] = {&doc.m_works[0], &doc.m_works[1], &doc.m_works[2]};

    const std::string text = WorksAsTableText(works);
    // The resource columns stand in the order in which the works use them, R2 before R1. The name
    // with a quote is wrapped and its quote doubled, while the comma in the last predecessor text
    // needs no quoting, because tabs separate the cells.
    EXPECT_EQ(text, "工作名称\t持续时间\t紧前工作\t延迟时间\tR2\tR1\n"
                    "挖土\t3\t\t0\t\t\n"
                    "垫层\t2\t挖土\t1\t1.5\t\n"
                    "\"引\"\"号\"\t0\t挖土,垫层\t0\t\t4\n");

    const TableTextReading back = WorksFromTableText(text, kLibrary);
    ASSERT_TRUE(back.m_outcome.ok()) << back.m_outcome.problem().message();
    ASSERT_EQ(back.m_works.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.m_works[i].m_strName, doc.m_works[i].m_strName);
        EXPECT_EQ(back.m_works[i].m_nDuration, doc.m_works[i].m_nDuration);
        EXPECT_EQ(back.m_works[i].m_strPredecessors, doc.m_works[i].m_strPredecessors);
        EXPECT_EQ(back.m_works[i].m_nDelay, doc.m_works[i].m_nDelay);
    }
    // Resources come from the library, with the amounts of the cells.
    ASSERT_EQ(back.m_works[1].m_resources.size(), 1u);
    // The name 木工 is not in the text and has to come from the library, while the library's amount
    // for R2 is 0, so 1.5 can only come from the cell.
    EXPECT_EQ(back.m_works[1].m_resources[0].m_strName, "木工");
    EXPECT_EQ(back.m_works[1].m_resources[0].m_fAmount, 1.5f);
}

TEST(WorkTableText, SpreadsheetRowsWithoutHeaderNeedOnlyNameAndDuration)
{
    // Lines may end in CRLF, leave out cells at the end or be empty, and a number may have spaces
    // around it. The missing delay of A reads as 0.
    const TableTextReading read =
        WorksFromTableText("A\t3\r\nB\t4\tA\r\nC\t 5 \tA，B\t2\r\n\r\n", kLibrary);
    ASSERT_TRUE(read.m_outcome.ok()) << read.m_outcome.problem().message();
    ASSERT_EQ(read.m_works.size(), 3u);
    EXPECT_EQ(read.m_works[1].m_strPredecessors, "A");
    EXPECT_EQ(read.m_works[2].m_nDuration, 5);
    EXPECT_EQ(read.m_works[2].m_nDelay, 2);
    EXPECT_EQ(read.m_works[0].m_nDelay, 0);
}

TEST(WorkTableText, TheFirstBadCellIsNamed)
{
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"A\t3\nB\tx\nC\ty\n", "第2行“持续时间”列: “x”不是整数"},
        {"工作名称\t持续时间\nA\t-1\n", "第2行“持续时间”列: 持续时间不能小于0,修改没有成功!"},
        {"A\t1\t\t-2\n", "第1行“延迟时间”列: 延迟时间不能小于0,修改没有成功!"},
        {"A\t1\nB\n", "第2行: 至少要有工作名称和持续时间两列"},
        {"A,B\t1\n", "第1行“工作名称”列: 工作名称不能含有逗号!"},
        {"工作名称\t持续时间\t紧前工作\t延迟时间\tR9\nA\t1\t\t0\t2\n",
         "第1行“R9”列: 资源库中没有编码为“R9”的资源"},
        {"工作名称\t持续时间\t紧前工作\t延迟时间\tR1\nA\t1\t\t0\tlots\n",
         "第2行“R1”列: “lots”不是数字"},
        {"A\t1\t\t0\t5\n", "第1行“第5列”列: 多出的一列没有标题"},
        {"\n\n", "剪贴板中没有可粘贴的工作"},
    };
    // Row numbers count the header line, so the unknown code R9 is reported in row 1 and "lots",
    // below a header, in row 2. Of the two bad durations x and y only the first is reported.
    for (const auto &c : cases) {
        const TableTextReading read = WorksFromTableText(c.text, kLibrary);
        EXPECT_EQ(read.m_outcome.problem().message(), c.message) << c.text;
        // Good rows read before the bad cell are dropped too, so a caller cannot paste half a
        // table.
        EXPECT_TRUE(read.m_works.empty());
    }
}
