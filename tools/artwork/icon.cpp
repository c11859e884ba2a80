#include "canvas.h"
#include "clover.h"
#include "pictures.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace art {

QImage drawIcon(int px)
{
    CloverStyle style;
    style.leaf = QColor(0x66, 0x99, 0x00);
    style.outline = Qt::black;
    style.highlight = QColor(0xCC, 0xFF, 0x66);
    style.stemLength = 1.35;
    style.stemBend = 0.4;
    // Small sizes get no midrib (it would only muddy the leaf) and a full-pixel outline.
    if (px >= 32)
        style.vein = QColor(0xCC, 0xFF, 0x66);

    // One pixel of slack so the centre can be moved onto a pixel centre (below).
    const qreal margin = px >= 32 ? px / 32.0 : 1.0;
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
