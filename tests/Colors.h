#pragma once

// The design's colours as the tests sample them, and a comparison with room
// for the rounding of JPEG pictures and of scaled drawing.
#include <QColor>

namespace testcolors {

constexpr QRgb lightBlue = qRgb(0xA7, 0xCA, 0xF0); // the background picture
constexpr QRgb pink = qRgb(0xFF, 0xB9, 0xFF);      // the ground of every rank picture

inline bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace testcolors
