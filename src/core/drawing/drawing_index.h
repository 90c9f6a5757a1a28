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
    const CNetworkIndex &Network(const CKorimoDoc &doc);
    const CSingleCodeIndex &SingleCode(const CKorimoDoc &doc);
    void Clear();

private:
    bool fits(const CKorimoDoc &doc) const;

    const CKorimoDoc *m_pDoc = nullptr;
    std::size_t m_nWorks = 0;
    std::unique_ptr<CNetworkIndex> m_pNetwork;
    std::unique_ptr<CSingleCodeIndex> m_pSingleCode;
};

} // namespace korimo
