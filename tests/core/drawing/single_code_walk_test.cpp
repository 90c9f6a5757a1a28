// The single-code chart's walk skips works already placed without scanning them
// again; it must place exactly the boxes the rules' literal walk places, in the
// same order, columns and predecessors (the drawing is made from these placements),
// on random projects and on the node numbers that made the walk quadratic.
#include "core/analysis/network_analysis.h"
#include "core/drawing/single_code_chart.h"
#include "core/generator/project_generator.h"
#include "single_code_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace korimo;

namespace {

void ExpectSamePlacements(const CKorimoDoc &doc, const std::string &what)
{
    const std::vector<SingleCodePlacement> fast = PlaceSingleCodeBoxes(doc.m_works);
    const std::vector<SingleCodePlacement> literal = PlaceSingleCodeBoxesReference(doc.m_works);
    ASSERT_EQ(fast.size(), literal.size()) << what;
    ASSERT_FALSE(fast.empty()) << what;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].m_nWork, literal[i].m_nWork) << what << " box " << i;
        EXPECT_EQ(fast[i].m_nColumn, literal[i].m_nColumn) << what << " box " << i;
        EXPECT_EQ(fast[i].m_nPredecessor, literal[i].m_nPredecessor) << what << " box " << i;
    }
}

TEST(SingleCodeWalkTest, PlacesWhatTheLiteralWalkPlaces)
{
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        CKorimoDoc doc;
        GenerateProject(doc, 60 + seed * 25, seed);
        ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
        ExpectSamePlacements(doc, "analysed, seed " + std::to_string(seed));

        // Crafted node numbers: everything at node 1, then a few nodes shared by
        // many works, with loops among them.
        for (CGongZuo &work : doc.m_works) {
            work.m_nStartNode = 1;
            work.m_nEndNode = 1;
        }
        ExpectSamePlacements(doc, "every node 1, seed " + std::to_string(seed));
        std::mt19937 random(static_cast<unsigned>(seed));
        for (CGongZuo &work : doc.m_works) {
            work.m_nStartNode = static_cast<std::int32_t>(random() % 5);
            work.m_nEndNode = static_cast<std::int32_t>(random() % 5);
        }
        // Node 1 may have been drawn by no work: give the first one a start there.
        doc.m_works[0].m_nStartNode = 1;
        ExpectSamePlacements(doc, "shared nodes, seed " + std::to_string(seed));
    }
}

} // namespace
