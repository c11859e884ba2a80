// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Opens the display as the program does and prints, for each message Qt
// gives meanwhile, the wording the program recognises in it ("Other" for the
// rest), one a line; ends at Qt's fatal message, or once the display is open.
#include "runtime/system/QtMessages.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const char *nameOf(runtime::QtWording wording)
{
    switch (wording) {
    case runtime::QtWording::PlatformPluginNotFound: return "PlatformPluginNotFound";
    case runtime::QtWording::PlatformPluginNotLoaded: return "PlatformPluginNotLoaded";
    case runtime::QtWording::NoPlatformPlugin: return "NoPlatformPlugin";
    case runtime::QtWording::BufferIntegrationNotLoaded: return "BufferIntegrationNotLoaded";
    case runtime::QtWording::BufferIntegrationsAvailable: return "BufferIntegrationsAvailable";
    case runtime::QtWording::MissingValue: return "MissingValue";
    case runtime::QtWording::UnexpectedValue: return "UnexpectedValue";
    case runtime::QtWording::Other: break;
    }
    return "Other";
}

void print(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const runtime::QtSaid said = runtime::recognise(context, text);
    std::printf("%s %s\n", nameOf(said.wording), qPrintable(said.named));
    std::fflush(stdout);
    if (type == QtFatalMsg)
        std::_Exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    runtime::watchQtMessages(&print);
    QGuiApplication application(argc, argv);
    return 0;
}
