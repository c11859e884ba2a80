// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QFont>
#include <QString>

namespace runtime {

// The Japanese proportional gothic the windows are designed in. It is asked
// for by name; where that face is missing, the program's own gothic takes its
// place: a face with the design's metrics, carried in the program's resources,
// so every text keeps its size and place whatever fonts the desktop has.
inline constexpr char16_t designFamily[] = u"ＭＳ Ｐゴシック";

// Sizes are pixels, not points: the windows have fixed sizes at 96 dots per
// inch, and text measured in points would outgrow them on a desktop set to
// another font DPI.
QFont designFont(int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);

// The family name of the program's own gothic, once it is registered; empty
// if the resources lack it.
QString ownFamily();

} // namespace runtime
