/*
 * Generates projects from a seed and checks that they repeat exactly and that their networks have
 * the expected shape, with predecessors pointing only backwards in the list.
 */
#include "core/generator/project_generator.h"

#include "core/analysis/predecessor_text.h"
#include "core/model/korimo_doc.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

TEST(ProjectGeneratorTest, IsTheSameForTheSameSeed)
{
    CKorimoDoc a;
    CKorimoDoc b;
    CKorimoDoc c;
    GenerateProject(a, 500, 7);
    GenerateProject(b, 500, 7);
    GenerateProject(c, 500, 8);
    ASSERT_EQ(a.m_works.size(), 500u);
    EXPECT_TRUE(std::equal(a.m_works.begin(), a.m_works.end(), b.m_works.begin()));
    // Another seed has to change at least one of the 500 works.
    EXPECT_FALSE(std::equal(a.m_works.begin(), a.m_works.end(), c.m_works.begin()));
}

TEST(ProjectGeneratorTest, WorksFollowOneToFourEarlierWorks)
{
    CKorimoDoc doc;
    GenerateProject(doc, 2000, 1);
    std::size_t withPredecessors = 0;
    std::size_t fanIn = 0;
    for (std::size_t i = 0; i < doc.m_works.size(); ++i) {
        const CGongZuo &work = doc.m_works[i];
        EXPECT_GE(work.m_nDuration, 1);
        EXPECT_LE(work.m_nDuration, 30);
        const auto names = PredecessorText::split(work.m_strPredecessors);
        EXPECT_LE(names.size(), 4u);
        for (const std::string &name : names) {
            const std::size_t pos = doc.m_works.indexOfName(name);
            // Strictly earlier positions rule out cycles. A name that is not found gives the
            // list's size, which fails here too.
            EXPECT_LT(pos, i) << work.m_strName << " names " << name;
        }
        // Counts the works with at least one predecessor, then those with several, so a network
        // that is nearly all single chains or loose works fails.
        withPredecessors += names.empty() ? 0u : 1u;
        fanIn += names.size() > 1 ? 1u : 0u;
    }
    EXPECT_GT(withPredecessors, 1800u);
    EXPECT_GT(fanIn, 1000u);
    EXPECT_FALSE(doc.m_restDays.empty());
    // Index 6 is Sunday, as the week starts with Monday at 0.
    EXPECT_EQ(doc.m_bWeekRest[6], 1);
}

} // namespace
