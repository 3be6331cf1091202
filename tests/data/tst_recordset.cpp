// The recordset operations, run against the kind of database named by JEDILKO_TEST_KIND:
// "file" (SQLite through QSQLITE, the default), "odbc" (the server path through ODBC, with the
// SQLite ODBC driver standing in for the server; it enforces no foreign keys) or "sqlserver" (a
// real SQL Server named by JEDILKO_TEST_SQLSERVER="server;database;user;password"; its nine tables
// are emptied).

#include "DataFixture.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/ServerDriver.h"
#include "data/modDatabase.h"
#include "support/TestFolders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace modDatabase;

using namespace Qt::StringLiterals;

class tst_Recordset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsFieldsByNameAndPosition();
    void emptyResultIsAtEndAtOnce();
    void unknownFieldThrows();
    void newKeyIsReadBack_data();
    void newKeyIsReadBack();
    void boundValuesRoundTrip_data();
    void boundValuesRoundTrip();
    void updateStoresChangedColumns();
    void updateReportsRowChangedByAnotherConnection_data();
    void updateReportsRowChangedByAnotherConnection();
    void deleteOfRowDeletedByAnotherConnectionIsReported();
    void deleteRecordsetDeletesFromCurrentRowToEnd();
    void deleteRecordsetOnEmptyRecordsetDoesNothing();
    void joinedQueryIsNotUpdatable();
    void updatableOnlyWhenReadingOneTableWhole_data();
    void updatableOnlyWhenReadingOneTableWhole();
    void laterRowsAreStoredAndDeletedInPlace();
    void unsavedChangesAreNotDroppedByMoving();
    void failedStatementCarriesDriverErrorAndTag();
    void forwardRecordsetReadsEachRowInTurn();
    void emptyForwardRecordsetIsAtEndAtOnce();
    void forwardRecordsetCannotBeChangedCountedOrRewound();
    void failedForwardStatementCarriesDriverErrorAndTag();
    void textRowsHoldEachValueAsItsText();
    void textRowsBindValues_data();
    void textRowsBindValues();
    void failedTextRowsReadAsTheDriversError_data();
    void failedTextRowsReadAsTheDriversError();
    void transactionFailingHalfWayLeavesNoRow();
    void nestedTransactionCommitsWithOuter();
    void abandonedInnerTransactionStopsOuterCommit();

private:
    void prepareServer();
    int insertGroup(const QString &name, const QVariant &description = {});
    // Opened from the current settings, so it reaches the same database as the connection under
    // test.
    std::shared_ptr<Connection> otherConnection();

    // Read once in initTestCase; it picks the setup in init and the driver name expected in error
    // texts.
    QString m_kind;
    std::unique_ptr<TestFolders> m_folders;
};

void tst_Recordset::initTestCase()
{
    m_kind = qEnvironmentVariable("JEDILKO_TEST_KIND", QStringLiteral("file"));
    // A skip in initTestCase skips the test functions of the whole class, so a machine without a
    // server reports no failures.
    if (m_kind == u"sqlserver" && qEnvironmentVariableIsEmpty("JEDILKO_TEST_SQLSERVER"))
        QSKIP("No SQL Server to test against: set JEDILKO_TEST_SQLSERVER to "
              "\"server;database;user;password\" of a scratch database.");
}

void tst_Recordset::init()
{
    m_folders = std::make_unique<TestFolders>();
    Settings &settings = CurrentSettings();
    // Settings are shared by the whole process, so they go back to their defaults before a kind
    // fills in its own.
    settings = Settings();
    if (m_kind == u"sqlserver") {
        // prepareServer opens the connection itself, so the rest of init, which makes a file, is
        // left out.
        prepareServer();
        return;
    }
    // Type 2 is the server path, used here for the ODBC kind too; type 1 opens the file directly.
    settings.DatabaseType = m_kind == u"odbc" ? 2 : 1;
    settings.DatabaseName = m_folders->makeDatabase();
    // The SQLite ODBC driver takes no braces around a value: the path goes in as it is.
    if (m_kind == u"odbc")
        serverDriver::Current().connectionTemplate
            = QStringLiteral("DRIVER={SQLite3};Database=") + settings.DatabaseName + u';';
    OpenConnection();
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
}

void tst_Recordset::cleanup()
{
    // The connection must be gone before the folder with the database file is removed.
    CloseConnection();
    m_folders.reset();
}

