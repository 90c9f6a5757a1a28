#include "core/drawing/double_code_network.h"
#include "core/drawing/draw.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/recording_canvas.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace korimo;

namespace {

using Kind = CRecordingCanvas::Kind;

struct ExpectedWork
{
    const char *name;
    int duration;
    const char *preds;
    const char *finalPred;
    int delay, es, ef, startNode, endNode, startRow, row, critical;
};

// A small analysed project, its computed fields set as the analysis leaves them.
//   A (1->2, critical) -> B (2->3, critical) -> D (3->5)
//   A -> C (2->4, delay 1, row 1) -> D by a dummy arrow, named twice
void fill(CKorimoDoc &doc, const std::vector<ExpectedWork> &works)
{
    doc.m_dtStart = OleDate::fromYmd({2005, 3, 1});
    doc.m_nDateInterval = 1;
    for (const ExpectedWork &w : works) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = w.name;
        work.m_nDuration = w.duration;
        work.m_strPredecessors = w.preds;
        work.m_strFinalPred = w.finalPred;
        work.m_nDelay = w.delay;
        work.m_nEarlyStart = w.es;
        work.m_nEarlyFinish = w.ef;
        work.m_nStartNode = w.startNode;
        work.m_nEndNode = w.endNode;
        work.m_nStartRow = w.startRow;
        work.m_nRow = w.row;
        work.m_bCritical = w.critical;
    }
}

const std::vector<ExpectedWork> kProject{
    {"A", 3, "", "", 0, 0, 3, 1, 2, 0, 0, 1},
    {"B", 2, "A", "A", 0, 3, 5, 2, 3, 0, 0, 1},
    {"C", 1, "A", "A", 1, 3, 5, 2, 4, 0, 1, 0},
    {"D", 2, "B,C，C,X", "B", 0, 5, 7, 3, 5, 0, 0, 0},
};

struct Drawn
{
    CKorimoDoc doc;
    ViewSettings settings;
    CRecordingCanvas canvas{CPoint{-200, -200}};

    explicit Drawn(const std::vector<ExpectedWork> &works, ViewSettings view = {}) : settings(view)
    {
        fill(doc, works);
        canvas.SelectFont(DrawingFont());
        DrawDoubleCodeChart(canvas, doc, ComputePageGeometry(kDefaultPaper, settings), settings,
                            400);
    }

    // Calls made after the time ruler moved the origin to the network's.
    template <typename T> std::vector<T> inNetwork(const std::vector<T> &all) const
    {
        std::vector<T> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](const T &item) {
            return item.origin == CPoint{-2200, -2200};
        });
        return out;
    }
};

TEST(DoubleCodeNetworkTest, NodesAreCirclesWithNumbersInListOrder)
{
    Drawn d(kProject);
    const auto ellipses = d.inNetwork(d.canvas.Ellipses());
    const std::vector<CRect> expected{
        {-200, -200, 200, 200},  {1000, -200, 1400, 200}, // A
        {1000, -200, 1400, 200}, {1800, -200, 2200, 200}, // B
        {1000, -200, 1400, 200}, {1800, 800, 2200, 1200}, // C
        {1800, -200, 2200, 200}, {2600, -200, 3000, 200}, // D
    };
    ASSERT_EQ(ellipses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ellipses[i].rect, expected[i]) << i;
        EXPECT_EQ(ellipses[i].pen, CPen{}) << i;
    }
    const auto texts = d.inNetwork(d.canvas.Texts());
    const auto endOfC =
        std::find_if(texts.begin(), texts.end(), [](const auto &t) { return t.text == "4"; });
    ASSERT_NE(endOfC, texts.end());
    EXPECT_EQ(endOfC->rect, (CRect{1800, 800, 2200, 1200}));
    EXPECT_EQ(endOfC->flags, 0x25u);
    EXPECT_EQ(endOfC->color, kBlack);
}

