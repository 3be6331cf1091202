#include "EditorTest.h"
#include "app/modGeneral.h"
#include "editor/frmNew.h"
#include "support/LeakCheck.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// Two programs on one cookbook, here the editor on the program's connection and the kitchen's
// own connection standing in for the other program.
class tst_meetingEdits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changedMeanwhile_data();
    void changedMeanwhile();
    void deletedMeanwhile_data();
    void deletedMeanwhile();
    void unitReplacedMeanwhileIsNamed();
    void ingredientDeletedMeanwhileIsNamed();
    void missingEntriesAreCounted_data();
    void missingEntriesAreCounted();

private:
    frmNew &open(qint64 recipeID);
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<frmNew> m_dlg;
};

namespace {

const QString kSaveQuestion = u"Ali res želite shraniti recept?"_s;
const QString kChanged = u"Recept je medtem spremenil nekdo drug. Ali želite njegovo spremembo "
                         u"prepisati s svojo?\r\n\r\nČe odgovorite z Ne, ostane njegova "
                         u"sprememba, vaš recept pa se shrani kot nov recept."_s;
const QString kDeleted
    = u"Recept je medtem izbrisal nekdo drug. Ali ga želite shraniti kot nov recept?"_s;

} // namespace

void tst_meetingEdits::init()
{
    m_session = std::make_unique<EditorSession>();
    modGeneral::lngReturnID = 12345;
}

