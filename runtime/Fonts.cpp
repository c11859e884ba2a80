// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace runtime {

QString ownFamily()
{
    // Registered once, from the resources: the program reads no font file of the system's.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/gothic.ttf"));
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

namespace {

void substituteDesignFamily()
{
    static const bool done = [] {
        QStringList substitutes;
        // The program's own gothic holds every character its windows show.
        if (const QString own = ownFamily(); !own.isEmpty())
            substitutes << own;
        // Should a text ever hold another character: Japanese proportional
        // gothics, the closest first, then any Japanese sans-serif.
        substitutes << QStringLiteral("IPAPGothic") << QStringLiteral("IPAexGothic")
                    << QStringLiteral("VL PGothic") << QStringLiteral("TakaoPGothic")
                    << QStringLiteral("Noto Sans CJK JP") << QStringLiteral("Source Han Sans JP")
                    << QStringLiteral("IPAGothic") << QStringLiteral("VL Gothic")
                    << QStringLiteral("TakaoGothic");
        QFont::insertSubstitutions(QString::fromUtf16(designFamily), substitutes);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

QFont designFont(int pixelSize, QFont::Weight weight, bool italic)
{
    substituteDesignFamily();
    QFont font(QString::fromUtf16(designFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

} // namespace runtime
