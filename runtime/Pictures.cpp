// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

namespace runtime {

QPixmap picture(const QString &fileName)
{
    const qreal ratio = qApp->devicePixelRatio();
    // Room for every picture of the windows at 300 %, so that a picture one
    // window showed is the same pixels in the next, not decoded again.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 24 * 1024));
    // The smallest drawing at least as large as the screen needs; a missing one
    // gives way to the next smaller. QPixmap keeps what it loaded in
    // QPixmapCache, and Qt's image reader takes the drawing's scale from its
    // name's "@2x" or "@3x".
    QPixmap drawing;
    for (int scale = std::clamp(qCeil(ratio - 0.001), 1, 3); drawing.isNull() && scale > 0; --scale) {
        QString path = QStringLiteral(":/assets/") + fileName;
        if (scale > 1)
            path.insert(path.lastIndexOf(u'.'), QStringLiteral("@%1x").arg(scale));
        drawing.load(path);
    }
    if (drawing.isNull() || qFuzzyCompare(drawing.devicePixelRatio(), ratio))
        return drawing;

    // Reduced once to the screen's pixels (an area average, which keeps thin
    // lines whole), so drawing it is a plain copy.
    const QString key = QStringLiteral("morvelle-%1-%2").arg(fileName).arg(ratio);
    QPixmap reduced;
    if (!QPixmapCache::find(key, &reduced)) {
        reduced = drawing.scaled((drawing.deviceIndependentSize() * ratio).toSize(), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        reduced.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, reduced);
    }
    return reduced;
}

void drawPicture(QPainter &painter, const QPoint &topLeft, const QPixmap &picture)
{
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !qFuzzyCompare(deviceRatio, picture.devicePixelRatio()));
    painter.drawPixmap(topLeft, picture);
    painter.restore();
}

QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/assets/morvelle.ico"));
    // Every size a window system reads: Qt's X11 windows carry none above 128
    // pixels, and on Windows Qt asks for the system's small and large icon.
    // Given its size, a drawing is decoded only once asked for.
    for (const int size : {16, 24, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/morvelle-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace runtime
