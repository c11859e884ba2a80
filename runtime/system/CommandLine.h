// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QString>

#include <cstdio>

#include <optional>

namespace runtime {

// The command line, read before Qt sees it. The program takes no arguments
// of its own but the two every program has, --help and --version; Qt's
// standard options (-platform, -display, -style, ...) pass on to Qt. Anything
// else is refused in one line, status 2.
class CommandLine final
{
public:
    // Needs the application's name and version set.
    CommandLine(int argc, char **argv);

    // Set when the command line has been answered or refused: the status to end with.
    std::optional<int> exitStatus() const { return m_exitStatus; }

    // The name the program was started by, for its messages.
    const QString &programName() const { return m_programName; }

    // -display, which takes the place of $DISPLAY; empty if not given.
    const QString &displayOption() const { return m_displayOption; }

private:
    QString m_programName;
    QString m_displayOption;
    std::optional<int> m_exitStatus;
};

// Writes the text to the stream in the locale's encoding, at once.
void printText(std::FILE *stream, const QString &text);

} // namespace runtime
