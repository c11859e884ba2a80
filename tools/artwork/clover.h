// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The four-leaf clover shared by the clover picture, the title picture and the icon.
// It is drawn in its own unit coordinates: the centre of the leaves at (0, 0), each leaf
// about 1 long, the stem hanging below; cloverBounds() tells how far the ink reaches.
namespace art {

struct CloverStyle {
    QColor leaf;
    QColor outline;
    QColor vein;           // midrib of each leaf; invalid colour: none
    QColor highlight;      // gloss on each leaf; invalid colour: none
    qreal outlineWidth;    // in unit coordinates
    qreal stemLength = 1.5; // 0: no stem
    qreal stemBend = 0.35;  // sideways drift of the stem's end, to the right
};

QPainterPath cloverLeaf(int index);  // leaf 0..3, clockwise from the upper left
QPainterPath cloverStem(const CloverStyle &style);
QRectF cloverBounds(const CloverStyle &style);
// Where the gloss of leaf 0..3 sits: on the lobe facing the light from the upper left.
QPointF cloverGloss(int index);

// Paints in the painter's current coordinates (already mapped to the unit system).
void paintClover(QPainter &p, const CloverStyle &style);

} // namespace art
