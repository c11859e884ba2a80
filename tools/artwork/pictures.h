// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// One function per picture family; each draws at the given scale (1, 2 or 3).
namespace art {

inline const QColor skyBlue(0xA7, 0xCA, 0xF0); // shared background field
inline const QColor rankPink(0xFF, 0xB9, 0xFF);

QImage drawBackground(int scale);
QImage drawTitle(int scale);
QImage drawCloverButton(int scale);
QImage drawRank(int rank, int scale); // rank 1 (大吉) .. 5 (凶)
QImage drawIcon(int px);              // ARGB, transparent around the clover

// The 32 x 32 icon as a 256-colour .ico file.
QByteArray icoFile(const QImage &icon);

} // namespace art
