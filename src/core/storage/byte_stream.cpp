#include "core/storage/byte_stream.h"

#include "core/model/text_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace korimo {

void ByteWriter::f32(float value)
{
    u32(std::bit_cast<std::uint32_t>(value));
}

void ByteWriter::f64(double value)
{
    put<8>(std::bit_cast<std::uint64_t>(value));
}

void ByteWriter::bytes(std::string_view data)
{
    if (data.empty())
        return;
    std::memcpy(room(data.size()), data.data(), data.size());
    m_nSize += data.size();
}

void ByteWriter::line(std::string_view data)
{
    bytes(data);
    *room(1) = '\n';
    ++m_nSize;
}

bool ByteWriter::storableLine(std::string_view utf8)
{
    // GBK takes no more bytes than UTF-8; the line feed one more.
    char *const to = room(utf8.size() + 1);
    char *const end = TextCodec::encodeStorable(utf8, to);
    if (!end)
        return false;
    *end = '\n';
    m_nSize += static_cast<std::size_t>(end - to) + 1;
    return true;
}

void ByteWriter::reserve(std::size_t size)
{
    // Capacity only: the string's bytes are zeroed a step at a time just ahead of
    // the writing (grow), so a generous bound costs no pages that stay unwritten.
    m_bytes.reserve(m_nSize + size);
}

void ByteWriter::grow(std::size_t size)
{
    // Within the capacity in steps of a megabyte, zeroed while they are in the
    // cache; beyond it the string doubles.
    constexpr std::size_t kStep = std::size_t{1} << 20;
    const std::size_t needed = m_nSize + size;
    if (needed <= m_bytes.capacity())
        m_bytes.resize(std::min(m_bytes.capacity(), std::max(needed, m_bytes.size() + kStep)));
    else
        m_bytes.resize(std::max({needed, 2 * m_bytes.size(), std::size_t{256}}));
}

void ByteWriter::count(std::uint32_t value)
{
    if (value < 0xFFFF) {
        u16(static_cast<std::uint16_t>(value));
    } else {
        u16(0xFFFF);
        u32(value);
    }
}

std::string ByteWriter::take()
{
    m_bytes.resize(m_nSize);
    m_nSize = 0;
    return std::move(m_bytes);
}

float ByteReader::f32()
{
    return std::bit_cast<float>(u32());
}

double ByteReader::f64()
{
    return std::bit_cast<double>(get(8));
}

std::string_view ByteReader::bytes(std::size_t size)
{
    if (m_bFailed || size > remaining()) {
        fail();
        return {};
    }
    const std::string_view out = m_bytes.substr(m_nOffset, size);
    m_nOffset += size;
    return out;
}

std::string_view ByteReader::line()
{
    if (m_bFailed)
        return {};
    const void *found = std::memchr(m_bytes.data() + m_nOffset, '\n', remaining());
    if (!found) {
        // At the very end nothing of a text is there, which is an ordinary short file.
        m_bFailedInText = remaining() > 0;
        fail();
        return {};
    }
    const auto end = static_cast<std::size_t>(static_cast<const char *>(found) - m_bytes.data());
    std::string_view out = m_bytes.substr(m_nOffset, end - m_nOffset);
    if (!out.empty() && out.back() == '\r')
        out.remove_suffix(1);
    m_nOffset = end + 1;
    return out;
}

std::uint32_t ByteReader::count()
{
    const std::uint16_t shortCount = u16();
    return shortCount == 0xFFFF ? u32() : shortCount;
}

std::uint64_t ByteReader::getPastEnd()
{
    fail();
    return 0;
}

void ByteReader::fail()
{
    if (!m_bFailed)
        m_nFailedAt = m_nOffset;
    m_bFailed = true;
}

} // namespace korimo
