/*
 * Converts text between GBK bytes and UTF-8 in both directions. Bytes that are no valid GBK decode
 * to escapes, which encode back to the same bytes, so foreign data survives a load and a save. The
 * tests also cover the check for storable text, the one-pass append that has to agree with it, and
 * the display form in which escapes are replaced.
 */
#include "core/model/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

// The label becomes the end of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
struct RoundTripCase
{
    const char *label;
    std::string gbk;
    std::string utf8;
};

class TextCodecRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(TextCodecRoundTrip, DecodesAndEncodesBackToTheSameBytes)
{
    const RoundTripCase &c = GetParam();
    EXPECT_EQ(TextCodec::decode(c.gbk), c.utf8);
    EXPECT_EQ(TextCodec::encode(c.utf8), c.gbk);
    // Escaped bytes count as storable too, otherwise a file holding them could not be saved again.
    EXPECT_TRUE(TextCodec::checkStorable(c.utf8, "工作名称").ok());
}

// A byte that cannot be decoded becomes the three-byte form of U+DC00 plus the byte: FF gives
// U+DCFF, written ED B3 BF. Literals are split after a hex escape because the escape would
// otherwise swallow a following hex digit such as 1 or B.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextCodecRoundTrip,
    testing::Values(RoundTripCase{"Ascii", "A-1 (b)", "A-1 (b)"},
                    RoundTripCase{"Chinese", "\xCD\xC1\xB7\xBD\xBF\xAA\xCD\xDA", "土方开挖"},
                    RoundTripCase{"FullWidthComma",
                                  "A\xA3\xAC"
                                  "B",
                                  "A，B"},
                    RoundTripCase{"Euro", "\x80", "€"},
                    // Lead byte without a valid trail: escaped, the ASCII after it survives.
                    RoundTripCase{"LoneLead",
                                  "\x81"
                                  "1",
                                  "\xED\xB2\x81"
                                  "1"},
                    RoundTripCase{"ByteFF", "\xFF", "\xED\xB3\xBF"},
                    RoundTripCase{"LeadAtEnd", "a\xB0", "a\xED\xB2\xB0"},
                    RoundTripCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<RoundTripCase> &row) { return std::string(row.param.label); });

TEST(TextCodec, AnyByteSequenceRoundTrips)
{
    std::string bytes;
    // 7919 is odd, so a run of 256 steps yields each byte value once, and i / 256 starts the next
    // run one higher: i = 0, 256 and 512 give 0, 1 and 2.
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(static_cast<char>((i * 7919 + i / 256) & 0xFF));
    EXPECT_EQ(TextCodec::encode(TextCodec::decode(bytes)), bytes);
}

TEST(TextCodec, RefusesWhatCp936CannotHold)
{
    EXPECT_EQ(TextCodec::encode("😀"), std::nullopt);
    EXPECT_EQ(TextCodec::encode("\xC3"), std::nullopt);         // truncated UTF-8
    EXPECT_EQ(TextCodec::encode("\xED\xA0\x80"), std::nullopt); // a surrogate that is no escape

    // The second argument names the field and opens the message shown to the user.
    EXPECT_EQ(TextCodec::checkStorable("基础\n垫层", "工作名称").problem().message(),
              "工作名称不能含有换行符!");
    // A carriage return is refused only at the end, where a reader takes it for CR LF.
    EXPECT_TRUE(TextCodec::checkStorable("a\rb", "紧前工作").ok());
    EXPECT_TRUE(TextCodec::checkStorable("\rab", "紧前工作").ok());
    EXPECT_EQ(TextCodec::checkStorable("ab\r", "紧前工作").problem().message(),
              "紧前工作不能以回车符结尾!");
    // The character before it is accepted, so the message names the one that is refused and not
    // the whole text.
    EXPECT_EQ(TextCodec::checkStorable("砼😀", "单位").problem().message(),
              "单位中的字符“😀”不在GBK字符集中,不能保存!");
    EXPECT_EQ(TextCodec::checkStorable("\xC3", "名称").problem().message(),
              "名称含有无效的字符编码,不能保存!");
}

// The writers' one-pass append must accept exactly what checkStorable accepts and
// give exactly encode's bytes: every code point of the basic plane and beyond, alone
// and between other characters, and the broken or refused sequences.
TEST(TextCodec, AppendStorableAgreesWithCheckAndEncode)
{
    // Encodes by hand and does not refuse surrogates, so the loop below also yields the escape
    // range and the surrogates outside it. For example U+7532 gives E7 94 B2.
    auto utf8Of = [](char32_t cp) {
        std::string text;
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | cp >> 6);
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xE0 | cp >> 12);
            text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | cp >> 18);
            text += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return text;
    };
    // Besides line ends these are a truncated sequence, a surrogate, an overlong zero, a value
    // past U+10FFFF and a stray byte after good text.
    std::vector<std::string> texts = {
        "",         "\n", "\r", "a\r\nb", "\xC3", "\xED\xA0\x80", "\xC0\x80", "\xF4\x90\x80\x80",
        "基础\xFF", "😀"};
    for (char32_t cp = 0; cp < 0x10000; ++cp)
        texts.push_back(utf8Of(cp));
    for (char32_t cp : {0x10000u, 0x1F600u, 0x10FFFFu})
        texts.push_back(utf8Of(cp));
    int accepted = 0;
    for (const std::string &core : texts) {
        // Surrounding the text matters for a carriage return, which is refused alone, at the end,
        // but accepted between two characters. A line feed is refused in both forms.
        for (const std::string &text : {core, "甲" + core + "z"}) {
            // Text already in the buffer shows that appending keeps it, and that a refusal leaves
            // no half-written bytes behind. Its own line feed must not cause a refusal.
            const std::string before = "已有\n";
            std::string out = before;
            const bool appended = TextCodec::appendStorable(out, text);
            ASSERT_EQ(appended, TextCodec::checkStorable(text, "名称").ok()) << text;
            if (appended) {
                ASSERT_EQ(out, before + TextCodec::encode(text).value()) << text;
                ++accepted;
            } else {
                ASSERT_EQ(out, before) << text;
            }
        }
    }
    // Keeps the loop from passing because both functions refuse nearly everything.
    EXPECT_GT(accepted, 2 * 21000); // the GBK repertoire, alone and in company
}

TEST(TextCodec, DisplayTextReplacesEscapesAndBrokenUtf8)
{
    // The escape for byte FF is shown as U+FFFD, and so is the cut-off sequence below, while whole
    // characters stay as they are.
    EXPECT_EQ(TextCodec::displayText(TextCodec::decode("A\xFF"
                                                       "B")),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(TextCodec::displayText("x\xC3"), "x\xEF\xBF\xBD");
    EXPECT_EQ(TextCodec::displayText("基础"), "基础");
}

} // namespace
