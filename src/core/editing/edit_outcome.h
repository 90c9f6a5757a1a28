#pragma once

#include <string>
#include <utility>

// What an editing rule did: either it changed the document, or it refused and left the
// document exactly as it was, giving the message to show (caption "提示", OK button).
class EditOutcome
{
public:
    static EditOutcome Done() { return EditOutcome(); }
    static EditOutcome Refused(std::string message) { return EditOutcome(std::move(message)); }

    bool applied() const { return m_strMessage.empty(); }
    const std::string &message() const { return m_strMessage; }

private:
    EditOutcome() = default;
    explicit EditOutcome(std::string message) : m_strMessage(std::move(message)) {}

    std::string m_strMessage;
};
