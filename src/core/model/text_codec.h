#pragma once

#include "core/model/expected.h"

#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// Texts are UTF-8 in memory and GBK (code page 936) on disk. The conversion is
// lossless: a byte that does not start a valid CP936 character decodes to the
// escape code point U+DC00 + byte (U+DC80..U+DCFF) and encodes back to that byte,
// so any file's texts are written back byte for byte.
namespace TextCodec {

// The UTF-8 form of GBK bytes; never fails.
std::string decode(std::string_view gbk);
// decode into out, replacing what it held and reusing its room.
void decodeInto(std::string &out, std::string_view gbk);

// The GBK bytes of a UTF-8 text; nullopt when a character has no CP936 form or
// the text is not valid UTF-8. Line breaks are encoded like any other byte.
std::optional<std::string> encode(std::string_view utf8);

// Appends the GBK bytes of a text that checkStorable accepts to out, checking and
// encoding in one pass; false, with out as it was, for a text that it refuses.
bool appendStorable(std::string &out, std::string_view utf8);
// The same onto room for at least utf8.size() bytes at to: the end of the bytes
// written, or nullptr for a refused text.
char *encodeStorable(std::string_view utf8, char *to);

// Whether the text can be stored in a project or library file; if not, the problem
// is a message for the user naming the field ("工作名称"). Refuses line breaks and
// characters outside CP936.
Outcome checkStorable(std::string_view utf8, std::string_view fieldLabel);

// The text for display or export: every escape code point and every invalid UTF-8
// sequence becomes U+FFFD.
std::string displayText(std::string_view utf8);

} // namespace TextCodec

} // namespace korimo
