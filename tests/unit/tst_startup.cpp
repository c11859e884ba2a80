// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Starting the real program: the first run stays, a second one ends at once.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// An X11 display number that nothing serves.
QString unservedDisplay()
{
    for (int number = 4093; number > 4000; --number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return {};
}

// An environment with no display at all; "NAME=value" sets, "-NAME" unsets.
QProcessEnvironment withoutDisplay(const QString &runtimeDir, const QStringList &changes = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString &change : changes) {
        if (change.startsWith(u'-'))
            env.remove(change.mid(1));
        else
            env.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
    }
    return env;
}

// Runs the program to its end; false if it did not end in time.
bool runToEnd(QProcess &process, const QProcessEnvironment &env, const QStringList &arguments,
              const QString &program = QStringLiteral(MORVELLE))
{
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    return process.waitForFinished(60000);
}

// The program installed in the folder as on a system without some of Qt's
// platform plugins (the files matching leftOut), as when their package is not
// installed: Qt reads qt.conf beside the executable, and the plugin folder it
// names there holds all the others. Returns the executable, or an empty string.
QString installWithoutPlatformPlugins(const QString &folder, const QString &leftOut)
{
    const QDir qtPlatforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    const QString platforms = folder + QStringLiteral("/plugins/platforms");
    if (!QDir().mkpath(platforms))
        return {};
    int leftOutCount = 0;
    for (const QString &plugin : qtPlatforms.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        if (QDir::match(leftOut, plugin))
            ++leftOutCount;
        else if (!QFile::link(qtPlatforms.filePath(plugin), platforms + u'/' + plugin))
            return {};
    }
    QFile conf(folder + QStringLiteral("/qt.conf"));
    const QString executable = folder + QStringLiteral("/morvelle");
    if (leftOutCount == 0 || !conf.open(QIODevice::WriteOnly)
        || conf.write("[Paths]\nPlugins=" + QFile::encodeName(folder) + "/plugins\n") < 0
        || !QFile::copy(QStringLiteral(MORVELLE), executable))
        return {};
    return executable;
}

