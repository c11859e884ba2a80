// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/system/StandardErrorBuffer.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace runtime {

class CommandLine;

// The opening of the display by QApplication. Without a display the program
// cannot run: Qt would abort, with a core dump and advice to reinstall;
// instead the program says in one line what stood in the way, for each window
// system tried: no display to open there, or no Qt platform plugin installed
// for it (and which package brings it), and ends with status 1. What Qt and
// the libraries under it (libwayland, libxcb) say while the display opens is
// kept back until it is open, then passed on.
class DisplayOpening final
{

public:
    // Watches from here until opened(); one at a time.
    explicit DisplayOpening(const CommandLine &commandLine);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

    // Call once the QApplication exists: its display is open. Passes on what
    // Qt said while it was opening it.
    void opened();

private:
    struct Message
    {
        QtMsgType type;
        QByteArray category, file, function;
        int line;
        QString text;
    };

    static void whileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text);
    [[noreturn]] void cannotOpenDisplay();
    QString tried(const QString &platform) const;
    QString pluginMissing(const QString &platform) const;
    QString x11Display() const;
    void passOnKeptMessages();

    QString m_programName;
    QString m_displayOption; // -display, which takes the place of $DISPLAY
    QList<Message> m_kept;
    StandardErrorBuffer m_standardError;
};

} // namespace runtime
