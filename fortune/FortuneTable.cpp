#include "fortune/FortuneTable.h"

#include <array>

namespace fortune {

namespace {

constexpr std::array<Fortune, 5> table{{
    {0, u"大吉", u"何をやっても絶好調！"},
    {1, u"中吉", u"運気は好調！"},
    {2, u"吉", u"まずまずの運気かな？"},
    {3, u"小吉", u"ちょっとしたミスに注意！"},
    {4, u"凶", u"今日はおとなしくしてよう・・・"},
}};

} // namespace

std::optional<Fortune> lookUp(std::int32_t rank)
{
    if (rank < 1 || rank > static_cast<std::int32_t>(table.size()))
        return std::nullopt;
    return table[static_cast<std::size_t>(rank - 1)];
}

} // namespace fortune
