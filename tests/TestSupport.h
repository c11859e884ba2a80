// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

// What several tests share: the design's colours as they sample them, and a
// random source that hands the fortune roll the numbers a test wants.
#include "runtime/RandomSource.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <vector>

namespace testcolors {

constexpr QRgb lightBlue = qRgb(0xA7, 0xCA, 0xF0); // the background picture
constexpr QRgb pink = qRgb(0xFF, 0xB9, 0xFF);      // the ground of every rank picture

// A comparison with room for the rounding of JPEG pictures and of scaled drawing.
inline bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace testcolors

// Hands the roll a script of numbers; the last one repeats, so a script of
// one number draws it again and again.
class ScriptedRandom final : public runtime::RandomSource
{
public:
    explicit ScriptedRandom(std::vector<float> values) : m_values(std::move(values)) {}
    explicit ScriptedRandom(float value) : m_values{value} {}
    void seedFromClock() override { ++seeds; }
    float next() override
    {
        ++draws;
        return m_values[std::min(m_next++, m_values.size() - 1)];
    }
    int seeds = 0;
    int draws = 0;

private:
    std::vector<float> m_values;
    std::size_t m_next = 0;
};

// A random number whose roll gives the rank (1 to 5), well inside its range.
inline float numberForRank(int rank)
{
    constexpr std::array<float, 5> numbers{0.10f, 0.33f, 0.52f, 0.72f, 0.90f};
    return numbers[static_cast<std::size_t>(rank - 1)];
}
