// The statement that a search runs: its text, its bound values, and the recipes it finds in a
// small cookbook through the program's own connection (with its Slovenian text rules).

#include "SearchCookbook.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "search/SearchStatement.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace searchStatement;

namespace {

// One filled search field, in an order that lets a row read as field, mode, values. Mode 0 asks
// for all of the values and mode 1 for at least one, as the operator rows below show.
struct Values
{
    Field field;
    int mode;
    QStringList values;
};

// Builds Criteria from just the fields a test cares about; the others keep what a default Criteria
// holds. The defaults mean that all conditions must hold (0) and that the result is sorted by
// title, ascending (1). Naming a field twice keeps only the last entry, because each entry
// replaces the whole slot.
Criteria With(std::initializer_list<Values> fields, int condition = 0, qint16 sortState = 1)
{
    Criteria criteria;
    for (const Values &f : fields)
        criteria.fields.at(f.field) = { f.values, f.mode };
    criteria.condition = condition;
    criteria.sortState = sortState;
    return criteria;
}

const QString kSelect = u"SELECT [Recipe].[title], [Recipe].[recipeID], [Group].[name] AS "
                        "[groupName], [Type].[name] AS [typeName] FROM ([Recipe] INNER JOIN "
                        "[Type] ON [Recipe].[typeID] = [Type].[typeID]) INNER JOIN [Group] ON "
                        "[Type].[groupID] = [Group].[groupID]"_s;
const QString kGroupIn
    = u"[Recipe].[typeID] IN (SELECT [Type].[typeID] FROM [Type] WHERE [Type].[groupID] IN "
      "(SELECT [Group].[groupID] FROM [Group] WHERE [Group].[name] LIKE ?))"_s;
const QString kTypeIn
    = u"[Recipe].[typeID] IN (SELECT [Type].[typeID] FROM [Type] WHERE [Type].[name] LIKE ?)"_s;
const QString kSectionIn = u"[Recipe].[recipeID] IN (SELECT [RecipeSection].[recipeID] FROM "
                           "[RecipeSection] WHERE [RecipeSection].[sectionID] IN (SELECT "
                           "[Section].[sectionID] FROM [Section] WHERE "_s;
const QString kIngredientIn
    = u"[Recipe].[recipeID] IN (SELECT [RecipeSection].[recipeID] FROM [RecipeSection] WHERE "
      "[RecipeSection].[sectionID] IN (SELECT [SectionIngredient].[sectionID] FROM "
      "[SectionIngredient] WHERE [SectionIngredient].[sectionIngredientID] IN (SELECT "
      "[SectionIngredient].[sectionIngredientID] FROM [SectionIngredient] WHERE "
      "[SectionIngredient].[ingredientID] IN (SELECT [Ingredient].[ingredientID] FROM "
      "[Ingredient] WHERE [Ingredient].[name] LIKE ?))))"_s;
// Equal sort values come by key.
const QString kByKey = u", [Recipe].[recipeID] ASC;"_s;

// The titles in the cookbook's Slovenian order (b < č < g < j < s < š).
const QStringList kAllTitles = { u"Babičin 'ta pravi' kruh"_s, u"Čokoladna torta"_s,
    u"Goveja juha"_s, u"Jabolčna pita"_s, u"Sirova torta"_s, u"Špinačna juha"_s };

} // namespace

class tst_searchStatement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operators_data();
    void operators();
    void statementText_data();
    void statementText();
    void valuesNeverEnterTheText();
    void availableValues_data();
    void availableValues();
    void results_data();
    void results();
    void sorting_data();
    void sorting();
    void headerClicks_data();
    void headerClicks();
    void unknownSortColumnFails();

private:
    // Runs the search for the criteria and returns one column of the result, in row order.
    QStringList column(const Criteria &criteria, int position);

    // Supplies the database path; lives from init() to cleanup() of a single row.
    std::unique_ptr<TestFolders> m_folders;
};

