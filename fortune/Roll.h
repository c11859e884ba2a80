// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <cstdint>
#include <optional>

namespace runtime {
class RandomSource;
}

namespace fortune {

// Seeds the random source from the clock, once per run.
void seed(runtime::RandomSource &random);

// One draw: takes the next random number and stores its rank in Module1::Unsei.
void roll(runtime::RandomSource &random);

// The roll value k (0 to 24) of a random number r in [0, 1): floor(r * 25).
std::int16_t rollValue(float r);

// The rank for a roll value: 0–5 → 1, 6–10 → 2, 11–15 → 3, 16–20 → 4,
// 21–24 → 5, so the ranks come 6 : 5 : 5 : 5 : 4. Nothing outside 0–24.
std::optional<std::int32_t> rankForRollValue(std::int16_t k);

} // namespace fortune
