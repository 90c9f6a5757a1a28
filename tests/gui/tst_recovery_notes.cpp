// The editor says when unsaved work has no recovery copy: a recovery folder
// that is refused turns recovery off with a note in the status bar, and a copy
// that cannot be written gives the note and one message per run.
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"
#include "gui/common/message_box.h"
#include "gui/shell/korimo_app.h"
#include "gui/shell/recovery_keeper.h"
#include "support/editor_start_fixture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace korimo;

class TestRecoveryNotes : public QObject, private CEditorStartFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedFolderTurnsRecoveryOffWithANote();
    void failedCopiesGiveANoteAndOneMessagePerRun();

private:
    // A project to start with, so that no properties dialog waits for an answer.
    QString project();
};

void TestRecoveryNotes::init()
{
    QVERIFY(setUpEditorStart(QMessageBox::Ok));
}

void TestRecoveryNotes::cleanup()
{
    tearDownEditorStart();
}

QString TestRecoveryNotes::project()
{
    CKorimoDoc doc;
    doc.DeleteContents();
    doc.m_works.append().m_strName = "A";
    const bool saved =
        ProjectIo::save(doc, pathOf("p.dat").toStdString(), pathOf("ziyuan.dat").toStdString())
            .ok();
    return saved ? pathOf("p.dat") : QString();
}

void TestRecoveryNotes::refusedFolderTurnsRecoveryOffWithANote()
{
    QVERIFY(QDir().mkdir(pathOf("recovery")));
    QCOMPARE(::chmod(pathOf("recovery").toLocal8Bit().constData(), 0777), 0);
    CKorimoApp app;
    QVERIFY(app.InitInstance({project()}, false));
    QVERIFY(!app.recoveryKeeper().hasSlot());
    QCOMPARE(app.recoveryNote(), QStringLiteral("恢复功能已关闭"));
    QVERIFY(app.recoveryKeeper().slotProblem().contains(QStringLiteral("不安全")));
}

void TestRecoveryNotes::failedCopiesGiveANoteAndOneMessagePerRun()
{
    CKorimoApp app;
    QVERIFY(app.InitInstance({project()}, false));
    QVERIFY(app.recoveryNote().isEmpty());
    m_messages.clear();
    // Every place a copy could go is taken by a folder, so each write fails.
    for (int slot = 0; slot < CRecoveryCopy::kSlotCount; ++slot)
        for (const char *generation : {"a", "b"})
            QVERIFY(QDir().mkpath(pathOf("recovery") + QStringLiteral("/slot-%1.project-%2.dat")
                                                           .arg(slot)
                                                           .arg(QLatin1String(generation))));
    CRecoveryKeeper &keeper = app.recoveryKeeper();
    keeper.setIdleInterval(std::chrono::milliseconds(20));
    QSignalSpy failures(&keeper, &CRecoveryKeeper::copyFailed);
    for (int change = 0; change < 2; ++change) {
        app.document().m_works.append().m_strName = "W" + std::to_string(change);
        app.document().SetModifiedFlag();
        keeper.documentChanged();
        QVERIFY(failures.wait(2000));
    }
    QCOMPARE(app.recoveryNote(), QStringLiteral("恢复副本无法写入"));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.contains(QStringLiteral("无法写入恢复副本")));
}

QTEST_MAIN(TestRecoveryNotes)
#include "tst_recovery_notes.moc"
