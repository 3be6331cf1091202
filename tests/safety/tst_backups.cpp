#include "core/Errors.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"
#include "safety/Restore.h"
#include "safety/SafetyFixture.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace safetyFixture;

class tst_backups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyIsWholeAndChecked();
    void damagedCookbookLeavesNoCopy();
    void dailyCopyOncePerDay();
    void pruneKeepsCopiesByHand();
    void abandonedHalfCopiesAreRemovedAndNeverListed();
    void listShowsDateSizeAndRecipes();
    void restoreKeepsThePresentCookbook();
    void restoreRefuses_data();
    void restoreRefuses();
    void restoreSettlesAJournalLeftBehind();
    void restoreClearsOnlyItsOwnLeftovers();
    void copiesKeepWhoMayReadTheCookbook();
    void fullDiskDuringBackup();
    void fullDiskDuringRestore();

private:
    std::unique_ptr<TestFolders> m_folders;
    QString m_cookbook;
    QString m_copies;
};

void tst_backups::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_cookbook = m_folders->workDir() + u"/Jedilko.mdb"_s;
    MakeCookbook(m_cookbook);
    m_copies = backups::Folder();
}

void tst_backups::cleanup()
{
    m_folders.reset();
}

void tst_backups::copyIsWholeAndChecked()
{
    const QString dest = m_folders->root() + u"/kopija.mdb"_s;
    onlineCopy::Copy(m_cookbook, dest);
    QVERIFY(onlineCopy::QuickCheck(dest).isEmpty());
    QCOMPARE(Recipes(dest), Recipes(m_cookbook));
    // Copying again replaces the copy whole, and nothing temporary stays beside it.
    onlineCopy::Copy(m_cookbook, dest);
    QCOMPARE(QDir(m_folders->root()).entryList(QDir::Files | QDir::Hidden),
        QStringList { u"kopija.mdb"_s });
}

