#pragma once

#include "core/model/progress_check.h"
#include "core/model/resource_use.h"
#include "core/model/work_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korimo {

// Counts changes. A document moved into another counts on past both, so a watcher
// of the receiving document never sees its count repeat.
class CChangeCounter
{
public:
    CChangeCounter() = default;
    CChangeCounter(const CChangeCounter &) = delete;
    CChangeCounter &operator=(const CChangeCounter &) = delete;
    CChangeCounter(CChangeCounter &&other) noexcept : m_n(other.m_n) {}
    CChangeCounter &operator=(CChangeCounter &&other) noexcept
    {
        m_n = (m_n > other.m_n ? m_n : other.m_n) + 1;
        return *this;
    }

    void count() { ++m_n; }
    std::uint64_t value() const { return m_n; }

private:
    std::uint64_t m_n = 0;
};

// The project: works, particulars, calendar, date interval, last total duration and
// the resource library, with the modified flag. One instance lives for the whole
// session; New empties it with DeleteContents, Open moves a read project into it.
class CKorimoDoc
{
public:
    static constexpr const char *kProducer = "Velmora软件";
    static constexpr const char *kDefaultDrafter = "vek";
    static constexpr std::int16_t kDefaultDateInterval = 2;

    CKorimoDoc() = default;
    CKorimoDoc(const CKorimoDoc &) = delete;
    CKorimoDoc &operator=(const CKorimoDoc &) = delete;
    // A project read into a fresh document moves in only once it was read whole.
    CKorimoDoc(CKorimoDoc &&) noexcept = default;
    CKorimoDoc &operator=(CKorimoDoc &&) noexcept = default;

    // Resets everything but the six title texts; the start date becomes now.
    void DeleteContents();
    void DeleteContents(double now);
    // Takes the six title texts that emptying keeps from the project before this one,
    // for a project read into a fresh document.
    void KeepTitleTextsOf(const CKorimoDoc &previous);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true)
    {
        m_bModified = modified;
        if (modified)
            m_changes.count();
    }
    // Counts the times the document was marked modified, so that a watcher (the
    // recovery copy) sees every change, not only the first one that sets the flag.
    std::uint64_t ChangeCount() const { return m_changes.value(); }

    std::string m_strProducer;
    std::string m_strProject;
    double m_dtStart = 0.0;
    std::string m_strPassword;
    std::string m_strDrafter;
    std::int32_t m_nReserved = 0;
    WorkList m_works;
    std::int32_t m_nTotalDuration = 0;
    std::int16_t m_nDateInterval = 0;
    std::array<std::int32_t, 7> m_bWeekRest{}; // Monday .. Sunday; nonzero = rest
    std::vector<double> m_restDays;            // single rest dates as stored
    std::string m_strDesignUnit;
    std::string m_strSupervisor;
    std::string m_strManager;
    std::string m_strSpare;
    std::string m_strChecker;
    std::string m_strReviewer;
    ResourceList m_resourceLib;
    // Set by an analysis of this session: the works' floats, which the file does not
    // keep, are then meaningful. Emptying the document (New, Open) clears it.
    bool m_bFloatsKnown = false;
    // The progress checks, kept in the sidecar file beside the project; emptied with it.
    std::vector<CProgressCheck> m_progressChecks;

private:
    bool m_bModified = false;
    CChangeCounter m_changes;
};

} // namespace korimo
