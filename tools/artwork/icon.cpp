// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "canvas.h"
#include "clover.h"
#include "pictures.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace art {

namespace {

// 16 and 24 pixel icons are set pixel by pixel, not shrunk from the drawing: at that
// size antialiased outlines run together into one green blob. The leaves are sampled
// at pixel centres, the clover's centre lies on a pixel, and its row and column stay
// clear, so a gap runs between any two leaves; each leaf gets a one-pixel black rim,
// and a light halo round all the ink (and in the gaps) keeps the clover readable on
// a dark panel as on a light one.
QImage drawSmallIcon(int px)
{
    const QColor leaf(0x66, 0x99, 0x00);
    const QColor highlight(0xCC, 0xFF, 0x66);
    const QColor outline(Qt::black);
    const QColor halo(0xF2, 0xFF, 0xD8, 150);

    CloverStyle style;
    style.outlineWidth = 0;
    style.stemLength = 1.35;
    style.stemBend = 0.4;
    QRectF bounds;
    for (int i = 0; i < 4; ++i)
        bounds |= cloverLeaf(i).boundingRect();
    bounds |= cloverStem(style).boundingRect().adjusted(0, 0, 0.08, 0.08);
    // One pixel of halo on every side; the centre moved onto a pixel centre, and one
    // pixel to the left, to balance the stem that hangs to the right.
    QTransform toPixels = fitUniform(bounds, QRectF(1, 1, px - 2, px - 2));
    const QPointF centre = toPixels.map(QPointF(0, 0));
    const int cx = int(std::floor(centre.x())) - 1, cy = int(std::floor(centre.y()));
    toPixels *= QTransform::fromTranslate(cx + 0.5 - centre.x(), cy + 0.5 - centre.y());
    const QTransform toUnits = toPixels.inverted();

    // Which leaf (0-3) covers each pixel, by 4 x 4 samples; -1: none.
    std::vector<int> owner(std::size_t(px * px), -1);
    const auto at = [&](int x, int y) -> int & { return owner[std::size_t(y * px + x)]; };
    const auto ownerAt = [&](int x, int y) { return x < 0 || y < 0 || x >= px || y >= px ? -1 : at(x, y); };
    for (int i = 0; i < 4; ++i) {
        const QPainterPath path = cloverLeaf(i);
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                if (x == cx || y == cy)
                    continue; // the gap
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        inside += path.contains(toUnits.map(QPointF(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)));
                if (inside >= 8 && at(x, y) < 0)
                    at(x, y) = i;
            }
    }

    QImage img(px, px, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Leaves: black where a pixel borders anything that is not the same leaf, green inside.
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            const int o = at(x, y);
            if (o < 0)
                continue;
            const bool rim = ownerAt(x - 1, y) != o || ownerAt(x + 1, y) != o
                || ownerAt(x, y - 1) != o || ownerAt(x, y + 1) != o;
            img.setPixelColor(x, y, rim ? outline : leaf);
        }
    // The gloss: the green pixels of each leaf nearest its lit lobe, one at 16 pixels.
    const int glossPixels = px <= 16 ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
        const QPointF gloss = toPixels.map(cloverGloss(i));
        QList<std::pair<qreal, QPoint>> green;
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x)
                if (at(x, y) == i && img.pixelColor(x, y) == leaf)
                    green.append({QLineF(gloss, QPointF(x + 0.5, y + 0.5)).length(), QPoint(x, y)});
        std::sort(green.begin(), green.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : a.second.y() * 1000 + a.second.x() < b.second.y() * 1000 + b.second.x();
        });
        for (int k = 0; k < std::min<int>(glossPixels, int(green.size())); ++k)
            img.setPixelColor(green[k].second, highlight);
    }
    // The stem: green with a black rim, from where it leaves the gap between the lower
    // leaves; it never touches a leaf, so the gap stays clear.
    const QPainterPath stem = toPixels.map(cloverStem(style));
    std::vector<bool> core(std::size_t(px * px), false);
    for (qreal t = 0; t <= 1.0; t += 0.002) {
        const QPointF p = stem.pointAtPercent(t);
        const int x = int(std::floor(p.x())), y = int(std::floor(p.y()));
        if (x < 2 || y < 2 || x >= px - 2 || y >= px - 2)
            continue; // room for the rim and the halo
        bool nearLeaf = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                nearLeaf = nearLeaf || ownerAt(x + dx, y + dy) >= 0;
        if (!nearLeaf)
            core[std::size_t(y * px + x)] = true;
    }
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            if (!core[std::size_t(y * px + x)])
                continue;
            img.setPixelColor(x, y, leaf);
            for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                const QPoint n(x + d.x(), y + d.y());
                if (img.rect().contains(n) && !core[std::size_t(n.y() * px + n.x())] && ownerAt(n.x(), n.y()) < 0)
                    img.setPixelColor(n, outline);
            }
        }
    // The halo: every clear pixel beside ink.
    const QImage ink = img.copy();
    const auto isInk = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < px && y < px && qAlpha(ink.pixel(x, y)) == 255;
    };
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x)
            if (!isInk(x, y) && ((x == cx && y == cy) // where the gaps cross
                                 || isInk(x - 1, y) || isInk(x + 1, y) || isInk(x, y - 1) || isInk(x, y + 1)))
                img.setPixelColor(x, y, halo);
    return img;
}

} // namespace

