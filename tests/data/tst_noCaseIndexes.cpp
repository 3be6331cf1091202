// A file made by another SQLite tool, with indexes or UNIQUE constraints that sort names by
// SQLite's own NOCASE: read through the program, it must give the rows a plain tool gives.

#include "DataFixture.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "support/Cookbook.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace modDatabase;

namespace {

// In SQLite's own NOCASE order; the Slovenian one puts Č after C, Š after S and Ž after Z.
const QStringList kNames { u"Cmoki"_s, u"Dušene jedi"_s, u"Solate"_s, u"Zelenjava"_s, u"čaji"_s,
    u"Šmarnice"_s, u"Žganci"_s };
// The same seven names as kNames. čaji and Šmarnice stand elsewhere here, so the result of an
// ORDER BY tells which of the two rules sorted it.
const QStringList kSlovenianOrder { u"Cmoki"_s, u"čaji"_s, u"Dušene jedi"_s, u"Solate"_s,
    u"Šmarnice"_s, u"Zelenjava"_s, u"Žganci"_s };

// The name column has no COLLATE, so SQLite compares it by bytes unless an index or a query names
// a collation.
const QString kGroupWithoutCollation = u"CREATE TABLE [Group] (groupID INTEGER PRIMARY KEY "
                                       u"AUTOINCREMENT, name TEXT NOT NULL, description TEXT)"_s;

} // namespace

// Each row shapes a file with a plain tool, opens it through the program and then reads it back
// with the plain tool. An index is sorted by the rule it was built with, so searching it by
// another rule can miss rows that are there.
class tst_NoCaseIndexes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void foreignIndexesAreReadUnderTheirOwnRule_data();
    void foreignIndexesAreReadUnderTheirOwnRule();
    void namesTheSlovenianRuleWouldMergeStayApart();

private:
    QString errorLog() const;

    std::unique_ptr<TestFolders> m_folders;
};

void tst_NoCaseIndexes::init()
{
    m_folders = std::make_unique<TestFolders>();
}

void tst_NoCaseIndexes::cleanup()
{
    // The connection goes before the folder that holds its database file.
    CloseConnection();
    m_folders.reset();
}

