#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/document_until_exit.h"
#include "cli/json_writer.h"
#include "cli/project_password.h"
#include "cli/text_table.h"
#include "cli/work_table.h"

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

namespace {

void printJson(const CKorimoDoc &doc, std::ostream &out)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("total_duration").number(std::int64_t{doc.m_nTotalDuration});
    json.key("works").beginArray();
    for (const CGongZuo &work : doc.m_works) {
        json.beginObject();
        json.key("name").text(work.m_strName);
        json.key("duration").number(std::int64_t{work.m_nDuration});
        json.key("predecessors").text(work.m_strPredecessors);
        json.key("final_pred").text(work.m_strFinalPred);
        json.key("early_start").number(std::int64_t{work.m_nEarlyStart});
        json.key("early_finish").number(std::int64_t{work.m_nEarlyFinish});
        json.key("late_start").number(std::int64_t{work.m_nLateStart});
        json.key("late_finish").number(std::int64_t{work.m_nLateFinish});
        json.key("critical").number(std::int64_t{work.m_bCritical != 0 ? 1 : 0});
        json.key("end_node").number(std::int64_t{work.m_nEndNode});
        json.key("row").number(std::int64_t{work.m_nRow});
        json.key("total_float").number(std::int64_t{work.m_nTotalFloat});
        json.key("free_float").number(std::int64_t{work.m_nFreeFloat});
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out << '\n';
}

// The CSV table is written through a pointer into one buffer, handed on a quarter of
// a megabyte at a time (as files are written, see CPosixOutputFile): a table of a
// million works makes no string per cell and checks for room once a row.
class CCsvOutput
{
public:
    explicit CCsvOutput(std::ostream &out) : m_out(out)
    {
        m_buffer.resize(kHandOnAt + kRowRoom);
        m_pAt = m_buffer.data();
    }

    // Room for a row whose texts take textBytes: quoting at most doubles a text and
    // adds two quotes, and a number takes at most 11 characters.
    void beginRow(std::size_t textBytes)
    {
        const std::size_t room = 2 * textBytes + kRowRoom;
        if (static_cast<std::size_t>(m_buffer.data() + m_buffer.size() - m_pAt) < room ||
            used() >= kHandOnAt)
            handOn();
        if (m_buffer.size() < room) {
            m_buffer.resize(room);
            m_pAt = m_buffer.data();
        }
        m_bFirst = true;
    }
    void endRow() { *m_pAt++ = '\n'; }

    // RFC 4180: a cell with a comma, quote or line break is quoted, quotes doubled.
    void text(std::string_view cell)
    {
        separate();
        if (holdsAny(cell, ",\"\r\n"))
            quoted(cell);
        else
            plain(cell);
    }
    // A text of the project as DisplayCell shows it: only a text with the escapes'
    // lead byte changes. One look at the text finds both that byte and what quoting
    // needs.
    void shownText(std::string_view cell)
    {
        if (!holdsAny(cell, ",\"\r\n\xED")) {
            separate();
            plain(cell);
        } else if (cell.find('\xED') != std::string_view::npos) {
            text(TextCodec::displayText(cell));
        } else {
            text(cell);
        }
    }
    void number(std::int64_t value)
    {
        separate();
        m_pAt = std::to_chars(m_pAt, m_pAt + 24, value).ptr;
    }
    void raw(std::string_view bytes)
    {
        std::memcpy(m_pAt, bytes.data(), bytes.size());
        m_pAt += bytes.size();
    }

    void handOn()
    {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(used()));
        m_pAt = m_buffer.data();
    }

private:
    static constexpr std::size_t kHandOnAt = std::size_t{1} << 18;
    static constexpr std::size_t kRowRoom = 1024;

    // Whether text holds one of the bytes of any, eight bytes a step.
    template <std::size_t kCount>
    static bool holdsAny(std::string_view text, const char (&any)[kCount])
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            for (std::size_t k = 0; k + 1 < kCount; ++k) {
                const std::uint64_t diff = word ^ (kOnes * static_cast<unsigned char>(any[k]));
                if ((diff - kOnes) & ~diff & kHigh)
                    return true;
            }
        }
        return std::string_view(text.data() + i, text.size() - i).find_first_of(any) !=
               std::string_view::npos;
    }
    void plain(std::string_view cell)
    {
        std::memcpy(m_pAt, cell.data(), cell.size());
        m_pAt += cell.size();
    }
    std::size_t used() const { return static_cast<std::size_t>(m_pAt - m_buffer.data()); }
    void separate()
    {
        if (!m_bFirst)
            *m_pAt++ = ',';
        m_bFirst = false;
    }
    void quoted(std::string_view cell)
    {
        *m_pAt++ = '"';
        for (const char c : cell) {
            if (c == '"')
                *m_pAt++ = '"';
            *m_pAt++ = c;
        }
        *m_pAt++ = '"';
    }

    std::ostream &m_out;
    std::string m_buffer;
    char *m_pAt = nullptr;
    bool m_bFirst = true;
};

