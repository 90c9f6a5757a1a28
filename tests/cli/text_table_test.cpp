/*
 * Checks the text table in three steps: cutting text to a width in terminal cells, making control
 * characters visible, and printing padded columns. Widths count cells, not bytes, with two for a
 * Chinese character and one for the ellipsis.
 */
#include "cli/text_table.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace korimo;

namespace {

TEST(TextTableTest, FitWidthCutsAtCodePointsAndCountsWideCharacters)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::size_t width;
        std::string expected;
    };
    // The ellipsis has to fit within the width too. At 7, three wide characters and the ellipsis
    // fill it exactly; at 6 only two fit, and one cell stays free.
    const std::vector<Case> cases = {
        {"fits", "abc", 3, "abc"},
        {"one too long", "abcd", 3, "ab…"},
        {"wide fits", "基础工程", 8, "基础工程"},
        {"wide cut", "基础工程", 7, "基础工…"},
        {"wide cut leaves a gap", "基础工程", 6, "基础…"},
        {"mixed", "a基b础", 4, "a基…"},
        {"empty", "", 5, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fitted = TextTable::fitWidth(c.text, c.width);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_LE(TextTable::displayWidth(fitted), c.width);
    }
}

TEST(TextTableTest, EscapeControlsWritesEveryControlCharacterAsHex)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // The NUL case passes its length, as the literal would otherwise end there. Some literals are
    // split because a hex escape would swallow a following 2 or b. U+009B is written by its code
    // point, a stray byte by its value.
    const std::vector<Case> cases = {
        {"plain 文字", "plain 文字"},
        {"\x1b[31m", "\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\x7f", "\\x09\\x0d\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\x9b2J"},              // C1 control sequence introducer
        {"\xc2\xa0", "\xc2\xa0"}, // no-break space is no control
        // A broken sequence cannot swallow the control character after it.
        {"\xc3\x1b[2J", "\\xc3\\x1b[2J"},
        {"a\xff"
         "b",
         "a\\xff"
         "b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextTable::escapeControls(c.text), c.expected);
}

TEST(TextTableTest, PrintPadsToTheWidestCutCell)
{
    TextTable table;
    table.addColumn("名称", TextTable::Align::Left);
    table.addColumn("n", TextTable::Align::Right);
    table.addRow({std::string(200, 'x'), "7"});
    table.addRow({"短", "12"});
    std::ostringstream out;
    table.print(out);
    const std::string cut = std::string(TextTable::kMaxColumnWidth - 1, 'x') + "…";
    // Columns stand two blanks apart, and the second is two cells wide for "12", so "n" and "7"
    // get a third blank. "名称" fills four cells and "短" two, hence the different padding.
    const std::string expected = "名称" + std::string(TextTable::kMaxColumnWidth - 4, ' ') +
                                 "   n\n" + cut + "   7\n" + "短" +
                                 std::string(TextTable::kMaxColumnWidth - 2, ' ') + "  12\n";
    EXPECT_EQ(out.str(), expected);
}

} // namespace
