/*
 * Converts file names between raw bytes and QString, carrying bytes that are not UTF-8 as lone low
 * surrogates. FileNameText() walks the bytes with sequenceAt() to tell text from stray bytes, and
 * FileNamePath() turns the surrogates back into bytes. Both must agree on the range U+DC80 to
 * U+DCFF: bytes below 0x80 are plain ASCII and are never escaped.
 */
#include "gui/common/file_name_text.h"

#include <string>

namespace korimo {

namespace {

// The length of the well-formed UTF-8 sequence at i (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
std::size_t sequenceAt(std::string_view bytes, std::size_t i)
{
    // The caller guarantees i < bytes.size(); later bytes may be read only after the length check
    // below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a special range: E0 80 would be overlong, ED A0 a surrogate,
        // and F4 90 lies past U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A name cut off after E4 BD fails here for E4, then BD fails as a lead byte, so both are
    // escaped one by one.
    if (i + length > bytes.size())
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace

QString FileNameText(std::string_view bytes)
{
    QString text;
    // Enough for the whole name, since no sequence yields more UTF-16 units than it has bytes.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequenceAt(bytes, i);
        if (length == 0) {
            text.append(
                QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            // Moves one byte only, so a good character after a bad lead survives: C3 41 becomes
            // U+DCC3 and "A".
            ++i;
            continue;
        }
        text.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length)));
        i += length;
    }
    return text;
}

std::filesystem::path FileNamePath(const QString &text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A surrogate pair is taken whole below, so a low surrogate here stands alone.
        if (unit >= 0xDC80 && unit <= 0xDCFF) {
            // U+DCB5 gives back the byte B5.
            bytes += static_cast<char>(unit - 0xDC00);
            continue;
        }
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            bytes += text.mid(i, 2).toUtf8().toStdString();
            ++i;
            continue;
        }
        bytes += QString(text.at(i)).toUtf8().toStdString();
    }
    return std::filesystem::path(bytes);
}

} // namespace korimo
