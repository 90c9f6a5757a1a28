#include "core/model/text_codec.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace korimo {

namespace TextCodec {

namespace {

constexpr char32_t kEscapeBase = 0xDC00;
constexpr char32_t kReplacement = 0xFFFD;

// Reads one UTF-8 sequence at pos. Surrogates are accepted, as escapes are
// stored that way; overlong forms and values past U+10FFFF are not.
bool nextCodePoint(std::string_view text, std::size_t pos, char32_t &cp, std::size_t &length)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byteAt(pos);
    std::size_t need = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        cp = first;
        length = 1;
        return true;
    } else if ((first & 0xE0) == 0xC0) {
        need = 1, value = first & 0x1Fu, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        need = 2, value = first & 0x0Fu, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        need = 3, value = first & 0x07u, minimum = 0x10000;
    } else {
        return false;
    }
    if (text.size() - pos <= need)
        return false;
    for (std::size_t i = 1; i <= need; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80)
            return false;
        value = value << 6 | (next & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF)
        return false;
    cp = value;
    length = need + 1;
    return true;
}

// CP936 as glibc's iconv knows it, flattened into tables once: iconv cannot step
// over a bad byte on its own, and a table keeps both directions exact mirrors.
// Only characters that convert back to the very same bytes are kept, so every
// decoded text encodes to the bytes it came from.
class Cp936Tables
{
public:
    Cp936Tables()
    {
        iconv_t toUtf8 = iconv_open("UTF-8", "CP936");
        iconv_t fromUtf8 = iconv_open("CP936", "UTF-8");
        if (toUtf8 != reinterpret_cast<iconv_t>(-1) && fromUtf8 != reinterpret_cast<iconv_t>(-1)) {
            for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
                learn(toUtf8, fromUtf8, std::string(1, static_cast<char>(byte)), byte);
            for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
                for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                    const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
                    learn(toUtf8, fromUtf8, bytes, lead << 8 | trail);
                }
            }
        }
        if (toUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(toUtf8);
        if (fromUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromUtf8);
    }

    // Code point of a single byte >= 0x80 or of a lead/trail pair (lead << 8 | trail); 0 if none.
    char32_t single(unsigned char byte) const { return m_single[byte]; }
    char32_t pair(unsigned char lead, unsigned char trail) const
    {
        return m_pair[std::size_t{lead} << 8 | trail];
    }

    // The CP936 bytes of a non-ASCII code point of the basic plane, 0 for none.
    std::uint16_t bmpBytes(char32_t cp) const { return m_encodeBmp[cp]; }
    // CP936 bytes of a non-ASCII code point: a value below 0x100 is one byte.
    std::optional<std::uint16_t> bytesOf(char32_t cp) const
    {
        if (cp < m_encodeBmp.size()) {
            if (const std::uint16_t bytes = m_encodeBmp[cp])
                return bytes;
            return std::nullopt;
        }
        const auto it = m_encodeBeyondBmp.find(cp);
        if (it == m_encodeBeyondBmp.end())
            return std::nullopt;
        return it->second;
    }

private:
    static std::string convert(iconv_t cd, const std::string &in, bool &ok)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string input = in;
        std::array<char, 16> out{};
        char *inPtr = input.data();
        std::size_t inLeft = input.size();
        char *outPtr = out.data();
        std::size_t outLeft = out.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Flush any shift state so the output is complete.
        const std::size_t flushRc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        ok = rc != static_cast<std::size_t>(-1) && flushRc != static_cast<std::size_t>(-1) &&
             inLeft == 0;
        return std::string(out.data(), static_cast<std::size_t>(outPtr - out.data()));
    }

    void learn(iconv_t toUtf8, iconv_t fromUtf8, const std::string &bytes, unsigned key)
    {
        bool ok = false;
        const std::string utf8 = convert(toUtf8, bytes, ok);
        if (!ok || utf8.empty())
            return;
        char32_t cp = 0;
        std::size_t length = 0;
        if (!nextCodePoint(utf8, 0, cp, length) || length != utf8.size() || cp < 0x80)
            return;
        const std::string back = convert(fromUtf8, utf8, ok);
        if (!ok || back != bytes || bytesOf(cp))
            return;
        if (bytes.size() == 1)
            m_single[key] = cp;
        else
            m_pair[key] = cp;
        // Every key is at least 0x80, so 0 marks a code point without bytes.
        if (cp < m_encodeBmp.size())
            m_encodeBmp[cp] = static_cast<std::uint16_t>(key);
        else
            m_encodeBeyondBmp.emplace(cp, static_cast<std::uint16_t>(key));
    }

    std::array<char32_t, 256> m_single{};
    std::array<char32_t, 65536> m_pair{};
    // Writing a file looks up every character of every text: a flat table answers
    // the whole basic plane with one load.
    std::array<std::uint16_t, 0x10000> m_encodeBmp{};
    std::unordered_map<char32_t, std::uint16_t> m_encodeBeyondBmp;
};

