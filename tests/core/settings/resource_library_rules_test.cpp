/*
 * Runs the add, insert, remove and modify operations on a document's resource library, together
 * with the conversion of an entry to a list row and back. Each change takes an edit row, and where
 * needed a selected index, and either alters the list and marks the document modified or returns a
 * problem and leaves both as they were. When several things are wrong at once the order of the
 * checks decides the message, and that order differs between insert and modify. The fixture starts
 * with three entries and a cleared modified flag, which later tests clear again before trying
 * refusals.
 */
#include "core/model/korimo_doc.h"
#include "core/settings/resource_library_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

// Builds an entry that passes the checks from a code alone; a test overrides just the argument it
// wants to spoil or compare.
ResourceUse row(const char *code, const char *name = "名", float price = 0.0f, bool shown = false)
{
    ResourceUse entry;
    entry.m_strCode = code;
    entry.m_strName = name;
    entry.m_strUnit = "工日";
    entry.m_fPrice = price;
    entry.m_strCategory = "人工";
    // In library entries the amount field carries the show flag, 1 for shown and 0 for hidden, and
    // not a quantity.
    entry.m_fAmount = ResourceLibrary::showFlag(shown);
    return entry;
}

// Keeps the list order, so comparing the result checks positions as well as presence.
std::vector<std::string> codes(const CKorimoDoc &doc)
{
    std::vector<std::string> out;
    for (const ResourceUse &entry : doc.m_resourceLib)
        out.push_back(entry.m_strCode);
    return out;
}

class ResourceLibraryTest : public ::testing::Test
{
protected:
    // A library of A, B, C, not yet modified.
    void SetUp() override
    {
        // Filled directly and not through add, so the other operations can be tested even if add
        // is broken.
        for (const char *code : {"A", "B", "C"})
            doc.m_resourceLib.push_back(row(code));
        doc.SetModifiedFlag(false);
    }

    CKorimoDoc doc;
};

} // namespace

TEST_F(ResourceLibraryTest, AddAppendsAndRefusesEmptyFieldsAndDuplicateCodes)
{
    EXPECT_TRUE(ResourceLibrary::add(doc, row("a")).ok()) << "codes are case-sensitive";
    EXPECT_EQ(codes(doc), (std::vector<std::string>{"A", "B", "C", "a"}));
    EXPECT_TRUE(doc.IsModified());

    // The accepted add above set the flag; it has to be cleared for the refusals to show that they
    // leave it alone.
    doc.SetModifiedFlag(false);
    struct Case
    {
        ResourceUse editRow;
        const char *message;
    };
    const Case refusals[] = {
        {row("", "名"), ResourceLibrary::kEmptyCodeOrName},
        {row("D", ""), ResourceLibrary::kEmptyCodeOrName},
        // The empty check comes first even when the code is taken.
        {row("A", ""), ResourceLibrary::kEmptyCodeOrName},
        {row("B"), ResourceLibrary::kDuplicateCode},
    };
    for (const Case &c : refusals) {
        EXPECT_EQ(ResourceLibrary::add(doc, c.editRow).problem().message(), c.message)
            << c.editRow.m_strCode;
    }
    // Four are A, B, C and the lower-case a accepted earlier; none of the refused rows was
    // appended.
    EXPECT_EQ(codes(doc).size(), 4u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ResourceLibrary::add(doc, row("B ")).ok()) << "codes are not trimmed";
}

