/*
 * Decides whether a command may go on with a loaded project, and prints the reason when it may
 * not.
 */
#include "cli/project_password.h"

#include "core/storage/project_io.h"

#include <iostream>

namespace korimo {

bool PasswordAccepted(const CKorimoDoc &doc, std::optional<std::string_view> given,
                      std::string_view file, std::string_view command)
{
    // Comes first, so a password given for an unprotected project is ignored rather than refused.
    if (!ProjectIo::needsPassword(doc))
        return true;
    if (!given) {
        std::cerr << "korimo-cli " << command << ": 文件 " << file
                  << " 有密码保护, 请用 --password 密码 给出它的密码\n";
        return false;
    }
    if (!ProjectIo::passwordMatches(doc, *given)) {
        std::cerr << "korimo-cli " << command << ": 密码错误,不能打开此网络图文件!\n";
        return false;
    }
    return true;
}

} // namespace korimo
