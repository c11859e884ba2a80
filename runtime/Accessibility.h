// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QString>

class QWidget;

namespace runtime {

// Makes the windows reach screen readers the way a user meets them: each
// window as a window (a dialog where the form is one) named by its caption,
// the shown picture of a picture box as an image named by what it shows, the
// hidden image holders left out, and what a dialog presents announced with
// its focused button. Installed once per process; Program does it.
void installAccessibility();

// What a window presents: what its picture boxes show, each picture's name
// and the text over it, as sentences in their words for screen readers
// ("Dai-kichi, great blessing. Whatever you do goes splendidly!", or in
// Japanese "だいきち。なにを やっても ぜっこうちょう！"). Empty while
// nothing is presented: a design-time caption is not content. In a dialog a
// screen reader speaks it with the focused button, on arrival and on asking
// where it is.
QString announcement(const QWidget *window);

} // namespace runtime
