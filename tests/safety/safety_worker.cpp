// Stands in for the program at the moments the tests kill it or start a second copy beside it:
//   safety_worker backup COOKBOOK FOLDER    copies before work into FOLDER, over and over
//   safety_worker restore BACKUP COOKBOOK FOLDER   restores the cookbook, over and over
//   safety_worker hold KEY                  holds the one-window lock of KEY and answers
//   safety_worker raise KEY                 a later start on KEY: 0 once the holder answered,
//                                           4 when no one holds it, 5 when no one answers
// The loops print one line after each round; hold prints "ready" and then "raised" whenever a
// later start asks for the window.
#include "safety/Backups.h"
#include "safety/InstanceLock.h"
#include "safety/Restore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    try {
        if (arguments.size() == 3 && arguments.at(0) == QLatin1String("backup")) {
            for (int round = 1;; ++round) {
                backups::MakeBeforeWork(arguments.at(2), arguments.at(1), QStringLiteral("uvoz"),
                    QDateTime::currentDateTime().addSecs(round));
                std::printf("%d\n", round);
                std::fflush(stdout);
            }
        }
        if (arguments.size() == 4 && arguments.at(0) == QLatin1String("restore")) {
            for (int round = 1;; ++round) {
                restore::Restore(arguments.at(1), arguments.at(2), arguments.at(3));
                std::printf("%d\n", round);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    if (arguments.size() == 2 && arguments.at(0) == QLatin1String("hold")) {
        InstanceLock lock(arguments.at(1));
        if (!lock.acquire())
            return 3;
        QObject::connect(&lock, &InstanceLock::raiseRequested, [] {
            std::printf("raised\n");
            std::fflush(stdout);
        });
        std::printf("ready\n");
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    if (arguments.size() == 2 && arguments.at(0) == QLatin1String("raise")) {
        InstanceLock lock(arguments.at(1));
        if (lock.acquire())
            return 4;
        return lock.raiseFirst() ? 0 : 5;
    }
    return 2;
}
