/*
 * Finds out how a file's bytes are encoded and turns them into UTF-8, and encodes text back to
 * GBK. decodeDetected looks at byte order marks first, then tries strict UTF-8, and falls back to
 * GB18030 through iconv. The strict check walks the text one sequence at a time with
 * strictSequenceLength.
 */
#include "core/interop/text_encoding.h"

#include "core/model/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace korimo {

namespace TextEncoding {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::optional<std::string> fromGb18030(std::string_view bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    std::vector<char> buffer(4096);
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    bool ok = true;
    // Each pass converts as much as fits the buffer and iconv moves in and inLeft forward. E2BIG
    // just means the buffer is full, so the loop goes on; an invalid or cut-off character ends it
    // as a failure.
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Appended before the error test, because a pass that ends with E2BIG has still produced
        // output.
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace

// pos must lie inside text, since its byte is read without a check.
std::size_t strictSequenceLength(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(pos);
    std::size_t need = 0;
    if (first < 0x80)
        return 1;
    // C0 and C1 could begin nothing but overlong forms, and bytes from F5 on would pass U+10FFFF.
    if (first >= 0xC2 && first <= 0xDF)
        need = 1;
    else if (first >= 0xE0 && first <= 0xEF)
        need = 2;
    else if (first >= 0xF0 && first <= 0xF4)
        need = 3;
    else
        return 0;
    // The lead byte counts too: with need 2 and two bytes left, the sequence is cut off.
    if (text.size() - pos <= need)
        return 0;
    for (std::size_t i = 1; i <= need; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
    // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
    const unsigned char second = byte(pos + 1);
    if ((first == 0xE0 && second < 0xA0) || (first == 0xED && second >= 0xA0) ||
        (first == 0xF0 && second < 0x90) || (first == 0xF4 && second >= 0x90))
        return 0;
    return need + 1;
}

bool isStrictUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = strictSequenceLength(bytes, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::optional<std::string> decodeDetected(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bytes.remove_prefix(kUtf8Bom.size());
        // After a UTF-8 mark there is no fallback to GB18030; broken text is refused.
        if (!isStrictUtf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    }
    if (bytes.size() >= 2 &&
        ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        return std::nullopt;
    // Tried before GB18030, since many UTF-8 texts also decode as GB18030 but to the wrong
    // characters.
    if (isStrictUtf8(bytes))
        return std::string(bytes);
    return fromGb18030(bytes);
}

std::optional<std::string> toGbk(std::string_view utf8)
{
    return TextCodec::encode(utf8);
}

} // namespace TextEncoding

} // namespace korimo
