#pragma once

#include "core/storage/recovery_copy.h"
#include "core/storage/recovery_schedule.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QWidget;

namespace korimo {
class CKorimoDoc;

// What the start-up offer came to.
struct CRecoveryOutcome
{
    enum class Kind { NoCopy, Restored, Declined, Damaged };
    Kind kind = Kind::NoCopy;
    QString originalPath; // when restored: the project's file, empty for an untitled one
    QDateTime copyTime;   // when restored: when the copy was written
};

// Keeps a recovery copy of the project while it has unsaved changes, when
// RecoverySchedule says (30 s idle, at the latest 5 min after the first change not
// yet copied). Changes are announced by documentChanged, and a poll of the
// document's change count finds those that were not. The copy is written in the
// keeper's thread, or on a worker thread from a snapshot of the document so that a
// large project's copy never holds up typing; one copy is written at a time. It is
// removed after a save and on a normal exit, so a copy found at start-up means a crash.
class CRecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    // The project's file name as it stands (empty for an untitled project).
    using PathSource = std::function<QString()>;
    // The time now on a steady clock; tests pass their own and call tick().
    using Clock = std::function<std::chrono::milliseconds()>;
    static std::chrono::milliseconds steadyNow();
    // Where a copy is encoded and written.
    enum class Writing { InPlace, OnWorkerThread };
    // The file operations a copy is written with.
    using OutputMaker = std::function<std::unique_ptr<CFileOutput>()>;

    // Claims a slot in folder. Without one (no writable data folder, every slot
    // in use) the keeper keeps no copy and slotProblem() says why.
    CRecoveryKeeper(CKorimoDoc &doc, PathSource projectPath,
                    const std::filesystem::path &folder = CRecoveryCopy::defaultFolder(),
                    QObject *parent = nullptr, Clock clock = &CRecoveryKeeper::steadyNow,
                    Writing writing = Writing::InPlace);
    // Waits for a copy being written.
    ~CRecoveryKeeper() override;

    // The real file system, files private to the user, unless a test's output is set
    // (one that fails or waits); the maker is called in the keeper's thread.
    void setFileOutput(OutputMaker makeOutput);
    // A copy is being written on the worker thread.
    bool isWritingCopy() const { return m_pWrite != nullptr; }

    // The change poll runs ten times per interval.
    void setIdleInterval(std::chrono::milliseconds interval);

    // What the timers do: polls the document and writes the copy when it is due.
    void tick();

    // Called after every command that changed the document; a change that comes
    // some other way is found by the poll, a tenth of an interval later.
    void documentChanged();
    // After a successful save, and on a normal exit whether saved or not. A copy
    // being written is waited for, and then removed.
    void savedOrClosedNormally();

    // Start-up: when the slot holds a copy left by an editor that did not end
    // normally, asks "恢复未保存的网络图?", naming the project's file, its folder and
    // the copy's time, and on Yes puts it into the document,
    // marked modified; the caller then takes over originalPath as the project's
    // file name. A damaged copy is reported. A declined or damaged copy is removed.
    CRecoveryOutcome offerRecovery(QWidget *parent);

    // The question of the start-up offer for a copy of originalPath made at copyTime.
    static QString offerText(const QString &originalPath, const QDateTime &copyTime);

    bool hasSlot() const { return m_pCopy != nullptr; }
    QString slotProblem() const { return m_strSlotProblem; }
    // The slot's copy, for a look at what is kept; null without a slot.
    const CRecoveryCopy *copy() const { return m_pCopy.get(); }

signals:
    void copyWritten();
    // A copy could not be written; it is tried again after the next interval.
    void copyFailed(const QString &reason);

private:
    struct CCopyWrite;
    void writeCopy();
    // The worker's copy is written: takes its result, in the keeper's thread.
    void finishCopy(std::uint64_t serial);
    void copyDone(const Outcome &written, std::uint64_t change);
    // Lets a copy being written end, its result unused.
    void waitForCopy();
    void pollDocument();
    void removeCopy();
    void clearPending();
    // Starts the due timer for the pending changes' copy.
    void scheduleCopy();
    QString projectPath() const;

    CKorimoDoc &m_doc;
    PathSource m_fnProjectPath;
    Clock m_fnNow;
    Writing m_writing;
    OutputMaker m_fnMakeOutput;
    std::unique_ptr<CRecoveryCopy> m_pCopy;
    QString m_strSlotProblem;
    RecoverySchedule m_schedule;
    QTimer m_dueTimer;
    QTimer m_pollTimer;
    // The first change not yet copied and the latest one; none when nothing is pending.
    std::optional<std::chrono::milliseconds> m_firstPendingChange;
    std::chrono::milliseconds m_lastChange{0};
    // The document's change count in the slot's copy, and at the last poll.
    std::optional<std::uint64_t> m_nCopiedChange;
    std::uint64_t m_nPolledChange = 0;
    // A copy left by an earlier session that offerRecovery has not settled yet:
    // until then nothing writes over it or removes it.
    bool m_bLeftCopyUnsettled = false;
    // The copy on the worker thread, if one is being written, and the number of the
    // last one started.
    std::unique_ptr<CCopyWrite> m_pWrite;
    std::uint64_t m_nWriteSerial = 0;
};

} // namespace korimo
