#include "cli/cli_commands.h"

#include <iostream>

int runCopy(CliArgs)
{
    std::cerr << "korimo-cli copy: not available yet\n";
    return 1;
}
