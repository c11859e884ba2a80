#include "app/Module1.h"
#include "runtime/Program.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvelle"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/morvelle.ico")));

    runtime::Program program;
    Module1::Main();
    return program.exec();
}
