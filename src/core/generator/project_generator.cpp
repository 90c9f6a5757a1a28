/*
 * Fills a document with a synthetic project in which every random choice comes from one seeded
 * generator. The old contents go first, then rest days are added and works appended in rounds, one
 * work per section. Predecessors are picked among earlier works only, so the network has no cycle.
 * The order of the draws is part of the result: one draw more or less changes what follows for the
 * same seed.
 */
#include "core/generator/project_generator.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace korimo {

namespace {

// splitmix64: tiny, and the same sequence everywhere, unlike the standard distributions.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_nState(seed) {}

    std::uint64_t next()
    {
        // Unsigned arithmetic wraps by definition, which the mixing relies on.
        std::uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // below(100) gives 0 to 99, so chance(8) holds for 8 of the 100 values.
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    std::uint64_t m_nState;
};

constexpr std::array kTrades = {"土方开挖", "垫层",     "基础",     "主体结构",
                                "砌体工程", "屋面防水", "门窗安装", "水电安装",
                                "内墙抹灰", "外墙装饰", "楼地面",   "竣工验收"};

// New Year, Labour Day and National Day, for the years a long project may run.
void addHolidays(CKorimoDoc &doc, int firstYear, int years)
{
    // Eleven dates a year, so 330 for the 30 years asked for below.
    for (int year = firstYear; year < firstYear + years; ++year) {
        doc.m_restDays.push_back(OleDate::fromYmd({year, 1, 1}));
        for (int day = 1; day <= 3; ++day)
            doc.m_restDays.push_back(OleDate::fromYmd({year, 5, day}));
        for (int day = 1; day <= 7; ++day)
            doc.m_restDays.push_back(OleDate::fromYmd({year, 10, day}));
    }
}

} // namespace

void GenerateProject(CKorimoDoc &doc, std::size_t works, std::uint64_t seed)
{
    Random random(seed);
    doc.DeleteContents(OleDate::fromYmd({2025, 3, 3}));
    doc.m_strProject =
        "生成的工程 " + std::to_string(works) + " 项工作 种子 " + std::to_string(seed);
    addHolidays(doc, 2025, 30);

    // About sqrt(n) sections keep the longest chain near sqrt(n) works, as in a real
    // site where more works mean more parallel sections rather than a longer chain.
    const std::size_t sections =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(works)));
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < works; ++i) {
        CGongZuo &work = doc.m_works.append();
        // A round shares one trade: with 10 sections, i = 23 is in round 2 and becomes "基础-24".
        // The running number keeps names unique, which matters because predecessors are given by
        // name.
        work.m_strName =
            std::string(kTrades[(i / sections) % kTrades.size()]) + "-" + std::to_string(i + 1);
        work.m_nDuration = static_cast<std::int32_t>(1 + random.below(30));
        if (random.chance(8))
            work.m_nDelay = static_cast<std::int32_t>(1 + random.below(3));
        // The first round has no previous round, and i - sections below would wrap around for it.
        if (i < sections || random.chance(3))
            continue;

        // below(10) / 3 gives 0, 1 and 2 three times in ten each and 3 once, so four predecessors
        // are the rarest case.
        const std::size_t wanted = 1 + std::min<std::size_t>(random.below(10) / 3, 3); // 1 to 4
        // The minimum keeps pred from wrapping below zero: with i = 12 and 10 sections the window
        // is 12, so pred is 0 to 11.
        const std::size_t window = std::min(i, 2 * sections);
        chosen.clear();
        if (random.chance(80))
            chosen.push_back(i - sections);
        // The tries are limited because a small window may hold fewer different works than wanted:
        // i = 1 has only work 0. An empty list takes its first pick at once, so at least one
        // predecessor is found.
        for (std::size_t tries = 0; chosen.size() < wanted && tries < 8; ++tries) {
            const std::size_t pred = i - 1 - random.below(window);
            if (std::find(chosen.begin(), chosen.end(), pred) == chosen.end())
                chosen.push_back(pred);
        }
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            if (k > 0)
                work.m_strPredecessors += random.chance(10) ? "，" : ",";
            work.m_strPredecessors += doc.m_works[chosen[k]].m_strName;
        }
    }
}

} // namespace korimo
