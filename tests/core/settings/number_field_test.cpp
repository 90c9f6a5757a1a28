/*
 * Pins down which typed texts count as numbers, with an empty optional for a refusal.
 */
#include "core/settings/number_field.h"

#include <gtest/gtest.h>

#include <optional>

TEST(NumberField, ReadFloatTakesFiniteDecimalsOnly)
{
    struct Case
    {
        const char *text;
        std::optional<float> value;
    };
    // 1e39 is refused because the largest float is about 3.4e38; blanks around a number are
    // ignored, but blanks alone are no number.
    const Case cases[] = {
        {"12.345", 12.345f},    {" 0 ", 0.0f},          {"-3.5", -3.5f},
        {"+2", 2.0f},           {"1e3", 1000.0f},       {"", std::nullopt},
        {"  ", std::nullopt},   {"12,5", std::nullopt}, {"abc", std::nullopt},
        {"inf", std::nullopt},  {"nan", std::nullopt},  {"1e39", std::nullopt},
        {"0x10", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumberField::readFloat(c.text), c.value) << c.text;
}

TEST(NumberField, ReadWholeNumberChecksTheRange)
{
    EXPECT_EQ(NumberField::readWholeNumber("-7", -10, 10), -7);
    EXPECT_EQ(NumberField::readWholeNumber("11", -10, 10), std::nullopt);
    // Twenty nines do not fit even 64 bits, so the text must be refused, not wrapped into the
    // range.
    EXPECT_EQ(NumberField::readWholeNumber("99999999999999999999", -10, 10), std::nullopt);
    EXPECT_EQ(NumberField::readWholeNumber("+-1", -10, 10), std::nullopt);
}
