/*
 * Builds a tree of JSON values with byte offsets from nlohmann-json's event parser, which does not
 * itself report where a value began. CountingIterator feeds the bytes and writes the offset last
 * read into a counter owned by ParsePositionedJson; TreeBuilder reads that counter at each value
 * event and works back to the value's first byte. Containers go on a stack when they open and come
 * off when they close, so a new value always joins the innermost one. A handler that returns false
 * stops the parse, and the result then carries an offset and a reason instead of a tree.
 */
#include "core/progress/positioned_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

namespace korimo {

namespace {

// An input iterator over the bytes that tells how far the parser has read: the
// parser reads one byte ahead, so when it reports a value the offset of the byte it
// read last lies just past the value's first character.
class CountingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    CountingIterator() = default;
    CountingIterator(const char *at, const char *begin, std::size_t *lastRead)
        : m_at(at), m_begin(begin), m_lastRead(lastRead)
    {
    }
    // Reading, not advancing, updates the counter. It is reached through a pointer, so copies of
    // the iterator made by the parser still report to the same place.
    reference operator*() const
    {
        *m_lastRead = static_cast<std::size_t>(m_at - m_begin);
        return *m_at;
    }
    CountingIterator &operator++()
    {
        ++m_at;
        return *this;
    }
    CountingIterator operator++(int)
    {
        CountingIterator old = *this;
        ++m_at;
        return old;
    }
    bool operator==(const CountingIterator &other) const { return m_at == other.m_at; }

private:
    const char *m_at = nullptr;
    const char *m_begin = nullptr;
    std::size_t *m_lastRead = nullptr;
};

using Json = nlohmann::json;

// Receives the parser's events in text order. Its method names and signatures are those the
// library's SAX interface calls, so they cannot be renamed freely.
class TreeBuilder
{
public:
    TreeBuilder(std::string_view bytes, const std::size_t &lastRead, std::size_t maxDepth)
        : m_bytes(bytes), m_lastRead(lastRead), m_nMaxDepth(maxDepth)
    {
    }

    bool null() { return add(PositionedJson{}); }
    bool boolean(bool value)
    {
        PositionedJson node;
        node.m_kind = PositionedJson::Kind::Boolean;
        node.m_bValue = value;
        return add(std::move(node));
    }
    bool number_integer(Json::number_integer_t value)
    {
        PositionedJson node;
        node.m_kind = PositionedJson::Kind::Integer;
        node.m_nValue = value;
        node.m_fValue = static_cast<double>(value);
        return add(std::move(node));
    }
    // Non-negative integers arrive here, negative ones in number_integer. Up to INT64_MAX the
    // value is kept exactly as an Integer; 9223372036854775808 is one too many and becomes a Real
    // holding just the double.
    bool number_unsigned(Json::number_unsigned_t value)
    {
        PositionedJson node;
        node.m_fValue = static_cast<double>(value);
        if (value <= static_cast<Json::number_unsigned_t>(INT64_MAX)) {
            node.m_kind = PositionedJson::Kind::Integer;
            node.m_nValue = static_cast<std::int64_t>(value);
        } else {
            node.m_kind = PositionedJson::Kind::Real;
        }
        return add(std::move(node));
    }
    bool number_float(Json::number_float_t value, const Json::string_t &)
    {
        PositionedJson node;
        node.m_kind = PositionedJson::Kind::Real;
        node.m_fValue = value;
        return add(std::move(node));
    }
    bool string(Json::string_t &value)
    {
        PositionedJson node;
        node.m_kind = PositionedJson::Kind::String;
        node.m_strValue = std::move(value);
        return add(std::move(node));
    }
    bool binary(Json::binary_t &) { return fail("不支持二进制数据"); }
    bool start_object(std::size_t)
    {
        PositionedJson node;
        node.m_kind = PositionedJson::Kind::Object;
        return open(std::move(node));
    }
    // The name waits here until its value is placed. place uses it up as soon as a nested
    // container opens, so the keys inside that container may overwrite it.
    bool key(Json::string_t &name)
    {
        m_strKey = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t)
    {
        PositionedJson node;
        node.m_kind = PositionedJson::Kind::Array;
        return open(std::move(node));
    }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string &,
                     const nlohmann::detail::exception &error)
    {
        // position counts the bytes read, the faulty one included; running out of
        // bytes is a fault at the end.
        const bool atEnd =
            std::string_view(error.what()).find("end of input") != std::string_view::npos;
        // For [1,x] the parser has read four bytes when it meets the x, so the fault is at offset
        // 3.
        m_nErrorOffset = atEnd ? m_bytes.size() : position > 0 ? position - 1 : 0;
        m_strError = "不是正确的 JSON";
        return false;
    }

    PositionedJsonResult result()
    {
        PositionedJsonResult out;
        // After a fault the root may be half built, so it is not handed out.
        if (!m_strError.empty()) {
            out.m_nErrorOffset = m_nErrorOffset;
            out.m_strError = m_strError;
        } else {
            out.m_value = std::move(m_root);
        }
        return out;
    }

private:
    static bool numberByte(char c)
    {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }

