// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// A plugin that only says what it is: a Wayland decoration keyed
// "test-look", or, built with OTHER_KIND, a plugin of another kind with the
// same key in the same folder.
#include <QObject>

class FrameLook : public QObject
{
    Q_OBJECT
#ifdef OTHER_KIND
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "FrameLook.json")
#else
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.WaylandClient.QWaylandDecorationFactoryInterface.5.4" FILE "FrameLook.json")
#endif
};

#include "FrameLook.moc"
