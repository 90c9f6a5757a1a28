#pragma once

#include "core/model/resource_use.h"
#include "core/model/work_list.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

class CKorimoDoc;

// A project read from another format, held apart until the whole file has been read,
// so a failed import leaves the document as it was.
struct ImportedProject
{
    std::optional<std::string> m_strProject;
    std::optional<std::string> m_strDrafter;
    std::optional<std::string> m_strManager;
    std::optional<std::string> m_strDesignUnit;
    double m_dtStart = 0.0;
    std::optional<std::array<std::int32_t, 7>> m_bWeekRest; // Monday .. Sunday
    std::optional<std::vector<double>> m_restDays;
    WorkList m_works;
    ResourceList m_resourceLib; // the whole library with the entries the import added
};

// Replaces doc's project with the imported one: emptied as for a new project (the
// title texts not given stay), filled, marked modified and analysed at once. A loop
// or a week without working days leaves it unanalysed with that message as a warning.
void AdoptImportedProject(ImportedProject &&imported, CKorimoDoc &doc,
                          std::vector<std::string> &warnings);

// The longest duration or delay an import gives, in days; larger values are cut to it.
inline constexpr std::int64_t kMaxImportedDays = 1000000;

} // namespace korimo
