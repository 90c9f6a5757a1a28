// The view, printing and picture export of a drawing laid out over several sheets.
#include "core/drawing/sheet_layout.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "gui/canvas/page_renderer.h"
#include "gui/common/command_ids.h"
#include "gui/view/korimo_view.h"
#include "gui/view/picture_export.h"
#include "gui/view/printing.h"
#include "support/pdf_text.h"
#include "view_pointer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace korimo;
namespace cmd = korimo::cmd;

namespace {

// A chain of works, one a row, so the network needs several sheets one under the other.
void fillChain(CKorimoDoc &doc, int works)
{
    // Work i runs from 5i to 5i + 5 and from node i + 1 to node i + 2, so each work starts at the
    // node where the one before ends; work 20 takes 100 to 105 and nodes 21 to 22. Rows are set
    // here too, so no analysis has to run first.
    doc.m_nDateInterval = 1;
    doc.m_dtStart = OleDate::fromYmd({2025, 3, 3});
    for (int i = 0; i < works; ++i) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = "W" + std::to_string(i);
        work.m_nDuration = 5;
        work.m_nEarlyStart = 5 * i;
        work.m_nEarlyFinish = 5 * i + 5;
        work.m_nStartNode = i + 1;
        work.m_nEndNode = i + 2;
        work.m_nStartRow = i;
        work.m_nRow = i;
    }
}