void tst_meetingEdits::cleanup()
{
    m_dlg.reset();
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    m_session.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

frmNew &tst_meetingEdits::open(qint64 recipeID)
{
    m_dlg = std::make_unique<frmNew>();
    m_dlg->lngRecipeID = recipeID;
    m_dlg->show();
    return *m_dlg;
}

void tst_meetingEdits::changedMeanwhile_data()
{
    QTest::addColumn<QString>("change"); // by the other program; %1 is the recipe's key
    QTest::addColumn<bool>("overwrite");

    const QString title = u"UPDATE [Recipe] SET title = 'Drugačna torta' WHERE recipeID = %1"_s;
    // The other program saved the recipe: its sections came back under new keys.
    const QString saved = u"UPDATE [RecipeSection] SET sectionID = sectionID WHERE recipeID = %1; "
                          u"UPDATE [SectionIngredient] SET amount = 7 WHERE sectionID IN "
                          u"(SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1)"_s;
    QTest::newRow("title, overwritten") << title << true;
    QTest::newRow("title, kept") << title << false;
    QTest::newRow("lines, overwritten") << saved << true;
    QTest::newRow("lines, kept") << saved << false;
}

void tst_meetingEdits::changedMeanwhile()
{
    QFETCH(QString, change);
    QFETCH(bool, overwrite);
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.storedRecipe(u"Torta"_s, { QVariant() });
    frmNew &dlg = open(recipeID);
    SetText(dlg, u"txtRecipeTitle"_s, u"Moja torta"_s);
    for (const QString &statement : change.arg(recipeID).split(u"; "_s))
        db.exec(statement);
    const QStringList theirs = StoredSections(recipeID);
    const QString theirTitle
        = Rows(u"SELECT title FROM [Recipe] WHERE recipeID = "_s + QString::number(recipeID))
              .value(0);

    m_session->script->expectQuestion(kSaveQuestion, true).expectQuestion(kChanged, overwrite);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(!dlg.isVisible());
    if (overwrite) {
        QCOMPARE(modGeneral::lngReturnID, recipeID);
        QCOMPARE(db.number(u"SELECT count(*) FROM [Recipe]"_s), 1);
        QCOMPARE(Rows(u"SELECT title FROM [Recipe]"_s), QStringList { u"Moja torta"_s });
        return;
    }
    // Their change stays as it was; this one is a recipe of its own.
    QVERIFY(modGeneral::lngReturnID != recipeID);
    QCOMPARE(db.number(u"SELECT count(*) FROM [Recipe]"_s), 2);
    QCOMPARE(StoredSections(recipeID), theirs);
    QCOMPARE(Rows(u"SELECT title FROM [Recipe] WHERE recipeID = "_s + QString::number(recipeID)),
        QStringList { theirTitle });
    QCOMPARE(Rows(u"SELECT title FROM [Recipe] WHERE recipeID = "_s
                 + QString::number(modGeneral::lngReturnID)),
        QStringList { u"Moja torta"_s });
    QCOMPARE(StoredSections(modGeneral::lngReturnID),
        QStringList { u"∅|Korak 1.|100 g Moka, 1 kos Jajca"_s });
}

void tst_meetingEdits::deletedMeanwhile_data()
{
    QTest::addColumn<bool>("saveAsNew");
    QTest::newRow("saved as new") << true;
    QTest::newRow("not saved") << false;
}

void tst_meetingEdits::deletedMeanwhile()
{
    QFETCH(bool, saveAsNew);
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    frmNew &dlg = open(recipeID);
    db.exec(u"DELETE FROM [SectionIngredient] WHERE sectionID IN (SELECT sectionID FROM "
            u"[RecipeSection] WHERE recipeID = %1)"_s.arg(recipeID));
    db.exec(u"DELETE FROM [RecipeSection] WHERE recipeID = %1"_s.arg(recipeID));
    db.exec(u"DELETE FROM [Recipe] WHERE recipeID = %1"_s.arg(recipeID));

    m_session->script->expectQuestion(kSaveQuestion, true).expectQuestion(kDeleted, saveAsNew);
    Click(dlg, u"cmdOK"_s);
    if (!saveAsNew) {
        QVERIFY(dlg.isVisible());
        QCOMPARE(db.number(u"SELECT count(*) FROM [Recipe]"_s), 0);
        return;
    }
    QVERIFY(!dlg.isVisible());
    QVERIFY(modGeneral::lngReturnID > recipeID);
    QCOMPARE(StoredSections(modGeneral::lngReturnID),
        QStringList(
            { u"A|Korak 1.|100 g Moka, 1 kos Jajca"_s, u"B|Korak 2.|200 g Moka, 2 kos Jajca"_s }));
}

// The list editor's replacement moved the unit's lines to another unit and deleted it: the save
// names the line instead of failing with the fixed message and "FOREIGN KEY constraint failed".
void tst_meetingEdits::unitReplacedMeanwhileIsNamed()
{
    Kitchen &db = *m_session->db;
    frmNew &dlg = open(-1);
    ChooseRecipeKind(dlg);
    SetText(dlg, u"txtRecipeTitle"_s, u"Palačinke"_s);
    AddLine(dlg, u"2"_s, u"dl"_s, u"Mleko"_s);
    AddLine(dlg, u"3"_s, u"kos"_s, u"Jajca"_s);
    db.exec(u"UPDATE [SectionIngredient] SET unitID = %1 WHERE unitID = %2"_s.arg(db.gram).arg(
        db.piece));
    db.exec(u"DELETE FROM [Unit] WHERE unitID = %1"_s.arg(db.piece));

    m_session->script->expectQuestion(kSaveQuestion, true)
        .expectMessage(u"Enota »kos« v 2. vrstici je bila medtem izbrisana ali zamenjana."
                       u"\r\n\r\nIzberite jo znova in recept shranite še enkrat."_s);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
    QCOMPARE(db.number(u"SELECT count(*) FROM [Recipe]"_s), 0);
    QCOMPARE(Lines(dlg), QStringList({ u"2 dl Mleko"_s, u"3 kos Jajca"_s }));
}

void tst_meetingEdits::ingredientDeletedMeanwhileIsNamed()
{
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.storedRecipe(u"Torta"_s, { u"Testo"_s, u"Krema"_s });
    frmNew &dlg = open(recipeID);
    db.exec(u"DELETE FROM [SectionIngredient] WHERE ingredientID = %1"_s.arg(db.eggs));
    db.exec(u"DELETE FROM [Ingredient] WHERE ingredientID = %1"_s.arg(db.eggs));

    m_session->script->expectQuestion(kSaveQuestion, true)
        .expectQuestion(kChanged, true)
        .expectMessage(u"Sestavina »Jajca« v 2. vrstici razdelka »Testo« je bila medtem "
                       u"izbrisana ali zamenjana.\r\nSestavina »Jajca« v 2. vrstici razdelka "
                       u"»Krema« je bila medtem izbrisana ali zamenjana.\r\n\r\nIzberite ju "
                       u"znova in recept shranite še enkrat."_s);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
    QCOMPARE(StoredSections(recipeID),
        QStringList({ u"Testo|Korak 1.|100 g Moka"_s, u"Krema|Korak 2.|200 g Moka"_s }));
}

void tst_meetingEdits::missingEntriesAreCounted_data()
{
    QTest::addColumn<QString>("change"); // by the other program; %1 is the recipe's key
    QTest::addColumn<QString>("message");
    QTest::newRow("the source") << u"DELETE FROM [Source] WHERE sourceID = (SELECT sourceID "
                                   u"FROM [Recipe] WHERE recipeID = %1)"_s
                                << u"Vir recepta je bil medtem izbrisan.\r\n\r\nIzberite ga "
                                   u"znova in recept shranite še enkrat."_s;
    QTest::newRow("a unit of three lines")
        << u"DELETE FROM [Unit] WHERE name = 'g'"_s
        << u"Enota »g« v 1. vrstici razdelka »A« je bila medtem izbrisana ali zamenjana.\r\n"
           u"Enota »g« v 1. vrstici razdelka »B« je bila medtem izbrisana ali zamenjana.\r\n"
           u"Enota »g« v 1. vrstici razdelka »C« je bila medtem izbrisana ali zamenjana."
           u"\r\n\r\nIzberite jih znova in recept shranite še enkrat."_s;
}

// The closing sentence speaks of one, two or more entries as Slovenian does.
void tst_meetingEdits::missingEntriesAreCounted()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s, u"C"_s });
    frmNew &dlg = open(recipeID);
    db.exec(change.arg(recipeID));
    m_session->script->expectQuestion(kSaveQuestion, true).expectMessage(message);
    Click(dlg, u"cmdOK"_s);
    QVERIFY(dlg.isVisible());
}

QTEST_MAIN(tst_meetingEdits)
#include "tst_meetingEdits.moc"
