// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace fortune {

struct Fortune
{
    int imageIndex;        // element of the result window's Imgkekka holding the rank picture
    QStringView lettering; // the rank as the picture spells it
    QStringView message;   // the one-line message shown under the rank picture
    // The rank and the message in words any voice can speak, in English (the
    // reading in Latin letters and the meaning) and translated: in Japanese,
    // the reading in kana, which needs no voice that knows kanji.
    const char *rankInWords;
    const char *messageInWords;
};

// The row for rank 1 to 5; nothing for any other value, 0 (no draw yet) included.
std::optional<Fortune> lookUp(std::int32_t rank);

// The rank and the message in words, in the user's language.
QString rankInWords(const Fortune &fortune);
QString messageInWords(const Fortune &fortune);

} // namespace fortune
