/*
 * Builds a project from the bytes of a comma-separated table and hands it to the document. read
 * decodes the text, splits it into rows, maps the header's columns, then takes each further row as
 * a work or, below the calendar title, as a calendar entry. Works are first kept as drafts,
 * because a predecessor cell can be cut correctly only when the names of all works are known. The
 * document is changed only by the last step, AdoptImportedProject, so an earlier return with a
 * Problem leaves it untouched. Warnings gather in one list on the way and are given back only on
 * success.
 */
#include "core/interop/csv_import.h"

#include "core/interop/csv_calendar.h"
#include "core/interop/csv_columns.h"
#include "core/interop/csv_table.h"
#include "core/interop/import_names.h"
#include "core/interop/imported_project.h"
#include "core/interop/text_encoding.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

namespace korimo {

namespace CsvImport {

namespace {

// Known is a column that is recognised but not read, such as the computed dates, and causes no
// warning; Unknown causes one unless its header is blank.
enum class Column { Name, Duration, Predecessors, Delay, Resource, Known, Unknown };

// Spaces, tabs and ideographic spaces around a cell are not part of it.
std::string_view trimmed(std::string_view text)
{
    // Repeats until a round removes nothing, since the kinds of space can be mixed: in "\t 3" the
    // first round finds no space in front and takes the tab, the second takes the space behind it.
    for (bool again = true; again;) {
        again = false;
        for (const std::string_view space :
             {std::string_view(" "), std::string_view("\t"), std::string_view("\xE3\x80\x80")}) {
            while (text.substr(0, space.size()) == space) {
                text.remove_prefix(space.size());
                again = true;
            }
            // The size check keeps the subtraction from wrapping below zero, which would make
            // substr throw.
            while (text.size() >= space.size() &&
                   text.substr(text.size() - space.size()) == space) {
                text.remove_suffix(space.size());
                again = true;
            }
        }
    }
    return text;
}

// Header text without spaces, with ASCII parentheses and colon for the full-width ones.
std::string normalisedHeader(std::string_view header)
{
    std::string text(trimmed(header));
    // No replacement contains what it replaces, so each search comes to an end. "工期（天）" becomes
    // "工期(天)", the form columnOf compares with.
    const std::pair<std::string_view, std::string_view> replacements[] = {
        {"\xEF\xBC\x88", "("}, {"\xEF\xBC\x89", ")"}, {"\xEF\xBC\x9A", ":"}, {" ", ""}};
    for (const auto &[from, to] : replacements)
        for (std::size_t pos; (pos = text.find(from)) != std::string::npos;)
            text.replace(pos, from.size(), to);
    return text;
}

// Compares the whole header, which must have gone through normalisedHeader first, as the list
// holds only ASCII parentheses. A resource header needs a code after the prefix; the bare prefix
// is Unknown.
Column columnOf(const std::string &header)
{
    static const std::pair<std::string_view, Column> kHeaders[] = {
        {"工作名称", Column::Name},
        {"名称", Column::Name},
        {"任务名称", Column::Name},
        {"工序名称", Column::Name},
        {"工作", Column::Name},
        {"持续时间", Column::Duration},
        {"持续时间(天)", Column::Duration},
        {"工期", Column::Duration},
        {"工期(天)", Column::Duration},
        {"紧前工作", Column::Predecessors},
        {"紧前", Column::Predecessors},
        {"前置任务", Column::Predecessors},
        {"紧前任务", Column::Predecessors},
        {"延迟时间", Column::Delay},
        {"延迟", Column::Delay},
        {"推迟时间", Column::Delay},
        {"延迟时间(天)", Column::Delay},
        {"延迟开工时间", Column::Delay},
        {"最终紧前工作", Column::Known},
        {"最早开始", Column::Known},
        {"最早结束", Column::Known},
        {"最迟开始", Column::Known},
        {"最迟结束", Column::Known},
        {"总时差", Column::Known},
        {"自由时差", Column::Known},
        {"关键工作", Column::Known},
        {"开始日期", Column::Known},
        {"结束日期", Column::Known},
    };
    for (const auto &[text, column] : kHeaders)
        if (header == text)
            return column;
    if (header.rfind(CsvColumns::kResourcePrefix, 0) == 0 &&
        header.size() > CsvColumns::kResourcePrefix.size())
        return Column::Resource;
    return Column::Unknown;
}

// Holds also for a row of empty cells such as ",,,", not only for an empty line.
bool blankRow(const CsvTable::Row &row)
{
    return std::all_of(row.begin(), row.end(),
                       [](const std::string &cell) { return trimmed(cell).empty(); });
}

// A count of days: "3", "3天", "3.0", "2.5" (rounded up, rounded set). nullopt when the
// cell holds anything else or a negative or too large number.
std::optional<std::int64_t> days(std::string_view cell, bool &rounded)
{
    std::string_view text = trimmed(cell);
    constexpr std::string_view kDay = "天";
    // The unit goes only when something stands before it, together with the spaces between: "3 天"
    // gives "3", while "天" alone stays and fails as a number.
    if (text.size() > kDay.size() && text.substr(text.size() - kDay.size()) == kDay)
        text = trimmed(text.substr(0, text.size() - kDay.size()));
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds even when it stops early, so the end is checked as well: "3x" fails. It
    // also reads "inf" and "nan", which isfinite refuses. The upper limit keeps the result within
    // the int32 that read casts it to.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value) || value < 0.0 || value > static_cast<double>(kMaxImportedDays))
        return std::nullopt;
    const double up = std::ceil(value);
    // Written on every success, also to false, so read can use one flag for the duration and then
    // the delay.
    rounded = up != value;
    return static_cast<std::int64_t>(up);
}

// An empty cell gives nullopt here, so read skips empty cells before calling. Unlike days, this
// takes no unit after the number.
std::optional<float> amount(std::string_view cell)
{
    const std::string_view text = trimmed(cell);
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Cuts a predecessor cell at "," "，" ";" "；"; a part that names no work is cut again
// at "、", so names that hold "、" themselves stay whole.
std::vector<std::string> predecessorNames(std::string_view cell,
                                          const std::unordered_set<std::string> &names)
{
    std::vector<std::string> parts;
    // Steps byte by byte. Comparing the separator's full UTF-8 bytes cannot match inside another
    // character, because a lead byte never occurs as a continuation byte. take gets the pieces
    // between separators, empty ones included.
    const auto cut = [&](std::string_view text, std::initializer_list<std::string_view> separators,
                         auto &&take) {
        std::size_t from = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t length = 0;
            for (const std::string_view separator : separators)
                if (text.substr(pos, separator.size()) == separator)
                    length = separator.size();
            if (length == 0) {
                ++pos;
                continue;
            }
            take(text.substr(from, pos - from));
            pos += length;
            from = pos;
        }
        take(text.substr(from));
    };
    cut(cell, {",", "\xEF\xBC\x8C", ";", "\xEF\xBC\x9B"}, [&](std::string_view part) {
        const std::string_view name = trimmed(part);
        if (name.empty())
            return;
        // With a work named "A、B" the cell "A、B;C" gives "A、B" and "C"; without it, "A", "B" and
        // "C". names must therefore be complete before the first call.
        if (names.count(std::string(name)) != 0) {
            parts.emplace_back(name);
            return;
        }
        cut(name, {"\xE3\x80\x81"}, [&](std::string_view piece) {
            const std::string_view inner = trimmed(piece);
            if (!inner.empty())
                parts.emplace_back(inner);
        });
    });
    return parts;
}

std::string cellError(std::size_t line, std::size_t column, std::string_view header,
                      std::string_view what)
{
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column + 1) + " 列（" +
           std::string(header) + "）" + std::string(what);
}

} // namespace

Expected<ImportWarnings> read(std::string_view bytes, const CsvImportOptions &options,
                              CKorimoDoc &doc)
{
    const auto text = TextEncoding::decodeDetected(bytes);
    if (!text)
        return Problem("无法识别 CSV 文件的编码（应为 UTF-8 或 GBK/GB18030）");
    std::size_t badLine = 0;
    const auto table = CsvTable::parse(*text, badLine);
    if (!table)
        return Problem("第 " + std::to_string(badLine) + " 行的引号没有结束");

    std::size_t headerIndex = 0;
    while (headerIndex < table->m_rows.size() && blankRow(table->m_rows[headerIndex]))
        ++headerIndex;
    if (headerIndex == table->m_rows.size())
        return Problem("CSV 文件没有表头行");
    const CsvTable::Row &header = table->m_rows[headerIndex];

    ImportWarnings found;
    std::vector<Column> columns;
    std::optional<std::size_t> nameColumn, durationColumn, predecessorColumn, delayColumn;
    // Each pointer leads into doc's library, which stays valid because doc is not changed before
    // the drafts are filled.
    std::vector<std::pair<std::size_t, const ResourceUse *>> resourceColumns;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string normalised = normalisedHeader(header[i]);
        Column column = columnOf(normalised);
        // For the kinds without a slot of their own this refers to delayColumn, so slot may be
        // used only inside the check below.
        auto &slot = column == Column::Name           ? nameColumn
                     : column == Column::Duration     ? durationColumn
                     : column == Column::Predecessors ? predecessorColumn
                                                      : delayColumn;
        if (column == Column::Name || column == Column::Duration ||
            column == Column::Predecessors || column == Column::Delay) {
            // The first column of a kind wins: with 工期 after 持续时间 the durations come from 持续时间,
            // and a warning names the other.
            if (slot) {
                found.push_back("第 " + std::to_string(i + 1) + " 列 \"" + header[i] +
                                "\" 与前面的列重复，已忽略");
                column = Column::Known;
            } else {
                slot = i;
            }
        } else if (column == Column::Resource) {
            const std::string code = normalised.substr(CsvColumns::kResourcePrefix.size());
            const auto entry =
                std::find_if(doc.m_resourceLib.begin(), doc.m_resourceLib.end(),
                             [&](const ResourceUse &use) { return use.m_strCode == code; });
            if (entry == doc.m_resourceLib.end())
                found.push_back("资源编码 \"" + code + "\" 不在资源库中，该列已忽略");
            else
                resourceColumns.emplace_back(i, &*entry);
        } else if (column == Column::Unknown && !trimmed(header[i]).empty()) {
            found.push_back("无法识别的列 \"" + header[i] + "\" 已忽略");
        }
        columns.push_back(column);
    }
    if (!nameColumn || !durationColumn) {
        std::string missing = !nameColumn ? "\"工作名称\"" : "";
        if (!durationColumn)
            missing += std::string(missing.empty() ? "" : "和") + "\"持续时间\"";
        return Problem("CSV 文件的表头行（第 " + std::to_string(table->m_lines[headerIndex]) +
                       " 行）缺少" + missing + "列");
    }

