#include "gui/shell/recovery_keeper.h"

#include "core/model/korimo_doc.h"
#include "core/progress/project_bundle.h"
#include "gui/common/file_name_text.h"
#include "gui/common/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QMetaObject>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace korimo {

std::chrono::milliseconds CRecoveryKeeper::steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// A copy being written on the worker thread. The worker fills m_result, then asks the
// keeper's thread to take it; the keeper joins the thread before it reads it.
struct CRecoveryKeeper::CCopyWrite
{
    std::uint64_t m_nSerial = 0;
    std::uint64_t m_nChange = 0;
    Outcome m_result;
    std::thread m_thread;
};

namespace {

Outcome writeFromSnapshot(CRecoveryCopy &copy, const CRecoverySnapshot &snapshot,
                          const std::string &originalPath, CFileOutput &output)
{
    try {
        const CKorimoDoc doc = snapshot.document();
        return copy.write(doc, originalPath, output, ProjectBundle::recoveryBytes(doc));
    } catch (const std::exception &error) {
        // Out of memory, most likely: the next interval tries again.
        return Problem(error.what());
    }
}

} // namespace

CRecoveryKeeper::CRecoveryKeeper(CKorimoDoc &doc, PathSource projectPath,
                                 const std::filesystem::path &folder, QObject *parent, Clock clock,
                                 Writing writing)
    : QObject(parent), m_doc(doc), m_fnProjectPath(std::move(projectPath)),
      m_fnNow(std::move(clock)), m_writing(writing), m_fnMakeOutput([] {
          return std::make_unique<CPosixFileOutput>(CPosixFileOutput::OwnerOnly{});
      })
{
    Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(folder);
    if (!claimed) {
        m_strSlotProblem = QString::fromStdString(claimed.problem().message());
        return;
    }
    m_pCopy = std::move(*claimed);
    m_bLeftCopyUnsettled = m_pCopy->exists();
    m_nPolledChange = m_doc.ChangeCount();

    m_dueTimer.setSingleShot(true);
    connect(&m_dueTimer, &QTimer::timeout, this, &CRecoveryKeeper::tick);
    connect(&m_pollTimer, &QTimer::timeout, this, &CRecoveryKeeper::tick);
    setIdleInterval(RecoverySchedule::kIdleInterval);
    m_pollTimer.start();
}

// The copy stays: a normal exit says so through savedOrClosedNormally.
CRecoveryKeeper::~CRecoveryKeeper()
{
    waitForCopy();
}

void CRecoveryKeeper::setFileOutput(OutputMaker makeOutput)
{
    m_fnMakeOutput = std::move(makeOutput);
}

void CRecoveryKeeper::setIdleInterval(std::chrono::milliseconds interval)
{
    m_schedule.m_idleInterval = interval;
    m_pollTimer.setInterval(m_schedule.PollInterval());
    scheduleCopy();
}

void CRecoveryKeeper::scheduleCopy()
{
    if (!m_firstPendingChange) {
        m_dueTimer.stop();
        return;
    }
    const std::chrono::milliseconds wait =
        m_schedule.CopyDue(*m_firstPendingChange, m_lastChange) - m_fnNow();
    m_dueTimer.start(std::max(wait, std::chrono::milliseconds(0)));
}

void CRecoveryKeeper::clearPending()
{
    m_firstPendingChange.reset();
    m_dueTimer.stop();
}

void CRecoveryKeeper::tick()
{
    pollDocument();
    if (m_firstPendingChange &&
        m_fnNow() >= m_schedule.CopyDue(*m_firstPendingChange, m_lastChange))
        writeCopy();
}

void CRecoveryKeeper::documentChanged()
{
    if (!m_pCopy)
        return;
    // An announced change is not found again by the next poll.
    m_nPolledChange = m_doc.ChangeCount();
    m_lastChange = m_fnNow();
    // The longest wait counts from the first change not yet in a copy, so a
    // steady stream of edits cannot put the copy off for ever.
    if (!m_firstPendingChange)
        m_firstPendingChange = m_lastChange;
    scheduleCopy();
}

void CRecoveryKeeper::savedOrClosedNormally()
{
    clearPending();
    // A copy half written now would otherwise outlive the save or the exit.
    waitForCopy();
    removeCopy();
}

QString CRecoveryKeeper::projectPath() const
{
    return m_fnProjectPath ? m_fnProjectPath() : QString();
}

void CRecoveryKeeper::writeCopy()
{
    if (!m_pCopy || m_bLeftCopyUnsettled)
        return; // still pending; offerRecovery picks it up
    if (m_pWrite)
        return; // still pending; copied once the copy being written is done
    clearPending();
    if (!m_doc.IsModified()) {
        // Saved, or discarded with "否": nothing unsaved is left to keep.
        removeCopy();
        return;
    }
    const std::uint64_t change = m_doc.ChangeCount();
    if (change == m_nCopiedChange && m_pCopy->exists())
        return; // announced, but nothing changed
    std::string originalPath = FileNamePath(projectPath()).string();
    std::unique_ptr<CFileOutput> output = m_fnMakeOutput();
    if (m_writing == Writing::InPlace) {
        copyDone(m_pCopy->write(m_doc, originalPath, *output, ProjectBundle::recoveryBytes(m_doc)),
                 change);
        return;
    }
    // Only the snapshot is taken here; the worker makes the document again from it,
    // encodes it and writes the files.
    auto write = std::make_unique<CCopyWrite>();
    write->m_nSerial = ++m_nWriteSerial;
    write->m_nChange = change;
    write->m_thread =
        std::thread([this, &job = *write, copy = m_pCopy.get(), snapshot = CRecoverySnapshot(m_doc),
                     originalPath = std::move(originalPath), output = std::move(output)] {
            job.m_result = writeFromSnapshot(*copy, snapshot, originalPath, *output);
            QMetaObject::invokeMethod(
                this, [this, serial = job.m_nSerial] { finishCopy(serial); }, Qt::QueuedConnection);
        });
    m_pWrite = std::move(write);
}