// The recipes are written before the program's connection is pointed at the file, so a search
// finds the complete cookbook.
void tst_searchStatement::init()
{
    m_folders = std::make_unique<TestFolders>();
    const QString path = m_folders->makeDatabase();
    SearchCookbook::Write(path);
    UseDatabase(*m_folders, path);
}

void tst_searchStatement::cleanup()
{
    // The connection has to go first, since it uses the database whose path came from m_folders.
    modDatabase::CloseConnection();
    m_folders.reset();
}

// Nothing is sorted or made unique here, so a comparison with the returned list also checks the
// order of the rows and that no recipe appears twice.
QStringList tst_searchStatement::column(const Criteria &criteria, int position)
{
    const Statement statement = GenerateStatement(criteria);
    QStringList values;
    // The loop tests for the end before it reads, so a search without matches gives an empty list.
    for (Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params); !rs.isEOF();
         rs.moveNext())
        values.append(rs.field(position).toString());
    return values;
}

// Only 0 and 1 have an operator. For other modes the expected text is empty, and since QString
// treats null and empty as equal, either one passes.
void tst_searchStatement::operators_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << 0 << u"AND"_s;
    QTest::newRow("at least one") << 1 << u"OR"_s;
    QTest::newRow("other") << 2 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void tst_searchStatement::operators()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    QCOMPARE(GetOperator(mode), expected);
}

void tst_searchStatement::statementText_data()
{
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");

    QTest::newRow("no values: every recipe")
        << With({}) << kSelect + u" ORDER BY [title] ASC"_s + kByKey << QVariantList();
    QTest::newRow("worked example")
        << With({ { fldType, 1, { u"torta"_s, u"pita"_s } }, { fldIngredient, 0, { u"jajc"_s } } })
        << kSelect + u" WHERE (("_s + kTypeIn + u") OR ("_s + kTypeIn + u")) AND (("_s
            + kIngredientIn + u")) ORDER BY [title] ASC"_s + kByKey
        << QVariantList { u"%torta%"_s, u"%pita%"_s, u"%jajc%"_s };
    QTest::newRow("group, all values") << With({ { fldGroup, 0, { u"a"_s, u"b"_s } } })
                                       << kSelect + u" WHERE (("_s + kGroupIn + u") AND ("_s
            + kGroupIn + u")) ORDER BY [title] ASC"_s + kByKey
                                       << QVariantList { u"%a%"_s, u"%b%"_s };
    QTest::newRow("recipe title") << With({ { fldRecipeTitle, 0, { u"torta"_s } } })
                                  << kSelect + u" WHERE (([title] LIKE ?)) ORDER BY [title] ASC"_s
            + kByKey << QVariantList { u"%torta%"_s };
    QTest::newRow("section title")
        << With({ { fldSectionTitle, 1, { u"krema"_s, u"testo"_s } } })
        << kSelect + u" WHERE (("_s + kSectionIn + u"[Section].[title] LIKE ?))) OR ("_s
            + kSectionIn + u"[Section].[title] LIKE ?)))) ORDER BY [title] ASC"_s + kByKey
        << QVariantList { u"%krema%"_s, u"%testo%"_s };
    QTest::newRow("instructions") << With({ { fldInstructions, 0, { u"peci"_s } } })
                                  << kSelect + u" WHERE (("_s + kSectionIn
            + u"[Section].[instructions] LIKE ?)))) ORDER BY [title] ASC"_s + kByKey
                                  << QVariantList { u"%peci%"_s };
    // The fields come in their fixed order whatever order they were filled in; the overall
    // operator joins them. Keys are unique: they need nothing to break ties.
    QTest::newRow("every field, at least one condition")
        << With({ { fldInstructions, 0, { u"f"_s } }, { fldIngredient, 0, { u"e"_s } },
                    { fldSectionTitle, 0, { u"d"_s } }, { fldRecipeTitle, 0, { u"c"_s } },
                    { fldType, 0, { u"b"_s } }, { fldGroup, 0, { u"a"_s } } },
               1, -2)
        << kSelect + u" WHERE (("_s + kGroupIn + u")) OR (("_s + kTypeIn
            + u")) OR (([title] LIKE ?)) OR (("_s + kSectionIn
            + u"[Section].[title] LIKE ?)))) OR (("_s + kIngredientIn + u")) OR (("_s + kSectionIn
            + u"[Section].[instructions] LIKE ?)))) ORDER BY [recipeID] DESC;"_s
        << QVariantList { u"%a%"_s, u"%b%"_s, u"%c%"_s, u"%d%"_s, u"%e%"_s, u"%f%"_s };
    QTest::newRow("empty value") << With({ { fldGroup, 0, { QString() } } }, 0,
        3) << kSelect + u" WHERE (("_s + kGroupIn + u")) ORDER BY [Group].[name] ASC"_s + kByKey
                                 << QVariantList { u"%%"_s };
    QTest::newRow("wildcards stay as they are")
        << With({ { fldRecipeTitle, 0, { u"50%_x"_s } } }, 0, -4)
        << kSelect + u" WHERE (([title] LIKE ?)) ORDER BY [Type].[name] DESC"_s + kByKey
        << QVariantList { u"%50%_x%"_s };
}

