#pragma once

#include <string>
#include <utility>

namespace korimo {

// What a rule of a dialog or an editing command did: either it applied, or it refused
// and left the document exactly as it was, giving the message to show (caption "提示",
// OK button).
class RuleOutcome
{
public:
    static RuleOutcome done() { return RuleOutcome(); }
    static RuleOutcome refused(std::string message) { return RuleOutcome(std::move(message)); }

    bool applied() const { return m_strMessage.empty(); }
    // Empty when applied.
    const std::string &message() const { return m_strMessage; }

private:
    RuleOutcome() = default;
    explicit RuleOutcome(std::string message) : m_strMessage(std::move(message)) {}

    std::string m_strMessage;
};

} // namespace korimo
