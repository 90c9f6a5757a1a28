#pragma once

#include <cstddef>
#include <cstdint>

namespace korimo {

class CKorimoDoc;

// Replaces the project in doc with a random but realistic one, the same for the same
// seed on every machine: parallel sections of consecutive works, each work after 1 to
// 4 earlier works (its section's previous work and neighbours of the rounds around
// it), durations of 1 to 30 working days, a few start delays, Sundays and public
// holidays resting. For benchmarks, tests and `korimo-cli generate`.
void GenerateProject(CKorimoDoc &doc, std::size_t works, std::uint64_t seed);

} // namespace korimo
