#include "DataFixture.h"
#include "core/Errors.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace modDatabase;

namespace {

// Runs the plain sqlite3 shell, which knows nothing of the program's text rules.
QString sqliteShell(const QString &path, const QString &sql)
{
    QProcess shell;
    // The arguments go to the process as a list and no command shell reads them, so spaces and
    // quotes in the path or the SQL need no escaping.
    shell.start(QStringLiteral("/usr/bin/sqlite3"), { QStringLiteral("-batch"), path, sql });
    // A failure comes back as text instead of an exception, so the comparison in the test fails
    // and shows the shell's own message. A shell that does not start or takes more than ten
    // seconds ends here too.
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput());
}

// Plain text, so no SQLite database; the tests compare it byte for byte to see that a refused call
// left it alone.
const QByteArray kStrangersFile("moji recepti");

// Puts a thing of the kind at path: "file" (kStrangersFile), "database", "directory", "link"
// (dangling, to nikamor.mdb) or, for "missing", nothing.
void Plant(const QString &path, const QString &kind)
{
    if (kind == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kStrangersFile);
    } else if (kind == u"database") {
        schema::CreateDatabaseFile(path);
    } else if (kind == u"directory") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"link") {
        QVERIFY(QFile::link(QStringLiteral("nikamor.mdb"), path));
    } else if (kind != u"missing") {
        QFAIL(qPrintable(QStringLiteral("no such kind: ") + kind));
    }
}

QStringList Entries(const QString &folder)
{
    // System is needed for the dangling link, which QDir leaves out otherwise; Hidden catches
    // temporary files whose names begin with a dot.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every test gets its own empty folder, so keys in a new database start at 1 and a listing shows
// just what the test put there.
class tst_Schema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void databaseWrittenByProgramIsSoundForPlainSqlite();
    void foreignKeysAreEnforced();
    void keysAreNotReusedAfterDelete();
    void refusesWhatExists_data();
    void refusesWhatExists();
    void failureLeavesNoFile();
    void sampleIsWrittenOnlyIntoACookbook_data();
    void sampleIsWrittenOnlyIntoACookbook();
    void schemaTextsAreBuiltIn();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_Schema::init()
{
    m_folders = std::make_unique<TestFolders>();
}

void tst_Schema::cleanup()
{
    CloseConnection();
    m_folders.reset();
}

void tst_Schema::databaseWrittenByProgramIsSoundForPlainSqlite()
{
    // The name has a space and a letter outside ASCII, so the path handling is tested along with
    // the contents.
    const QString path = m_folders->makeDatabase(QStringLiteral("Kuharica šefa.mdb"));
    UseFileDatabase(path);
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    // Parents are written before the rows that refer to them. The file is new, so each first row
    // has key 1, which the later statements use as it is.
    Run(QStringLiteral("INSERT INTO [Group] (name) VALUES (?), (?)"),
        { QStringLiteral("Žganci"), QStringLiteral("čaji") });
    Run(QStringLiteral("INSERT INTO [Type] (groupID, name) VALUES (1, ?)"),
        { QStringLiteral("Ajdovi") });
    Run(QStringLiteral("INSERT INTO [Source] (name) VALUES ('Babica')"));
    Run(QStringLiteral("INSERT INTO [Unit] (name) VALUES ('g')"));
    Run(QStringLiteral("INSERT INTO [Ingredient] (name) VALUES ('ajdova moka')"));
    Run(QStringLiteral("INSERT INTO [Recipe] (typeID, sourceID, title) VALUES (1, 1, ?)"),
        { QStringLiteral("Ajdovi žganci") });
    Run(QStringLiteral("INSERT INTO [Section] (title, instructions) VALUES (NULL, ?)"),
        { QStringLiteral("Zavremo vodo.") });
    Run(QStringLiteral(
        "INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (1, 1, 1)"));
    Run(QStringLiteral("INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) "
                       "VALUES (1, 1, 1, 500)"));
    // The shell must see the finished file, not one the program still holds open.
    CloseConnection();

    QCOMPARE(sqliteShell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok\n"));
    QCOMPARE(sqliteShell(path, QStringLiteral("PRAGMA foreign_key_check;")), QString());
    // The shell compares by SQLite's own NOCASE, which folds A to Z. The two titles differ in
    // those letters alone and ž is small in both, so the row is found.
    QCOMPARE(sqliteShell(
                 path, QStringLiteral("SELECT title FROM [Recipe] WHERE title = 'AJDOVI žganci';")),
        QStringLiteral("Ajdovi žganci\n"));
    // The shell can also write: with "g" already there, "kg" makes two.
    QCOMPARE(sqliteShell(path,
                 QStringLiteral("INSERT INTO [Unit] (name) VALUES ('kg');"
                                "SELECT count(*) FROM [Unit];")),
        QStringLiteral("2\n"));
}

void tst_Schema::foreignKeysAreEnforced()
{
    UseFileDatabase(m_folders->makeDatabase());
    // SQLite leaves foreign keys off unless a connection turns them on; here no group 7 exists, so
    // the insert must be refused.
    QVERIFY_THROWS_EXCEPTION(
        AppError, Run(QStringLiteral("INSERT INTO [Type] (groupID, name) VALUES (7, 'Juhe')")));
    Run(QStringLiteral("INSERT INTO [Group] (name) VALUES ('Juhe')"));
    Run(QStringLiteral("INSERT INTO [Type] (groupID, name) VALUES (1, 'Mesne')"));
    // No cascades: a group with subgroups stays.
    QVERIFY_THROWS_EXCEPTION(AppError, Run(QStringLiteral("DELETE FROM [Group]")));
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Type]")), QStringList { QStringLiteral("Mesne") });
}

void tst_Schema::keysAreNotReusedAfterDelete()
{
    UseFileDatabase(m_folders->makeDatabase());
    // These get keys 1 and 2. Deleting Revija frees the highest one, which a plain INTEGER PRIMARY
    // KEY would hand out again; AUTOINCREMENT goes on to 3, so an old reference to 2 can never
    // point at Splet.
    Run(QStringLiteral("INSERT INTO [Source] (name) VALUES ('Babica'), ('Revija')"));
    Run(QStringLiteral("DELETE FROM [Source] WHERE name = 'Revija'"));
    Run(QStringLiteral("INSERT INTO [Source] (name) VALUES ('Splet')"));
    QCOMPARE(Column(QStringLiteral("SELECT sourceID FROM [Source] ORDER BY sourceID")),
        (QStringList { QStringLiteral("1"), QStringLiteral("3") }));
}

void tst_Schema::refusesWhatExists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << QStringLiteral("file");
    QTest::newRow("database") << QStringLiteral("database");
    QTest::newRow("directory") << QStringLiteral("directory");
    // A test for existence that follows links says no here, although the path is taken.
    QTest::newRow("dangling link") << QStringLiteral("link");
}

