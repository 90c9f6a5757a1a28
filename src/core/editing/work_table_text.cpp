/*
 * Turns works into tab-separated text and reads such text back into works. Writing collects the
 * resource codes in use, then emits the header and one line per work. Reading splits the text into
 * lines, settles the column titles from the header or the fixed four, and then builds one work per
 * line, with resource columns resolved against the library. The titles, the resource pointers and
 * the cells of a line share one column index, and the first problem found ends the reading with no
 * works.
 */
#include "core/editing/work_table_text.h"

#include "core/editing/editing_texts.h"
#include "core/editing/work_edit.h"
#include "core/model/number_text.h"
#include "core/model/text_codec.h"

#include <algorithm>
#include <array>
#include <optional>

namespace korimo {

namespace {

constexpr std::array<std::string_view, 4> kHeader = {"工作名称", "持续时间", "紧前工作",
                                                     "延迟时间"};
// The values index kHeader, the titles and the cells of a line, so their order has to match
// kHeader.
enum Column : std::size_t { kName, kDuration, kPredecessors, kDelay };

// A cell holding a tab or a quote is quoted, as spreadsheets do.
std::string cellText(std::string_view text)
{
    if (text.find_first_of("\t\"") == std::string_view::npos)
        return std::string(text);
    // Quotes inside are doubled so that splitCells can tell them from the closing one: a"b becomes
    // "a""b".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Each round reads one cell and leaves pos on the tab that ended it, or at npos after the last. An
// empty line gives one empty cell, and "a" followed by a tab gives two, the second empty.
std::vector<std::string> splitCells(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t pos = 0;
    while (true) {
        std::string cell;
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            while (pos < line.size()) {
                if (line[pos] == '"') {
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        cell += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                cell += line[pos++];
            }
            // Text between the closing quote and the next tab is kept, so "ab"c reads as abc. With
            // no closing quote pos is at the line's end and nothing is added.
            const std::size_t tab = line.find('\t', pos);
            cell.append(
                line.substr(pos, tab == std::string_view::npos ? line.size() - pos : tab - pos));
            pos = tab;
        } else {
            const std::size_t tab = line.find('\t', pos);
            cell = std::string(line.substr(
                pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos));
            pos = tab;
        }
        cells.push_back(std::move(cell));
        if (pos == std::string_view::npos)
            break;
        // After a trailing tab pos equals the line's length, which find and substr accept, giving
        // the last empty cell.
        ++pos;
    }
    return cells;
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string cellMessage(std::size_t line, std::string_view column, const std::string &why)
{
    return "第" + std::to_string(line) + "行“" + std::string(column) + "”列: " + why;
}

} // namespace

std::string WorksAsTableText(std::span<const CGongZuo *const> works)
{
    // Codes are kept in order of first appearance, which fixes the column order for the header and
    // for the lines below it.
    std::vector<std::string> codes;
    for (const CGongZuo *work : works)
        for (const ResourceUse &use : work->m_resources)
            if (std::find(codes.begin(), codes.end(), use.m_strCode) == codes.end())
                codes.push_back(use.m_strCode);

    std::string text;
    for (std::string_view title : kHeader) {
        text += title;
        text += '\t';
    }
    for (const std::string &code : codes)
        text += cellText(code) + '\t';
    // Each title added a tab after itself; the last one becomes the line end. The fixed titles
    // guarantee that there is one.
    text.back() = '\n';
    for (const CGongZuo *work : works) {
        text += cellText(work->m_strName) + '\t' + std::to_string(work->m_nDuration) + '\t' +
                cellText(work->m_strPredecessors) + '\t' + std::to_string(work->m_nDelay);
        for (const std::string &code : codes) {
            text += '\t';
            const auto use =
                std::find_if(work->m_resources.begin(), work->m_resources.end(),
                             [&](const ResourceUse &r) { return r.m_strCode == code; });
            // A work without this resource gets an empty cell, not 0; the reader skips such cells.
            if (use != work->m_resources.end())
                text += NumberText::general(use->m_fAmount);
        }
        text += '\n';
    }
    return text;
}

TableTextReading WorksFromTableText(std::string_view text, const ResourceList &library)
{
    TableTextReading reading;
    const auto refuse = [&](std::string message) {
        reading.m_works.clear();
        reading.m_outcome = Problem(std::move(message));
        return reading;
    };

    std::vector<std::string> lines;
    // The bound includes text.size(), so what follows the last break is taken even when empty; an
    // empty text gives one empty line.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    // Only blank lines at the end are dropped, such as the one after the final line break. An
    // empty one between works stays and is refused below for having a single cell.
    while (!lines.empty() && trimmed(lines.back()).empty())
        lines.pop_back();

    // Column titles: the header row's, or the four fixed ones.
    std::vector<std::string> titles(kHeader.begin(), kHeader.end());
    // Runs parallel to titles: null for the four fixed columns, a library record for each further
    // one.
    std::vector<const ResourceUse *> resources(titles.size(), nullptr);
    std::size_t firstLine = 0;
    if (!lines.empty()) {
        const std::vector<std::string> head = splitCells(lines[0]);
        if (!head.empty() && trimmed(head[0]) == kHeader[kName]) {
            firstLine = 1;
            for (std::size_t column = 0; column < head.size(); ++column) {
                const std::string title = trimmed(head[column]);
                // A header may stop before the fourth title; titles still holds all four, so the
                // lines below may fill them.
                if (column < kHeader.size()) {
                    if (title != kHeader[column])
                        return refuse(cellMessage(1, title,
                                                  "第" + std::to_string(column + 1) + "列应为“" +
                                                      std::string(kHeader[column]) + "”"));
                    continue;
                }
                const auto entry =
                    std::find_if(library.begin(), library.end(),
                                 [&](const ResourceUse &r) { return r.m_strCode == title; });
                if (entry == library.end())
                    return refuse(cellMessage(1, title, "资源库中没有编码为“" + title + "”的资源"));
                titles.push_back(title);
                resources.push_back(&*entry);
            }
        }
    }

    for (std::size_t index = firstLine; index < lines.size(); ++index) {
        const std::size_t lineNumber = index + 1;
        const std::vector<std::string> cells = splitCells(lines[index]);
        if (cells.size() < 2)
            return refuse("第" + std::to_string(lineNumber) + "行: 至少要有工作名称和持续时间两列");
        // Also keeps the indexes into titles and resources below in range. Without a header a
        // fifth cell is refused as column 5.
        if (cells.size() > titles.size())
            return refuse(cellMessage(lineNumber, "第" + std::to_string(titles.size() + 1) + "列",
                                      "多出的一列没有标题"));
        CGongZuo work;
        work.m_strName = cells[kName];
        if (NameHasComma(work.m_strName))
            return refuse(cellMessage(lineNumber, titles[kName], editing_texts::kNameWithComma));
        if (const Outcome storable = TextCodec::checkStorable(work.m_strName, titles[kName]);
            !storable)
            return refuse(cellMessage(lineNumber, titles[kName], storable.problem().message()));

        // Returns the refusal message, or nullopt once value is written; on failure the field
        // keeps its default.
        const auto wholeNumber = [&](std::size_t column, std::int32_t &value,
                                     const char *negative) -> std::optional<std::string> {
            const std::optional<std::int32_t> number = NumberText::readWholeNumber(cells[column]);
            if (!number)
                return cellMessage(lineNumber, titles[column], "“" + cells[column] + "”不是整数");
            if (*number < 0)
                return cellMessage(lineNumber, titles[column], negative);
            value = *number;
            return std::nullopt;
        };
        if (auto problem =
                wholeNumber(kDuration, work.m_nDuration, editing_texts::kNegativeDuration))
            return refuse(*problem);
        if (cells.size() > kPredecessors) {
            work.m_strPredecessors = cells[kPredecessors];
            const Outcome storable =
                TextCodec::checkStorable(work.m_strPredecessors, titles[kPredecessors]);
            if (!storable)
                return refuse(
                    cellMessage(lineNumber, titles[kPredecessors], storable.problem().message()));
        }
        // A missing or blank delay leaves the record's default, while a blank duration still goes
        // to readWholeNumber.
        if (cells.size() > kDelay && !trimmed(cells[kDelay]).empty()) {
            if (auto problem = wholeNumber(kDelay, work.m_nDelay, editing_texts::kNegativeDelay))
                return refuse(*problem);
        }
        for (std::size_t column = kHeader.size(); column < cells.size(); ++column) {
            if (trimmed(cells[column]).empty())
                continue;
            const std::optional<float> amount = NumberText::readDecimal(cells[column]);
            if (!amount)
                return refuse(
                    cellMessage(lineNumber, titles[column], "“" + cells[column] + "”不是数字"));
            // The pointer is set because column is past the fixed four. The library's record gives
            // the other fields, and the amount comes from the cell.
            ResourceUse use = *resources[column];
            use.m_fAmount = *amount;
            work.m_resources.push_back(std::move(use));
        }
        reading.m_works.push_back(std::move(work));
    }
    if (reading.m_works.empty())
        return refuse("剪贴板中没有可粘贴的工作");
    return reading;
}

} // namespace korimo
