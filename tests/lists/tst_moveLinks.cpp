/*
 * Kills a worker process twelve times at varying moments while it replaces an ingredient in a
 * shared database, and checks after each kill that the data is whole. The database isn't reset
 * between rounds, so each worker starts from what the last kill left behind.
 */
#include "ListsFixture.h"
#include "support/TestFolders.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

class tst_moveLinks : public QObject
{
    Q_OBJECT

private slots:
    void killedReplacementIsAllOrNothing();
};

// A replacement killed at any moment leaves either every use moved and the old entry gone, or
// nothing changed: all lines keep one ingredient, and the one they left is gone.
void tst_moveLinks::killedReplacementIsAllOrNothing()
{
    TestFolders folders;
    const QString path = folders.makeDatabase();
    const int lines = 3000;
    {
        // The block ends this fixture's life before the first worker opens the file.
        ListsFixture db(path);
        const qint64 type = db.type(db.group(u"Sladice"_s), u"Torte"_s);
        const qint32 section = qint32(
            db.section(db.recipe(type, db.source(u"Babica"_s), u"Torta"_s), 1, {}, u"Zmešaj."_s));
        const qint32 unit = db.entry(u"Unit"_s, u"g"_s);
        const qint32 ingredient = db.entry(u"Ingredient"_s, u"moka"_s);
        // Counts from 1 to 3000 and adds one line per number, with the number as its amount.
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "_s
            + QString::number(lines)
            + u") INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) "
              u"SELECT "_s
            + QString::number(section) + u", "_s + QString::number(ingredient) + u", "_s
            + QString::number(unit) + u", i FROM n"_s);
    }

    // The fixed seed repeats the same delays on each run.
    QRandomGenerator random(20261218);
    int replacements = 0;
    for (int kill = 0; kill < 12; ++kill) {
        QProcess worker;
        worker.start(QStringLiteral(REPLACE_WORKER), { path });
        // Waits for the worker's first output, so the kill can't come before it has got going.
        QVERIFY2(worker.waitForReadyRead(10000), worker.readAllStandardError().constData());
        // Between 1 and just under 60 milliseconds.
        QThread::usleep(random.bounded(1000, 60000));
        worker.kill();
        QVERIFY(worker.waitForFinished(5000));
        replacements += int(worker.readAllStandardOutput().count('\n'));
        // A worker that ended by itself would not have been interrupted at all.
        QCOMPARE(worker.exitStatus(), QProcess::CrashExit);

        ListsFixture db(path);
        QCOMPARE(
            db.number(
                u"SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"_s),
            0);
        QCOMPARE(db.number(u"SELECT COUNT(*) FROM pragma_foreign_key_check"_s), 0);
        QCOMPARE(db.count(u"[SectionIngredient]"_s), lines);
        // A half-finished move would leave two.
        QCOMPARE(db.number(u"SELECT COUNT(DISTINCT ingredientID) FROM [SectionIngredient]"_s), 1);
        QCOMPARE(db.count(u"[Ingredient] WHERE description = 'v uporabi' AND ingredientID NOT IN "
                          u"(SELECT ingredientID FROM [SectionIngredient])"_s),
            0);
        // One entry in use and at most one spare, so leftovers can't pile up over the rounds.
        QVERIFY(db.count(u"[Ingredient]"_s) <= 2);
    }
    // The kills fell while the worker was at work, not only before it started.
    QVERIFY2(replacements > 12, qPrintable(QString::number(replacements)));
}

QTEST_GUILESS_MAIN(tst_moveLinks)
#include "tst_moveLinks.moc"
