/*
 * Saves progress checks as JSON beside the project and reads them back with strict checking. write
 * and read mirror each other: dates, colours and undecodable names go through paired text helpers,
 * so a change to one side needs the same change on the other. Reading goes from root to check to
 * entry, and the first fault travels up as a byte offset and a reason. After reading,
 * dropStaleEntries can compare the entries with the current works, which read itself does not
 * know.
 */
#include "core/progress/progress_file.h"

#include "core/model/ole_date.h"
#include "core/model/text_codec.h"
#include "core/model/work_list.h"
#include "core/progress/positioned_json.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace korimo {

namespace ProgressFile {

namespace {

using Json = nlohmann::ordered_json;

// Names that hold bytes the code page cannot decode carry escape code points, which
// are no valid UTF-8; such a name is kept as its file bytes in hexadecimal.
bool holdsEscapes(std::string_view name)
{
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const auto next = static_cast<unsigned char>(name[i + 1]);
        // Code points D800 to DFFF would be encoded as ED followed by A0 to BF, while valid UTF-8
        // has 80 to 9F after ED. U+D55C, for instance, is ED 95 9C and passes as ordinary text.
        if (lead == 0xED && next >= 0xA0)
            return true;
    }
    return false;
}

std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, bytes from 80 up are negative and the shift would give an index
        // below 0; the cast prevents that. Byte C4 becomes "c4".
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The inverse of hexOf, and as strict as its output: an odd length, a capital digit or any other
// character gives nullopt. "c4" becomes 12 * 16 + 4 = 196.
std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string colourText(std::uint32_t colour)
{
    // Room for the hash sign, six digits and the closing zero. The mask below keeps the number to
    // six digits, so 0x0000FF gives "#0000FF".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

// Accepts capital and small digits, unlike bytesOfHex, but needs exactly six of them after the
// hash sign.
std::optional<std::uint32_t> parseColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: "#0000FF" ends as 15 * 16 + 15 =
        // 255.
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return value;
}

// The first fault found while reading the tree: where and why.
struct Fault
{
    std::size_t offset = 0;
    std::string reason;
};

using Node = PositionedJson;

// Fetches a required member of a given kind. An absent member has no place of its own, so the
// fault points at the start of the enclosing object; a wrong kind points at the value itself. On
// nullptr the fault is filled in, and callers just pass it on.
const Node *need(const Node &object, std::string_view key, Node::Kind kind, Fault &fault,
                 const char *what)
{
    const Node *value = object.member(key);
    if (!value) {
        fault = {object.m_nOffset, std::string("缺少") + what};
        return nullptr;
    }
    if (value->m_kind != kind) {
        fault = {value->m_nOffset, std::string(what) + "的类型不对"};
        return nullptr;
    }
    return value;
}

// Fills entry step by step, so after a false return it may be half filled and must be dropped, as
// readCheck does.
bool readEntry(const Node &node, ProgressEntry &entry, Fault &fault)
{
    if (node.m_kind != Node::Kind::Object) {
        fault = {node.m_nOffset, "进度记录不是对象"};
        return false;
    }
    const Node *position = need(node, "position", Node::Kind::Integer, fault, "工作位置");
    if (!position)
        return false;
    // Checked while still 64 bits wide; after the cast below a negative or too large number would
    // look like some other position.
    if (position->m_nValue < 0 || position->m_nValue > INT32_MAX) {
        fault = {position->m_nOffset, "工作位置超出范围"};
        return false;
    }
    entry.m_nWork = static_cast<std::uint32_t>(position->m_nValue);
    // The bytes take precedence: when name_gbk is present, name is not looked at, because write
    // puts just a display form there. Decoding the bytes gives back the name that can be compared
    // with the work's.
    if (const Node *gbk = node.member("name_gbk")) {
        const std::optional<std::string> bytes =
            gbk->m_kind == Node::Kind::String ? bytesOfHex(gbk->m_strValue) : std::nullopt;
        if (!bytes) {
            fault = {gbk->m_nOffset, "工作名称的字节不对"};
            return false;
        }
        entry.m_strWork = TextCodec::decode(*bytes);
    } else {
        const Node *name = need(node, "name", Node::Kind::String, fault, "工作名称");
        if (!name)
            return false;
        entry.m_strWork = name->m_strValue;
    }
    const Node *percent = node.member("percent");
    const Node *remaining = node.member("remaining");
    // True when both are present or both absent. Exactly one must be given, because it also
    // decides the kind of the entry.
    if ((percent != nullptr) == (remaining != nullptr)) {
        fault = {node.m_nOffset, "进度记录须有完成百分比或尚需时间之一"};
        return false;
    }
    const Node &value = percent ? *percent : *remaining;
    if (value.m_kind != Node::Kind::Integer) {
        fault = {value.m_nOffset, percent ? "完成百分比不是整数" : "尚需时间不是整数"};
        return false;
    }
    if (percent && (value.m_nValue < 0 || value.m_nValue > 100)) {
        fault = {value.m_nOffset, "完成百分比须在 0 到 100 之间"};
        return false;
    }
    // The limit keeps the value in a range the narrowing cast below is meant for; Percent has its
    // own range of 0 to 100 above.
    if (remaining && (value.m_nValue < 0 || value.m_nValue > kMaxRemaining)) {
        fault = {value.m_nOffset, "尚需时间超出范围"};
        return false;
    }
    entry.m_kind = percent ? ProgressEntry::Kind::Percent : ProgressEntry::Kind::Remaining;
    entry.m_nValue = static_cast<std::int32_t>(value.m_nValue);
    return true;
}

// Reads one check. date and entries are required, while colour and visible may be left out and
// then keep the values a new CProgressCheck has; if present, they must be well formed.
bool readCheck(const Node &node, CProgressCheck &check, Fault &fault)
{
    if (node.m_kind != Node::Kind::Object) {
        fault = {node.m_nOffset, "检查记录不是对象"};
        return false;
    }
    const Node *date = need(node, "date", Node::Kind::String, fault, "检查日期");
    if (!date)
        return false;
    const std::optional<std::int64_t> day = parseDate(date->m_strValue);
    if (!day) {
        fault = {date->m_nOffset, "检查日期不是 YYYY-MM-DD"};
        return false;
    }
    check.m_nDate = *day;
    if (const Node *colour = node.member("colour")) {
        const std::optional<std::uint32_t> value =
            colour->m_kind == Node::Kind::String ? parseColour(colour->m_strValue) : std::nullopt;
        if (!value) {
            fault = {colour->m_nOffset, "颜色不是 #RRGGBB"};
            return false;
        }
        check.m_nColour = *value;
    }
    if (const Node *visible = node.member("visible")) {
        if (visible->m_kind != Node::Kind::Boolean) {
            fault = {visible->m_nOffset, "显示标志不是 true 或 false"};
            return false;
        }
        check.m_bVisible = visible->m_bValue;
    }
    const Node *entries = need(node, "entries", Node::Kind::Array, fault, "进度记录");
    if (!entries)
        return false;
    // The first bad entry rejects the whole check. An empty array is accepted and gives a check
    // without entries.
    for (const Node &item : entries->m_items) {
        ProgressEntry entry;
        if (!readEntry(item, entry, fault))
            return false;
        check.m_entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace

std::filesystem::path sidecarPath(const std::filesystem::path &projectPath)
{
    std::filesystem::path sidecar = projectPath;
    // Replaces just the last extension: plan.v2.abc becomes plan.v2.progress.json. Projects in one
    // folder that differ in that extension alone share the same sidecar.
    sidecar.replace_extension(".progress.json");
    return sidecar;
}

std::string dateText(std::int64_t date)
{
    const OleDate::Ymd ymd = OleDate::ymdFromDay(date);
    char text[16];
    // The zero padding matters, as parseDate accepts exactly ten characters: 5 March 2024 must be
    // 2024-03-05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return text;
}

// Takes the form dateText writes and no other: fixed places for digits and hyphens, no blanks or
// signs.
std::optional<std::int64_t> parseDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k) {
        for (std::size_t i = 0; i < lengths[k]; ++i) {
            const char c = text[starts[k] + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            // From 2024-03-05 the three parts become 2024, 3 and 5.
            parts[k] = parts[k] * 10 + (c - '0');
        }
    }
    const OleDate::Ymd ymd{parts[0], parts[1], parts[2]};
    // The day has no upper limit here; the round trip below catches days the month does not have.
    if (ymd.year < 100 || ymd.month < 1 || ymd.month > 12 || ymd.day < 1)
        return std::nullopt;
    const std::int64_t day = OleDate::dayFromYmd(ymd);
    // 31 February and the like come back as another date.
    if (OleDate::ymdFromDay(day) != ymd)
        return std::nullopt;
    return day;
}

// Turns the checks into text in the order given. The ordered JSON type keeps members as they are
// inserted, so format and version lead the text and equal input gives equal output.
std::string write(const std::vector<CProgressCheck> &checks)
{
    Json root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    // Made an array explicitly: a default value would be written as null when there are no checks,
    // and read insists on an array. The entries below are treated the same way.
    Json list = Json::array();
    for (const CProgressCheck &check : checks) {
        Json item;
        item["date"] = dateText(check.m_nDate);
        item["colour"] = colourText(check.m_nColour);
        item["visible"] = check.m_bVisible;
        Json entries = Json::array();
        for (const ProgressEntry &entry : check.m_entries) {
            Json e;
            e["position"] = entry.m_nWork;
            if (holdsEscapes(entry.m_strWork)) {
                // The readable name is for people looking at the text; name_gbk is what readEntry
                // uses.
                e["name"] = TextCodec::displayText(entry.m_strWork);
                e["name_gbk"] = hexOf(TextCodec::encode(entry.m_strWork).value_or(""));
            } else {
                e["name"] = entry.m_strWork;
            }
            // The member's name carries the kind, so one of the two is written and readEntry can
            // demand exactly one.
            e[entry.m_kind == ProgressEntry::Kind::Percent ? "percent" : "remaining"] =
                entry.m_nValue;
            entries.push_back(std::move(e));
        }
        item["entries"] = std::move(entries);
        list.push_back(std::move(item));
    }
    root["checks"] = std::move(list);
    // Invalid UTF-8 cannot reach here (names with escapes go as bytes), but a
    // replacement character is better than an exception in a save.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Replaces checks only when the whole text has been accepted; on a problem the caller's list stays
// as it was.
Outcome read(std::string_view bytes, std::vector<CProgressCheck> &checks)
{
    const PositionedJsonResult parsed = ParsePositionedJson(bytes);
    if (!parsed.m_value)
        return Problem::at(parsed.m_nErrorOffset, parsed.m_strError);
    const Node &root = *parsed.m_value;
    Fault fault;
    // The root may be any JSON value, so its kind is tested before a member is sought. Without a
    // format member the problem is reported at offset 0.
    const Node *format = root.m_kind == Node::Kind::Object ? root.member("format") : nullptr;
    if (!format || format->m_kind != Node::Kind::String || format->m_strValue != kFormatName)
        return Problem::at(format ? format->m_nOffset : 0, "不是 Korimo 进度文件");
    const Node *version = need(root, "version", Node::Kind::Integer, fault, "格式版本");
    if (!version)
        return Problem::at(fault.offset, fault.reason);
    // Tested before the list is read, so text of another version is refused by its number and not
    // by some detail of its layout.
    if (version->m_nValue != kFormatVersion)
        return Problem::at(version->m_nOffset,
                           "格式版本 " + std::to_string(version->m_nValue) + " 不能识别");
    const Node *list = need(root, "checks", Node::Kind::Array, fault, "检查列表");
    if (!list)
        return Problem::at(fault.offset, fault.reason);
    // Collected apart and moved into checks at the end, since a fault can still turn up in the
    // last check.
    std::vector<CProgressCheck> result;
    for (const Node &item : list->m_items) {
        CProgressCheck check;
        if (!readCheck(item, check, fault))
            return Problem::at(fault.offset, fault.reason);
        result.push_back(std::move(check));
    }
    checks = std::move(result);
    return Outcome::done();
}

// Removes entries whose position and name no longer point to the same work, and returns one line
// of text for each. Checks left without entries stay in the list.
std::vector<std::string> dropStaleEntries(std::vector<CProgressCheck> &checks,
                                          const WorkList &works)
{
    std::vector<std::string> dropped;
    for (CProgressCheck &check : checks) {
        std::erase_if(check.m_entries, [&](const ProgressEntry &entry) {
            // The size test guards the index. A work that was moved fails here even if its name
            // still exists at another position.
            if (entry.m_nWork < works.size() && works[entry.m_nWork].m_strName == entry.m_strWork)
                return false;
            // Positions count from 0 in the data and from 1 for the user, so position 0 is shown
            // as 1. The text is made before the entry is erased, while its name is still there.
            dropped.push_back(dateText(check.m_nDate) + " 第 " + std::to_string(entry.m_nWork + 1) +
                              " 项工作\"" + TextCodec::displayText(entry.m_strWork) + "\"");
            return true;
        });
    }
    return dropped;
}

// Puts each dropped entry on its own line under a heading. An empty list would give the heading
// alone, so callers should test for that first.
std::string droppedNotice(const std::vector<std::string> &dropped)
{
    std::string text = "以下进度记录与工作不再对应(工作已改名、删除或移动),已舍去:";
    for (const std::string &line : dropped)
        text += "\n" + line;
    return text;
}

Outcome save(const std::filesystem::path &sidecar, const std::vector<CProgressCheck> &checks,
             CFileOutput &output)
{
    // The full text is built in memory before the output is involved, and the outcome of the
    // replacement is passed on unchanged.
    return ReplaceFileContents(output, sidecar, write(checks));
}

} // namespace ProgressFile

} // namespace korimo
