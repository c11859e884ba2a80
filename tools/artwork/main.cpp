// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Draws Morvelle's pictures and icon into the assets folder given on the command line.
// Run it on the offscreen platform: QT_QPA_PLATFORM=offscreen morvelle_artwork <assets>
#include "canvas.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace art;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvelle_artwork <assets folder>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "artwork: cannot create %s/icons\n", argv[1]);
        return 1;
    }

    // One drawing for each whole screen scale: 100 % ("name.jpg"), 200 % and 300 %
    // ("name@2x.jpg", "name@3x.jpg"); the program reduces the next larger one for scales between.
    const auto jpegSet = [&](const QString &name, auto draw) {
        saveJpeg(draw(1), out.filePath(name + QStringLiteral(".jpg")));
        for (const int scale : {2, 3})
            saveJpeg(draw(scale), out.filePath(name + QStringLiteral("@%1x.jpg").arg(scale)));
    };
    jpegSet(QStringLiteral("background"), drawBackground);
    jpegSet(QStringLiteral("title"), drawTitle);
    jpegSet(QStringLiteral("clover"), drawCloverButton);
    for (int rank = 1; rank <= 5; ++rank)
        jpegSet(QStringLiteral("rank%1").arg(rank), [rank](int scale) { return drawRank(rank, scale); });

    saveBytes(icoFile(drawIcon(32)), out.filePath(QStringLiteral("morvelle.ico")));
    for (const int px : {16, 24, 32, 48, 64, 128, 256})
        savePng(drawIcon(px), out.filePath(QStringLiteral("icons/morvelle-%1.png").arg(px)));

    std::printf("artwork: pictures written to %s\n", qPrintable(out.absolutePath()));
    return 0;
}
