/*
 * Drives CResourcePick, which holds the library and the chosen records as rows of display text,
 * through listing, adding, removing, amount entry and write-back. Prices and amounts are shown
 * rounded to two decimals, and result() returns the rounded values. Commands on a row return an
 * Outcome, and a refused one leaves the chosen rows as they were.
 */
#include "core/editing/resource_pick.h"

#include "core/model/number_text.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

ResourceList library()
{
    // The show flag of the library (m_fAmount) plays no part in the picker.
    return {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.0f},
            {"R2", "木工", "工日", 80.0f, "人工", 0.0f},
            {"R3", "吊车", "台班", 1200.005f, "机械", 1.0f}};
}

std::vector<std::string> codes(const std::vector<ResourcePickRow> &rows)
{
    std::vector<std::string> out;
    for (const ResourcePickRow &row : rows)
        out.push_back(row.m_strCode);
    return out;
}

} // namespace

TEST(ResourcePick, ListsEveryLibraryEntryAndTheChosenRecordsInTwoDecimals)
{
    // R9 is not in the library, so its row has to come from the chosen record itself and not from
    // a lookup by code.
    const CResourcePick pick(library(), {{"R9", "水泥", "袋", 25.456f, "材料", 1.239f}});

    ASSERT_EQ(codes(pick.libraryRows()), (std::vector<std::string>{"R1", "R2", "R3"}));
    EXPECT_EQ(pick.libraryRows()[0].m_strPrice, "3.14");
    EXPECT_EQ(pick.libraryRows()[1].m_strCategory, "人工");
    ASSERT_EQ(pick.chosenRows().size(), 1u);
    EXPECT_EQ(pick.chosenRows()[0].m_strAmount, "1.24");
    EXPECT_EQ(pick.chosenRows()[0].m_strPrice, "25.46");
}

TEST(ResourcePick, AddTakesTheLibraryRowWithAmountZeroAndRefusesATakenCode)
{
    CResourcePick pick(library(), {});

    ASSERT_TRUE(pick.add(1).ok());
    const ResourcePickRow &row = pick.chosenRows().at(0);
    EXPECT_EQ(row.m_strCode, "R2");
    EXPECT_EQ(row.m_strName, "木工");
    EXPECT_EQ(row.m_strUnit, "工日");
    // A new row starts with "0", not "0.00"; the two-decimal form appears once setAmount() has
    // written an amount.
    EXPECT_EQ(row.m_strAmount, "0");
    EXPECT_EQ(row.m_strPrice, "80.00");

    const Outcome again = pick.add(1);
    EXPECT_EQ(again.problem().message(), "已存在相同编号的资源!");
    EXPECT_EQ(pick.chosenRows().size(), 1u);
}

TEST(ResourcePick, CodesAloneDecideWhetherAnEntryIsTaken)
{
    // The same name under another code is a different resource.
    CResourcePick pick(
        {{"R1", "钢筋", "吨", 1.0f, "材料", 0.0f}, {"R2", "钢筋", "吨", 1.0f, "材料", 0.0f}},
        {{"r1", "x", "", 0.0f, "", 0.0f}});
    // Codes are compared with case, so the chosen r1 does not block R1.
    EXPECT_TRUE(pick.add(0).ok());
    EXPECT_TRUE(pick.add(1).ok());
    EXPECT_EQ(codes(pick.chosenRows()), (std::vector<std::string>{"r1", "R1", "R2"}));
}

TEST(ResourcePick, EveryRowCommandNeedsACurrentRow)
{
    CResourcePick pick(library(), {{"R1", "钢筋", "吨", 1.0f, "材料", 2.0f}});

    // The two lists have different limits: 3 is one past the three library entries, and 1 is one
    // past the single chosen record. A missing row gets the same refusal as one past the end.
    for (const Outcome &outcome : {pick.add(std::nullopt), pick.add(3), pick.remove(std::nullopt),
                                   pick.remove(1), pick.checkChosenRow(std::nullopt)})
        EXPECT_EQ(outcome.problem().message(), "请先选择一个资源!");
    EXPECT_EQ(pick.chosenRows().size(), 1u);
}

TEST(ResourcePick, RemoveDropsTheCurrentRowOnly)
{
    CResourcePick pick(library(), {});
    for (std::size_t row = 0; row < 3; ++row)
        ASSERT_TRUE(pick.add(row).ok());

    // Row numbers shift after a removal: without row 1 the list is R1 and R3, and removing row 0
    // twice then empties it.
    ASSERT_TRUE(pick.remove(1).ok());
    EXPECT_EQ(codes(pick.chosenRows()), (std::vector<std::string>{"R1", "R3"}));

    ASSERT_TRUE(pick.remove(0).ok());
    ASSERT_TRUE(pick.remove(0).ok());
    EXPECT_TRUE(pick.result().empty());
}

TEST(ResourcePick, AmountDialogStartsFromTheRowAndWritesTwoDecimals)
{
    CResourcePick pick(library(), {});
    ASSERT_TRUE(pick.add(0).ok());

    EXPECT_EQ(pick.amountPrompt(0), "编号:R1 名称:钢筋 单位:吨 类别:材料");
    EXPECT_EQ(pick.amountOf(0), 0.0f);
    EXPECT_EQ(NumberText::general(pick.amountOf(0)), "0");

    pick.setAmount(0, 1.239f);
    EXPECT_EQ(pick.chosenRows()[0].m_strAmount, "1.24");
    // The rounded value comes back, 1.24 and not the 1.239 passed in.
    EXPECT_EQ(pick.amountOf(0), 1.24f);
    pick.setAmount(0, -3.0f); // negative amounts are accepted
    EXPECT_EQ(pick.chosenRows()[0].m_strAmount, "-3.00");
}

TEST(ResourcePick, WriteBackRoundsEveryPriceAndAmountToTwoDecimals)
{
    // No command runs on this object. Building it and calling result() is enough to turn 3.14159
    // into 3.14 and 1.239 into 1.24.
    const CResourcePick untouched(library(), {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.239f},
                                              {"R2", "木工", "工日", 80.0f, "人工", 0.0f}});

    const ResourceList written = untouched.result();

    const ResourceList expected{{"R1", "钢筋", "吨", 3.14f, "材料", 1.24f},
                                {"R2", "木工", "工日", 80.0f, "人工", 0.0f}};
    EXPECT_EQ(written, expected);

    CResourcePick added(library(), {});
    ASSERT_TRUE(added.add(0).ok());
    EXPECT_EQ(added.result().at(0).m_fPrice, 3.14f);
    EXPECT_EQ(added.result().at(0).m_fAmount, 0.0f);
}