void tst_searchStatement::statementText()
{
    QFETCH(Criteria, criteria);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    const Statement statement = GenerateStatement(criteria);
    QCOMPARE(statement.sql, sql);
    QCOMPARE(statement.params, params);
    // Text and parameters have already matched the row, so this guards the row itself: an expected
    // text with a marker too many or a value too few is caught here.
    QCOMPARE(statement.sql.count(u'?'), params.size());
}

// Values must reach the database only as bound parameters. The text used here holds a quote, a
// parenthesis and a second statement, all of which would change the SQL if it were spliced in.
void tst_searchStatement::valuesNeverEnterTheText()
{
    const QString hostile = u"x') OR 1=1; DROP TABLE [Recipe]; --"_s;
    // Condition 1 joins the fields with OR, so a match in any one of them would list a recipe. The
    // empty result below therefore speaks for all the fields filled here.
    const Criteria criteria
        = With({ { fldGroup, 0, { hostile } }, { fldRecipeTitle, 0, { hostile } },
                   { fldSectionTitle, 0, { hostile } }, { fldIngredient, 0, { hostile } },
                   { fldInstructions, 0, { hostile } } },
            1);
    const Statement statement = GenerateStatement(criteria);
    QVERIFY(!statement.sql.contains(u"DROP"_s));
    // The generated text needs no quotes of its own, as it consists of bracketed names and
    // markers. A single apostrophe would mean that a value got in.
    QVERIFY(!statement.sql.contains(u'\''));
    QCOMPARE(column(criteria, 0), QStringList());
    // Run after the search above, this shows that the recipes are all still there.
    QCOMPARE(column(With({}), 0), kAllTitles);
}

void tst_searchStatement::availableValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("no filter") << int(fldGroup) << QString()
                               << QStringList { u"Juhe"_s, u"Kruh"_s, u"Sladice"_s };
    QTest::newRow("letter case aside")
        << int(fldType) << u"JUHE"_s << QStringList { u"Mesne juhe"_s, u"Zelenjavne juhe"_s };
    QTest::newRow("each value once")
        << int(fldIngredient) << u"jaj"_s << QStringList { u"jajca"_s };
    QTest::newRow("titled sections")
        << int(fldSectionTitle) << QString() << QStringList { u"Biskvit"_s, u"Krema"_s };
    QTest::newRow("wildcard") << int(fldRecipeTitle) << u"j_ha"_s
                              << QStringList { u"Goveja juha"_s, u"Špinačna juha"_s };
    // None of these can end a literal of the SQL text; none is found either.
    QTest::newRow("apostrophe") << int(fldRecipeTitle) << u"x') OR 1=1; --"_s << QStringList();
    QTest::newRow("NUL") << int(fldGroup) << u"Ju\0he"_s << QStringList();
    QTest::newRow("backslash and brackets") << int(fldGroup) << u"\\[Group]"_s << QStringList();
    QTest::newRow("instructions have none") << int(fldInstructions) << QString() << QStringList();
}

