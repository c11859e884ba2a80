// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Running tests/unit/instance_probe.cpp and reading its answer.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

struct Answer
{
    QByteArray word; // claimed, held or unclaimed
    QByteArray lockName;
};

inline Answer parse(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    const qsizetype space = text.indexOf(' ');
    if (space < 0)
        return {text, {}};
    return {text.left(space), text.mid(space + 1)};
}

inline Answer answerOf(QProcess &probe)
{
    if (!probe.waitForReadyRead(30000) && probe.bytesAvailable() == 0)
        return {};
    return parse(probe.readLine());
}

// Closes the probe's standard input, which ends it.
inline void stop(QProcess &probe)
{
    probe.closeWriteChannel();
    if (!probe.waitForFinished(30000))
        probe.kill();
    probe.waitForFinished(30000);
}

// Starts the probe, built beside the test, directly or through a command that
// runs it (such as setpriv).
inline std::unique_ptr<QProcess> startProbe(const QStringList &through = {})
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("instance_probe"),
                                                           {QCoreApplication::applicationDirPath()});
    auto probe = std::make_unique<QProcess>();
    if (through.isEmpty())
        probe->start(program, {});
    else
        probe->start(through.first(), through.mid(1) << program);
    return probe;
}
