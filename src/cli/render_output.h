#pragma once

#include "core/model/expected.h"

#include <QFile>

#include <filesystem>
#include <memory>

namespace korimo {

// A picture or page file written whole or not at all. The drawing goes to a
// temporary file beside the output (named and locked like a save's, so a later
// save into the folder removes it if the process dies), which takes the output's
// name only when complete. The file is opened by its bytes, so an output name
// that is not UTF-8 is kept as given.
class CRenderOutput
{
public:
    static Expected<std::unique_ptr<CRenderOutput>> create(const std::filesystem::path &target);

    CRenderOutput(const CRenderOutput &) = delete;
    CRenderOutput &operator=(const CRenderOutput &) = delete;
    // Without commit, the temporary file is removed.
    ~CRenderOutput();

    // Where the drawing writes.
    QFile &device() { return m_file; }
    // Flushes and syncs the file and puts it in the output's place.
    Outcome commit();

private:
    CRenderOutput(std::filesystem::path target, std::filesystem::path temp, int fd);

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    int m_nFd = -1;
    QFile m_file;
    bool m_bCommitted = false;
};

} // namespace korimo
