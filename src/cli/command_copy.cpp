#include "cli/cli_commands.h"
#include "cli/project_password.h"

#include "core/model/korimo_doc.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

// Reads a project with the library from its usual location and saves both again,
// the project under the new name: what Open followed by Save As does.
int runCopy(CliArgs args)
{
    std::vector<std::string_view> files;
    std::optional<std::string_view> password;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password" && i + 1 < args.size())
            password = args[++i];
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2) {
        std::cerr << "Usage: korimo-cli copy IN OUT [--password PW]\n";
        return 2;
    }
    const std::filesystem::path library = LibraryLocation::libraryPath();
    CKorimoDoc doc;
    if (const FileResult opened = ProjectIo::open(doc, std::string(files[0]), library); !opened) {
        std::cerr << "korimo-cli copy: " << opened.reason() << '\n';
        return 1;
    }
    if (!passwordAccepted(doc, password, files[0], "copy"))
        return 1;
    if (const FileResult saved = ProjectIo::save(doc, std::string(files[1]), library); !saved) {
        std::cerr << "korimo-cli copy: " << saved.reason() << '\n';
        return 1;
    }
    return 0;
}

} // namespace korimo
