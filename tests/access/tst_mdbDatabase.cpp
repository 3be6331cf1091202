#include "Corpus.h"
#include "MdbTools.h"
#include "access/AccessFile.h"
#include "access/MdbDatabase.h"
#include "core/Errors.h"
#include "support/JetWriter.h"
#include "support/TestFolders.h"
#include "support/WriteFile.h"

#include <QJsonValue>
#include <QTest>

using namespace Qt::StringLiterals;
using accessFile::Format;

Q_DECLARE_METATYPE(accessFile::Format)

namespace {

// What libmdb gave for one value, in mdb-json's terms: a missing key for NULL.
QString describe(const QVariant &value)
{
    if (value.isNull())
        return u"(NULL)"_s;
    return value.typeId() == QMetaType::QString ? u'"' + value.toString() + u'"' : value.toString();
}

QString describe(const QJsonObject &row, const QString &column)
{
    if (!row.contains(column))
        return u"(NULL)"_s;
    const QJsonValue value = row.value(column);
    return value.isString() ? u'"' + value.toString() + u'"' : QString::number(value.toInteger());
}

} // namespace

class tst_mdbDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup() { m_folders.reset(); }

    void fileFormat_data();
    void fileFormat();
    void otherFilesAreNoAccessFiles_data();
    void otherFilesAreNoAccessFiles();
    void readsWhatMdbToolsShow_data();
    void readsWhatMdbToolsShow();
    void anUnreadableFileIsReported_data();
    void anUnreadableFileIsReported();
    void textsComeBackExact_data();
    void textsComeBackExact();
    void anEmptyTextReadsAsNull();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_mdbDatabase::fileFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Format>("format");
    QTest::newRow("Jet 4") << u"fruit.mdb"_s << Format::Jet4;
    QTest::newRow("Jet 4 cookbook") << u"cookbooks/sample.mdb"_s << Format::Jet4;
    QTest::newRow("Jet 3") << u"nwind.mdb"_s << Format::Jet3;
    QTest::newRow("ACE") << u"ASampleDatabase.accdb"_s << Format::Ace;
}

void tst_mdbDatabase::fileFormat()
{
    REQUIRE_ACCESS_CORPUS(folder);
    QFETCH(QString, file);
    QFETCH(Format, format);
    QCOMPARE(accessFile::FileFormat(folder + u'/' + file), format);
    QVERIFY(accessFile::IsAccessFile(folder + u'/' + file));
}

void tst_mdbDatabase::otherFilesAreNoAccessFiles_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "(sqlite)" makes a cookbook, "(none)" no file
    QTest::newRow("an SQLite cookbook") << QByteArray("(sqlite)");
    QTest::newRow("missing") << QByteArray("(none)");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only the engine's name") << QByteArray("\0\1\0\0Standard Jet DB", 19);
    QTest::newRow("a text naming the engine") << QByteArray("xxxxStandard Jet DB\0\1\0\0\0", 24);
}

void tst_mdbDatabase::otherFilesAreNoAccessFiles()
{
    QFETCH(QByteArray, bytes);
    QString path = u"Jedilko.mdb"_s;
    if (bytes == "(sqlite)")
        path = m_folders->makeDatabase();
    else if (bytes != "(none)")
        WriteFile(path, bytes);
    QCOMPARE(accessFile::FileFormat(path), Format::None);
}

void tst_mdbDatabase::readsWhatMdbToolsShow_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Jet 4, dates and memos") << u"DateTestDatabase.mdb"_s;
    QTest::newRow("Jet 4, five tables") << u"fruit.mdb"_s;
    QTest::newRow("Jet 3, letters beyond ASCII") << u"nwind.mdb"_s;
    QTest::newRow("ACE") << u"ASampleDatabase.accdb"_s;
    QTest::newRow("the sample cookbook") << u"cookbooks/sample.mdb"_s;
}

// Every text and whole-number value of every table, compared with what mdb-json prints.
void tst_mdbDatabase::readsWhatMdbToolsShow()
{
    REQUIRE_ACCESS_CORPUS(folder);
    QFETCH(QString, file);
    const QString path = folder + u'/' + file;
    const mdb::Database database(path);
    const QStringList tables = database.tableNames();
    QCOMPARE(tables, mdbtools::Tables(path));
    int compared = 0;
    for (const QString &name : tables) {
        const std::unique_ptr<mdb::Table> table = database.table(name);
        QVERIFY(table);
        const QList<QJsonObject> expected = mdbtools::Rows(path, name);
        qsizetype row = 0;
        while (table->next()) {
            QVERIFY2(
                row < expected.size(), qPrintable(name + u": more rows than mdb-json shows"_s));
            for (int c = 0; c < table->columns().size(); ++c) {
                const mdb::Table::Column &column = table->columns().at(c);
                if (column.kind == mdb::Table::Kind::Other)
                    continue;
                const QString what = name + u'.' + column.name + u" row "_s + QString::number(row);
                QCOMPARE(describe(table->value(c)) + u" at "_s + what,
                    describe(expected.at(row), column.name) + u" at "_s + what);
                ++compared;
            }
            ++row;
        }
        QCOMPARE(row, expected.size());
    }
    QVERIFY(compared > 0);
}

