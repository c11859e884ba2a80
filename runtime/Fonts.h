#pragma once

#include <QFont>

namespace runtime {

// The Japanese proportional gothic the windows are designed in. It is asked
// for by name; where that face is missing, the program supplies a Japanese
// proportional sans-serif in its place (fontconfig alone would give a face
// without kana).
inline constexpr char16_t designFamily[] = u"ＭＳ Ｐゴシック";

// Sizes are pixels, not points: the windows have fixed sizes at 96 dots per
// inch, and text measured in points would outgrow them on a desktop set to
// another font DPI.
QFont designFont(int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);

} // namespace runtime
