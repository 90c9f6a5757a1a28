/*
 * Converts a resource list to the bytes of a library file and back, working in memory only. Both
 * directions must keep the same layout, the count before the records.
 */
#include "core/storage/library_file.h"

#include "core/storage/byte_stream.h"
#include "core/storage/stored_fields.h"

#include <limits>

namespace korimo {

namespace LibraryFile {

Expected<std::string> write(const ResourceList &library)
{
    // The count is stored as an int32, which cannot hold a larger size.
    if (library.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return Problem("资源库的资源太多,不能保存!");
    ByteWriter bytes;
    FieldWriter fields(bytes);
    bytes.i32(static_cast<std::int32_t>(library.size()));
    // Stops at the first entry that fails; its label counts from 1, so index 0 is "第1项".
    for (std::size_t i = 0; i < library.size() && fields.outcome(); ++i)
        fields.resource(library[i], "资源库第" + std::to_string(i + 1) + "项的");
    if (!fields.outcome())
        return fields.outcome().problem();
    return bytes.take();
}

Outcome read(std::string_view bytes, ResourceList &library)
{
    if (bytes.empty())
        return Outcome::done();
    ByteReader in(bytes);
    const std::int32_t entries = in.i32();
    if (!in.ok())
        return IncompleteRecord(in, "资源库不完整");
    // No reserve from the count: entries are appended as their bytes turn up.
    for (std::int32_t i = 0; i < entries; ++i) {
        ResourceUse entry = ReadResource(in);
        // Checked before appending, so a cut-off record is never added, though the entries before
        // it stay in library.
        if (!in.ok())
            return IncompleteRecord(in, "资源记录不完整");
        library.push_back(std::move(entry));
    }
    return Outcome::done();
}

} // namespace LibraryFile

} // namespace korimo
