// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "canvas.h"
#include "clover.h"
#include "pictures.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace art {

namespace {

// Paints the title picture and the clover button, each on its own canvas. Positions are in picture
// units that stay the same at each scale; the scale goes only to canvas and beginPainting.
// Lettering is first built as a path at font size, then fitted to a box, and only then outlined,
// so edge widths and shadow offsets are in picture units too. Painting runs from back to front,
// since each later shape covers what lies beneath it.
const QColor titlePink(0xFD, 0x39, 0x9E);
const QColor titleShadow(0x8E, 0x1E, 0x5C);
const QColor taglineYellow(0xFF, 0xE8, 0x3A);
const QColor taglineEdge(0xA8, 0x55, 0x00);
const QColor cloverGreen(0x46, 0xA1, 0x3F);
const QColor cloverEdge(0x25, 0x41, 0x20);

// The stroke is centred on the contour, so only half the width shows outside: 6 gives a 3-unit
// edge. Winding fill keeps overlaps of stroke and shape solid; odd-even filling would punch holes
// there.
QPainterPath outlineOf(const QPainterPath &shape, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath out = stroker.createStroke(shape);
    out.addPath(shape);
    out.setFillRule(Qt::WindingFill);
    return out;
}

// "Morvelle" with its letters on a gentle arch, like a hand-lettered sign.
QPainterPath titleLettering()
{
    const QFont font = requireFont(QStringLiteral("Comic Neue"), QFont::Bold, 100);
    const QString word = QStringLiteral("Morvelle");
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(word);
    QPainterPath lettering;
    qreal x = 0;
    for (const QChar ch : word) {
        const qreal advance = metrics.horizontalAdvance(ch);
        const qreal u = (x + advance / 2 - width / 2) / (width / 2); // -1 .. 1 along the word
        QPainterPath letter;
        // Centring the letter on the origin makes it turn about the middle of its baseline.
        letter.addText(-advance / 2, 0, font, QString(ch));
        QTransform t;
        // y grows downwards, so the outer letters sink and lean outwards: at u = 0.5 a letter
        // drops 3.5 units and turns 4.5 degrees clockwise.
        t.translate(x + advance / 2, 14 * u * u);
        t.rotate(9 * u);
        lettering.addPath(t.map(letter));
        x += advance - 2; // a little tighter than the font sets it
    }
    return lettering;
}

void paintTitle(QPainter &p)
{
    const QPainterPath raw = titleLettering();
    // A word filling this box reaches y 72; outline and shadow take it to 77.5, just above the
    // tagline's edge at 79.5.
    const QPainterPath word = fitUniform(raw.boundingRect(), QRectF(10, 16, 180, 56)).map(raw);
    p.setPen(Qt::NoPen);
    p.setBrush(titleShadow);
    p.drawPath(outlineOf(word, 6).translated(2, 2.5));
    p.setBrush(Qt::white);
    p.drawPath(outlineOf(word, 6));
    p.setBrush(titlePink);
    p.drawPath(word);
}

void paintTagline(QPainter &p)
{
    const QFont font = requireFont(QStringLiteral("Noto Sans CJK JP"), QFont::Bold, 100);
    const QPainterPath raw = textPath(font, QStringLiteral("今日の運勢を占おう"));
    const QPainterPath line = fitUniform(raw.boundingRect(), QRectF(40, 81, 120, 13)).map(raw);
    p.setPen(Qt::NoPen);
    p.setBrush(taglineEdge);
    p.drawPath(outlineOf(line, 3));
    p.setBrush(taglineYellow);
    p.drawPath(line);
}

void paintSparkle(QPainter &p, QPointF c, qreal r)
{
    // Using the centre as control point bends the sides inwards: with r = 6, each side's midpoint
    // lies only 1.5 units across and 1.5 up or down from the centre.
    QPainterPath star;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c, QPointF(c.x() + r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() + r));
    star.quadTo(c, QPointF(c.x() - r, c.y()));
    star.quadTo(c, QPointF(c.x(), c.y() - r));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(star);
}

void paintClovers(QPainter &p)
{
    CloverStyle style;
    style.leaf = cloverGreen;
    style.outline = cloverEdge;
    style.vein = QColor(0x9A, 0xD8, 0x7A);
    style.highlight = QColor(0x7C, 0xC4, 0x63);
    style.outlineWidth = 0.07;
    style.stemLength = 1.05;
    style.stemBend = 0.25;

    // Two higher, two lower, each turned a little differently.
    struct Placement { qreal x, y, angle; };
    const Placement placements[] = {
        {30, 127, -14}, {77, 160, 10}, {123, 127, -6}, {170, 160, 15},
    };
    for (const Placement &at : placements) {
        // Without save and restore, each placement would build on the one before. The scale
        // enlarges the style's lengths too, so an outline of 0.07 becomes 1.4 units.
        p.save();
        p.translate(at.x, at.y);
        p.rotate(at.angle);
        p.scale(20, 20);
        paintClover(p, style);
        p.restore();
    }
}

} // namespace

QImage drawTitle(int scale)
{
    QImage img = canvas(200, 200, scale, skyBlue);
    QPainter p;
    beginPainting(p, img, scale);
    paintSparkle(p, {14, 12}, 6);
    paintSparkle(p, {188, 78}, 5);
    paintSparkle(p, {24, 82}, 4);
    paintSparkle(p, {178, 10}, 4);
    paintTitle(p);
    paintTagline(p);
    paintClovers(p);
    p.end();
    return img;
}

QImage drawCloverButton(int scale)
{
    CloverStyle style;
    style.leaf = QColor(0x47, 0xA1, 0x40);
    style.outline = QColor(0x25, 0x41, 0x20);
    style.vein = QColor(0x9A, 0xD8, 0x7A);
    style.highlight = QColor(0x7C, 0xC4, 0x63);
    style.outlineWidth = 0.075;

    // The drawing fills x 4..41, y 8..55 of the button face: choose the stem length
    // that gives the clover this box's proportions, then fit it.
    const QRectF box(4, 8, 37, 47);
    qreal lo = 0.2, hi = 3.0;
    // Bisection towards a height-to-width ratio of 47 / 37, about 1.27. A clover too squat raises
    // lo, otherwise hi drops; the first try is 1.6. This relies on the ratio growing with the stem
    // and on the answer lying between 0.2 and 3.0. The last midpoint stays in the style for the
    // drawing below.
    for (int i = 0; i < 40; ++i) {
        style.stemLength = (lo + hi) / 2;
        const QRectF b = cloverBounds(style);
        (b.height() / b.width() < box.height() / box.width() ? lo : hi) = style.stemLength;
    }

    QImage img = canvas(45, 60, scale, Qt::white);
    QPainter p;
    beginPainting(p, img, scale);
    // Passing true combines the fit with the transform already on the painter instead of replacing
    // it.
    p.setTransform(fitUniform(cloverBounds(style), box), true);
    paintClover(p, style);
    p.end();
    return img;
}

} // namespace art
