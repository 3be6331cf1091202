#include "DataFixture.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/modDatabase.h"
#include "support/RootObeysPermissions.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTest>
#include <sqlite3.h>

using namespace modDatabase;

class tst_modDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFileDatabase();
    void opensFileWithUnusualName_data();
    void opensFileWithUnusualName();
    void badFilePathLeavesConnectionClosed_data();
    void badFilePathLeavesConnectionClosed();
    void unknownDatabaseTypeLeavesConnectionClosed_data();
    void unknownDatabaseTypeLeavesConnectionClosed();
    void getRecordsetReopensClosedConnection();
    void getRecordsetReportsConnectionThatCannotOpen();
    void previousConnectionCanBePutBack();
    void readOnlyFileRefusesWrite();
    void releasedPagesAreReadAgain();
    void strToNull_data();
    void strToNull();
    void nullToStr_data();
    void nullToStr();

private:
    std::unique_ptr<TestFolders> m_folders;
    QString m_database;
};

// The file has to exist before the connection is opened, because opening a missing path is an
// error and does not create it.
void tst_modDatabase::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_database = m_folders->makeDatabase();
    UseFileDatabase(m_database);
}

// The connection goes first, so the database file is no longer in use when its folder object is
// destroyed.
void tst_modDatabase::cleanup()
{
    CloseConnection();
    m_folders.reset();
}

void tst_modDatabase::opensFileDatabase()
{
    QVERIFY(IsConnectionOpen());
    QCOMPARE(LastConnectionError(), QString());
    QCOMPARE(SharedConnection()->kind(), Connection::Kind::File);
    // The brackets are required: GROUP is an SQL keyword and would not parse as a bare table name.
    Run(QStringLiteral("INSERT INTO [Group] (name) VALUES (?)"), { QStringLiteral("Juhe") });
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Group]")), QStringList { QStringLiteral("Juhe") });
}

void tst_modDatabase::releasedPagesAreReadAgain()
{
    const auto cached = [] {
        int used = 0;
        int highest = 0;
        const QVariant handle = SharedConnection()->database().driver()->handle();
        sqlite3_db_status(*static_cast<sqlite3 *const *>(handle.constData()),
            SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    };
    Run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 3000) INSERT INTO [Group] (name) SELECT printf('%0500d', i) "
                       "FROM n"));
    const QStringList names = Column(QStringLiteral("SELECT name FROM [Group] ORDER BY groupID"));
    QCOMPARE(names.size(), 3000);
    const int before = cached();
    ReleaseCachedPages();
    QVERIFY2(cached() < before / 4, qPrintable(QString::number(cached())));
    QCOMPARE(Column(QStringLiteral("SELECT name FROM [Group] ORDER BY groupID")), names);
    // Without a connection there is nothing to give back.
    CloseConnection();
    ReleaseCachedPages();
}

void tst_modDatabase::opensFileWithUnusualName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("URI signs") << QStringLiteral("recepti #1?mode=ro&x.mdb");
    // Read as a URI, this name would be cut at the number sign and the path would lead to another
    // file.
    QTest::newRow("percent") << QStringLiteral("100% domače%20.mdb");
    // 418 covers cut names; here the letters must survive the conversion of the path to the
    // database library's encoding.
    QTest::newRow("Slovenian letters and blanks") << QStringLiteral("Kuharica šefa Žana.mdb");
}

