// Starting the real program: the first run stays, a second one ends at once.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The process holding the program's claim in this runtime directory, or 0.
// Read from /proc/locks: probing with a lock of our own could race a start.
qint64 claimHolder(const QString &runtimeDir)
{
    struct stat info {};
    if (::stat(QFile::encodeName(runtimeDir + QStringLiteral("/morvelle.lock")).constData(), &info) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray inode = ":" + QByteArray::number(quint64(info.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 4242 00:1f:5678 0 EOF"
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5].endsWith(inode))
            return fields[4].toLongLong();
    }
    return 0;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void startMorvelle(QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(MORVELLE), {});
        QVERIFY(process.waitForStarted(30000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondInstanceEndsAtOnceAndSilently()
    {
        QProcess first;
        startMorvelle(first);
        QTRY_COMPARE_WITH_TIMEOUT(claimHolder(m_dir.path()), first.processId(), 30000);

        QProcess second;
        startMorvelle(second);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(second.readAllStandardOutput(), QByteArray());

        // The first one runs on, untouched, and has said nothing either.
        QTest::qWait(1500); // past its title, into the clover window
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(claimHolder(m_dir.path()), first.processId());
        QCOMPARE(first.readAllStandardError(), QByteArray());
        QCOMPARE(first.readAllStandardOutput(), QByteArray());
        first.kill();
        QVERIFY(first.waitForFinished(30000));
    }

    void startAfterAKilledInstanceRuns()
    {
        QProcess killed;
        startMorvelle(killed);
        QTRY_COMPARE_WITH_TIMEOUT(claimHolder(m_dir.path()), killed.processId(), 30000);
        killed.kill();
        QVERIFY(killed.waitForFinished(30000));

        QProcess next;
        startMorvelle(next);
        QTRY_COMPARE_WITH_TIMEOUT(claimHolder(m_dir.path()), next.processId(), 30000);
        QVERIFY(!next.waitForFinished(1500)); // it stays
        next.kill();
        QVERIFY(next.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