void tst_backups::damagedCookbookLeavesNoCopy()
{
    Damage(m_cookbook);
    QVERIFY(!onlineCopy::QuickCheck(m_cookbook).isEmpty());
    const QString dest = m_copies + u"/kopija.mdb"_s;
    QVERIFY_THROWS_EXCEPTION(AppError, onlineCopy::Copy(m_cookbook, dest));
    QVERIFY(QDir(m_copies).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(backups::NewestSound(m_copies, m_cookbook).path.isEmpty());
}

void tst_backups::dailyCopyOncePerDay()
{
    const QDateTime morning(QDate(2026, 3, 2), QTime(8, 15));
    QVERIFY(backups::DailyDue(m_copies, m_cookbook, morning.date()));
    const QString made = backups::MakeDaily(m_copies, m_cookbook, morning);
    QCOMPARE(QFileInfo(made).fileName(), u"Jedilko-dnevna-2026-03-02-081500.mdb"_s);
    QVERIFY(!backups::DailyDue(m_copies, m_cookbook, morning.date()));
    // A copy before work is no daily copy, and another cookbook's copies do not count.
    QVERIFY(backups::DailyDue(m_copies, m_cookbook, morning.date().addDays(1)));
    backups::MakeBeforeWork(m_copies, m_cookbook, u"zamenjavo"_s, morning.addDays(1));
    QVERIFY(backups::DailyDue(m_copies, m_cookbook, morning.date().addDays(1)));
    QVERIFY(backups::DailyDue(m_copies, m_folders->root() + u"/Drugo.mdb"_s, morning.date()));
    // Another cookbook's copy never stands in for this one's.
    QVERIFY(backups::NewestSound(m_copies, m_folders->root() + u"/Drugo.mdb"_s).path.isEmpty());
    QCOMPARE(backups::NewestSound(m_copies, m_cookbook).path,
        m_copies + u"/Jedilko-pred-zamenjavo-2026-03-03-081500.mdb"_s);
}

void tst_backups::pruneKeepsCopiesByHand()
{
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    const QString byHand = m_copies + u'/' + backups::HandName(m_cookbook, start.date());
    onlineCopy::Copy(m_cookbook, byHand);
    const QString foreign = m_copies + u"/Drugo-dnevna-2025-01-01-090000.mdb"_s;
    QFile::copy(byHand, foreign);
    for (int day = 0; day < 60; ++day)
        backups::MakeDaily(m_copies, m_cookbook, start.addDays(day));
    QVERIFY(QFileInfo::exists(byHand));
    QVERIFY(QFileInfo::exists(foreign));
    int automatic = 0;
    for (const backups::Copy &copy : backups::List(m_copies, false))
        automatic += copy.automatic && copy.path.contains(u"/Jedilko-"_s) ? 1 : 0;
    // 7 days, the older weeks and months of two months.
    QVERIFY2(automatic >= 7 && automatic <= 12, qPrintable(QString::number(automatic)));
}

void tst_backups::abandonedHalfCopiesAreRemovedAndNeverListed()
{
    // What a copy killed half-way leaves: a temporary name with its process's number.
    const QString dead = m_copies + u"/.Jedilko-dnevna-2026-01-01-090000.mdb.999999999.part"_s;
    const QString alive = onlineCopy::TemporaryNameFor(m_copies + u"/Jedilko-x.mdb"_s);
    QFile::copy(m_cookbook, dead);
    QFile::copy(m_cookbook, dead + u"-journal"_s);
    QFile::copy(m_cookbook, alive);
    QVERIFY(backups::List(m_copies).isEmpty());
    backups::Prune(m_copies, m_cookbook, QDateTime::currentDateTime());
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(!QFileInfo::exists(dead + u"-journal"_s));
    // A copy this program is making right now is left alone.
    QVERIFY(QFileInfo::exists(alive));
}

void tst_backups::listShowsDateSizeAndRecipes()
{
    const QDateTime when(QDate(2026, 6, 7), QTime(10, 11, 12));
    backups::MakeDaily(m_copies, m_cookbook, when);
    const QString strange = m_copies + u"/ne-zbirka.mdb"_s;
    QFile file(strange);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("to ni zbirka");
    file.close();
    const QList<backups::Copy> copies = backups::List(m_copies);
    QCOMPARE(copies.size(), 2);
    const backups::Copy &daily = copies.at(copies.at(0).automatic ? 0 : 1);
    const backups::Copy &other = copies.at(copies.at(0).automatic ? 1 : 0);
    QCOMPARE(daily.made, when);
    QCOMPARE(daily.size, QFileInfo(m_cookbook).size());
    QCOMPARE(daily.recipes, Recipes(m_cookbook));
    QVERIFY(daily.recipes > 0);
    QCOMPARE(other.recipes, -1);
    QVERIFY(!other.automatic);
}

void tst_backups::restoreKeepsThePresentCookbook()
{
    const QString backup = m_copies + u"/stara.mdb"_s;
    onlineCopy::Copy(m_cookbook, backup);
    const qint64 before = Recipes(m_cookbook);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"w"_s);
        db.setDatabaseName(m_cookbook);
        QVERIFY(db.open());
        QSqlQuery(db).exec(u"PRAGMA foreign_keys = OFF"_s);
        QVERIFY(QSqlQuery(db).exec(u"DELETE FROM [Recipe] WHERE recipeID = 1"_s));
    }
    QSqlDatabase::removeDatabase(u"w"_s);
    const QString kept = restore::Restore(backup, m_cookbook, m_copies);
    QCOMPARE(Recipes(m_cookbook), before);
    QCOMPARE(Recipes(kept), before - 1);
    QVERIFY(QFileInfo(kept).fileName().startsWith(u"Jedilko-pred-obnovo-"_s));
    QVERIFY(onlineCopy::QuickCheck(m_cookbook).isEmpty());
}

void tst_backups::restoreRefuses_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("damaged copy") << u"damaged"_s;
    QTest::newRow("not a cookbook") << u"stranger"_s;
    QTest::newRow("the cookbook itself") << u"itself"_s;
    QTest::newRow("missing copy") << u"missing"_s;
}

