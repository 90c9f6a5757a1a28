// A node drag keeps the view's index of the works and moves it with the rows: every
// step of the drag must show exactly what a view that never saw the old rows shows.
#include "core/analysis/network_analysis.h"
#include "core/drawing/page_geometry.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "gui/common/document_history.h"
#include "gui/view/korimo_view.h"
#include "view_pointer.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <cstdint>
#include <optional>

using namespace korimo;

namespace {

QImage painted(CKorimoView &view)
{
    return view.viewport()->grab().toImage();
}

// The end node nearest the page's top left corner, past the project's first days.
std::optional<std::size_t> nodeToDrag(const CKorimoDoc &doc)
{
    std::optional<std::size_t> best;
    const auto distance = [&](std::size_t i) {
        return std::int64_t{doc.m_works[i].m_nRow} * 10 + doc.m_works[i].m_nEarlyFinish;
    };
    for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
        const CGongZuo &work = doc.m_works[i];
        if (work.m_nRow >= 1 && work.m_nEarlyFinish >= 3 &&
            (!best || distance(i) < distance(*best)))
            best = i;
    }
    return best;
}

// At zoom 4, where the window holds a few rows only.
void showView(CKorimoView &view)
{
    for (int i = 1; i < 4; ++i)
        view.OnZoomIn();
    view.resize(1200, 850);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

} // namespace

class TestViewNodeDrag : public QObject
{
    Q_OBJECT

private slots:
    void everyStepShowsAsInAFreshView()
    {
        CKorimoDoc doc;
        GenerateProject(doc, 300, 4);
        AnalyseNetwork(doc);
        CDocumentHistory history(doc);
        CKorimoView view(history);
        showView(view);

        const std::optional<std::size_t> work = nodeToDrag(doc);
        QVERIFY(work);
        const std::int32_t node = doc.m_works[*work].m_nEndNode;
        const std::int64_t x =
            std::int64_t{ScreenScale(doc.m_nDateInterval)} * doc.m_works[*work].m_nEarlyFinish;
        const std::int64_t y = std::int64_t{1000} * doc.m_works[*work].m_nRow;
        // The page's top left corner in the window, the node in sight.
        view.horizontalScrollBar()->setValue(0);
        view.verticalScrollBar()->setValue(0);
        QVERIFY(view.viewport()->rect().contains(clientPixelOf(view, x, y)));
        const QImage before = painted(view);
        QWidget *area = view.viewport();
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, x, y), Qt::NoButton);
        QCOMPARE(area->cursor().shape(), Qt::SizeAllCursor);
        sendMouse(area, QEvent::MouseButtonPress, clientPixelOf(view, x, y), Qt::LeftButton);
        for (const std::int64_t down : {1000, 2000, -1000}) {
            // Half a row further, clear of rounding to pixels.
            sendMouse(area, QEvent::MouseMove, clientPixelOf(view, x, y + down + 500),
                      Qt::LeftButton);
            const std::int64_t row = (y + down) / 1000;
            QCOMPARE(doc.m_works[*work].m_nRow, row);
            QCOMPARE(doc.m_works[*work].m_nEndNode, node);
            const QImage step = painted(view);
            CKorimoView fresh(doc);
            showView(fresh);
            fresh.horizontalScrollBar()->setValue(0);
            fresh.verticalScrollBar()->setValue(0);
            QCOMPARE(step, painted(fresh));
            QVERIFY2(step != before, "the dragged node is not in sight");
        }
        // Four rows on, beyond every row the works at the node reached before, the
        // pointer finds the node where it now is.
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, x, y + 4500), Qt::LeftButton);
        QCOMPARE(doc.m_works[*work].m_nRow, y / 1000 + 4);
        sendMouse(area, QEvent::MouseButtonRelease, clientPixelOf(view, x, y + 4500), Qt::NoButton);
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, x + 1000, y), Qt::NoButton);
        QVERIFY(area->cursor().shape() != Qt::SizeAllCursor);
        sendMouse(area, QEvent::MouseMove, clientPixelOf(view, x, y + 4000), Qt::NoButton);
        QCOMPARE(area->cursor().shape(), Qt::SizeAllCursor);
    }
};

QTEST_MAIN(TestViewNodeDrag)
#include "tst_view_node_drag.moc"
