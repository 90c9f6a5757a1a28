/*
 * Checks that an Expected holds either a value or a Problem and that asking for the wrong one
 * throws std::bad_variant_access. half() supplies both kinds, and Outcome is tested as the variant
 * that carries no value on success.
 */
#include "core/model/expected.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

using namespace korimo;

namespace {

// Both returns convert implicitly: half(8) holds 4, while half(7) holds a Problem whose offset is
// 7, the number itself.
Expected<int> half(int n)
{
    if (n % 2 != 0)
        return Problem::at(static_cast<std::size_t>(n), std::to_string(n) + " 不是偶数");
    return n / 2;
}

TEST(ExpectedTest, CarriesTheValueOrTheProblemWithItsOffset)
{
    const Expected<int> good = half(8);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 4);
    EXPECT_EQ(good.value_or(-1), 4);

    const Expected<int> bad = half(7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.problem().message(), "7 不是偶数");
    EXPECT_EQ(bad.problem().offset(), 7u);
    EXPECT_EQ(bad.value_or(-1), -1);
    // A Problem built from text alone has no offset at all, which differs from offset 0.
    EXPECT_EQ(Problem("x").offset(), std::nullopt);
}

// Asking for the half that is not there is an error, never a read of garbage.
TEST(ExpectedTest, MisuseThrowsInsteadOfReadingGarbage)
{
    EXPECT_THROW((void)half(7).value(), std::bad_variant_access);
    EXPECT_THROW((void)half(8).problem(), std::bad_variant_access);
    EXPECT_THROW((void)Outcome::done().problem(), std::bad_variant_access);

    const Outcome refused = Problem("请先选择工作!");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.problem().message(), "请先选择工作!");
    EXPECT_TRUE(Outcome::done());
}

TEST(ExpectedTest, MovesItsValueOut)
{
    Expected<std::string> text = std::string(100, 'x');
    const std::string taken = std::move(text).value();
    EXPECT_EQ(taken.size(), 100u);
}

} // namespace
