#pragma once

#include "core/model/expected.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korimo {

class CKorimoDoc;

// The nine particulars the project properties dialog edits, as a value.
struct CProjectProperties
{
    std::string m_strProject;
    double m_dtStart = 0.0;
    std::string m_strDesignUnit;
    std::string m_strSupervisor;
    std::string m_strManager;
    std::string m_strDrafter;
    std::string m_strChecker;
    std::string m_strReviewer;
    std::string m_strPassword;

    bool operator==(const CProjectProperties &) const = default;
};

CProjectProperties ProjectPropertiesOf(const CKorimoDoc &doc);

// Writes the values back and marks the document modified, changed or not.
void ApplyProjectProperties(const CProjectProperties &values, CKorimoDoc &doc);

// The first value a project file cannot store, as a message naming its field;
// done when all can be stored.
Outcome CheckProjectProperties(const CProjectProperties &values);

// The stored date with its day replaced and its time of day kept: the date field
// edits the day only.
double DateWithDay(double stored, std::int64_t day);

} // namespace korimo
