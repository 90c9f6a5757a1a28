/*
 * Caches the two drawing indexes for one document, building each on first request. Both getters
 * drop everything if the document differs, record the new one and then fill in what is missing;
 * the references they return last only until that index is replaced, taken or cleared.
 */
#include "core/drawing/drawing_index.h"

#include "core/model/korimo_doc.h"

#include <algorithm>

namespace korimo {

bool CDrawingIndex::fits(const CKorimoDoc &doc) const
{
    // Compares address and count only, so edited dates or names go unnoticed here.
    return m_pDoc == &doc && m_nWorks == doc.m_works.size();
}

const CNetworkIndex &CDrawingIndex::Network(const CKorimoDoc &doc)
{
    if (!fits(doc))
        Clear();
    m_pDoc = &doc;
    m_nWorks = doc.m_works.size();
    // Made for one window, the index looks at each box once; only when it serves
    // another does it pack its tree, so the first paint waits for no packing.
    if (!m_pNetwork) {
        m_pNetwork = std::make_unique<CNetworkIndex>(doc.m_works, BoxSearch::Scan);
        m_nNetworkUses = 0;
    }
    // Stops at 2, which is enough to tell a second window and cannot overflow.
    m_nNetworkUses = std::min(m_nNetworkUses + 1, 2);
    if (m_nNetworkUses == 2 && m_search == BoxSearch::Tree)
        m_pNetwork->PackTree();
    return *m_pNetwork;
}

const CSingleCodeIndex &CDrawingIndex::SingleCode(const CKorimoDoc &doc, bool withLinks)
{
    if (!fits(doc))
        Clear();
    m_pDoc = &doc;
    m_nWorks = doc.m_works.size();
    // An index with links also serves callers that want none, but not the reverse.
    if (!m_pSingleCode || (withLinks && !m_pSingleCode->HasLinks()))
        m_pSingleCode = std::make_unique<CSingleCodeIndex>(doc.m_works, m_search, withLinks);
    return *m_pSingleCode;
}

std::unique_ptr<CNetworkIndex> CDrawingIndex::TakeNetwork()
{
    return std::move(m_pNetwork);
}

void CDrawingIndex::KeepNetwork(const CKorimoDoc &doc, std::unique_ptr<CNetworkIndex> network)
{
    if (!network || network->WorkCount() != doc.m_works.size())
        return;
    if (!fits(doc))
        Clear();
    m_pDoc = &doc;
    m_nWorks = doc.m_works.size();
    m_pNetwork = std::move(network);
    // Counting restarts, so a relocated index is scanned for its next window and packed from the
    // second.
    m_nNetworkUses = 0;
}

void CDrawingIndex::Clear()
{
    m_pDoc = nullptr;
    m_nWorks = 0;
    m_pNetwork.reset();
    m_pSingleCode.reset();
}

} // namespace korimo