const Cp936Tables &tables()
{
    static const auto instance = std::make_unique<Cp936Tables>();
    return *instance;
}

void appendUtf8(std::string &out, char32_t cp)
{
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | cp >> 6);
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | cp >> 12);
        put(0x80 | (cp >> 6 & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | cp >> 18);
        put(0x80 | (cp >> 12 & 0x3F));
        put(0x80 | (cp >> 6 & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

// The length of the run of ASCII bytes at the start of text, eight bytes a step:
// most texts are mostly or wholly ASCII between their Chinese characters.
std::size_t asciiRun(const char *text, std::size_t size)
{
    std::size_t run = 0;
    for (; run + 8 <= size; run += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + run, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (run < size && static_cast<unsigned char>(text[run]) < 0x80)
        ++run;
    return run;
}

// Whether one of the eight bytes of word is byte.
bool holdsByte(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t diff = word ^ (kOnes * byte);
    return ((diff - kOnes) & ~diff & 0x8080808080808080ull) != 0;
}

bool isEscape(char32_t cp)
{
    return cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF;
}

std::string formatLabel(std::string_view label, std::string_view rest)
{
    std::string message(label);
    message += rest;
    return message;
}

} // namespace

std::string decode(std::string_view gbk)
{
    std::string out;
    decodeInto(out, gbk);
    return out;
}

void decodeInto(std::string &out, std::string_view gbk)
{
    // A wholly ASCII text is its own UTF-8.
    const std::size_t ascii = asciiRun(gbk.data(), gbk.size());
    if (ascii == gbk.size()) {
        out.assign(gbk);
        return;
    }
    const Cp936Tables &table = tables();
    // Each GBK byte becomes at most four UTF-8 bytes: the text is written through a
    // pointer into a scratch buffer and then copied once, so out holds no spare room
    // (a project keeps millions of these texts).
    // A long text (only crafted files have them) gets a buffer of its own, so the
    // scratch buffer that stays with the thread remains small.
    constexpr std::size_t kScratchLimit = 1 << 16;
    thread_local std::string scratch;
    std::string own;
    std::string &buffer = gbk.size() <= kScratchLimit ? scratch : own;
    if (buffer.size() < 4 * gbk.size())
        buffer.resize(4 * gbk.size());
    char *const begin = buffer.data();
    std::memcpy(begin, gbk.data(), ascii);
    char *to = begin + ascii;
    const auto put = [&to](char32_t cp) {
        if (cp < 0x800) {
            *to++ = static_cast<char>(0xC0 | cp >> 6);
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *to++ = static_cast<char>(0xE0 | cp >> 12);
            *to++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *to++ = static_cast<char>(0xF0 | cp >> 18);
            *to++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    for (std::size_t i = ascii; i < gbk.size();) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x80) {
            *to++ = static_cast<char>(byte);
            ++i;
            continue;
        }
        if (i + 1 < gbk.size()) {
            if (const char32_t cp = table.pair(byte, static_cast<unsigned char>(gbk[i + 1]))) {
                put(cp);
                i += 2;
                continue;
            }
        }
        const char32_t cp = table.single(byte);
        put(cp ? cp : kEscapeBase + byte);
        ++i;
    }
    out.assign(begin, static_cast<std::size_t>(to - begin));
}

std::optional<std::string> encode(std::string_view utf8)
{
    const Cp936Tables &table = tables();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t length = 0;
        if (!nextCodePoint(utf8, i, cp, length))
            return std::nullopt;
        i += length;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (isEscape(cp)) {
            out.push_back(static_cast<char>(cp - kEscapeBase));
        } else if (const auto bytes = table.bytesOf(cp)) {
            if (*bytes >= 0x100)
                out.push_back(static_cast<char>(*bytes >> 8));
            out.push_back(static_cast<char>(*bytes & 0xFF));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool appendStorable(std::string &out, std::string_view utf8)
{
    const std::size_t base = out.size();
    // GBK never takes more bytes than UTF-8: one for one below U+0080, at most two
    // for the two to four of every other character.
    out.resize(base + utf8.size());
    char *const end = encodeStorable(utf8, out.data() + base);
    out.resize(end ? static_cast<std::size_t>(end - out.data()) : base);
    return end != nullptr;
}

char *encodeStorable(std::string_view utf8, char *to)
{
    const Cp936Tables &table = tables();
    const char *const text = utf8.data();
    const std::size_t size = utf8.size();
    // Which line breaks a text may hold is checkStorable's rule alone: a text with one
    // is asked about once, and its breaks are then plain bytes.
    bool breaksChecked = false;
    for (std::size_t i = 0; i < size;) {
        const auto first = static_cast<unsigned char>(text[i]);
        if (first < 0x80) {
            if ((first == '\n' || first == '\r') && !breaksChecked) {
                if (!checkStorable(utf8, {}))
                    return nullptr;
                breaksChecked = true;
            }
            *to++ = static_cast<char>(first);
            ++i;
            // Then eight bytes a step while they are plain ASCII without a line break.
            while (size - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, text + i, sizeof word);
                if ((word & 0x8080808080808080ull) || holdsByte(word, '\n') ||
                    holdsByte(word, '\r'))
                    break;
                std::memcpy(to, &word, sizeof word);
                to += 8;
                i += 8;
            }
            continue;
        }
        // Three bytes, the form of every Chinese character, straight to the table; any
        // other form, and a character the table lacks, through the full check.
        if ((first & 0xF0) == 0xE0 && size - i > 2 &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            const char32_t bmp = (first & 0x0Fu) << 12 |
                                 (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            if (const std::uint16_t gbk = bmp >= 0x800 ? table.bmpBytes(bmp) : 0) {
                if (gbk >= 0x100)
                    *to++ = static_cast<char>(gbk >> 8);
                *to++ = static_cast<char>(gbk & 0xFF);
                i += 3;
                continue;
            }
        }
        char32_t cp = 0;
        std::size_t length = 0;
        if (!nextCodePoint(utf8, i, cp, length))
            return nullptr;
        std::optional<std::uint16_t> bytes;
        if (isEscape(cp)) {
            *to++ = static_cast<char>(cp - kEscapeBase);
        } else if ((bytes = table.bytesOf(cp))) {
            if (*bytes >= 0x100)
                *to++ = static_cast<char>(*bytes >> 8);
            *to++ = static_cast<char>(*bytes & 0xFF);
        } else {
            return nullptr;
        }
        i += length;
    }
    return to;
}

Outcome checkStorable(std::string_view utf8, std::string_view fieldLabel)
{
    const Cp936Tables &table = tables();
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t length = 0;
        if (!nextCodePoint(utf8, i, cp, length))
            return Problem(formatLabel(fieldLabel, "含有无效的字符编码,不能保存!"));
        if (cp == '\n')
            return Problem(formatLabel(fieldLabel, "不能含有换行符!"));
        // A carriage return inside a text reads back as it is; only one at the end
        // would be taken for part of a CR LF line end.
        if (cp == '\r' && i + length == utf8.size())
            return Problem(formatLabel(fieldLabel, "不能以回车符结尾!"));
        if (cp >= 0x80 && !isEscape(cp) && !table.bytesOf(cp)) {
            return Problem(formatLabel(fieldLabel, "中的字符“") +
                           std::string(utf8.substr(i, length)) + "”不在GBK字符集中,不能保存!");
        }
        i += length;
    }
    return Outcome::done();
}

std::string displayText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t length = 0;
        if (!nextCodePoint(utf8, i, cp, length)) {
            appendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            appendUtf8(out, kReplacement);
        else
            out.append(utf8.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace TextCodec

} // namespace korimo
