#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"
#include "core/storage/byte_stream.h"

#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// The field encodings both stored files share: GBK texts ended by a line feed and
// the resource record (code, name, unit, price, category, amount or show flag).

// Writes fields to a ByteWriter. The first text that cannot be stored is kept as
// the problem (a message naming the field) and every later text is skipped, so the
// caller checks once at the end and never hands out a half-valid file.
class FieldWriter
{
public:
    explicit FieldWriter(ByteWriter &out) : m_out(out) {}

    ByteWriter &raw() { return m_out; }
    // context names the record ("工作“基础”的"), label the field ("紧前工作").
    void text(std::string_view utf8, std::string_view context, std::string_view label);
    void resource(const ResourceUse &resource, std::string_view context);

    // Done, or the first text that could not be stored.
    const Outcome &outcome() const { return m_outcome; }

private:
    ByteWriter &m_out;
    Outcome m_outcome;
};

std::string ReadText(ByteReader &in);
ResourceUse ReadResource(ByteReader &in);

// The failure of a reader that stopped inside part of a file: what is incomplete
// ("工作记录不完整"), or "文本没有结束符" when a text runs to the end of the data,
// at the offset of the read that failed.
Outcome IncompleteRecord(const ByteReader &in, std::string_view incomplete);

} // namespace korimo
