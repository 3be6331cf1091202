#include "EditorTest.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "editor/RecipeStore.h"
#include "support/LeakCheck.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// What is wrong with the cookbook file, one line each; empty when it is sound and every recipe
// is whole. Read on a connection of its own, opened after the writer died, as the next start
// of the program would.
QStringList Problems(const QString &path)
{
    // The last query reads characters 1 and 5 of the title, so both counts must be single digits.
    // "3 x 2" asks for three sections, a highest place of 3 and two lines in each section; a
    // recipe with no sections fails on the count.
    QStringList problems;
    // Connections are registered by name, and a name used twice would replace the earlier
    // connection.
    const QString name = QUuid::createUuid().toString();
    {
        // The block ends the life of db and query before removeDatabase(), which needs the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        if (!db.open())
            return { u"cannot open"_s };
        QSqlQuery query(db);
        // Returns the first column of each row. A statement that fails is itself noted as a
        // problem, so its empty result cannot pass for "nothing found".
        const auto all = [&](const QString &sql) {
            QStringList rows;
            if (!query.exec(sql))
                problems << sql;
            while (query.next())
                rows << query.value(0).toString();
            return rows;
        };
        // SQLite answers with the single row "ok" when the file is sound, and with one row per
        // fault otherwise.
        if (all(u"PRAGMA integrity_check"_s) != QStringList { u"ok"_s })
            problems << u"integrity_check failed"_s;
        if (!all(u"PRAGMA foreign_key_check"_s).isEmpty())
            problems << u"foreign_key_check failed"_s;
        // A section that no recipe links to breaks no foreign key, so it has to be looked for
        // separately.
        problems << all(u"SELECT 'section without recipe ' || sectionID FROM [Section] WHERE "
                        u"sectionID NOT IN (SELECT sectionID FROM [RecipeSection])"_s);
        problems << all(u"SELECT 'line without section ' || sectionIngredientID FROM "
                        u"[SectionIngredient] WHERE sectionID NOT IN (SELECT sectionID FROM "
                        u"[Section])"_s);
        // "k x m": k sections at places 1..k, m lines each.
        problems << all(
            u"SELECT 'recipe ' || r.recipeID || ' not whole' FROM [Recipe] r WHERE "
            u"(SELECT count(*) FROM [RecipeSection] rs WHERE rs.recipeID = r.recipeID) "
            u"<> CAST(substr(r.title, 1, 1) AS INTEGER) "
            u"OR (SELECT max(place) FROM [RecipeSection] rs WHERE rs.recipeID = r.recipeID) "
            u"<> CAST(substr(r.title, 1, 1) AS INTEGER) "
            u"OR EXISTS (SELECT 1 FROM [RecipeSection] rs WHERE rs.recipeID = r.recipeID AND "
            u"(SELECT count(*) FROM [SectionIngredient] si WHERE si.sectionID = rs.sectionID) "
            u"<> CAST(substr(r.title, 5, 1) AS INTEGER))"_s);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problems;
}

} // namespace

class tst_recipeStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecipeGetsItsRows_data();
    void newRecipeGetsItsRows();
    void killedSaveLeavesEveryRecipeWhole();
    void deleteRecipeTakesItsRowsOnly();
    void failedDeleteLeavesTheRecipeWhole();

private:
    std::unique_ptr<EditorSession> m_session;
};

void tst_recipeStore::init()
{
    m_session = std::make_unique<EditorSession>();
}

void tst_recipeStore::cleanup()
{
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    m_session.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_recipeStore::newRecipeGetsItsRows_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QStringList>("stored");
    // Without booSectionList the title "Prvi" is not kept. With it, the blank line of "Drugi"
    // leaves no ingredient behind the last bar.
    QTest::newRow("single") << false << QStringList { u"∅|Zmešaj.|7 g Moka"_s };
    QTest::newRow("list") << true << QStringList { u"Prvi|Zmešaj.|7 g Moka"_s, u"Drugi| |"_s };
}

