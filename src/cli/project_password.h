#pragma once

#include <optional>
#include <string_view>

namespace korimo {

class CKorimoDoc;

// The editor asks for a protected project's password before showing it; the
// commands that read a project ask for it on the command line (--password PW).
// True when the project has no password or the given one matches; otherwise the
// reason is printed to stderr after the command's name.
bool PasswordAccepted(const CKorimoDoc &doc, std::optional<std::string_view> given,
                      std::string_view file, std::string_view command);

} // namespace korimo