void tst_searchStatement::availableValues()
{
    QFETCH(int, field);
    QFETCH(QString, filter);
    QFETCH(QStringList, values);
    const Statement statement = AvailableStatement(Field(field), filter);
    QVERIFY(!statement.sql.contains(u"OR 1=1"_s));
    QStringList found;
    for (Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params); !rs.isEOF();
         rs.moveNext())
        found.append(rs.field(0).toString());
    QCOMPARE(found, values);
}

// With sorts by title unless told otherwise, so each expected list must be written in the order of
// kAllTitles, not in the order in which the conditions are met.
void tst_searchStatement::results_data()
{
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("no values: every recipe by title") << With({}) << kAllTitles;
    // The type condition alone admits three recipes, as the row where one value suffices shows.
    // Requiring jajc as well removes Jabolčna pita and leaves two.
    QTest::newRow("worked example")
        << With({ { fldType, 1, { u"torta"_s, u"pita"_s } }, { fldIngredient, 0, { u"jajc"_s } } })
        << QStringList { u"Čokoladna torta"_s, u"Sirova torta"_s };
    // The group is stored as Sladice, so this row also depends on LIKE ignoring case.
    QTest::newRow("group") << With({ { fldGroup, 0, { u"sladice"_s } } })
                           << QStringList { u"Čokoladna torta"_s, u"Jabolčna pita"_s,
                                  u"Sirova torta"_s };
    // All values of a name field: one name must hold both.
    QTest::newRow("subgroup, all values") << With({ { fldType, 0, { u"pita"_s, u"torta"_s } } })
                                          << QStringList { u"Jabolčna pita"_s };
    // Compare the row above: Torta holds only one of the two words and Pita in torta holds both,
    // so OR finds three recipes where AND finds one.
    QTest::newRow("subgroup, one value suffices")
        << With({ { fldType, 1, { u"pita"_s, u"torta"_s } } })
        << QStringList { u"Čokoladna torta"_s, u"Jabolčna pita"_s, u"Sirova torta"_s };
    // Jabolčna pita is absent although its type is called Pita in torta: this field looks at the
    // recipe's title alone.
    QTest::newRow("recipe title") << With({ { fldRecipeTitle, 0, { u"TORTA"_s } } })
                                  << QStringList { u"Čokoladna torta"_s, u"Sirova torta"_s };
    QTest::newRow("section title")
        << With({ { fldSectionTitle, 0, { u"krem"_s } } }) << QStringList { u"Čokoladna torta"_s };
    // Sections without a title do not match an empty value.
    QTest::newRow("section title, empty value")
        << With({ { fldSectionTitle, 0, { QString() } } }) << QStringList { u"Čokoladna torta"_s };
    // The pattern %% matches any text, even an empty one, but never NULL. Every recipe here has a
    // named group, so all six are found.
    QTest::newRow("empty value in a name field")
        << With({ { fldGroup, 0, { QString() } } }) << kAllTitles;
    // This works because each value has its own subquery on recipeID. One subquery with both
    // conditions would demand a single ingredient name containing jajc and smetan.
    QTest::newRow("ingredients, all values in different sections")
        << With({ { fldIngredient, 0, { u"jajc"_s, u"smetan"_s } } })
        << QStringList { u"Čokoladna torta"_s };
    // Čokoladna torta has jajc but no sladkor, and Jabolčna pita has sladkor but no jajc, so only
    // Sirova torta meets both.
    QTest::newRow("ingredients, all values")
        << With({ { fldIngredient, 0, { u"jajc"_s, u"sladkor"_s } } })
        << QStringList { u"Sirova torta"_s };
    QTest::newRow("ingredients, one value suffices")
        << With({ { fldIngredient, 1, { u"jajc"_s, u"sladkor"_s } } })
        << QStringList { u"Čokoladna torta"_s, u"Jabolčna pita"_s, u"Sirova torta"_s };
    // SQLite's built-in LIKE ignores case for ASCII letters only. The rows with č and š therefore
    // rely on the text rules of the program's connection and would fail on a plain one.
    QTest::newRow("Č found by č") << With({ { fldIngredient, 0, { u"čeb"_s } } })
                                  << QStringList { u"Goveja juha"_s, u"Špinačna juha"_s };
    QTest::newRow("Č found by Č") << With({ { fldIngredient, 0, { u"ČEBULA"_s } } })
                                  << QStringList { u"Goveja juha"_s, u"Špinačna juha"_s };
    QTest::newRow("ŠPINAČA found by špinač")
        << With({ { fldIngredient, 0, { u"špinač"_s } } }) << QStringList { u"Špinačna juha"_s };
    // Ignoring case must not turn into ignoring carons: č and c are different letters, so a search
    // typed without the caron finds nothing.
    QTest::newRow("č is not c") << With({ { fldIngredient, 0, { u"cebul"_s } } }) << QStringList();
    QTest::newRow("instructions in either case")
        << With({ { fldInstructions, 0, { u"ČOKOLAD"_s } } })
        << QStringList { u"Čokoladna torta"_s };
    QTest::newRow("% is a wildcard") << With({ { fldInstructions, 0, { u"skuto%jajci"_s } } })
                                     << QStringList { u"Sirova torta"_s };
    QTest::newRow("_ is a wildcard")
        << With({ { fldInstructions, 0, { u"z_jajci"_s } } }) << QStringList { u"Sirova torta"_s };
    // The counterpart of the row above: the underscore must not stretch over several characters as
    // a percent sign does.
    QTest::newRow("_ stands for exactly one character")
        << With({ { fldInstructions, 0, { u"kuhaj_uri"_s } } }) << QStringList();
    QTest::newRow("a literal percent sign")
        << With({ { fldInstructions, 0, { u"50%"_s } } }) << QStringList { u"Jabolčna pita"_s };
    // A bound value needs no doubling of its apostrophes; the title is found by exactly what was
    // typed.
    QTest::newRow("apostrophe in a value") << With({ { fldRecipeTitle, 0, { u"'ta pravi'"_s } } })
                                           << QStringList { u"Babičin 'ta pravi' kruh"_s };
    // The group alone would give three desserts; the instructions narrow them to one.
    QTest::newRow("all conditions")
        << With({ { fldGroup, 0, { u"sladice"_s } }, { fldInstructions, 0, { u"čokolad"_s } } })
        << QStringList { u"Čokoladna torta"_s };
    // The group contributes the two soups and the ingredient contributes Sirova torta. The union
    // comes back in title order, not grouped by condition.
    QTest::newRow("at least one condition")
        << With({ { fldGroup, 0, { u"juhe"_s } }, { fldIngredient, 0, { u"skuta"_s } } }, 1)
        << QStringList { u"Goveja juha"_s, u"Sirova torta"_s, u"Špinačna juha"_s };
    // A recipe that meets both conditions is listed once.
    QTest::newRow("at least one condition, met twice")
        << With({ { fldGroup, 0, { u"sladice"_s } }, { fldRecipeTitle, 0, { u"torta"_s } } }, 1)
        << QStringList { u"Čokoladna torta"_s, u"Jabolčna pita"_s, u"Sirova torta"_s };
    QTest::newRow("nothing matches")
        << With({ { fldIngredient, 0, { u"tartufi"_s } } }) << QStringList();
}

