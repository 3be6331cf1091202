#include "Corpus.h"
#include "JetCookbook.h"
#include "access/Conversion.h"
#include "core/Errors.h"
#include "support/FolderContents.h"
#include "support/TestFolders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

using Mutation = std::function<void(JetCookbook &)>;
Q_DECLARE_METATYPE(Mutation)

namespace {

const QStringList kTables { u"Group"_s, u"Type"_s, u"Source"_s, u"Unit"_s, u"Ingredient"_s,
    u"Recipe"_s, u"Section"_s, u"RecipeSection"_s, u"SectionIngredient"_s };

// Runs sql on the file through a connection of its own and gives each row as one line:
// values joined by "|", texts in quotes, NULL as NULL.
QStringList query(const QString &path, const QString &sql)
{
    QStringList lines;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(path);
        if (!db.open())
            return { u"(cannot open)"_s };
        QSqlQuery q(db);
        if (!q.exec(sql))
            return { u"(failed: "_s + q.lastError().text() + u')' };
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant value = q.value(i);
                values << (value.isNull()                      ? u"NULL"_s
                        : value.typeId() == QMetaType::QString ? u'\'' + value.toString() + u'\''
                                                               : value.toString());
            }
            lines << values.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(u"check"_s);
    return lines;
}

QStringList table(const QString &path, const QString &name)
{
    return query(path, u"SELECT * FROM ["_s + name + u"] ORDER BY 1"_s);
}

QString one(const QString &path, const QString &sql)
{
    return query(path, sql).value(0);
}

QString repairLine(repairs::Kind kind, qint64 count)
{
    return repairs::Describe({ kind, count });
}

QString failureOf(
    const QString &source, const QString &target, const conversion::Progress &progress = {})
{
    try {
        conversion::Convert(source, target, progress);
    } catch (const AppError &error) {
        return error.description();
    }
    return u"(converted)"_s;
}

} // namespace

