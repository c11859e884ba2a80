// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace runtime {

namespace {

constexpr int largestDrawing = 3;

QString drawingPath(const QString &fileName, int scale)
{
    const QString path = QStringLiteral(":/assets/") + fileName;
    if (scale == 1)
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    return path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

// The pictures are all JPEG: named, Qt loads that one image plugin and no other.
QImage readJpeg(const QString &path)
{
    QImageReader reader(path, "jpeg");
    return reader.read();
}

QPixmap pictureFor(const QString &fileName, qreal devicePixelRatio)
{
    // The smallest drawing at least as large as the screen needs; a missing one
    // gives way to the next smaller.
    int scale = std::clamp(int(std::ceil(devicePixelRatio - 0.001)), 1, largestDrawing);
    QImage drawing = readJpeg(drawingPath(fileName, scale));
    while (drawing.isNull() && scale > 1)
        drawing = readJpeg(drawingPath(fileName, --scale));
    if (drawing.isNull())
        return {};
    drawing.setDevicePixelRatio(scale);
    if (std::abs(devicePixelRatio - scale) < 0.001)
        return QPixmap::fromImage(std::move(drawing));

    // Reduced once, here, to the screen's pixels (an area average, which keeps thin lines
    // whole), so drawing it is a plain copy.
    const QSizeF natural = drawing.deviceIndependentSize();
    const QSize pixels(qRound(natural.width() * devicePixelRatio), qRound(natural.height() * devicePixelRatio));
    QImage reduced = drawing.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(reduced));
}

// The pictures some window still holds.
struct Shown
{
    QString fileName;
    qreal devicePixelRatio;
    QPixmap pixmap;
};

std::vector<Shown> &shownPictures()
{
    static std::vector<Shown> shown;
    static const bool cleared = [] {
        // Dropped with the application, before Qt's own clean-up.
        qAddPostRoutine([] { shownPictures().clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return shown;
}

} // namespace

QPixmap picture(const QString &fileName)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    std::vector<Shown> &shown = shownPictures();
    // A picture no window holds any more goes.
    std::erase_if(shown, [](const Shown &entry) { return entry.pixmap.isDetached(); });
    for (const Shown &entry : shown) {
        if (entry.fileName == fileName && qFuzzyCompare(entry.devicePixelRatio, ratio))
            return entry.pixmap;
    }
    QPixmap made = pictureFor(fileName, ratio);
    if (!made.isNull())
        shown.push_back({fileName, ratio, made});
    return made;
}

void drawPicture(QPainter &painter, const QPoint &topLeft, const QPixmap &picture)
{
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool resampled = std::abs(deviceRatio - picture.devicePixelRatio()) > 0.001;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, resampled);
    painter.drawPixmap(topLeft, picture);
    painter.restore();
}

} // namespace runtime
