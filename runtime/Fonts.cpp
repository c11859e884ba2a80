// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace runtime {

QString ownFamily()
{
    // Registered once, from the resources. A system font is read only where the
    // system has the design's face itself, or for a character ours lacks.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/gothic.ttf"));
        const QString own = QFontDatabase::applicationFontFamilies(id).value(0);
        // The program's own gothic holds every character its windows show;
        // should a text ever hold another, Japanese gothics take its place.
        QStringList substitutes{own, QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                                QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                                QStringLiteral("TakaoGothic")};
        substitutes.removeAll(QString());
        QFont::insertSubstitutions(QString::fromUtf16(designFamily), substitutes);
        return own;
    }();
    return family;
}

QFont designFont(int pixelSize, QFont::Weight weight, bool italic)
{
    ownFamily();
    QFont font(QString::fromUtf16(designFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

} // namespace runtime
