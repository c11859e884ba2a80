#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace fortune {

struct Fortune
{
    int imageIndex;       // element of the result window's Imgkekka holding the rank picture
    QStringView lettering; // the rank as the picture spells it, for screen readers
    QStringView message;  // the one-line message shown under the rank picture
};

// The row for rank 1 to 5; nothing for any other value, 0 (no draw yet) included.
std::optional<Fortune> lookUp(std::int32_t rank);

} // namespace fortune
