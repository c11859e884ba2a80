// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

// What several tests share: the design's colours as they sample them, a
// random source that hands the fortune roll the numbers a test wants, and a
// program with the windows shown by name.
#include "forms/FrmKekka.h"
#include "forms/FrmMain.h"
#include "forms/FrmTitle.h"
#include "runtime/Forms.h"
#include "runtime/RandomSource.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace testcolors {

constexpr QRgb lightBlue = qRgb(0xA7, 0xCA, 0xF0); // the background picture
constexpr QRgb pink = qRgb(0xFF, 0xB9, 0xFF);      // the ground of every rank picture

// How far apart two colours are: the largest difference of a channel.
inline int distance(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

// A comparison with room for the rounding of JPEG pictures and of scaled drawing.
inline bool near(QRgb actual, QRgb expected, int tolerance)
{
    return distance(actual, expected) <= tolerance;
}

// The contrast ratio of two colours, as the web's accessibility guidelines
// reckon it from their relative luminance in sRGB.
inline double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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

// Lets the event loop run, as it does between two handlers.
inline void betweenHandlers()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The windows of one test, whose roll draws the numbers given. The program
// has ended when no window is left open; whatever is open when the test
// program goes is closed, so the next one starts with none.
class TestProgram final
{
public:
    explicit TestProgram(std::vector<float> numbers) : random(std::move(numbers)) {}
    ~TestProgram()
    {
        for (QWidget *window : runtime::openWindows())
            window->close();
        betweenHandlers();
    }

    // Shows one of the windows as the program does, handing on the random source where it goes.
    template <class F>
    F &show()
    {
        if constexpr (std::is_constructible_v<F, runtime::RandomSource &>)
            return runtime::show<F>(random);
        else
            return runtime::show<F>();
    }
    template <class F>
    F *loaded() const
    {
        return runtime::shown<F>();
    }
    QList<QWidget *> loadedForms() const { return runtime::openWindows(); }
    bool hasEnded() const { return runtime::openWindows().isEmpty(); }

    ScriptedRandom random;
};

// A fresh program in place of the last (one at a time), whose roll draws the
// numbers given; returns its random source.
inline ScriptedRandom *startProgram(std::unique_ptr<TestProgram> &program, std::vector<float> numbers)
{
    program.reset();
    program = std::make_unique<TestProgram>(std::move(numbers));
    return &program->random;
}

// Shows one of the three windows, named as designed.
inline QWidget *showByName(TestProgram &program, const QString &window)
{
    if (window == u"FrmTitle")
        return &program.show<FrmTitle>();
    if (window == u"FrmMain")
        return &program.show<FrmMain>();
    return &program.show<FrmKekka>();
}