class tst_conversion : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup() { m_folders.reset(); }

    void theSampleCookbookGivesItsRows();
    void keysTextsAndNullsAreKept_data();
    void keysTextsAndNullsAreKept();
    void theOriginalIsOnlyRead();
    void aJet3CookbookIsReadAsWindows1250();
    void repairs_data();
    void repairs();
    void notACookbook_data();
    void notACookbook();
    void aCorpusFileThatIsNoCookbook_data();
    void aCorpusFileThatIsNoCookbook();
    void aDamagedFileWritesNothing();
    void aFileCutShortWritesNothing();
    void aMemoThatCannotBeReadWritesNothing();
    void aCancelLeavesNothing_data();
    void aCancelLeavesNothing();
    void aFailedWriteLeavesNothing();
    void anExistingFileIsNeverReplaced();
    void aKilledConversionIsClearedByTheNext();
    void convertedName_data();
    void convertedName();
    void manyRecipes();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_conversion::theSampleCookbookGivesItsRows()
{
    REQUIRE_ACCESS_CORPUS(folder);
    const QString expected = u"expected.db"_s;
    {
        QFile dump(folder + u"/cookbooks/sample.expected.sql"_s);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(expected.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(
            sqlite3_exec(db, dump.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const conversion::Report report
        = conversion::Convert(folder + u"/cookbooks/sample.mdb"_s, u"Vzorec.mdb"_s);
    QVERIFY(report.repairs.isEmpty());
    for (qsizetype t = 0; t < kTables.size(); ++t) {
        const QStringList rows = table(expected, kTables.at(t));
        QVERIFY(!rows.isEmpty());
        QCOMPARE(table(u"Vzorec.mdb"_s, kTables.at(t)), rows);
        QCOMPARE(report.tables.at(t).table, kTables.at(t));
        QCOMPARE(report.tables.at(t).rows, rows.size());
    }
    QCOMPARE(one(u"Vzorec.mdb"_s, u"PRAGMA integrity_check"_s), u"'ok'"_s);
}

void tst_conversion::keysTextsAndNullsAreKept_data()
{
    QTest::addColumn<int>("compression");
    QTest::newRow("compressed") << int(JetWriter::Compression::Compressed);
    QTest::newRow("plain UTF-16") << int(JetWriter::Compression::Plain);
}

void tst_conversion::keysTextsAndNullsAreKept()
{
    QFETCH(int, compression);
    QString memo;
    while (memo.size() < 20'000)
        memo += u"Testo razvaljamo, namažemo z nadevom in zvijemo v štrukelj.\r\n"_s;
    memo.truncate(20'000);
    JetCookbook book;
    book.group(3, u"Sladice"_s, u"Čokoladne, smetanove\r\nin sadne."_s)
        .group(90, u"Jedi na žlico"_s)
        .type(7, 90, u"Enolončnice"_s, QString())
        .type(12, 3, u"Štruklji"_s)
        .source(4, u"Babičina beležnica"_s, u"Rokopis"_s)
        .unit(2, u"žlica"_s, u"jedilna žlica"_s)
        .ingredient(5, u"čebula"_s)
        .ingredient(6, u"šampinjoni"_s)
        .recipe(17, 7, 4, u"Ričet"_s)
        .recipe(250, 12, 4, u"Orehovi štruklji"_s)
        .section(40, {}, u"Ješprenj operemo.\r\nKuhamo dve uri."_s)
        .section(41, u"Testo"_s, memo)
        .section(43, u"Nadev"_s, QString())
        .link(8, 17, 40, 1)
        .link(9, 250, 41, 1)
        .link(11, 250, 43, 3)
        .line(100, 40, 5, 2, 1500)
        .line(101, 41, 6, 2, 0)
        .line(300, 43, 5, 2, 3);
    QVERIFY(book.write(u"Jedilko.mdb"_s, JetWriter::Compression(compression)));

    conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    const QString file = u"Nova.mdb"_s;
    QCOMPARE(table(file, u"Group"_s),
        QStringList({ u"3|'Sladice'|'Čokoladne, smetanove\r\nin sadne.'"_s,
            u"90|'Jedi na žlico'|NULL"_s }));
    QCOMPARE(table(file, u"Type"_s),
        QStringList({ u"7|90|'Enolončnice'|NULL"_s, u"12|3|'Štruklji'|NULL"_s }));
    QCOMPARE(table(file, u"Source"_s), QStringList({ u"4|'Babičina beležnica'|'Rokopis'"_s }));
    QCOMPARE(table(file, u"Unit"_s), QStringList({ u"2|'žlica'|'jedilna žlica'"_s }));
    QCOMPARE(table(file, u"Recipe"_s),
        QStringList({ u"17|7|4|'Ričet'"_s, u"250|12|4|'Orehovi štruklji'"_s }));
    // An untitled section keeps its NULL; empty instructions, which may not be NULL, are empty.
    QCOMPARE(table(file, u"Section"_s),
        QStringList({ u"40|NULL|'Ješprenj operemo.\r\nKuhamo dve uri.'"_s,
            u"41|'Testo'|'"_s + memo + u'\'', u"43|'Nadev'|''"_s }));
    QCOMPARE(table(file, u"RecipeSection"_s),
        QStringList({ u"8|17|40|1"_s, u"9|250|41|1"_s, u"11|250|43|3"_s }));
    QCOMPARE(table(file, u"SectionIngredient"_s),
        QStringList({ u"100|40|5|2|1500"_s, u"101|41|6|2|0"_s, u"300|43|5|2|3"_s }));
    QCOMPARE(
        one(file, u"SELECT typeof(groupID) FROM [Group] WHERE groupID = 90"_s), u"'integer'"_s);
    // A new row gets a key above the highest one of the file.
    QCOMPARE(query(file,
                 u"INSERT INTO [Recipe] (typeID, sourceID, title) VALUES (7, 4, 'Nov') "
                 "RETURNING recipeID"_s),
        QStringList({ u"251"_s }));
}

void tst_conversion::theOriginalIsOnlyRead()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    QFile original(u"Jedilko.mdb"_s);
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-400);
    QVERIFY(original.open(QIODevice::ReadWrite));
    QVERIFY(original.setFileTime(old, QFileDevice::FileModificationTime));
    const QByteArray before = original.readAll();
    original.close();

    conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    QCOMPARE(QFileInfo(u"Jedilko.mdb"_s).lastModified().toUTC().toSecsSinceEpoch(),
        old.toSecsSinceEpoch());
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s, u"Nova.mdb"_s }));
}

void tst_conversion::aJet3CookbookIsReadAsWindows1250()
{
    JetCookbook book = JetCookbook::Small();
    book.group(2, u"Jedi z žlico"_s, u"Čorbe in ričeti"_s)
        .type(2, 2, u"Ješprenj"_s)
        .recipe(2, 2, 1, u"Ričet s šunko"_s)
        .section(2, {}, u"Ješprenj čez noč namočimo.\r\nKuhamo ga s šunko."_s)
        .link(2, 2, 2, 1)
        .unit(2, u"žlica"_s)
        .line(2, 2, 1, 2, 2);
    QVERIFY(
        book.write(u"Jedilko.mdb"_s, JetWriter::Compression::Plain, {}, JetWriter::Format::Jet3));
    conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    QCOMPARE(table(u"Nova.mdb"_s, u"Group"_s),
        QStringList({ u"1|'Juhe'|NULL"_s, u"2|'Jedi z žlico'|'Čorbe in ričeti'"_s }));
    QCOMPARE(one(u"Nova.mdb"_s, u"SELECT title FROM [Recipe] WHERE recipeID = 2"_s),
        u"'Ričet s šunko'"_s);
    QCOMPARE(one(u"Nova.mdb"_s, u"SELECT instructions FROM [Section] WHERE sectionID = 2"_s),
        u"'Ješprenj čez noč namočimo.\r\nKuhamo ga s šunko.'"_s);
    QCOMPARE(one(u"Nova.mdb"_s, u"SELECT name FROM [Unit] WHERE unitID = 2"_s), u"'žlica'"_s);
}

void tst_conversion::repairs_data()
{
    QTest::addColumn<Mutation>("mutation");
    QTest::addColumn<QStringList>("repairs");
    QTest::addColumn<QString>("check"); // an SQL query on the new file
    QTest::addColumn<QStringList>("result");
    using K = repairs::Kind;
    const auto lines = [](std::initializer_list<std::pair<K, int>> made) {
        QStringList all;
        for (const auto &[kind, count] : made)
            all << repairLine(kind, count);
        return all;
    };
    const QString recipes = u"SELECT r.recipeID, g.name, t.name, s.name, r.title FROM [Recipe] r "
                            "JOIN [Type] t ON t.typeID = r.typeID JOIN [Group] g ON g.groupID = "
                            "t.groupID JOIN [Source] s ON s.sourceID = r.sourceID ORDER BY 1"_s;
    const QString lineNames = u"SELECT l.sectionIngredientID, u.name, i.name FROM "
                              "[SectionIngredient] l JOIN [Unit] u ON u.unitID = l.unitID JOIN "
                              "[Ingredient] i ON i.ingredientID = l.ingredientID ORDER BY 1"_s;

    QTest::newRow("nothing to mend")
        << Mutation([](JetCookbook &) {}) << QStringList() << recipes
        << QStringList({ u"1|'Juhe'|'Goveje juhe'|'Babica'|'Goveja juha'"_s });
    QTest::newRow("a section no recipe uses, with its line")
        << Mutation([](JetCookbook &b) { b.section(2, u"Ostanek"_s, u"x"_s).line(2, 2, 1, 1, 5); })
        << lines({ { K::UnusedSections, 1 }, { K::LinesOfMissingSections, 1 } })
        << u"SELECT count(*) FROM [Section]"_s << QStringList({ u"1"_s });
    QTest::newRow("a line of a missing section")
        << Mutation([](JetCookbook &b) { b.line(2, 99, 1, 1, 5); })
        << lines({ { K::LinesOfMissingSections, 1 } })
        << u"SELECT sectionIngredientID FROM [SectionIngredient]"_s << QStringList({ u"1"_s });
    QTest::newRow("links of a missing recipe and to a missing section")
        << Mutation([](JetCookbook &b) { b.link(2, 77, 1, 2).link(3, 1, 55, 2); })
        << lines({ { K::BrokenLinks, 2 } }) << u"SELECT recipeSectionID FROM [RecipeSection]"_s
        << QStringList({ u"1"_s });
    QTest::newRow("a recipe of a missing subgroup")
        << Mutation([](JetCookbook &b) {
               b.recipe(2, 9, 1, u"Sirota"_s).section(2, {}, u"x"_s).link(2, 2, 2, 1);
           })
        << lines({ { K::RecipesWithoutType, 1 } }) << recipes
        << QStringList({ u"1|'Juhe'|'Goveje juhe'|'Babica'|'Goveja juha'"_s,
               u"2|'Pretvorba'|'Recepti brez podskupine'|'Babica'|'Sirota'"_s });
    QTest::newRow("a subgroup of a missing group, with a recipe")
        << Mutation(
               [](JetCookbook &b) { b.type(2, 8, u"Zelenjavne"_s).recipe(2, 2, 1, u"Bučna"_s); })
        << lines({ { K::TypesWithoutGroup, 1 } }) << recipes
        << QStringList({ u"1|'Juhe'|'Goveje juhe'|'Babica'|'Goveja juha'"_s,
               u"2|'Pretvorba'|'Zelenjavne'|'Babica'|'Bučna'"_s });
    QTest::newRow("an empty subgroup of a missing group")
        << Mutation([](JetCookbook &b) { b.type(2, 8, u"Prazna"_s); })
        << lines({ { K::UnusedTypesWithoutGroup, 1 } })
        << u"SELECT typeID FROM [Type] UNION ALL SELECT count(*) FROM [Group]"_s
        << QStringList({ u"1"_s, u"1"_s });
    QTest::newRow("a recipe of a missing source")
        << Mutation([](JetCookbook &b) { b.recipe(2, 1, 5, u"Brez vira"_s); })
        << lines({ { K::RecipesWithoutSource, 1 } }) << recipes
        << QStringList({ u"1|'Juhe'|'Goveje juhe'|'Babica'|'Goveja juha'"_s,
               u"2|'Juhe'|'Goveje juhe'|'(neznano)'|'Brez vira'"_s });
    QTest::newRow("a recipe whose references are NULL")
        << Mutation([](JetCookbook &b) { b.recipe(2, QVariant(), QVariant(), u"Nič"_s); })
        << lines({ { K::RecipesWithoutType, 1 }, { K::RecipesWithoutSource, 1 } }) << recipes
        << QStringList({ u"1|'Juhe'|'Goveje juhe'|'Babica'|'Goveja juha'"_s,
               u"2|'Pretvorba'|'Recepti brez podskupine'|'(neznano)'|'Nič'"_s });
    QTest::newRow("lines of a missing unit and a missing ingredient")
        << Mutation([](JetCookbook &b) { b.line(2, 1, 1, 42, 3).line(3, 1, 42, 1, 4); })
        << lines({ { K::LinesWithoutUnit, 1 }, { K::LinesWithoutIngredient, 1 } }) << lineNames
        << QStringList(
               { u"1|'g'|'govedina'"_s, u"2|'(neznano)'|'govedina'"_s, u"3|'g'|'(neznano)'"_s });
    QTest::newRow("duplicate names")
        << Mutation([](JetCookbook &b) {
               b.group(2, u"JUHE"_s)
                   .unit(2, u"g"_s)
                   .ingredient(2, u"Govedina"_s)
                   .type(2, 1, u"goveje juhe"_s)
                   .type(3, 2, u"Goveje juhe"_s);
           })
        << lines({ { K::DuplicateNames, 4 } })
        << u"SELECT name FROM [Group] UNION ALL SELECT name FROM [Type] UNION ALL "
           "SELECT name FROM [Unit] UNION ALL SELECT name FROM [Ingredient]"_s
        << QStringList({ u"'Juhe'"_s, u"'JUHE (2)'"_s, u"'Goveje juhe'"_s, u"'goveje juhe (2)'"_s,
               u"'Goveje juhe'"_s, u"'g'"_s, u"'g (2)'"_s, u"'govedina'"_s, u"'Govedina (2)'"_s });
    QTest::newRow("the home's names taken already")
        << Mutation([](JetCookbook &b) {
               b.group(2, u"Pretvorba"_s).source(2, u"(neznano)"_s).recipe(2, 9, 7, u"Sirota"_s);
           })
        << lines({ { K::RecipesWithoutType, 1 }, { K::RecipesWithoutSource, 1 } }) << recipes
        << QStringList({ u"1|'Juhe'|'Goveje juhe'|'Babica'|'Goveja juha'"_s,
               u"2|'Pretvorba (2)'|'Recepti brez podskupine'|'(neznano) (2)'|'Sirota'"_s });
    QTest::newRow("an empty place and an empty amount")
        << Mutation([](JetCookbook &b) {
               b.section(2, u"Drugi"_s, u"x"_s)
                   .link(2, 1, 2, QVariant())
                   .line(2, 2, 1, 1, QVariant());
           })
        << lines({ { K::EmptyNumbers, 2 } })
        << u"SELECT place FROM [RecipeSection] UNION ALL SELECT amount FROM [SectionIngredient]"_s
        << QStringList({ u"1"_s, u"0"_s, u"500"_s, u"0"_s });
}

void tst_conversion::repairs()
{
    QFETCH(Mutation, mutation);
    QFETCH(QStringList, repairs);
    QFETCH(QString, check);
    QFETCH(QStringList, result);
    JetCookbook book = JetCookbook::Small();
    mutation(book);
    QVERIFY(book.write(u"Jedilko.mdb"_s));

    const conversion::Report report = conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    QStringList made;
    for (const repairs::Repair &repair : report.repairs)
        made << repairs::Describe(repair);
    QCOMPARE(made, repairs);
    QCOMPARE(query(u"Nova.mdb"_s, check), result);
    QCOMPARE(one(u"Nova.mdb"_s, u"PRAGMA foreign_key_check"_s), QString());
    // Every recipe of the file is in the new one.
    QCOMPARE(query(u"Nova.mdb"_s, u"SELECT recipeID FROM [Recipe] ORDER BY 1"_s).size(),
        book.rows(JetCookbook::Recipe).size());
}

void tst_conversion::notACookbook_data()
{
    QTest::addColumn<QStringList>("leaveOut");
    QTest::addColumn<QString>("missing");
    QTest::newRow("one table") << QStringList({ u"Recipe"_s }) << u"»Recipe«"_s;
    QTest::newRow("two tables") << QStringList({ u"Unit"_s, u"SectionIngredient"_s })
                                << u"»Unit«, »SectionIngredient«"_s;
    QTest::newRow("a column") << QStringList({ u"Recipe.title"_s }) << u"»Recipe.title«"_s;
}

void tst_conversion::notACookbook()
{
    QFETCH(QStringList, leaveOut);
    QFETCH(QString, missing);
    QVERIFY(
        JetCookbook::Small().write(u"Jedilko.mdb"_s, JetWriter::Compression::Compressed, leaveOut));
    QCOMPARE(failureOf(u"Jedilko.mdb"_s, u"Nova.mdb"_s),
        u"Datoteka ni kuharska knjiga Jedilka za Windows: Jedilko.mdb\nManjka: "_s + missing
            + u'.');
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

void tst_conversion::aCorpusFileThatIsNoCookbook_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a food table") << u"fruit.mdb"_s;
    QTest::newRow("Northwind, Jet 3") << u"nwind.mdb"_s;
    QTest::newRow("ACE") << u"ASampleDatabase.accdb"_s;
}

void tst_conversion::aCorpusFileThatIsNoCookbook()
{
    REQUIRE_ACCESS_CORPUS(folder);
    QFETCH(QString, file);
    const QString failure = failureOf(folder + u'/' + file, u"Nova.mdb"_s);
    QVERIFY2(failure.startsWith(u"Datoteka ni kuharska knjiga Jedilka za Windows: "_s + folder
                 + u'/' + file
                 + u"\nManjka: »Group«, »Type«, »Source«, »Unit«, »Ingredient«, "
                   "»Recipe«, »Section«, »RecipeSection«, »SectionIngredient«."_s),
        qPrintable(failure));
    QVERIFY(FolderContents().isEmpty());
}

void tst_conversion::aDamagedFileWritesNothing()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    QFile file(u"Jedilko.mdb"_s);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(3 * 4096)); // the catalog's page is there, its rows are not
    file.close();
    QCOMPARE(failureOf(u"Jedilko.mdb"_s, u"Nova.mdb"_s),
        u"Datoteke ni mogoče prebrati kot zbirke podatkov Access (poškodovana ali neznane "
        "oblike): Jedilko.mdb"_s);
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

