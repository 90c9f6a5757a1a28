#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"
#include "core/storage/byte_stream.h"

#include <concepts>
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
    void text(std::string_view utf8, std::string_view context, std::string_view label)
    {
        text(
            utf8, [context] { return std::string(context); }, label);
    }
    // As above, with the record's name made by makeContext() only for a text that
    // is refused: the texts of a large project are written without making any.
    template <std::invocable MakeContext>
    void text(std::string_view utf8, const MakeContext &makeContext, std::string_view label)
    {
        if (m_outcome && !m_out.storableLine(utf8))
            refuse(utf8, makeContext(), label);
    }
    void resource(const ResourceUse &resource, std::string_view context)
    {
        this->resource(resource, [context] { return std::string(context); });
    }
    template <std::invocable MakeContext>
    void resource(const ResourceUse &resource, const MakeContext &makeContext)
    {
        text(resource.m_strCode, makeContext, "资源编码");
        text(resource.m_strName, makeContext, "资源名称");
        text(resource.m_strUnit, makeContext, "资源单位");
        m_out.f32(resource.m_fPrice);
        text(resource.m_strCategory, makeContext, "资源类别");
        m_out.f32(resource.m_fAmount);
    }

    // Done, or the first text that could not be stored.
    const Outcome &outcome() const { return m_outcome; }

private:
    // Keeps the problem that checkStorable gives a refused text.
    void refuse(std::string_view utf8, std::string_view context, std::string_view label);

    ByteWriter &m_out;
    Outcome m_outcome;
};

std::string ReadText(ByteReader &in);
// readText into text, reusing its room.
void ReadText(ByteReader &in, std::string &text);
ResourceUse ReadResource(ByteReader &in);

// The failure of a reader that stopped inside part of a file: what is incomplete
// ("工作记录不完整"), or "文本没有结束符" when a text runs to the end of the data,
// at the offset of the read that failed.
Outcome IncompleteRecord(const ByteReader &in, std::string_view incomplete);

} // namespace korimo
