/*
 * Keeps works in order as owning pointers, so growth or shifting moves the pointers and not the
 * works. Lookups by name go through indexOfName and then at, whose bounds check turns the
 * not-found position into nullptr.
 */
#include "core/model/work_list.h"

#include <algorithm>
#include <iterator>

namespace korimo {

CGongZuo *WorkList::at(std::size_t pos)
{
    return pos < m_items.size() ? m_items[pos].get() : nullptr;
}

const CGongZuo *WorkList::at(std::size_t pos) const
{
    return pos < m_items.size() ? m_items[pos].get() : nullptr;
}

CGongZuo &WorkList::append(std::unique_ptr<CGongZuo> work)
{
    // The work must not be null, as the returned reference dereferences it.
    m_items.push_back(std::move(work));
    return *m_items.back();
}

CGongZuo &WorkList::append()
{
    return append(std::make_unique<CGongZuo>());
}

CGongZuo &WorkList::insertBefore(std::size_t pos, std::unique_ptr<CGongZuo> work)
{
    // With three works, position 9 becomes 3, the end.
    pos = std::min(pos, m_items.size());
    auto it = m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(work));
    return **it;
}

bool WorkList::removeAt(std::size_t pos)
{
    if (pos >= m_items.size())
        return false;
    // Later works move down one position, and pointers to the removed work dangle.
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

std::size_t WorkList::indexOfName(std::string_view name) const
{
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [name](const auto &work) { return work->m_strName == name; });
    return static_cast<std::size_t>(std::distance(m_items.begin(), it));
}

CGongZuo *WorkList::findByName(std::string_view name)
{
    return at(indexOfName(name));
}

const CGongZuo *WorkList::findByName(std::string_view name) const
{
    return at(indexOfName(name));
}

} // namespace korimo