    // The cells, read in full before anything changes.
    struct Draft
    {
        std::string m_strName;
        std::int64_t m_nDuration = 0;
        std::string m_strPredecessorCell;
        std::int64_t m_nDelay = 0;
        ResourceList m_resources;
    };
    std::vector<Draft> drafts;
    std::unordered_set<std::string> names;
    // A row may be shorter than the header, and the optional columns may be absent; both read as
    // an empty cell.
    const auto cell = [](const CsvTable::Row &row,
                         std::optional<std::size_t> column) -> std::string_view {
        return column && *column < row.size() ? std::string_view(row[*column]) : std::string_view();
    };
    CsvCalendar::Values calendar;
    bool inCalendar = false;
    for (std::size_t r = headerIndex + 1; r < table->m_rows.size(); ++r) {
        const CsvTable::Row &row = table->m_rows[r];
        if (blankRow(row))
            continue;
        const std::size_t line = table->m_lines[r];
        // The other cells must be empty, so a work that bears the title as its name but has a
        // duration is still read as a work. row[0] exists because parse gives each row at least
        // one cell. Nothing switches back: every later row that is not blank goes to
        // CsvCalendar::readRow.
        if (!inCalendar && trimmed(row[0]) == CsvCalendar::kTitle &&
            std::all_of(row.begin() + 1, row.end(),
                        [](const std::string &value) { return trimmed(value).empty(); })) {
            inCalendar = true;
            continue;
        }
        if (inCalendar) {
            if (Outcome read = CsvCalendar::readRow(row, line, calendar, found); !read)
                return read.problem();
            continue;
        }
        Draft draft;
        const std::string_view rawName = trimmed(cell(row, nameColumn));
        if (rawName.empty())
            return Problem(cellError(line, *nameColumn, header[*nameColumn], "工作名称为空"));
        // Predecessor names are joined with "," below, so a name may not hold one: "挖土,支护" becomes
        // "挖土、支护". The two cleanings run apart so that each can give its own warning.
        const CleanedText named = WithoutSeparators(rawName);
        CleanedText stored = StorableText(named.m_strText);
        draft.m_strName = std::move(stored.m_strText);
        if (named.m_bChanged)
            found.push_back("第 " + std::to_string(line) +
                            " 行的工作名称含逗号，已改为 \"、\": \"" + draft.m_strName + "\"");
        if (stored.m_bChanged)
            found.push_back("第 " + std::to_string(line) +
                            " 行的工作名称含有无法保存的字符，已替换为 \"?\": \"" +
                            draft.m_strName + "\"");

        bool rounded = false;
        const auto duration = days(cell(row, durationColumn), rounded);
        if (!duration)
            return Problem(
                cellError(line, *durationColumn, header[*durationColumn],
                          "不是有效的天数: \"" + std::string(cell(row, durationColumn)) + "\""));
        draft.m_nDuration = *duration;
        if (rounded)
            found.push_back("工作 \"" + draft.m_strName + "\" 的持续时间不是整天数，已向上取整为 " +
                            std::to_string(*duration) + " 天");
        // An empty delay keeps the draft's 0, while an empty duration above fails the import.
        if (delayColumn && !trimmed(cell(row, delayColumn)).empty()) {
            const auto delay = days(cell(row, delayColumn), rounded);
            if (!delay)
                return Problem(
                    cellError(line, *delayColumn, header[*delayColumn],
                              "不是有效的天数: \"" + std::string(cell(row, delayColumn)) + "\""));
            draft.m_nDelay = *delay;
            if (rounded)
                found.push_back("工作 \"" + draft.m_strName +
                                "\" 的延迟时间不是整天数，已向上取整为 " + std::to_string(*delay) +
                                " 天");
        }
        // Kept uncut for now, since it may name works that stand in later rows.
        draft.m_strPredecessorCell = cell(row, predecessorColumn);
        for (const auto &[column, entry] : resourceColumns) {
            const std::string_view value = trimmed(cell(row, column));
            if (value.empty())
                continue;
            const auto used = amount(value);
            if (!used)
                return Problem(cellError(line, column, header[column],
                                         "不是有效的用量: \"" + std::string(value) + "\""));
            // The work gets its own copy of the library entry with the amount replaced. An empty
            // cell adds no entry, while "0" adds one with the amount 0.
            ResourceUse use = *entry;
            use.m_fAmount = *used;
            draft.m_resources.push_back(std::move(use));
        }
        // Must come before the next line, which moves the name out of draft.
        names.insert(draft.m_strName);
        drafts.push_back(std::move(draft));
    }