TEST_F(ResourceLibraryTest, RefusesTextsTheLibraryFileCannotHold)
{
    // Texts in the library file end at a line feed, so one inside the name would cut the record in
    // two.
    ResourceUse lineBreak = row("D", "钢\n筋");
    ResourceUse emoji = row("E");
    emoji.m_strUnit = "\xF0\x9F\x98\x80"; // U+1F600 has no GBK form
    // Index 0 is a valid selection and both codes are free, so each refusal must come from the
    // text itself.
    for (const ResourceUse &editRow : {lineBreak, emoji}) {
        EXPECT_FALSE(ResourceLibrary::add(doc, editRow).ok());
        EXPECT_FALSE(ResourceLibrary::insert(doc, editRow, 0).ok());
        EXPECT_FALSE(ResourceLibrary::modify(doc, editRow, 0).ok());
    }
    EXPECT_EQ(codes(doc), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NE(ResourceLibrary::add(doc, lineBreak).problem().message().find("名称"),
              std::string::npos)
        << "the message names the field";
}

TEST_F(ResourceLibraryTest, AddStoresTheEditRowAndNormalisesTheShowFlag)
{
    ResourceUse editRow = row("D", "钢筋", 12.345f);
    editRow.m_strCategory = "主材";
    editRow.m_fAmount = 5.0f; // any nonzero value means the box is ticked
    ASSERT_TRUE(ResourceLibrary::add(doc, editRow).ok());
    const ResourceUse &added = doc.m_resourceLib.back();
    EXPECT_EQ(added.m_strName, "钢筋");
    EXPECT_EQ(added.m_strCategory, "主材");
    // Rounding to two decimals belongs to the listed row, not to storing.
    EXPECT_EQ(added.m_fPrice, 12.345f) << "stored as typed";
    EXPECT_EQ(added.m_fAmount, 1.0f);
}

TEST_F(ResourceLibraryTest, InsertPlacesBeforeTheSelectedRowWithChecksInOrder)
{
    ASSERT_TRUE(ResourceLibrary::insert(doc, row("X"), 0).ok());
    EXPECT_EQ(codes(doc), (std::vector<std::string>{"X", "A", "B", "C"}));
    // Index 3 is C once X has been put in front; Y takes that index and C moves to 4.
    ASSERT_TRUE(ResourceLibrary::insert(doc, row("Y"), 3).ok());
    EXPECT_EQ(codes(doc), (std::vector<std::string>{"X", "A", "B", "Y", "C"}))
        << "the last row selected puts the entry just before it";

    doc.SetModifiedFlag(false);
    // Empty fields, then duplicates, then the selection.
    EXPECT_EQ(ResourceLibrary::insert(doc, row(""), std::nullopt).problem().message(),
              ResourceLibrary::kEmptyCodeOrName);
    // Two things are wrong here, a taken code and no selection, and the code is reported.
    EXPECT_EQ(ResourceLibrary::insert(doc, row("A"), std::nullopt).problem().message(),
              ResourceLibrary::kDuplicateCode);
    EXPECT_EQ(ResourceLibrary::insert(doc, row("Z"), std::nullopt).problem().message(),
              ResourceLibrary::kNoSelection);
    // The list holds X, A, B, Y and C, so 5 is the first index past the end.
    EXPECT_EQ(ResourceLibrary::insert(doc, row("Z"), 5).problem().message(),
              ResourceLibrary::kNoSelection)
        << "a row past the end is no selection";
    EXPECT_EQ(codes(doc).size(), 5u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ResourceLibraryTest, RemoveTakesTheSelectedEntryOnly)
{
    EXPECT_EQ(ResourceLibrary::remove(doc, std::nullopt).problem().message(),
              ResourceLibrary::kNoSelection);
    // With three entries the last valid index is 2.
    EXPECT_EQ(ResourceLibrary::remove(doc, 3).problem().message(), ResourceLibrary::kNoSelection);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(ResourceLibrary::remove(doc, 1).ok());
    EXPECT_EQ(codes(doc), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ResourceLibraryTest, ModifyMayKeepItsOwnCodeButNotTakeAnother)
{
    // Row 1 is B itself, so its own code must be left out of the duplicate search; otherwise a
    // price could not be changed without renaming the entry.
    ASSERT_TRUE(ResourceLibrary::modify(doc, row("B", "新名", 3.0f, true), 1).ok());
    EXPECT_EQ(doc.m_resourceLib[1], row("B", "新名", 3.0f, true));
    ASSERT_TRUE(ResourceLibrary::modify(doc, row("B2"), 1).ok());
    EXPECT_EQ(codes(doc), (std::vector<std::string>{"A", "B2", "C"}));

    doc.SetModifiedFlag(false);
    // A full copy shows that a refused change leaves the other fields alone too, not just the
    // codes.
    const ResourceList before = doc.m_resourceLib;
    EXPECT_EQ(ResourceLibrary::modify(doc, row("", "名"), std::nullopt).problem().message(),
              ResourceLibrary::kEmptyCodeOrName);
    // Insert reports the duplicate for this same pair of mistakes. Modify needs the selection
    // first, because without it there is no own entry to exclude from the search.
    EXPECT_EQ(ResourceLibrary::modify(doc, row("A"), std::nullopt).problem().message(),
              ResourceLibrary::kNoSelection)
        << "the selection is checked before the codes";
    EXPECT_EQ(ResourceLibrary::modify(doc, row("A"), 1).problem().message(),
              ResourceLibrary::kCodeOfAnother);
    EXPECT_EQ(doc.m_resourceLib, before);
    EXPECT_FALSE(doc.IsModified());
}

TEST(ResourceLibraryRow, ListsPriceWithTwoDecimalsAndFillsBackWhatIsListed)
{
    // As a float 12.345 is slightly above its decimal value, about 12.3450003, so two decimals
    // give 12.35. The price -0.004 rounds to zero but keeps its sign in the listing.
    ResourceList library{row("M1", "水泥", 12.345f, true), row("M2", "砂", -0.004f, false)};
    library[0].m_strCategory = "材料";
    EXPECT_EQ(ResourceLibrary::listRow(library[0]),
              (std::array<std::string, 6>{"M1", "水泥", "工日", "12.35", "材料", "是"}));
    EXPECT_EQ(ResourceLibrary::listRow(library[1])[3], "-0.00");
    EXPECT_EQ(ResourceLibrary::listRow(library[1])[5], "否");

    // Filling goes by what the list shows, so the edit row gets the price 12.35 and not the stored
    // 12.345.
    const Expected<ResourceUse> filled = ResourceLibrary::fillFromRow(library, 0);
    ASSERT_TRUE(filled.ok());
    EXPECT_EQ(filled->m_fPrice, 12.35f) << "the price comes back as listed";
    EXPECT_EQ(filled->m_strCategory, "材料");
    EXPECT_EQ(filled->m_fAmount, 1.0f);

    // A following change stores the rounded price.
    CKorimoDoc doc;
    doc.m_resourceLib = library;
    ASSERT_TRUE(ResourceLibrary::modify(doc, *filled, 0).ok());
    EXPECT_EQ(doc.m_resourceLib[0].m_fPrice, 12.35f);

    EXPECT_EQ(ResourceLibrary::fillFromRow(library, std::nullopt).problem().message(),
              ResourceLibrary::kNoSelection);
    // Index 2 equals the size of the list and counts as no selection, just as a missing index
    // does.
    EXPECT_EQ(ResourceLibrary::fillFromRow(library, 2).problem().message(),
              ResourceLibrary::kNoSelection);
}
