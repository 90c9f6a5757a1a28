#pragma once

#include "core/model/expected.h"
#include "core/model/gong_zuo.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace korimo {

class CKorimoDoc;

// Pasting copied works: they go before the work at the current row, or at the end
// without one. A name another work already bears gets "(2)", "(3)"... (the first
// free one), and the predecessor texts of the pasted works follow their new names.
// Refuses, pasting nothing, when a name holds a comma. Marks the document modified.
struct PasteOutcome
{
    Outcome m_outcome = Outcome::done();
    std::size_t m_nFirstRow = 0; // position of the first pasted work
    std::size_t m_nCount = 0;
};

PasteOutcome PasteWorks(CKorimoDoc &doc, std::optional<std::size_t> currentRow,
                        std::vector<CGongZuo> works);

} // namespace korimo
