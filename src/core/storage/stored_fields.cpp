/*
 * Builds the message for a text that cannot be stored and reads texts and resource records back
 * from a ByteReader.
 */
#include "core/storage/stored_fields.h"

#include "core/model/text_codec.h"

namespace korimo {

void FieldWriter::refuse(std::string_view utf8, std::string_view context, std::string_view label)
{
    std::string fieldName(context);
    fieldName += label;
    m_outcome = TextCodec::checkStorable(utf8, fieldName);
}

std::string ReadText(ByteReader &in)
{
    return TextCodec::decode(in.line());
}

void ReadText(ByteReader &in, std::string &text)
{
    TextCodec::decodeInto(text, in.line());
}

ResourceUse ReadResource(ByteReader &in)
{
    // The reads follow the order in which FieldWriter::resource writes its fields. Each is a
    // statement of its own, because swapping two would shift every later field of the record.
    ResourceUse resource;
    resource.m_strCode = ReadText(in);
    resource.m_strName = ReadText(in);
    resource.m_strUnit = ReadText(in);
    resource.m_fPrice = in.f32();
    resource.m_strCategory = ReadText(in);
    resource.m_fAmount = in.f32();
    return resource;
}

Outcome IncompleteRecord(const ByteReader &in, std::string_view incomplete)
{
    return Problem::at(in.failedAt(),
                       in.failedInText() ? "文本没有结束符" : std::string(incomplete));
}

} // namespace korimo
