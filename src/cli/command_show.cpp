#include "cli/cli_commands.h"

#include <iostream>

int runShow(CliArgs)
{
    std::cerr << "korimo-cli show: not available yet\n";
    return 1;
}