// Connects to the server named in the environment, creates the tables if they are not there and
// empties them. The database outlives the run, so rows left by an earlier test have to be cleared
// here.
void tst_Recordset::prepareServer()
{
    const QStringList parts = qEnvironmentVariable("JEDILKO_TEST_SQLSERVER").split(u';');
    // The value is split at each semicolon, so none of the four parts may contain one.
    QCOMPARE(parts.size(), 4);
    Settings &settings = CurrentSettings();
    settings.DatabaseType = 2;
    settings.ServerName = parts[0];
    settings.DatabaseName = parts[1];
    settings.Username = parts[2];
    settings.Password = parts[3];
    OpenConnection();
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    // The Group table stands for the whole schema: if it is there, the others are taken to be
    // there too.
    if (Column(QStringLiteral("SELECT name FROM sys.tables WHERE name = 'Group'")).isEmpty()) {
        // The script goes to the server one statement at a time, cut where a semicolon ends a
        // line. Pieces without CREATE, such as an empty tail, are passed over.
        for (const QString &statement : schema::SqlServerSchema().split(QStringLiteral(";\n"))) {
            if (statement.contains(QStringLiteral("CREATE")))
                Run(statement);
        }
    }
    // Rows that refer to others go first: SectionIngredient before Section, Recipe before Type,
    // Type before Group. In the opposite order the foreign keys would refuse the delete.
    for (const char *table : { "SectionIngredient", "RecipeSection", "Section", "Recipe",
             "Ingredient", "Unit", "Source", "Type", "Group" })
        Run(QStringLiteral("DELETE FROM [") + QString::fromLatin1(table) + u']');
}

// Adds a group through a recordset and returns the key the database gave it. The default
// description is an invalid QVariant, which is stored as NULL; a null name is refused by the table
// and throws.
int tst_Recordset::insertGroup(const QString &name, const QVariant &description)
{
    // No row has key -1, so this fetches the columns without any data, and addNew starts from an
    // empty recordset.
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = -1"));
    rs.addNew();
    rs.setField(QStringLiteral("name"), name);
    rs.setField(QStringLiteral("description"), description);
    rs.update();
    // After update the recordset stands on the new row, with its generated key already filled in.
    return rs.field(QStringLiteral("groupID")).toInt();
}

std::shared_ptr<Connection> tst_Recordset::otherConnection()
{
    Connection::Opened opened = Connection::open(CurrentSettings());
    // Just a warning with the reason; the caller checks isOpen and fails its own test.
    if (!opened.connection->isOpen())
        qWarning("second connection: %s", qPrintable(opened.errorText));
    return opened.connection;
}

void tst_Recordset::readsFieldsByNameAndPosition()
{
    // The first group gets the lower key, so ORDER BY groupID gives soups before cakes.
    const int soups = insertGroup(QStringLiteral("Juhe"), QStringLiteral("Tople in hladne"));
    const int cakes = insertGroup(QStringLiteral("Pecivo"));

    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] ORDER BY groupID"));
    QCOMPARE(rs.recordCount(), 2);
    QVERIFY(!rs.isEOF());
    QCOMPARE(rs.field(0).toInt(), soups);
    // Field names are matched without regard to case: NAME, Description and groupid all find their
    // columns.
    QCOMPARE(rs.field(QStringLiteral("NAME")).toString(), QStringLiteral("Juhe"));
    QCOMPARE(rs.field(QStringLiteral("Description")).toString(), QStringLiteral("Tople in hladne"));
    QCOMPARE(rs.fieldName(1).toLower(), QStringLiteral("name"));
    rs.moveNext();
    QCOMPARE(rs.field(QStringLiteral("groupid")).toInt(), cakes);
    // A NULL column stays null and does not turn into an empty string, whether it is read by name
    // or by position.
    QVERIFY(rs.field(QStringLiteral("description")).isNull());
    QVERIFY(rs.field(2).isNull());
    rs.moveNext();
    QVERIFY(rs.isEOF());
}

void tst_Recordset::emptyResultIsAtEndAtOnce()
{
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Section] WHERE sectionID = 0;"));
    QVERIFY(rs.isEOF());
    QCOMPARE(rs.recordCount(), 0);
    // The columns are known even when no row came back.
    QCOMPARE(rs.fieldCount(), 3);
    // At the end there is no current row, so reading a field is an error and not an empty value.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(0));
}