TEST(DoubleCodeNetworkTest, ArrowsPensAndZigzag)
{
    Drawn d(kProject);
    const auto red = d.canvas.LinesWithPen(kCriticalArrowPen);
    // A: shaft and head; B: shaft and head. Nothing else is red.
    ASSERT_EQ(red.size(), 6u);
    EXPECT_EQ(red[0].from, (CPoint{0, 0}));
    EXPECT_EQ(red[0].to, (CPoint{1200, 0}));
    EXPECT_EQ(red[1].from, (CPoint{900, -100}));
    EXPECT_EQ(red[1].to, (CPoint{1000, 0}));
    EXPECT_EQ(red[3].from, (CPoint{1200, 0}));
    EXPECT_EQ(red[3].to, (CPoint{2000, 0}));

    // C: zigzag from its start to ES + delay, then the arrow down to row 1.
    const auto pixels = d.canvas.Pixels();
    ASSERT_EQ(pixels.size(), 400u);
    EXPECT_EQ(pixels.front().at, (CPoint{1200, 0}));
    EXPECT_EQ(pixels[150].at, (CPoint{1350, 50}));
    EXPECT_EQ(pixels.back().at, (CPoint{1599, 1}));
    EXPECT_TRUE(d.canvas.HasLine({1600, 0}, {1600, 1000}));
    EXPECT_TRUE(d.canvas.HasLine({1600, 1000}, {2000, 1000}));

    // D: one dummy arrow per naming of C (twice), none for its final predecessor B,
    // none for the unknown X; each bends through the middle height 500.
    const auto dotted = d.canvas.LinesWithPen(kDummyArrowPen);
    ASSERT_EQ(dotted.size(), 10u);
    for (std::size_t i = 0; i < 10; i += 5) {
        EXPECT_EQ(dotted[i].from, (CPoint{2000, 1000}));
        EXPECT_EQ(dotted[i].to, (CPoint{2000, 500}));
        EXPECT_EQ(dotted[i + 3].from, (CPoint{1900, 300})); // head of an upward arrow
        EXPECT_EQ(dotted[i + 3].to, (CPoint{2000, 200}));
    }
    EXPECT_EQ(d.canvas.CurrentPen(), CPen{});
}

TEST(DoubleCodeNetworkTest, NameAndDurationCells)
{
    std::vector<ExpectedWork> works = kProject;
    works[1].name = "很长的工作名称"; // 7 x 240 wide, more than 800 - 400 of room
    Drawn d(works);
    const auto *a = d.canvas.FindText("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, (CRect{200, -500, 1000, -100}));
    EXPECT_EQ(a->flags, kTextCenter | kTextBottom | kTextSingleLine);
    EXPECT_EQ(a->color, kNetworkLabelColor);
    const auto *b = d.canvas.FindText("很长的工作名称");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, (CRect{1400, -500, 1800, -100}));
    EXPECT_EQ(b->flags, kTextCenter | kTextWordBreak);

    const auto texts = d.inNetwork(d.canvas.Texts());
    const auto duration = std::find_if(texts.begin(), texts.end(), [](const auto &t) {
        return t.text == "3" && t.rect.bottom == 340;
    });
    ASSERT_NE(duration, texts.end());
    EXPECT_EQ(duration->rect, (CRect{0, 0, 1200, 340}));
    EXPECT_EQ(duration->color, kNetworkLabelColor);
    EXPECT_EQ(d.canvas.CurrentTextColor(), kBlack);
}

TEST(DoubleCodeNetworkTest, ShowSwitchesOffLeaveOnlyArrowsAndNodes)
{
    ViewSettings quiet;
    quiet.m_bShowDuration = false;
    quiet.m_bShowWorkName = false;
    Drawn d(kProject, quiet);
    const auto texts = d.inNetwork(d.canvas.Texts());
    ASSERT_EQ(texts.size(), 8u); // two node numbers per work
    for (const auto &text : texts)
        EXPECT_EQ(text.rect.Width(), 400);
}

