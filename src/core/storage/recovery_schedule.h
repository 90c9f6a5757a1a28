#pragma once

#include <chrono>

namespace korimo {

// When the recovery copy of unsaved changes is written: once the document has been
// left alone for the idle interval, or at the latest kLongestWaitInIntervals idle
// intervals after the first change not yet copied, however busy the user is.
struct RecoverySchedule
{
    static constexpr std::chrono::milliseconds kIdleInterval{30000};
    static constexpr int kLongestWaitInIntervals = 10;

    std::chrono::milliseconds m_idleInterval = kIdleInterval;

    // The moment the copy is due, on any clock the two change times share.
    constexpr std::chrono::milliseconds CopyDue(std::chrono::milliseconds firstPendingChange,
                                                std::chrono::milliseconds lastChange) const
    {
        const std::chrono::milliseconds idle = lastChange + m_idleInterval;
        const std::chrono::milliseconds longest =
            firstPendingChange + m_idleInterval * kLongestWaitInIntervals;
        return idle < longest ? idle : longest;
    }

    // How often the document is looked at for changes nobody announced.
    constexpr std::chrono::milliseconds PollInterval() const
    {
        const std::chrono::milliseconds tenth = m_idleInterval / 10;
        return tenth > std::chrono::milliseconds(1) ? tenth : std::chrono::milliseconds(1);
    }
};

} // namespace korimo
