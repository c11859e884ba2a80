// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QLocale>
#include <QString>

namespace runtime {

// The user's language for everything the program says that is not drawn in
// its windows (what screen readers speak, tooltips, the command line's
// answers): the translation for the locale, compiled in, or English where
// none matches. The windows themselves are Japanese in every language.
//
// Chosen first thing in main, before the command line is read, and taken
// into the application (for tr()) once it exists; choosing again replaces it.
void chooseLanguage(const QLocale &locale = QLocale());

// Takes the chosen language into the application, which did not exist yet
// when it was chosen.
void installChosenLanguage();

// A text in the chosen language, whether or not the application exists yet.
QString translated(const char *context, const char *sourceText);

// True where the chosen language is Japanese: the windows' own text then
// needs no explaining.
bool readsJapanese();

} // namespace runtime
