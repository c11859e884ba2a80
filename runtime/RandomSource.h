// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <cstdint>
#include <random>

namespace runtime {

// The program's pseudo-random numbers. An interface, so tests can hand the
// fortune roll any sequence they like.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // Seeds from the system clock, so that each run draws differently.
    virtual void seedFromClock() = 0;

    // The next value r of the sequence: single precision, uniform, 0 <= r < 1.
    virtual float next() = 0;
};

class ClockSeededRandom final : public RandomSource
{
public:
    void seedFromClock() override;
    float next() override;

    // Deterministic start, for repeatable statistics.
    void seed(std::uint64_t value);

private:
    std::mt19937 m_engine;
};

// Maps 32 random bits to a float in [0, 1). Only the top 24 bits are used: a
// float holds every multiple of 2^-24 below 1 exactly, so no rounding can
// carry the largest input up to 1.0.
float unitFloatFromBits(std::uint32_t bits);

} // namespace runtime