void tst_Recordset::unknownFieldThrows()
{
    // With a row present, the exceptions below come from the wrong field and not from an empty
    // recordset.
    insertGroup(QStringLiteral("Juhe"));
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group]"));
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(QStringLiteral("title")));
    // Group has three columns, so positions run from 0 to 2; 3 and -1 lie just outside on either
    // side.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(3));
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(-1));
    QVERIFY_THROWS_EXCEPTION(AppError, rs.setField(QStringLiteral("title"), 1));
}

void tst_Recordset::newKeyIsReadBack_data()
{
    QTest::addColumn<QString>("table");
    // Whether the key is read as field 0 or by its column name.
    QTest::addColumn<bool>("byPosition");
    QTest::newRow("list entry, first field") << QStringLiteral("Unit") << true;
    QTest::newRow("section, by name") << QStringLiteral("Section") << false;
}

void tst_Recordset::newKeyIsReadBack()
{
    QFETCH(QString, table);
    QFETCH(bool, byPosition);
    // The key column is the table name with a small first letter and ID added: Unit gives unitID,
    // Section gives sectionID.
    const QString key = table.left(1).toLower() + table.mid(1) + QStringLiteral("ID");
    // Keys start above 0, so this condition matches nothing and the new row becomes the
    // recordset's single one.
    const QString empty = QStringLiteral("SELECT * FROM [%1] WHERE %2 = 0;").arg(table, key);
    const QString textColumn
        = table == u"Unit" ? QStringLiteral("name") : QStringLiteral("instructions");

    QList<int> keys;
    // Two rows, each through its own recordset, so a key that is fixed or left over from the first
    // insert shows up as a duplicate.
    for (const QString &text : { QStringLiteral("žlica"), QStringLiteral("skodelica") }) {
        Recordset rs = GetRecordset(empty);
        rs.addNew();
        rs.setField(textColumn, text);
        rs.update();
        const QVariant newKey = byPosition ? rs.field(0) : rs.field(key);
        QVERIFY(!newKey.isNull());
        QVERIFY(newKey.toInt() > 0);
        // Reading the key back must not disturb the values that were just stored.
        QCOMPARE(rs.field(textColumn).toString(), text);
        QCOMPARE(rs.recordCount(), 1);
        keys.append(newKey.toInt());
    }
    QVERIFY(keys[0] != keys[1]);
    // The key has to belong to the right row: looking up the second one must give the second text.
    QCOMPARE(Column(QStringLiteral("SELECT %1 FROM [%2] WHERE %3 = ?").arg(textColumn, table, key),
                 { keys[1] }),
        QStringList { QStringLiteral("skodelica") });
}

void tst_Recordset::boundValuesRoundTrip_data()
{
    // Each value holds characters that mean something in SQL or in a connection string, or that a
    // wrong encoding would spoil. They must travel as data beside the statement and never as part
    // of its text.
    QTest::addColumn<QString>("value");
    QTest::newRow("semicolon, quote, apostrophe") << QStringLiteral("a;b \"c\" d'e");
    QTest::newRow("statement in a value") << QStringLiteral("x'); DELETE FROM [Group]; --");
    QTest::newRow("Slovenian letters") << QStringLiteral("Čežana s šparglji in žafranom");
    QTest::newRow("question mark") << QStringLiteral("kaj? ?");
}

void tst_Recordset::boundValuesRoundTrip()
{
    QFETCH(QString, value);
    // A second row gives the DELETE inside one of the values something to remove, which the count
    // of 2 at the end would show.
    insertGroup(QStringLiteral("Drugo"));
    const int id = insertGroup(value, value);
    // The value is bound here as a search term, so it is tested on the way in and in a comparison,
    // not just when stored.
    QCOMPARE(Column(QStringLiteral("SELECT groupID FROM [Group] WHERE name = ?"), { value }),
        QStringList { QString::number(id) });
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = ?"), { id });
    QCOMPARE(rs.field(QStringLiteral("description")).toString(), value);
    QCOMPARE(GetRecordset(QStringLiteral("SELECT * FROM [Group]")).recordCount(), 2);
}

