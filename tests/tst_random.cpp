// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The random source behind the roll.
#include "runtime/RandomSource.h"

#include <QTest>
#include <QThread>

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

    void clockSeedsAtDifferentMomentsDiffer()
    {
        runtime::ClockSeededRandom first, second;
        first.seedFromClock();
        QThread::msleep(2);
        second.seedFromClock();
        QVERIFY(firstValues(first, 20) != firstValues(second, 20));
    }
};

QTEST_GUILESS_MAIN(TstRandom)
#include "tst_random.moc"
