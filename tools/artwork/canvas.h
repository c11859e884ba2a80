// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

// Small drawing helpers shared by all picture families.
namespace art {

// An opaque canvas of logical size w x h drawn at `scale` (1, 2 or 3), filled with `field`.
// Paint on it in logical coordinates: the painter from beginPainting() is already scaled.
QImage canvas(int w, int h, int scale, QColor field);

// Antialiased painter on img, scaled by `scale`.
void beginPainting(class QPainter &p, QImage &img, int scale);

// Maps src onto dst with one scale factor for both axes, centred in dst.
QTransform fitUniform(const QRectF &src, const QRectF &dst);

// Maps src exactly onto dst (the axes may scale differently).
QTransform fitExact(const QRectF &src, const QRectF &dst);

// The outline of `text` in `font`, as the font draws it, with its baseline at y = 0.
QPainterPath textPath(const QFont &font, const QString &text);

// A font that must really exist: the pictures must not silently change when a face is missing.
QFont requireFont(const QString &family, int weight, qreal pixelSize);

// Writers; each aborts the generator on failure so no half-written asset set goes unnoticed.
void saveJpeg(const QImage &img, const QString &path);
void savePng(const QImage &img, const QString &path);
void saveBytes(const QByteArray &bytes, const QString &path);

} // namespace art
