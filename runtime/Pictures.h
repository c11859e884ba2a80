#pragma once

#include <QPixmap>
#include <QString>

namespace runtime {

// One of the program's pictures, compiled in under :/assets. On a screen
// scaled to more than 100 % it is the twice-as-large "@2x" drawing, so it
// stays crisp; its size in the window is the same either way.
QPixmap picture(const QString &fileName);

} // namespace runtime
