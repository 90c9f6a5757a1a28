/*
 * Builds the Chinese sentences a user sees when a file operation fails. Most functions join fixed
 * wording, a short file name and a reason passed in by the caller, which for an errno value can
 * come from systemErrorText. A reader's failure goes through damaged instead, which wraps the
 * reader's own Problem in a new one that names the file.
 */
#include "core/storage/file_messages.h"

#include <cerrno>
#include <cstring>

namespace korimo {

namespace FileMessages {

std::string displayName(const std::filesystem::path &path)
{
    // A trailing slash leaves the filename empty: "/a/b/" has the parent "/a/b", which gives "b".
    const std::filesystem::path name =
        path.has_filename() ? path.filename() : path.parent_path().filename();
    // The root "/" has no last part either way, so it is shown whole.
    return name.empty() ? path.string() : name.string();
}

std::string systemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "文件或文件夹不存在";
    case ENOTDIR:
        return "路径中的一项不是文件夹";
    case EISDIR:
        return "这是一个文件夹";
    case EACCES:
        return "没有访问权限";
    case EPERM:
        return "不允许此操作";
    case EROFS:
        return "文件系统是只读的";
    case ENOSPC:
        return "磁盘空间不足";
    case EDQUOT:
        return "超出磁盘配额";
    case EIO:
        return "磁盘读写错误";
    case ENAMETOOLONG:
        return "文件名太长";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    default:
        return std::strerror(error);
    }
}

std::string cannotOpen(const std::filesystem::path &path, std::string_view why)
{
    return "无法打开文件 " + displayName(path) + ": " + std::string(why);
}

std::string notRegularFile(const std::filesystem::path &path)
{
    return displayName(path) + " 不是普通文件";
}

std::string cannotRead(const std::filesystem::path &path, std::string_view why)
{
    return "无法读取文件 " + displayName(path) + ": " + std::string(why);
}

std::string cannotWrite(const std::filesystem::path &path, std::string_view why)
{
    return "无法写入文件 " + displayName(path) + ": " + std::string(why);
}

std::string cannotCreateFolder(const std::filesystem::path &folder, std::string_view why)
{
    return "无法创建文件夹 " + folder.string() + ": " + std::string(why);
}

Problem damaged(const std::filesystem::path &path, const Problem &readFailure)
{
    if (!readFailure.offset())
        return Problem("文件 " + displayName(path) + " 已损坏: " + readFailure.message());
    // The offset goes in twice, as digits in the text and as a value callers can still query.
    const std::size_t offset = *readFailure.offset();
    return Problem::at(offset, "文件 " + displayName(path) + " 在第 " + std::to_string(offset) +
                                   " 字节处损坏: " + readFailure.message());
}

} // namespace FileMessages

} // namespace korimo
