#include "safety/Backups.h"
#include "safety/OnlineCopy.h"
#include "safety/Restore.h"
#include "safety/SafetyFixture.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace safetyFixture;

class tst_killed : public QObject
{
    Q_OBJECT
private slots:
    void killedDuringBackup();
    void killedDuringRestore();
};

namespace {

constexpr int kKills = 15;

// Starts the worker, lets it run for a random moment once it has finished its first round or
// two, and kills it hard. Returns how many rounds it had reported.
int RunAndKill(const QStringList &arguments, QRandomGenerator &random)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(SAFETY_WORKER), arguments);
    if (!worker.waitForStarted(10'000))
        qFatal("safety_worker does not start");
    worker.waitForReadyRead(10'000);
    QTest::qWait(int(random.bounded(1, 120)));
    worker.kill();
    worker.waitForFinished(10'000);
    if (worker.exitStatus() != QProcess::CrashExit)
        qWarning("the worker ended by itself: %s", worker.readAllStandardError().constData());
    return int(worker.readAllStandardOutput().count('\n'));
}

// Every copy the folder lists is whole and sound.
void VerifyListedCopies(const QString &folder)
{
    for (const backups::Copy &copy : backups::List(folder)) {
        QVERIFY2(onlineCopy::QuickCheck(copy.path).isEmpty(), qPrintable(copy.path));
        QVERIFY2(copy.recipes > 0, qPrintable(copy.path));
    }
}

} // namespace

void tst_killed::killedDuringBackup()
{
    TestFolders folders;
    const QString cookbook = folders.workDir() + u"/Jedilko.mdb"_s;
    MakeCookbook(cookbook, 3000);
    const qint64 recipes = Recipes(cookbook);
    const QString copies = folders.root() + u"/kopije"_s;
    QDir().mkpath(copies);
    QRandomGenerator random(20270103);
    int halfCopies = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QVERIFY(RunAndKill({ u"backup"_s, cookbook, copies }, random) > 0);
        QVERIFY(onlineCopy::QuickCheck(cookbook).isEmpty());
        QCOMPARE(Recipes(cookbook), recipes);
        VerifyListedCopies(copies);
        for (const QString &name : QDir(copies).entryList(QDir::Files | QDir::Hidden))
            halfCopies += onlineCopy::IsTemporaryName(name) ? 1 : 0;
    }
    // Kills fell in the middle of copies, which left their temporary files behind.
    QVERIFY2(halfCopies > 0, "no kill fell in the middle of a copy");
    backups::Prune(copies, cookbook, QDateTime::currentDateTime());
    for (const QString &name : QDir(copies).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!onlineCopy::IsTemporaryName(name), qPrintable(name));
}

void tst_killed::killedDuringRestore()
{
    TestFolders folders;
    const QString cookbook = folders.workDir() + u"/Jedilko.mdb"_s;
    const QString backup = folders.root() + u"/velika.mdb"_s;
    MakeCookbook(cookbook);
    MakeCookbook(backup, 3000);
    const qint64 recipes = Recipes(cookbook);
    const QString copies = folders.root() + u"/kopije"_s;
    QDir().mkpath(copies);
    QRandomGenerator random(20270104);
    for (int kill = 0; kill < kKills; ++kill) {
        RunAndKill({ u"restore"_s, backup, cookbook, copies }, random);
        // Whichever moment it was: the cookbook is the old one or the restored one, whole.
        QVERIFY(onlineCopy::QuickCheck(cookbook).isEmpty());
        QCOMPARE(Recipes(cookbook), recipes);
        VerifyListedCopies(copies);
        QVERIFY(onlineCopy::QuickCheck(backup).isEmpty());
    }
    // The next restore clears what the killed ones left beside the cookbook.
    restore::Restore(backup, cookbook, copies);
    for (const QString &name : QDir(folders.workDir()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!onlineCopy::IsTemporaryName(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(tst_killed)
#include "tst_killed.moc"