// One recordset is stored three times. After each update it must take the written values as its
// new originals, or the next update would not recognise its own row and would report a change by
// somebody else.
void tst_Recordset::updateStoresChangedColumns()
{
    const int id = insertGroup(QStringLiteral("Juhe"));
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = ?"), { id });
    rs.setField(QStringLiteral("Description"), QStringLiteral("Vse juhe"));
    rs.update();
    // A second store of the same snapshot starts from what the first one wrote.
    rs.setField(QStringLiteral("name"), QStringLiteral("Juhe in enolončnice"));
    rs.update();
    // StrToNull turns the empty string into NULL, which the check below tells apart from empty
    // text.
    rs.setField(QStringLiteral("description"), StrToNull(QString()));
    rs.update();

    // A new recordset reads what the database holds, not what rs remembers.
    Recordset check
        = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = ?"), { id });
    // The third update changed the description alone, so the name from the second one must still
    // be there.
    QCOMPARE(check.field(QStringLiteral("name")).toString(), QStringLiteral("Juhe in enolončnice"));
    QVERIFY(check.field(QStringLiteral("description")).isNull());
}

void tst_Recordset::updateReportsRowChangedByAnotherConnection_data()
{
    QTest::addColumn<QString>("column");
    // The value the row holds when this connection reads it; an invalid QVariant stands for NULL.
    QTest::addColumn<QVariant>("original");
    QTest::addColumn<QString>("theirs");
    QTest::newRow("text column") << QStringLiteral("name") << QVariant(QStringLiteral("Juhe"))
                                 << QStringLiteral("Juhe tujca");
    // In SQL a comparison with NULL by = is never true, so an original value of NULL needs its own
    // form in the check.
    QTest::newRow("column that was NULL")
        << QStringLiteral("description") << QVariant() << QStringLiteral("Juhe tujca");
    // The name column ignores case when it sorts and filters; the check must not.
    QTest::newRow("letter case only")
        << QStringLiteral("name") << QVariant(QStringLiteral("Juhe")) << QStringLiteral("JUHE");
    QTest::newRow("Slovenian letter case only")
        << QStringLiteral("name") << QVariant(QStringLiteral("čaji")) << QStringLiteral("Čaji");
    QTest::newRow("description, letter case only")
        << QStringLiteral("description") << QVariant(QStringLiteral("Vse juhe"))
        << QStringLiteral("Vse Juhe");
}

// Two connections hold the same row. The other one writes first, and the update here must notice
// that the stored value is no longer the one it read, throw, and leave the other's value in place.
void tst_Recordset::updateReportsRowChangedByAnotherConnection()
{
    QFETCH(QString, column);
    QFETCH(QVariant, original);
    QFETCH(QString, theirs);
    // The original value goes into the column under test. When that is the description, the row
    // still needs a name, because name may not be NULL.
    const int id = column == QStringLiteral("name") ? insertGroup(original.toString())
                                                    : insertGroup(QStringLiteral("Juhe"), original);
    // Read before the other connection writes, so this recordset remembers the old value.
    Recordset mine
        = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = ?"), { id });

    std::shared_ptr<Connection> other = otherConnection();
    QVERIFY(other->isOpen());
    {
        // The query ends with this block, so its statement is finished and holds nothing on the
        // database when the update below runs.
        QSqlQuery query(other->database());
        QVERIFY(query.prepare(
            QStringLiteral("UPDATE [Group] SET %1 = ? WHERE groupID = ?").arg(column)));
        query.addBindValue(theirs);
        query.addBindValue(id);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // This changes the recordset's own copy; the conflict cannot show until update writes it.
    mine.setField(column, QStringLiteral("Moje juhe"));
    try {
        mine.update();
        QFAIL("a row changed by another connection was overwritten");
    } catch (const AppError &e) {
        // The exact text is compared, so that another failure, such as a locked database, does not
        // pass for a detected conflict.
        QCOMPARE(
            e.description(), QStringLiteral("Zapis je medtem spremenil ali izbrisal nekdo drug."));
    }
    // The exception alone is not enough: the table must still hold what the other connection
    // wrote.
    QCOMPARE(Column(QStringLiteral("SELECT %1 FROM [Group]").arg(column)), QStringList { theirs });
}

// The row is read here, deleted over there and then deleted here. The second delete finds no row,
// and that must be an error and not a silent success.
void tst_Recordset::deleteOfRowDeletedByAnotherConnectionIsReported()
{
    const int id = insertGroup(QStringLiteral("Juhe"));
    Recordset mine = GetRecordset(QStringLiteral("SELECT * FROM [Group]"));
    std::shared_ptr<Connection> other = otherConnection();
    QVERIFY(other->isOpen());
    QSqlQuery query(other->database());
    QVERIFY(
        query.exec(QStringLiteral("DELETE FROM [Group] WHERE groupID = ") + QString::number(id)));
    // The query lives to the end of the test, so its statement is released by hand before the
    // first connection writes.
    query.finish();
    QVERIFY_THROWS_EXCEPTION(AppError, mine.deleteCurrent());
}

void tst_Recordset::deleteRecordsetDeletesFromCurrentRowToEnd()
{
    // The names sort in the order they are inserted, so the ORDER BY puts A first.
    for (const char *name : { "A", "B", "C", "D" })
        insertGroup(QString::fromLatin1(name));
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] ORDER BY name"));
    // Now on B. DeleteRecordset starts at the current row, so B, C and D go and A, already passed,
    // stays.
    rs.moveNext();
    DeleteRecordset(rs);
    QVERIFY(rs.isEOF());
    // Deleted rows leave the recordset as well: of four, one is still counted, and moveFirst finds
    // it without a new query.
    QCOMPARE(rs.recordCount(), 1);
    rs.moveFirst();
    QCOMPARE(rs.field(QStringLiteral("name")).toString(), QStringLiteral("A"));
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Group]")), QStringList { QStringLiteral("A") });
}

