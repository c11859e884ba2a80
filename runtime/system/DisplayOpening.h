// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

namespace runtime {

struct CommandLine;

// The opening of the display by QApplication. Without a display the program
// cannot run: Qt would abort, with a core dump and advice to reinstall;
// instead the program says in one line what stood in the way, for each window
// system Qt tries: no display to open there, or no Qt platform plugin for it
// (and which package brings it), and ends with status 1.
//
// Until a window system is open, what Qt says is of those it tries, and goes
// unsaid: where none opens, that line says it. From then on Qt's
// messages go out as they would, but for its platform warnings (qt.qpa.*):
// they tell what Qt left out on its way to the display and the first window,
// and are dropped until the event loop runs. From then on the only ones
// dropped are Qt's warnings of what the compositor or a screen reader does
// with a window the program has already taken down.

// Call before QApplication is built. Where no window system Qt tries can have
// a display (by the command line and the environment), the program ends here,
// before libwayland could complain on standard error of a missing runtime folder.
void openingDisplay(const CommandLine &commandLine);

// Call once QApplication is built: its display is open.
void displayOpened();

} // namespace runtime