    ImportedProject project;
    // What the caller gives wins over the table's own calendar.
    const std::optional<double> start = options.m_dtStart ? options.m_dtStart : calendar.m_dtStart;
    // The whole part of an OLE date is the day and the fraction the time, so 45000.75 becomes
    // 45000.0 and the project starts on a full day.
    project.m_dtStart = start ? *start : std::floor(OleDate::now());
    if (!start)
        found.push_back("没有给出开始日期，开始日期取今天");
    // When neither side gives a value this stays empty, and AdoptImportedProject then does not
    // touch the document's m_bWeekRest.
    project.m_bWeekRest = options.m_bWeekRest ? options.m_bWeekRest : calendar.m_bWeekRest;
    project.m_restDays = options.m_restDays;
    // A list that options give wins even when it is empty, which lets a caller ask for no rest
    // days at all.
    if (!project.m_restDays && calendar.m_bRestDaysGiven)
        project.m_restDays = std::move(calendar.m_restDays);
    // AdoptImportedProject puts this in place of doc's library, so without the copy the library
    // entries would be lost.
    project.m_resourceLib = doc.m_resourceLib;
    for (Draft &draft : drafts) {
        auto work = std::make_unique<CGongZuo>();
        work->m_strName = std::move(draft.m_strName);
        work->m_nDuration = static_cast<std::int32_t>(draft.m_nDuration);
        work->m_nDelay = static_cast<std::int32_t>(draft.m_nDelay);
        work->m_resources = std::move(draft.m_resources);
        for (std::string name : predecessorNames(draft.m_strPredecessorCell, names)) {
            // Cleaned like the work names, so a name with a replaced character can still match its
            // work.
            name = StorableText(name).m_strText;
            // An unknown name only causes a warning and stays in the predecessor text.
            if (names.count(name) == 0)
                found.push_back("工作 \"" + work->m_strName + "\" 的紧前工作 \"" + name +
                                "\" 不存在");
            if (!work->m_strPredecessors.empty())
                work->m_strPredecessors += ',';
            work->m_strPredecessors += name;
        }
        project.m_works.append(std::move(work));
    }
    // The first change to doc; the analysis adds its warnings behind those from reading.
    AdoptImportedProject(std::move(project), doc, found);
    return found;
}

} // namespace CsvImport

} // namespace korimo
