#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

namespace korimo {

// File names are bytes, and not every name is UTF-8. A QString holding a name keeps
// each byte that is not part of a UTF-8 sequence as the lone surrogate U+DC00 +
// byte, so that the name converts back to exactly the bytes it came from (Qt's own
// conversion would turn them into U+FFFD and name another file).
QString FileNameText(std::string_view bytes);
std::filesystem::path FileNamePath(const QString &text);

} // namespace korimo