// A copy that cannot serve leaves the cookbook as it was and keeps nothing.
void tst_backups::restoreRefuses()
{
    QFETCH(QString, what);
    QString backup = m_folders->root() + u"/kopija.mdb"_s;
    if (what == u"damaged"_s) {
        QFile::copy(m_cookbook, backup);
        Damage(backup);
    } else if (what == u"stranger"_s) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"s"_s);
        db.setDatabaseName(backup);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(u"CREATE TABLE t (x)"_s));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"s"_s);
    } else if (what == u"itself"_s) {
        backup = m_cookbook;
    }
    const QByteArray before = [&] {
        QFile file(m_cookbook);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    QVERIFY_THROWS_EXCEPTION(AppError, restore::Restore(backup, m_cookbook, m_copies));
    QFile file(m_cookbook);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
    QVERIFY(QDir(m_copies).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A journal left by a program killed while it saved belongs to the old file; played back into
// the restored one it would damage it.
void tst_backups::restoreSettlesAJournalLeftBehind()
{
    const QString backup = m_copies + u"/stara.mdb"_s;
    onlineCopy::Copy(m_cookbook, backup);
    const QString journal = m_cookbook + u"-journal"_s;
    QFile::copy(m_cookbook, journal); // any bytes: not a hot journal SQLite would play back
    restore::Restore(backup, m_cookbook, m_copies);
    QVERIFY(onlineCopy::QuickCheck(m_cookbook).isEmpty());
    QCOMPARE(Recipes(m_cookbook), Recipes(backup));
}

// The cookbook's folder is the user's: another program's file that happens to look like a copy
// of ours stays.
void tst_backups::restoreClearsOnlyItsOwnLeftovers()
{
    const QString backup = m_copies + u"/stara.mdb"_s;
    onlineCopy::Copy(m_cookbook, backup);
    const QString folder = m_folders->workDir();
    const QString ours = folder + u"/.Jedilko.mdb.999999999.part"_s;
    const QStringList others = { folder + u"/.film.mkv.999999999.part"_s,
        folder + u"/.Jedilko.mdb.stari.999999999.part"_s };
    const QStringList all = QStringList(others) << ours;
    for (const QString &file : all) {
        QFile made(file);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.write("napol");
    }
    restore::Restore(backup, m_cookbook, m_copies);
    QVERIFY(!QFileInfo::exists(ours));
    for (const QString &file : others)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
}

// A restore gives the cookbook no wider access than it had, and no copy is more readable than
// the cookbook it copies.
void tst_backups::copiesKeepWhoMayReadTheCookbook()
{
    // Owner, group and others; Qt's "user" bits repeat the owner's for the test's own files.
    const auto modes = [](const QString &path) { return QFile::permissions(path) & 0x7077; };
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions shared = own | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(m_cookbook, own));
    const QString daily = backups::MakeDaily(m_copies, m_cookbook, QDateTime::currentDateTime());
    QCOMPARE(modes(daily), own);
    const QString backup = m_folders->root() + u"/deljena.mdb"_s;
    onlineCopy::Copy(m_cookbook, backup);
    QVERIFY(QFile::setPermissions(backup, shared));
    const QString kept = restore::Restore(backup, m_cookbook, m_copies);
    QCOMPARE(modes(m_cookbook), own);
    QCOMPARE(modes(kept), own);
}

void tst_backups::fullDiskDuringBackup()
{
    MakeCookbook(m_folders->root() + u"/velika.mdb"_s, 600);
    SmallDisk disk(m_copies, 256);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    try {
        backups::MakeDaily(
            m_copies, m_folders->root() + u"/velika.mdb"_s, QDateTime::currentDateTime());
        QFAIL("a copy onto a full disk succeeded");
    } catch (const AppError &error) {
        QCOMPARE(error.cause(), AppError::Cause::DiskFull);
    }
    // No half copy is left, listed or not.
    QVERIFY(QDir(m_copies).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(backups::List(m_copies).isEmpty());
}

void tst_backups::fullDiskDuringRestore()
{
    const QString folder = m_folders->root() + u"/disk"_s;
    SmallDisk disk(folder, 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QString cookbook = folder + u"/Jedilko.mdb"_s;
    MakeCookbook(cookbook);
    const QString backup = m_folders->root() + u"/velika.mdb"_s;
    MakeCookbook(backup, 600);
    disk.Fill();
    const QByteArray before = [&] {
        QFile file(cookbook);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    try {
        restore::Restore(backup, cookbook, m_copies);
        QFAIL("a restore onto a full disk succeeded");
    } catch (const AppError &error) {
        QCOMPARE(error.cause(), AppError::Cause::DiskFull);
    }
    QFile file(cookbook);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
    QCOMPARE(QDir(folder).entryList({ u"*Jedilko*"_s }, QDir::Files | QDir::Hidden),
        QStringList { u"Jedilko.mdb"_s });
    // The present cookbook was kept before the attempt, and stays sound.
    QCOMPARE(backups::List(m_copies).size(), 1);
}

QTEST_GUILESS_MAIN(tst_backups)
#include "tst_backups.moc"
