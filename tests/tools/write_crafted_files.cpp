// Writes the crafted probe files into a folder (tests/data/crafted), where they
// seed the fuzzers and replay in every test run.
#include "crafted_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace korimo;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_crafted_files FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const CraftedFile &file : CraftedFiles()) {
        std::ofstream out(folder / file.m_strName, std::ios::binary | std::ios::trunc);
        out.write(file.m_strBytes.data(), static_cast<std::streamsize>(file.m_strBytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", file.m_strName.c_str());
            return 1;
        }
    }
    return 0;
}