void tst_Recordset::deleteRecordsetOnEmptyRecordsetDoesNothing()
{
    // A row the query does not match, to show that an empty recordset does not lead to a delete on
    // the table.
    insertGroup(QStringLiteral("Juhe"));
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = 0"));
    DeleteRecordset(rs);
    QVERIFY(rs.isEOF());
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Group]")), QStringList { QStringLiteral("Juhe") });
}

// A row of a join belongs to two tables, and here both have a name column, so a change could not
// say where it should go. Such a recordset can be read but refuses setField and deleteCurrent.
void tst_Recordset::joinedQueryIsNotUpdatable()
{
    const int id = insertGroup(QStringLiteral("Juhe"));
    Run(QStringLiteral("INSERT INTO [Type] (groupID, name) VALUES (?, ?)"),
        { id, QStringLiteral("Zelenjavne") });
    Recordset rs = GetRecordset(QStringLiteral(
        "SELECT * FROM [Type] INNER JOIN [Group] ON [Type].groupID = [Group].groupID"));
    // There is a current row, so the refusals below are due to the join and not to an empty
    // result.
    QCOMPARE(rs.recordCount(), 1);
    QVERIFY(!rs.isUpdatable());
    QVERIFY_THROWS_EXCEPTION(AppError, rs.setField(QStringLiteral("name"), QStringLiteral("X")));
    QVERIFY_THROWS_EXCEPTION(AppError, rs.deleteCurrent());
    // A filter and an order on a single table do not take away the right to change it.
    QVERIFY(GetRecordset(QStringLiteral("SELECT * FROM [Type] WHERE typeID > 0 ORDER BY name"))
                .isUpdatable());
}

void tst_Recordset::updatableOnlyWhenReadingOneTableWhole_data()
{
    // A recordset can be changed when its statement selects * and nothing more from one table.
    // Spacing, letter case, a closing semicolon, WHERE and ORDER BY make no difference; a list of
    // columns, or * with one added, makes it read-only.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("updatable");
    QTest::newRow("spaced, lower case") << u"  select *  from [Group] order by name;"_s << true;
    QTest::newRow("with a filter") << u"SELECT * FROM [Group] WHERE groupID = 0;"_s << true;
    QTest::newRow("some columns") << u"SELECT name FROM [Group]"_s << false;
    QTest::newRow("all and one more") << u"SELECT *, name FROM [Group]"_s << false;
}

void tst_Recordset::updatableOnlyWhenReadingOneTableWhole()
{
    QFETCH(QString, sql);
    QFETCH(bool, updatable);
    insertGroup(u"Juhe"_s);
    QCOMPARE(GetRecordset(sql).isUpdatable(), updatable);
}

