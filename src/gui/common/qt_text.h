#pragma once

#include <QString>

#include <string_view>

namespace korimo {

// A text of the core (UTF-8) as Qt shows it.
inline QString QText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace korimo
