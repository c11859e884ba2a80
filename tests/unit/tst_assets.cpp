// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The pictures and the icon compiled into the program: sizes, the fixed colours,
// where the rank lettering lies, and the icon's 256-colour format.
#include "runtime/Pictures.h"

#include "tests/unit/TestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

// JPEG may move a flat colour by a unit or two; ink differs by far more.
constexpr int jpegTolerance = 4;
constexpr int inkThreshold = 48;

const QColor skyBlue(0xA7, 0xCA, 0xF0);
const QColor rankPink(0xFF, 0xB9, 0xFF);

int distance(QRgb a, QColor b)
{
    return testcolors::distance(a, b.rgb());
}

QImage load(const QString &path)
{
    QImage img(path);
    if (img.isNull())
        qWarning("cannot decode %s", qPrintable(path));
    return img.convertToFormat(QImage::Format_ARGB32);
}

QString twin(const QString &name) { return QStringLiteral(":/assets/%1@2x.jpg").arg(name); }
QString single(const QString &name) { return QStringLiteral(":/assets/%1.jpg").arg(name); }
// The drawing for a screen scale of 1, 2 or 3.
QString drawing(const QString &name, int scale)
{
    return scale == 1 ? single(name) : QStringLiteral(":/assets/%1@%2x.jpg").arg(name).arg(scale);
}

// The first pixel in `rect` that is not `colour`, as "(x,y)", or empty.
QString firstOff(const QImage &img, const QRect &rect, QColor colour, int tolerance)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (distance(img.pixel(x, y), colour) > tolerance)
                return QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(QColor(img.pixel(x, y)).name());
    return {};
}

QList<QPoint> corners(const QImage &img)
{
    return {{0, 0}, {img.width() - 1, 0}, {0, img.height() - 1}, {img.width() - 1, img.height() - 1}};
}

} // namespace

