// Prints the installation folder the program would find if it ran from where this file lies.
#include "core/Folders.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << folders::DefaultInstallFolder();
    return 0;
}