// The catalog and the tables' definitions are whole; the last data pages of the ingredient
// lines are zeros, as after a write that never reached the disk.
void tst_conversion::aFileCutShortWritesNothing()
{
    QVERIFY(JetCookbook::Generated(1000).write(u"Jedilko.mdb"_s));
    QFile file(u"Jedilko.mdb"_s);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    QMap<quint32, QList<qsizetype>> dataPages; // by the table that owns them
    for (qsizetype page = 0; page * 4096 < bytes.size(); ++page)
        if (bytes.at(page * 4096) == 1 && bytes.mid(page * 4096 + 4, 4) != "LVAL")
            dataPages[qFromLittleEndian<quint32>(bytes.constData() + page * 4096 + 4)] << page;
    const QList<qsizetype> &lines = dataPages.last(); // the last table written
    QVERIFY(lines.size() > 20);
    for (qsizetype i = lines.size() - 10; i < lines.size(); ++i)
        bytes.replace(lines.at(i) * 4096, 4096, QByteArray(4096, '\0'));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const QString failure = failureOf(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    QVERIFY2(failure.startsWith(u"Datoteka je poškodovana: v tabeli »SectionIngredient« je 6000 "
                                "vrstic, prebrati jih je mogoče "_s),
        qPrintable(failure));
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

// A memo whose stored length is damaged comes back from libmdb empty, without an error.
void tst_conversion::aMemoThatCannotBeReadWritesNothing()
{
    JetCookbook book = JetCookbook::Small();
    book.rows(JetCookbook::Section).first()[2] = QString(20'000, u'a');
    QVERIFY(book.write(u"Jedilko.mdb"_s, JetWriter::Compression::Plain));
    QFile file(u"Jedilko.mdb"_s);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The memo's header in its row: the length in bytes, then where its pages are.
    const char length[] = { '\x40', '\x9c', '\0', '\0' };
    const qsizetype at = bytes.indexOf(QByteArray(length, 4));
    QVERIFY(at > 0 && bytes.indexOf(QByteArray(length, 4), at + 1) < 0);
    qToLittleEndian<quint32>(0x3FFFFFFF, bytes.data() + at);
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(failureOf(u"Jedilko.mdb"_s, u"Nova.mdb"_s),
        u"Datoteka je poškodovana: v tabeli »Section« je besedilo, ki ga ni mogoče prebrati "
        "celega."_s);
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

void tst_conversion::aCancelLeavesNothing_data()
{
    QTest::addColumn<int>("cancelAt"); // the call of the progress that answers false
    QTest::newRow("at once") << 1;
    QTest::newRow("while reading") << 3;
    QTest::newRow("while writing") << 8;
    QTest::newRow("when complete") << -1;
}

void tst_conversion::aCancelLeavesNothing()
{
    QFETCH(int, cancelAt);
    QVERIFY(JetCookbook::Generated(1000).write(u"Jedilko.mdb"_s));
    int calls = 0;
    qint64 lastDone = -1;
    qint64 total = 0;
    try {
        conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s, [&](qint64 done, qint64 all) {
            ++calls;
            lastDone = done;
            total = all;
            return cancelAt < 0 ? done < all : calls < cancelAt;
        });
        QFAIL("the conversion went on");
    } catch (const conversion::Cancelled &) { }
    QVERIFY(cancelAt < 0 ? lastDone == total : calls == cancelAt);
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

void tst_conversion::aFailedWriteLeavesNothing()
{
    JetCookbook book = JetCookbook::Small();
    book.group(1, u"Isti ključ"_s);
    QVERIFY(book.write(u"Jedilko.mdb"_s));
    const QString failure = failureOf(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    QVERIFY2(failure.contains(u"UNIQUE constraint failed: Group.groupID"_s), qPrintable(failure));
    QCOMPARE(FolderContents(), QStringList({ u"Jedilko.mdb"_s }));
}

void tst_conversion::anExistingFileIsNeverReplaced()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    QFile existing(u"Nova.mdb"_s);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("moje");
    existing.close();
    QCOMPARE(
        failureOf(u"Jedilko.mdb"_s, u"Nova.mdb"_s), u"Datoteka ali mapa že obstaja: Nova.mdb"_s);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("moje"));
}

// A conversion killed with kill -9 leaves its hidden files and its lock; the next conversion into
// the folder clears them, but not those of a conversion that still runs, nor anyone else's.
void tst_conversion::aKilledConversionIsClearedByTheNext()
{
    QVERIFY(JetCookbook::Small().write(u"Jedilko.mdb"_s));
    const auto touch = [](const QString &name) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    const QString killed = u"0123456789ab"_s;
    const QStringList killedFiles { u".Nova.mdb.pretvorba-"_s + killed,
        u".Nova.mdb.pretvorba-"_s + killed + u"-journal"_s,
        u"..Nova.mdb.pretvorba-"_s + killed + u".aB3xYz"_s };
    for (const QString &name : killedFiles)
        QVERIFY(touch(name));
    // The lock as its owner left it, naming a process that is gone.
    QByteArray lockText;
    {
        QLockFile probe(u"probe.lock"_s);
        QVERIFY(probe.tryLock(0));
        QFile written(u"probe.lock"_s);
        QVERIFY(written.open(QIODevice::ReadOnly));
        lockText = written.readAll();
    }
    lockText = "4194305" + lockText.mid(lockText.indexOf('\n'));
    QFile deadLock(u".pretvorba-"_s + killed + u".lock"_s);
    QVERIFY(deadLock.open(QIODevice::WriteOnly));
    deadLock.write(lockText);
    deadLock.close();
    // A lock left alone, without files.
    QFile lonelyLock(u".pretvorba-00000000beef.lock"_s);
    QVERIFY(lonelyLock.open(QIODevice::WriteOnly));
    lonelyLock.write(lockText);
    lonelyLock.close();

    const QString running = u"fedcba987654"_s;
    QLockFile runningLock(u".pretvorba-"_s + running + u".lock"_s);
    runningLock.setStaleLockTime(0);
    QVERIFY(runningLock.tryLock(0));
    const QStringList kept { u".Nova.mdb.pretvorba-"_s + running,
        u".Nova.mdb.pretvorba-"_s + running + u"-journal"_s, u".Nova.mdb.aB3xYz"_s,
        u"Nova.mdb.pretvorba-"_s + killed, u".Nova.mdb.pretvorba-0123"_s };
    for (const QString &name : kept)
        QVERIFY(touch(name));

    conversion::Convert(u"Jedilko.mdb"_s, u"Druga.mdb"_s);
    QStringList expected = kept;
    expected << u"Jedilko.mdb"_s << u"Druga.mdb"_s << runningLock.fileName();
    expected.sort();
    QStringList contents = FolderContents();
    contents.sort();
    QCOMPARE(contents.join(u", "_s), expected.join(u", "_s));
}

void tst_conversion::convertedName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::newRow("free") << QStringList() << u"Jedilko (pretvorjeno).mdb"_s;
    QTest::newRow("taken once") << QStringList({ u"Jedilko (pretvorjeno).mdb"_s })
                                << u"Jedilko (pretvorjeno 2).mdb"_s;
    QTest::newRow("taken twice") << QStringList(
        { u"Jedilko (pretvorjeno).mdb"_s, u"Jedilko (pretvorjeno 2).mdb"_s })
                                 << u"Jedilko (pretvorjeno 3).mdb"_s;
}

void tst_conversion::convertedName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    for (const QString &file : existing) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(conversion::ConvertedName(u"Jedilko.mdb"_s), QDir::current().absoluteFilePath(name));
}

void tst_conversion::manyRecipes()
{
    const JetCookbook book = JetCookbook::Generated(10'000);
    QVERIFY(book.write(u"Jedilko.mdb"_s));
    qint64 last = -1;
    bool forward = true;
    const conversion::Report report
        = conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s, [&](qint64 done, qint64 total) {
              forward = forward && done >= last && done <= total;
              last = done;
              return true;
          });
    QVERIFY(forward);
    QVERIFY(report.repairs.isEmpty());
    QCOMPARE(report.tables.at(5).rows, 10'000);
    QCOMPARE(report.tables.at(8).rows, 60'000);
    QCOMPARE(one(u"Nova.mdb"_s, u"SELECT count(*) FROM [SectionIngredient]"_s), u"60000"_s);
    QCOMPARE(one(u"Nova.mdb"_s, u"SELECT title FROM [Recipe] WHERE recipeID = 10000"_s),
        u"'Recept št. 10000'"_s);
    QCOMPARE(one(u"Nova.mdb"_s, u"PRAGMA integrity_check"_s), u"'ok'"_s);
}

QTEST_GUILESS_MAIN(tst_conversion)
#include "tst_conversion.moc"
