// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "canvas.h"
#include "pictures.h"

namespace art {

QImage drawBackground(int scale)
{
    return canvas(400, 400, scale, skyBlue);
}

} // namespace art
