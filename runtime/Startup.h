#pragma once

#include "runtime/HeldStandardError.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace runtime {

// What comes before the windows: the command line, and a display to open.
//
// The program takes no arguments of its own but the two every program has,
// --help and --version; Qt's standard options (-platform, -display, -style,
// ...) pass on to Qt. Anything else is refused in one line, status 2.
//
// Without a display the program cannot run. Qt would abort, with a core dump
// and advice to reinstall; instead the program says in one line that there
// is no display to open and what it tried, and ends with status 1.
class Startup final
{
public:
    // Reads the command line, before Qt sees it. Needs the application's name
    // and version set. Watches Qt's messages from here until displayOpened().
    Startup(int argc, char **argv);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Set when the command line has been answered or refused: the status to end with.
    std::optional<int> exitStatus() const { return m_exitStatus; }

    // Call once the QApplication exists: its display is open. Passes on what
    // Qt said while it was opening it.
    void displayOpened();

private:
    struct Message
    {
        QtMsgType type;
        QByteArray category, file, function;
        int line;
        QString text;
    };

    static void whileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text);
    void readCommandLine(int argc, char **argv);
    [[noreturn]] void noDisplay();
    QString tried(const QString &platform) const;
    void passOnHeldMessages();

    QString m_programName;
    QString m_displayOption; // -display, which takes the place of $DISPLAY
    std::optional<int> m_exitStatus;
    QList<Message> m_held;
    QtMessageHandler m_previousHandler = nullptr;
    HeldStandardError m_standardError;
};

} // namespace runtime
