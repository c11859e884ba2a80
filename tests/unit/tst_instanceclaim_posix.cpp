// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Where the claim to run is kept on a POSIX system, under ordinary and hostile
// set-ups of a user's folders, and for two users; with real processes.
#include "instance_probes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two made-up accounts with no entry in the password file: no home but the one given.
constexpr uid_t user = 4242;
constexpr uid_t otherUser = 65534;

// The environment of the probes, as bytes: a path need not be valid UTF-8.
// Probes inherit this process's environment unchanged.
void setEnv(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// Starts a probe as the given user (needs root).
std::unique_ptr<QProcess> startProbeAs(uid_t asUser)
{
    const QString id = QString::number(asUser);
    return startProbe({QStringLiteral("setpriv"), QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                       QStringLiteral("--clear-groups")});
}

struct stat statOf(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

} // namespace

class TstInstanceClaimPosix : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_savedRuntime, m_savedHome, m_savedState;

    QByteArray path(const char *name) const { return QFile::encodeName(m_dir->path()) + '/' + name; }

    // A folder of the given mode, owned by the given user (as root) or by us.
    QByteArray makeFolder(const QByteArray &folder, mode_t mode, uid_t owner = uid_t(-1))
    {
        if (::mkdir(folder.constData(), mode) != 0 || ::chmod(folder.constData(), mode) != 0)
            return {};
        if (owner != uid_t(-1) && ::chown(folder.constData(), owner, owner) != 0)
            return {};
        return folder;
    }

private slots:
    void initTestCase()
    {
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedHome = qgetenv("HOME");
        m_savedState = qgetenv("XDG_STATE_HOME");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(); // a fresh one for each case
        QVERIFY(m_dir->isValid());
        // Open to the made-up users, who get folders of their own inside.
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        setEnv("XDG_STATE_HOME", {});
    }

    void cleanup()
    {
        // QTemporaryDir cannot remove a name that is not UTF-8.
        const QByteArray notUtf8 = path("run-\xff\xfe-\xe9");
        ::unlink((notUtf8 + "/morvelle.lock").constData());
        ::rmdir(notUtf8.constData());
        setEnv("XDG_RUNTIME_DIR", m_savedRuntime.isEmpty() ? QByteArray() : m_savedRuntime);
        setEnv("HOME", m_savedHome.isEmpty() ? QByteArray() : m_savedHome);
        setEnv("XDG_STATE_HOME", m_savedState.isEmpty() ? QByteArray() : m_savedState);
    }

    // Ordinary and hostile set-ups of one user's runtime and home folders. As
    // that user, a first probe takes the claim where expected and a second
    // finds it held, or, where nowhere is fit for a claim, both run unclaimed.
    void claimUnderHostileConditions_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("where"); // runtime, state, xdg-state, bytes or nowhere
        QTest::newRow("private runtime folder") << "private" << "runtime";
        QTest::newRow("runtime folder read-only") << "runtime read-only" << "state";
        QTest::newRow("lock file left by an ended run") << "lock left" << "runtime";
        QTest::newRow("lock file read-only") << "lock read-only" << "runtime";
        QTest::newRow("lock file read-only, folder read-only") << "lock and folder read-only" << "runtime";
        QTest::newRow("lock is a directory") << "lock directory" << "state";
        QTest::newRow("lock is a symlink") << "lock symlink" << "state";
        QTest::newRow("lock is a pipe") << "lock pipe" << "state";
        QTest::newRow("lock is another user's file") << "lock foreign" << "state";
        QTest::newRow("no runtime folder set") << "unset" << "state";
        QTest::newRow("runtime folder missing") << "missing" << "state";
        QTest::newRow("runtime folder relative") << "relative" << "state";
        QTest::newRow("runtime folder open to others") << "open" << "state";
        QTest::newRow("runtime folder another user's") << "foreign" << "state";
        QTest::newRow("runtime folder a link to a private one") << "link" << "state";
        QTest::newRow("runtime path not UTF-8") << "bytes" << "bytes";
        QTest::newRow("/tmp/morvelle-<uid> made by another user") << "tmp taken" << "state";
        QTest::newRow("XDG_STATE_HOME set") << "xdg state" << "xdg-state";
        QTest::newRow("state folder a link") << "state link" << "nowhere";
        QTest::newRow("state folder open to others") << "state open" << "nowhere";
        QTest::newRow("home read-only") << "home read-only" << "nowhere";
        QTest::newRow("no home") << "no home" << "nowhere";
    }
    void claimUnderHostileConditions()
    {
        if (::geteuid() != 0)
            QSKIP("acting as other users needs root (the test command runs as root)");
        QFETCH(QString, setup);
        QFETCH(QString, where);

        const QByteArray home = makeFolder(path("home"), 0700, user);
        const QByteArray runtime = makeFolder(path("runtime"), 0700, user);
        const QByteArray linkTarget = makeFolder(path("link-target"), 0700, user); // the user may make files there
        QVERIFY(!home.isEmpty() && !runtime.isEmpty() && !linkTarget.isEmpty());
        const QByteArray lock = runtime + "/morvelle.lock";
        const QByteArray state = home + "/.local/state/morvelle";
        QByteArray runtimeEnv = runtime;
        QByteArray homeEnv = home;
        QByteArray expected = where == u"runtime" ? lock : where == u"state" ? state + "/morvelle.lock" : QByteArray();
        const QByteArray planted = linkTarget + "/planted"; // what a link points at: must stay absent
        const QByteArray tmpName = "/tmp/morvelle-" + QByteArray::number(user);
        bool removeTmpName = false;
        const auto makeLockFile = [&](mode_t mode, uid_t owner) {
            QFile file(QFile::decodeName(lock));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::chmod(lock.constData(), mode) == 0 && ::chown(lock.constData(), owner, owner) == 0);
        };

        if (setup == u"runtime read-only") {
            QVERIFY(::chmod(runtime.constData(), 0500) == 0);
        } else if (setup == u"lock left") {
            makeLockFile(0600, user); // a file is no claim: only a lock on it is
        } else if (setup == u"lock read-only") {
            makeLockFile(0400, user);
        } else if (setup == u"lock and folder read-only") {
            makeLockFile(0400, user);
            QVERIFY(::chmod(runtime.constData(), 0500) == 0);
        } else if (setup == u"lock directory") {
            QVERIFY(!makeFolder(lock, 0700, user).isEmpty());
        } else if (setup == u"lock symlink") {
            QVERIFY(::symlink(planted.constData(), lock.constData()) == 0);
            QVERIFY(::lchown(lock.constData(), user, user) == 0);
        } else if (setup == u"lock pipe") {
            QVERIFY(::mkfifo(lock.constData(), 0600) == 0 && ::chown(lock.constData(), user, user) == 0);
        } else if (setup == u"lock foreign") {
            makeLockFile(0644, otherUser);
        } else if (setup == u"unset") {
            runtimeEnv = QByteArray();
        } else if (setup == u"missing") {
            runtimeEnv = runtime + "/gone";
        } else if (setup == u"relative") {
            runtimeEnv = "runtime";
        } else if (setup == u"open") {
            QVERIFY(::chmod(runtime.constData(), 0777) == 0);
        } else if (setup == u"foreign") {
            QVERIFY(::chown(runtime.constData(), otherUser, otherUser) == 0);
        } else if (setup == u"link") {
            runtimeEnv = path("runtime-link");
            QVERIFY(::symlink(runtime.constData(), runtimeEnv.constData()) == 0);
        } else if (setup == u"bytes") {
            runtimeEnv = makeFolder(path("run-\xff\xfe-\xe9"), 0700, user); // removed in cleanup()
            QVERIFY(!runtimeEnv.isEmpty());
            expected = runtimeEnv + "/morvelle.lock";
        } else if (setup == u"tmp taken") {
            // Made first, open to all, by someone else: the program must not care.
            struct stat existing = statOf(tmpName);
            if (existing.st_mode == 0) {
                QVERIFY(!makeFolder(tmpName, 0777, otherUser).isEmpty());
                removeTmpName = true;
            } else {
                QVERIFY2(existing.st_uid != user, "a folder of the test user is in the way in /tmp");
            }
            runtimeEnv = QByteArray();
        } else if (setup == u"xdg state") {
            const QByteArray xdgState = makeFolder(path("xdg-state"), 0700, user);
            setEnv("XDG_STATE_HOME", xdgState);
            expected = xdgState + "/morvelle/morvelle.lock";
            runtimeEnv = QByteArray();
        } else if (setup == u"state link") {
            runtimeEnv = QByteArray();
            const QByteArray elsewhere = makeFolder(path("elsewhere"), 0700, user);
            QVERIFY(!makeFolder(home + "/.local", 0700, user).isEmpty());
            QVERIFY(!makeFolder(home + "/.local/state", 0700, user).isEmpty());
            QVERIFY(::symlink(elsewhere.constData(), state.constData()) == 0);
            QVERIFY(::lchown(state.constData(), user, user) == 0);
        } else if (setup == u"state open") {
            runtimeEnv = QByteArray();
            QVERIFY(!makeFolder(home + "/.local", 0700, user).isEmpty());
            QVERIFY(!makeFolder(home + "/.local/state", 0700, user).isEmpty());
            QVERIFY(!makeFolder(state, 0777, user).isEmpty());
        } else if (setup == u"home read-only") {
            runtimeEnv = QByteArray();
            QVERIFY(::chmod(home.constData(), 0500) == 0);
        } else if (setup == u"no home") {
            runtimeEnv = QByteArray();
            homeEnv = QByteArray();
        }
        setEnv("XDG_RUNTIME_DIR", runtimeEnv);
        setEnv("HOME", homeEnv);

        auto first = startProbeAs(user);
        const Answer claim = answerOf(*first);
        auto second = startProbeAs(user);
        const Answer again = answerOf(*second);
        if (again.word == "held")
            QVERIFY(second->waitForFinished(30000));
        const bool secondRuns = second->state() == QProcess::Running;
        const struct stat file = statOf(expected); // while held: the claim's file may go with its run
        stop(*first);
        stop(*second);
        if (removeTmpName) {
            QVERIFY2(QDir(QFile::decodeName(tmpName)).isEmpty(), "a file appeared in the other user's folder");
            QVERIFY(::rmdir(tmpName.constData()) == 0);
        }

        if (where == u"nowhere") {
            QCOMPARE(claim.word, QByteArray("unclaimed"));
            QCOMPARE(again.word, QByteArray("unclaimed"));
            QVERIFY(secondRuns);
        } else {
            QCOMPARE(claim.word, QByteArray("claimed"));
            QCOMPARE(claim.lockName, expected);
            QCOMPARE(again.word, QByteArray("held"));
            QCOMPARE(again.lockName, expected);
            QCOMPARE(second->exitCode(), 3);
            // The claim is a regular file of the user's, closed to everyone else.
            QVERIFY(S_ISREG(file.st_mode));
            QCOMPARE(file.st_uid, user);
            QCOMPARE(file.st_mode & 0077, 0u);
        }
        if (where == u"state") {
            const struct stat folder = statOf(state);
            QVERIFY(S_ISDIR(folder.st_mode));
            QCOMPARE(folder.st_uid, user);
            QCOMPARE(folder.st_mode & 0777, 0700u);
        }
        QCOMPARE(statOf(planted).st_mode, mode_t(0)); // nothing made through a link
    }

    // The claim is the lock on the file, not the file: one that another start
    // has just made and not yet locked is free, the first to lock it holds the
    // claim and the other finds it held, and it is never replaced meanwhile.
    void claimBeingMadeGoesToTheFirstToLock()
    {
        const QByteArray runtime = makeFolder(path("runtime"), 0700);
        QVERIFY(!runtime.isEmpty());
        setEnv("XDG_RUNTIME_DIR", runtime);
        const QByteArray lock = runtime + "/morvelle.lock";
        const int made = ::open(lock.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(made >= 0);
        auto probe = startProbe();
        const Answer claim = answerOf(*probe);
        QCOMPARE(claim.word, QByteArray("claimed"));
        QCOMPARE(claim.lockName, lock);
        const int locked = ::flock(made, LOCK_EX | LOCK_NB);
        QVERIFY2(locked != 0 && errno == EWOULDBLOCK, "the file made first is not the one the probe locked");
        stop(*probe);
        QVERIFY2(::flock(made, LOCK_EX | LOCK_NB) == 0, "the claim outlived its process");
        ::close(made);
    }

    // Another user neither sees the claim nor can take it, even when pointed at
    // the first user's runtime folder; and each user has a claim of their own.
    void otherUsersHaveTheirOwnClaim()
    {
        if (::geteuid() != 0)
            QSKIP("acting as other users needs root (the test command runs as root)");
        const QByteArray home = makeFolder(path("home"), 0700, user);
        const QByteArray otherHome = makeFolder(path("other-home"), 0700, otherUser);
        const QByteArray runtime = makeFolder(path("runtime"), 0700, user);
        QVERIFY(!home.isEmpty() && !otherHome.isEmpty() && !runtime.isEmpty());

        setEnv("XDG_RUNTIME_DIR", runtime);
        setEnv("HOME", home);
        auto first = startProbeAs(user);
        QCOMPARE(answerOf(*first).word, QByteArray("claimed"));

        setEnv("HOME", otherHome);
        auto other = startProbeAs(otherUser);
        const Answer otherClaim = answerOf(*other);
        QCOMPARE(otherClaim.word, QByteArray("claimed"));
        QCOMPARE(otherClaim.lockName, otherHome + "/.local/state/morvelle/morvelle.lock");
        auto otherAgain = startProbeAs(otherUser);
        QVERIFY(otherAgain->waitForFinished(30000));
        QCOMPARE(parse(otherAgain->readAll()).word, QByteArray("held"));

        // The first user's claim stands, untouched by the other's runs.
        setEnv("HOME", home);
        auto second = startProbeAs(user);
        QVERIFY(second->waitForFinished(30000));
        const Answer held = parse(second->readAll());
        QCOMPARE(held.word, QByteArray("held"));
        QCOMPARE(held.lockName, runtime + "/morvelle.lock");
        // Closed to the other user: the file as well as its folder.
        QCOMPARE(statOf(held.lockName).st_mode & 0077, 0u);
        QCOMPARE(statOf(runtime).st_mode & 0077, 0u);
        stop(*first);
        stop(*other);
    }
};

QTEST_GUILESS_MAIN(TstInstanceClaimPosix)
#include "tst_instanceclaim_posix.moc"