// A Unix socket bound at the path, not yet listening; -1 if it could not be made.
int boundSocket(const QString &socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_locales; // the locales the rows run in, made here: LOCPATH
    QProcess m_xServer;
    QString m_xServerDisplay;
    int m_waylandSocket = -1;
    QString m_waylandSocketPath;

    // A running X server of the test's own; empty if it did not start.
    QString runningX11Display()
    {
        if (m_xServer.state() == QProcess::NotRunning) {
            // Xvfb picks a display of its own and, once it listens, writes its number.
            m_xServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            while (!m_xServer.canReadLine() && m_xServer.waitForReadyRead(30000)) {
            }
            const QByteArray number = m_xServer.readLine().trimmed();
            if (!number.isEmpty())
                m_xServerDisplay = u':' + QString::fromLatin1(number);
        }
        return m_xServerDisplay;
    }

    // A Wayland display that is there: a socket listening in the runtime
    // folder. It answers nothing; a program without Qt's Wayland plugin never
    // asks. Empty if the socket could not be made.
    QString listeningWaylandDisplay()
    {
        const QString name = QStringLiteral("morvelle-test-compositor");
        if (m_waylandSocket >= 0)
            return name;
        m_waylandSocketPath = m_dir.filePath(name);
        const int socket = boundSocket(m_waylandSocketPath);
        if (socket < 0 || ::listen(socket, 4) != 0) {
            if (socket >= 0)
                ::close(socket);
            return {};
        }
        m_waylandSocket = socket;
        return name;
    }

    // A Wayland display whose compositor is gone: its socket is left in the
    // runtime folder and refuses every connection. Empty if it could not be made.
    QString goneWaylandDisplay()
    {
        const QString name = QStringLiteral("morvelle-gone-compositor");
        QFile::remove(m_dir.filePath(name));
        const int socket = boundSocket(m_dir.filePath(name));
        if (socket < 0)
            return {};
        ::close(socket);
        return name;
    }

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
        // Whatever locales the machine has generated: the rows name theirs, and one in Latin-1.
        QVERIFY(m_locales.isValid());
        const QList<QStringList> locales = {{"C", "UTF-8", "C.UTF-8"}, {"ja_JP", "UTF-8", "ja_JP.UTF-8"},
                                            {"de_DE", "UTF-8", "de_DE.UTF-8"},
                                            {"de_DE", "ISO-8859-1", "de_DE.ISO-8859-1"}};
        for (const QStringList &locale : locales) {
            QProcess localedef;
            localedef.start(QStringLiteral("localedef"), {"-i", locale[0], "-c", "-f", locale[1],
                                                          m_locales.filePath(locale[2])});
            QVERIFY2(localedef.waitForFinished(60000) && localedef.exitStatus() == QProcess::NormalExit
                         && QFileInfo(m_locales.filePath(locale[2])).isDir(),
                     qPrintable("could not make the locale " + locale[2] + " (Debian: locales): "
                                + QString::fromLocal8Bit(localedef.readAllStandardError())));
        }
    }

    void cleanupTestCase()
    {
        if (m_xServer.state() != QProcess::NotRunning) {
            m_xServer.terminate();
            m_xServer.waitForFinished(30000);
        }
        if (m_waylandSocket >= 0) {
            ::close(m_waylandSocket);
            QFile::remove(m_waylandSocketPath);
        }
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

    // No display to use: one line that says what stands in the way for each
    // window system tried, status 1, and no abort (so no core file). Where
    // Qt's platform plugin is missing, that is what is said, whether the
    // display is there or not: the plugin is what the user has to install.
    void noUsableDisplayEndsInOneLine_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("pluginsLeftOut"); // Qt's platform plugins the system lacks, by file name
        QTest::addColumn<QString>("error");          // after "morvelle: "
        const QString nowhere = unservedDisplay();
        const QString xServer = runningX11Display();
        QVERIFY2(!xServer.isEmpty(), "Xvfb did not start");
        const QString compositor = listeningWaylandDisplay();
        QVERIFY2(!compositor.isEmpty(), "no socket for a Wayland display");
        const QString gone = goneWaylandDisplay();
        QVERIFY2(!gone.isEmpty(), "no socket for a Wayland display whose compositor is gone");
        const QString waylandPlugins = QStringLiteral("libqwayland*"); // qt6-wayland
        const QString x11Plugin = QStringLiteral("libqxcb.so");        // in libqt6gui6

        QTest::newRow("DISPLAY and WAYLAND_DISPLAY unset")
            << QStringList() << QStringList() << QString() << "no display to open: tried X11, but DISPLAY is not set";
        QTest::newRow("DISPLAY pointing nowhere") << QStringList{"DISPLAY=" + nowhere} << QStringList() << QString()
                                                  << "no display to open: tried X11 display \"" + nowhere + "\"";
        QTest::newRow("-display pointing nowhere") << QStringList() << QStringList{"-display", nowhere} << QString()
                                                   << "no display to open: tried X11 display \"" + nowhere + "\"";
        QTest::newRow("Wayland asked for, no compositor")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=morvelle-no-compositor"} << QStringList()
            << QString() << "no display to open: tried Wayland display \"morvelle-no-compositor\"";
        // What Qt says of the connection it could not make goes unsaid too.
        QTest::newRow("Wayland asked for, its compositor gone")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + gone} << QStringList() << QString()
            << "no display to open: tried Wayland display \"" + gone + "\"";
        // libwayland would complain of the missing folder on its own, on standard error: it is not asked.
        QTest::newRow("Wayland asked for, no runtime folder")
            << QStringList{"QT_QPA_PLATFORM=wayland", "-XDG_RUNTIME_DIR"} << QStringList() << QString()
            << "no display to open: tried Wayland display \"wayland-0\"";
        QTest::newRow("-platform wayland;xcb")
            << QStringList() << QStringList{"-platform", "wayland;xcb"} << QString()
            << "no display to open: tried Wayland display \"wayland-0\", then X11, but DISPLAY is not set";

        const QString noWaylandPlugin = QStringLiteral("Qt's Wayland platform plugin is not installed (Debian package "
                                                       "qt6-wayland), so the Wayland display \"%1\" cannot be used");
        const QString noX11Plugin = QStringLiteral("Qt's X11 platform plugin is not installed (Debian package "
                                                   "libqt6gui6), so the X11 display \"%1\" cannot be used");
        QTest::newRow("Wayland asked for, no Wayland plugin, a compositor there")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + compositor} << QStringList()
            << waylandPlugins << noWaylandPlugin.arg(compositor);
        QTest::newRow("Wayland asked for, no Wayland plugin, no compositor")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=morvelle-no-compositor"} << QStringList()
            << waylandPlugins << noWaylandPlugin.arg("morvelle-no-compositor");
        QTest::newRow("no X11 plugin, an X server there")
            << QStringList{"DISPLAY=" + xServer} << QStringList() << x11Plugin << noX11Plugin.arg(xServer);
        QTest::newRow("no X11 plugin, DISPLAY pointing nowhere")
            << QStringList{"DISPLAY=" + nowhere} << QStringList() << x11Plugin << noX11Plugin.arg(nowhere);
        QTest::newRow("no X11 plugin, DISPLAY unset")
            << QStringList() << QStringList() << x11Plugin
            << "Qt's X11 platform plugin is not installed (Debian package libqt6gui6), and DISPLAY is not set";
        QTest::newRow("-platform wayland;xcb, no Wayland plugin")
            << QStringList{"DISPLAY=" + nowhere} << QStringList{"-platform", "wayland;xcb"} << waylandPlugins
            << noWaylandPlugin.arg("wayland-0") + "; no display to open: tried X11 display \"" + nowhere + "\"";
        QTest::newRow("-platform xcb;wayland, no Wayland plugin")
            << QStringList() << QStringList{"-platform", "xcb;wayland"} << waylandPlugins
            << "no display to open: tried X11, but DISPLAY is not set; " + noWaylandPlugin.arg("wayland-0");
        QTest::newRow("-platform wayland;xcb, no platform plugin at all")
            << QStringList{"DISPLAY=" + xServer} << QStringList{"-platform", "wayland;xcb"} << "*"
            << noWaylandPlugin.arg("wayland-0") + "; " + noX11Plugin.arg(xServer);
        QTest::newRow("another window system, its plugin missing")
            << QStringList() << QStringList{"-platform", "eglfs"} << "libqeglfs.so"
            << "Qt's platform plugin \"eglfs\" is not installed";
    }
    void noUsableDisplayEndsInOneLine()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, arguments);
        QFETCH(QString, pluginsLeftOut);
        QFETCH(QString, error);
        QTemporaryDir installation;
        QString program = QStringLiteral(MORVELLE);
        if (!pluginsLeftOut.isEmpty()) {
            QVERIFY(installation.isValid());
            program = installWithoutPlatformPlugins(installation.path(), pluginsLeftOut);
            QVERIFY2(!program.isEmpty(), "could not install the program without those plugins");
        }
        QProcess process;
        QVERIFY(runToEnd(process, withoutDisplay(m_dir.path(), changes), arguments, program));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QStringLiteral("morvelle: %1\n").arg(error));
    }

    // The same line in any locale setting, installed or not, UTF-8 or not: the
    // program chooses UTF-8 characters before Qt would, and say so, itself.
    void noDisplayEndsInOneLineInEveryLocale_data()
    {
        QTest::addColumn<QStringList>("locale"); // the variables set; every other one unset
        QTest::addColumn<QString>("error");      // all of standard error
        const QString english = QStringLiteral("morvelle: no display to open: tried X11, but DISPLAY is not set\n");
        const QString japanese = QStringLiteral("morvelle: 開けるディスプレイがありません：X11（DISPLAYが設定されていません）を試しました\n");
        QTest::newRow("none set") << QStringList() << english;
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << english;
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << english;
        QTest::newRow("LC_ALL=C over a Japanese LANG") << QStringList{"LC_ALL=C", "LANG=ja_JP.UTF-8"} << english;
        QTest::newRow("LANG=ja_JP.UTF-8") << QStringList{"LANG=ja_JP.UTF-8"} << japanese;
        QTest::newRow("LANG=ja_JP.EUC-JP, not installed") << QStringList{"LANG=ja_JP.EUC-JP"} << japanese;
        QTest::newRow("LC_ALL=ja_JP.EUC-JP, not installed") << QStringList{"LC_ALL=ja_JP.EUC-JP"} << japanese;
        QTest::newRow("LANG=de_DE.ISO-8859-1") << QStringList{"LANG=de_DE.ISO-8859-1"} << english;
        QTest::newRow("LC_ALL=de_DE.ISO-8859-1") << QStringList{"LC_ALL=de_DE.ISO-8859-1"} << english;
        QTest::newRow("LC_CTYPE=C, LANG=ja_JP.UTF-8") << QStringList{"LC_CTYPE=C", "LANG=ja_JP.UTF-8"} << japanese;
    }
    void noDisplayEndsInOneLineInEveryLocale()
    {
        QFETCH(QStringList, locale);
        QFETCH(QString, error);
        QStringList changes{"-LANG", "-LC_ALL", "-LC_CTYPE", "-LC_MESSAGES", "-LANGUAGE", "LOCPATH=" + m_locales.path()};
        QProcess process;
        QVERIFY(runToEnd(process, withoutDisplay(m_dir.path(), changes + locale), {}));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), error);
    }

    void secondStartWithoutADisplayEndsInOneLine()
    {
        QProcess first;
        startMorvelle(first);
        QTRY_COMPARE_WITH_TIMEOUT(claimHolder(m_dir.path()), first.processId(), 30000);
        QProcess second;
        QVERIFY(runToEnd(second, withoutDisplay(m_dir.path()), {}));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(second.readAllStandardError().count('\n'), 1);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(claimHolder(m_dir.path()), first.processId());
        first.kill();
        QVERIFY(first.waitForFinished(30000));
    }

    // The command line, answered without a display, in the user's language.
    void commandLine_data()
    {
        QTest::addColumn<QString>("language"); // LANG
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // a pattern the whole of standard output matches
        QTest::addColumn<QString>("error");  // the same for standard error
        const QString help = QStringLiteral("Usage: morvelle \\[options\\]\nA simple fortune-drawing program\\.\n\n"
                                            "Options:\n(.*\n)*.*--version +Displays version information\\.\n(.*\n)*");
        const QString japaneseHelp = QStringLiteral("使い方: morvelle \\[オプション\\]\n単純なおみくじソフトです。\n\n"
                                                    "オプション:\n(.*\n)*.*--version +このプログラムのバージョンを表示する。\n(.*\n)*");
        const QString c = QStringLiteral("C.UTF-8");
        QTest::newRow("--help") << c << QStringList{"--help"} << 0 << help << "";
        QTest::newRow("-h") << c << QStringList{"-h"} << 0 << help << "";
        QTest::newRow("--help, ja_JP") << "ja_JP.UTF-8" << QStringList{"--help"} << 0 << japaneseHelp << "";
        QTest::newRow("--help, de_DE: English") << "de_DE.UTF-8" << QStringList{"--help"} << 0 << help << "";
        const QString version = QStringLiteral("Morvelle 1\\.00\nMIT licence; Qt is under the LGPL-3\\.0\\. "
                                               "The licence texts come with the program\\.\n");
        QTest::newRow("--version") << c << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("-v") << c << QStringList{"-v"} << 0 << version << "";
        QTest::newRow("--version, ja_JP") << "ja_JP.UTF-8" << QStringList{"--version"} << 0
                                          << "Morvelle 1\\.00\nMIT ライセンスです。Qt は LGPL-3\\.0 で提供されています。"
                                             "ライセンスの全文はプログラムに添付されています。\n"
                                          << "";
        QTest::newRow("unknown option") << c << QStringList{"--fortune=1"} << 2 << ""
                                        << "morvelle: Unknown option 'fortune'\\. Try 'morvelle --help'\\.\n";
        QTest::newRow("unknown option, ja_JP") << "ja_JP.UTF-8" << QStringList{"--fortune=1"} << 2 << ""
                                               << "morvelle: 不明なオプション「fortune」です。 「morvelle --help」を試してください。\n";
        QTest::newRow("unknown options") << c << QStringList{"--fortune", "--luck"} << 2 << ""
                                         << "morvelle: Unknown options: fortune, luck\\. Try 'morvelle --help'\\.\n";
        QTest::newRow("unknown options, ja_JP") << "ja_JP.UTF-8" << QStringList{"--fortune", "--luck"} << 2 << ""
                                                << "morvelle: 不明なオプションがあります: fortune, luck。 [^\n]*\n";
        QTest::newRow("unknown single-dash option") << c << QStringList{"-x"} << 2 << ""
                                                    << "morvelle: [^\n]*'x'[^\n]*\n";
        QTest::newRow("an argument") << c << QStringList{"today"} << 2 << "" << "morvelle: [^\n]*'today'[^\n]*\n";
        QTest::newRow("an argument, ja_JP") << "ja_JP.UTF-8" << QStringList{"today"} << 2 << ""
                                            << "morvelle: 引数「today」は使えません。[^\n]*\n";
        QTest::newRow("Qt option lacking its value") << c << QStringList{"-style"} << 2 << ""
                                                     << "morvelle: Missing value after '-style'\\.[^\n]*\n";
        QTest::newRow("Qt option lacking its value, ja_JP") << "ja_JP.UTF-8" << QStringList{"-style"} << 2 << ""
                                                            << "morvelle: 「-style」の後に値がありません。[^\n]*\n";
        QTest::newRow("a flag given a value") << c << QStringList{"--help=yes"} << 2 << ""
                                              << "morvelle: Unexpected value after '--help'\\.[^\n]*\n";
        QTest::newRow("a flag given a value, ja_JP") << "ja_JP.UTF-8" << QStringList{"--help=yes"} << 2 << ""
                                                     << "morvelle: 「--help」には値を付けられません。[^\n]*\n";
    }
    void commandLine()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QProcess process;
        QVERIFY(runToEnd(process, withoutDisplay(m_dir.path(), {QStringLiteral("LANG=") + language, "-LC_ALL",
                                                                "-LC_MESSAGES", "-LANGUAGE", "-LC_CTYPE",
                                                                "LOCPATH=" + m_locales.path()}),
                         arguments));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output)).match(out).hasMatch(), qPrintable(out));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(error)).match(err).hasMatch(), qPrintable(err));
    }

    // Qt's own options still reach Qt: the window system and the style.
    void qtOptionsReachQt()
    {
        QProcess process;
        process.setProcessEnvironment(withoutDisplay(m_dir.path()));
        process.start(QStringLiteral(MORVELLE), {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                 QStringLiteral("-style"), QStringLiteral("no-such-style")});
        QVERIFY(process.waitForStarted(30000));
        QTRY_COMPARE_WITH_TIMEOUT(claimHolder(m_dir.path()), process.processId(), 30000); // it runs
        process.kill();
        QVERIFY(process.waitForFinished(30000));
        // Qt, not the program, judged the style: said before the claim was taken.
        const QByteArray error = process.readAllStandardError();
        QVERIFY2(error.contains("invalid style override 'no-such-style'"), error.constData());
    }
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
