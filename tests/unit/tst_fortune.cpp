// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The roll's arithmetic and the fortune table.
#include "fortune/FortuneTable.h"
#include "fortune/Roll.h"
#include "fortune/Unsei.h"
#include "tests/unit/TestSupport.h"

#include <QTest>

#include <array>
#include <cmath>
#include <limits>

class TstFortune : public QObject
{
    Q_OBJECT

private slots:
    void init() { Module1::Unsei = 0; }

    void rankForRollValue_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("rank"); // 0: no rank
        const std::array<std::pair<int, int>, 14> cases{{
            {-1, 0}, {0, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {15, 3},
            {16, 4}, {20, 4}, {21, 5}, {24, 5}, {25, 0}, {-32768, 0}, {32767, 0},
        }};
        for (const auto &[k, rank] : cases)
            QTest::addRow("k=%d", k) << k << rank;
    }
    void rankForRollValue()
    {
        QFETCH(int, k);
        QFETCH(int, rank);
        const auto result = fortune::rankForRollValue(static_cast<std::int16_t>(k));
        QCOMPARE(result.value_or(0), rank);
    }

    void rollWritesRankOfEachRandomNumber_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("rank");
        const float belowOne = std::nextafter(1.0f, 0.0f);
        QTest::newRow("zero") << 0.0f << 0 << 1;
        QTest::newRow("just below 6/25") << 0.2399999f << 5 << 1;
        QTest::newRow("just above 6/25") << 0.2400001f << 6 << 2;
        QTest::newRow("one half") << 0.5f << 12 << 3;
        QTest::newRow("0.8") << 0.8f << 20 << 4;
        QTest::newRow("just below 21/25") << 0.8399999f << 20 << 4;
        QTest::newRow("just above 21/25") << 0.8400001f << 21 << 5;
        QTest::newRow("largest float below 1") << belowOne << 24 << 5;
    }
    void rollWritesRankOfEachRandomNumber()
    {
        QFETCH(float, r);
        QFETCH(int, k);
        QFETCH(int, rank);
        QCOMPARE(fortune::rollValue(r), k);
        ScriptedRandom random(r);
        fortune::roll(random);
        QCOMPARE(Module1::Unsei, rank);
    }

    void seedAsksTheSourceToSeedFromTheClock()
    {
        ScriptedRandom random(0.5f);
        fortune::seed(random);
        QCOMPARE(random.seeds, 1);
        QCOMPARE(Module1::Unsei, 0); // seeding draws nothing
    }

    // 250 000 draws from a fixed seed against 6 : 5 : 5 : 5 : 4. With four
    // degrees of freedom, chi-square above 18.47 has a chance of 0.1 % for a
    // fair roll; a roll that shifted one value between ranks lands far above.
    void ranksComeInTheirProportions()
    {
        runtime::ClockSeededRandom random;
        random.seed(20261213);
        constexpr int draws = 250000;
        std::array<int, 6> counts{};
        for (int i = 0; i < draws; ++i) {
            fortune::roll(random);
            QVERIFY(Module1::Unsei >= 1 && Module1::Unsei <= 5);
            ++counts[static_cast<std::size_t>(Module1::Unsei)];
        }
        constexpr std::array<double, 6> share{0, 6 / 25.0, 5 / 25.0, 5 / 25.0, 5 / 25.0, 4 / 25.0};
        double chiSquare = 0;
        for (std::size_t rank = 1; rank <= 5; ++rank) {
            const double expected = draws * share[rank];
            chiSquare += std::pow(counts[rank] - expected, 2) / expected;
        }
        QVERIFY2(chiSquare < 18.47, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
    }

    void tableRowOfEachRank_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("imageIndex");
        QTest::addColumn<QString>("message");
        QTest::newRow("大吉") << 1 << 0 << QStringLiteral("何をやっても絶好調\uFF01");
        QTest::newRow("中吉") << 2 << 1 << QStringLiteral("運気は好調\uFF01");
        QTest::newRow("吉") << 3 << 2 << QStringLiteral("まずまずの運気かな\uFF1F");
        QTest::newRow("小吉") << 4 << 3 << QStringLiteral("ちょっとしたミスに注意\uFF01");
        QTest::newRow("凶") << 5 << 4 << QStringLiteral("今日はおとなしくしてよう\u30FB\u30FB\u30FB");
    }
    void tableRowOfEachRank()
    {
        QFETCH(int, rank);
        QFETCH(int, imageIndex);
        QFETCH(QString, message);
        const auto row = fortune::lookUp(rank);
        QVERIFY(row.has_value());
        QCOMPARE(row->imageIndex, imageIndex);
        QCOMPARE(row->lettering.toString(), QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(row->message.toString(), message);
    }

    void tableHasNoOtherRows_data()
    {
        QTest::addColumn<int>("value");
        for (int value : {0, 6, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
            QTest::addRow("%d", value) << value;
    }
    void tableHasNoOtherRows()
    {
        QFETCH(int, value);
        QVERIFY(!fortune::lookUp(value).has_value());
    }
};

QTEST_GUILESS_MAIN(TstFortune)
#include "tst_fortune.moc"
