#include "core/storage/project_file.h"

#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"
#include "core/storage/byte_stream.h"
#include "core/storage/stored_fields.h"

#include <array>
#include <cstdio>
#include <limits>
#include <memory>

namespace korimo {

namespace ProjectFile {

namespace {

constexpr std::uint16_t kNewClassTag = 0xFFFF;
// 0x8000 marks a class reference; the work class is the stream's class 1.
constexpr std::uint16_t kWorkClassReference = 0x8001;

std::string workContext(const CGongZuo &work, std::size_t position)
{
    if (TextCodec::checkStorable(work.m_strName, {}))
        return "工作“" + work.m_strName + "”的";
    return "第" + std::to_string(position + 1) + "个工作的";
}

void writeWork(FieldWriter &out, const CGongZuo &work, std::size_t position)
{
    const auto context = [&work, position] { return workContext(work, position); };
    ByteWriter &raw = out.raw();
    out.text(work.m_strName, context, "工作名称");
    raw.i32(work.m_nDuration);
    out.text(work.m_strPredecessors, context, "紧前工作");
    raw.i32(work.m_nDelay);
    out.text(work.m_strFinalPred, context, "最终紧前工作");
    raw.i32s(std::array<std::int32_t, 15>{
        work.m_bDone, work.m_nEarlyStart, work.m_nLateFinish, work.m_nLateStart,
        work.m_nEarlyFinish, work.m_nStartNode, work.m_nEndNode, work.m_nReserved1,
        work.m_nStartRow, work.m_nReserved2, work.m_nRow, work.m_nReserved3, work.m_bCritical,
        work.m_nRowSpan, static_cast<std::int32_t>(work.m_resources.size())});
    for (std::size_t i = 0; i < work.m_resources.size(); ++i)
        out.resource(work.m_resources[i], [&context, i] {
            return context() + "第" + std::to_string(i + 1) + "项资源的";
        });
}

void readWork(ByteReader &in, CGongZuo &work)
{
    ReadText(in, work.m_strName);
    work.m_nDuration = in.i32();
    ReadText(in, work.m_strPredecessors);
    work.m_nDelay = in.i32();
    ReadText(in, work.m_strFinalPred);
    work.m_bDone = in.i32();
    work.m_nEarlyStart = in.i32();
    work.m_nLateFinish = in.i32();
    work.m_nLateStart = in.i32();
    work.m_nEarlyFinish = in.i32();
    work.m_nStartNode = in.i32();
    work.m_nEndNode = in.i32();
    work.m_nReserved1 = in.i32();
    work.m_nStartRow = in.i32();
    work.m_nReserved2 = in.i32();
    work.m_nRow = in.i32();
    work.m_nReserved3 = in.i32();
    work.m_bCritical = in.i32();
    work.m_nRowSpan = in.i32();
    // A negative count means no resources. Every record takes bytes, so the loop
    // ends at the end of the data whatever the count claims.
    const std::int32_t resources = in.i32();
    for (std::int32_t i = 0; i < resources && in.ok(); ++i) {
        ResourceUse resource = ReadResource(in);
        if (in.ok())
            work.m_resources.push_back(std::move(resource));
    }
}

std::string hex16(std::uint16_t value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%04X", value);
    return buffer;
}

constexpr std::string_view kWorkIncomplete = "工作记录不完整";

// The object tag before a work: the class declaration before the first, a
// reference to it before every later one.
Outcome readTag(ByteReader &in, std::size_t position)
{
    const std::size_t tagOffset = in.offset();
    const std::uint16_t tag = in.u16();
    if (!in.ok())
        return IncompleteRecord(in, kWorkIncomplete);
    if (tag != (position > 0 ? kWorkClassReference : kNewClassTag))
        return Problem::at(tagOffset, "未知的对象标记 " + hex16(tag));
    if (position > 0)
        return Outcome::done();
    const std::uint16_t schema = in.u16();
    const std::uint16_t nameLength = in.u16();
    const std::size_t nameOffset = in.offset();
    const std::string_view name = in.bytes(nameLength);
    if (!in.ok())
        return IncompleteRecord(in, kWorkIncomplete);
    if (name != kClassName) {
        return Problem::at(nameOffset,
                           "未知的类 \"" + TextCodec::displayText(TextCodec::decode(name)) + "\"");
    }
    if (schema != kSchema)
        return Problem::at(tagOffset + 2, "不支持的版本 " + std::to_string(schema));
    return Outcome::done();
}

// The particulars before the works, ending with their count.
void writeHeader(FieldWriter &fields, const CKorimoDoc &doc, std::uint32_t works)
{
    ByteWriter &bytes = fields.raw();
    fields.text(doc.m_strProducer, {}, "制作者");
    fields.text(doc.m_strProject, {}, "工程名称");
    bytes.f64(doc.m_dtStart);
    fields.text(doc.m_strPassword, {}, "密码");
    fields.text(doc.m_strDrafter, {}, "制图人");
    bytes.i32(doc.m_nReserved);
    bytes.count(works);
}

// A work with the object tag before it.
void writeTaggedWork(FieldWriter &fields, const CGongZuo &work, std::size_t position)
{
    ByteWriter &bytes = fields.raw();
    if (position == 0) {
        bytes.u16(kNewClassTag);
        bytes.u16(kSchema);
        bytes.u16(static_cast<std::uint16_t>(kClassName.size()));
        bytes.bytes(kClassName);
    } else {
        bytes.u16(kWorkClassReference);
    }
    writeWork(fields, work, position);
}

// Totals, calendar and title texts after the works.
Outcome writeTrailer(FieldWriter &fields, const CKorimoDoc &doc)
{
    ByteWriter &bytes = fields.raw();
    bytes.i32(doc.m_nTotalDuration);
    bytes.i16(doc.m_nDateInterval);
    for (const std::int32_t flag : doc.m_bWeekRest)
        bytes.i32(flag);
    if (doc.m_restDays.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return Problem("休息日太多,不能保存!");
    bytes.i32(static_cast<std::int32_t>(doc.m_restDays.size()));
    for (const double day : doc.m_restDays)
        bytes.f64(day);
    fields.text(doc.m_strDesignUnit, {}, "设计单位");
    fields.text(doc.m_strSupervisor, {}, "监理单位");
    fields.text(doc.m_strManager, {}, "负责人");
    fields.text(doc.m_strSpare, {}, "备用文本");
    fields.text(doc.m_strChecker, {}, "校核人");
    fields.text(doc.m_strReviewer, {}, "审核人");
    return fields.outcome();
}

// Reads a file into doc, each work into the record sink.next() gives and handed back
// by sink.done(position) once complete; sink.begin(count) comes between the
// particulars and the works.
template <typename Sink> Outcome readWith(std::string_view bytes, CKorimoDoc &doc, Sink &sink)
{
    ByteReader in(bytes);
    doc.m_strProducer = ReadText(in);
    doc.m_strProject = ReadText(in);
    doc.m_dtStart = in.f64();
    doc.m_strPassword = ReadText(in);
    doc.m_strDrafter = ReadText(in);
    doc.m_nReserved = in.i32();
    const std::uint32_t works = in.count();
    if (!in.ok())
        return IncompleteRecord(in, "项目信息不完整");
    sink.begin(works);

    // The count is not trusted: each work is read only when its bytes are there.
    for (std::uint32_t i = 0; i < works; ++i) {
        if (Outcome tag = readTag(in, i); !tag)
            return tag;
        readWork(in, sink.next());
        if (!in.ok())
            return IncompleteRecord(in, kWorkIncomplete);
        sink.done(i);
    }

    doc.m_nTotalDuration = in.i32();
    doc.m_nDateInterval = in.i16();
    for (std::int32_t &flag : doc.m_bWeekRest)
        flag = in.i32();
    const std::int32_t restDays = in.i32();
    if (!in.ok())
        return IncompleteRecord(in, "日历不完整");
    for (std::int32_t i = 0; i < restDays; ++i) {
        const double day = in.f64();
        if (!in.ok())
            return IncompleteRecord(in, "休息日不完整");
        doc.m_restDays.push_back(day);
    }

    doc.m_strDesignUnit = ReadText(in);
    doc.m_strSupervisor = ReadText(in);
    doc.m_strManager = ReadText(in);
    doc.m_strSpare = ReadText(in);
    doc.m_strChecker = ReadText(in);
    doc.m_strReviewer = ReadText(in);
    if (!in.ok())
        return IncompleteRecord(in, "标题栏文字不完整");
    return Outcome::done();
}

// Works read into the document's list.
class CListSink
{
public:
    explicit CListSink(WorkList &works) : m_works(works) {}
    void begin(std::uint32_t) {}
    CGongZuo &next()
    {
        m_next = std::make_unique<CGongZuo>();
        return *m_next;
    }
    void done(std::size_t) { m_works.append(std::move(m_next)); }

private:
    WorkList &m_works;
    std::unique_ptr<CGongZuo> m_next;
};

// Works written on as they are read, through one record whose room is reused.
class CRewriteSink
{
public:
    CRewriteSink(const CKorimoDoc &doc, FieldWriter &fields) : m_doc(doc), m_fields(fields) {}
    void begin(std::uint32_t works) { writeHeader(m_fields, m_doc, works); }
    CGongZuo &next()
    {
        m_work.m_resources.clear();
        return m_work;
    }
    void done(std::size_t position)
    {
        // After a refused text nothing more is written, as by write().
        if (m_fields.outcome())
            writeTaggedWork(m_fields, m_work, position);
    }

private:
    const CKorimoDoc &m_doc;
    FieldWriter &m_fields;
    CGongZuo m_work;
};

} // namespace

Expected<std::string> write(const CKorimoDoc &doc)
{
    if (doc.m_works.size() > std::numeric_limits<std::uint32_t>::max())
        return Problem("工作太多,不能保存!");
    ByteWriter bytes;
    // The UTF-8 texts bound their GBK bytes: the buffer is sized once, not grown.
    std::size_t size = 256 + 8 * doc.m_restDays.size();
    for (const CGongZuo &work : doc.m_works) {
        size +=
            90 + work.m_strName.size() + work.m_strPredecessors.size() + work.m_strFinalPred.size();
        for (const ResourceUse &resource : work.m_resources)
            size += 12 + resource.m_strCode.size() + resource.m_strName.size() +
                    resource.m_strUnit.size() + resource.m_strCategory.size();
    }
    bytes.reserve(size);
    FieldWriter fields(bytes);
    writeHeader(fields, doc, static_cast<std::uint32_t>(doc.m_works.size()));
    std::size_t position = 0;
    for (const CGongZuo &work : doc.m_works) {
        writeTaggedWork(fields, work, position);
        if (!fields.outcome())
            break;
        ++position;
    }
    if (Outcome trailer = writeTrailer(fields, doc); !trailer)
        return trailer.problem();
    return bytes.take();
}

Outcome read(std::string_view bytes, CKorimoDoc &doc)
{
    CListSink sink(doc.m_works);
    return readWith(bytes, doc, sink);
}

Rewritten rewrite(std::string_view bytes, CKorimoDoc &doc)
{
    ByteWriter out;
    // A text written again takes the bytes it was read from, and nothing is added
    // but a shorter form of a count or a line end: the file bounds its copy.
    out.reserve(bytes.size() + 256);
    FieldWriter fields(out);
    CRewriteSink sink(doc, fields);
    Outcome read = readWith(bytes, doc, sink);
    if (!read)
        return {std::move(read), std::string()};
    if (Outcome trailer = writeTrailer(fields, doc); !trailer)
        return {Outcome::done(), trailer.problem()};
    return {Outcome::done(), out.take()};
}

} // namespace ProjectFile

} // namespace korimo