void tst_modDatabase::opensFileWithUnusualName()
{
    QFETCH(QString, fileName);
    // Ends the connection from init, so the checks below can only succeed through the unusual
    // path.
    CloseConnection();
    const QString path = m_folders->makeDatabase(fileName);
    CurrentSettings().DatabaseName = path;
    OpenConnection();
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    Run(QStringLiteral("INSERT INTO [Unit] (name) VALUES ('g')"));
    CloseConnection();
    // The write went to that very file, and no other file appeared beside it.
    UseFileDatabase(path);
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Unit]")), QStringList { QStringLiteral("g") });
    // The two files are the database from init and the one made here. A misread name that created
    // a file would make it three.
    QCOMPARE(QDir(m_folders->workDir()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void tst_modDatabase::badFilePathLeavesConnectionClosed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << QStringLiteral("missing");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("text file") << QStringLiteral("text");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("corrupt after the header") << QStringLiteral("corrupt");
}

// A failed open must report a reason, leave no usable connection and change nothing on disk. The
// connection from init is still open at the start, so this also shows that the old database does
// not stay in use.
void tst_modDatabase::badFilePathLeavesConnectionClosed()
{
    QFETCH(QString, kind);
    const QString path = QDir(m_folders->workDir()).filePath(QStringLiteral("Recepti.mdb"));
    QByteArray contents;
    if (kind == u"directory") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind != u"missing") {
        // The corrupt file has the 16-byte SQLite signature and then 4080 bytes of filler, 4096 in
        // all. The explicit length keeps the closing zero byte, at which a plain C string would
        // end.
        contents = kind == u"text" ? QByteArray("Juhe\nPecivo\n")
            : kind == u"corrupt"   ? QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x')
                                   : QByteArray();
        // Closed at the end of this block, so the contents are written out before the connection
        // is tried.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    CurrentSettings().DatabaseName = path;
    OpenConnection();
    QVERIFY(!IsConnectionOpen());
    QVERIFY(!LastConnectionError().isEmpty());
    // The message for a corrupt file is not required to name the path.
    if (kind != u"corrupt")
        QVERIFY2(LastConnectionError().contains(path), qPrintable(LastConnectionError()));
    if (kind == u"missing") {
        // SQLite can create a file that is not there, so the path is checked again after the
        // attempt.
        QVERIFY(!QFileInfo::exists(path));
    } else if (kind != u"directory") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Matters most for the empty file, which SQLite would otherwise accept as a new database
        // and fill on the first write.
        QCOMPARE(file.readAll(), contents);
    }
    // Folders are not counted, so the missing and directory cases leave only the database from
    // init. The others add their own file, and any journal left behind would show as one more.
    QCOMPARE(QDir(m_folders->workDir()).entryList(QDir::Files | QDir::Hidden).size(),
        kind == u"missing" || kind == u"directory" ? 1 : 2);
}

void tst_modDatabase::unknownDatabaseTypeLeavesConnectionClosed_data()
{
    QTest::addColumn<int>("databaseType");
    QTest::newRow("0") << 0;
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
}

void tst_modDatabase::unknownDatabaseTypeLeavesConnectionClosed()
{
    QFETCH(int, databaseType);
    CurrentSettings().DatabaseType = databaseType;
    OpenConnection();
    QVERIFY(!IsConnectionOpen());
    // The failed attempt leaves a connection object that is closed, unlike CloseConnection, after
    // which there is none.
    QVERIFY(SharedConnection());
    QVERIFY(LastConnectionError().contains(QString::number(databaseType)));
}

// Covers both ways of being closed: no connection object at all, and an object that exists but has
// been closed. A query must open the database from the settings in either case.
void tst_modDatabase::getRecordsetReopensClosedConnection()
{
    CloseConnection();
    QVERIFY(!SharedConnection());
    Run(QStringLiteral("INSERT INTO [Unit] (name) VALUES (?)"), { QStringLiteral("žlica") });
    QVERIFY(IsConnectionOpen());

    // Closes the object itself without going through CloseConnection, so the shared pointer stays
    // set.
    SharedConnection()->close();
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Unit]")), QStringList { QStringLiteral("žlica") });
    QVERIFY(IsConnectionOpen());
}

void tst_modDatabase::getRecordsetReportsConnectionThatCannotOpen()
{
    CloseConnection();
    const QString missing = QDir(m_folders->workDir()).filePath(QStringLiteral("ni.mdb"));
    CurrentSettings().DatabaseName = missing;
    try {
        GetRecordset(QStringLiteral("SELECT * FROM [Group]"));
        QFAIL("a query ran without a connection");
    } catch (const AppError &e) {
        QCOMPARE(e.source(), QStringLiteral("modDatabase:GetRecordset"));
        // The path shows that the reason for the failed opening reaches the caller of the query,
        // not just the fact that it failed.
        QVERIFY2(e.description().contains(missing), qPrintable(e.description()));
    }
    QVERIFY(!QFileInfo::exists(missing));
}

