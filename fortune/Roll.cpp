// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "fortune/Roll.h"

#include "fortune/Unsei.h"
#include "runtime/RandomSource.h"

#include <array>
#include <cmath>

namespace fortune {

namespace {

struct RollRange
{
    std::int16_t first;
    std::int16_t last;
    std::int32_t rank;
};

// Tested in this order. The first range is one value wider than the others
// and the last one narrower: the best rank is the likeliest, the worst the rarest.
constexpr std::array<RollRange, 5> ranges{{
    {0, 5, 1},
    {6, 10, 2},
    {11, 15, 3},
    {16, 20, 4},
    {21, 24, 5},
}};

} // namespace

void seed(runtime::RandomSource &random)
{
    random.seedFromClock();
}

std::int16_t rollValue(float r)
{
    return static_cast<std::int16_t>(std::floor(static_cast<double>(r) * 25.0));
}

std::optional<std::int32_t> rankForRollValue(std::int16_t k)
{
    for (const RollRange &range : ranges) {
        if (k >= range.first && k <= range.last)
            return range.rank;
    }
    return std::nullopt;
}

void roll(runtime::RandomSource &random)
{
    if (const auto rank = rankForRollValue(rollValue(random.next())))
        Module1::Unsei = *rank;
}

} // namespace fortune
