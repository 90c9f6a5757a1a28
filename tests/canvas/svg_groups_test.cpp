// The SVG export drops the empty style groups Qt's writer leaves and nothing else.
#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"
#include "gui/canvas/page_renderer.h"
#include "gui/canvas/svg_groups.h"

#include <QBuffer>
#include <QByteArray>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace korimo;

namespace {

// One row of the table below. The name becomes the suffix of the generated test, so it must be
// unique in the table and made of letters, digits or underscores.
struct GroupCase
{
    const char *name;
    const char *svg;
    const char *expected;
};

class WithoutEmptyGroupsTest : public testing::TestWithParam<GroupCase>
{
};

// Every element but the groups, counted by name, as a reader of the file sees them.
std::map<std::string, int> drawnElements(const QByteArray &svg)
{
    std::map<std::string, int> counts;
    QXmlStreamReader reader(svg);
    // atEnd() also turns true after a parse error, so a broken file ends the loop early; the error
    // check after it tells that from a complete read.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() != u"g")
            ++counts[reader.name().toString().toStdString()];
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return counts;
}

} // namespace

TEST_P(WithoutEmptyGroupsTest, KeepsEverythingButEmptyGroups)
{
    // Compared as std::string so that a failure prints both texts in readable form.
    EXPECT_EQ(WithoutEmptyGroups(QByteArray(GetParam().svg)).toStdString(),
              std::string(GetParam().expected));
}

// In nestedEmpty the outer group holds nothing but an empty group and white space, so both go and
// only the x remains. In unclosedTagKept the input stops inside a tag, which must come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutEmptyGroupsTest,
    testing::Values(GroupCase{"empty", "<svg><g fill=\"none\">\n</g></svg>", "<svg></svg>"},
                    GroupCase{"drawn", "<svg><g fill=\"none\"><path d=\"M0 0\"/></g></svg>",
                              "<svg><g fill=\"none\"><path d=\"M0 0\"/></g></svg>"},
                    GroupCase{"nestedEmpty", "<svg><g a=\"1\">\n <g b=\"2\">\n</g>\n</g>x</svg>",
                              "<svg>x</svg>"},
                    GroupCase{"innerEmptyOuterDrawn",
                              "<svg><g a=\"1\"><g b=\"2\"> </g><text>t</text></g></svg>",
                              "<svg><g a=\"1\"><text>t</text></g></svg>"},
                    GroupCase{"otherTagsStartingWithG", "<svg><glyph/><g>\n</g></svg>",
                              "<svg><glyph/></svg>"},
                    GroupCase{"textKept", "<svg><g><text>&lt;g&gt;</text></g></svg>",
                              "<svg><g><text>&lt;g&gt;</text></g></svg>"},
                    GroupCase{"unclosedTagKept", "<svg><g fill=", "<svg><g fill="}),
    [](const testing::TestParamInfo<GroupCase> &row) { return std::string(row.param.name); });

TEST(SvgExportTest, SamplePagesHaveNoEmptyGroupsAndLoseNoDrawing)
{
    CKorimoDoc doc;
    ASSERT_TRUE(ProjectIo::open(doc, KORIMO_EXAMPLES "/office_building.dat",
                                KORIMO_EXAMPLES "/ziyuan.dat"));
    // The character after g must be white space or a closing bracket, so longer names such as
    // glyph do not match.
    const QRegularExpression emptyGroup(QStringLiteral("<g[\\s>][^>]*>\\s*</g>"));
    for (const DisplayMode mode :
         {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        ViewSettings settings;
        settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
        QBuffer exported;
        // The buffer has to be open before the page is rendered into it; the bytes are then read
        // back from its own storage, with no file on disk.
        exported.open(QIODevice::WriteOnly);
        ASSERT_TRUE(RenderPageSvg({doc, settings, kDefaultPaper}, exported));
        const QByteArray svg = exported.data();
        EXPECT_FALSE(QString::fromUtf8(svg).contains(emptyGroup));
        // Stripping again changes nothing, and the file still reads as XML with its
        // texts and lines.
        EXPECT_EQ(WithoutEmptyGroups(svg), svg);
        const std::map<std::string, int> drawn = drawnElements(svg);
        // count() on a map is 0 or 1, so these check that a kind of element occurs, not how often.
        // The sum passes when either paths or polylines are there.
        EXPECT_GT(drawn.count("text"), 0u);
        EXPECT_GT(drawn.count("path") + drawn.count("polyline"), 0u);
    }
}
