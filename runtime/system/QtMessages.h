// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QString>
#include <QtGlobal>

namespace runtime {

// What Qt says that the program acts on: messages, and the command-line
// parser's errors. Qt gives no sign of these but its words, in English, so
// they are known by them: the wordings are in one table in QtMessages.cpp,
// and the test "qt_wordings" makes Debian's Qt say each one and fails by its
// name when Qt words it otherwise.
enum class QtWording {
    Other,
    PlatformPluginNotFound,       // no plugin for a window system Qt tried
    PlatformPluginNotLoaded,      // a plugin found, but its window system could not be opened
    NoPlatformPlugin,             // the end: no window system could be opened (fatal)
    BufferIntegrationNotLoaded,   // the Wayland buffer integration the program left out
    BufferIntegrationsAvailable,  // ... and the list Qt gives with that
    MissingValue,                 // the command line ends where an option's value should be
    UnexpectedValue,              // an option that takes no value given one ("--help=yes")
};

struct QtSaid
{
    QtWording wording = QtWording::Other;
    QString named; // what the words name: a window system, an option
};

QtSaid recognise(const QMessageLogContext &context, const QString &text);

// A command-line parser's error (QCommandLineParser::errorText()).
inline QtSaid recogniseParseError(const QString &errorText)
{
    return recognise(QMessageLogContext(), errorText);
}

// The program's one handler of Qt's messages, installed when first needed:
// it passes every message on to Qt's own output, but those a part of the
// program takes over.
using MessageWatcher = void (*)(QtMsgType type, const QMessageLogContext &context, const QString &text);

// Hands every message to the watcher, from here until it is set to null.
void watchQtMessages(MessageWatcher watcher);

// Qt's notice that the buffer integration the program left out did not load
// is the program's own choice, not news for the user: it is dropped.
void dropBufferIntegrationNotices();

// Qt's own output of a message, less the notices dropped.
void passOnQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

} // namespace runtime
