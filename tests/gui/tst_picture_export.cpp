/*
 * Saves a small network diagram page as BMP, PNG and PDF and checks the files that come back,
 * first by calling SavePicture directly and then through the view's save command. The direct tests
 * fill a document, save into a temporary directory and read the bytes again, so sizes and header
 * fields can be compared exactly. The command test answers a modal file dialog from a timer that
 * has to be queued before the command starts, because the command does not return until the dialog
 * closes. Message boxes are caught by a global hook, which is cleared after every test.
 */
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/view/korimo_view.h"
#include "gui/view/picture_export.h"
#include "support/qt_file_bytes.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace korimo;

namespace {

// Builds the value from the highest byte down, since BMP header fields are little-endian: the
// bytes 49 04 00 00 (hex) give 0x0449, which is 1097. Four bytes must exist from offset on.
std::int32_t le32(const QByteArray &bytes, int offset)
{
    std::uint32_t value = 0;
    // The cast to an unsigned byte keeps a char of 0x80 or more from being sign-extended and
    // spoiling the bits already gathered.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return static_cast<std::int32_t>(value);
}

// Leaves the document with a single critical work running from node 1 to node 2. No schedule
// calculation is called here, so the dependent values are set by hand and must agree: duration,
// both finishes and the total are all 8.
void fillNetwork(CKorimoDoc &doc)
{
    doc.DeleteContents(45000.0);
    doc.m_strProject = "picture";
    CGongZuo &a = doc.m_works.append();
    a.m_strName = "A";
    a.m_nDuration = 8;
    a.m_nEarlyFinish = a.m_nLateFinish = 8;
    a.m_nStartNode = 1;
    a.m_nEndNode = 2;
    a.m_bCritical = 1;
    doc.m_nTotalDuration = 8;
}

} // namespace

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, even one that stopped at a failed check. The hook set by the command
    // test writes into a list local to that test, so it must not outlive it.
    void cleanup() { korimo::SetMessageHook({}); }

    void bitmapHasTheExactSizeAndHeaders()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        QTemporaryDir dir;
        ViewSettings settings;
        const QString path = dir.filePath(QStringLiteral("page.bmp"));
        QVERIFY(SavePicture(path, PictureFormat::Bmp, doc, settings, kDefaultPaper, 96, 96).ok());
        const QByteArray bmp = readAll(path);
        // A 24-bit row of 1097 pixels takes 3291 bytes, padded to 3292. With 768 rows that is
        // 2528256 bytes, plus 54 bytes of headers gives 2528310.
        QCOMPARE(bmp.size(), 2528310);
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        // In a BMP header, offset 2 holds the file size, 18 the width, 22 the height, and 38 and
        // 42 the horizontal and vertical resolution.
        QCOMPARE(le32(bmp, 2), 2528310);
        QCOMPARE(le32(bmp, 18), 1097);
        QCOMPARE(le32(bmp, 22), 768);
        // The resolution is stored in pixels per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
        QCOMPARE(le32(bmp, 38), 3780);
        QCOMPARE(le32(bmp, 42), 3780);

        // The picture is the page drawn, not a blank file: some pixels are not white.
        const QImage image = QImage::fromData(bmp, "BMP");
        QCOMPARE(image.size(), QSize(1097, 768));
        QCOMPARE(image.pixelColor(1096, 0), QColor(Qt::white));
        int inked = 0;
        // Looks at every second pixel both ways, 549 by 384 samples, which is enough to tell a
        // drawn page from an empty one at a quarter of the cost.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                inked += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        QVERIFY(inked > 500);

        // Zoom 2 doubles the pixels in both directions but leaves the stored resolution at 3780,
        // so the zoomed picture also has twice the physical size.
        settings.m_nZoom = 2;
        QVERIFY(SavePicture(path, PictureFormat::Bmp, doc, settings, kDefaultPaper, 96, 96).ok());
        const QByteArray zoomed = readAll(path);
        QCOMPARE(le32(zoomed, 18), 2194);
        QCOMPARE(le32(zoomed, 22), 1536);
        QCOMPARE(le32(zoomed, 38), 3780);
        // The row size is not simply doubled: 2194 pixels need 6582 bytes, padded to 6584, while
        // twice 3292 would happen to give the same number.
        QCOMPARE(zoomed.size(), 54 + 6584 * 1536);
    }

    void pictureFollowsTheDisplayMode()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        QTemporaryDir dir;
        ViewSettings settings;
        // Empty at first, so the comparison in the first round passes by itself; from the second
        // round on it holds the picture of the mode before.
        QByteArray previous;
        for (const DisplayMode mode :
             {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
            settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
            const QString path = dir.filePath(QStringLiteral("mode.bmp"));
            QVERIFY(
                SavePicture(path, PictureFormat::Bmp, doc, settings, kDefaultPaper, 96, 96).ok());
            const QByteArray bmp = readAll(path);
            // The page size does not depend on the mode, so the files have equal length and a
            // difference between them can only lie in their content.
            QCOMPARE(bmp.size(), 2528310);
            QVERIFY(bmp != previous);
            previous = bmp;
        }
    }

    void pngAndPdfAreOfferedToo()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        QTemporaryDir dir;
        const ViewSettings settings;
        const QString png = dir.filePath(QStringLiteral("page.png"));
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QCOMPARE(PictureFormatOf(png), PictureFormat::Png);
        QCOMPARE(PictureFormatOf(pdf), PictureFormat::Pdf);
        // The extension is matched without regard to case, and a name with no extension falls back
        // to BMP.
        QCOMPARE(PictureFormatOf(QStringLiteral("x.BMP")), PictureFormat::Bmp);
        QCOMPARE(PictureFormatOf(QStringLiteral("noext")), PictureFormat::Bmp);

        QVERIFY(SavePicture(png, PictureFormat::Png, doc, settings, kDefaultPaper, 96, 96).ok());
        QCOMPARE(QImage(png).size(), QSize(1097, 768));
        QVERIFY(SavePicture(pdf, PictureFormat::Pdf, doc, settings, kDefaultPaper, 96, 96).ok());
        QVERIFY(readAll(pdf).startsWith("%PDF"));
    }

    void failureIsReportedNotCompletion()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        const ViewSettings settings;
        const QString missing = QStringLiteral("/nonexistent-dir/page");
        for (const PictureFormat format :
             {PictureFormat::Bmp, PictureFormat::Png, PictureFormat::Pdf}) {
            const Outcome saved =
                SavePicture(missing, format, doc, settings, kDefaultPaper, 96, 96);
            QVERIFY(!saved.ok());
            // The message has to name the path that could not be written, whichever of the three
            // formats was asked for.
            const QString problem = QString::fromStdString(saved.problem().message());
            QVERIFY2(problem.contains(QStringLiteral("nonexistent-dir")), qPrintable(problem));
        }
        QVERIFY(
            !SavePicture(missing, PictureFormat::Bmp, doc, settings, PaperSize{0, 0}, 96, 96).ok());
    }

    void commandAsksWritesAndConfirms()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        CKorimoView view(doc);
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.horizontalScrollBar()->setValue(300); // the picture starts at the page corner anyway
        QStringList messages;
        korimo::SetMessageHook(korimo::messageLines(messages));
        QTemporaryDir dir;
        // Queues one answer for the next file dialog. The timer fires inside the dialog's own
        // event loop, so this must be called before OnCommand, once for each command. The file
        // name is captured by value because the inner lambda runs after this one has returned.
        const auto answerWith = [](const QString &file) {
            QTimer::singleShot(0, [file] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->nameFilters().constFirst(), QStringLiteral("位图文件 (*.bmp)"));
                QCOMPARE(dialog->defaultSuffix(), QStringLiteral("bmp"));
                QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
                // An empty name stands for the user cancelling the dialog.
                if (file.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(file);
                // Called by name through the meta-object system because QFileDialog::accept is
                // protected.
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };

        answerWith(QString());
        // A cancelled dialog still counts as a handled command, and it shows no message at all.
        QVERIFY(view.OnCommand(korimo::cmd::ID_SAVE_PICTURE));
        QVERIFY(messages.isEmpty());

        // Chosen without an extension; the dialog's default suffix turns it into chosen.bmp, the
        // name read back below.
        answerWith(dir.filePath(QStringLiteral("chosen")));
        view.OnCommand(korimo::cmd::ID_SAVE_PICTURE);
        QCOMPARE(messages, QStringList{QStringLiteral("提示|生成图片完成")});
        const QByteArray written = readAll(dir.filePath(QStringLiteral("chosen.bmp")));
        QCOMPARE(written.size(),
                 54 + static_cast<int>(BmpRowSizeOf(view)) * view.scrollSize().m_nHeight);
        // A reference saved directly with the view's own settings, paper and resolution. Byte
        // equality with it shows that the scroll position of 300 did not shift or crop the
        // picture.
        const QString unscrolled = dir.filePath(QStringLiteral("reference.bmp"));
        QVERIFY(SavePicture(unscrolled, PictureFormat::Bmp, doc, view.settings(), view.paper(),
                            view.resolutionX(), view.resolutionY())
                    .ok());
        QCOMPARE(written, readAll(unscrolled));

        // Drops the completion line of the successful save, so the count below covers the failed
        // one alone.
        messages.clear();
        answerWith(QStringLiteral("/nonexistent-dir/x.bmp"));
        view.OnCommand(korimo::cmd::ID_SAVE_PICTURE);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(!messages.front().contains(QStringLiteral("生成图片完成")),
                 qPrintable(messages.front()));
    }

private:
    // Bytes in one 24-bit BMP row, rounded up to a multiple of four: for a width of 1097, (26328 +
    // 31) / 32 is 823 in integer division, times 4 is 3292.
    static std::size_t BmpRowSizeOf(const CKorimoView &view)
    {
        return static_cast<std::size_t>((view.scrollSize().m_nWidth * 24 + 31) / 32 * 4);
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