// A caller can keep the old connection while trying another database and return to it if that
// fails. This works only if OpenConnection replaces the shared object and does not close the old
// one.
void tst_modDatabase::previousConnectionCanBePutBack()
{
    Run(QStringLiteral("INSERT INTO [Group] (name) VALUES (?)"), { QStringLiteral("Juhe") });
    std::shared_ptr<Connection> previous = SharedConnection();

    CurrentSettings().DatabaseName = QDir(m_folders->workDir()).filePath(QStringLiteral("ni.mdb"));
    OpenConnection();
    QVERIFY(!IsConnectionOpen());
    QVERIFY(previous->isOpen());

    SetSharedConnection(previous);
    // Gives up the local reference, so from here on the connection lives only through the one
    // SetSharedConnection kept.
    previous.reset();
    QVERIFY(IsConnectionOpen());
    QCOMPARE(
        Column(QStringLiteral("SELECT name FROM [Group]")), QStringList { QStringLiteral("Juhe") });
}

void tst_modDatabase::readOnlyFileRefusesWrite()
{
    CloseConnection();
    // Done while the connection is closed, since a file already open for writing would keep that
    // right.
    QVERIFY(QFile::setPermissions(m_database, QFile::ReadOwner | QFile::ReadGroup));
    // Root is normally not bound by file permissions, so the test goes on only if they are in
    // force. The object is a named local so that it lasts until the end of the test.
    const RootObeysPermissions permissions;
    QVERIFY(permissions.inForce());

    OpenConnection();
    // A file without write permission must still open for reading; only the writes below may fail.
    QVERIFY2(IsConnectionOpen(), qPrintable(LastConnectionError()));
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM [Group]")),
        QStringList { QStringLiteral("0") });
    QVERIFY_THROWS_EXCEPTION(AppError,
        Run(QStringLiteral("INSERT INTO [Group] (name) VALUES (?)"), { QStringLiteral("Juhe") }));
    // The condition is there to fetch no rows, just a recordset to which a record can be added.
    Recordset rs = GetRecordset(QStringLiteral("SELECT * FROM [Group] WHERE groupID = -1"));
    rs.addNew();
    rs.setField(QStringLiteral("name"), QStringLiteral("Juhe"));
    // Adding the record and setting its field are outside this check, so the error must come from
    // update, where the row is written.
    QVERIFY_THROWS_EXCEPTION(AppError, rs.update());
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM [Group]")),
        QStringList { QStringLiteral("0") });
}

void tst_modDatabase::strToNull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNull");
    QTest::newRow("empty") << QString() << true;
    // Qt tells a null string from an empty one. Both have to become NULL, so a test for isNull
    // alone would miss this row.
    QTest::newRow("empty, not null") << QStringLiteral("") << true;
    // A blank counts as text: nothing is trimmed before the decision.
    QTest::newRow("one blank") << QStringLiteral(" ") << false;
    QTest::newRow("text") << QStringLiteral("Opis") << false;
}

void tst_modDatabase::strToNull()
{
    QFETCH(QString, text);
    QFETCH(bool, isNull);
    const QVariant value = StrToNull(text);
    QCOMPARE(value.isNull(), isNull);
    if (!isNull)
        QCOMPARE(value.toString(), text);
    // The value must also reach the database as what it says.
    Run(QStringLiteral("INSERT INTO [Group] (name, description) VALUES ('G', ?)"), { value });
    // The database is new for each row and holds this one record, so the count is 1 for NULL and 0
    // for stored text. An empty string stored by mistake would also give 0.
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM [Group] WHERE description IS NULL")),
        QStringList { isNull ? QStringLiteral("1") : QStringLiteral("0") });
}

void tst_modDatabase::nullToStr_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("invalid") << QVariant() << QString();
    // Has a type but no value, whereas the row above has neither.
    QTest::newRow("database NULL") << QVariant(QMetaType::fromType<QString>()) << QString();
    // A plain toString would turn this into "0", so NULL must be recognised before the conversion.
    QTest::newRow("NULL integer") << QVariant(QMetaType::fromType<int>()) << QString();
    QTest::newRow("number 12") << QVariant(12) << QStringLiteral("12");
    QTest::newRow("blank") << QVariant(QStringLiteral(" ")) << QStringLiteral(" ");
    QTest::newRow("text") << QVariant(QStringLiteral("Čaj")) << QStringLiteral("Čaj");
}

void tst_modDatabase::nullToStr()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // QString comparison treats null and empty as equal, so this does not fix which of the two is
    // returned for NULL.
    QCOMPARE(NullToStr(value), text);
}

QTEST_GUILESS_MAIN(tst_modDatabase)
#include "tst_modDatabase.moc"
