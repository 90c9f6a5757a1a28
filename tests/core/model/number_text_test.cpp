/*
 * Checks the reading of whole numbers and decimals typed as text, and the formatting of floats.
 * Reading gives an empty optional for text that is not entirely one number in range; blanks around
 * the number are accepted.
 */
#include "core/model/number_text.h"

#include <gtest/gtest.h>

#include <optional>

using namespace korimo;

TEST(NumberText, WholeNumbers)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // One step past the highest value is refused, not wrapped, and so are full-width digits.
    const struct
    {
        const char *text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12", 12},
        {" -3 ", -3},
        {"+7", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"", {}},
        {"  ", {}},
        {"1.5", {}},
        {"12a", {}},
        {"a", {}},
        {"1 2", {}},
        {"+-1", {}},
        {"--1", {}},
        {"１２", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::readWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, WholeNumbersWithinARange)
{
    EXPECT_EQ(NumberText::readWholeNumber("-7", -10, 10), -7);
    EXPECT_EQ(NumberText::readWholeNumber("11", -10, 10), std::nullopt);
    // Too long even for 64 bits, and still refused instead of wrapping into the range.
    EXPECT_EQ(NumberText::readWholeNumber("99999999999999999999", -10, 10), std::nullopt);
    EXPECT_EQ(NumberText::readWholeNumber("+-1", -10, 10), std::nullopt);
}

TEST(NumberText, Decimals)
{
    // 1e39 lies above the largest float, about 3.4e38, and is refused instead of becoming
    // infinity. A comma is no decimal point, and hexadecimal is refused.
    const struct
    {
        const char *text;
        std::optional<float> value;
    } cases[] = {
        {"1.239", 1.239f}, {" -2.5", -2.5f},    {"+3", 3.0f},  {"1e2", 100.0f},
        {".5", 0.5f},      {"12.345", 12.345f}, {" 0 ", 0.0f}, {"-3.5", -3.5f},
        {"+2", 2.0f},      {"1e3", 1000.0f},    {"", {}},      {"  ", {}},
        {"abc", {}},       {"1,5", {}},         {"12,5", {}},  {"nan", {}},
        {"inf", {}},       {"1e39", {}},        {"-1e39", {}}, {"2.5x", {}},
        {"0x10", {}},      {"+-1", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::readDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, FormatsRoundLikePrintf)
{
    EXPECT_EQ(NumberText::twoDecimals(3.14159f), "3.14");
    EXPECT_EQ(NumberText::twoDecimals(1.239f), "1.24");
    EXPECT_EQ(NumberText::twoDecimals(0.0f), "0.00");
    EXPECT_EQ(NumberText::twoDecimals(-0.5f), "-0.50");
    EXPECT_EQ(NumberText::general(0.0f), "0");
    EXPECT_EQ(NumberText::general(12.5f), "12.5");
    EXPECT_EQ(NumberText::general(1.24f), "1.24");
    // Six significant digits, as with %g: 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(NumberText::general(1234567.0f), "1.23457e+06");
}
