#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/document_until_exit.h"
#include "cli/project_password.h"

#include "core/model/korimo_doc.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"

#include <iostream>
#include <string>
#include <vector>

namespace korimo {

// Reads a project with the library from its usual location and saves both again,
// the project under the new name: what Open followed by Save As does. The works go
// from the one file into the other's bytes as they are read, never all held at once.
int RunCopy(CliArgs args)
{
    const CommandLine line(args, {{"password"}});
    const std::vector<std::string> files = line.positional();
    if (!line.accepted() || files.size() != 2) {
        PrintUsage(std::cerr, "copy");
        return 2;
    }
    const std::filesystem::path library = LibraryLocation::libraryPath();
    CKorimoDoc &doc = DocumentUntilExit();
    // Another editor may save the library meanwhile: the copy merges, as the editor does.
    ProjectIo::KnownFiles known;
    Expected<std::string> projectBytes = std::string();
    if (const Outcome opened = ProjectIo::openForCopy(doc, files[0], library, &known, projectBytes);
        !opened) {
        std::cerr << "korimo-cli copy: " << opened.problem().message() << '\n';
        return 1;
    }
    if (!PasswordAccepted(doc, line.value("password"), files[0], "copy"))
        return 1;
    if (const Outcome saved = ProjectIo::saveCopy(doc, projectBytes, files[1], library, &known);
        !saved) {
        std::cerr << "korimo-cli copy: " << saved.problem().message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace korimo
