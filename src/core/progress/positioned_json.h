#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korimo {

// A JSON document read with nlohmann-json's parser into a small tree that remembers
// where each value began in the bytes, so that a reader refusing a value can name
// its byte. Objects keep their members in file order, repeated keys included.
struct PositionedJson
{
    enum class Kind { Null, Boolean, Integer, Real, String, Array, Object };

    Kind m_kind = Kind::Null;
    std::size_t m_nOffset = 0; // byte (from 0) at which the value began
    bool m_bValue = false;
    std::int64_t m_nValue = 0; // integers that fit; larger ones are reals
    double m_fValue = 0.0;
    std::string m_strValue;
    std::vector<PositionedJson> m_items;                           // arrays
    std::vector<std::pair<std::string, PositionedJson>> m_members; // objects

    // The first member named key of an object, or nullptr.
    const PositionedJson *member(std::string_view key) const;
};

// The outcome of parsing: the tree, or the offset and reason of the first fault.
struct PositionedJsonResult
{
    std::optional<PositionedJson> m_value;
    std::size_t m_nErrorOffset = 0;
    std::string m_strError;
};

// Parses bytes as one JSON text (RFC 8259, UTF-8). Nesting deeper than maxDepth is
// refused, so a crafted file cannot exhaust the stack when the tree is destroyed.
PositionedJsonResult ParsePositionedJson(std::string_view bytes, std::size_t maxDepth = 32);

} // namespace korimo