TEST(DoubleCodeNetworkTest, DrawingOrderPerWork)
{
    Drawn d({{"A", 3, "", "", 0, 0, 3, 1, 2, 0, 0, 0}});
    std::vector<Kind> kinds;
    bool inNetwork = false;
    for (const auto &entry : d.canvas.Order()) {
        if (entry.kind == Kind::Origin) {
            inNetwork = true;
            continue;
        }
        if (inNetwork)
            kinds.push_back(entry.kind);
    }
    const std::vector<Kind> expected{Kind::Line,    Kind::Line, Kind::Line,
                                     Kind::Ellipse, Kind::Text, Kind::Ellipse,
                                     Kind::Text,    Kind::Text, Kind::Text};
    EXPECT_EQ(kinds, expected);
}

TEST(DoubleCodeNetworkTest, HugeFileValuesStayBoundedAndDoNotOverflow)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    Drawn d({{"Z", 1, "", "", kMax, kMin, kMax, 1, 2, kMin, kMax, 1}});
    for (const auto &e : d.inNetwork(d.canvas.Ellipses())) {
        EXPECT_LT(std::abs(static_cast<long long>(e.rect.left)), 2'000'000);
        EXPECT_LT(std::abs(static_cast<long long>(e.rect.top)), 2'000'000);
    }
    // The zigzag stops at the page's right edge instead of running a million pixels.
    EXPECT_LE(d.canvas.Pixels().size(), 30'000u);
}

} // namespace

namespace {

std::vector<const CRecordingCanvas::Text *> textsCalled(const CRecordingCanvas &canvas,
                                                        const std::string &text)
{
    std::vector<const CRecordingCanvas::Text *> found;
    for (const auto &t : canvas.Texts())
        if (t.text == text)
            found.push_back(&t);
    return found;
}

} // namespace

// 标注时差: "TF/FF" under the duration of each non-critical work, in the duration's
// font and colour, once an analysis of the session has computed the floats.
TEST(DoubleCodeNetworkTest, FloatLabelsUnderNonCriticalWorks)
{
    ViewSettings floats;
    floats.m_bShowFloats = true;
    for (const bool known : {true, false}) {
        CKorimoDoc doc;
        fill(doc, kProject);
        doc.m_works[2].m_nTotalFloat = 2; // C
        doc.m_works[2].m_nFreeFloat = 1;
        doc.m_works[3].m_nTotalFloat = 3; // D
        doc.m_works[3].m_nFreeFloat = 3;
        doc.m_bFloatsKnown = known;
        CRecordingCanvas canvas{CPoint{-200, -200}};
        canvas.SelectFont(DrawingFont());
        DrawDoubleCodeChart(canvas, doc, ComputePageGeometry(kDefaultPaper, floats), floats, 400);
        const auto c = textsCalled(canvas, "2/1");
        const auto d = textsCalled(canvas, "3/3");
        if (!known) {
            EXPECT_TRUE(c.empty() && d.empty()) << "floats the file does not keep";
            continue;
        }
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(c[0]->rect, (CRect{1200, 1270, 2000, 1500}));
        EXPECT_EQ(d[0]->rect, (CRect{2000, 270, 2800, 500}));
        const auto duration = std::find_if(canvas.Texts().begin(), canvas.Texts().end(),
                                           [](const auto &t) { return t.text == "1"; });
        ASSERT_NE(duration, canvas.Texts().end()); // C's duration
        for (const auto *label : {c[0], d[0]}) {
            EXPECT_EQ(label->flags, kTextCell);
            EXPECT_EQ(label->color, kNetworkLabelColor);
            EXPECT_EQ(label->font, duration->font);
        }
        // The critical works A and B get none.
        EXPECT_TRUE(textsCalled(canvas, "0/0").empty());
    }
    Drawn plain(kProject);
    for (const auto &text : plain.canvas.Texts())
        EXPECT_EQ(text.text.find('/'), std::string::npos) << "off by default: " << text.text;
}