class TstAssets : public QObject
{
    Q_OBJECT

private slots:
    void pictureSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("background") << "background" << QSize(400, 400);
        QTest::newRow("title") << "title" << QSize(200, 200);
        QTest::newRow("clover") << "clover" << QSize(45, 60);
        for (int rank = 1; rank <= 5; ++rank) {
            const QString name = QStringLiteral("rank%1").arg(rank);
            QTest::newRow(qPrintable(name)) << name << QSize(270, 185);
        }
    }

    // Each picture and its drawings for 200 % and 300 % screens: exact sizes, and each
    // is the same design (not, say, another rank's picture).
    void pictureSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage img = load(single(name));
        QCOMPARE(img.size(), size);
        for (const int scale : {2, 3}) {
            const QImage big = load(drawing(name, scale));
            QCOMPARE(big.size(), size * scale);

            const QImage reduced = big.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            qint64 total = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    total += distance(reduced.pixel(x, y), QColor(img.pixel(x, y)));
            const double mean = double(total) / (size.width() * size.height());
            QVERIFY2(mean < 4, qPrintable(QStringLiteral("%1x: mean difference %2").arg(scale).arg(mean)));
        }
    }

    void background_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("1x") << single(QStringLiteral("background"));
        QTest::newRow("2x") << twin(QStringLiteral("background"));
        QTest::newRow("3x") << drawing(QStringLiteral("background"), 3);
    }

    void background()
    {
        QFETCH(QString, path);
        const QImage img = load(path);
        QVERIFY(!img.isNull());
        const QString off = firstOff(img, img.rect(), skyBlue, jpegTolerance);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void fieldCorners_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QColor>("field");
        const QList<std::pair<QString, QColor>> pictures = {
            {QStringLiteral("title"), skyBlue},
            {QStringLiteral("clover"), QColor(Qt::white)},
            {QStringLiteral("rank1"), rankPink},
            {QStringLiteral("rank2"), rankPink},
            {QStringLiteral("rank3"), rankPink},
            {QStringLiteral("rank4"), rankPink},
            {QStringLiteral("rank5"), rankPink},
        };
        for (const auto &[name, field] : pictures) {
            QTest::newRow(qPrintable(name + QStringLiteral(" 1x"))) << single(name) << field;
            QTest::newRow(qPrintable(name + QStringLiteral(" 2x"))) << twin(name) << field;
            QTest::newRow(qPrintable(name + QStringLiteral(" 3x"))) << drawing(name, 3) << field;
        }
    }

    void fieldCorners()
    {
        QFETCH(QString, path);
        QFETCH(QColor, field);
        const QImage img = load(path);
        QVERIFY(!img.isNull());
        for (const QPoint &c : corners(img))
            QVERIFY2(distance(img.pixel(c), field) <= jpegTolerance,
                     qPrintable(QStringLiteral("(%1,%2) is %3").arg(c.x()).arg(c.y()).arg(QColor(img.pixel(c)).name())));
    }

    // The title window shows only the top 199 rows: nothing may be drawn in the last one.
    void titleBottomRowIsField_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }

    void titleBottomRowIsField()
    {
        QFETCH(int, scale);
        const QImage img = load(drawing(QStringLiteral("title"), scale));
        QVERIFY(!img.isNull());
        const QRect lastRow(0, 199 * scale, img.width(), scale);
        const QString off = firstOff(img, lastRow, skyBlue, jpegTolerance);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void rankLettering_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        const int lefts[] = {41, 41, 102, 41, 102};
        const int rights[] = {250, 250, 184, 250, 184};
        for (int rank = 1; rank <= 5; ++rank)
            for (const int scale : {1, 2, 3})
                QTest::addRow("rank%d %dx", rank, scale) << rank << scale << lefts[rank - 1] << rights[rank - 1];
    }

    // The lettering fills its band, centred across the width; below it the picture is
    // plain pink, because the message is drawn there.
    void rankLettering()
    {
        QFETCH(int, rank);
        QFETCH(int, scale);
        QFETCH(int, left);
        QFETCH(int, right);
        const QString name = QStringLiteral("rank%1").arg(rank);
        const QImage img = load(drawing(name, scale));
        QVERIFY(!img.isNull());

        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (distance(img.pixel(x, y), rankPink) > inkThreshold)
                    ink |= QRect(x, y, 1, 1);
        const QRect expected(QPoint(left * scale, 17 * scale), QPoint(right * scale + scale - 1, 100 * scale + scale - 1));
        const int slack = 3 * scale;
        const auto near = [slack](int a, int b) { return std::abs(a - b) <= slack; };
        QVERIFY2(near(ink.left(), expected.left()) && near(ink.right(), expected.right())
                     && near(ink.top(), expected.top()) && near(ink.bottom(), expected.bottom()),
                 qPrintable(QStringLiteral("ink x %1..%2 y %3..%4").arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom())));

        const QRect message(0, 101 * scale, img.width(), img.height() - 101 * scale);
        const QString off = firstOff(img, message, rankPink, jpegTolerance);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    // The window icon: a 256-colour icon file, 32 x 32, clover on a transparent field.
    void windowIcon()
    {
        QFile file(QStringLiteral(":/assets/morvelle.ico"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 6 + 16 + 40);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
        QCOMPARE(u16(2), 1);             // an icon, not a cursor
        QVERIFY(u16(4) >= 1);
        QCOMPARE(quint8(bytes[6]), 32);  // first entry 32 x 32
        QCOMPARE(quint8(bytes[7]), 32);
        QCOMPARE(u16(6 + 6), 8);         // 8 bits per pixel
        const quint32 offset = u32(6 + 12);
        QVERIFY(offset + 40 <= quint32(bytes.size()));
        QCOMPARE(u32(offset), 40u);      // BITMAPINFOHEADER, not PNG
        QCOMPARE(u16(offset + 14), 8);

        QImageReader reader(&file);
        file.seek(0);
        const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(icon.size(), QSize(32, 32));
        for (const QPoint &c : corners(icon))
            QCOMPARE(qAlpha(icon.pixel(c)), 0);

        QSet<QRgb> colours;
        QHash<QRgb, int> opaque;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                colours.insert(icon.pixel(x, y));
                if (qAlpha(icon.pixel(x, y)) == 255)
                    ++opaque[icon.pixel(x, y)];
            }
        QVERIFY(colours.size() <= 256);
        // The clover itself: olive green is its main colour.
        QRgb main = 0;
        for (auto it = opaque.cbegin(); it != opaque.cend(); ++it)
            if (!opaque.contains(main) || it.value() > opaque[main])
                main = it.key();
        QVERIFY2(distance(main, QColor(0x66, 0x99, 0x00)) <= 8, qPrintable(QColor(main).name()));
    }

    // The same icon for the desktop's icon theme, one file per size.
    void themeIcons_data()
    {
        QTest::addColumn<int>("px");
        for (const int px : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d", px) << px;
    }

    void themeIcons()
    {
        QFETCH(int, px);
        const QString path = QFINDTESTDATA(QStringLiteral("../../assets/icons/morvelle-%1.png").arg(px));
        QVERIFY2(!path.isEmpty(), "icon file not found");
        const QImage icon = load(path);
        QCOMPARE(icon.size(), QSize(px, px));
        for (const QPoint &c : corners(icon))
            QCOMPARE(qAlpha(icon.pixel(c)), 0);
        QCOMPARE(qAlpha(icon.pixel(px / 2, px / 2)), 255);
    }

    // The window icon carries a drawing for every size a window system reads, each
    // at its own size, so none is scaled up from a smaller one; and none that no
    // window system reads (Qt's X11 windows carry none above 128 pixels).
    void windowIconOffersEverySize()
    {
        const QIcon icon = runtime::programIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (const int px : {16, 24, 32, 48, 64, 128}) {
            QVERIFY2(sizes.contains(QSize(px, px)), qPrintable(QStringLiteral("no %1 px drawing").arg(px)));
            QCOMPARE(icon.pixmap(QSize(px, px), 1.0).size(), QSize(px, px));
        }
        QCOMPARE(sizes.size(), 6);
    }

    void smallIconsStayApart_data()
    {
        QTest::addColumn<int>("px");
        QTest::newRow("16") << 16;
        QTest::newRow("24") << 24;
    }

    // At 16 and 24 pixels the four leaves are apart: the dark and green ink falls into
    // separate pieces (leaves, stem), with transparent or light pixels between them;
    // and the ink never borders plain transparency, so a light halo sets the clover off
    // a dark panel as the black rim does on a light one.
    void smallIconsStayApart()
    {
        QFETCH(int, px);
        const QImage icon = runtime::programIcon().pixmap(QSize(px, px), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(px, px));
        const auto isInk = [&](int x, int y) {
            if (!icon.rect().contains(x, y))
                return false;
            const QRgb c = icon.pixel(x, y);
            return qAlpha(c) >= 128 && qGray(c) < 160;
        };
        const auto isClear = [&](int x, int y) { return !icon.rect().contains(x, y) || qAlpha(icon.pixel(x, y)) == 0; };

        // Pieces of ink, pixels touching corner to corner counted as one piece.
        std::vector<int> piece(std::size_t(px * px), -1);
        QList<int> pieceSizes;
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                if (!isInk(x, y) || piece[std::size_t(y * px + x)] >= 0)
                    continue;
                const int id = int(pieceSizes.size());
                int count = 0;
                QList<QPoint> todo{{x, y}};
                piece[std::size_t(y * px + x)] = id;
                while (!todo.isEmpty()) {
                    const QPoint p = todo.takeLast();
                    ++count;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const QPoint n(p.x() + dx, p.y() + dy);
                            if (isInk(n.x(), n.y()) && piece[std::size_t(n.y() * px + n.x())] < 0) {
                                piece[std::size_t(n.y() * px + n.x())] = id;
                                todo.append(n);
                            }
                        }
                }
                pieceSizes.append(count);
            }
        const int leaves = int(std::count_if(pieceSizes.cbegin(), pieceSizes.cend(), [px](int n) { return n >= px; }));
        QStringList sizes;
        for (const int n : pieceSizes)
            sizes << QString::number(n);
        QVERIFY2(leaves >= 4, qPrintable(QStringLiteral("%1 separate leaves; pieces of ink: %2").arg(leaves).arg(sizes.join(u','))));

        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x)
                if (isInk(x, y))
                    QVERIFY2(!isClear(x - 1, y) && !isClear(x + 1, y) && !isClear(x, y - 1) && !isClear(x, y + 1),
                             qPrintable(QStringLiteral("ink at (%1,%2) borders transparency").arg(x).arg(y)));
    }
};

QTEST_MAIN(TstAssets)
#include "tst_assets.moc"
