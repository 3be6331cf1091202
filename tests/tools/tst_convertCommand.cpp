#include "../access/JetCookbook.h"
#include "support/FolderContents.h"
#include "support/ProgramRun.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

ProgramRun convert(const QStringList &arguments, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return RunProgram(
        QStringLiteral(JEDILKO_DB_PATH), QStringList { u"convert"_s } + arguments, fileSizeLimit);
}

} // namespace

class tst_convertCommand : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup() { m_folders.reset(); }

    void printsTheRowsAndTheRepairs();
    void failuresSayWhy_data();
    void failuresSayWhy();
    void killedHalfWayLeavesNoCookbook();
    void aFullDiskLeavesNothing();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_convertCommand::printsTheRowsAndTheRepairs()
{
    JetCookbook book = JetCookbook::Small();
    book.recipe(2, 1, 9, u"Brez vira"_s).line(2, 40, 1, 1, 3);
    QVERIFY(book.write(u"Stara.mdb"_s));
    const ProgramRun run = convert({ u"Stara.mdb"_s, u"Nova.mdb"_s });
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
        u"Nova.mdb:\n  Group: 1\n  Type: 1\n  Source: 2\n  Unit: 1\n  Ingredient: 1\n"
        "  Recipe: 2\n  Section: 1\n  RecipeSection: 1\n  SectionIngredient: 1\n"
        "  Recepti brez vira, z virom »(neznano)«: 1\n"
        "  Vrstice sestavin manjkajočih delov receptov, izpuščene: 1\n"_s);
    QVERIFY(QFile::exists(u"Nova.mdb"_s));
}

void tst_convertCommand::failuresSayWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("one name") << QStringList({ u"Stara.mdb"_s }) << 2
                              << u"jedilko-db: Ukaz convert potrebuje dve imeni datotek: staro "
                                 "zbirko Access in novo zbirko.\nZa pomoč: jedilko-db --help\n"_s;
    QTest::newRow("an existing target")
        << QStringList({ u"Stara.mdb"_s, u"Stara.mdb"_s }) << 1
        << u"jedilko-db: Datoteka ali mapa že obstaja: Stara.mdb\n"_s;
    QTest::newRow("not an Access file")
        << QStringList({ u"nikjer.mdb"_s, u"Nova.mdb"_s }) << 1
        << u"jedilko-db: Datoteke ni mogoče prebrati kot zbirke podatkov Access (poškodovana ali "
           "neznane oblike): nikjer.mdb\n"_s;
}

void tst_convertCommand::failuresSayWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QVERIFY(JetCookbook::Small().write(u"Stara.mdb"_s));
    const ProgramRun run = convert(arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(FolderContents(), QStringList({ u"Stara.mdb"_s }));
}

// Whenever the process dies, the target is either absent or the whole cookbook, and what it
// left is cleared by the next conversion.
void tst_convertCommand::killedHalfWayLeavesNoCookbook()
{
    QVERIFY(JetCookbook::Generated(20'000).write(u"Stara.mdb"_s));
    for (const int afterMs : { 20, 80, 200 }) {
        QFile::remove(u"Nova.mdb"_s);
        QProcess process;
        process.start(
            QStringLiteral(JEDILKO_DB_PATH), { u"convert"_s, u"Stara.mdb"_s, u"Nova.mdb"_s });
        QVERIFY(process.waitForStarted());
        QTest::qWait(afterMs);
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(60'000));
        if (QFile::exists(u"Nova.mdb"_s)) {
            QProcess check;
            check.start(u"sqlite3"_s,
                { u"Nova.mdb"_s, u"SELECT count(*) FROM [Recipe]; PRAGMA integrity_check;"_s });
            QVERIFY(check.waitForFinished(60'000));
            QCOMPARE(QString::fromUtf8(check.readAllStandardOutput()), u"20000\nok\n"_s);
        }
        for (const QString &left : FolderContents())
            QVERIFY2(left == u"Stara.mdb"_s || left == u"Nova.mdb"_s
                    || left.startsWith(u".Nova.mdb.pretvorba-"_s)
                    || left.startsWith(u"..Nova.mdb.pretvorba-"_s)
                    || (left.startsWith(u".pretvorba-"_s) && left.endsWith(u".lock"_s)),
                qPrintable(left));
    }
    // The next conversion into the folder clears what the killed ones left.
    QCOMPARE(convert({ u"Stara.mdb"_s, u"Druga.mdb"_s }).exitCode, 0);
    for (const QString &left : FolderContents())
        QVERIFY2(left == u"Stara.mdb"_s || left == u"Nova.mdb"_s || left == u"Druga.mdb"_s,
            qPrintable(left));
}

void tst_convertCommand::aFullDiskLeavesNothing()
{
    QVERIFY(JetCookbook::Generated(2000).write(u"Stara.mdb"_s));
    const qint64 size = QFileInfo(u"Stara.mdb"_s).size();
    const ProgramRun run = convert({ u"Stara.mdb"_s, u"Nova.mdb"_s }, 256 * 1024);
    QCOMPARE(run.exitCode, 1);
    // SQLite's own words for the failed write, on one line.
    QVERIFY2(
        run.err.startsWith(u"jedilko-db: "_s) && run.err.count(u'\n') == 1, qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(FolderContents(), QStringList({ u"Stara.mdb"_s }));
    QCOMPARE(QFileInfo(u"Stara.mdb"_s).size(), size);
}

QTEST_GUILESS_MAIN(tst_convertCommand)
#include "tst_convertCommand.moc"
