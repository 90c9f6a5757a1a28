/*
 * Builds the test files from small documents made in memory. Shared helpers reset a document, add
 * works and turn it into bytes with the project writer. Most builders set odd values in the
 * document before writing; the wrong counts are patched into the finished bytes, and one file is
 * plain filler text. CraftedFiles collects the results, and ChainProject makes its long chains
 * with the same helpers.
 */
#include "crafted_files.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace korimo {

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::string bytesOf(const CKorimoDoc &doc)
{
    // Throwing keeps a writer failure from passing as an empty file, which a reader might then
    // refuse as if that were the case under test.
    Expected<std::string> out = ProjectFile::write(doc);
    if (!out)
        throw std::logic_error("crafted project does not write");
    return std::move(out).value();
}

void emptyDoc(CKorimoDoc &doc, double start = OleDate::fromYmd({2026, 3, 2}))
{
    doc.DeleteContents(start);
    doc.m_strProject = "crafted";
}

CGongZuo &addWork(CKorimoDoc &doc, std::string name, std::int32_t duration,
                  std::string predecessors = {})
{
    // Callers finish with the returned reference before they append the next work, so it need not
    // outlive a growing list.
    CGongZuo &work = doc.m_works.append();
    work.m_strName = std::move(name);
    work.m_nDuration = duration;
    work.m_strPredecessors = std::move(predecessors);
    return work;
}

// Three works A -> B -> C with the library entry "R" shown.
void smallProject(CKorimoDoc &doc, double start = OleDate::fromYmd({2026, 3, 2}))
{
    emptyDoc(doc, start);
    addWork(doc, "A", 3).m_resources.push_back({"R", "人工", "工日", 10.0f, "人工", 5.0f});
    addWork(doc, "B", 4, "A").m_resources.push_back({"R", "人工", "工日", 10.0f, "人工", 2.0f});
    addWork(doc, "C", 2, "B");
    doc.m_resourceLib.push_back({"R", "人工", "工日", 10.0f, "人工", 1.0f});
}

// The byte offset of the work count: right after the reserved int32.
std::size_t countOffset(const CKorimoDoc &doc)
{
    // A text takes its byte length plus one, so "crafted" takes 8 bytes. The sum has to follow the
    // order and sizes the writer uses, or the patched count lands in another field.
    std::size_t offset = 0;
    for (const std::string *text : {&doc.m_strProducer, &doc.m_strProject})
        offset += text->size() + 1;
    offset += 8;
    offset += doc.m_strPassword.size() + 1 + doc.m_strDrafter.size() + 1 + 4;
    return offset;
}

