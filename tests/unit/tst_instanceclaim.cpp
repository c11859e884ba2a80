// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// One instance per user, with real processes: what holds on every system.
#include "instance_probes.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

class TstInstanceClaim : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        // Where the system keeps the claim in a folder, a private one of the test's.
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void secondProcessSeesTheFirst()
    {
        auto first = startProbe();
        const Answer claim = answerOf(*first);
        QCOMPARE(claim.word, QByteArray("claimed"));
        QVERIFY(!claim.lockName.isEmpty());
        auto second = startProbe();
        QVERIFY(second->waitForFinished(30000));
        const Answer held = parse(second->readAll());
        QCOMPARE(held.word, QByteArray("held"));
        QCOMPARE(held.lockName, claim.lockName);
        QCOMPARE(second->exitCode(), 3);
        QCOMPARE(first->state(), QProcess::Running); // the first is untouched
        stop(*first);
        QCOMPARE(first->exitCode(), 0);
        // Once the first has ended, the claim is free again.
        auto third = startProbe();
        QCOMPARE(answerOf(*third).word, QByteArray("claimed"));
        stop(*third);
    }

    void killedInstanceDoesNotBlock()
    {
        auto first = startProbe();
        const Answer claim = answerOf(*first);
        QCOMPARE(claim.word, QByteArray("claimed"));
        first->kill(); // no chance to clean up
        QVERIFY(first->waitForFinished(30000));
        auto next = startProbe();
        const Answer again = answerOf(*next);
        QCOMPARE(again.word, QByteArray("claimed"));
        QCOMPARE(again.lockName, claim.lockName); // the same lock, taken afresh
        stop(*next);
    }

    void simultaneousStartsLeaveExactlyOne()
    {
        for (int round = 0; round < 5; ++round) {
            std::vector<std::unique_ptr<QProcess>> probes;
            for (int i = 0; i < 4; ++i)
                probes.push_back(startProbe());
            int claimed = 0, held = 0;
            for (auto &probe : probes) {
                const QByteArray answer = answerOf(*probe).word;
                claimed += answer == "claimed";
                held += answer == "held";
            }
            QCOMPARE(claimed, 1);
            QCOMPARE(held, 3);
            for (auto &probe : probes)
                stop(*probe);
        }
    }
};

QTEST_GUILESS_MAIN(TstInstanceClaim)
#include "tst_instanceclaim.moc"
