#include "app/Module1.h"
#include "app/Version.h"
#include "runtime/PlatformDefaults.h"
#include "runtime/Program.h"

#include <QApplication>
#include <QIcon>

namespace {

// The clover of the .ico, plus sharper drawings for the sizes a task bar or a
// window switcher asks for, so they are not scaled up from 32 pixels.
QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/assets/morvelle.ico"));
    for (const int size : {16, 24, 48, 64})
        icon.addFile(QStringLiteral(":/icons/morvelle-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    runtime::choosePlatformDefaults();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(MORVELLE_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(MORVELLE_VERSION_TEXT));
    // Lets a Wayland compositor match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLE_APP_ID));
    QApplication::setWindowIcon(programIcon());

    runtime::Program program;
    Module1::Main();
    return program.exec();
}