void CRecoveryKeeper::finishCopy(std::uint64_t serial)
{
    // A copy waited for already (a save or exit came first) is no longer reported.
    if (!m_pWrite || m_pWrite->m_nSerial != serial)
        return;
    m_pWrite->m_thread.join();
    const std::unique_ptr<CCopyWrite> write = std::move(m_pWrite);
    copyDone(write->m_result, write->m_nChange);
    // Changes made while it was written are copied when they are due.
    if (m_firstPendingChange)
        scheduleCopy();
}

void CRecoveryKeeper::waitForCopy()
{
    if (!m_pWrite)
        return;
    m_pWrite->m_thread.join();
    m_pWrite.reset();
}

void CRecoveryKeeper::copyDone(const Outcome &written, std::uint64_t change)
{
    if (!written) {
        // A full disk may have room again later; the copy is tried once per
        // interval without troubling the user at every try.
        m_firstPendingChange = m_lastChange = m_fnNow();
        scheduleCopy();
        emit copyFailed(QString::fromStdString(written.problem().message()));
        return;
    }
    m_nCopiedChange = change;
    emit copyWritten();
}

void CRecoveryKeeper::pollDocument()
{
    if (!m_pCopy || m_bLeftCopyUnsettled)
        return;
    if (!m_doc.IsModified()) {
        if (!m_firstPendingChange)
            removeCopy();
        return;
    }
    // A change since the last poll starts the idle wait again, as an announced
    // change does.
    if (const std::uint64_t change = m_doc.ChangeCount(); change != m_nPolledChange) {
        m_nPolledChange = change;
        if (change != m_nCopiedChange)
            documentChanged();
    }
}

void CRecoveryKeeper::removeCopy()
{
    // A copy being written is removed by the first poll after it is done.
    if (!m_pCopy || m_bLeftCopyUnsettled || m_pWrite)
        return;
    if (m_pCopy->exists())
        m_pCopy->remove();
    m_nCopiedChange.reset();
}

QString CRecoveryKeeper::offerText(const QString &originalPath, const QDateTime &copyTime)
{
    QString text = QStringLiteral("恢复未保存的网络图?\n\n");
    if (originalPath.isEmpty()) {
        text += QStringLiteral("文件: 未命名的新网络图\n");
    } else {
        const QFileInfo info(originalPath);
        text += QStringLiteral("文件: %1\n文件夹: %2\n")
                    .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    }
    text += QStringLiteral("副本时间: %1")
                .arg(copyTime.isValid() ? copyTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                        : QStringLiteral("不明"));
    return text;
}

CRecoveryOutcome CRecoveryKeeper::offerRecovery(QWidget *parent)
{
    CRecoveryOutcome outcome;
    if (!m_pCopy || !m_bLeftCopyUnsettled)
        return outcome;

    const std::optional<std::string> named = m_pCopy->originalPath();
    const QString original = named ? FileNameText(*named) : QString();
    const std::optional<std::int64_t> seconds = m_pCopy->copyTime();
    const QDateTime copyTime = seconds ? QDateTime::fromSecsSinceEpoch(*seconds) : QDateTime();
    const auto answer = ShowMessage(parent,
                                    {ApplicationTitle(), offerText(original, copyTime),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
                                    QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        if (const Expected<std::string> restored = m_pCopy->restore(m_doc); restored) {
            ProjectBundle::restoreProgress(m_doc, m_pCopy->progressBytes().value_or(std::string()));
            // The copy stays in place until this session writes its own or the
            // project is saved, so a second crash loses nothing either.
            outcome = {CRecoveryOutcome::Kind::Restored, FileNameText(*restored), copyTime};
            m_nCopiedChange = m_doc.ChangeCount();
        } else {
            ShowMessage(parent, {ApplicationTitle(),
                                 QStringLiteral("恢复副本已损坏,不能恢复:\n%1")
                                     .arg(QString::fromStdString(restored.problem().message())),
                                 QMessageBox::Warning, QMessageBox::Ok});
            outcome.kind = CRecoveryOutcome::Kind::Damaged;
        }
    } else {
        outcome.kind = CRecoveryOutcome::Kind::Declined;
    }
    if (outcome.kind != CRecoveryOutcome::Kind::Restored)
        m_pCopy->remove();
    m_bLeftCopyUnsettled = false;
    // Changes made while the question was open are copied an idle interval from now.
    if (m_firstPendingChange) {
        m_firstPendingChange = m_lastChange = m_fnNow();
        scheduleCopy();
    }
    return outcome;
}

} // namespace korimo
