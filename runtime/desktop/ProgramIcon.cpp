// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/ProgramIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace runtime {

namespace {

// Read with the format named, so Qt does not try every image plugin on each file.
void addDrawing(QIcon &icon, const QString &path, const QByteArray &format)
{
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (!image.isNull())
        icon.addPixmap(QPixmap::fromImage(image));
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    addDrawing(icon, QStringLiteral(":/assets/morvelle.ico"), "ico");
    for (const int size : {16, 24, 48, 64, 128, 256})
        addDrawing(icon, QStringLiteral(":/icons/morvelle-%1.png").arg(size), "png");
    return icon;
}

} // namespace runtime
