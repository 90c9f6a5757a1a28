#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korimo {

// A text as an import gives it on, and whether that took any change.
struct CleanedText
{
    std::string m_strText;
    bool m_bChanged = false;
};

// The text with every character a project file cannot store (outside CP936, a line
// break or another control character, invalid UTF-8) replaced by "?".
CleanedText StorableText(std::string_view utf8);

// Gives imported tasks names a project can hold and a predecessor text can name:
// an empty name becomes "任务" + ID, "," and "，" become "、", characters a project
// cannot store become "?", and a name already given gets "(2)", "(3)"... Every change
// adds a warning naming the task.
class CImportNames
{
public:
    // label names the task in a warning ("任务 5"); fallbackId numbers an empty name.
    std::string assign(std::string_view name, std::string_view label, std::string_view fallbackId,
                       std::vector<std::string> &warnings);
    // A name made up by the import (a gap work): only made unique.
    std::string assignGenerated(std::string_view name);
    bool taken(std::string_view name) const { return m_taken.count(std::string(name)) != 0; }

private:
    std::string unique(std::string name);

    std::unordered_set<std::string> m_taken;
    // The next suffix to try for a name, so a thousand equal names stay linear.
    std::unordered_map<std::string, unsigned long> m_nextSuffix;
};

// "," and "，" replaced by "、": a name the predecessor text can hold.
CleanedText WithoutSeparators(std::string_view name);

} // namespace korimo
