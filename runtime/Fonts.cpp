#include "runtime/Fonts.h"

#include <QStringList>

namespace runtime {

namespace {

void substituteDesignFamily()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QString::fromUtf16(designFamily), {
            // Japanese proportional gothics, the closest first.
            QStringLiteral("IPAPGothic"),
            QStringLiteral("IPAexGothic"),
            QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic"),
            QStringLiteral("Noto Sans CJK JP"),
            QStringLiteral("Source Han Sans JP"),
            // Then any Japanese sans-serif.
            QStringLiteral("IPAGothic"),
            QStringLiteral("VL Gothic"),
            QStringLiteral("TakaoGothic"),
        });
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
