#pragma once

#include "core/model/expected.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korimo {

class CKorimoDoc;

// The network file (".dat"): the project's particulars, its works as a stored
// object list of the class "CGongZuo" (schema 1), totals, calendar and title texts.
// No header, no padding; little-endian numbers, GBK texts ended by 0x0A.
namespace ProjectFile {

inline constexpr std::string_view kClassName = "CGongZuo";
inline constexpr std::uint16_t kSchema = 1;

// The file's bytes. Fails when a text cannot be stored; the reason names the field
// and the work.
Expected<std::string> write(const CKorimoDoc &doc);

// Reads a non-empty file into doc, which the caller has emptied. Only the object
// tags, class name and schema are checked; every value is taken as it comes.
// On failure doc holds what was read so far, the reason says what is damaged
// ("工作记录不完整") and offset() where reading stopped.
Outcome read(std::string_view bytes, CKorimoDoc &doc);

// What read and then write give, in one pass that holds no work: the particulars,
// calendar and title texts go into doc as read does, each work is written on as soon
// as it is read. read fails as read() would on these bytes, and only when it is done
// does written hold write()'s bytes for doc with those works, or its refusal.
struct Rewritten
{
    Outcome read;
    Expected<std::string> written;
};
Rewritten rewrite(std::string_view bytes, CKorimoDoc &doc);

} // namespace ProjectFile

} // namespace korimo