// Changes, deletes and adds in one recordset, away from its first row. An operation that used the
// wrong position would touch A, or the wrong one of the later rows.
void tst_Recordset::laterRowsAreStoredAndDeletedInPlace()
{
    for (const char *name : { "A", "B", "C", "D" })
        insertGroup(QString::fromLatin1(name));
    Recordset rs = GetRecordset(u"SELECT * FROM [Group] ORDER BY name"_s);
    rs.moveNext();
    rs.setField(u"description"_s, u"druga"_s);
    rs.update();
    // A second store of B, this time of the column the query sorts by. The row keeps its place in
    // the recordset, so the next moveNext still goes to C.
    rs.setField(u"name"_s, u"B2"_s);
    rs.update();
    rs.moveNext();
    DeleteRecordset(rs); // C and D
    // Both remaining rows are deleted and the recordset is at its end, where adding a row must
    // still work.
    rs.addNew();
    rs.setField(u"name"_s, u"E"_s);
    rs.update();
    // The recordset stands on the row it has just added, so this update must change E and not
    // insert a second row; the three names below prove it.
    rs.setField(u"description"_s, u"nova"_s);
    rs.update();

    QCOMPARE(Column(u"SELECT name FROM [Group] ORDER BY name"_s),
        (QStringList { u"A"_s, u"B2"_s, u"E"_s }));
    // The description of A was never set; Column gives its NULL as an empty string.
    QCOMPARE(Column(u"SELECT description FROM [Group] ORDER BY name"_s),
        (QStringList { QString(), u"druga"_s, u"nova"_s }));
}

void tst_Recordset::unsavedChangesAreNotDroppedByMoving()
{
    insertGroup(QStringLiteral("Juhe"));
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group]"));
    rs.setField(QStringLiteral("name"), QStringLiteral("Enolončnice"));
    // A changed row must be stored before the recordset leaves it. Both ways of leaving throw, and
    // neither throws the change away: the update that follows still stores it.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.moveNext());
    QVERIFY_THROWS_EXCEPTION(AppError, rs.addNew());
    rs.update();
    // With nothing left unsaved the same move is allowed.
    rs.moveNext();
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Group]")),
        QStringList { QStringLiteral("Enolončnice") });
}

void tst_Recordset::failedStatementCarriesDriverErrorAndTag()
{
    try {
        GetRecordset(QStringLiteral("SELECT * FROM [NoSuchTable]"));
        QFAIL("a query on a missing table succeeded");
    } catch (const AppError &e) {
        // The source names the function the caller used, and the description begins with the
        // driver's name and keeps the database's own message, which mentions the table.
        QCOMPARE(e.source(), QStringLiteral("modDatabase:GetRecordset"));
        // Both server kinds go through Qt's ODBC driver, so they share one prefix.
        const QString driver
            = m_kind == u"file" ? QStringLiteral("QSQLITE->") : QStringLiteral("QODBC->");
        QVERIFY2(e.description().startsWith(driver), qPrintable(e.description()));
        QVERIFY2(
            e.description().contains(QStringLiteral("NoSuchTable")), qPrintable(e.description()));
    }
}

// A forward recordset gives the same fields as an ordinary one, by name in any case or by
// position, but walks the result once from start to end.
void tst_Recordset::forwardRecordsetReadsEachRowInTurn()
{
    const int soups = insertGroup(u"Juhe"_s, u"Tople in hladne"_s);
    const int cakes = insertGroup(u"Pecivo"_s);

    Recordset rs = GetForwardRecordset(u"SELECT * FROM [Group] ORDER BY groupID"_s);
    QCOMPARE(rs.fieldCount(), 3);
    QCOMPARE(rs.fieldName(1).toLower(), u"name"_s);
    QVERIFY(!rs.isEOF());
    QCOMPARE(rs.field(0).toInt(), soups);
    QCOMPARE(rs.field(u"NAME"_s).toString(), u"Juhe"_s);
    QCOMPARE(rs.field(u"Description"_s).toString(), u"Tople in hladne"_s);
    QCOMPARE(rs.field(u"name"_s).toString(), u"Juhe"_s); // read again, the same
    rs.moveNext();
    QCOMPARE(rs.field(u"groupid"_s).toInt(), cakes);
    QVERIFY(rs.field(2).isNull());
    // A wrong field throws without ending the walk: the moveNext after it still works.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(u"title"_s));
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(3));
    rs.moveNext();
    QVERIFY(rs.isEOF());
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(0));
    rs.moveNext(); // past the end stays there
    QVERIFY(rs.isEOF());
    // The finished statement leaves the connection to others.
    Run(u"UPDATE [Group] SET description = 'sladko' WHERE groupID = ?"_s, { cakes });
    QCOMPARE(Column(u"SELECT description FROM [Group] WHERE groupID = "_s + QString::number(cakes)),
        QStringList { u"sladko"_s });
}

