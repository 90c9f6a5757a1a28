// The view keeps the index of the works from paint to paint: an edit that changes
// what a work links to, keeping the number of works, must show at the next paint
// exactly as a view that never painted the old works shows it.
#include "core/analysis/network_analysis.h"
#include "core/editing/work_edit.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "gui/common/document_history.h"
#include "gui/view/korimo_view.h"

#include <QImage>
#include <QTest>

#include <cstdint>
#include <optional>

using namespace korimo;

namespace {

QImage painted(CKorimoView &view)
{
    return view.viewport()->grab().toImage();
}

// The work nearest the page's top left corner that does not start the project, and
// another one without predecessors that it does not wait for yet: the new dummy
// arrow ends in sight.
struct LinkChoice
{
    std::size_t m_nWork = 0;
    std::size_t m_nNewPredecessor = 0;
};

std::optional<LinkChoice> chooseLink(const CKorimoDoc &doc)
{
    std::optional<std::size_t> work;
    const auto distance = [&](std::size_t i) {
        return std::int64_t{doc.m_works[i].m_nStartRow} * 10 + doc.m_works[i].m_nEarlyStart;
    };
    for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
        if (doc.m_works[i].m_nStartNode != 1 && (!work || distance(i) < distance(*work)))
            work = i;
    }
    if (!work)
        return std::nullopt;
    for (std::size_t j = doc.m_works.size(); j-- > 0;) {
        if (j != *work && doc.m_works[j].m_strPredecessors.empty())
            return LinkChoice{*work, j};
    }
    return std::nullopt;
}

} // namespace

class TestViewDrawingIndex : public QObject
{
    Q_OBJECT

private slots:
    void anEditShowsAtTheNextPaintAsInAFreshView()
    {
        CKorimoDoc doc;
        GenerateProject(doc, 300, 4);
        AnalyseNetwork(doc);
        CDocumentHistory history(doc);
        CKorimoView view(history);
        view.resize(1200, 850);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage before = painted(view);

        const std::optional<LinkChoice> link = chooseLink(doc);
        QVERIFY(link);
        WorkEdit edit = WorkEditOf(doc.m_works[link->m_nWork]);
        edit.m_strPredecessors += "," + doc.m_works[link->m_nNewPredecessor].m_strName;
        const std::size_t works = doc.m_works.size();
        QVERIFY(history.perform(history.editor().modifyWork(link->m_nWork, edit), nullptr));
        QCOMPARE(doc.m_works.size(), works);

        const QImage after = painted(view);
        CKorimoView fresh(doc);
        fresh.resize(1200, 850);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(after, painted(fresh));
        QVERIFY2(after != before, "the new dummy arrow is not in sight");
    }
};

QTEST_MAIN(TestViewDrawingIndex)
#include "tst_view_drawing_index.moc"
