// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>

#include <functional>
#include <utility>

namespace runtime {

// Choices Qt reads from the environment, made for this program before
// QApplication exists; a setting the user made stays as it is. Which choices,
// and why, is told with each system's part (PlatformDefaultsPosix.cpp).
void choosePlatformDefaults();

// POSIX: those choices, as variables to set, from the environment, whether
// $XDG_RUNTIME_DIR/bus is the user's session bus, and the Wayland compositor's
// answer, asked for only where the choice needs it.
enum class Compositor { Unreachable, DrawsFrames, LeavesFrames };
QList<std::pair<QByteArray, QByteArray>> platformSettings(const QProcessEnvironment &environment, bool sessionBus,
                                                         const std::function<Compositor()> &askCompositor);

} // namespace runtime
