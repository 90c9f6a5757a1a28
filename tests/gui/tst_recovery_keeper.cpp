/*
 * Tests how CRecoveryKeeper keeps a recovery copy of a modified project and offers it at the next
 * start. Time is simulated: the keeper reads m_now through a callback, and passTime moves it on
 * and calls tick, so the intervals are exact. Tests change m_doc, with or without announcing it,
 * let time pass, and then look at the copy and the files in the recovery folder. A copy left by a
 * crash is made with leaveCopy before the keeper exists. The last two tests write on a worker
 * thread, which a gate holds back until the test has made its edits or is ready to save.
 */
#include "core/model/korimo_doc.h"
#include "core/progress/project_bundle.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "gated_file_output.h"
#include "gui/common/message_box.h"
#include "gui/shell/recovery_keeper.h"
#include "support/qt_file_bytes.h"
#include "support/scripted_messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <vector>

using namespace korimo;

using korimo::CRecoveryKeeper;
using korimo::CRecoveryOutcome;
using namespace std::chrono_literals;

// Lets the enum travel in a QVariant, which the data table's columns and QFETCH rely on.
Q_DECLARE_METATYPE(CRecoveryOutcome::Kind)

namespace {

// Gives the project one work and one resource, so the project file and the library file of a copy
// both have content to compare.
void fillProject(CKorimoDoc &doc, const char *name)
{
    doc.DeleteContents(45000.0);
    doc.m_strProject = name;
    CGongZuo &work = doc.m_works.append();
    work.m_strName = "土方开挖";
    work.m_nDuration = 5;
    doc.m_resourceLib.push_back({"R01", "人工", "工日", 120.5f, "人工", 1.0f});
}

} // namespace

class TestRecoveryKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiesOnceAfterIdleWhileModified();
    void steadyEditsAreCopiedByTheLongestWait();
    void saveOrNormalExitAndTheModifiedFlagDecideWhetherACopyIsKept();
    void offerRecovery_data();
    void offerRecovery();
    void leftCopyIsNeitherOverwrittenNorRemovedBeforeItIsSettled();
    void withoutASlotNothingIsKept();
    void copiesAreWrittenOnAWorkerFromASnapshotWhileEditingGoesOn();
    void aSaveDuringAWriteWaitsForItAndLeavesNoCopy();

private:
    // Only names the folder and does not create it; one test puts a plain file there instead.
    std::filesystem::path folder() const
    {
        return (m_dir->path() + QStringLiteral("/recovery")).toStdString();
    }
    std::unique_ptr<CRecoveryKeeper> makeKeeper();
    // A keeper that writes on its worker thread through gate.
    std::unique_ptr<CRecoveryKeeper> makeWorkerKeeper(const std::shared_ptr<CWriteGate> &gate);
    // The bytes of one of the slot's files, as a copy of generation a or b names it.
    QByteArray slotFile(const char *name) const;
    // Moves the test's clock on by duration in steps of the change poll, ticking the
    // keeper at each step as its timers would; nothing waits on the wall clock.
    void passTime(CRecoveryKeeper &keeper, std::chrono::milliseconds duration);
    // A copy of projectName left by an editor that did not end normally.
    void leaveCopy(const char *projectName, const std::string &path);
    // The project name held by the keeper's copy, or "" when there is none.
    std::string copiedProject(const CRecoveryKeeper &keeper) const;
    QStringList folderEntries() const;

    // A whole number of poll steps, ten of them, so a copy falls due exactly on a tick.
    static constexpr std::chrono::milliseconds kInterval{40};
    static constexpr std::chrono::milliseconds kPollStep{4};

    std::unique_ptr<QTemporaryDir> m_dir;
    // The keepers read this through a callback that captures the test object, so changing it here
    // is enough to move their time.
    std::chrono::milliseconds m_now{0};
    CKorimoDoc m_doc;
    QString m_strProjectPath;
    std::vector<korimo::CShownMessage> m_messages;
    std::deque<QMessageBox::StandardButton> m_answers;
};

