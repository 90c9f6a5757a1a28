#pragma once

#include "core/model/expected.h"
#include "core/model/progress_check.h"
#include "core/storage/file_output.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

class WorkList;

// The progress sidecar "NAME.progress.json" beside "NAME.dat": UTF-8 JSON with a
// format name and version, the checks in order, each with its entries. The project
// file keeps its bytes; everything about progress lives here.
namespace ProgressFile {

inline constexpr std::string_view kFormatName = "korimo-progress";
inline constexpr int kFormatVersion = 1;
// Larger than any real sidecar by far; a bigger file is refused unread.
inline constexpr std::size_t kSizeLimit = 16 * 1024 * 1024;
// Remaining durations above this are refused: no schedule spans that many days.
inline constexpr std::int32_t kMaxRemaining = 1000000;

// "office.dat" → "office.progress.json" in the same folder.
std::filesystem::path sidecarPath(const std::filesystem::path &projectPath);

std::string write(const std::vector<CProgressCheck> &checks);
// Fills checks only on success; a failure carries the offset of the byte at fault.
Outcome read(std::string_view bytes, std::vector<CProgressCheck> &checks);

// Drops the entries whose position and name no longer name the same work (the work
// was renamed, deleted or moved) and returns one line per entry dropped, naming
// the check date and the work as entered.
std::vector<std::string> dropStaleEntries(std::vector<CProgressCheck> &checks,
                                          const WorkList &works);
// "以下进度记录与工作不再对应(工作已改名、删除或移动),已舍去:" and the lines dropped.
std::string droppedNotice(const std::vector<std::string> &dropped);

// Writes the sidecar alone, atomically (temporary file, sync, rename).
Outcome save(const std::filesystem::path &sidecar, const std::vector<CProgressCheck> &checks,
             CFileOutput &output);

// "YYYY-MM-DD" of a whole date and back; nullopt for anything else.
std::string dateText(std::int64_t date);
std::optional<std::int64_t> parseDate(std::string_view text);

} // namespace ProgressFile

} // namespace korimo
