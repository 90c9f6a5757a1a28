#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korimo {

// Project and library files built to probe the readers, the analysis and the
// drawings with values no editor would write. Each is made from a real project
// through the writer and then patched, so the rest of the file stays valid.
struct CraftedFile
{
    std::string m_strName; // file name under tests/data/crafted
    std::string m_strBytes;
    bool m_bLibrary = false; // a resource library file rather than a project
};

std::vector<CraftedFile> CraftedFiles();

// The chains of 1,000,000 works are made by ChainProject, too large to keep.
// A chain of count works, each the predecessor of the next; reversed lists the
// chain from its end, so every work comes before its predecessor.
std::string ChainProject(std::size_t count, bool reversed);

} // namespace korimo
