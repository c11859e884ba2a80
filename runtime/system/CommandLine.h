// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QString>

#include <optional>

namespace runtime {

// The command line, read before Qt sees it. The program takes no arguments
// of its own but the two every program has, --help and --version; Qt's
// standard options (-platform, -display, -style, ...) pass on to Qt. Anything
// else is refused in one line, status 2.
struct CommandLine
{
    std::optional<int> exitStatus; // set when answered or refused: the status to end with
    QString programName;           // the name the program was started by, for its messages
    // Qt's options that choose the display, empty where not given.
    QString platform, display, platformPluginPath;
};

// Needs the application's name and version set and the language chosen; to be
// read before QApplication exists, which it must not.
CommandLine readCommandLine(int argc, char **argv);

} // namespace runtime
