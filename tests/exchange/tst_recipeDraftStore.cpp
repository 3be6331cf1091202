#include "StoredRecipes.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/ServerDriver.h"
#include "data/modDatabase.h"
#include "exchange/RecipeDraft.h"
#include "exchange/RecipeDraftStore.h"
#include "support/Cookbook.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"

#include <QScopeGuard>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace exchange;

Q_DECLARE_METATYPE(exchange::ImportedRecipe)

namespace {

ImportedRecipe Pancakes()
{
    ImportedRecipe recipe;
    recipe.title = u"Palačinke"_s;
    recipe.source = u"Kuhinja.si"_s;
    ImportedSection batter { u"Testo"_s, { { 250, u"g"_s, u"moka"_s }, { 5, u"dl"_s, u"mleko"_s } },
        { u"½ žličke soli"_s }, u"Zmešamo.\r\nPustimo počivati."_s };
    ImportedSection filling { u"Nadev"_s, { { 200, u"g"_s, u"marmelada"_s } }, {}, u"Namažemo."_s };
    recipe.sections = { batter, filling };
    return recipe;
}

} // namespace

class tst_recipeDraftStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        m_path = m_folders->makeDatabase();
        Cookbook cookbook(m_path);
        m_typeID = cookbook.type(cookbook.group(u"Sladice"_s), u"Palačinke"_s);
        m_sourceID = cookbook.source(u"Kuhinja.si"_s);
        const qint64 recipe = cookbook.recipe(m_typeID, m_sourceID, u"Star recept"_s);
        cookbook.line(cookbook.section(recipe, 1, {}, u" "_s), 1, u"g"_s, u"Moka"_s);
        UseDatabase(*m_folders, m_path);
    }

    void cleanup() { m_folders.reset(); }

    // Sections in order with their titles, lines, and the lines that cannot be held under the
    // heading at the start of their section's instructions.
    void storesTheRecipeWhole()
    {
        const QList<qint64> ids = storeRecipes({ Pancakes() }, m_typeID);
        QCOMPARE(ids.size(), 1);
        const StoredRecipe stored = ReadStoredRecipe(ids.first());
        const StoredRecipe expected { u"Palačinke"_s, u"Kuhinja.si"_s,
            { { u"Testo"_s, u"Sestavine:\r\n½ žličke soli\r\n\r\nZmešamo.\r\nPustimo počivati."_s,
                  { u"250|g|Moka"_s, u"5|dl|mleko"_s } },
                { u"Nadev"_s, u"Namažemo."_s, { u"200|g|marmelada"_s } } } };
        QVERIFY2(stored == expected, qPrintable(Describe(stored)));
        QCOMPARE(modDatabase::GetRecordset(
                     u"SELECT typeID FROM [Recipe] WHERE recipeID = "_s % QString::number(ids[0]))
                     .field(0)
                     .toLongLong(),
            m_typeID);
    }

    // The lists' own rule decides what is the same name: case and the Slovenian letters' case.
    void matchesExistingEntriesByTheListsRule_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("imported");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << u"sol"_s << u"sol"_s << true;
        QTest::newRow("capital") << u"Sol"_s << u"sol"_s << true;
        QTest::newRow("capitals") << u"sol"_s << u"SOL"_s << true;
        QTest::newRow("caron") << u"Čebula"_s << u"čebula"_s << true;
        QTest::newRow("blanks") << u"sol"_s << u"  sol "_s << true;
        QTest::newRow("other letter") << u"cebula"_s << u"čebula"_s << false;
    }

    void matchesExistingEntriesByTheListsRule()
    {
        QFETCH(QString, existing);
        QFETCH(QString, imported);
        QFETCH(bool, same);
        {
            Cookbook cookbook(m_path);
            cookbook.exec(u"INSERT INTO [Ingredient] (name) VALUES ('"_s % existing % u"')"_s);
            cookbook.exec(u"INSERT INTO [Unit] (name) VALUES ('"_s % existing % u"')"_s);
            cookbook.exec(u"INSERT INTO [Source] (name) VALUES ('"_s % existing % u"')"_s);
        }
        const qint64 ingredients = RowCount(u"Ingredient"_s);
        const qint64 units = RowCount(u"Unit"_s);
        const qint64 sources = RowCount(u"Source"_s);
        ImportedRecipe recipe;
        recipe.title = u"Kruh"_s;
        recipe.source = imported;
        recipe.sections = { { {}, { { 1, imported, imported } }, {}, u"Spečemo."_s } };
        const qint64 id = storeRecipes({ recipe }, m_typeID).first();
        QCOMPARE(RowCount(u"Ingredient"_s), ingredients + (same ? 0 : 1));
        QCOMPARE(RowCount(u"Unit"_s), units + (same ? 0 : 1));
        QCOMPARE(RowCount(u"Source"_s), sources + (same ? 0 : 1));
        const StoredRecipe stored = ReadStoredRecipe(id);
        const QString name = same ? existing : imported.trimmed();
        QCOMPARE(stored.source, name);
        QCOMPARE(stored.sections.value(0).lines, QStringList { u"1|"_s % name % u'|' % name });
    }

    // The server's path, through ODBC, reads each new key back as the driver allows: the SQLite
    // ODBC driver stands in for the server.
    void storesThroughOdbc()
    {
        Settings &settings = CurrentSettings();
        settings = Settings();
        settings.DatabaseType = 2;
        settings.DatabaseName = m_path;
        const QString kept = serverDriver::Current().connectionTemplate;
        const auto restore = qScopeGuard([&] {
            modDatabase::CloseConnection();
            serverDriver::Current().connectionTemplate = kept;
        });
        serverDriver::Current().connectionTemplate
            = u"DRIVER={SQLite3};Database="_s % m_path % u';';
        modDatabase::OpenConnection();
        QVERIFY2(modDatabase::IsConnectionOpen(), qPrintable(modDatabase::LastConnectionError()));
        QCOMPARE(modDatabase::SharedConnection()->database().driverName(), u"QODBC"_s);
        const QList<qint64> ids = storeRecipes({ Pancakes(), Pancakes() }, m_typeID);
        QCOMPARE(ids.size(), 2);
        QVERIFY(ids.at(0) != ids.at(1));
        const StoredRecipe first = ReadStoredRecipe(ids.at(0));
        QCOMPARE(first.sections.size(), 2);
        QCOMPARE(first.sections.at(1).lines, QStringList { u"200|g|marmelada"_s });
        QVERIFY2(ReadStoredRecipe(ids.at(1)) == first, qPrintable(Describe(first)));
    }

    // A new name that comes twice, in any case, is made once.
    void makesEachNewNameOnce()
    {
        ImportedRecipe first;
        first.title = u"Kruh"_s;
        first.source = u"Novi vir"_s;
        first.sections = { { {}, { { 1, u"vrečka"_s, u"kvas"_s } }, {}, u"Vzhaja."_s } };
        ImportedRecipe second = first;
        second.source = u"NOVI VIR"_s;
        second.sections[0].lines = { { 2, u"Vrečka"_s, u"Kvas"_s } };
        const qint64 units = RowCount(u"Unit"_s);
        storeRecipes({ first, second }, m_typeID);
        QCOMPARE(RowCount(u"Unit"_s), units + 1);
        QCOMPARE(Column(u"SELECT name FROM [Ingredient] WHERE name = 'kvas'"_s), { u"kvas"_s });
        QCOMPARE(Column(u"SELECT name FROM [Source] WHERE name = 'novi vir'"_s), { u"Novi vir"_s });
    }

    // A failure leaves nothing: no recipe, and no unit, ingredient or source made for it.
    void failureLeavesNothing()
    {
        const QStringList tables { u"Recipe"_s, u"Section"_s, u"RecipeSection"_s,
            u"SectionIngredient"_s, u"Unit"_s, u"Ingredient"_s, u"Source"_s };
        QList<qint64> before;
        for (const QString &table : tables)
            before.append(RowCount(table));
        ImportedRecipe other = Pancakes();
        other.source = u"Drug vir"_s;
        other.sections[0].lines.append({ 3, u"kos"_s, u"jajce"_s });
        QVERIFY_THROWS_EXCEPTION(AppError, storeRecipes({ Pancakes(), other }, m_typeID + 1000));
        for (qsizetype i = 0; i < tables.size(); ++i)
            QCOMPARE(RowCount(tables.at(i)), before.at(i));
    }

    // What a box cannot take goes to the start of the instructions; nothing is lost.
    void keepsWhatDoesNotFit_data()
    {
        QTest::addColumn<ImportedRecipe>("recipe");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("textLines");

        const QString longTitle
            = u"Babičina najboljša čokoladna torta z lešniki in malinami iz domačega vrta"_s;
        ImportedRecipe titled;
        titled.title = longTitle;
        titled.sections = { { {}, { { 1, u"kg"_s, u"moka"_s } }, {}, u"Spečemo."_s } };
        QTest::newRow("long title")
            << titled << u"Babičina najboljša čokoladna torta z lešniki in"_s
            << longTitle % u"\r\nSpečemo."_s << QStringList { u"1|kg|Moka"_s } << 0;

        ImportedRecipe amounts;
        amounts.title = u"Kruh"_s;
        const QString longName = QString(60, u'x');
        amounts.sections = { { {},
            { { 9999, u"g"_s, u"moka"_s }, { 10000, u"g"_s, u"moka"_s }, { -1, u"g"_s, u"sol"_s },
                { 2, QString(), u"jajci"_s }, { 1, u"g"_s, longName } },
            { u"sol po okusu"_s }, QString() } };
        QTest::newRow("lines that cannot be held")
            << amounts << u"Kruh"_s
            << u"Sestavine:\r\nsol po okusu\r\n10000 g moka\r\n-1 g sol\r\n2 jajci\r\n1 g "_s
                % longName
            << QStringList { u"9999|g|Moka"_s } << 5;

        ImportedRecipe breaks;
        breaks.title = u"Ko\x01la\u0000c"_s;
        breaks.sections
            = { { u"Edini"_s, {}, {}, u"Prvi\nDrugi\rTretji\r\n\tČetrti\u2028Peti\u0000\x7f"_s } };
        QTest::newRow("line breaks and control characters")
            << breaks << u"Kolac"_s << u"Edini\r\nPrvi\r\nDrugi\r\nTretji\r\n Četrti\r\nPeti"_s
            << QStringList() << 0;

        ImportedRecipe empty;
        empty.title = u"Nič"_s;
        QTest::newRow("no sections, no instructions")
            << empty << u"Nič"_s << u" "_s << QStringList() << 0;

        ImportedRecipe untitled;
        untitled.title = u" \r\n "_s;
        untitled.sections = { { {}, {}, {}, u"Kuhamo."_s } };
        QTest::newRow("no title") << untitled << u"Recept brez naslova"_s << u"Kuhamo."_s
                                  << QStringList() << 0;
    }

    void keepsWhatDoesNotFit()
    {
        QFETCH(ImportedRecipe, recipe);
        QFETCH(QString, title);
        QFETCH(QString, instructions);
        QFETCH(QStringList, lines);
        QFETCH(int, textLines);
        QCOMPARE(PrepareRecipe(recipe).textLines, textLines);
        const StoredRecipe stored = ReadStoredRecipe(storeRecipes({ recipe }, m_typeID).first());
        QCOMPARE(stored.title, title);
        QVERIFY(stored.title.size() <= kMostNameLength);
        QCOMPARE(stored.sections.size(), 1);
        QCOMPARE(stored.sections.first().title, u"<NULL>"_s);
        QCOMPARE(stored.sections.first().instructions, instructions);
        QCOMPARE(stored.sections.first().lines, lines);
        QCOMPARE(stored.source, UnknownSource());
    }

    void cutsAtAWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        QTest::newRow("fits") << u"Kruh z"_s << u"Kruh z"_s;
        QTest::newRow("exactly") << u"aaaa bbbb"_s << u"aaaa bbbb"_s;
        QTest::newRow("blank after") << u"aaaa bbbb cccc"_s << u"aaaa bbbb"_s;
        QTest::newRow("inside a word") << u"aaaa bbbbbb"_s << u"aaaa"_s;
        QTest::newRow("one long word") << u"aaaaaaaaaaaa"_s << u"aaaaaaaaa"_s;
        QTest::newRow("surrogate pair") << u"aaaaaaaa\U0001F370"_s << u"aaaaaaaa"_s;
    }

    void cutsAtAWord()
    {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        QCOMPARE(CutAtWord(text, 9), cut);
    }

    // Sections of a recipe of several all have titles: an untitled one is named by its place,
    // a long one is cut and written whole into its instructions.
    void titlesEverySectionOfMany()
    {
        ImportedRecipe recipe;
        recipe.title = u"Torta"_s;
        const QString longTitle = u"Krema iz mascarponeja, smetane, sladkorja in limoninega soka"_s;
        recipe.sections = { { {}, {}, {}, u"Prvo."_s }, { longTitle, {}, {}, u"Drugo."_s } };
        const StoredRecipe stored = ReadStoredRecipe(storeRecipes({ recipe }, m_typeID).first());
        QCOMPARE(stored.sections.size(), 2);
        QCOMPARE(stored.sections[0].title, u"Razdelek 1"_s);
        QCOMPARE(stored.sections[0].instructions, u"Prvo."_s);
        QCOMPARE(stored.sections[1].title, u"Krema iz mascarponeja, smetane, sladkorja in"_s);
        QCOMPARE(stored.sections[1].instructions, longTitle % u"\r\nDrugo."_s);
    }

    // Thousands of ingredient lines of one recipe are all stored.
    void storesManyLines()
    {
        ImportedRecipe recipe;
        recipe.title = u"Velika jed"_s;
        ImportedSection section;
        for (int i = 0; i < 2000; ++i)
            section.lines.append({ i % 10 + 1, u"g"_s, u"sestavina "_s % QString::number(i) });
        recipe.sections = { section };
        const StoredRecipe stored = ReadStoredRecipe(storeRecipes({ recipe }, m_typeID).first());
        QCOMPARE(stored.sections.value(0).lines.size(), 2000);
        QCOMPARE(stored.sections[0].lines.last(), u"10|g|sestavina 1999"_s);
    }

private:
    static QStringList Column(const QString &sql)
    {
        QStringList values;
        for (Recordset rs = modDatabase::GetRecordset(sql); !rs.isEOF(); rs.moveNext())
            values.append(rs.field(0).toString());
        return values;
    }

    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
    qint64 m_typeID = 0;
    qint64 m_sourceID = 0;
};

QTEST_MAIN(tst_recipeDraftStore)
#include "tst_recipeDraftStore.moc"
