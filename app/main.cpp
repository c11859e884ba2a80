#include "app/Module1.h"
#include "app/Version.h"
#include "runtime/PlatformDefaults.h"
#include "runtime/Program.h"
#include "runtime/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral(MORVELLE_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(MORVELLE_VERSION_TEXT));
    runtime::choosePlatformDefaults(); // before Startup, whose message watch passes on to it
    runtime::Startup startup(argc, argv); // --help, --version, or a wrong argument: ends here
    if (const auto status = startup.exitStatus())
        return *status;
    QApplication application(argc, argv); // with no display to open: one line, status 1
    startup.displayOpened();
    // Lets a Wayland compositor match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLE_APP_ID));

    runtime::Program program;
    Module1::Main();
    return program.exec();
}
