#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace korimo {

// Little-endian encodings shared by the project file and the library file.

class ByteWriter
{
public:
    void u16(std::uint16_t value) { put<2>(value); }
    void i16(std::int16_t value) { put<2>(static_cast<std::uint16_t>(value)); }
    void u32(std::uint32_t value) { put<4>(value); }
    void i32(std::int32_t value) { put<4>(static_cast<std::uint32_t>(value)); }
    // Numbers one after another, with one check for room.
    template <std::size_t kCount> void i32s(const std::array<std::int32_t, kCount> &values)
    {
        char *to = room(4 * kCount);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, values.data(), 4 * kCount);
        } else {
            for (const std::int32_t value : values) {
                for (int i = 0; i < 4; ++i)
                    *to++ = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i) & 0xFF);
            }
        }
        m_nSize += 4 * kCount;
    }
    void f32(float value);
    void f64(double value);
    void bytes(std::string_view data);
    // Text bytes followed by the line feed that ends a stored text.
    void line(std::string_view data);
    // The GBK line of a UTF-8 text, checked and encoded in one pass; false, with
    // nothing written, for a text that cannot be stored (TextCodec::checkStorable).
    bool storableLine(std::string_view utf8);
    // Room for at least size more bytes, so a writer that knows its size grows once.
    void reserve(std::size_t size);
    // A count: 16 bits below 0xFFFF, else 0xFFFF and 32 bits. Counts above 32 bits
    // cannot be stored; the caller checks that first.
    void count(std::uint32_t value);

    std::string take();

private:
    // Numbers are stored straight into the room ahead: a work record is seventeen.
    template <int kSize> void put(std::uint64_t value)
    {
        char *to = room(kSize);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, &value, kSize);
        } else {
            for (int i = 0; i < kSize; ++i)
                to[i] = static_cast<char>(value >> (8 * i) & 0xFF);
        }
        m_nSize += kSize;
    }
    // Where the next size bytes go.
    char *room(std::size_t size)
    {
        if (m_bytes.size() - m_nSize < size)
            grow(size);
        return m_bytes.data() + m_nSize;
    }
    void grow(std::size_t size);

    std::string m_bytes; // the first m_nSize bytes are written, the rest is room
    std::size_t m_nSize = 0;
};

// Reads from a byte range that it does not own. The first read past the end
// fails the reader; later reads return 0 or empty and leave failedAt() alone,
// so a caller can read a whole record and check once.
class ByteReader
{
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32();
    double f64();
    std::string_view bytes(std::size_t size);
    // The bytes up to the next line feed (which is consumed); a carriage return
    // right before it is dropped too.
    std::string_view line();
    std::uint32_t count();

    bool ok() const { return !m_bFailed; }
    std::size_t offset() const { return m_nOffset; }
    std::size_t remaining() const { return m_bytes.size() - m_nOffset; }
    // The offset of the read that failed.
    std::size_t failedAt() const { return m_nFailedAt; }
    // Whether that read was a text with no line feed after it: the rest of the
    // data, not empty, is one unended text.
    bool failedInText() const { return m_bFailedInText; }

private:
    // Inline: a work record is seventeen numbers.
    std::uint64_t get(std::size_t size)
    {
        if (m_bFailed || size > remaining())
            return getPastEnd();
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, m_bytes.data() + m_nOffset, size);
        } else {
            for (std::size_t i = 0; i < size; ++i)
                value |= std::uint64_t{static_cast<unsigned char>(m_bytes[m_nOffset + i])}
                         << (8 * i);
        }
        m_nOffset += size;
        return value;
    }
    std::uint64_t getPastEnd();
    void fail();

    std::string_view m_bytes;
    std::size_t m_nOffset = 0;
    std::size_t m_nFailedAt = 0;
    bool m_bFailed = false;
    bool m_bFailedInText = false;
};

} // namespace korimo
