#pragma once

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
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// env: "NAME=value" settings for the child only.
inline CliRun runCli(const std::vector<std::string> &args, const std::vector<std::string> &env = {})
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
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
class CliTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path()
                / ("korimo-cli-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-"
                   + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
};

} // namespace korimo
