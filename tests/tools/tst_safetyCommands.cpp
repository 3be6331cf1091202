#include "safety/Backups.h"
#include "safety/InstanceLock.h"
#include "safety/OnlineCopy.h"
#include "safety/SafetyFixture.h"
#include "support/ProgramRun.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// jedilko-db backup, check and restore, as a user at a terminal runs them.
class tst_safetyCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_folders.reset(); }

    void backupWithoutDestGoesAmongTheCopies();
    void backupIntoAFolderNamesItByTheDate();
    void backupNeverOverwrites();
    void checkSaysWhatItFinds();
    void killedSaveIsNoDamage_data();
    void killedSaveIsNoDamage();
    void restoreKeepsThePresentCookbook();
    void restoreRefusesWhileTheProgramRuns();
    void restoreRefusesADamagedCopy();
    void wrongArguments_data();
    void wrongArguments();
    void helpNamesTheCommands();

private:
    ProgramRun Tool(const QStringList &arguments);
    std::unique_ptr<TestFolders> m_folders;
    QString m_cookbook;
};

void tst_safetyCommands::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_cookbook = m_folders->workDir() + u"/Jedilko.mdb"_s;
    safetyFixture::MakeCookbook(m_cookbook);
}

ProgramRun tst_safetyCommands::Tool(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(JEDILKO_DB_PATH), arguments);
}

void tst_safetyCommands::backupWithoutDestGoesAmongTheCopies()
{
    const ProgramRun run = Tool({ u"backup"_s, m_cookbook });
    QCOMPARE(run.exitCode, 0);
    const QString dest = backups::Folder() + u"/Jedilko-kopija-"_s
        + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u".mdb"_s;
    QCOMPARE(run.out, u"Varnostna kopija: "_s + dest + u" (20 receptov)\n"_s);
    QVERIFY(onlineCopy::QuickCheck(dest).isEmpty());
    // Made by hand: retention never removes it.
    QVERIFY(!backups::List(backups::Folder()).first().automatic);
}

void tst_safetyCommands::backupIntoAFolderNamesItByTheDate()
{
    const QString folder = m_folders->root() + u"/usb"_s;
    QDir().mkpath(folder);
    QCOMPARE(Tool({ u"backup"_s, m_cookbook, folder }).exitCode, 0);
    QVERIFY(QFileInfo::exists(folder + u"/Jedilko-kopija-"_s
        + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u".mdb"_s));
}

void tst_safetyCommands::backupNeverOverwrites()
{
    const QString dest = m_folders->root() + u"/kopija.mdb"_s;
    QFile file(dest);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("moje");
    file.close();
    const ProgramRun run = Tool({ u"backup"_s, m_cookbook, dest });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"jedilko-db: Datoteka že obstaja: "_s + dest + u'\n');
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "moje"_ba);
    QCOMPARE(
        Tool({ u"backup"_s, m_folders->root() + u"/ni.mdb"_s, m_folders->root() + u"/k.mdb"_s })
            .exitCode,
        1);
}

void tst_safetyCommands::checkSaysWhatItFinds()
{
    ProgramRun run = Tool({ u"check"_s, m_cookbook });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, m_cookbook + u": zbirka je brez napak.\n"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"w"_s);
        db.setDatabaseName(m_cookbook);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(u"DELETE FROM [RecipeSection] WHERE recipeID = 2"_s, db).isActive());
    }
    QSqlDatabase::removeDatabase(u"w"_s);
    run = Tool({ u"check"_s, m_cookbook });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
        u"Recept 2 »Prežganka« nima nobenega razdelka.\n"_s + m_cookbook
            + u": najdenih napak: 1.\n"_s);
}

void tst_safetyCommands::killedSaveIsNoDamage_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("check") << u"check"_s;
    QTest::newRow("backup") << u"backup"_s;
}

// A cookbook that a program killed in the middle of a save left with its journal is sound in its
// last committed state, as the next program to open it finds it.
void tst_safetyCommands::killedSaveIsNoDamage()
{
    QFETCH(QString, command);
    safetyFixture::LeaveHalfSave(m_cookbook);
    QVERIFY(QFileInfo::exists(m_cookbook + u"-journal"_s));
    const QString dest = m_folders->root() + u"/kopija.mdb"_s;
    const ProgramRun run = Tool(command == u"check"_s ? QStringList { command, m_cookbook }
                                                      : QStringList { command, m_cookbook, dest });
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const QString result = command == u"check"_s ? m_cookbook : dest;
    QVERIFY(onlineCopy::QuickCheck(result).isEmpty());
    int halfSaved = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"r"_s);
        db.setDatabaseName(result);
        QVERIFY(db.open());
        QSqlQuery query(u"SELECT count(*) FROM [Recipe] WHERE title LIKE '%(napol)'"_s, db);
        QVERIFY(query.next());
        halfSaved = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(u"r"_s);
    QCOMPARE(halfSaved, 0);
}

