/*
 * Streams JSON straight to the output, keeping no tree and no nesting stack. Two flags carry the
 * state between calls: beforeValue reads them to decide on a comma, and the value and closing
 * methods set them for the next call. Callers must pair begin with end and key with value
 * themselves, as nothing checks it.
 */
#include "cli/json_writer.h"

#include "core/model/text_codec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace korimo {

JsonWriter &JsonWriter::beginObject()
{
    beforeValue();
    m_out << '{';
    m_bNeedComma = false;
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    m_out << '}';
    // A closed container is itself a finished value of its parent, so a comma is due before the
    // next one. This is what makes a stack unnecessary.
    m_bNeedComma = true;
    return *this;
}

JsonWriter &JsonWriter::beginArray()
{
    beforeValue();
    m_out << '[';
    m_bNeedComma = false;
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    m_out << ']';
    m_bNeedComma = true;
    return *this;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    beforeValue();
    quoted(name);
    m_out << ':';
    // The comma before this member is already written; the flag stops the value from adding
    // another after the colon.
    m_bAfterKey = true;
    return *this;
}

JsonWriter &JsonWriter::text(std::string_view utf8)
{
    beforeValue();
    quoted(TextCodec::displayText(utf8));
    m_bNeedComma = true;
    return *this;
}

JsonWriter &JsonWriter::number(std::int64_t value)
{
    beforeValue();
    m_out << value;
    m_bNeedComma = true;
    return *this;
}

template <typename Real> JsonWriter &JsonWriter::real(Real value)
{
    if (!std::isfinite(value))
        return null();
    beforeValue();
    // The shortest text that reads back as the same value: a float is not widened first.
    std::array<char, 32> buffer{};
    // The 32 bytes are enough, since the shortest form of a double takes at most 24 characters.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    m_out.write(buffer.data(), end - buffer.data());
    m_bNeedComma = true;
    return *this;
}

JsonWriter &JsonWriter::number(double value)
{
    return real(value);
}

// 0.1f comes out as 0.1; widened to double it would read 0.10000000149011612.
JsonWriter &JsonWriter::number(float value)
{
    return real(value);
}

JsonWriter &JsonWriter::boolean(bool value)
{
    beforeValue();
    m_out << (value ? "true" : "false");
    m_bNeedComma = true;
    return *this;
}

JsonWriter &JsonWriter::null()
{
    beforeValue();
    m_out << "null";
    m_bNeedComma = true;
    return *this;
}

void JsonWriter::beforeValue()
{
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (m_bNeedComma)
        m_out << ',';
    m_bNeedComma = false;
}

void JsonWriter::quoted(std::string_view utf8)
{
    m_out << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            m_out << "\\\"";
            break;
        case '\\':
            m_out << "\\\\";
            break;
        case '\n':
            m_out << "\\n";
            break;
        case '\r':
            m_out << "\\r";
            break;
        case '\t':
            m_out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                std::array<char, 8> escaped{};
                std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(c));
                m_out << escaped.data();
            } else {
                m_out << c;
            }
        }
    }
    m_out << '"';
}

} // namespace korimo