// Sends one wheel event straight to the target, which has handled it when the call returns. A
// delta of 120 is one notch of a common mouse wheel.
void wheel(QWidget *target, QPoint pos, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(pos), target->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Each test makes its own document and its own view, settings or printer, so none depends on what
// another left. Positions are computed in drawing units, 2000 to the inch, and turned into pixels
// at the current resolution; after a zoom they must be computed again.
class TestSheetsView : public QObject
{
    Q_OBJECT

private slots:
    void sheetsStandOneUnderTheOtherAndSideBySide()
    {
        CKorimoDoc doc;
        fillChain(doc, 30);
        CKorimoView view(doc);
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const PixelSize sheet = view.scrollSize();
        QCOMPARE(view.totalSize(), sheet);

        view.SetPageMode(PageMode::Multi, 2);
        const SheetPlan &plan = view.sheetPlan();
        QCOMPARE(plan.m_nColumns, 2);
        QCOMPARE(plan.m_nRows, 3); // 30 rows, 13 a sheet
        QCOMPARE(view.scrollSize(), sheet);
        // Gaps lie only between sheets, none at the outer edge: two columns have one, three rows
        // have two.
        QCOMPARE(view.totalSize(), (PixelSize{2 * sheet.m_nWidth + kSheetGapPixels,
                                              3 * sheet.m_nHeight + 2 * kSheetGapPixels}));
        QCOMPARE(view.verticalScrollBar()->maximum(),
                 view.totalSize().m_nHeight - view.viewport()->height());

        // The gap between two sheets is not paper.
        view.horizontalScrollBar()->setValue(sheet.m_nWidth - 100);
        // Scrolled to 100 pixels before the first sheet's right edge, the window shows the gap
        // from x = 100 to 100 + kSheetGapPixels. The first probe is in its middle, the second 30
        // pixels inside the next sheet.
        const QImage shown = view.viewport()->grab().toImage();
        QCOMPARE(shown.pixelColor(100 + kSheetGapPixels / 2, 100), QColor(0xc0, 0xc0, 0xc0));
        QCOMPARE(shown.pixelColor(100 + kSheetGapPixels + 30, 300), QColor(Qt::white));

        view.SetPageMode(PageMode::Single, 2);
        QCOMPARE(view.totalSize(), sheet);
    }

    void ganttSheetsShowTheirBarsOnScreen()
    {
        // Each bar is clipped to its row's time area; the clip must not outlive the row.
        CKorimoDoc doc;
        fillChain(doc, 40);
        // Every bar starts at time 0, so the first one begins at the table's edge, inside the
        // strip of pixels read below.
        for (CGongZuo &work : doc.m_works) {
            work.m_nEarlyStart = 0;
            work.m_nEarlyFinish = 30;
        }
        CKorimoView view(doc);
        view.resize(1200, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetDisplayMode(DisplayMode::Gantt);
        view.SetPageMode(PageMode::Multi, 1);
        // Zooming moves the scroll bars, and the positions below count from the sheet's corner, so
        // both go back to 0 each time. Fit page comes last and stays in force for the partial
        // paint after the loop.
        for (const int command : {cmd::ID_VIEW_ZOOM_IN, cmd::ID_VIEW_FIT_PAGE}) {
            QVERIFY(view.OnCommand(command));
            view.horizontalScrollBar()->setValue(0);
            view.verticalScrollBar()->setValue(0);
            const QImage shown = view.viewport()->grab().toImage();
            // The first row's bar: black just right of the table, 1000 + 100 units down.
            const double perUnit = view.scrollSize().m_nWidth / 23388.0;
            // The sheet is 23388 units wide, so perUnit follows the zoom. At 96 pixels an inch it
            // is 0.048: y is 1400 * 0.048 = 67 and the strip runs from x = 206 to 239.
            const int y = static_cast<int>((200 + 1000 + 200) * perUnit);
            int black = 0;
            for (int x = static_cast<int>(4300 * perUnit); x < static_cast<int>(5000 * perUnit);
                 ++x)
                black += shown.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
            // More than three, so that one thin vertical line crossing the strip does not pass for
            // a bar.
            QVERIFY2(black > 3, qPrintable(QStringLiteral("zoom %1").arg(view.zoom())));
            // And the second row's number in the table.
            int ink = 0;
            const int y2 = static_cast<int>((200 + 1400 + 200) * perUnit);
            for (int x = static_cast<int>(200 * perUnit); x < static_cast<int>(800 * perUnit); ++x)
                ink += qGray(shown.pixel(x, y2)) < 128 ? 1 : 0;
            QVERIFY(ink > 0);
        }
        // Painting only a part of the window again (as when a dialog opens over it).
        QImage again(view.viewport()->size(), QImage::Format_RGB32);
        // Red shows up what is left unpainted and cannot be counted as black.
        again.fill(Qt::red);
        // The region has a hole from (300, 100) to (900, 600), so the clip is several rectangles.
        // The fitted sheet is at most about 1200 pixels wide, which keeps the strip left of x =
        // 257 and above y = 72, outside the hole.
        view.viewport()->render(
            &again, QPoint(), QRegion(QRect(0, 0, 1200, 900)) - QRegion(QRect(300, 100, 600, 500)));
        const double perUnit = view.scrollSize().m_nWidth / 23388.0;
        const int y = static_cast<int>((200 + 1000 + 200) * perUnit);
        int black = 0;
        for (int x = static_cast<int>(4300 * perUnit); x < static_cast<int>(5000 * perUnit); ++x)
            black += again.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
        QVERIFY(black > 3);
    }

    void ganttSheetsReplayedFromAPictureKeepTheirTable()
    {
        // The print preview records the page as a picture and replays it: a clip
        // switched off must not come back for the texts drawn after it.
        CKorimoDoc doc;
        fillChain(doc, 40);
        ViewSettings settings;
        settings.m_nDisplayMode = static_cast<std::int32_t>(DisplayMode::Gantt);
        settings.m_nPageMode = static_cast<std::int32_t>(PageMode::Multi);
        const PageSource source{doc, settings, kDefaultPaper};
        const SheetPlan plan = PlanFor(source, PageOutput::Print);
        QPicture picture;
        {
            // The block ends the recording: the painter's destructor finishes the picture, which
            // has to be complete before it is played.
            QPainter painter(&picture);
            RenderSheet(painter, source, plan, 0, 96, 96, PageOutput::Print);
        }
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            picture.play(&painter);
        }
        // Row numbers 2 and 30 in the table's first column.
        const double perUnit = 96 / 2000.0;
        // Row 2 lies at 1800 * 0.048 = 86 and row 30 at 13000 * 0.048 = 624, one near the top of
        // the table and one far down.
        for (const int row : {2, 30}) {
            const int y = static_cast<int>((200 + 1000 + 400 * (row - 1) + 200) * perUnit);
            int ink = 0;
            // Rows are 400 units apart, about 19 pixels, so four pixels up or down stay inside the
            // row and still meet digits that sit off the middle.
            for (int dy = -4; dy <= 4; ++dy) {
                for (int x = static_cast<int>(250 * perUnit); x < static_cast<int>(750 * perUnit);
                     ++x)
                    ink += qGray(image.pixel(x, y + dy)) < 160 ? 1 : 0;
            }
            QVERIFY2(ink > 0, qPrintable(QStringLiteral("row %1").arg(row)));
        }
    }

    void nodeOnALowerSheetDragsToTheRowUnderThePointer()
    {
        CKorimoDoc doc;
        fillChain(doc, 30);
        CKorimoView view(doc);
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetPageMode(PageMode::Multi, 1);
        const SheetPlan &plan = view.sheetPlan();
        QCOMPARE(plan.Count(), 3);
        // Work 20 ends in row 20, the eighth row of the second sheet.
        const CGongZuo &work = doc.m_works[20];
        const SheetFrame &sheet = plan.m_sheets[1];
        QCOMPARE(sheet.m_nFirstRow, 13);
        const double perUnit = view.resolutionX() / 2000.0;
        const int sheetTop = view.scrollSize().m_nHeight + kSheetGapPixels;
        // Pixel y, in the whole layout, of a row on the second sheet. Row 20 is 7 rows below the
        // sheet's first row, 13, so it lies 2200 + 7000 = 9200 units under the sheet's top.
        const auto pixelY = [&](int row) {
            return sheetTop +
                   static_cast<int>(std::lround(
                       static_cast<double>(200 + 2000 + 1000 * (row - sheet.m_nFirstRow)) *
                       perUnit));
        };
        const int x = static_cast<int>(std::lround(
            static_cast<double>(200 + 2000 + plan.m_nScale * work.m_nEarlyFinish) * perUnit));
        // Brings the node near (400, 300) in the window. A scroll bar stops at its limits, so the
        // values are read back instead of using those asked for.
        view.horizontalScrollBar()->setValue(std::max(0, x - 400));
        view.verticalScrollBar()->setValue(pixelY(20) - 300);
        const QPoint scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
        const QPoint at = QPoint(x, pixelY(20)) - scroll;
        sendMouse(view.viewport(), QEvent::MouseMove, at, Qt::NoButton);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::SizeAllCursor);
        sendMouse(view.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        // Two pixels past row 22, so the drop has to settle on the nearest row.
        const QPoint below = QPoint(x, pixelY(22) + 2) - scroll;
        sendMouse(view.viewport(), QEvent::MouseMove, below, Qt::LeftButton);
        sendMouse(view.viewport(), QEvent::MouseButtonRelease, below, Qt::NoButton);
        // Node 22 ends work 20 and starts work 21, so the drag has to write the row in both; one
        // alone would leave them disagreeing about where the node is.
        QCOMPARE(doc.m_works[20].m_nRow, 22);
        QCOMPARE(doc.m_works[21].m_nStartRow, 22);
        QVERIFY(doc.IsModified());
    }

    void fitCommandsAndZoomKeepTheirPoint()
    {
        CKorimoDoc doc;
        fillChain(doc, 30);
        CKorimoView view(doc);
        view.resize(700, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const PixelSize atOne = view.scrollSize();

        QVERIFY(view.OnCommand(cmd::ID_VIEW_FIT_WIDTH));
        // Within one step of the resolution (a whole pixel per inch), never wider.
        QVERIFY(view.scrollSize().m_nWidth <= view.viewport()->width());
        // One pixel per inch changes the width by 23388 / 2000, about 12 pixels; 15 leaves room
        // for rounding.
        QVERIFY(view.scrollSize().m_nWidth >= view.viewport()->width() - 15);
        QVERIFY(view.zoom() < 1.0);
        QVERIFY(view.OnCommand(cmd::ID_VIEW_FIT_PAGE));
        QVERIFY(view.scrollSize().m_nWidth <= view.viewport()->width() + 1);
        QVERIFY(view.scrollSize().m_nHeight <= view.viewport()->height() + 1);
        // Zoom out goes no lower than a fitted zoom; zoom in returns to whole steps.
        const double fitted = view.zoom();
        QVERIFY(view.OnCommand(cmd::ID_VIEW_ZOOM_OUT));
        QCOMPARE(view.zoom(), fitted);
        QVERIFY(view.OnCommand(cmd::ID_VIEW_ZOOM_IN));
        QCOMPARE(view.zoom(), 1.0);
        QCOMPARE(view.scrollSize(), atOne);

        // Zoom in keeps the point at the window's centre: at zoom 2 it is twice as far.
        view.horizontalScrollBar()->setValue(100);
        view.verticalScrollBar()->setValue(80);
        const QPoint centre = view.viewport()->rect().center();
        QVERIFY(view.OnCommand(cmd::ID_VIEW_ZOOM_IN));
        QCOMPARE(view.settings().m_nZoom, std::int16_t{2});
        // With the centre at x = 340, say, the point is 440 from the left edge at zoom 1 and 880
        // at zoom 2, so the bar must stand at 540. Two pixels are allowed for rounding.
        QVERIFY(std::abs(view.horizontalScrollBar()->value() -
                         ((100 + centre.x()) * 2 - centre.x())) <= 2);
        QVERIFY(std::abs(view.verticalScrollBar()->value() -
                         ((80 + centre.y()) * 2 - centre.y())) <= 2);

        // Ctrl + wheel zooms about the pointer; the plain wheel only scrolls.
        const QPoint pointer(50, 60);
        const QPoint before(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
        wheel(view.viewport(), pointer, 120, Qt::ControlModifier);
        QCOMPARE(view.settings().m_nZoom, std::int16_t{3});
        // Distances grow by half from zoom 2 to 3. The product comes before the division, because
        // 3 / 2 alone is 1 in whole numbers.
        QVERIFY(std::abs(view.horizontalScrollBar()->value() -
                         ((before.x() + pointer.x()) * 3 / 2 - pointer.x())) <= 2);
        wheel(view.viewport(), pointer, -120, Qt::ControlModifier);
        QCOMPARE(view.settings().m_nZoom, std::int16_t{2});
        wheel(view.viewport(), pointer, -120, Qt::NoModifier);
        QCOMPARE(view.settings().m_nZoom, std::int16_t{2});
    }

    void choicesAreKeptPerUser()
    {
        // Declared before the store, so the directory is removed only after the store has written
        // its file.
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("korimo.ini")), QSettings::IniFormat);
        CKorimoDoc doc;
        {
            CKorimoView view(doc);
            view.setUserSettings(&store);
            QCOMPARE(view.settings().m_nPageMode, std::int32_t(PageMode::Single));
            view.SetPageMode(PageMode::Multi, 4);
            QVERIFY(view.OnCommand(cmd::ID_VIEW_ALL_PREDECESSORS));
            CCommandState state;
            QVERIFY(view.commandState(cmd::ID_VIEW_ALL_PREDECESSORS, state));
            QVERIFY(state.checked);
        }
        CKorimoView again(doc);
        // Handing over the store loads the choices. The first view is gone, so they can have come
        // only from there.
        again.setUserSettings(&store);
        QCOMPARE(again.settings().m_nPageMode, std::int32_t(PageMode::Multi));
        QCOMPARE(again.settings().m_nSheetsWide, std::int16_t{4});
        QVERIFY(again.settings().m_bShowAllPredecessors);
    }

    void printingPrintsEverySheetOrTheRange()
    {
        CKorimoDoc doc;
        fillChain(doc, 30);
        ViewSettings settings;
        settings.m_nPageMode = static_cast<std::int32_t>(PageMode::Multi);
        settings.m_nSheetsWide = 2;
        QTemporaryDir dir;
        CPrintSetup setup;
        QPrinter &printer = setup.printer();
        QCOMPARE(SheetCount(setup.paper(), doc, settings), 6);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
        QVERIFY(PrintPage(printer, doc, settings));
        QFile all(printer.outputFileName());
        QVERIFY(all.open(QIODevice::ReadOnly));
        QCOMPARE(PdfPageCount(all.readAll()), 6);

        printer.setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
        // The same printer goes on, now with a range. Both ends are included, so 2 to 3 gives two
        // pages.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QVERIFY(PrintPage(printer, doc, settings));
        QFile range(printer.outputFileName());
        QVERIFY(range.open(QIODevice::ReadOnly));
        QCOMPARE(PdfPageCount(range.readAll()), 2);
    }

    void picturesHoldAllSheetsOrOneFileEach()
    {
        CKorimoDoc doc;
        fillChain(doc, 30);
        ViewSettings settings;
        settings.m_nPageMode = static_cast<std::int32_t>(PageMode::Multi);
        QTemporaryDir dir;
        // Measured at the same 96 by 96 resolution that SavePicture gets, so sizes can be compared
        // to the pixel.
        const PixelSize sheet = ScrollSize(kDefaultPaper, 1, 96, 96);
        const QString whole = dir.filePath(QStringLiteral("whole.png"));
        QVERIFY(SavePicture(whole, PictureFormat::Png, doc, settings, kDefaultPaper, 96, 96));
        const QImage image(whole);
        QCOMPARE(image.width(), sheet.m_nWidth);
        QCOMPARE(image.height(), 3 * sheet.m_nHeight + 2 * kSheetGapPixels);

        const QString each = dir.filePath(QStringLiteral("each.png"));
        // With the last argument true each sheet goes to a numbered file of its own, from 1, with
        // no gap around it.
        QVERIFY(SavePicture(each, PictureFormat::Png, doc, settings, kDefaultPaper, 96, 96, true));
        for (int i = 1; i <= 3; ++i) {
            const QImage one(SheetPicturePath(each, i));
            QCOMPARE(one.size(), QSize(sheet.m_nWidth, sheet.m_nHeight));
        }
        QVERIFY(!QFile::exists(SheetPicturePath(each, 4)));
        // The number goes before the extension; the dot in the folder name must not be taken for
        // it.
        QCOMPARE(SheetPicturePath(QStringLiteral("/a.b/pic.bmp"), 2),
                 QStringLiteral("/a.b/pic-2.bmp"));
    }
};

QTEST_MAIN(TestSheetsView)
#include "tst_sheets_view.moc"
