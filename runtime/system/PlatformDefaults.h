// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>
#include <QVersionNumber>

#include <functional>
#include <utility>

namespace runtime {

// Choices Qt reads from the environment, made for this program before
// QApplication exists; a setting the user made stays as it is. Which choices,
// and why, is told with each system's part (PlatformDefaultsPosix.cpp).
void choosePlatformDefaults();

// POSIX: those choices, as variables to set, from the environment, whether
// $XDG_RUNTIME_DIR/bus is the user's session bus, the version of the Qt the
// program runs on, the keys of that Qt's Wayland decoration plugins and the
// Wayland compositor's answer; the last two are asked for only where the
// choice needs them.
enum class Compositor { Unreachable, DrawsFrames, LeavesFrames };
QList<std::pair<QByteArray, QByteArray>> platformSettings(const QProcessEnvironment &environment, bool sessionBus,
                                                         const QVersionNumber &qt,
                                                         const std::function<QStringList()> &decorationKeys,
                                                         const std::function<Compositor()> &askCompositor);

// Whether the compositor Qt would connect to draws the frame of a toplevel that
// asks it to, found out within a second.
Compositor askWaylandCompositor();

// The keys of the Wayland decoration plugins Qt finds in these plugin folders.
QStringList waylandDecorationKeys(const QStringList &pluginFolders);

} // namespace runtime
