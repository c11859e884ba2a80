// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The program's own gothic: what it holds, that the windows' texts are set in
// it whatever fonts the system has, and that it measures like the face it was
// cut from.
#include "forms/FrmKekka.h"
#include "forms/FrmMain.h"
#include "fortune/FortuneTable.h"
#include "runtime/Fonts.h"
#include "runtime/RandomSource.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QTest>

namespace {

// Every text a window of the program shows in its design font, with that font:
// labels and buttons as built, and each message the result window may show.
QList<std::pair<QString, QFont>> shownTexts()
{
    QList<std::pair<QString, QFont>> texts;
    runtime::ClockSeededRandom random;
    FrmMain main(random);
    FrmKekka kekka;
    for (QWidget *window : {static_cast<QWidget *>(&main), static_cast<QWidget *>(&kekka)}) {
        for (const QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->text().isEmpty()) // not the picture box
                texts.append({label->text(), label->font()});
        }
        for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
            texts.append({button->text(), button->font()});
    }
    for (int rank = 1; rank <= 5; ++rank)
        texts.append({fortune::lookUp(rank)->message.toString(), kekka.LblMessage->font()});
    return texts;
}

QByteArray ownFontData()
{
    QFile file(QStringLiteral(":/fonts/gothic.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstFonts : public QObject
{
    Q_OBJECT

private slots:
    void ownFaceIsRegisteredUnderItsOwnName()
    {
        const QString family = runtime::ownFamily();
        QVERIFY(!family.isEmpty());
        QVERIFY(QFontDatabase::families().contains(family));
#if !MORVELLE_FONT_ORIGINAL
        // A font derived from an IPA font may not carry the original's name.
        QVERIFY2(!family.contains(QStringLiteral("IPA"), Qt::CaseInsensitive), qPrintable(family));
        const QRawFont raw(ownFontData(), 24);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), family);
#endif
    }

    void designFontIsTheOwnFace_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::newRow("heading") << 24 << int(QFont::Normal) << false;
        QTest::newRow("message and labels") << 19 << int(QFont::Bold) << false;
        QTest::newRow("clover numbers") << 24 << int(QFont::Bold) << true;
        QTest::newRow("end button") << 12 << int(QFont::Normal) << false;
    }

    // Whatever gothics the system has (or none), the design family resolves to the
    // program's own face, in the weight and slant asked for.
    void designFontIsTheOwnFace()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        const QFont font = runtime::designFont(pixelSize, QFont::Weight(weight), italic);
        const QFontInfo info(font);
        QCOMPARE(info.family(), runtime::ownFamily());
        QCOMPARE(info.pixelSize(), pixelSize);
        QCOMPARE(info.bold(), weight >= QFont::Bold);
        QCOMPARE(info.italic(), italic);
    }

    // Every character of every text is in the face itself, so none falls back to
    // another font or to a box; and the texts are really set in it.
    void everyShownTextIsInTheOwnFace()
    {
        const QRawFont raw(ownFontData(), 24);
        QVERIFY(raw.isValid());
        const auto texts = shownTexts();
        QVERIFY(texts.size() >= 5 + 5 + 2 + 3); // clovers, messages, labels, heading, end, placeholder
        for (const auto &[text, font] : texts) {
            QVERIFY(!text.isEmpty());
            QCOMPARE(QFontInfo(font).family(), runtime::ownFamily());
            for (const char32_t c : text.toUcs4())
                QVERIFY2(raw.supportsCharacter(c),
                         qPrintable(QStringLiteral("U+%1 of \"%2\"").arg(uint(c), 4, 16, QLatin1Char('0')).arg(text)));
        }
    }

    // The own face is cut from IPAPGothic unchanged: where that font is installed,
    // every text measures the same and is drawn to the same pixels in both, bold and
    // italic included (the hinting of the cut face must fit outlines to the pixel grid
    // as the source's does).
    void ownFaceLooksLikeItsSource()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
            QSKIP("IPAPGothic is not installed here");
        for (const auto &[text, font] : shownTexts()) {
            QFont source = font;
            source.setFamilies({QStringLiteral("IPAPGothic")});
            source.setStyleStrategy(QFont::NoFontMerging);
            QFont own = font;
            own.setFamilies({runtime::ownFamily()});
            own.setStyleStrategy(QFont::NoFontMerging);
            QCOMPARE(QFontInfo(source).family(), QStringLiteral("IPAPGothic"));
            QCOMPARE(QFontMetricsF(own).horizontalAdvance(text), QFontMetricsF(source).horizontalAdvance(text));
            QCOMPARE(QFontMetricsF(own).height(), QFontMetricsF(source).height());
            QCOMPARE(QFontMetricsF(own).ascent(), QFontMetricsF(source).ascent());
            const auto drawn = [&text](const QFont &font) {
                QImage image(QFontMetrics(font).boundingRect(text).size() + QSize(8, 8), QImage::Format_ARGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(image.rect(), Qt::AlignCenter, text);
                return image;
            };
            QVERIFY2(drawn(own) == drawn(source), qPrintable(text));
        }
    }
};

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
