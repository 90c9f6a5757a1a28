#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace korimo {

// A small streaming JSON writer: values are written in order, commas and
// nesting are its business. Texts are UTF-8; escape code points and broken
// sequences come out as U+FFFD.
class JsonWriter
{
public:
    explicit JsonWriter(std::ostream &out) : m_out(out) {}

    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    JsonWriter &key(std::string_view name);

    JsonWriter &text(std::string_view utf8);
    JsonWriter &number(std::int64_t value);
    // Non-finite values have no JSON form and come out as null.
    JsonWriter &number(double value);
    JsonWriter &number(float value);
    JsonWriter &boolean(bool value);
    JsonWriter &null();

private:
    void beforeValue();
    void quoted(std::string_view utf8);
    // A finite number in the shortest text that reads back the same; null otherwise.
    template <typename Real> JsonWriter &real(Real value);

    std::ostream &m_out;
    bool m_bNeedComma = false;
    bool m_bAfterKey = false;
};

} // namespace korimo
