/*
 * Builds the display rows of a check and takes typed cells back into it. Rows come from a fresh
 * evaluation joined with the stored entries, so nothing computed here is kept in the document. An
 * edit changes only the check's entries; the implied value in the other column, the delay and the
 * effect follow when the rows are built again.
 */
#include "core/progress/progress_table.h"

#include "core/model/korimo_doc.h"
#include "core/model/number_text.h"
#include "core/progress/progress_editing.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_points.h"

#include <algorithm>
#include <cmath>

namespace korimo {

namespace ProgressTable {

namespace {

// What an entry of one kind says in the other: the remaining working days a percent
// leaves, or the percent (along the arrow, as points are placed) a remaining time means.
std::string impliedValue(const WorkProgress &progress, const CGongZuo &work, bool fromPercent)
{
    switch (progress.m_state) {
    case WorkProgress::State::Finished:
        return fromPercent ? "0" : "100";
    case WorkProgress::State::NotStarted:
        return fromPercent ? std::to_string(work.m_nDuration) : "0";
    case WorkProgress::State::InProgress:
        break;
    }
    if (fromPercent)
        return ProgressPoints::dayText(progress.m_fRemaining);
    const double begin = static_cast<double>(work.m_nEarlyStart) + work.m_nDelay;
    const double length = work.m_nEarlyFinish - begin;
    // Inverts the placing of a percent point: with begin 4, finish 14 and point 7 the part is 0.3,
    // shown as 30. An arrow of no length would divide by zero and counts as complete. The clamp
    // below matters when more days remain than the work lasts, which puts the point before begin
    // and gives 0.
    const double part = length > 0 ? (progress.m_fPoint - begin) / length : 1.0;
    return std::to_string(std::lround(std::clamp(part, 0.0, 1.0) * 100.0));
}

} // namespace

std::vector<ProgressRow> rows(const CKorimoDoc &doc, const CProgressCheck &check)
{
    std::vector<ProgressRow> result;
    const std::optional<CheckEvaluation> evaluation = ProgressPoints::evaluate(doc, check);
    // Without a working day there is no evaluation, and the table is empty.
    if (!evaluation)
        return result;
    for (const WorkProgress &progress : evaluation->m_works) {
        const CGongZuo &work = doc.m_works[progress.m_nWork];
        // At check day 10, a work starting on 9 is listed, while one starting on 10 appears only
        // if it has an entry.
        if (!progress.m_bEntered && work.m_nEarlyStart >= evaluation->m_nCheckDay)
            continue;
        ProgressRow row;
        row.m_nWork = progress.m_nWork;
        row.m_strName = work.m_strName;
        row.m_strEarlyStart = std::to_string(work.m_nEarlyStart);
        row.m_strEarlyFinish = std::to_string(work.m_nEarlyFinish);
        if (const ProgressEntry *entry =
                ProgressEditing::entryFor(check, doc.m_works, progress.m_nWork)) {
            // The column of the entry's own kind repeats the stored number; the other is derived
            // from the evaluation.
            const bool percent = entry->m_kind == ProgressEntry::Kind::Percent;
            (percent ? row.m_strPercent : row.m_strRemaining) = std::to_string(entry->m_nValue);
            (percent ? row.m_strRemaining : row.m_strPercent) =
                impliedValue(progress, work, percent);
        }
        row.m_strTotalFloat = std::to_string(work.m_nTotalFloat);
        row.m_strFreeFloat = std::to_string(work.m_nFreeFloat);
        // Empty cells keep a work without a point apart from one whose delay is 0.
        if (progress.m_bHasPoint) {
            row.m_strDelay = ProgressPoints::dayText(progress.m_fDelay);
            row.m_strEffect = ProgressPoints::effectText(progress);
        }
        result.push_back(std::move(row));
    }
    return result;
}

Outcome enter(CProgressCheck &check, const WorkList &works, std::uint32_t pos,
              ProgressEntry::Kind kind, std::string_view text)
{
    if (pos >= works.size())
        return Problem("没有这项工作");
    // The search also finds nothing in an empty text, so empty and blank cells both clear the
    // entry before any number is parsed.
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        ProgressEditing::clearEntry(check, works, pos);
        return Outcome::done();
    }
    const bool percent = kind == ProgressEntry::Kind::Percent;
    // Either limit fits in 32 bits, which makes the narrowing cast below lossless. A refused
    // number returns before setEntry, leaving the old entry in place.
    const std::int64_t max = percent ? 100 : ProgressFile::kMaxRemaining;
    const std::optional<std::int64_t> value = NumberText::readWholeNumber(text, 0, max);
    if (!value)
        return Problem(NumberText::wholeNumberRangeMessage(0, max));
    ProgressEditing::setEntry(check, works, pos, kind, static_cast<std::int32_t>(*value));
    return Outcome::done();
}

} // namespace ProgressTable

} // namespace korimo
