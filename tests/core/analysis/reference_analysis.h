#pragma once

#include "core/analysis/network_analysis.h"

#include <cstdint>
#include <vector>

namespace korimo {

class CKorimoDoc;

// The analysis written the plain way, step by step as its rules read: recursive
// passes, whole-list scans for successors and for the next end node, and a loop check
// that searches shared predecessors again on every path. It carries the same mends as
// the real one (an empty final predecessor hangs from node 1; stored pass marks are
// cleared first; day sums saturate; a calendar without a working day is refused).
// Slow on purpose: the fast analysis is checked against it.
AnalysisOutcome referenceAnalyse(CKorimoDoc &doc);
// The same, also giving every work's latest boundary by list position: the last day
// it can start at and still finish by its successors' boundaries (or the total
// duration), as the run keeps it without storing it.
AnalysisOutcome referenceAnalyse(CKorimoDoc &doc, std::vector<std::int64_t> &boundaries);

} // namespace korimo
