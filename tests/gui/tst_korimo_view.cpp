/*
 * Exercises the drawing view alone, with a document built in memory and no main window around it.
 * The tests show the view, send it commands or mouse events at positions converted from logical
 * units to pixels, and compare the document, the view settings, the scroll bars or the pixels on
 * screen. Most of them share the small network made by fillNetwork, whose modified flag is cleared
 * at the end so that a later change stands out. Painting is asynchronous in Qt, so checks on it
 * either wait with QTRY or pump the event loop first.
 */
#include "core/drawing/page_geometry.h"
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/dialogs/display_dlg.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "gui/view/korimo_view.h"
#include "view_pointer.h"

#include <QLineEdit>
#include <QTimer>

#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace korimo;

namespace cmd = korimo::cmd;

namespace {

// Counts the paints the view's drawing area receives.
class PaintCounter : public QObject
{
public:
    // The filter sits on the widget passed in. Tests pass the viewport, since a scroll area paints
    // its content there and not on itself.
    explicit PaintCounter(QWidget *target) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint go on to the widget; true would swallow it and leave the
        // area undrawn.
        return false;
    }
};

// An analysed three-work network: A (1 -> 2, row 0), B (2 -> 3, row 0), C (1 -> 3, row 2).
void fillNetwork(CKorimoDoc &doc)
{
    doc.DeleteContents(45000.0);
    doc.m_strProject = "view test";
    // C ends at node 4, which neither A nor B touches, so moving node 2 must leave it alone. A
    // ends and B starts at node 2, so that move has to change both.
    const struct
    {
        const char *name;
        int duration, earlyStart, earlyFinish, startNode, endNode, startRow, row;
    } works[] = {
        {"A", 5, 0, 5, 1, 2, 0, 0},
        {"B", 5, 5, 10, 2, 3, 0, 0},
        {"C", 4, 0, 4, 1, 4, 0, 2},
    };
    for (const auto &w : works) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = w.name;
        work.m_nDuration = w.duration;
        work.m_nEarlyStart = w.earlyStart;
        work.m_nEarlyFinish = w.earlyFinish;
        // Late dates equal the early ones, so none of the works has any float.
        work.m_nLateFinish = w.earlyFinish;
        work.m_nLateStart = w.earlyStart;
        work.m_nStartNode = w.startNode;
        work.m_nEndNode = w.endNode;
        work.m_nStartRow = w.startRow;
        work.m_nRow = w.row;
    }
    doc.m_works[2].m_strPredecessors = "";
    doc.m_works[1].m_strPredecessors = "A";
    doc.m_works[1].m_strFinalPred = "A";
    // Matches the early finish of B, the last work to end.
    doc.m_nTotalDuration = 10;
    // Comes last, so that a modified flag seen later stems from the test and not from this setup.
    doc.SetModifiedFlag(false);
}

} // namespace

class TestKorimoView : public QObject
{
    Q_OBJECT

private slots:
    void scrollableSizeFollowsPaperAndZoom()
    {
        CKorimoDoc doc;
        CKorimoView view(doc);
        const PixelSize expected =
            ScrollSize(kDefaultPaper, 1, view.resolutionX(), view.resolutionY());
        QCOMPARE(view.scrollSize(), expected);
        // The literal size holds only at 96 dpi; on other screens just the comparison with
        // ScrollSize counts.
        if (view.resolutionX() == 96 && view.resolutionY() == 96)
            QCOMPARE(view.scrollSize(), (PixelSize{1097, 768}));

        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The scroll range is the page size less what the window already shows. The viewport gets
        // its final size only once shown, hence the wait above.
        QCOMPARE(view.horizontalScrollBar()->maximum(),
                 expected.m_nWidth - view.viewport()->width());
        QCOMPARE(view.verticalScrollBar()->maximum(),
                 expected.m_nHeight - view.viewport()->height());

        QVERIFY(view.OnCommand(cmd::ID_VIEW_ZOOM_IN));
        QCOMPARE(view.settings().m_nZoom, std::int16_t{2});
        QCOMPARE(view.scrollSize(),
                 ScrollSize(kDefaultPaper, 2, view.resolutionX(), view.resolutionY()));
        // Zoom 2 gives exactly twice the width of zoom 1: at 96 dpi 2 * 1097 = 2194 pixels, less
        // the viewport.
        QCOMPARE(view.horizontalScrollBar()->maximum(),
                 2 * expected.m_nWidth - view.viewport()->width());
    }

