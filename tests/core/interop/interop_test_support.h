/*
 * Gives the interop tests their file paths, short date conversions and a one-line text form of
 * each work, so that whole documents can be compared as lists of strings.
 */
#pragma once

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/storage/file_input.h"
#include "support/file_bytes.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace korimo::InteropTest {

inline std::filesystem::path dataPath(const std::string &name)
{
    return std::filesystem::path(KORIMO_TEST_DATA) / "interop" / name;
}

inline std::filesystem::path examplesPath(const std::string &name)
{
    return std::filesystem::path(KORIMO_TEST_DATA) / ".." / ".." / "examples" / name;
}

// The input fields of every work, one line each: "name|duration|predecessors|delay".
inline std::vector<std::string> workLines(const CKorimoDoc &doc)
{
    std::vector<std::string> lines;
    // Resources and schedule results are left out, so equal lines say nothing about those.
    for (const CGongZuo &work : doc.m_works)
        lines.push_back(work.m_strName + "|" + std::to_string(work.m_nDuration) + "|" +
                        work.m_strPredecessors + "|" + std::to_string(work.m_nDelay));
    return lines;
}

inline std::string dateText(double date)
{
    // The fraction of an OLE date is the time of day; floor removes it, so 18:00 still gives the
    // same date.
    const OleDate::Ymd ymd = OleDate::ymdFromDay(static_cast<std::int64_t>(std::floor(date)));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return text;
}

inline double date(int year, int month, int day)
{
    return OleDate::fromYmd({year, month, day});
}

} // namespace korimo::InteropTest
