// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "app/Module1.h"
#include "app/Version.h"
#include "runtime/Forms.h"
#include "runtime/RandomSource.h"
#include "runtime/system/CommandLine.h"
#include "runtime/system/DisplayOpening.h"
#include "runtime/system/InstanceClaim.h"
#include "runtime/system/Language.h"
#include "runtime/system/PlatformDefaults.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral(MORVELLE_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(MORVELLE_VERSION_TEXT));
    runtime::choosePlatformDefaults();
    runtime::chooseLanguage();
    const runtime::CommandLine commandLine(argc, argv); // --help, --version, or a wrong argument: ends here
    if (const auto status = commandLine.exitStatus())
        return *status;
    runtime::DisplayOpening opening(commandLine);
    QApplication application(argc, argv); // with no display to open: one line, status 1
    opening.opened();
    runtime::installChosenLanguage(); // now for tr() too
    // Lets a Wayland compositor match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLE_APP_ID));

    runtime::ClockSeededRandom random;
    runtime::InstanceClaim claim; // held until the program ends
    Module1::Main(random, claim);
    return runtime::exec();
}