void TestRecoveryKeeper::init()
{
    // The document and the clock are members shared by all tests, so each test starts by setting
    // them again.
    m_now = std::chrono::milliseconds(1000);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    fillProject(m_doc, "当前工程");
    m_doc.SetModifiedFlag(false);
    m_strProjectPath = QStringLiteral("/home/u/工程/办公楼.dat");
    m_messages.clear();
    m_answers.clear();
    korimo::SetMessageHook(scriptedMessages(m_messages, m_answers));
}

void TestRecoveryKeeper::cleanup()
{
    korimo::SetMessageHook({});
    m_dir.reset();
}

std::unique_ptr<CRecoveryKeeper> TestRecoveryKeeper::makeKeeper()
{
    // The path, like the time, is asked for through a callback and not handed over once. Without a
    // writing mode given, the tests using this keeper find the copy finished as soon as passTime
    // returns.
    auto keeper = std::make_unique<CRecoveryKeeper>(
        m_doc, [this] { return m_strProjectPath; }, folder(), nullptr, [this] { return m_now; });
    keeper->setIdleInterval(kInterval);
    return keeper;
}

std::unique_ptr<CRecoveryKeeper>
TestRecoveryKeeper::makeWorkerKeeper(const std::shared_ptr<CWriteGate> &gate)
{
    auto keeper = std::make_unique<CRecoveryKeeper>(
        m_doc, [this] { return m_strProjectPath; }, folder(), nullptr, [this] { return m_now; },
        CRecoveryKeeper::Writing::OnWorkerThread);
    keeper->setIdleInterval(kInterval);
    // The keeper may ask for an output more than once; each one is new, but all share the same
    // gate.
    keeper->setFileOutput([gate] { return std::make_unique<CGatedFileOutput>(gate); });
    return keeper;
}

QByteArray TestRecoveryKeeper::slotFile(const char *name) const
{
    return readAll(QString::fromStdString((folder() / name).string()));
}

void TestRecoveryKeeper::passTime(CRecoveryKeeper &keeper, std::chrono::milliseconds duration)
{
    // The clock moves before each tick, so the keeper sees the new time. A duration that is no
    // multiple of 4 ms is rounded up: 10 ms takes three steps and moves the clock 12 ms.
    for (std::chrono::milliseconds passed{0}; passed < duration; passed += kPollStep) {
        m_now += kPollStep;
        keeper.tick();
    }
}

void TestRecoveryKeeper::leaveCopy(const char *projectName, const std::string &path)
{
    // The claim is given up when this function returns, while the files stay behind, as after a
    // crash. A keeper made later can therefore take the same slot and find the copy.
    const Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(folder());
    QVERIFY(claimed.ok());
    CRecoveryCopy *copy = claimed->get();
    CKorimoDoc left;
    fillProject(left, projectName);
    QVERIFY(copy->write(left, path).ok());
}

std::string TestRecoveryKeeper::copiedProject(const CRecoveryKeeper &keeper) const
{
    if (!keeper.copy() || !keeper.copy()->exists())
        return {};
    // Restores into a separate document, so looking at the copy never changes m_doc.
    CKorimoDoc back;
    if (!keeper.copy()->restore(back))
        return "(damaged)";
    return back.m_strProject;
}

QStringList TestRecoveryKeeper::folderEntries() const
{
    // entryList sorts by name unless told otherwise, which is why tests can compare the result
    // with a fixed list. Hidden files are included so that no leftover escapes.
    return QDir(QString::fromStdString(folder().string())).entryList(QDir::Files | QDir::Hidden);
}