// Even without a first row, the end is known at once and the columns can be counted.
void tst_Recordset::emptyForwardRecordsetIsAtEndAtOnce()
{
    Recordset rs = GetForwardRecordset(u"SELECT * FROM [Section] WHERE sectionID = 0;"_s);
    QVERIFY(rs.isEOF());
    QCOMPARE(rs.fieldCount(), 3);
    QVERIFY_THROWS_EXCEPTION(AppError, rs.field(0));
}

// What needs the whole result at hand, or a row to write back to, is refused with an exception:
// changing, adding, deleting, counting and going back to the start.
void tst_Recordset::forwardRecordsetCannotBeChangedCountedOrRewound()
{
    insertGroup(u"Juhe"_s);
    insertGroup(u"Pecivo"_s);
    Recordset rs = GetForwardRecordset(u"SELECT * FROM [Group] ORDER BY name"_s);
    QVERIFY(!rs.isUpdatable());
    QVERIFY_THROWS_EXCEPTION(AppError, rs.setField(u"name"_s, u"Enolončnice"_s));
    QVERIFY_THROWS_EXCEPTION(AppError, rs.addNew());
    QVERIFY_THROWS_EXCEPTION(AppError, rs.deleteCurrent());
    // The rows are not counted ahead, so there is no number to give.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.recordCount());
    rs.moveNext();
    // The refused rewind must not move the recordset either; it still stands on Pecivo, the second
    // name in order.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.moveFirst());
    QCOMPARE(rs.field(u"name"_s).toString(), u"Pecivo"_s);
    // None of the refused changes may have reached the table.
    QCOMPARE(Column(u"SELECT name FROM [Group] ORDER BY name"_s),
        (QStringList { u"Juhe"_s, u"Pecivo"_s }));
}

void tst_Recordset::failedForwardStatementCarriesDriverErrorAndTag()
{
    try {
        GetForwardRecordset(u"SELECT * FROM [NoSuchTable]"_s);
        QFAIL("a query on a missing table succeeded");
    } catch (const AppError &e) {
        // The tag names this function and not GetRecordset, so a log tells the two kinds of
        // reading apart.
        QCOMPARE(e.source(), u"modDatabase:GetForwardRecordset"_s);
        QVERIFY2(e.description().contains(u"NoSuchTable"_s), qPrintable(e.description()));
    }
}

void tst_Recordset::textRowsHoldEachValueAsItsText()
{
    const int soups = insertGroup(u"Čežana juha"_s, u"Tople in hladne"_s);
    const int cakes = insertGroup(u"Pecivo"_s);
    const QList<QStringList> expected = {
        { QString::number(soups), u"Čežana juha"_s, u"Tople in hladne"_s },
        { QString::number(cakes), u"Pecivo"_s, QString() },
    };
    QCOMPARE(GetTextRows(u"SELECT groupID, name, description FROM [Group] ORDER BY groupID"_s),
        expected);
    QCOMPARE(GetTextRows(u"SELECT name FROM [Group] WHERE groupID = -1"_s), {});
    // The same texts as the recordset's values give.
    Recordset rs
        = GetRecordset(u"SELECT groupID, name, description FROM [Group] ORDER BY groupID"_s);
    for (const QStringList &row : expected) {
        for (int column = 0; column < row.size(); ++column)
            QCOMPARE(NullToStr(rs.field(column)), row.at(column));
        rs.moveNext();
    }
}

void tst_Recordset::textRowsBindValues_data()
{
    boundValuesRoundTrip_data();
}

void tst_Recordset::textRowsBindValues()
{
    QFETCH(QString, value);
    insertGroup(u"Drugo"_s);
    const int id = insertGroup(value, value);
    QCOMPARE(
        GetTextRows(u"SELECT name FROM [Group] WHERE name = ? AND groupID = ?"_s, { value, id }),
        QList<QStringList> { { value } });
    QCOMPARE(GetTextRows(u"SELECT groupID FROM [Group] WHERE description = ?"_s, { value }),
        QList<QStringList> { { QString::number(id) } });
    QCOMPARE(GetRecordset(u"SELECT * FROM [Group]"_s).recordCount(), 2);
}

