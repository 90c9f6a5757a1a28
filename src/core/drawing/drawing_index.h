#pragma once

#include "core/drawing/double_code_network.h"
#include "core/drawing/single_code_chart.h"

#include <memory>

namespace korimo {

class CKorimoDoc;

// The indexes the drawings find their works by, for one state of one document, each
// made the first time a drawing asks for it. Whoever keeps one across paints drops it
// (Clear) whenever the works change; one that meets a document of another number of
// works makes itself anew rather than hand out positions that are not there.
class CDrawingIndex
{
public:
    // Kept across paints, the index packs its boxes into trees (the network's from
    // the second window it serves on); made for one drawing, it looks at each box once.
    explicit CDrawingIndex(BoxSearch search = BoxSearch::Scan) : m_search(search) {}

    const CNetworkIndex &Network(const CKorimoDoc &doc);
    // With the dotted links of the other predecessors when withLinks.
    const CSingleCodeIndex &SingleCode(const CKorimoDoc &doc, bool withLinks);
    void Clear();
    // The network index taken out, for a change that moves works without renaming
    // them: whoever takes it relocates it and hands it back (KeepNetwork) for the
    // document as changed. None when there is none.
    std::unique_ptr<CNetworkIndex> TakeNetwork();
    void KeepNetwork(const CKorimoDoc &doc, std::unique_ptr<CNetworkIndex> network);

private:
    bool fits(const CKorimoDoc &doc) const;

    BoxSearch m_search;
    const CKorimoDoc *m_pDoc = nullptr;
    std::size_t m_nWorks = 0;
    std::unique_ptr<CNetworkIndex> m_pNetwork;
    int m_nNetworkUses = 0; // windows served since it was made or handed back
    std::unique_ptr<CSingleCodeIndex> m_pSingleCode;
};

} // namespace korimo
