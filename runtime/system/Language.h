// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QLocale>
#include <QString>

namespace runtime {

// The user's language for everything the program says that is not drawn in
// its windows (what screen readers speak, tooltips, the command line's
// answers, Qt's command-line parser's words among them): the translation for
// the locale, compiled in, or English where none matches. The windows
// themselves are Japanese in every language.
//
// Chosen first thing in main; from then on every application built takes it
// in (for tr()), and so does the one there is. Choosing again replaces it.
void chooseLanguage(const QLocale &locale = QLocale());

// A text of the program's in the chosen language, whether or not an
// application exists or has taken the language in yet.
QString translated(const char *context, const char *sourceText);

// True where the chosen language is Japanese: the windows' own text then
// needs no explaining.
bool readsJapanese();

} // namespace runtime
