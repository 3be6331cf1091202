#include "support/TestFolders.h"

#include <QDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class tst_testFolders : public QObject
{
    Q_OBJECT

private slots:
    // Whichever of two folders goes first, the environment points at the one still alive, and
    // at what it was before both once both are gone.
    void environmentFollowsTheFoldersAlive_data()
    {
        QTest::addColumn<bool>("olderDroppedFirst");
        QTest::newRow("nested") << false;
        QTest::newRow("replaced before dropped") << true;
    }

    void environmentFollowsTheFoldersAlive()
    {
        QFETCH(bool, olderDroppedFirst);
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const bool configSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QString workDir = QDir::currentPath();

        auto older = std::make_unique<TestFolders>();
        auto newer = std::make_unique<TestFolders>();
        QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), newer->configDir());
        if (olderDroppedFirst) {
            older.reset();
            QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), newer->configDir());
            QCOMPARE(QDir::currentPath(), QDir(newer->workDir()).canonicalPath());
            newer.reset();
        } else {
            newer.reset();
            QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), older->configDir());
            QCOMPARE(QDir::currentPath(), QDir(older->workDir()).canonicalPath());
            older.reset();
        }
        QCOMPARE(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), configSet);
        QCOMPARE(qgetenv("XDG_CONFIG_HOME"), config);
        QCOMPARE(QDir::currentPath(), workDir);
    }
};

QTEST_GUILESS_MAIN(tst_testFolders)
#include "tst_testFolders.moc"