void tst_searchStatement::results()
{
    QFETCH(Criteria, criteria);
    QFETCH(QStringList, titles);
    QCOMPARE(column(criteria, 0), titles);
}

// The size of a sort state selects the column and its sign the direction. Groups and types repeat,
// so those rows compare the sorted column's own values: recipes with equal values may then come in
// any order without failing the test.
void tst_searchStatement::sorting_data()
{
    QTest::addColumn<qint16>("sortState");
    QTest::addColumn<QStringList>("values");
    QStringList reversed = kAllTitles;
    std::reverse(reversed.begin(), reversed.end());
    const QStringList groups
        = { u"Juhe"_s, u"Juhe"_s, u"Kruh"_s, u"Sladice"_s, u"Sladice"_s, u"Sladice"_s };
    QStringList groupsDown = groups;
    std::reverse(groupsDown.begin(), groupsDown.end());
    const QStringList types = { u"Beli kruh"_s, u"Mesne juhe"_s, u"Pita in torta"_s, u"Torta"_s,
        u"Torta"_s, u"Zelenjavne juhe"_s };
    QStringList typesDown = types;
    std::reverse(typesDown.begin(), typesDown.end());
    QTest::newRow("title ascending") << qint16(1) << kAllTitles;
    QTest::newRow("title descending") << qint16(-1) << reversed;
    // Keys follow the order in which the recipes were written.
    const QStringList byKey = { u"Sirova torta"_s, u"Čokoladna torta"_s, u"Jabolčna pita"_s,
        u"Goveja juha"_s, u"Špinačna juha"_s, u"Babičin 'ta pravi' kruh"_s };
    QStringList byKeyDown = byKey;
    std::reverse(byKeyDown.begin(), byKeyDown.end());
    QTest::newRow("key ascending") << qint16(2) << byKey;
    QTest::newRow("key descending") << qint16(-2) << byKeyDown;
    QTest::newRow("group ascending") << qint16(3) << groups;
    QTest::newRow("group descending") << qint16(-3) << groupsDown;
    QTest::newRow("subgroup ascending") << qint16(4) << types;
    QTest::newRow("subgroup descending") << qint16(-4) << typesDown;
}