void tst_Schema::refusesWhatExists()
{
    QFETCH(QString, kind);
    const QString path = QDir(m_folders->workDir()).filePath(QStringLiteral("Jedilko.mdb"));
    Plant(path, kind);
    // Listed after planting, so the comparison below finds both a lost entry and a leftover of the
    // attempt.
    const QStringList before = Entries(m_folders->workDir());
    try {
        schema::CreateDatabaseFile(path);
        QFAIL("an existing path was overwritten");
    } catch (const AppError &e) {
        QCOMPARE(e.source(), QStringLiteral("schema:CreateDatabaseFile"));
        // The user has to learn which file stood in the way.
        QVERIFY2(e.description().contains(path), qPrintable(e.description()));
    }
    QCOMPARE(Entries(m_folders->workDir()), before);
    if (kind == u"file")
        QCOMPARE(Contents(path), kStrangersFile);
    // Nothing may have been created through the dangling link.
    QVERIFY(!QFileInfo::exists(QDir(m_folders->workDir()).filePath(QStringLiteral("nikamor.mdb"))));
}

void tst_Schema::failureLeavesNoFile()
{
    // The folder ni does not exist, so the file cannot be created there.
    const QString path = QDir(m_folders->workDir()).filePath(QStringLiteral("ni/Jedilko.mdb"));
    QVERIFY_THROWS_EXCEPTION(AppError, schema::CreateDatabaseFile(path));
    QVERIFY(!QFileInfo::exists(path));
    // The work folder must be empty as well: no folder ni made on the way and no temporary file
    // left behind.
    QVERIFY(
        QDir(m_folders->workDir()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void tst_Schema::sampleIsWrittenOnlyIntoACookbook_data()
{
    QTest::addColumn<QString>("kind");
    // SQLite by default creates a missing file when it opens one, so the missing file needs a
    // check of its own.
    QTest::newRow("missing file") << QStringLiteral("missing");
    QTest::newRow("file that is no database") << QStringLiteral("file");
    QTest::newRow("directory") << QStringLiteral("directory");
}

// The sample never makes a database of its own, and never writes into what is not one.
void tst_Schema::sampleIsWrittenOnlyIntoACookbook()
{
    QFETCH(QString, kind);
    const QString path = QDir(m_folders->workDir()).filePath(QStringLiteral("Jedilko.mdb"));
    Plant(path, kind);
    const QStringList before = Entries(m_folders->workDir());
    try {
        schema::FillSampleCookbook(path);
        QFAIL("the sample was written into what is not a cookbook");
    } catch (const AppError &e) {
        QCOMPARE(e.source(), QStringLiteral("schema:FillSampleCookbook"));
    }
    // For the missing file both listings are empty, which shows that the refused call did not
    // create one.
    QCOMPARE(Entries(m_folders->workDir()), before);
    if (kind == u"file")
        QCOMPARE(Contents(path), kStrangersFile);
}

void tst_Schema::schemaTextsAreBuiltIn()
{
    for (const QString &text : { schema::SqliteSchema(), schema::SqlServerSchema() }) {
        // The closing bracket is part of the search, so [Section] is not satisfied by
        // [SectionIngredient].
        for (const char *table : { "[Group]", "[Type]", "[Recipe]", "[Section]", "[RecipeSection]",
                 "[SectionIngredient]", "[Source]", "[Unit]", "[Ingredient]" })
            QVERIFY2(
                text.contains(QStringLiteral("CREATE TABLE ") + QString::fromLatin1(table)), table);
    }
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
