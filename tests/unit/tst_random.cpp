// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The random source behind the roll.
#include "runtime/RandomSource.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<float> firstValues(runtime::RandomSource &random, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.next());
    return values;
}

} // namespace

class TstRandom : public QObject
{
    Q_OBJECT

private slots:
    void bitsMapBelowOne_data()
    {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<float>("expected");
        QTest::newRow("all zero") << quint32(0) << 0.0f;
        QTest::newRow("below the used bits") << quint32(0xFF) << 0.0f;
        QTest::newRow("top bit") << quint32(0x80000000) << 0.5f;
        QTest::newRow("all one") << quint32(0xFFFFFFFF) << std::nextafter(1.0f, 0.0f);
    }
    void bitsMapBelowOne()
    {
        QFETCH(quint32, bits);
        QFETCH(float, expected);
        const float r = runtime::unitFloatFromBits(bits);
        QCOMPARE(r, expected);
        QVERIFY(r >= 0.0f && r < 1.0f);
    }

    void valuesStayInUnitInterval()
    {
        runtime::ClockSeededRandom random;
        random.seed(1);
        float lowest = 1, highest = 0;
        for (int i = 0; i < 1000000; ++i) {
            const float r = random.next();
            QVERIFY(r >= 0.0f && r < 1.0f);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        // Uniform over the whole interval, not bunched at one end.
        QVERIFY(lowest < 0.001f);
        QVERIFY(highest > 0.999f);
    }

    void seedDecidesTheSequence_data()
    {
        QTest::addColumn<quint64>("first");
        QTest::addColumn<quint64>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("one seed twice") << quint64(1700000000123456789) << quint64(1700000000123456789) << true;
        QTest::newRow("two seeds") << quint64(1700000000123456789) << quint64(1700000000123456790) << false;
        // A clock seed in nanoseconds is wider than 32 bits: all of it counts.
        QTest::newRow("seeds apart above 32 bits") << quint64(0x0000000112345678) << quint64(0x0000000212345678)
                                                   << false;
    }
    void seedDecidesTheSequence()
    {
        QFETCH(quint64, first);
        QFETCH(quint64, second);
        QFETCH(bool, same);
        runtime::ClockSeededRandom a, b;
        a.seed(first);
        b.seed(second);
        QCOMPARE(firstValues(a, 20) == firstValues(b, 20), same);
    }
};

QTEST_GUILESS_MAIN(TstRandom)
#include "tst_random.moc"
