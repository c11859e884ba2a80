// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "canvas.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

namespace art {

namespace {

const QColor gradientTop(0xB8, 0xD5, 0xFA);
const QColor gradientBottom(0x41, 0xA2, 0xF9);
constexpr qreal outlineWidth = 2.5;  // black edge outside each stroke
constexpr qreal shadowOffset = 3.0;  // drop shadow towards the lower right

// Where the ink (fill, outline and shadow together) lies; below the band the
// picture stays plain pink for the message.
constexpr qreal bandTop = 17, bandBottom = 100;
const QRectF twoCharacters(41, bandTop, 250 - 41, bandBottom - bandTop);
const QRectF oneCharacter(102, bandTop, 184 - 102, bandBottom - bandTop);

QString lettering(int rank)
{
    static const QString names[] = {
        QStringLiteral("大吉"), QStringLiteral("中吉"), QStringLiteral("吉"),
        QStringLiteral("小吉"), QStringLiteral("凶"),
    };
    return names[rank - 1];
}

} // namespace

QImage drawRank(int rank, int scale)
{
    const QFont font = requireFont(QStringLiteral("Noto Sans CJK JP"), QFont::Bold, 200);
    const QString text = lettering(rank);

    // Each character as its own outline, laid out at the font's advances.
    QList<QPainterPath> glyphs;
    QPainterPath all;
    qreal x = 0;
    const QFontMetricsF metrics(font);
    for (const QChar ch : text) {
        QPainterPath g;
        g.addText(x, 0, font, QString(ch));
        glyphs.append(g);
        all.addPath(g);
        x += metrics.horizontalAdvance(ch);
    }

    // Fit the filled lettering so that the outline and the shadow end exactly at the box.
    // The height decides the size; the two-character pictures are wider than two square
    // kanji, so a narrow gap between them and a moderate horizontal stretch share the rest.
    const QRectF box = text.size() == 2 ? twoCharacters : oneCharacter;
    const qreal o = outlineWidth;
    const QRectF fillBox = box.adjusted(o, o, -o - shadowOffset, -o - shadowOffset);
    const QRectF ink = all.boundingRect();
    const qreal scaleY = fillBox.height() / ink.height();
    const qreal naturalWidth = ink.width() * scaleY;
    const qreal spacing = text.size() == 1 ? 0 : 0.12 * fillBox.height();
    const qreal stretch = (fillBox.width() - spacing) / naturalWidth;
    QTransform fit;
    fit.translate(fillBox.left(), fillBox.top());
    fit.scale(scaleY * stretch, scaleY);
    fit.translate(-ink.left(), -ink.top());

    QImage img = canvas(270, 185, scale, rankPink);
    QPainter p;
    beginPainting(p, img, scale);

    QPainterPathStroker stroker;
    stroker.setWidth(2 * o);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);

    QList<QPainterPath> shapes;
    QPainterPath silhouette; // fill plus outline
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPainterPath shape = fit.map(glyphs[i]).translated(spacing * qreal(i), 0);
        shapes.append(shape);
        silhouette.addPath(stroker.createStroke(shape));
        silhouette.addPath(shape);
    }
    silhouette.setFillRule(Qt::WindingFill);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The shadow is the silhouette swept towards the lower right, a solid block rather
    // than a displaced copy that would leave pink slivers inside the counters.
    for (qreal d = shadowOffset; d > 0; d -= 0.25)
        p.drawPath(silhouette.translated(d, d));
    p.drawPath(silhouette);

    for (const QPainterPath &shape : shapes) {
        const QRectF r = shape.boundingRect();
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, gradientTop);
        gradient.setColorAt(1, gradientBottom);
        p.setBrush(gradient);
        p.drawPath(shape);
    }
    p.end();
    return img;
}

} // namespace art
