// File names that are not UTF-8 reach the files they name: the editor keeps their
// bytes through QString and opens and saves the file of exactly those bytes.
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"
#include "gui/common/file_name_text.h"
#include "gui/common/message_box.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recent_file_list.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

using namespace korimo;

// QString cannot hold arbitrary bytes, so each byte b that is not part of valid UTF-8 becomes the
// lone surrogate U+DC00 + b: 0xFF turns into U+DCFF. The first test checks this mapping in both
// directions, the second takes such a name through a whole open, edit and save.
class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void bytesSurviveTheTextAndBack_data();
    void bytesSurviveTheTextAndBack();
    void editorOpensAndSavesANameThatIsNotUtf8();
};

void TestFileNames::bytesSurviveTheTextAndBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("/tmp/plain.dat") << QStringLiteral("/tmp/plain.dat");
    QTest::newRow("chinese") << QByteArray("办公楼.dat") << QStringLiteral("办公楼.dat");
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x98\x80")
                               << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("invalid bytes")
        << QByteArray("bad\xff\xfe.dat")
        << QStringLiteral("bad") + QChar(0xDCFF) + QChar(0xDCFE) + QStringLiteral(".dat");
    // The sequence E5 9F lacks its third byte, so both bytes are kept one by one and neither is
    // dropped.
    QTest::newRow("cut sequence") << QByteArray("a\xe5\x9f")
                                  << QStringLiteral("a") + QChar(0xDCE5) + QChar(0xDC9F);
    // ED A0 80 would decode to a surrogate, which UTF-8 does not allow; escaping each byte keeps
    // the way back unambiguous.
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xa0\x80") << QString() + QChar(0xDCED) + QChar(0xDCA0) + QChar(0xDC80);
    // C0 AF is a two-byte spelling of the slash; decoded as one, it would come back as the single
    // byte 2F and the name would change.
    QTest::newRow("overlong slash")
        << QByteArray("\xc0\xaf") << QString() + QChar(0xDCC0) + QChar(0xDCAF);
}

void TestFileNames::bytesSurviveTheTextAndBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QCOMPARE(FileNameText(raw), text);
    QCOMPARE(QByteArray::fromStdString(FileNamePath(text).string()), bytes);
}

void TestFileNames::editorOpensAndSavesANameThatIsNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path name = folder / "bad\xff\xfe.dat";
    CKorimoDoc seed;
    seed.DeleteContents();
    seed.m_works.append().m_strName = "原来的";
    // Written through ProjectIo with a std::filesystem path, so the file gets its name without
    // passing through QString.
    QVERIFY(ProjectIo::save(seed, name, folder / "ziyuan.dat").ok());

    std::vector<CShownMessage> messages;
    SetMessageHook([&messages](const CShownMessage &message) {
        messages.push_back(message);
        return QMessageBox::Ok;
    });
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    CRecentFileList recent(settings);
    CKorimoDoc doc;
    CMainFrame frame;
    CDocumentManager manager(doc, frame, recent, folder / "ziyuan.dat");
    QVERIFY(manager.OnOpenDocument(FileNameText(name.string())));
    QVERIFY(messages.empty());
    QCOMPARE(doc.m_works[0].m_strName, std::string("原来的"));

    doc.m_works[0].m_strName = "改过的";
    doc.SetModifiedFlag();
    QVERIFY(manager.OnFileSave());
    SetMessageHook({});
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    QCOMPARE(names.count("bad\xff\xfe.dat"), std::size_t{1});
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character: a lossy conversion would
    // have saved a second file under this name.
    QCOMPARE(names.count("bad\xef\xbf\xbd\xef\xbf\xbd.dat"), std::size_t{0});
    CKorimoDoc back;
    // Read under the original bytes, so the changed work name proves that the save reached this
    // very file.
    QVERIFY(ProjectIo::readProject(back, name).ok());
    QCOMPARE(back.m_works[0].m_strName, std::string("改过的"));
}

QTEST_MAIN(TestFileNames)
#include "tst_file_names.moc"
