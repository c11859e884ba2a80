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
    // --help, --version, or a wrong argument: the run ends here.
    const runtime::CommandLine commandLine = runtime::readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    // With no display to open, here or in QApplication: one line, status 1.
    runtime::openingDisplay(commandLine);
    QApplication application(argc, argv);
    runtime::displayOpened();
    // Lets a Wayland compositor match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVELLE_APP_ID));

    runtime::ClockSeededRandom random;
    runtime::InstanceClaim claim; // held until the program ends
    Module1::Main(random, claim);
    return runtime::exec();
}
