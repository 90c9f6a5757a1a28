#pragma once

#include <string>
#include <string_view>

namespace korimo {

// A text an XML 1.0 file can hold: the escape code points of undecodable bytes and
// invalid UTF-8 become U+FFFD, control characters other than tab and line breaks "?".
std::string XmlText(std::string_view utf8);

} // namespace korimo
