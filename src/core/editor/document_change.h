#pragma once

namespace korimo {

// What an edit changed, so each listener refreshes only what it shows.
struct CDocumentChange
{
    bool m_bWorks = false;       // some work's fields
    bool m_bRows = false;        // works were added or removed: rows moved
    bool m_bLayout = false;      // what the drawings show of the works
    bool m_bCalendar = false;    // start date, rest days or date interval
    bool m_bParticulars = false; // title texts and password
    bool m_bReplaced = false;    // a new or opened project took the document's place
    bool m_bProgress = false;    // the progress checks and their front lines

    static CDocumentChange everything() { return {true, true, true, true, true, true, true}; }

    void include(const CDocumentChange &other)
    {
        m_bWorks = m_bWorks || other.m_bWorks;
        m_bRows = m_bRows || other.m_bRows;
        m_bLayout = m_bLayout || other.m_bLayout;
        m_bCalendar = m_bCalendar || other.m_bCalendar;
        m_bParticulars = m_bParticulars || other.m_bParticulars;
        m_bReplaced = m_bReplaced || other.m_bReplaced;
        m_bProgress = m_bProgress || other.m_bProgress;
    }

    bool operator==(const CDocumentChange &) const = default;
};

} // namespace korimo
