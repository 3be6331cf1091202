// A second running copy of the program, as far as the settings store is concerned: writes
// values "<prefix>0" ... "<prefix><count - 1>" under the settings key, one write each.
#include "core/modRegistry.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const QString key = QString::fromUtf8(modRegistry::kSettingsKey);
    const int count = arguments.at(2).toInt();
    for (int i = 0; i < count; ++i)
        modRegistry::SetRegistryLong(key, arguments.at(1) + QString::number(i), i, true);
    return 0;
}