void TestRecoveryKeeper::copiesOnceAfterIdleWhileModified()
{
    auto keeper = makeKeeper();
    QVERIFY(keeper->hasSlot());
    QSignalSpy written(keeper.get(), &CRecoveryKeeper::copyWritten);
    m_doc.m_strProject = "改过的工程";
    m_doc.SetModifiedFlag(true);
    keeper->documentChanged();
    // Announcing a change only starts the wait; nothing is written yet.
    QVERIFY(!keeper->copy()->exists());
    // One poll step short of the interval, 36 of 40 ms, there must be no copy; the next step makes
    // it due.
    passTime(*keeper, kInterval - kPollStep);
    QCOMPARE(written.count(), 0);
    passTime(*keeper, kPollStep);
    QCOMPARE(written.count(), 1);

    CKorimoDoc back;
    const Expected<std::string> path = keeper->copy()->restore(back);
    QVERIFY(path.ok());
    QCOMPARE(back.m_strProject, std::string("改过的工程"));
    // The path is stored as bytes, so it is decoded as a file name before the comparison; the
    // Chinese folder name would show a wrong conversion.
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(*path)), m_strProjectPath);
    QCOMPARE(back.m_resourceLib, m_doc.m_resourceLib);

    // Without another change nothing is written again, announced or not.
    keeper->documentChanged();
    // More than seven intervals, enough for a needless second copy to show up.
    passTime(*keeper, 300ms);
    QCOMPARE(written.count(), 1);
}

void TestRecoveryKeeper::steadyEditsAreCopiedByTheLongestWait()
{
    auto keeper = makeKeeper();
    keeper->setIdleInterval(300ms); // longest wait 3 s
    m_doc.SetModifiedFlag(true);
    const std::chrono::milliseconds start = m_now;
    bool copiedEarly = false;
    // The limit of 10 s of simulated time ends the loop even if no copy is ever made.
    while (!keeper->copy()->exists() && m_now - start < 10s) {
        keeper->documentChanged();
        // Each round is far shorter than the 300 ms idle interval, so the idle wait starts again
        // every time and only the longest wait can cause the copy.
        passTime(*keeper, 20ms);
        if (m_now - start < 1s && keeper->copy()->exists())
            copiedEarly = true;
    }
    QVERIFY2(!copiedEarly, "edits every 20 ms must put the idle copy off");
    QVERIFY2(keeper->copy()->exists(), "the longest wait must copy a project that is never idle");
    // Exactly 150 rounds of 20 ms: the longest wait counts from the first change, and later edits
    // do not move it.
    QCOMPARE(m_now - start, 3000ms);
}

void TestRecoveryKeeper::saveOrNormalExitAndTheModifiedFlagDecideWhetherACopyIsKept()
{
    auto keeper = makeKeeper();
    // An unmodified project (an analysis, say) is never copied.
    keeper->documentChanged();
    passTime(*keeper, 300ms);
    QVERIFY(!keeper->copy()->exists());

    m_doc.SetModifiedFlag(true);
    keeper->documentChanged();
    passTime(*keeper, kInterval);
    QVERIFY(keeper->copy()->exists());
    keeper->savedOrClosedNormally();
    QVERIFY(!keeper->copy()->exists());
    // The copy's files are gone, but the lock file stays because the keeper still holds the slot
    // for the rest of the session.
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("slot-0.lock")});

    // Changes nobody announced are found by the poll, the first one and later
    // ones, and so is a project that became unmodified (discarded at "新建").
    m_doc.SetModifiedFlag(false);
    // Gives the poll time to see the unmodified state before the silent change is made.
    passTime(*keeper, 100ms);
    m_doc.m_strProject = "悄悄改过";
    m_doc.SetModifiedFlag(true);
    // Found by the next poll, copied an interval later.
    passTime(*keeper, kPollStep + kInterval);
    QCOMPARE(copiedProject(*keeper), std::string("悄悄改过"));
    // The flag is already set here, so a poll that only looked for it going from false to true
    // would miss this change.
    m_doc.m_works[0].m_strName = "又改过";
    m_doc.SetModifiedFlag();
    passTime(*keeper, kPollStep + kInterval);
    QCOMPARE(
        [&] {
            CKorimoDoc back;
            return keeper->copy()->restore(back) ? back.m_works[0].m_strName : std::string();
        }(),
        std::string("又改过"));
    // Discarded changes need no rescue, so one poll is enough to remove the copy, without waiting
    // for an interval.
    m_doc.SetModifiedFlag(false);
    passTime(*keeper, kPollStep);
    QVERIFY(!keeper->copy()->exists());
}

