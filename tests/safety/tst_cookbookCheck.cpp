#include "safety/CookbookCheck.h"
#include "safety/SafetyFixture.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_cookbookCheck : public QObject
{
    Q_OBJECT
private slots:
    void findings_data();
    void findings();
    void damagedFileIsNotSound();
};

void tst_cookbookCheck::findings_data()
{
    QTest::addColumn<QString>("change"); // SQL on the sample cookbook, foreign keys off
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("sound") << QString() << QStringList {};
    QTest::newRow("recipe without a section")
        << u"DELETE FROM [RecipeSection] WHERE recipeID = 2"_s
        << QStringList { u"Recept 2 »Prežganka« nima nobenega razdelka."_s };
    QTest::newRow("a gap in the places")
        << u"INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (2, 1, 3)"_s
        << QStringList {
               u"Recept 2: razdelki so na mestih 1, 3 namesto od 1 naprej brez vrzeli."_s
           };
    QTest::newRow("two sections at one place")
        << u"INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (2, 1, 1)"_s
        << QStringList {
               u"Recept 2: razdelki so na mestih 1, 1 namesto od 1 naprej brez vrzeli."_s
           };
    QTest::newRow("a line whose unit is gone")
        << u"UPDATE [SectionIngredient] SET unitID = 9999 WHERE sectionIngredientID = 3"_s
        << QStringList {
               u"Tabela SectionIngredient, vrstica 3: sklic na tabelo Unit kaže v prazno."_s,
               u"Vrstica sestavine 3 razdelka 1 nima enote."_s,
           };
    QTest::newRow("a line whose ingredient is gone")
        << u"DELETE FROM [Ingredient] WHERE ingredientID = (SELECT ingredientID FROM "
           u"[SectionIngredient] WHERE sectionIngredientID = 1)"_s
        << QStringList {};
}

void tst_cookbookCheck::findings()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    TestFolders folders;
    const QString path = folders.workDir() + u"/Jedilko.mdb"_s;
    safetyFixture::MakeCookbook(path);
    if (!change.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fixture"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"PRAGMA foreign_keys = OFF"_s));
            QVERIFY2(query.exec(change), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(u"fixture"_s);
    }
    const QStringList found = cookbookCheck::Check(path);
    if (QTest::currentDataTag() == QByteArray("a line whose ingredient is gone")) {
        // The ingredient a line names may be used by others too: every such line is named.
        QVERIFY(!found.isEmpty());
        for (const QString &line : found)
            QVERIFY2(line.contains(u"Ingredient"_s) || line.endsWith(u"nima sestavine."_s),
                qPrintable(line));
        return;
    }
    QCOMPARE(found, expected);
}

void tst_cookbookCheck::damagedFileIsNotSound()
{
    TestFolders folders;
    const QString path = folders.workDir() + u"/Jedilko.mdb"_s;
    safetyFixture::MakeCookbook(path, 200);
    safetyFixture::Damage(path);
    QVERIFY(!cookbookCheck::Check(path).isEmpty());
    QFile stranger(folders.workDir() + u"/tuja.mdb"_s);
    QVERIFY(stranger.open(QIODevice::WriteOnly));
    stranger.write(QByteArray(8192, 'x'));
    stranger.close();
    QCOMPARE(cookbookCheck::Check(stranger.fileName()).size(), 1);
    QCOMPARE(cookbookCheck::Check(folders.workDir() + u"/ni.mdb"_s).size(), 1);
}

QTEST_GUILESS_MAIN(tst_cookbookCheck)
#include "tst_cookbookCheck.moc"
