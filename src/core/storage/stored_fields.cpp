#include "core/storage/stored_fields.h"

#include "core/model/text_codec.h"

namespace korimo {

void FieldWriter::refuse(std::string_view utf8, std::string_view context, std::string_view label)
{
    std::string fieldName(context);
    fieldName += label;
    m_outcome = TextCodec::checkStorable(utf8, fieldName);
}

std::string readText(ByteReader &in)
{
    return TextCodec::decode(in.line());
}

void readText(ByteReader &in, std::string &text)
{
    TextCodec::decodeInto(text, in.line());
}

ResourceUse readResource(ByteReader &in)
{
    ResourceUse resource;
    resource.m_strCode = readText(in);
    resource.m_strName = readText(in);
    resource.m_strUnit = readText(in);
    resource.m_fPrice = in.f32();
    resource.m_strCategory = readText(in);
    resource.m_fAmount = in.f32();
    return resource;
}

Outcome incompleteRecord(const ByteReader &in, std::string_view incomplete)
{
    return Problem::at(in.failedAt(),
                       in.failedInText() ? "文本没有结束符" : std::string(incomplete));
}

} // namespace korimo
