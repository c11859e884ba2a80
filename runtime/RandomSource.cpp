// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/RandomSource.h"

#include <chrono>

namespace runtime {

float unitFloatFromBits(std::uint32_t bits)
{
    constexpr float step = 1.0f / 16777216.0f; // 2^-24
    // Only the top 24 bits count, as many as a float holds exactly, so nothing rounds up to 1:
    // 0xFFFFFFFF gives 16777215/16777216, 0x80000000 gives 0.5.
    return static_cast<float>(bits >> 8) * step;
}

void ClockSeededRandom::seedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void ClockSeededRandom::seed(std::uint64_t value)
{
    // Split in two because seed_seq keeps only 32 bits of each value it is given.
    std::seed_seq sequence{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    m_engine.seed(sequence);
}

float ClockSeededRandom::next()
{
    return unitFloatFromBits(static_cast<std::uint32_t>(m_engine()));
}

} // namespace runtime
