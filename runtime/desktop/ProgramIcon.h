// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QIcon>

namespace runtime {

// The program's icon in every size it is drawn in, so a task bar, a window
// switcher or a title bar at any scale picks a drawing made for its size
// instead of scaling another one: the 32-pixel 256-colour icon and the
// drawings for 16, 24, 48, 64, 128 and 256 pixels.
QIcon programIcon();

} // namespace runtime