    // Where the value just reported began. The parser has read a container's
    // bracket, a literal's last letter, a string's closing quote, or the byte after
    // a number (the number's last digit at the end of the input).
    std::size_t valueOffset(PositionedJson::Kind kind) const
    {
        // The clamp keeps the index inside the text, and at 0 for an empty one.
        std::size_t at = std::min(m_lastRead, m_bytes.empty() ? 0 : m_bytes.size() - 1);
        switch (kind) {
        case PositionedJson::Kind::Object:
        case PositionedJson::Kind::Array:
            return at;
        case PositionedJson::Kind::Null:
            return at >= 3 ? at - 3 : 0;
        case PositionedJson::Kind::Boolean:
            // Both words end in e, so the letter four back tells them apart: in [false] the e is
            // at 5 and the f at 1, while in [true] the e is at 4 and the byte at 0 is the bracket,
            // which leaves 1.
            return at >= 4 && m_bytes[at - 4] == 'f' ? at - 4 : at >= 3 ? at - 3 : 0;
        case PositionedJson::Kind::Integer:
        case PositionedJson::Kind::Real:
            // In [12] the byte last read is the bracket at 3; one step back reaches the 2, and the
            // loop stops at the 1, offset 1. With 12 alone the last byte read is already a digit.
            if (at > 0 && !numberByte(m_bytes[at]))
                --at;
            while (at > 0 && numberByte(m_bytes[at - 1]))
                --at;
            return at;
        case PositionedJson::Kind::String:
            // Back to the opening quote: the first one not escaped by a backslash.
            while (at > 0) {
                --at;
                if (m_bytes[at] != '"')
                    continue;
                // An odd run of backslashes escapes the quote, an even run is made of escaped
                // backslashes. In "a\"b" the inner quote has one before it and is passed over.
                std::size_t slashes = 0;
                while (at > slashes && m_bytes[at - slashes - 1] == '\\')
                    ++slashes;
                if (slashes % 2 == 0)
                    return at;
            }
            return at;
        }
        return at;
    }

    // Moves the node into the innermost open container, or makes it the root when none is open,
    // and returns its final address, which open needs for the stack.
    PositionedJson *place(PositionedJson node)
    {
        if (m_stack.empty()) {
            m_root = std::move(node);
            return &m_root;
        }
        PositionedJson &parent = *m_stack.back();
        if (parent.m_kind == PositionedJson::Kind::Array) {
            parent.m_items.push_back(std::move(node));
            return &parent.m_items.back();
        }
        parent.m_members.emplace_back(std::move(m_strKey), std::move(node));
        return &parent.m_members.back().second;
    }
    bool add(PositionedJson node)
    {
        node.m_nOffset = valueOffset(node.m_kind);
        place(std::move(node));
        return true;
    }
    bool open(PositionedJson node)
    {
        // Tested before the push, so with a limit of 32 the 33rd nested container is refused while
        // plain values inside the 32nd are still accepted.
        if (m_stack.size() >= m_nMaxDepth)
            return fail("嵌套太深");
        node.m_nOffset = valueOffset(node.m_kind);
        m_stack.push_back(place(std::move(node)));
        return true;
    }
    bool close()
    {
        m_stack.pop_back();
        return true;
    }
    bool fail(std::string reason)
    {
        m_nErrorOffset = m_lastRead;
        m_strError = std::move(reason);
        return false;
    }

    std::string_view m_bytes;
    // A reference, not a copy: the iterator changes the counter during the parse, and each event
    // must see its current value.
    const std::size_t &m_lastRead;
    std::size_t m_nMaxDepth;
    PositionedJson m_root;
    // Members and items are only appended to the innermost open container, so the
    // pointers to the outer ones stay valid.
    std::vector<PositionedJson *> m_stack;
    std::string m_strKey;
    std::size_t m_nErrorOffset = 0;
    std::string m_strError;
};

} // namespace

const PositionedJson *PositionedJson::member(std::string_view key) const
{
    // A linear search in file order, so the first of several equal keys wins. Values other than
    // objects have no members and give nullptr.
    for (const auto &[name, value] : m_members) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

PositionedJsonResult ParsePositionedJson(std::string_view bytes, std::size_t maxDepth)
{
    std::size_t lastRead = 0;
    TreeBuilder builder(bytes, lastRead, maxDepth);
    const char *begin = bytes.data();
    const CountingIterator first(begin, begin, &lastRead);
    const CountingIterator last(begin + bytes.size(), begin, &lastRead);
    // The parse is strict by default, so text after the first complete value is a fault too.
    const bool parsed = Json::sax_parse(first, last, &builder);
    PositionedJsonResult result = builder.result();
    // A stop without a recorded reason still has to reach the caller as a failure, so the tree is
    // dropped and a general reason filled in.
    if (!parsed && result.m_strError.empty()) {
        result.m_value.reset();
        result.m_nErrorOffset = lastRead;
        result.m_strError = "不是正确的 JSON";
    }
    return result;
}

} // namespace korimo
