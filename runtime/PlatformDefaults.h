#pragma once

namespace runtime {

// Choices Qt reads from the environment, made for this program before
// QApplication exists. A setting the user made stays as it is.
//
// - Wayland: the windows draw into shared memory, so Qt need not load the EGL
//   client-buffer integration (Mesa and its compiler, tens of megabytes, and
//   most of the time to the first frame).
// - No session bus: Qt's D-Bus would start one through autolaunch (dbus-launch)
//   and leave it behind; a desktop that runs a screen reader has a bus, so
//   without one there is nothing to connect to.
void choosePlatformDefaults();

} // namespace runtime