void tst_mdbDatabase::anUnreadableFileIsReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray header(4096, '\0');
    header.replace(1, 1, "\1");
    header.replace(4, 15, "Standard Jet DB");
    header[0x14] = 1;
    QTest::newRow("a first page only") << header;
    QByteArray unknown = header;
    unknown[0x14] = 0x42;
    QTest::newRow("an unknown version") << unknown + QByteArray(3 * 4096, 'x');
    QTest::newRow("garbage after the first page") << header + QByteArray(8 * 4096, '\x5a');
}

void tst_mdbDatabase::anUnreadableFileIsReported()
{
    QFETCH(QByteArray, bytes);
    WriteFile(u"Pokvarjena.mdb"_s, bytes);
    try {
        mdb::Database database(u"Pokvarjena.mdb"_s);
        QFAIL("a damaged file was opened");
    } catch (const AppError &error) {
        QCOMPARE(error.description(),
            u"Datoteke ni mogoče prebrati kot zbirke podatkov Access (poškodovana ali neznane "
            "oblike): Pokvarjena.mdb"_s);
    }
}

void tst_mdbDatabase::textsComeBackExact_data()
{
    QTest::addColumn<int>("compression");
    QTest::addColumn<QString>("text");
    QString longMemo;
    while (longMemo.size() < 20'000)
        longMemo += u"Testo razvaljamo, namažemo s smetano in potresemo z orehi; "_s
                    u"štrukelj zvijemo in ga kuhamo v slanem kropu.\r\n"_s;
    longMemo.truncate(20'000);
    for (const int compression :
        { int(JetWriter::Compression::Compressed), int(JetWriter::Compression::Plain) }) {
        const char *how
            = compression == int(JetWriter::Compression::Plain) ? "plain" : "compressed";
        QTest::addRow("%s, Slovenian letters", how)
            << compression << u"Čežana s češnjami, žličnik"_s;
        QTest::addRow("%s, CR LF kept", how) << compression << u"Prva vrstica.\r\nDruga.\r\n"_s;
        QTest::addRow("%s, ASCII only", how) << compression << u"plain text"_s;
        QTest::addRow("%s, 20,000 characters", how) << compression << longMemo;
    }
}

// The memo column holds the text, the text column its first 50 characters.
void tst_mdbDatabase::textsComeBackExact()
{
    QFETCH(int, compression);
    QFETCH(QString, text);
    const auto how = JetWriter::Compression(compression);
    JetWriter file;
    file.addTable(u"Section"_s,
        { { u"sectionID"_s, JetWriter::Type::Long }, { u"title"_s, JetWriter::Type::Text, how },
            { u"instructions"_s, JetWriter::Type::Memo, how } },
        { { 1, text.left(50), text } });
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    const mdb::Database database(u"Jedilko.mdb"_s);
    const std::unique_ptr<mdb::Table> table = database.table(u"section"_s);
    QVERIFY(table);
    QVERIFY(table->next());
    QCOMPARE(table->value(table->columnIndex(u"TITLE"_s)), QVariant(text.left(50)));
    const QString memo = table->text(table->columnIndex(u"instructions"_s));
    QCOMPARE(memo.size(), text.size());
    QCOMPARE(memo, text);
    QVERIFY(!table->next());
}

void tst_mdbDatabase::anEmptyTextReadsAsNull()
{
    JetWriter file;
    file.addTable(u"Group"_s,
        { { u"groupID"_s, JetWriter::Type::Long }, { u"name"_s, JetWriter::Type::Text },
            { u"description"_s, JetWriter::Type::Memo } },
        { { 1, QString(u""_s), QVariant() }, { 2, u"Juhe"_s, QString(u""_s) } });
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    const mdb::Database database(u"Jedilko.mdb"_s);
    const std::unique_ptr<mdb::Table> table = database.table(u"Group"_s);
    QVERIFY(table->next());
    QCOMPARE(table->value(0), QVariant(1));
    QVERIFY(table->isNull(1));
    QVERIFY(table->value(1).isNull());
    QVERIFY(table->isNull(2));
    QVERIFY(table->next());
    QCOMPARE(table->value(1), QVariant(u"Juhe"_s));
    QVERIFY(table->value(2).isNull());
    QVERIFY(!database.table(u"Recipe"_s));
}

QTEST_GUILESS_MAIN(tst_mdbDatabase)
#include "tst_mdbDatabase.moc"
