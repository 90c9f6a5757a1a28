// The text layer of the PDF output: what a reader extracts (pdftotext) must be the
// characters drawn, so that copying and searching a printed drawing work.
#include "core/analysis/network_analysis.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/recording_canvas.h"
#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"
#include "core/storage/project_io.h"
#include "gui/canvas/page_renderer.h"
#include "gui/canvas/qt_canvas.h"
#include "support/pdf_text.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace korimo;

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string describe(char32_t c)
{
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << ' '
        << QString::fromUcs4(&c, 1).toStdString();
    return out.str();
}

// The text pdftotext reads from path, or a failure saying why there is none.
::testing::AssertionResult readBack(const QString &path, QString &text)
{
    const PdfText read = ReadPdfText(path);
    if (!read.error.isEmpty())
        return ::testing::AssertionFailure() << read.error.toStdString();
    text = read.text;
    return ::testing::AssertionSuccess();
}

// Every hanzi of GB2312 (levels 1 and 2, rows 16 to 87), in code order.
std::vector<std::string> gb2312Hanzi()
{
    std::vector<std::string> hanzi;
    for (int row = 0xB0; row <= 0xF7; ++row)
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            if (row == 0xD7 && cell >= 0xFA)
                continue; // the end of level 1 is unassigned
            const char bytes[] = {static_cast<char>(row), static_cast<char>(cell)};
            hanzi.push_back(TextCodec::decode(std::string_view(bytes, 2)));
        }
    return hanzi;
}

struct ChartCase
{
    const char *name;
    DisplayMode mode;
    std::vector<const char *> found; // besides the title block's "总工期"
};

void PrintTo(const ChartCase &chart, std::ostream *out)
{
    *out << chart.name;
}

class PdfTextTest : public ::testing::TestWithParam<ChartCase>
{
};

// The sample's drawings: the names and the title block read back exactly, and no
// character comes back that was not drawn (a radical for its ideograph, say).
TEST_P(PdfTextTest, SampleReadsBackAsDrawn)
{
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, KORIMO_EXAMPLES "/office_building.dat",
                                KORIMO_EXAMPLES "/ziyuan.dat"));
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(GetParam().mode);

    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(RenderPagePdf({doc, settings, kDefaultPaper}, path).ok());
    QString text;
    ASSERT_TRUE(readBack(path, text));

    for (const char *expected : GetParam().found)
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(text.contains(QStringLiteral("总工期")));

    CRecordingCanvas recorder;
    DrawPage(recorder, doc, settings, ComputePageGeometry(kDefaultPaper, settings),
             PageOutput::Print);
    std::set<char32_t> drawn;
    for (const CRecordingCanvas::Text &call : recorder.Texts())
        for (const uint c : fromUtf8(call.text).toUcs4())
            drawn.insert(c);
    std::set<char32_t> strays;
    for (const uint c : WithoutWhitespace(text).toUcs4())
        if (!drawn.contains(c))
            strays.insert(c);
    for (const char32_t c : strays)
        ADD_FAILURE() << "read back but never drawn: " << describe(c);
    EXPECT_GT(drawn.size(), 100u); // the page holds the sample's texts
}

INSTANTIATE_TEST_SUITE_P(
    Charts, PdfTextTest,
    ::testing::Values(
        ChartCase{"DoubleCode", DisplayMode::DoubleCode, {}}, // names wrap in their arrows
        // 门窗安装 lies beyond the right edge of the single-code page.
        ChartCase{"SingleCode", DisplayMode::SingleCode, {"施工准备", "土方开挖", "水电预埋"}},
        ChartCase{"Gantt", DisplayMode::Gantt, {"施工准备", "土方开挖", "门窗安装"}}),
    [](const ::testing::TestParamInfo<ChartCase> &row) { return std::string(row.param.name); });

// Every hanzi a project file can hold in GB2312 reads back as itself, in the
// drawing font: one page of rows of 100 characters.
TEST(PdfTextTest, EveryGb2312HanziReadsBackAsItself)
{
    const std::vector<std::string> hanzi = gb2312Hanzi();
    ASSERT_EQ(hanzi.size(), 6763u);
    constexpr std::size_t kPerRow = 100;
    constexpr int kRowHeight = 300;

    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gb2312.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        ASSERT_TRUE(writer.setPageSize(QPageSize(QSizeF(13, 11), QPageSize::Inch)));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        ASSERT_TRUE(painter.begin(&writer));
        CQtCanvas canvas(painter, writer.resolution(), writer.resolution());
        canvas.SelectFont(DrawingFont());
        for (std::size_t first = 0; first < hanzi.size(); first += kPerRow) {
            std::string line;
            for (std::size_t i = first; i < std::min(first + kPerRow, hanzi.size()); ++i)
                line += hanzi[i];
            const int top = static_cast<int>(first / kPerRow) * kRowHeight;
            canvas.DrawText(line, {500, top + 500, 25500, top + 500 + kRowHeight},
                            kTextLeft | kTextSingleLine);
        }
    }
    QString text;
    ASSERT_TRUE(readBack(path, text));

    const QList<uint> read = WithoutWhitespace(text).toUcs4();
    ASSERT_EQ(static_cast<std::size_t>(read.size()), hanzi.size());
    int wrong = 0;
    for (std::size_t i = 0; i < hanzi.size(); ++i) {
        const char32_t drawn = fromUtf8(hanzi[i]).toUcs4().value(0);
        if (read[static_cast<qsizetype>(i)] != drawn && ++wrong <= 20)
            ADD_FAILURE() << describe(drawn) << " reads back as "
                          << describe(read[static_cast<qsizetype>(i)]);
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