QImage drawIcon(int px)
{
    if (px < 32)
        return drawSmallIcon(px);
    CloverStyle style;
    style.leaf = QColor(0x66, 0x99, 0x00);
    style.outline = Qt::black;
    style.highlight = QColor(0xCC, 0xFF, 0x66);
    style.stemLength = 1.35;
    style.stemBend = 0.4;
    style.vein = QColor(0xCC, 0xFF, 0x66);

    // One pixel of slack so the centre can be moved onto a pixel centre (below).
    const qreal margin = px / 32.0;
    const QRectF box(margin, margin, px - 2 * margin, px - 2 * margin);
    // Outline at least one pixel, thicker on big icons.
    // The outline's width in units depends on the scale and the scale on the outline: iterate.
    style.outlineWidth = 0;
    QRectF bounds = cloverBounds(style);
    for (int i = 0; i < 8; ++i) {
        const qreal unit = std::min(box.width() / bounds.width(), box.height() / bounds.height());
        style.outlineWidth = std::max(1.0, px / 24.0) / unit;
        bounds = cloverBounds(style);
    }

    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Hinting: the dark cross between the leaves falls on one column and one row of
    // pixels instead of smearing grey over two; this is what keeps 16 x 16 readable.
    QTransform fit = fitUniform(bounds, box);
    const QPointF centre = fit.map(QPointF(0, 0));
    fit *= QTransform::fromTranslate(std::floor(centre.x()) + 0.5 - centre.x(),
                                     std::floor(centre.y()) + 0.5 - centre.y());
    p.setTransform(fit);
    paintClover(p, style);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

namespace {

// Median cut down to at most `count` colours; deterministic for a given image.
QList<QRgb> medianCut(QList<QRgb> colours, int count)
{
    struct Box { QList<QRgb> c; };
    QList<Box> boxes{{colours}};
    const auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    const auto widest = [&](const Box &b, int &range) {
        int best = 0;
        range = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (QRgb c : b.c) { lo = std::min(lo, channel(c, k)); hi = std::max(hi, channel(c, k)); }
            if (hi - lo > range) { range = hi - lo; best = k; }
        }
        return best;
    };
    while (boxes.size() < count) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            int range;
            const int k = widest(boxes[i], range);
            if (boxes[i].c.size() > 1 && range > pickRange) { pick = i; pickRange = range; pickChannel = k; }
        }
        if (pick < 0)
            break;
        QList<QRgb> &c = boxes[pick].c;
        std::sort(c.begin(), c.end(), [&](QRgb a, QRgb b) {
            return channel(a, pickChannel) != channel(b, pickChannel) ? channel(a, pickChannel) < channel(b, pickChannel) : a < b;
        });
        Box upper{c.mid(c.size() / 2)};
        c.resize(c.size() / 2);
        boxes.append(upper);
    }
    QList<QRgb> palette;
    for (const Box &b : boxes) {
        qint64 r = 0, g = 0, bl = 0;
        for (QRgb c : b.c) { r += qRed(c); g += qGreen(c); bl += qBlue(c); }
        const qint64 n = b.c.size();
        palette.append(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
    }
    return palette;
}

