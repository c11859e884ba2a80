// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "clover.h"

#include <QPainter>
#include <QtMath>

namespace art {

namespace {

// A heart-shaped leaf with its point at the origin, growing upwards (towards -y):
// two overlapping circles for the lobes and the tangents from the point to them.
constexpr qreal lobeR = 0.30;   // lobe radius
constexpr qreal lobeX = 0.21;   // lobe centres left and right of the axis
constexpr qreal lobeY = 0.62;   // lobe centres above the point
constexpr qreal tipGap = 0.05;  // each point stands off the centre so the leaves stay apart

QPainterPath uprightLeaf()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const int side : {-1, 1}) {
        const QPointF c(side * lobeX, -lobeY);
        path.addEllipse(c, lobeR, lobeR);
    }
    // Tangent points from the tip to each lobe, on the outer side.
    const qreal d = std::hypot(lobeX, lobeY);
    const qreal alpha = std::acos(lobeR / d);
    const qreal toTip = std::atan2(lobeY, -lobeX); // direction from right lobe centre to the tip
    const QPointF right(lobeX + lobeR * std::cos(toTip - alpha), -lobeY + lobeR * std::sin(toTip - alpha));
    const QPointF left(-right.x(), right.y());
    QPainterPath wedge;
    wedge.moveTo(0, 0);
    wedge.lineTo(right);
    wedge.lineTo(lobeX, -lobeY);
    wedge.lineTo(-lobeX, -lobeY);
    wedge.lineTo(left);
    wedge.closeSubpath();
    return path.united(wedge).simplified();
}

QTransform leafPlacement(int index)
{
    QTransform t;
    t.rotate(-45 + 90 * index);
    t.translate(0, -tipGap);
    return t;
}

} // namespace

QPainterPath cloverLeaf(int index)
{
    static const QPainterPath leaf = uprightLeaf();
    return leafPlacement(index).map(leaf);
}

QPainterPath cloverStem(const CloverStyle &style)
{
    QPainterPath stem;
    if (style.stemLength <= 0)
        return stem;
    const qreal l = style.stemLength;
    const qreal b = style.stemBend;
    stem.moveTo(0, 0);
    stem.cubicTo(0.02, l * 0.45, b * 0.2, l * 0.8, b, l);
    return stem;
}

static qreal stemWidth(const CloverStyle &style) { return 0.13 + style.outlineWidth * 0.5; }

QRectF cloverBounds(const CloverStyle &style)
{
    QRectF r;
    for (int i = 0; i < 4; ++i)
        r |= cloverLeaf(i).boundingRect();
    const qreal w = style.outlineWidth / 2;
    r.adjust(-w, -w, w, w);
    if (style.stemLength > 0) {
        const qreal sw = stemWidth(style) / 2 + style.outlineWidth;
        r |= cloverStem(style).boundingRect().adjusted(-sw, -sw, sw, sw);
    }
    return r;
}

QPointF cloverGloss(int index)
{
    const QTransform placement = leafPlacement(index);
    const auto litness = [&](int side) {
        const QPointF c = placement.map(QPointF(side * lobeX, -lobeY));
        return c.x() + c.y();
    };
    const int side = litness(1) < litness(-1) - 1e-6 ? 1 : -1;
    return placement.map(QPointF(side * (lobeX + 0.05), -lobeY - 0.04));
}

void paintClover(QPainter &p, const CloverStyle &style)
{
    p.save();
    const QPainterPath stem = cloverStem(style);
    if (!stem.isEmpty()) {
        const qreal sw = stemWidth(style);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style.outline, sw + 2 * style.outlineWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stem);
        p.setPen(QPen(style.leaf, sw, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stem);
    }

    for (int i = 0; i < 4; ++i) {
        const QPainterPath leaf = cloverLeaf(i);
        p.setPen(Qt::NoPen);
        p.setBrush(style.leaf);
        p.drawPath(leaf);

        QTransform placement;
        placement.rotate(-45 + 90 * i);
        placement.translate(0, -tipGap);
        if (style.highlight.isValid()) {
            // Light falls from the upper left: a gloss on the lobe of each leaf that faces it
            // (the upper-left leaf takes its left lobe).
            const auto litness = [&](int side) {
                const QPointF c = placement.map(QPointF(side * lobeX, -lobeY));
                return c.x() + c.y();
            };
            const int side = litness(1) < litness(-1) - 1e-6 ? 1 : -1;
            QPainterPath gloss;
            gloss.addEllipse(QPointF(side * (lobeX + 0.05), -lobeY - 0.04), 0.10, 0.15);
            p.save();
            p.setClipPath(leaf, Qt::IntersectClip);
            p.setBrush(style.highlight);
            p.drawPath(placement.map(gloss));
            p.restore();
        }
        if (style.vein.isValid()) {
            QPainterPath vein;
            vein.moveTo(0, -0.12);
            vein.lineTo(0, -lobeY - 0.12);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(style.vein, style.outlineWidth * 0.8, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(placement.map(vein));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style.outline, style.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(leaf);
    }
    p.restore();
}

} // namespace art
