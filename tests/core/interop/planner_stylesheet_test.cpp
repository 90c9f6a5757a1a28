// The exported XML read by a program we did not write: Planner's MS Project import
// stylesheet (Debian package "planner"), run with xsltproc. Skipped without them.
#include "interop_test_support.h"

#include "core/analysis/network_analysis.h"
#include "core/analysis/predecessor_text.h"
#include "core/interop/mspdi_export.h"
#include "core/storage/project_io.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <cstdlib>

using namespace korimo;
using namespace korimo::InteropTest;

namespace {

namespace fs = std::filesystem;

// Where the Debian package installs the stylesheet; a copy anywhere else is not found and the test
// is skipped.
constexpr const char *kStylesheet = "/usr/share/planner/stylesheets/msp2planner.xsl";

// Exports an example project, converts it with the stylesheet and compares the result with the
// document in memory: tasks one by one, links and allocations by number.
TEST(PlannerStylesheet, ReadsEveryTaskLinkAndAssignment)
{
    // The shell's "command -v" exits with 0 only if xsltproc is on the path.
    if (!fs::exists(kStylesheet) || std::system("command -v xsltproc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Planner's msp2planner.xsl or xsltproc is not installed "
                        "(apt-get install planner xsltproc)";
    CKorimoDoc doc;
    ASSERT_TRUE(
        ProjectIo::open(doc, examplesPath("office_building.dat"), examplesPath("ziyuan.dat")).ok());
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    const Expected<std::string> xml = MspdiExport::write(doc);
    ASSERT_TRUE(xml.ok());

    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("korimo-planner-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // Binary mode writes the exported bytes unchanged; the inner block ends with the file
        // closed, so xsltproc reads it complete.
        std::FILE *file = std::fopen((dir / "office.xml").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(xml->data(), 1, xml->size(), file);
        std::fclose(file);
    }
    // The converted document goes to one file and the messages to another, so that warnings cannot
    // mix with the XML parsed below.
    const std::string command =
        std::string("xsltproc ") + kStylesheet + " '" + (dir / "office.xml").string() + "' > '" +
        (dir / "office.planner").string() + "' 2> '" + (dir / "errors").string() + "'";
    // On failure the converter's own messages become the test's message, which is why they are
    // read before the directory is removed.
    ASSERT_EQ(std::system(command.c_str()), 0) << readWholeFile(dir / "errors");
    const std::string planner = readWholeFile(dir / "office.planner");
    fs::remove_all(dir);

    pugi::xml_document result;
    ASSERT_TRUE(result.load_buffer(planner.data(), planner.size()));
    const pugi::xml_node project = result.child("project");
    EXPECT_EQ(std::string(project.attribute("name").value()), doc.m_strProject);
    std::size_t tasks = 0;
    std::size_t links = 0;
    // Tasks are matched to works by position, so the export must keep their order. The bound is
    // checked first because a surplus task would otherwise index past the end of m_works.
    for (const pugi::xml_node &task : project.child("tasks").children("task")) {
        ASSERT_LT(tasks, doc.m_works.size());
        const CGongZuo &work = doc.m_works[tasks++];
        // A five-day work, for example, must read 5 * 8 * 3600 = 144000 seconds.
        EXPECT_EQ(std::string(task.attribute("name").value()), work.m_strName);
        // Durations in seconds of eight-hour days; work, percentages and priorities as numbers.
        EXPECT_EQ(task.attribute("duration").as_llong(),
                  static_cast<long long>(work.m_nDuration) * 8 * 3600);
        // XSLT turns a missing or non-numeric value into the text NaN, so this catches a work
        // field the stylesheet could not compute.
        EXPECT_STRNE(task.attribute("work").value(), "NaN");
        EXPECT_STREQ(task.attribute("percent-complete").value(), "0");
        for (const pugi::xml_node &link : task.child("predecessors").children("predecessor")) {
            EXPECT_STREQ(link.attribute("type").value(), "FS");
            ++links;
        }
    }
    EXPECT_EQ(tasks, doc.m_works.size());
    // Counted from the predecessor text of the works, not from the exported XML, so a link lost on
    // either step shows as a difference.
    std::size_t predecessors = 0;
    for (const CGongZuo &work : doc.m_works)
        predecessors += PredecessorText::split(work.m_strPredecessors).size();
    EXPECT_EQ(links, predecessors);
    std::size_t allocations = 0;
    for (const pugi::xml_node &allocation : project.child("allocations").children("allocation")) {
        // pugixml returns an empty string for an absent attribute too, so this covers both a
        // missing and a blank reference.
        EXPECT_STRNE(allocation.attribute("task-id").value(), "");
        EXPECT_STRNE(allocation.attribute("resource-id").value(), "");
        ++allocations;
    }
    std::size_t uses = 0;
    for (const CGongZuo &work : doc.m_works)
        uses += work.m_resources.size();
    EXPECT_EQ(allocations, uses);
}

} // namespace