    void zoomStaysBetweenOneAndSixteenAndAlwaysRepaints()
    {
        CKorimoDoc doc;
        CKorimoView view(doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        PaintCounter paints(view.viewport());

        view.OnZoomOut();
        QCOMPARE(view.settings().m_nZoom, std::int16_t{1});
        QTRY_VERIFY(paints.count > 0); // recomputed and repainted even at the bottom

        // Twenty steps from 1 would lead to 21, so the last five have to be ignored.
        for (int i = 0; i < 20; ++i)
            view.OnZoomIn();
        QCOMPARE(view.settings().m_nZoom, std::int16_t{16});
        QCOMPARE(view.scrollSize(),
                 ScrollSize(kDefaultPaper, 16, view.resolutionX(), view.resolutionY()));
        view.OnZoomOut();
        // One step back gives 15, which shows that the ignored steps were not remembered.
        QCOMPARE(view.settings().m_nZoom, std::int16_t{15});
    }

    void modeSwitchRepaintsOnlyWhenItChanges()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        CKorimoView view(doc);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Handles paints still pending from the show; otherwise they would be counted below as
        // repaints.
        QCoreApplication::processEvents();
        PaintCounter paints(view.viewport());

        // Double code is the mode already in force, so the command is accepted but must not cause
        // a paint.
        QVERIFY(view.OnCommand(cmd::ID_VIEW_DOUBLE_CODE));
        // A wrongly requested repaint would only be queued, so the queue is run before zero is
        // believed.
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);