// A log that was never written reads as an empty string, so a test can compare with QString() to
// say that nothing was logged.
QString tst_NoCaseIndexes::errorLog() const
{
    QFile log(QDir(m_folders->workDir()).filePath(u"errors.log"_s));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void tst_NoCaseIndexes::foreignIndexesAreReadUnderTheirOwnRule_data()
{
    QTest::addColumn<QStringList>("schema");
    QTest::addColumn<QString>("index"); // empty: the file keeps the Slovenian rule
    // True where the insert of a case variant must be refused by the index's own rule, which is
    // not the same as the index being UNIQUE.
    QTest::addColumn<bool>("unique");

    QTest::newRow("index on a name column")
        << QStringList { u"CREATE INDEX GroupName ON [Group] (name)"_s } << u"Group.GroupName"_s
        << false;
    QTest::newRow("unique index") << QStringList { u"CREATE UNIQUE INDEX GroupName ON [Group] "
                                                   u"(name)"_s }
                                  << u"Group.GroupName"_s << true;
    // SQLite itself names the index behind a UNIQUE constraint: the first one on Group is
    // sqlite_autoindex_Group_1. The ready-made table has to be dropped first, because a constraint
    // cannot be added to it in place.
    QTest::newRow("unique constraint") << QStringList { u"DROP TABLE [Group]"_s,
        u"CREATE TABLE [Group] (groupID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT "
        u"NULL COLLATE NOCASE UNIQUE, description TEXT)"_s }
                                       << u"Group.sqlite_autoindex_Group_1"_s << true;
    // Here NOCASE stands in the index and not in the column, so looking at the column's collation
    // alone would not find it.
    QTest::newRow("index that names NOCASE itself") << QStringList { u"DROP TABLE [Group]"_s,
        kGroupWithoutCollation, u"CREATE INDEX GroupName ON [Group] (name COLLATE NOCASE)"_s }
                                                    << u"Group.GroupName"_s << false;
    QTest::newRow("index on a column that sorts by bytes")
        << QStringList { u"CREATE INDEX GroupDescription ON [Group] (description)"_s } << QString()
        << false;
    // The index is UNIQUE, yet the expected refusal is false: by bytes "ČAJI" and "čaji" differ,
    // so both fit.
    QTest::newRow("binary index on a NOCASE column")
        << QStringList { u"CREATE UNIQUE INDEX GroupName ON [Group] (name COLLATE BINARY)"_s }
        << QString() << false;
}

void tst_NoCaseIndexes::foreignIndexesAreReadUnderTheirOwnRule()
{
    QFETCH(QStringList, schema);
    QFETCH(QString, index);
    QFETCH(bool, unique);

    const QString path = m_folders->makeDatabase();
    {
        // The block ends the plain tool's life before the program opens the same file.
        Cookbook plainTool(path);
        for (const QString &statement : schema)
            plainTool.exec(statement);
        for (const QString &name : kNames)
            plainTool.group(name);
    }

    UseFileDatabase(path);
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    // An equality search can go through the index, and each name must find itself and nothing
    // else.
    for (const QString &name : kNames)
        QCOMPARE(
            Column(u"SELECT name FROM [Group] WHERE name = ?"_s, { name }), QStringList { name });
    QCOMPARE(Column(u"SELECT name FROM [Group] ORDER BY name"_s),
        index.isEmpty() ? kSlovenianOrder : kNames);

    // Written through the program, so the new entry must land where the index's own order wants
    // it; both integrity checks below depend on that.
    Run(u"INSERT INTO [Group] (name) VALUES (?)"_s, { u"Dan"_s });
    // A case variant of a name the file already holds, under the rule its index was built with.
    const QString variant = index.isEmpty() ? u"ČAJI"_s : u"CMOKI"_s;
    // "CMOKI" differs from "Cmoki" in ASCII letters alone, which NOCASE treats as equal, so a
    // unique index refuses it and a plain index takes it.
    bool refused = false;
    try {
        Run(u"INSERT INTO [Group] (name) VALUES (?)"_s, { variant });
    } catch (const AppError &) {
        refused = true;
    }
    QCOMPARE(refused, unique);
    // This check compares the index entries by the rule the program's connection uses; the one at
    // the end repeats it by SQLite's own.
    QCOMPARE(Column(u"PRAGMA integrity_check"_s), QStringList { u"ok"_s });
    if (index.isEmpty())
        QCOMPARE(errorLog(), QString());
    else
        QVERIFY2(errorLog().contains(index), qPrintable(errorLog()));

    // From here the file must hold up without the program's text rules.
    CloseConnection();
    Cookbook plainTool(path);
    QCOMPARE(plainTool.number(u"SELECT count(*) FROM [Group] WHERE name = 'Dan'"_s), 1);
    QCOMPARE(plainTool.number(u"SELECT count(*) FROM pragma_integrity_check WHERE "
                              u"integrity_check <> 'ok'"_s),
        0);
}

// Under SQLite's NOCASE "čaji" and "Čaji" are two names, and a UNIQUE index holds both; under the
// Slovenian rule they would be one, and rebuilding that index would fail or hide a row.
void tst_NoCaseIndexes::namesTheSlovenianRuleWouldMergeStayApart()
{
    const QString path = m_folders->makeDatabase();
    {
        Cookbook plainTool(path);
        // SQLite's NOCASE folds the letters A to Z and no others, so the index accepts both
        // spellings of čaji in the next statement.
        plainTool.exec(u"CREATE UNIQUE INDEX IngredientName ON [Ingredient] (name)"_s);
        plainTool.exec(u"INSERT INTO [Ingredient] (name) VALUES ('čaji'), ('Čaji'), ('Cimet')"_s);
    }

    UseFileDatabase(path);
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    QCOMPARE(Column(u"SELECT name FROM [Ingredient] WHERE name = ?"_s, { u"Čaji"_s }),
        QStringList { u"Čaji"_s });
    QCOMPARE(Column(u"SELECT name FROM [Ingredient] WHERE name = ?"_s, { u"čaji"_s }),
        QStringList { u"čaji"_s });
    // "ČAJI" equals the stored "Čaji" under NOCASE, since AJI folds to aji and Č is the same
    // letter in both. The index must still refuse it.
    QVERIFY_THROWS_EXCEPTION(
        AppError, Run(u"INSERT INTO [Ingredient] (name) VALUES (?)"_s, { u"ČAJI"_s }));
    QCOMPARE(Column(u"SELECT count(*) FROM [Ingredient]"_s), QStringList { u"3"_s });
    QCOMPARE(Column(u"PRAGMA integrity_check"_s), QStringList { u"ok"_s });
}

QTEST_GUILESS_MAIN(tst_NoCaseIndexes)
#include "tst_noCaseIndexes.moc"
