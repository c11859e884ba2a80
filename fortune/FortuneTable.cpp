// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "fortune/FortuneTable.h"

#include <QCoreApplication>

#include <array>

namespace fortune {

namespace {

// Keeps the five fortunes in rank order, best first, and hands them out by rank. lookUp copies out
// a row, whose English words rankInWords and messageInWords then translate.
constexpr std::array<Fortune, 5> table{{
    {0, u"大吉", u"何をやっても絶好調！", QT_TRANSLATE_NOOP("fortune", "Dai-kichi, great blessing"),
     QT_TRANSLATE_NOOP("fortune", "Whatever you do goes splendidly!")},
    {1, u"中吉", u"運気は好調！", QT_TRANSLATE_NOOP("fortune", "Chū-kichi, middle blessing"),
     QT_TRANSLATE_NOOP("fortune", "Your luck is running well!")},
    {2, u"吉", u"まずまずの運気かな？", QT_TRANSLATE_NOOP("fortune", "Kichi, blessing"),
     QT_TRANSLATE_NOOP("fortune", "Fairly good luck, perhaps?")},
    {3, u"小吉", u"ちょっとしたミスに注意！", QT_TRANSLATE_NOOP("fortune", "Shō-kichi, small blessing"),
     QT_TRANSLATE_NOOP("fortune", "Watch out for small slips!")},
    {4, u"凶", u"今日はおとなしくしてよう・・・", QT_TRANSLATE_NOOP("fortune", "Kyō, bad luck"),
     QT_TRANSLATE_NOOP("fortune", "Better lie low today.")},
}};

} // namespace

std::optional<Fortune> lookUp(std::int32_t rank)
{
    if (rank < 1 || rank > static_cast<std::int32_t>(table.size()))
        return std::nullopt;
    // Ranks count from 1 and rows from 0: rank 5 reads table[4], 凶, so the rows must stay in rank
    // order.
    return table[static_cast<std::size_t>(rank - 1)];
}

QString rankInWords(const Fortune &fortune)
{
    // The table only marks its words for extraction; they are translated here, at each call. The
    // context must match the table's "fortune", or the English comes back.
    return QCoreApplication::translate("fortune", fortune.rankInWords);
}

QString messageInWords(const Fortune &fortune)
{
    return QCoreApplication::translate("fortune", fortune.messageInWords);
}

} // namespace fortune