void TestRecoveryKeeper::offerRecovery_data()
{
    QTest::addColumn<bool>("leftCopy");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<CRecoveryOutcome::Kind>("kind");
    QTest::addColumn<bool>("copyRemains");

    using Kind = CRecoveryOutcome::Kind;
    // The columns are: copy left, damaged, answer, expected outcome, copy remains. Here the answer
    // is never used, as no question is asked.
    QTest::newRow("no copy") << false << false << QMessageBox::Yes << Kind::NoCopy << false;
    // A restored copy stays on disk, since the restored project has not been saved yet.
    QTest::newRow("restored") << true << false << QMessageBox::Yes << Kind::Restored << true;
    QTest::newRow("declined") << true << false << QMessageBox::No << Kind::Declined << false;
    QTest::newRow("damaged") << true << true << QMessageBox::Yes << Kind::Damaged << false;
    // Declining settles the matter first: the copy is dropped without a word about the damage.
    QTest::newRow("damaged, declined")
        << true << true << QMessageBox::No << Kind::Declined << false;
}

void TestRecoveryKeeper::offerRecovery()
{
    QFETCH(bool, leftCopy);
    QFETCH(bool, damaged);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(CRecoveryOutcome::Kind, kind);
    QFETCH(bool, copyRemains);

    const std::string leftPath = "/home/u/工程/旧.dat";
    if (leftCopy)
        leaveCopy("崩溃前的工程", leftPath);
    if (damaged) {
        // In a new folder the first copy goes to slot 0 as generation a, hence the file name.
        // Cutting the file to ten bytes makes it unreadable while the copy still seems to exist.
        QFile project(QString::fromStdString((folder() / "slot-0.project-a.dat").string()));
        QVERIFY(project.resize(10));
    }
    // Made only now, so that it takes the slot in which the copy was left.
    auto keeper = makeKeeper();
    m_answers = {answer};
    const CRecoveryOutcome outcome = keeper->offerRecovery(nullptr);

    QCOMPARE(outcome.kind, kind);
    QCOMPARE(keeper->copy()->exists(), copyRemains);
    if (!leftCopy) {
        QVERIFY(m_messages.empty());
        return;
    }
    QCOMPARE(m_messages.front().caption, QStringLiteral("Korimo"));
    // The question names the file, its folder and when the copy was made.
    const QString question = m_messages.front().text;
    QVERIFY2(question.startsWith(QStringLiteral(
                 "恢复未保存的网络图?\n\n文件: 旧.dat\n文件夹: /home/u/工程\n副本时间: ")),
             qPrintable(question));
    // Takes everything after the label up to the end of the text, so anything following the time
    // would make it invalid.
    const QDateTime stated = QDateTime::fromString(
        question.section(QStringLiteral("副本时间: "), 1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(stated.isValid());
    if (outcome.kind == CRecoveryOutcome::Kind::Restored)
        QCOMPARE(outcome.copyTime.toSecsSinceEpoch(), stated.toSecsSinceEpoch());
    QCOMPARE(m_messages.front().buttons, QMessageBox::Yes | QMessageBox::No);

    const bool restored = kind == CRecoveryOutcome::Kind::Restored;
    QCOMPARE(m_doc.m_strProject, std::string(restored ? "崩溃前的工程" : "当前工程"));
    // A restored project counts as modified, because its content is not in the user's own file
    // yet.
    QCOMPARE(m_doc.IsModified(), restored);
    QCOMPARE(outcome.originalPath,
             restored ? QFile::decodeName(QByteArray::fromStdString(leftPath)) : QString());
    // A damaged copy brings two messages, the question and then the warning; the other outcomes
    // end with the question.
    if (kind == CRecoveryOutcome::Kind::Damaged) {
        QCOMPARE(m_messages.size(), std::size_t{2});
        QCOMPARE(m_messages.back().caption, QStringLiteral("Korimo"));
        QCOMPARE(m_messages.back().icon, QMessageBox::Warning);
        QVERIFY2(m_messages.back().text.startsWith(QStringLiteral("恢复副本已损坏")),
                 qPrintable(m_messages.back().text));
    } else {
        QCOMPARE(m_messages.size(), std::size_t{1});
    }
}

void TestRecoveryKeeper::leftCopyIsNeitherOverwrittenNorRemovedBeforeItIsSettled()
{
    leaveCopy("崩溃前的工程", "/old.dat");
    auto keeper = makeKeeper();
    // The start-up itself changes the project before the question is asked.
    m_doc.SetModifiedFlag(true);
    keeper->documentChanged();
    // Five intervals with a modified project would normally overwrite the slot; the older copy
    // must win until the user has answered.
    passTime(*keeper, 200ms);
    QCOMPARE(copiedProject(*keeper), std::string("崩溃前的工程"));

    // While the question is open the timers keep running.
    m_doc.SetModifiedFlag(false);
    CRecoveryKeeper &asked = *keeper;
    // Replaces the scripted hook and ticks the keeper from inside offerRecovery, as its timers
    // would while the message box runs its event loop.
    korimo::SetMessageHook([this, &asked](const korimo::CShownMessage &) {
        passTime(asked, 200ms);
        return QMessageBox::Yes;
    });
    QCOMPARE(keeper->offerRecovery(nullptr).kind, CRecoveryOutcome::Kind::Restored);
    QCOMPARE(m_doc.m_strProject, std::string("崩溃前的工程"));

    // From here on the copy is this session's own.
    m_doc.m_strProject = "恢复后又改过";
    m_doc.SetModifiedFlag();
    // The question is settled, so the ordinary rules apply again and the next copy may replace the
    // restored one.
    keeper->documentChanged();
    passTime(*keeper, kInterval);
    QCOMPARE(copiedProject(*keeper), std::string("恢复后又改过"));
}

void TestRecoveryKeeper::withoutASlotNothingIsKept()
{
    // A plain file where the folder should be keeps the folder from being created, so no slot can
    // be claimed.
    QFile blocker(QString::fromStdString(folder().string()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto keeper = makeKeeper();
    QVERIFY(!keeper->hasSlot());
    QVERIFY(!keeper->slotProblem().isEmpty());
    m_doc.SetModifiedFlag(true);
    // Without a slot these calls must simply do nothing, so the rest of the program need not ask
    // hasSlot first.
    keeper->documentChanged();
    keeper->savedOrClosedNormally();
    QCOMPARE(keeper->offerRecovery(nullptr).kind, CRecoveryOutcome::Kind::NoCopy);
    QVERIFY(m_messages.empty());
}

void TestRecoveryKeeper::copiesAreWrittenOnAWorkerFromASnapshotWhileEditingGoesOn()
{
    const auto gate = std::make_shared<CWriteGate>();
    // Must be declared before the guard below: locals are destroyed in reverse order, so the gate
    // opens before the keeper goes.
    auto keeper = makeWorkerKeeper(gate);
    // Opened before the keeper waits for its worker, whatever fails on the way.
    const auto opener = qScopeGuard([&] { gate->open(); });
    QSignalSpy written(keeper.get(), &CRecoveryKeeper::copyWritten);

    m_doc.m_strProject = "快照时的工程";
    // The check is needed so that the copy gets a progress file as well.
    CProgressCheck check;
    check.m_nDate = 45010;
    check.m_entries.push_back({0, "土方开挖", ProgressEntry::Kind::Percent, 40});
    m_doc.m_progressChecks.push_back(check);
    m_doc.SetModifiedFlag(true);
    keeper->documentChanged();
    // The expected bytes are produced now, before the write starts and before the edits below, so
    // they show the state the snapshot must hold.
    const Expected<std::string> project = ProjectFile::write(m_doc);
    const Expected<std::string> library = LibraryFile::write(m_doc.m_resourceLib);
    QVERIFY(project.ok() && library.ok());
    const std::string progress = ProjectBundle::recoveryBytes(m_doc);
    QVERIFY(!progress.empty());
    passTime(*keeper, kInterval);
    QVERIFY(keeper->isWritingCopy());

    // The worker waits at the gate; here the user goes on editing, and the next copy
    // falls due, to be written once this one is done.
    m_doc.m_strProject = "写入时又改过";
    // Renaming, appending and clearing would each show up in the files if the worker read the live
    // document instead of a snapshot.
    m_doc.m_works[0].m_strName = "改名";
    m_doc.m_works.append().m_strName = "新工作";
    m_doc.m_progressChecks.clear();
    m_doc.SetModifiedFlag();
    keeper->documentChanged();
    passTime(*keeper, kInterval);
    // Still the first write: the second copy is due but must not start beside it, and nothing has
    // been reported.
    QVERIFY(keeper->isWritingCopy());
    QCOMPARE(written.count(), 0);

    gate->open();
    // The wait runs the event loop, through which the worker's result reaches this thread.
    QVERIFY(written.wait(60000));
    QCOMPARE(written.count(), 1);
    // Without this check the loop below would pass even if nothing had gone through the gate.
    QVERIFY(!gate->threads().empty());
    for (const std::thread::id thread : gate->threads())
        QVERIFY(thread != gate->testThread());
    // The copy holds the document as it was when the write began, byte for byte.
    QCOMPARE(slotFile("slot-0.project-a.dat"), QByteArray::fromStdString(*project));
    QCOMPARE(slotFile("slot-0.library-a.dat"), QByteArray::fromStdString(*library));
    QCOMPARE(slotFile("slot-0.progress-a.json"), QByteArray::fromStdString(progress));

    // The second copy is already overdue, so a single poll starts it without another interval.
    passTime(*keeper, kPollStep);
    QVERIFY(keeper->isWritingCopy());
    QVERIFY(written.wait(60000));
    QCOMPARE(copiedProject(*keeper), std::string("写入时又改过"));
    // The second copy is written as generation b and the files of a are removed afterwards. There
    // is no progress-b file because the checks were cleared before this snapshot.
    QCOMPARE(folderEntries(),
             (QStringList{QStringLiteral("slot-0.copy"), QStringLiteral("slot-0.library-b.dat"),
                          QStringLiteral("slot-0.lock"), QStringLiteral("slot-0.project-b.dat")}));
}

void TestRecoveryKeeper::aSaveDuringAWriteWaitsForItAndLeavesNoCopy()
{
    const auto gate = std::make_shared<CWriteGate>();
    auto keeper = makeWorkerKeeper(gate);
    const auto opener = qScopeGuard([&] { gate->open(); });
    QSignalSpy written(keeper.get(), &CRecoveryKeeper::copyWritten);
    m_doc.SetModifiedFlag(true);
    keeper->documentChanged();
    passTime(*keeper, kInterval);
    QVERIFY(keeper->isWritingCopy());

    // Opened first because savedOrClosedNormally waits for the worker on this thread; with the
    // gate closed it would never return.
    gate->open();
    keeper->savedOrClosedNormally();
    QVERIFY(!keeper->isWritingCopy());
    // Delivers anything the worker had queued, so a late report of the removed copy would be
    // counted below.
    QCoreApplication::processEvents();
    // The copy written meanwhile is gone with the save, and not reported either.
    QCOMPARE(written.count(), 0);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("slot-0.lock")});
}

QTEST_MAIN(TestRecoveryKeeper)
#include "tst_recovery_keeper.moc"