void tst_recipeStore::newRecipeGetsItsRows()
{
    QFETCH(bool, list);
    QFETCH(QStringList, stored);
    Kitchen &db = *m_session->db;
    RecipeEntry recipe;
    recipe.typeID = qint32(db.cakes);
    recipe.sourceID = qint32(db.book);
    // The blanks around the texts must be trimmed: " Kruh " is expected back as "Kruh".
    recipe.title = u" Kruh "_s;
    recipe.booSectionList = list;
    SectionEntry first;
    first.title = u" Prvi "_s;
    first.instructions = u" Zmešaj. "_s;
    first.lines.append({ 7, qint32(db.gram), {}, qint32(db.flour), {} });
    recipe.sections.append(first);
    if (list)
        recipe.sections.append(SectionEntry { u"Drugi"_s, { LineEntry {} }, QString() });
    // A key that no row has stores a new recipe, as -1 does.
    const qint32 recipeID = RecipeStore::SaveRecipe(999, recipe);
    QCOMPARE(Rows(u"SELECT recipeID, title FROM [Recipe]"_s),
        QStringList({ QString::number(recipeID) % u"|Kruh"_s }));
    QCOMPARE(StoredSections(recipeID), stored);
}

void tst_recipeStore::deleteRecipeTakesItsRowsOnly()
{
    Kitchen &db = *m_session->db;
    const qint64 doomed = db.storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    const qint64 kept = db.storedRecipe(u"Pita"_s, { {} });
    const QStringList keptRows = StoredSections(kept);
    RecipeStore::DeleteRecipe(doomed);
    QCOMPARE(Rows(u"SELECT recipeID FROM [Recipe]"_s), QStringList({ QString::number(kept) }));
    QCOMPARE(StoredSections(kept), keptRows);
    QCOMPARE(db.number(u"SELECT count(*) FROM [Section]"_s), 1);
    QCOMPARE(db.number(u"SELECT count(*) FROM [RecipeSection]"_s), 1);
    QCOMPARE(db.number(u"SELECT count(*) FROM [SectionIngredient]"_s), 2);
}

void tst_recipeStore::failedDeleteLeavesTheRecipeWhole()
{
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    const QStringList before = StoredSections(recipeID);
    db.exec(u"CREATE TRIGGER KeepRecipes BEFORE DELETE ON [Recipe] "
            u"BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    try {
        RecipeStore::DeleteRecipe(recipeID);
        QFAIL("the delete did not fail");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), u"RecipeStore:DeleteRecipe"_s);
        QVERIFY2(error.description().startsWith(u"modDatabase:DeleteRecordset->"_s),
            qPrintable(error.description()));
    }
    QCOMPARE(StoredSections(recipeID), before);
    QCOMPARE(db.number(u"SELECT count(*) FROM [Recipe]"_s), 1);
}

void tst_recipeStore::killedSaveLeavesEveryRecipeWhole()
{
    const QString path = QDir(m_session->folders->workDir()).filePath(u"Jedilko.mdb"_s);
    // The program lets go of the file first, so that the savers are the ones writing to it.
    modDatabase::CloseConnection();
    // A fixed seed repeats the same waits in each run, though where a kill lands still depends on
    // the machine.
    QRandomGenerator random(20261218);
    int saves = 0;
    // All rounds use one file, so each saver starts from what the last kill left behind.
    for (int round = 0; round < 60; ++round) {
        QProcess saver;
        saver.start(QStringLiteral(RECIPE_SAVER), { path, QString::number(round) });
        QVERIFY(saver.waitForStarted());
        // Long enough for the saver to open the file and be in the middle of its saves.
        QThread::msleep(30 + random.bounded(40));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        // CrashExit shows the saver was still running when killed; one that had stopped by itself
        // would report a normal exit.
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        const QList<QByteArray> lines = saver.readAllStandardOutput().split('\n');
        // The last complete line holds the count. "1\n2\n3\n" splits into four parts and the
        // third, "3", is read; a line cut off by the kill comes last and is passed over. With no
        // line break at all the round adds nothing.
        if (lines.size() > 1)
            saves += lines.at(lines.size() - 2).toInt();
        const QStringList problems = Problems(path);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
    // The kills came while saves were going on, not before the first.
    QVERIFY2(saves > 60, qPrintable(QString::number(saves)));
}

QTEST_MAIN(tst_recipeStore)
#include "tst_recipeStore.moc"