void printCsv(const CKorimoDoc &doc, std::ostream &out)
{
    CCsvOutput csv(out);
    std::size_t titleBytes = 0;
    for (const char *title : kWorkColumnTitles)
        titleBytes += std::string_view(title).size();
    csv.beginRow(titleBytes);
    for (const char *title : kWorkColumnTitles)
        csv.text(title);
    csv.endRow();
    for (const CGongZuo &work : doc.m_works) {
        // Shown, a text takes no more than three bytes a byte.
        const std::size_t textBytes = 3 * (work.m_strName.size() + work.m_strPredecessors.size() +
                                           work.m_strFinalPred.size());
        csv.beginRow(textBytes);
        VisitWorkRowCells(
            work, doc.m_bFloatsKnown, [&](std::string_view text) { csv.shownText(text); },
            [&](std::int32_t number) { csv.number(number); });
        csv.endRow();
    }
    csv.beginRow(0);
    csv.raw("总工期,");
    csv.number(doc.m_nTotalDuration);
    csv.endRow();
    csv.handOn();
}

void printTable(const CKorimoDoc &doc, std::ostream &out)
{
    WorkTable(doc).print(out);
    out << "总工期: " << doc.m_nTotalDuration << '\n';
}

} // namespace

// Runs "分析工作" on a project and prints the work list's columns and the total
// duration; with -o the analysed project is saved (with the resource library). A
// refused analysis prints its message and exits with 2.
int RunAnalyse(CliArgs args)
{
    const CommandLine line(args, {{"format"}, {"o"}, {"password"}}, 1);
    if (!line.accepted()) {
        std::cerr << "korimo-cli analyse: " << line.refusal() << '\n';
        return 2;
    }
    const std::vector<std::string> files = line.positional();
    const std::string format = line.value("format").value_or("table");
    if (files.empty() || (format != "table" && format != "csv" && format != "json")) {
        PrintUsage(std::cerr, "analyse");
        return 2;
    }
    const std::string &file = files.front();
    const std::optional<std::string> output = line.value("o");

    CKorimoDoc &doc = DocumentUntilExit();
    const std::filesystem::path library = LibraryLocation::libraryPath();
    // Saving rewrites the library, so it is read only when there is a save to make.
    const Outcome read =
        output ? ProjectIo::open(doc, file, library) : ProjectIo::readProject(doc, file);
    if (!read) {
        std::cerr << "korimo-cli analyse: " << read.problem().message() << '\n';
        return 1;
    }
    if (!PasswordAccepted(doc, line.value("password"), file, "analyse"))
        return 1;

    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    if (outcome.m_status == AnalysisOutcome::Status::Loop) {
        std::cerr << TextTable::escapeControls(
                         TextCodec::displayText(AnalysisText::loopMessage(outcome.m_strLoopWork)))
                  << '\n';
        return 2;
    }
    if (outcome.m_status == AnalysisOutcome::Status::NoWorkingDay) {
        std::cerr << AnalysisText::kNoWorkingDayMessage << '\n';
        return 2;
    }
    if (outcome.m_status == AnalysisOutcome::Status::OutOfDates) {
        std::cerr << TextTable::escapeControls(TextCodec::displayText(
                         AnalysisText::dateRangeMessage(outcome.m_strLoopWork)))
                  << '\n';
        return 2;
    }

    if (output) {
        if (const Outcome saved = ProjectIo::save(doc, *output, library); !saved) {
            std::cerr << "korimo-cli analyse: " << saved.problem().message() << '\n';
            return 1;
        }
    }
    if (format == "json")
        printJson(doc, std::cout);
    else if (format == "csv")
        printCsv(doc, std::cout);
    else
        printTable(doc, std::cout);
    return std::cout.flush() ? 0 : 1;
}

} // namespace korimo