void put16(QByteArray &b, int v) { char d[2]; qToLittleEndian<quint16>(quint16(v), d); b.append(d, 2); }
void put32(QByteArray &b, qint64 v) { char d[4]; qToLittleEndian<quint32>(quint32(v), d); b.append(d, 4); }

} // namespace

// A classic 256-colour icon: palette, 8-bit colour rows and a 1-bit transparency mask.
// Qt only writes 32-bit icons, so the bytes are put together here.
QByteArray icoFile(const QImage &icon)
{
    const int w = icon.width(), h = icon.height();
    // The mask is all or nothing: a pixel at least half covered is opaque and keeps
    // its own colour (the black outline stays black instead of fading into a halo).
    std::map<QRgb, int> weight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = icon.pixel(x, y);
            if (qAlpha(c) >= 128)
                ++weight[qRgb(qRed(c), qGreen(c), qBlue(c))];
        }
    QList<QRgb> colours;
    for (const auto &[c, n] : weight)
        colours.append(c);
    const QList<QRgb> palette = int(colours.size()) <= 255 ? colours : medianCut(colours, 255);
    // Index 0 is black and stands for transparent pixels (hidden by the mask).
    QList<QRgb> table{qRgb(0, 0, 0)};
    table.append(palette);
    while (table.size() < 256)
        table.append(qRgb(0, 0, 0));
    const auto nearest = [&](QRgb c) {
        int best = 1, bestD = INT_MAX;
        for (int i = 1; i <= int(palette.size()); ++i) {
            const int dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]), db = qBlue(c) - qBlue(table[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestD) { bestD = d; best = i; }
        }
        return best;
    };

    const int xorStride = (w + 3) / 4 * 4;
    const int andStride = ((w + 31) / 32) * 4;
    QByteArray bitmap;
    put32(bitmap, 40);          // BITMAPINFOHEADER
    put32(bitmap, w);
    put32(bitmap, 2 * h);       // colour rows and mask rows together
    put16(bitmap, 1);
    put16(bitmap, 8);
    put32(bitmap, 0);           // BI_RGB
    put32(bitmap, qint64(xorStride + andStride) * h);
    put32(bitmap, 0);
    put32(bitmap, 0);
    put32(bitmap, 256);
    put32(bitmap, 0);
    for (const QRgb c : table) {
        bitmap.append(char(qBlue(c)));
        bitmap.append(char(qGreen(c)));
        bitmap.append(char(qRed(c)));
        bitmap.append('\0');
    }
    for (int y = h - 1; y >= 0; --y) { // bottom-up
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = icon.pixel(x, y);
            row[x] = char(qAlpha(c) >= 128 ? nearest(qRgb(qRed(c), qGreen(c), qBlue(c))) : 0);
        }
        bitmap.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(icon.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bitmap.append(row);
    }

    QByteArray ico;
    put16(ico, 0);              // ICONDIR: reserved, type 1 (icon), one image
    put16(ico, 1);
    put16(ico, 1);
    ico.append(char(w));        // ICONDIRENTRY
    ico.append(char(h));
    ico.append('\0');           // 256 colours are written as 0
    ico.append('\0');
    put16(ico, 1);              // planes
    put16(ico, 8);              // bits per pixel
    put32(ico, bitmap.size());
    put32(ico, 6 + 16);
    ico.append(bitmap);
    return ico;
}

} // namespace art
