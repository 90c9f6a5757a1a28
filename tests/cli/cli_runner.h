/*
 * Builds a shell command for korimo-cli from a list of arguments, runs it and hands back its exit
 * code with both output streams, which pass through temporary files.
 */
#pragma once

#include "support/file_bytes.h"
#include "support/temp_folder_test.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korimo {

// Runs the real korimo-cli and collects what it printed and its exit code.
struct CliRun
{
    // Stays -1 when the wait status shows no normal exit, so it matches no real exit code.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes: the text is closed, an escaped quote added
    // and the text reopened, so it's becomes 'it'\''s'.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// env: "NAME=value" settings for the child only.
inline CliRun runCli(const std::vector<std::string> &args, const std::vector<std::string> &env = {})
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps test programs running side by side apart. Calls within one process
    // share the names and must follow one another.
    const std::string stem = "korimo-cli-run-" + std::to_string(::getpid());
    const std::filesystem::path outPath = dir / (stem + ".out");
    const std::filesystem::path errPath = dir / (stem + ".err");
    std::string command = "env";
    for (const std::string &setting : env)
        command += " " + shellQuoted(setting);
    command += " " + shellQuoted(KORIMO_CLI);
    for (const std::string &arg : args)
        command += " " + shellQuoted(arg);
    command += " >" + shellQuoted(outPath.string()) + " 2>" + shellQuoted(errPath.string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

// A fresh folder per test, removed afterwards.
using CliTest = TempFolderTest;

} // namespace korimo