CraftedFile hugeCountShortFile()
{
    CKorimoDoc doc;
    smallProject(doc);
    std::string bytes = bytesOf(doc);
    const std::size_t at = countOffset(doc);
    const unsigned char count[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Six bytes take the place of two, so the rest of the file moves four bytes on.
    bytes.replace(at, 2, reinterpret_cast<const char *>(count), sizeof count);
    // The cut leaves at most 200 bytes from the start of the count, 194 of them after the patch,
    // so the data ends long before such a count could be met.
    return {"count-ffffffff-short.dat",
            bytes.substr(0, at + 200 < bytes.size() ? at + 200 : bytes.size())};
}

CraftedFile textWithoutLineFeed()
{
    // A producer text that runs to the end of the file.
    return {"text-without-line-feed.dat", std::string(4096, 'x')};
}

CraftedFile nodeCycle()
{
    CKorimoDoc doc;
    smallProject(doc);
    // Stored results as if analysed, but the node numbers lead round in a circle.
    const std::int32_t start[] = {3, 2, 4};
    // Paired by index, the arrows run 3 to 2, 2 to 4 and 4 to 3, so following them from any node
    // comes back to it.
    const std::int32_t end[] = {2, 4, 3};
    std::size_t i = 0;
    for (CGongZuo &work : doc.m_works) {
        work.m_nStartNode = start[i];
        work.m_nEndNode = end[i];
        // The stored predecessors close the same circle: A follows C, B follows A and C follows B.
        work.m_strFinalPred = i == 0 ? "C" : (i == 1 ? "A" : "B");
        // The days themselves look ordinary, 0 to 3, 3 to 6 and 6 to 9, and agree with the total
        // of 9, so only the links are odd.
        work.m_nEarlyStart = static_cast<std::int32_t>(i * 3);
        work.m_nEarlyFinish = static_cast<std::int32_t>(i * 3 + 3);
        work.m_nLateStart = work.m_nEarlyStart;
        work.m_nLateFinish = work.m_nEarlyFinish;
        work.m_nRowSpan = 1;
        ++i;
    }
    doc.m_nTotalDuration = 9;
    return {"node-cycle.dat", bytesOf(doc)};
}

CraftedFile extremeDays(std::int32_t value, const char *name)
{
    CKorimoDoc doc;
    smallProject(doc);
    for (CGongZuo &work : doc.m_works) {
        work.m_nEarlyStart = value;
        work.m_nEarlyFinish = value;
        work.m_nLateStart = value;
        work.m_nLateFinish = value;
        work.m_nStartNode = value;
        work.m_nEndNode = value;
        work.m_nStartRow = value;
        work.m_nRow = value;
        work.m_nRowSpan = value;
        // The delay takes the extreme only when it is positive; for kMin it is stored as 0.
        work.m_nDelay = value < 0 ? 0 : value;
        work.m_bCritical = 1;
    }
    doc.m_nTotalDuration = value;
    return {name, bytesOf(doc)};
}

CraftedFile overflowingDurations()
{
    CKorimoDoc doc;
    emptyDoc(doc);
    // B's duration on top of A's already makes 4294967294, twice what an int32 holds, before B's
    // delay and C are added.
    addWork(doc, "A", kMax);
    addWork(doc, "B", kMax, "A").m_nDelay = kMax;
    addWork(doc, "C", kMax, "B");
    return {"durations-overflow.dat", bytesOf(doc)};
}

CraftedFile dateInterval(std::int16_t interval, const char *name)
{
    CKorimoDoc doc;
    smallProject(doc);
    // The settings field takes 1 to 400 only, so 0 and -5 are values that typing there cannot
    // produce.
    doc.m_nDateInterval = interval;
    return {name, bytesOf(doc)};
}

CraftedFile startDate(double start, const char *name)
{
    CKorimoDoc doc;
    smallProject(doc, start);
    // One rest day lies right after the start; the other two are finite doubles, but far too large
    // for any integer day number.
    doc.m_restDays = {start + 1.0, -1.0e300, 1.0e300};
    return {name, bytesOf(doc)};
}

CraftedFile negativeLibraryCount()
{
    ResourceList library{{"R", "人工", "工日", 10.0f, "人工", 1.0f}};
    Expected<std::string> written = LibraryFile::write(library);
    if (!written)
        throw std::logic_error("crafted library does not write");
    std::string bytes = std::move(written).value();
    const std::int32_t count = -5;
    // The count is the first thing in a library file, so overwriting the leading bytes makes it -5
    // while the one entry still follows.
    std::memcpy(bytes.data(), &count, sizeof count);
    return {"library-negative-count.dat", bytes, true};
}

CraftedFile curveFarAway()
{
    CKorimoDoc doc;
    smallProject(doc);
    // The works run back to back from day 5000: A to 5003, B to 5007 and C to 5009, which is also
    // the total. The early and late days are equal, so there is no float.
    std::int32_t day = 5000;
    for (CGongZuo &work : doc.m_works) {
        work.m_nEarlyStart = day;
        work.m_nLateStart = day;
        work.m_nEarlyFinish = day + work.m_nDuration;
        work.m_nLateFinish = day + work.m_nDuration;
        work.m_nRowSpan = 1;
        day += work.m_nDuration;
    }
    doc.m_nTotalDuration = day;
    return {"curve-day-5000.dat", bytesOf(doc)};
}

} // namespace

std::string ChainProject(std::size_t count, bool reversed)
{
    CKorimoDoc doc;
    emptyDoc(doc);
    doc.m_bWeekRest = {}; // every day works, so every work of the chain is critical
    for (std::size_t n = 0; n < count; ++n) {
        // With a count of 3, the reversed order appends W2, W1, W0. The names and predecessors
        // stay the same either way; only the list order changes.
        const std::size_t i = reversed ? count - 1 - n : n;
        addWork(doc, "W" + std::to_string(i), 1,
                i == 0 ? std::string() : "W" + std::to_string(i - 1));
    }
    return bytesOf(doc);
}

// A file added here also needs an entry under the same name in the kExpected table of the test.
std::vector<CraftedFile> CraftedFiles()
{
    std::vector<CraftedFile> files;
    files.push_back(hugeCountShortFile());
    files.push_back(textWithoutLineFeed());
    files.push_back(nodeCycle());
    files.push_back(extremeDays(kMin, "days-int32-min.dat"));
    files.push_back(extremeDays(kMax, "days-int32-max.dat"));
    files.push_back(overflowingDurations());
    files.push_back(dateInterval(0, "date-interval-0.dat"));
    files.push_back(dateInterval(-5, "date-interval-minus-5.dat"));
    files.push_back(startDate(0.0, "start-date-0.dat"));
    files.push_back(startDate(3000000.0, "start-date-3000000.dat"));
    files.push_back(negativeLibraryCount());
    files.push_back(curveFarAway());
    return files;
}

} // namespace korimo
