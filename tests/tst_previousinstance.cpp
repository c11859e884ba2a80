// The one-instance-per-user rule, with real processes.
#include "runtime/PreviousInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A probe process sharing one private runtime directory with its siblings.
std::unique_ptr<QProcess> startProbe(const QString &runtimeDir)
{
    auto probe = std::make_unique<QProcess>();
    // Changes a copy of the environment, so only the child sees the folder. start() does not wait
    // for the claim: callers learn of it from the probe's output.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    probe->setProcessEnvironment(env);
    probe->start(QStringLiteral(INSTANCE_PROBE), {});
    return probe;
}

QByteArray answerOf(QProcess &probe)
{
    // The wait also fails when the probe has already ended, so output that is already buffered
    // still counts. An empty answer means nothing arrived, and matches neither "claimed" nor
    // "held".
    if (!probe.waitForReadyRead(30000) && probe.bytesAvailable() == 0)
        return {};
    return probe.readLine().trimmed();
}

void stop(QProcess &probe)
{
    // End of input is the probe's cue to finish by itself, which lets a test check for exit code
    // 0. Killing is the last resort after 30 seconds, and the wait after it collects the ended
    // process.
    probe.closeWriteChannel();
    if (!probe.waitForFinished(30000))
        probe.kill();
    probe.waitForFinished(30000);
}

} // namespace

class TstPreviousInstance : public QObject
{
    Q_OBJECT

private slots:
    // All tests share m_dir, and sharedOrForeignDirectoryIsNotUsed opens it to others, so each
    // test starts by making it private again.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondProcessSeesTheFirst()
    {
        auto first = startProbe(m_dir.path());
        QCOMPARE(answerOf(*first), QByteArray("claimed"));
        auto second = startProbe(m_dir.path());
        // The second probe is expected to end unprompted, with its input still open; only a probe
        // that holds the claim stays.
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->readAll().trimmed(), QByteArray("held"));
        QCOMPARE(second->exitCode(), 3);
        QCOMPARE(first->state(), QProcess::Running); // the first is untouched
        stop(*first);
        QCOMPARE(first->exitCode(), 0);
    }

    void killedInstanceDoesNotBlock()
    {
        auto first = startProbe(m_dir.path());
        QCOMPARE(answerOf(*first), QByteArray("claimed"));
        first->kill(); // SIGKILL: no chance to clean up
        // The claim can be relied on to be gone only once the process has really ended, so the
        // next probe starts after this wait.
        QVERIFY(first->waitForFinished(30000));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("morvelle.lock")))); // left behind, yet no claim
        auto next = startProbe(m_dir.path());
        QCOMPARE(answerOf(*next), QByteArray("claimed"));
        stop(*next);
    }

    void simultaneousStartsLeaveExactlyOne()
    {
        for (int round = 0; round < 5; ++round) {
            std::vector<std::unique_ptr<QProcess>> probes;
            // All four start before any answer is read, so they compete for the claim. The winner
            // keeps running until stopped, so a late starter still finds it held.
            for (int i = 0; i < 4; ++i)
                probes.push_back(startProbe(m_dir.path()));
            int claimed = 0, held = 0;
            for (auto &probe : probes) {
                const QByteArray answer = answerOf(*probe);
                claimed += answer == "claimed";
                held += answer == "held";
            }
            QCOMPARE(claimed, 1);
            QCOMPARE(held, 3);
            // The winner has to end before the next round, or that round would count 0 claimed and
            // 4 held.
            for (auto &probe : probes)
                stop(*probe);
        }
    }

    void sharedOrForeignDirectoryIsNotUsed()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        // Open to others: someone else could take or plant the claim there.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
        // privateRuntimeDirectory() runs in this process, not in a probe, so the test process's
        // own variable has to change.
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        const QString chosen = runtime::privateRuntimeDirectory();
        // A link to a private folder is not the folder itself.
        const QString privateDir = m_dir.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkdir(privateDir));
        QVERIFY(QFile::setPermissions(privateDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString link = m_dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(privateDir, link));
        qputenv("XDG_RUNTIME_DIR", link.toLocal8Bit());
        const QString throughLink = runtime::privateRuntimeDirectory();
        qputenv("XDG_RUNTIME_DIR", privateDir.toLocal8Bit());
        const QString direct = runtime::privateRuntimeDirectory();
        qputenv("XDG_RUNTIME_DIR", saved);

        // For user id 1000 this is /tmp/morvelle-1000. The comparisons wait until the variable has
        // been put back, because a failing one returns at once.
        const QString fallback = QStringLiteral("/tmp/morvelle-%1").arg(::geteuid());
        QCOMPARE(chosen, fallback);
        QCOMPARE(throughLink, fallback);
        QCOMPARE(direct, privateDir);
        struct stat info {};
        // lstat looks at the entry itself, so a link under this name would not pass for the folder
        // it points to.
        QCOMPARE(::lstat(fallback.toLocal8Bit().constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
        QCOMPARE(info.st_uid, ::geteuid());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstPreviousInstance)
#include "tst_previousinstance.moc"
