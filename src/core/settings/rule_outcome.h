#pragma once

#include <string>
#include <utility>

// What a dialog rule decided: applied, or refused with the message the dialog shows.
// A refused rule has changed nothing.
struct RuleOutcome
{
    std::string m_strMessage; // empty when applied

    bool applied() const { return m_strMessage.empty(); }

    static RuleOutcome done() { return {}; }
    static RuleOutcome refused(std::string message) { return {std::move(message)}; }
};
