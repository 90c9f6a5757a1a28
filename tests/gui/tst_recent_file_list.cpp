/*
 * Checks that the recent file list keeps its six newest paths in order and stores them in the
 * settings.
 */
#include "gui/shell/recent_file_list.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace korimo;

using korimo::CRecentFileList;

class TestRecentFileList : public QObject
{
    Q_OBJECT

private slots:
    void keepsSixNewestFirstAndSurvivesARestart();
};

void TestRecentFileList::keepsSixNewestFirstAndSurvivesARestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto path = [&dir](int i) { return dir.filePath(QStringLiteral("p%1.dat").arg(i)); };
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    {
        CRecentFileList recent(settings);
        for (int i = 1; i <= 8; ++i)
            recent.add(path(i));
        // After eight additions the list is 8 7 6 5 4 3; adding 5 again moves it without a
        // duplicate, and nothing drops out.
        recent.add(path(5)); // an entry opened again moves to the top
        QCOMPARE(recent.paths(),
                 (QStringList{path(5), path(8), path(7), path(6), path(4), path(3)}));
        recent.remove(path(7));
    }
    // A second list on the same settings stands for the restart.
    CRecentFileList reloaded(settings);
    QCOMPARE(reloaded.paths(), (QStringList{path(5), path(8), path(6), path(4), path(3)}));
    QCOMPARE(settings.value(QStringLiteral("Recent File List/File1")).toString(), path(5));
    // With five paths left, the sixth key must be deleted, not left stale.
    QVERIFY(!settings.contains(QStringLiteral("Recent File List/File6")));
}

QTEST_MAIN(TestRecentFileList)
#include "tst_recent_file_list.moc"
