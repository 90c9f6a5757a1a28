/*
 * Checks how a page layout becomes a paper size and how the diagram page is printed, previewed and
 * set up. Output goes to PDF files in a temporary directory, whose page count and text are then
 * read back. PrintPage is called directly in some tests, while others send commands to a view
 * whose own printer has been pointed at a PDF file beforehand. Those commands open modal dialogs,
 * so the helper that answers a dialog must be armed before the command is sent.
 */
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/view/korimo_view.h"
#include "gui/view/printing.h"
#include "support/pdf_text.h"
#include "support/qt_file_bytes.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace korimo;

namespace {

// Runs action on the modal dialog of type Dialog as soon as a command shows it.
template <typename Dialog> void onModal(std::function<void(Dialog &)> action)
{
    // A zero timer waits for the next event loop, which is the one the modal dialog runs. The
    // action is captured by value because this function has returned by then.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Closing an unexpected dialog ends its event loop, so the test fails instead of
            // hanging. It comes before QFAIL because QFAIL returns from the lambda.
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            QFAIL("the expected dialog is not shown");
        }
        action(*dialog);
    });
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    // Sizes are whole millimetres, width first, and landscape swaps the two sides. JIS B5 (182 x
    // 257) and ISO B5 (176 x 250) are different papers and must not be mixed up.
    void paperOfLayout_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("A4 landscape") << QPageSize::A4 << true << 297 << 210;
        QTest::newRow("A4 portrait") << QPageSize::A4 << false << 210 << 297;
        QTest::newRow("A3 landscape") << QPageSize::A3 << true << 420 << 297;
        QTest::newRow("A5 portrait") << QPageSize::A5 << false << 148 << 210;
        QTest::newRow("JIS B5 portrait") << QPageSize::JisB5 << false << 182 << 257;
        QTest::newRow("JIS B5 landscape") << QPageSize::JisB5 << true << 257 << 182;
        // Papers outside the table take the size the printer reports.
        QTest::newRow("ISO B5") << QPageSize::B5 << false << 176 << 250;
        // Letter measures 215.9 x 279.4 mm, so this row also checks rounding to the nearest
        // millimetre: 216 and 279.
        QTest::newRow("Letter landscape") << QPageSize::Letter << true << 279 << 216;
    }

    void paperOfLayout()
    {
        QFETCH(QPageSize::PageSizeId, paper);
        QFETCH(bool, landscape);
        QFETCH(int, width);
        QFETCH(int, height);
        const QPageLayout layout(QPageSize(paper),
                                 landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF());
        QCOMPARE(PaperOfLayout(layout), (PaperSize{width, height}));
    }

    // The setup keeps its own paper size apart from the printer's. Changing the printer does not
    // show in paper() until refreshPaper reads the layout again.
    void startsWithA4Landscape()
    {
        CPrintSetup setup;
        QCOMPARE(setup.paper(), kDefaultPaper);
        setup.printer().setPageSize(QPageSize(QPageSize::JisB5));
        setup.printer().setPageOrientation(QPageLayout::Portrait);
        QCOMPARE(setup.paper(), kDefaultPaper); // until the setup is confirmed
        setup.refreshPaper();
        QCOMPARE(setup.paper(), (PaperSize{182, 257}));
    }

    // The numbers are the display mode values stored in the view settings.
    void printsOnePagePdf_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("double-code") << 1;
        QTest::newRow("single-code") << 2;
        QTest::newRow("gantt") << 3;
    }

    void printsOnePagePdf()
    {
        QFETCH(int, mode);
        CKorimoDoc doc;
        doc.DeleteContents(45000.0);
        // Forty works in one chain: work i runs from day 3i to 3i + 3 and from node i + 1 to node
        // i + 2, so the last one ends on day 120 at node 41. The rows cycle through 0 to 4. Even a
        // plan this long has to fit on a single page.
        for (int i = 0; i < 40; ++i) {
            CGongZuo &work = doc.m_works.append();
            work.m_strName = "W" + std::to_string(i);
            work.m_nDuration = 3;
            work.m_nEarlyStart = 3 * i;
            work.m_nEarlyFinish = 3 * i + 3;
            work.m_nStartNode = i + 1;
            work.m_nEndNode = i + 2;
            work.m_nRow = i % 5;
        }
        ViewSettings settings;
        settings.m_nDisplayMode = mode;
        QTemporaryDir dir;
        CPrintSetup setup;
        QPrinter &printer = setup.printer();
        // The format and the file name must be set before PrintPage, which draws to whatever
        // output the printer has at that moment.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        QVERIFY(PrintPage(printer, doc, settings));

        // The file is read as soon as PrintPage returns, so the PDF has to be finished by then,
        // not merely started.
        QFile file(printer.outputFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(PdfPageCount(pdf), 1);
    }

    // Searches the text extracted from the PDF, which shows that the Chinese names are stored as
    // readable characters and not only as shapes.
    void printedPdfTextReadsBackAsDrawn()
    {
        CKorimoDoc doc;
        doc.DeleteContents(45000.0);
        doc.m_strProject = "综合办公楼";
        const char *names[] = {"施工准备", "土方开挖", "一层柱墙", "门窗安装"};
        int start = 0;
        for (const char *name : names) {
            CGongZuo &work = doc.m_works.append();
            work.m_strName = name;
            work.m_nDuration = 4;
            work.m_nEarlyStart = start;
            // Also moves start on to the next work, so the early start must be assigned first. The
            // four works run 0-4, 4-8, 8-12 and 12-16.
            work.m_nEarlyFinish = start += 4;
        }
        ViewSettings settings;
        settings.m_nDisplayMode = 3; // Gantt: one name per table row
        QTemporaryDir dir;
        CPrintSetup setup;
        QPrinter &printer = setup.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        QVERIFY(PrintPage(printer, doc, settings));

        const PdfText read = ReadPdfText(printer.outputFileName());
        // Checked first so that a failed extraction reports its own error instead of looking like
        // a missing name.
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        for (const char *name : names)
            QVERIFY2(read.text.contains(QString::fromUtf8(name)), name);
        QVERIFY(read.text.contains(QStringLiteral("综合办公楼")));
        QVERIFY(read.text.contains(QStringLiteral("总工期")));
    }

    void printCommandPrintsOnePage()
    {
        CKorimoDoc doc;
        doc.DeleteContents(45000.0);
        CKorimoView view(doc);
        QTemporaryDir dir;
        // This is the view's own printer, taken by reference, so the print command writes to the
        // file named here.
        QPrinter &printer = view.printSetup().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("command.pdf")));

        onModal<QPrintDialog>([](QPrintDialog &dialog) { dialog.reject(); });
        // The command counts as handled even when the dialog is cancelled.
        QVERIFY(view.OnCommand(korimo::cmd::ID_FILE_PRINT));
        QVERIFY(!QFile::exists(printer.outputFileName())); // cancelled: nothing printed

        // The first answer was used up by the cancelled dialog, so a second one is armed for the
        // next command.
        onModal<QPrintDialog>(
            [](QPrintDialog &dialog) { QMetaObject::invokeMethod(&dialog, "accept"); });
        QVERIFY(view.OnCommand(korimo::cmd::ID_FILE_PRINT));
        QCOMPARE(PdfPageCount(readAll(printer.outputFileName())), 1);
    }

    void previewShowsOnePage()
    {
        CKorimoDoc doc;
        doc.DeleteContents(45000.0);
        CKorimoView view(doc);
        // Stays -1 if the action never reads the preview, which the comparison at the end then
        // reports. Capturing it by reference is possible because the command returns only after
        // the dialog has closed.
        int pages = -1;
        onModal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog &dialog) {
            auto *preview = dialog.findChild<QPrintPreviewWidget *>();
            QVERIFY(preview);
            pages = preview->pageCount();
            dialog.reject();
        });
        QVERIFY(view.OnCommand(korimo::cmd::ID_FILE_PRINT_PREVIEW));
        QCOMPARE(pages, 1);
    }

    void printSetupResizesThePageWhicheverButtonClosesIt()
    {
        CKorimoDoc doc;
        CKorimoView view(doc);
        // A paper chosen in the printer's own settings shows once print setup has run.
        view.printSetup().printer().setPageSize(QPageSize(QPageSize::A3));
        // Even a rejected dialog leads to the paper being read again, and the scroll area then
        // follows the new paper at zoom 1.
        onModal<QPageSetupDialog>([](QPageSetupDialog &dialog) { dialog.reject(); });
        QVERIFY(view.OnCommand(korimo::cmd::ID_FILE_PRINT_SETUP));
        QCOMPARE(view.paper(), (PaperSize{420, 297}));
        QCOMPARE(view.scrollSize(),
                 ScrollSize(PaperSize{420, 297}, 1, view.resolutionX(), view.resolutionY()));
    }

    void unwritablePrinterFails()
    {
        CKorimoDoc doc;
        CPrintSetup setup;
        setup.printer().setOutputFormat(QPrinter::PdfFormat);
        setup.printer().setOutputFileName(QStringLiteral("/nonexistent-dir/print.pdf"));
        // A file that cannot be created must come back as false from PrintPage, the only sign of
        // failure the caller gets here.
        QVERIFY(!PrintPage(setup.printer(), doc, ViewSettings{}));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