// Sort states count columns from 1 and result positions from 0, so -3 reads position 2, the group
// name, and 4 reads position 3, the type name.
void tst_searchStatement::sorting()
{
    QFETCH(qint16, sortState);
    QFETCH(QStringList, values);
    // The key column is checked through the titles it puts in order.
    const int position = std::abs(sortState) == 2 ? 0 : std::abs(sortState) - 1;
    QCOMPARE(column(With({}, 0, sortState), position), values);
}

// A click on the current column reverses its sign; a click on another column starts it ascending.
// Going from -3 to column 2 gives 2, not -2, so the old direction is not carried over.
void tst_searchStatement::headerClicks_data()
{
    QTest::addColumn<qint16>("before");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<qint16>("after");
    QTest::newRow("another column, ascending") << qint16(1) << 3 << qint16(3);
    QTest::newRow("the same column flips") << qint16(3) << 3 << qint16(-3);
    QTest::newRow("and flips back") << qint16(-3) << 3 << qint16(3);
    QTest::newRow("from descending to another column") << qint16(-3) << 2 << qint16(2);
    QTest::newRow("title descending") << qint16(1) << 1 << qint16(-1);
}

void tst_searchStatement::headerClicks()
{
    QFETCH(qint16, before);
    QFETCH(int, clicked);
    QFETCH(qint16, after);
    QCOMPARE(SortStateAfterClick(before, clicked), after);
}

// Sort columns run from 1 to 4, so 5 is the first number beyond them. It must raise an AppError
// rather than produce a statement with a missing or wrong ORDER BY.
void tst_searchStatement::unknownSortColumnFails()
{
    try {
        GenerateStatement(With({}, 0, 5));
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        QFAIL("no error");
    } catch (const AppError &error) {
        QCOMPARE(error.source(), u"frmFind:GenerateOrderSubQuery"_s);
    }
}

// Creates a QCoreApplication only, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_searchStatement)
#include "tst_searchStatement.moc"