        // Each entry differs from the mode before it, and the last returns to the starting mode,
        // so each switch must repaint.
        const std::pair<int, DisplayMode> switches[] = {
            {cmd::ID_VIEW_SINGLE_CODE, DisplayMode::SingleCode},
            {cmd::ID_VIEW_GANTT, DisplayMode::Gantt},
            {cmd::ID_VIEW_DOUBLE_CODE, DisplayMode::DoubleCode},
        };
        for (const auto &[id, mode] : switches) {
            paints.count = 0;
            QVERIFY(view.OnCommand(id));
            QCOMPARE(view.settings().m_nDisplayMode, static_cast<std::int32_t>(mode));
            // The repaint is delivered later by the event loop, so this waits for it.
            QTRY_VERIFY(paints.count > 0);
        }
        // The last switch went back to double code, so the Gantt command is available but not
        // ticked.
        korimo::CCommandState state;
        QVERIFY(view.commandState(cmd::ID_VIEW_GANTT, state));
        QVERIFY(state.enabled && !state.checked);
        QVERIFY(!view.OnCommand(cmd::ID_WORK_ANALYSE)); // not the view's
    }

    void dragMovesEndNodeToTruncatedRow_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("scroll");
        QTest::newRow("zoom 1") << 1 << QPoint();
        // A zoom and a scroll offset together show that mouse positions are converted back through
        // both.
        QTest::newRow("zoom 3, scrolled") << 3 << QPoint(150, 60);
    }

    void dragMovesEndNodeToTruncatedRow()
    {
        QFETCH(int, zoom);
        QFETCH(QPoint, scroll);
        CKorimoDoc doc;
        fillNetwork(doc);
        CKorimoView view(doc);
        // The view starts at zoom 1, so the loop runs zoom - 1 times: not at all for 1, twice for
        // 3.
        for (int i = 1; i < zoom; ++i)
            view.OnZoomIn();
        view.resize(1200, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.horizontalScrollBar()->setValue(scroll.x());
        view.verticalScrollBar()->setValue(scroll.y());
        // setValue() clamps to the scroll range without complaint, so this makes sure that the
        // wanted offset was really reached.
        QCOMPARE(view.horizontalScrollBar()->value(), scroll.x());
        QSignalSpy modified(&view, &CKorimoView::documentModified);
        QWidget *area = view.viewport();
        const int scale = ScreenScale(doc.m_nDateInterval); // 200 units a day

        // Node 2 (end of A, start of B) sits at day 5, row 0.
        const QPoint node = clientPixelOf(view, 5 * scale, 0);
        // No button is held here: the cursor shape alone tells that the view found the node.
        sendMouse(area, QEvent::MouseMove, node, Qt::NoButton);
        QCOMPARE(area->cursor().shape(), Qt::SizeAllCursor);
        sendMouse(area, QEvent::MouseButtonPress, node, Qt::LeftButton);

        // 1900 units down is 100 above row 2: the truncated row is 1.
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, 5 * scale, 1900), Qt::LeftButton);
        sendMouse(area, QEvent::MouseButtonRelease, clientPixelOf(view, 5 * scale, 1900),
                  Qt::NoButton);

        QCOMPARE(doc.m_works[0].m_nRow, 1);      // A ends at node 2
        QCOMPARE(doc.m_works[1].m_nStartRow, 1); // B starts there
        QCOMPARE(doc.m_works[1].m_nRow, 0);      // B's end node stays
        QCOMPARE(doc.m_works[2].m_nRow, 2);
        QVERIFY(doc.IsModified());
        // The signal may come once for a move or again at the release, so only a lower limit is
        // checked.
        QVERIFY(modified.count() >= 1);
        QVERIFY(area->cursor().shape() != Qt::SizeAllCursor);

        // Away from any node the normal cursor shows and nothing moves.
        doc.SetModifiedFlag(false);
        // Day 7 lies between the nodes at days 5 and 10, and 500 is halfway between rows 0 and 1,
        // so no node is near.
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, 7 * scale, 500), Qt::NoButton);
        QVERIFY(area->cursor().shape() != Qt::SizeAllCursor);
        sendMouse(area, QEvent::MouseButtonPress, clientPixelOf(view, 7 * scale, 500),
                  Qt::LeftButton);
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, 7 * scale, 3000), Qt::LeftButton);
        sendMouse(area, QEvent::MouseButtonRelease, clientPixelOf(view, 7 * scale, 3000),
                  Qt::NoButton);
        QVERIFY(!doc.IsModified());
    }

    void otherModesIgnoreTheMouse()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        CKorimoView view(doc);
        view.resize(1200, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.OnGanttChart();
        QWidget *area = view.viewport();
        // The place where node 2 would be in double code, so only the mode can explain that
        // nothing happens.
        const QPoint node = clientPixelOf(view, 5 * ScreenScale(doc.m_nDateInterval), 0);
        sendMouse(area, QEvent::MouseMove, node, Qt::NoButton);
        QVERIFY(area->cursor().shape() != Qt::SizeAllCursor);
        sendMouse(area, QEvent::MouseButtonPress, node, Qt::LeftButton);
        sendMouse(area, QEvent::MouseMove, node + QPoint(0, 200), Qt::LeftButton);
        sendMouse(area, QEvent::MouseButtonRelease, node + QPoint(0, 200), Qt::NoButton);
        QCOMPARE(doc.m_works[0].m_nRow, 0);
        QVERIFY(!doc.IsModified());
    }

    void scrolledWindowShowsWhatAFreshPaintShows()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        doc.m_works[2].m_nRow = 9; // something further down the page
        // Zooming in makes the page larger than the 420 by 300 window, so the scroll offsets used
        // below are within range. The lambda returns nothing because QVERIFY leaves it with a bare
        // return.
        const auto shownAt = [&doc](CKorimoView &view, QPoint scroll) {
            view.OnZoomIn();
            view.resize(420, 300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.horizontalScrollBar()->setValue(scroll.x());
            view.verticalScrollBar()->setValue(scroll.y());
            QCoreApplication::processEvents();
        };
        // What the screen holds, not a fresh paint as QWidget::grab would make.
        const auto onScreen = [](CKorimoView &view) {
            QWidget *area = view.viewport();
            // The grab is taken from the view's window, so the viewport's offset inside the view
            // has to be added to leave out frame and scroll bars.
            const QPoint at = area->mapTo(&view, QPoint(0, 0));
            return view.windowHandle()
                ->screen()
                ->grabWindow(view.winId(), at.x(), at.y(), area->width(), area->height())
                .toImage();
        };

        CKorimoView scrolled(doc);
        shownAt(scrolled, {0, 0});
        // Painting after each small step lets errors in reused pixels build up. The last step ends
        // at (444, 276), where the fresh view goes in one jump.
        for (int step = 1; step <= 12; ++step) {
            scrolled.horizontalScrollBar()->setValue(step * 37);
            scrolled.verticalScrollBar()->setValue(step * 23);
            QCoreApplication::processEvents();
        }
        CKorimoView fresh(doc);
        shownAt(fresh, {12 * 37, 12 * 23});
        QCOMPARE(onScreen(scrolled), onScreen(fresh));

        // A change shown through OnUpdate is drawn anew, scrolled or not.
        doc.m_works[2].m_nRow = 7;
        // The model was changed directly, so the view has to be told.
        scrolled.OnUpdate();
        // Scrolls five pixels further before the repaint is handled, so old pixels that were
        // merely shifted would show up in the comparison.
        scrolled.verticalScrollBar()->setValue(12 * 23 + 5);
        QCoreApplication::processEvents();
        CKorimoView changed(doc);
        shownAt(changed, {12 * 37, 12 * 23 + 5});
        QCOMPARE(onScreen(scrolled), onScreen(changed));
    }

    void aNodeDragIsOneUndoStep()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        // The view is built on the history and not on the bare document, so its edits can be
        // undone.
        CDocumentHistory history(doc);
        CKorimoView view(history);
        view.resize(1200, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget *area = view.viewport();
        const int scale = ScreenScale(doc.m_nDateInterval);
        // A full copy of the works, so the check after undo covers whatever their comparison
        // covers and not only the rows.
        const std::vector<CGongZuo> before(doc.m_works.begin(), doc.m_works.end());

        const QPoint node = clientPixelOf(view, 5 * scale, 0);
        sendMouse(area, QEvent::MouseMove, node, Qt::NoButton);
        sendMouse(area, QEvent::MouseButtonPress, node, Qt::LeftButton);
        // The drag passes through rows 1, 3 and 2, going back up at the end, so only the last
        // position may count.
        for (int y : {1500, 3500, 2500})
            sendMouse(area, QEvent::MouseMove, clientPixelOf(view, 5 * scale, y), Qt::LeftButton);
        sendMouse(area, QEvent::MouseButtonRelease, clientPixelOf(view, 5 * scale, 2500),
                  Qt::NoButton);
        QCOMPARE(doc.m_works[0].m_nRow, 2);
        QCOMPARE(doc.m_works[1].m_nStartRow, 2);

        // Three moves, one step; its undo puts the node back where the drag found it.
        QCOMPARE(history.stack().count(), 1);
        QCOMPARE(history.stack().undoText(), QStringLiteral("移动节点"));
        history.stack().undo();
        QVERIFY(std::equal(before.begin(), before.end(), doc.m_works.begin()));
        // Undoing the only step also clears the modified flag, and redo sets it again.
        QVERIFY(!doc.IsModified());
        history.stack().redo();
        QCOMPARE(doc.m_works[0].m_nRow, 2);
        QVERIFY(doc.IsModified());
    }

    void dialogCommandsEditTheViewAndTheDocument()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        CKorimoView view(doc);
        QSignalSpy modified(&view, &CKorimoView::documentModified);

        // "显示设置" shows the left margin 600 larger than the view keeps it.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CDisplayDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *left = dialog->findChild<QLineEdit *>(QStringLiteral("left"));
            QCOMPARE(left->text(), QStringLiteral("800"));
            left->setText(QStringLiteral("1600"));
            dialog->accept();
        });
        QVERIFY(view.OnCommand(cmd::ID_DISPLAY_SETTINGS));
        // 1600 typed less the 600 of the display gives 1000; in the same way the 800 shown at
        // first stood for 200.
        QCOMPARE(view.settings().m_nLeftMargin, std::int16_t{1000});
        QCOMPARE(modified.count(), 1);

        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CProjectDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(QStringLiteral("工程名称"))
                ->setText(QStringLiteral("新名"));
            dialog->accept();
        });
        // Cleared so that the flag checked below can come only from the project dialog.
        doc.SetModifiedFlag(false);
        QVERIFY(view.OnCommand(cmd::ID_PROJECT_PROPERTIES));
        QCOMPARE(doc.m_strProject, std::string("新名"));
        QVERIFY(doc.IsModified());
        // The spy counts on from the display dialog: one signal for each accepted dialog.
        QCOMPARE(modified.count(), 2);
    }

    void paintsThePageThroughTheDrawings()
    {
        CKorimoDoc doc;
        fillNetwork(doc);
        CKorimoView view(doc);
        view.resize(1200, 850);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.viewport()->grab().toImage();
        // Saves the picture for viewing only when the environment variable names a directory; the
        // checks do not depend on it.
        if (const QByteArray out = qgetenv("KORIMO_GRAB_DIR"); !out.isEmpty())
            QVERIFY(image.save(QString::fromLocal8Bit(out) + QStringLiteral("/view.png")));

        // The page frame's left edge lies where the margin ends (within a pixel of
        // rounding), white page on both sides of it, the grey surround beyond the page.
        const QPoint frameCorner = clientPixelOf(view, -2000, -2000);
        // Halfway down the image the scan meets the vertical edge well away from the frame's
        // corner.
        const int midY = image.height() / 2;
        int frameX = -1;
        // Tries three columns around the computed one and keeps the last black one; -1 remains if
        // there is none.
        for (int x = frameCorner.x() - 1; x <= frameCorner.x() + 1; ++x)
            frameX = image.pixelColor(x, midY) == QColor(Qt::black) ? x : frameX;
        QVERIFY2(frameX >= 0, "no frame line near the margin");
        // Three pixels to either side is clear of the line itself and its rounding.
        QCOMPARE(image.pixelColor(frameX - 3, midY), QColor(Qt::white));
        QCOMPARE(image.pixelColor(frameX + 3, midY), QColor(Qt::white));
        const PixelSize page = view.scrollSize();
        // Checked only if the window is wider than the page; otherwise no surround is visible to
        // its right.
        if (page.m_nWidth + 2 < image.width())
            QVERIFY(image.pixelColor(page.m_nWidth + 1, 10) != QColor(Qt::white));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < std::min(image.width(), page.m_nWidth); ++x)
                inked += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));
    }
};

// Creates the QApplication and runs the private slots. The moc file is included below because the
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestKorimoView)
#include "tst_korimo_view.moc"
