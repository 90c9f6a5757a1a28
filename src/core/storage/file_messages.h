#pragma once

#include "core/model/expected.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace korimo {

// The texts that tell the user why a file could not be read or saved. A file is
// named by its name alone ("office.dat"): the dialogs show the full path beside.
namespace FileMessages {

// The last part of path; a folder written with a trailing slash by its own name.
std::string displayName(const std::filesystem::path &path);

// The reason for an errno value: Chinese for the errors a user meets, else the
// system's text.
std::string systemErrorText(int error);

// "无法打开文件 x.dat: 没有访问权限"
std::string cannotOpen(const std::filesystem::path &path, std::string_view why);
// "x.dat 不是普通文件", for a folder, a device or a pipe.
std::string notRegularFile(const std::filesystem::path &path);
// "无法读取文件 x.dat: 磁盘读写错误"
std::string cannotRead(const std::filesystem::path &path, std::string_view why);
// "无法写入文件 ziyuan.dat: 磁盘空间不足"
std::string cannotWrite(const std::filesystem::path &path, std::string_view why);
// "无法创建文件夹 /home/a/.local/share/korimo: 没有访问权限"; by its full path,
// as its last part alone would not tell where it is.
std::string cannotCreateFolder(const std::filesystem::path &folder, std::string_view why);

// A reader's failure as "文件 x.dat 在第 1234 字节处损坏: 工作记录不完整", with
// the offset kept. A failure without an offset gets the file's name only.
Problem damaged(const std::filesystem::path &path, const Problem &readFailure);

} // namespace FileMessages

} // namespace korimo
