#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

// One row of the resource picker. The picker keeps records only as the texts its rows
// show, numbers in "%.2f", so whatever it writes back has passed through two decimals.
struct ResourcePickRow
{
    std::string m_strCode;
    std::string m_strName;
    std::string m_strUnit;
    std::string m_strAmount; // chosen rows only
    std::string m_strPrice;
    std::string m_strCategory;
};

// The rules of the picker "选择资源": the library ("系统资源") beside the resources
// chosen for the work ("已选资源"). The library itself is never changed.
class CResourcePick
{
public:
    CResourcePick(const ResourceList &library, const ResourceList &chosen);

    const std::vector<ResourcePickRow> &libraryRows() const { return m_libraryRows; }
    const std::vector<ResourcePickRow> &chosenRows() const { return m_chosenRows; }

    // Appends the library's current row with amount "0"; refuses without a current row
    // or when a chosen row already has its code.
    Outcome add(std::optional<std::size_t> libraryRow);
    // Removes the chosen list's current row, without a question.
    Outcome remove(std::optional<std::size_t> chosenRow);

    // What the amount dialog of a chosen row starts from; refuses without a current row.
    Outcome checkChosenRow(std::optional<std::size_t> chosenRow) const;
    // "编号:%s 名称:%s 单位:%s 类别:%s" of the row.
    std::string amountPrompt(std::size_t chosenRow) const;
    // The row's amount text read back as a number (0 when unreadable).
    float amountOf(std::size_t chosenRow) const;
    void setAmount(std::size_t chosenRow, float amount);

    // The chosen rows as records, prices and amounts read back from their texts.
    ResourceList result() const;

private:
    std::vector<ResourcePickRow> m_libraryRows;
    std::vector<ResourcePickRow> m_chosenRows;
};

} // namespace korimo
