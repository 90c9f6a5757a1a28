#pragma once

#include "core/analysis/network_analysis.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

namespace korimo {

enum class Analysed { No, Yes };

// The generated project of that size and seed, made once per benchmark program so
// that the generator and the analysis stay outside the timed loops.
inline const CKorimoDoc &generatedProject(std::size_t works, std::uint64_t seed, Analysed analysed)
{
    static std::map<std::tuple<std::size_t, std::uint64_t, Analysed>, std::unique_ptr<CKorimoDoc>>
        cache;
    auto &doc = cache[{works, seed, analysed}];
    if (!doc) {
        doc = std::make_unique<CKorimoDoc>();
        GenerateProject(*doc, works, seed);
        if (analysed == Analysed::Yes)
            AnalyseNetwork(*doc);
    }
    return *doc;
}

} // namespace korimo
