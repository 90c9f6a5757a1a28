#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korimo {

// Why something could not be done, worded for the user as it is shown: a damaged or
// unwritable file, a refused edit, a failed drawing. A reader's problem also carries
// the byte offset (from 0) at which the file stopped making sense.
class Problem
{
public:
    explicit Problem(std::string message, std::optional<std::size_t> offset = std::nullopt)
        : m_strMessage(std::move(message)), m_nOffset(offset)
    {
    }
    static Problem at(std::size_t offset, std::string message)
    {
        return Problem(std::move(message), offset);
    }

    const std::string &message() const { return m_strMessage; }
    const std::optional<std::size_t> &offset() const { return m_nOffset; }

    bool operator==(const Problem &) const = default;

private:
    std::string m_strMessage;
    std::optional<std::size_t> m_nOffset;
};

// A value or the problem that kept it from being made (std::expected arrives only in
// C++23). Asking a failed result for its value, or a good one for its problem, throws
// std::bad_variant_access rather than reading garbage.
template <typename T> class [[nodiscard]] Expected
{
public:
    Expected(T value) : m_content(std::in_place_index<0>, std::move(value)) {}
    Expected(Problem problem) : m_content(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return m_content.index() == 0; }
    explicit operator bool() const { return ok(); }

    T &value() & { return std::get<0>(m_content); }
    const T &value() const & { return std::get<0>(m_content); }
    T &&value() && { return std::get<0>(std::move(m_content)); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    template <typename U> T value_or(U &&fallback) const &
    {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    const Problem &problem() const { return std::get<1>(m_content); }

private:
    std::variant<T, Problem> m_content;
};

// Done, or the problem that stopped it; what every file operation, rule and drawing
// without a value of its own returns.
template <> class [[nodiscard]] Expected<void>
{
public:
    Expected() = default;
    Expected(Problem problem) : m_problem(std::move(problem)) {}
    static Expected done() { return Expected(); }

    bool ok() const { return !m_problem.has_value(); }
    explicit operator bool() const { return ok(); }

    const Problem &problem() const
    {
        if (!m_problem)
            throw std::bad_variant_access();
        return *m_problem;
    }

private:
    std::optional<Problem> m_problem;
};

using Outcome = Expected<void>;

} // namespace korimo
