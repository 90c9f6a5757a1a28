#include "cli/cli_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace korimo {

// korimo-cli is built without the drawing canvas, so that its commands start without
// loading QtGui and the thirty libraries that come with it (half the start-up of a
// process). render runs in korimo-cli-render beside it: the same program with the
// canvas, started in this process's place with the same arguments.
int RunRender(CliArgs args)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path renderer =
        (error ? std::filesystem::path(".") : self.parent_path()) / "korimo-cli-render";
    std::vector<std::string> texts{renderer.string(), "render"};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::cout.flush();
    ::execv(renderer.c_str(), argv.data());
    const int failure = errno;
    std::cerr << "korimo-cli render: " << renderer.string()
              << " cannot be started: " << std::strerror(failure) << '\n';
    return 1;
}

} // namespace korimo
