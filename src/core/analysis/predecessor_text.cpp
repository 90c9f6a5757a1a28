/*
 * Gathers the names that forEachName cuts from a predecessor text into vectors, and looks works up
 * by name with a linear scan.
 */
#include "core/analysis/predecessor_text.h"

namespace korimo {

namespace PredecessorText {

std::vector<std::string_view> splitViews(std::string_view text)
{
    std::vector<std::string_view> names;
    // "A,,B," gives "A", "" and "B": only the empty tail is dropped.
    forEachName(text, [&names](std::string_view name) { names.push_back(name); });
    return names;
}

std::vector<std::string> split(std::string_view text)
{
    std::vector<std::string> names;
    // push_back would not compile here: a string_view converts to std::string only explicitly.
    forEachName(text, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

std::vector<CGongZuo *> resolve(WorkList &works, std::string_view name)
{
    std::vector<CGongZuo *> found;
    // Works may share a name, so the scan goes on past a match.
    for (CGongZuo &work : works) {
        if (work.m_strName == name)
            found.push_back(&work);
    }
    return found;
}

std::vector<const CGongZuo *> resolve(const WorkList &works, std::string_view name)
{
    std::vector<const CGongZuo *> found;
    for (const CGongZuo &work : works) {
        if (work.m_strName == name)
            found.push_back(&work);
    }
    return found;
}

} // namespace PredecessorText

} // namespace korimo