void tst_Recordset::failedTextRowsReadAsTheDriversError_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::newRow("missing table") << u"SELECT * FROM [NoSuchTable]"_s << QVariantList();
    QTest::newRow("value without a marker")
        << u"SELECT name FROM [Group] WHERE groupID = 1"_s << QVariantList { 1 };
    QTest::newRow("two statements")
        << u"SELECT name FROM [Group]; DELETE FROM [Group]"_s << QVariantList();
}

// Word for word the error of the same statement through the driver, under the caller's tag.
void tst_Recordset::failedTextRowsReadAsTheDriversError()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    insertGroup(u"Juhe"_s);
    QString driverError;
    try {
        GetRecordset(sql, params);
    } catch (const AppError &e) {
        driverError = e.description();
    }
    if (driverError.isEmpty())
        QSKIP("This driver runs the statement.");
    try {
        GetTextRows(sql, params);
        QFAIL("the statement ran");
    } catch (const AppError &e) {
        QCOMPARE(e.source(), u"modDatabase:GetTextRows"_s);
        QCOMPARE(e.description(), driverError);
    }
    QCOMPARE(Column(u"SELECT name FROM [Group]"_s), QStringList { u"Juhe"_s });
}

void tst_Recordset::transactionFailingHalfWayLeavesNoRow()
{
    try {
        // Declared inside the try block, so the exception destroys it before the handler runs.
        // Ending without commit takes back the work done since it began.
        Transaction transaction;
        insertGroup(QStringLiteral("Juhe"));
        // name may not be NULL: the second write fails after the first one was stored.
        insertGroup(QString());
        transaction.commit();
        QFAIL("a NULL name was stored");
    } catch (const AppError &) { }
    // The first insert succeeded on its own, so a count of 0 shows that it was undone.
    QCOMPARE(GetRecordset(QStringLiteral("SELECT * FROM [Group]")).recordCount(), 0);
}

// An inner commit stores nothing for good; the outermost transaction decides. The same inner work
// is done twice, first under an outer that is dropped and then under one that commits.
void tst_Recordset::nestedTransactionCommitsWithOuter()
{
    {
        Transaction outer;
        {
            Transaction inner;
            insertGroup(QStringLiteral("Juhe"));
            inner.commit();
        }
        insertGroup(QStringLiteral("Pecivo"));
        // outer ends without commit: the inner work goes with it.
    }
    // Counted after the outer block has closed, because the undoing happens when outer is
    // destroyed.
    QCOMPARE(GetRecordset(QStringLiteral("SELECT * FROM [Group]")).recordCount(), 0);
    {
        Transaction outer;
        {
            Transaction inner;
            insertGroup(QStringLiteral("Juhe"));
            inner.commit();
        }
        outer.commit();
    }
    // One Juhe and not two: the one from the first half did not come back with the second commit.
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Group]")), QStringList { QStringLiteral("Juhe") });
}

// An inner transaction that ends without commit spoils the whole: part of the work was given up,
// so the outer may not store the rest as if it were complete.
void tst_Recordset::abandonedInnerTransactionStopsOuterCommit()
{
    {
        Transaction outer;
        insertGroup(QStringLiteral("Juhe"));
        {
            Transaction inner;
            insertGroup(QStringLiteral("Pecivo"));
        }
        // Throwing tells the caller that nothing was stored; a silent return would look like
        // success.
        QVERIFY_THROWS_EXCEPTION(AppError, outer.commit());
    }
    QCOMPARE(GetRecordset(QStringLiteral("SELECT * FROM [Group]")).recordCount(), 0);
    // The connection is usable for a new transaction afterwards.
    Transaction next;
    insertGroup(QStringLiteral("Solate"));
    next.commit();
    // Solate alone: neither the rows nor the spoiled state of the earlier transaction carry over
    // into this one.
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Group]")),
        QStringList { QStringLiteral("Solate") });
}

// Gives the test a main with a QCoreApplication, so it runs without a display.
QTEST_GUILESS_MAIN(tst_Recordset)
#include "tst_recordset.moc"
