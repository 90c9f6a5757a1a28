#pragma once

#include "core/model/gong_zuo.h"

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <string_view>
#include <vector>

namespace korimo {

// The ordered works of a project. The list owns its works; their addresses stay
// stable while other works are inserted or removed.
class WorkList
{
    using Storage = std::vector<std::unique_ptr<CGongZuo>>;

    template <typename Base, typename Value> class DerefIterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CGongZuo;
        using difference_type = std::ptrdiff_t;
        using pointer = Value *;
        using reference = Value &;

        DerefIterator() = default;
        explicit DerefIterator(Base it) : m_it(it) {}
        reference operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        DerefIterator &operator++()
        {
            ++m_it;
            return *this;
        }
        DerefIterator operator++(int)
        {
            auto old = *this;
            ++m_it;
            return old;
        }
        DerefIterator &operator--()
        {
            --m_it;
            return *this;
        }
        DerefIterator operator--(int)
        {
            auto old = *this;
            --m_it;
            return old;
        }
        DerefIterator &operator+=(difference_type n)
        {
            m_it += n;
            return *this;
        }
        DerefIterator &operator-=(difference_type n)
        {
            m_it -= n;
            return *this;
        }
        DerefIterator operator+(difference_type n) const { return DerefIterator(m_it + n); }
        friend DerefIterator operator+(difference_type n, const DerefIterator &it)
        {
            return it + n;
        }
        DerefIterator operator-(difference_type n) const { return DerefIterator(m_it - n); }
        difference_type operator-(const DerefIterator &other) const { return m_it - other.m_it; }
        reference operator[](difference_type n) const { return *m_it[n]; }
        bool operator==(const DerefIterator &other) const = default;
        auto operator<=>(const DerefIterator &other) const = default;

    private:
        Base m_it{};
    };

public:
    using iterator = DerefIterator<Storage::iterator, CGongZuo>;
    using const_iterator = DerefIterator<Storage::const_iterator, const CGongZuo>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    WorkList() = default;
    WorkList(const WorkList &) = delete;
    WorkList &operator=(const WorkList &) = delete;
    WorkList(WorkList &&) noexcept = default;
    WorkList &operator=(WorkList &&) noexcept = default;

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    // The work at a position counted from 0; nullptr past the end.
    CGongZuo *at(std::size_t pos);
    const CGongZuo *at(std::size_t pos) const;
    CGongZuo &operator[](std::size_t pos) { return *m_items[pos]; }
    const CGongZuo &operator[](std::size_t pos) const { return *m_items[pos]; }

    CGongZuo &append(std::unique_ptr<CGongZuo> work);
    CGongZuo &append();
    // Inserts before the work at pos; a position past the end appends.
    CGongZuo &insertBefore(std::size_t pos, std::unique_ptr<CGongZuo> work);
    // Removes and destroys the work at pos; false when pos is past the end.
    bool removeAt(std::size_t pos);
    void clear() { m_items.clear(); }

    // The first work in list order whose name equals name byte for byte.
    CGongZuo *findByName(std::string_view name);
    const CGongZuo *findByName(std::string_view name) const;
    // Position of the first work named name, or size() when there is none.
    std::size_t indexOfName(std::string_view name) const;

    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

private:
    Storage m_items;
};

static_assert(std::random_access_iterator<WorkList::iterator>);
static_assert(std::random_access_iterator<WorkList::const_iterator>);
static_assert(std::ranges::random_access_range<WorkList>);

} // namespace korimo
