#include "core/storage/stored_fields.h"

#include "core/model/text_codec.h"

namespace korimo {

void FieldWriter::text(std::string_view utf8, std::string_view context, std::string_view label)
{
    if (!m_outcome)
        return;
    std::string fieldName(context);
    fieldName += label;
    m_outcome = TextCodec::checkStorable(utf8, fieldName);
    if (!m_outcome)
        return;
    // checkStorable has vouched for the text, so encode cannot fail here.
    m_out.line(TextCodec::encode(utf8).value_or(std::string()));
}

void FieldWriter::resource(const ResourceUse &resource, std::string_view context)
{
    text(resource.m_strCode, context, "资源编码");
    text(resource.m_strName, context, "资源名称");
    text(resource.m_strUnit, context, "资源单位");
    m_out.f32(resource.m_fPrice);
    text(resource.m_strCategory, context, "资源类别");
    m_out.f32(resource.m_fAmount);
}

std::string ReadText(ByteReader &in)
{
    return TextCodec::decode(in.line());
}

ResourceUse ReadResource(ByteReader &in)
{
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
