#include "core/storage/byte_stream.h"

#include "core/model/text_codec.h"

#include <bit>
#include <cstring>

namespace korimo {

void ByteWriter::f32(float value)
{
    u32(std::bit_cast<std::uint32_t>(value));
}

void ByteWriter::f64(double value)
{
    put(std::bit_cast<std::uint64_t>(value), 8);
}

void ByteWriter::line(std::string_view data)
{
    m_bytes.append(data);
    m_bytes.push_back('\n');
}

bool ByteWriter::storableLine(std::string_view utf8)
{
    if (!TextCodec::appendStorable(m_bytes, utf8))
        return false;
    m_bytes.push_back('\n');
    return true;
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

void ByteWriter::put(std::uint64_t value, int size)
{
    char bytes[8];
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    m_bytes.append(bytes, static_cast<std::size_t>(size));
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
