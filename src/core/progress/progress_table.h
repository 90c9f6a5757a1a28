#pragma once

#include "core/model/expected.h"
#include "core/model/progress_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

class CKorimoDoc;
class WorkList;

// One row of the progress check's table, as the dialog shows it.
struct ProgressRow
{
    std::uint32_t m_nWork = 0; // list position
    std::string m_strName;
    std::string m_strEarlyStart;
    std::string m_strEarlyFinish;
    // The entry's percent or remaining working days, and in the other column what it
    // implies; both empty without an entry.
    std::string m_strPercent;
    std::string m_strRemaining;
    std::string m_strDelay; // working days behind (negative: ahead); empty without a point
    std::string m_strTotalFloat;
    std::string m_strFreeFloat;
    std::string
        m_strEffect; // "影响总工期 n 天", "影响紧后工作 n 天", "无影响"; empty without a point
};

namespace ProgressTable {

// The works due by the check (planned to start before its date) and every work with
// an entry, in list order.
std::vector<ProgressRow> rows(const CKorimoDoc &doc, const CProgressCheck &check);

// Enters what was typed in a work's percent (0 to 100) or remaining-days cell: an
// empty cell removes the entry, so the work is taken as on plan again. A refused text
// changes nothing and gives the message to show.
Outcome enter(CProgressCheck &check, const WorkList &works, std::uint32_t pos,
              ProgressEntry::Kind kind, std::string_view text);

} // namespace ProgressTable

} // namespace korimo
