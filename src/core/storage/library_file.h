#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"

#include <string>
#include <string_view>

namespace korimo {

// The resource library file ("ziyuan.dat"): an int32 count, then the entries as
// resource records whose last number is the show flag.
namespace LibraryFile {

// The file's bytes; fails when a text cannot be stored.
Expected<std::string> write(const ResourceList &library);

// Appends the entries of a file to library. Empty bytes are an empty library and a
// negative count reads no entries; a file that ends early fails with what is
// incomplete as the reason and offset() where reading stopped.
Outcome read(std::string_view bytes, ResourceList &library);

} // namespace LibraryFile

} // namespace korimo