// 波形线表示自由时差: the horizontal run of every dummy is a wavy line; its vertical
// runs and head stay dotted.
TEST(DoubleCodeNetworkTest, WavyDummiesShowTheirHorizontalRunAsAWave)
{
    //   A (1->2, row 0, days 0..3), E (1->3, row 1, days 0..1), F after A and E (2->4);
    //   K (1->5, row 0, days 0..1), M after A and K (2->6): dummies E->F bend, K->M is level.
    const std::vector<ExpectedWork> works{
        {"A", 3, "", "", 0, 0, 3, 1, 2, 0, 0, 1},     {"E", 1, "", "", 0, 0, 1, 1, 3, 0, 1, 0},
        {"F", 2, "A,E", "A", 0, 3, 5, 2, 4, 0, 0, 1}, {"K", 1, "", "", 0, 0, 1, 1, 5, 0, 0, 0},
        {"M", 1, "A,K", "A", 0, 3, 4, 2, 6, 0, 0, 0},
    };
    ViewSettings wavy;
    wavy.m_bWavyFreeFloat = true;
    Drawn d(works, wavy);
    Drawn dotted(works);

    const auto pixels = d.canvas.Pixels();
    ASSERT_EQ(pixels.size(), 1600u); // two runs from x 400 to 1200
    EXPECT_EQ(pixels[0].at, (CPoint{400, 500}));
    EXPECT_EQ(pixels[99].at, (CPoint{499, 599}));
    EXPECT_EQ(pixels[100].at, (CPoint{500, 600}));
    EXPECT_EQ(pixels[150].at, (CPoint{550, 550}));
    EXPECT_EQ(pixels[799].at, (CPoint{1199, 501}));
    EXPECT_EQ(pixels[800].at, (CPoint{400, 0}));
    EXPECT_EQ(pixels[1599].at, (CPoint{1199, 1}));
    for (const auto &pixel : pixels)
        EXPECT_EQ(pixel.color, CDraw::kWavyColor);
    EXPECT_TRUE(dotted.canvas.Pixels().empty());

    const auto lines = d.canvas.LinesWithPen(kDummyArrowPen);
    const std::vector<std::pair<CPoint, CPoint>> expected{
        {{400, 1000}, {400, 500}},  {{1200, 500}, {1200, 0}},   // E -> F, vertical runs
        {{1100, 300}, {1200, 200}}, {{1300, 300}, {1200, 200}}, // head going up
        {{900, -100}, {1000, 0}},   {{900, 100}, {1000, 0}},    // K -> M: head only
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].from, expected[i].first) << i;
        EXPECT_EQ(lines[i].to, expected[i].second) << i;
    }
    // Drawn dotted, the same dummies have their horizontal runs as lines.
    EXPECT_TRUE(dotted.canvas.HasLine({400, 500}, {1200, 500}));
    EXPECT_TRUE(dotted.canvas.HasLine({400, 0}, {1200, 0}));
    EXPECT_EQ(d.canvas.CurrentPen(), CPen{});
}

TEST(DoubleCodeNetworkTest, AWavyDummyFromFarOffThePageCostsOnlyThePage)
{
    const std::vector<ExpectedWork> works{
        {"A", 3, "", "", 0, 0, 3, 1, 2, 0, 0, 1},
        {"K", 1, "", "", 0, -50000000, -50000000, 1, 3, 0, 0, 0},
        {"M", 1, "A,K", "A", 0, 3, 4, 2, 4, 0, 0, 0},
    };
    ViewSettings wavy;
    wavy.m_bWavyFreeFloat = true;
    Drawn d(works, wavy);
    EXPECT_FALSE(d.canvas.Pixels().empty());
    EXPECT_LE(d.canvas.Pixels().size(), 30'000u);
}