void tst_safetyCommands::restoreKeepsThePresentCookbook()
{
    const QString backup = m_folders->root() + u"/stara.mdb"_s;
    QCOMPARE(Tool({ u"backup"_s, m_cookbook, backup }).exitCode, 0);
    QFile::remove(m_cookbook);
    safetyFixture::MakeCookbook(m_cookbook, 50);
    const qint64 sizeBefore = QFileInfo(m_cookbook).size();
    const ProgramRun run = Tool({ u"restore"_s, backup, m_cookbook });
    QCOMPARE(run.exitCode, 0);
    const QList<backups::Copy> copies = backups::List(backups::Folder());
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.first().size, sizeBefore);
    QCOMPARE(run.out,
        u"Zbirka "_s + m_cookbook + u" je obnovljena iz "_s + backup
            + u".\nPrejšnja zbirka je shranjena kot "_s + copies.first().path + u".\n"_s);
    QCOMPARE(QFileInfo(m_cookbook).size(), QFileInfo(backup).size());
    QVERIFY(onlineCopy::QuickCheck(m_cookbook).isEmpty());
}

void tst_safetyCommands::restoreRefusesWhileTheProgramRuns()
{
    const QString backup = m_folders->root() + u"/stara.mdb"_s;
    QCOMPARE(Tool({ u"backup"_s, m_cookbook, backup }).exitCode, 0);
    InstanceLock running(InstanceLock::FileKey(m_cookbook));
    QVERIFY(running.acquire());
    const ProgramRun run = Tool({ u"restore"_s, backup, m_cookbook });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err,
        u"jedilko-db: Zbirko ima odprto program Jedilko; zaprite ga in poskusite znova.\n"_s);
    QVERIFY(backups::List(backups::Folder()).isEmpty());
}

void tst_safetyCommands::restoreRefusesADamagedCopy()
{
    const QString backup = m_folders->root() + u"/stara.mdb"_s;
    safetyFixture::MakeCookbook(backup, 100);
    safetyFixture::Damage(backup);
    const QByteArray before = [&] {
        QFile file(m_cookbook);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const ProgramRun run = Tool({ u"restore"_s, backup, m_cookbook });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(u"jedilko-db: Varnostna kopija je poškodovana: "_s),
        qPrintable(run.err));
    QFile file(m_cookbook);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
}

void tst_safetyCommands::wrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("backup, nothing")
        << QStringList { u"backup"_s } << u"Ukaz »backup« potrebuje več argumentov."_s;
    QTest::newRow("check, two") << QStringList { u"check"_s, u"a"_s, u"b"_s }
                                << u"Ukaz »check« ima odvečne argumente."_s;
    QTest::newRow("restore, one") << QStringList { u"restore"_s, u"a"_s }
                                  << u"Ukaz »restore« potrebuje več argumentov."_s;
    QTest::newRow("an option") << QStringList { u"check"_s, u"--recipes"_s }
                               << u"Neznana možnost »--recipes«."_s;
}

void tst_safetyCommands::wrongArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const ProgramRun run = Tool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(u"jedilko-db: "_s + error + u'\n'), qPrintable(run.err));
}

void tst_safetyCommands::helpNamesTheCommands()
{
    for (const QStringList &arguments :
        { QStringList { u"--help"_s }, QStringList { u"restore"_s, u"--help"_s } }) {
        const ProgramRun run = Tool(arguments);
        QCOMPARE(run.exitCode, 0);
        for (const QString &usage : { u"jedilko-db backup ZBIRKA [CILJ]"_s,
                 u"jedilko-db check ZBIRKA"_s, u"jedilko-db restore KOPIJA ZBIRKA"_s })
            QVERIFY2(run.out.contains(usage), qPrintable(run.out));
    }
}

QTEST_GUILESS_MAIN(tst_safetyCommands)
#include "tst_safetyCommands.moc"
