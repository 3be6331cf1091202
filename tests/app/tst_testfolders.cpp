/*
 * Checks TestFolders, which gives a test its own working folder and XDG folders for as long as the
 * object lives. It changes the environment and the current folder of the whole process and puts
 * both back when destroyed, so nested objects must end in reverse order. makeDatabase() adds an
 * SQLite file to the working folder.
 */
#include "support/LeakCheck.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestTestFolders : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pointsEverythingIntoItsFolder();
    void restoresWhatWasBefore();
    void makesADatabaseFromTheSchema();
};

void TestTestFolders::cleanup()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestTestFolders::pointsEverythingIntoItsFolder()
{
    TestFolders folders;
    // The system reports the current folder with symbolic links resolved, so the expected path
    // needs the same treatment.
    QCOMPARE(QDir::currentPath(), QDir(folders.workDir()).canonicalPath());
    QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), folders.configDir());
    QCOMPARE(qEnvironmentVariable("XDG_DATA_HOME"), folders.dataDir());
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), folders.runtimeDir());
    QCOMPARE(qEnvironmentVariable("XDG_CACHE_HOME"), folders.cacheDir());
    for (const QString &dir : { folders.configDir(), folders.dataDir(), folders.runtimeDir(),
             folders.cacheDir(), folders.workDir() }) {
        QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
        QVERIFY(dir.startsWith(folders.root()));
    }
    // Qt accepts the runtime folder only when it is private.
    QCOMPARE(
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), folders.runtimeDir());
}

void TestTestFolders::restoresWhatWasBefore()
{
    const QString workDir = QDir::currentPath();
    // One variable is set and one unset, because the two need different handling: the second must
    // end up unset again, not set to an empty value.
    qputenv("XDG_CONFIG_HOME", "/nonexistent/config");
    qunsetenv("XDG_CACHE_HOME");
    QString root;
    {
        TestFolders folders;
        root = folders.root();
        {
            TestFolders inner; // a second one inside a test gives back the first one's
        }
        QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), folders.configDir());
        QCOMPARE(QDir::currentPath(), QDir(folders.workDir()).canonicalPath());
    }
    QCOMPARE(QDir::currentPath(), workDir);
    QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), u"/nonexistent/config"_s);
    QVERIFY(!qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
    QVERIFY(!QFileInfo::exists(root));
}

void TestTestFolders::makesADatabaseFromTheSchema()
{
    TestFolders folders;
    const QString path = folders.makeDatabase();
    QCOMPARE(path, QDir(folders.workDir()).filePath(u"Jedilko.mdb"_s));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An SQLite file starts with 16 bytes: these 15 characters and a zero byte, which startsWith
    // leaves out.
    QVERIFY(file.read(16).startsWith("SQLite format 3"));
    QVERIFY(QFileInfo::exists(folders.makeDatabase(u"Druga.mdb"_s)));
}

QTEST_MAIN(TestTestFolders)
#include "tst_testfolders.moc"
