#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// The encodings of tables exchanged with spreadsheets.
namespace TextEncoding {

enum class Encoding { Utf8, Gbk };

// The UTF-8 text of a file's bytes: a UTF-8 byte order mark is dropped, text that is
// strict UTF-8 is taken as it is, anything else is read as GB18030. nullopt when it
// is none of these (a UTF-16 file, or bytes GB18030 cannot decode).
std::optional<std::string> decodeDetected(std::string_view bytes);

bool isStrictUtf8(std::string_view bytes);
// The length of the well-formed UTF-8 sequence at pos (no overlong forms, surrogates
// or values past U+10FFFF), 0 when there is none.
std::size_t strictSequenceLength(std::string_view text, std::size_t pos);

// The GBK bytes of a UTF-8 text; nullopt when a character has no GBK form.
std::optional<std::string> toGbk(std::string_view utf8);

} // namespace TextEncoding

} // namespace korimo
