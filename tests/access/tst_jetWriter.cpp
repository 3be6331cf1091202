#include "MdbTools.h"
#include "access/MdbDatabase.h"
#include "support/JetWriter.h"
#include "support/TestFolders.h"

#include <QJsonValue>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using Type = JetWriter::Type;
using Compression = JetWriter::Compression;

// The test files' writer is trusted only as far as mdbtools' own programs read back what it wrote.
class tst_jetWriter : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup() { m_folders.reset(); }

    void mdbToolsListAndDescribeTheTables();
    void mdbToolsReadEveryValue_data();
    void mdbToolsReadEveryValue();
    void aLongMemoIsWholeInMdbExport();
    void manyRowsSpanManyPages();
    void aJet3FileHoldsWindows1250();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_jetWriter::mdbToolsListAndDescribeTheTables()
{
    JetWriter file;
    file.addTable(u"Unit"_s,
        { { u"unitID"_s, Type::Long }, { u"name"_s, Type::Text },
            { u"description"_s, Type::Memo } },
        { { 1, u"g"_s, u"gram"_s } });
    file.addTable(u"RecipeSection"_s,
        { { u"recipeSectionID"_s, Type::Long }, { u"recipeID"_s, Type::Long },
            { u"sectionID"_s, Type::Long }, { u"place"_s, Type::Integer } },
        {});
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    QCOMPARE(mdbtools::Tables(u"Jedilko.mdb"_s), QStringList({ u"Unit"_s, u"RecipeSection"_s }));
    const QString schema = mdbtools::Schema(u"Jedilko.mdb"_s);
    QVERIFY2(schema.contains(u"[unitID]\t\t\tLong Integer"_s), qPrintable(schema));
    QVERIFY2(schema.contains(u"[name]\t\t\tText (50)"_s), qPrintable(schema));
    QVERIFY2(schema.contains(u"[description]\t\t\tMemo/Hyperlink"_s), qPrintable(schema));
    QVERIFY2(schema.contains(u"[place]\t\t\tInteger"_s), qPrintable(schema));
}

void tst_jetWriter::mdbToolsReadEveryValue_data()
{
    QTest::addColumn<int>("compression");
    QTest::newRow("compressed") << int(Compression::Compressed);
    QTest::newRow("plain UTF-16") << int(Compression::Plain);
}

void tst_jetWriter::mdbToolsReadEveryValue()
{
    QFETCH(int, compression);
    const auto how = Compression(compression);
    const QList<QVariantList> rows {
        { 1, u"Čebulna juha"_s, u"Čebulo narežemo.\r\nPražimo jo počasi."_s, 4 },
        { 7, u"žganci"_s, QVariant(), -2 },
        { 8, u"ščepec soli in žlica olja"_s, QString(200, u'š'), 32767 },
        { 12, u"plain ascii"_s, u"Kratko."_s, QVariant() },
        { 40, u"ÄÖÜ äöü é"_s, QString(QString(3000, u'x') + u"konec"_s), 0 },
    };
    JetWriter file;
    file.addTable(u"Things"_s,
        { { u"thingID"_s, Type::Long }, { u"name"_s, Type::Text, how },
            { u"notes"_s, Type::Memo, how }, { u"amount"_s, Type::Integer } },
        rows);
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    const QList<QJsonObject> shown = mdbtools::Rows(u"Jedilko.mdb"_s, u"Things"_s);
    QCOMPARE(shown.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(shown.at(i).value(u"thingID"_s).toInt(), rows.at(i).at(0).toInt());
        QCOMPARE(shown.at(i).value(u"name"_s).toString(), rows.at(i).at(1).toString());
        QCOMPARE(shown.at(i).value(u"notes"_s).toString(), rows.at(i).at(2).toString());
        QCOMPARE(shown.at(i).contains(u"amount"_s), !rows.at(i).at(3).isNull());
        QCOMPARE(shown.at(i).value(u"amount"_s).toInt(), rows.at(i).at(3).toInt());
    }
}

// libmdb's default bind size would cut this; mdb-export reads with a bigger one.
void tst_jetWriter::aLongMemoIsWholeInMdbExport()
{
    QString memo;
    while (memo.size() < 20'000)
        memo += u"Vrstica z ločenimi črkami: č š ž.\r\n"_s;
    memo.truncate(20'000);
    JetWriter file;
    file.addTable(u"Section"_s,
        { { u"sectionID"_s, Type::Long }, { u"instructions"_s, Type::Memo } }, { { 1, memo } });
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    QProcess exporter;
    exporter.start(u"mdb-export"_s, { u"-H"_s, u"-q"_s, u"'"_s, u"Jedilko.mdb"_s, u"Section"_s });
    QVERIFY(exporter.waitForFinished(60'000));
    QCOMPARE(QString::fromUtf8(exporter.readAllStandardOutput()), u"1,'"_s + memo + u"'\n"_s);
}

void tst_jetWriter::manyRowsSpanManyPages()
{
    // Enough rows that the pages no longer fit the map inside the table's usage row.
    QList<QVariantList> rows;
    for (int i = 1; i <= 60'000; ++i)
        rows << QVariantList { i, i % 97, i % 13, i % 1000, 1 + i % 5 };
    JetWriter file;
    file.addTable(u"SectionIngredient"_s,
        { { u"sectionIngredientID"_s, Type::Long }, { u"sectionID"_s, Type::Long },
            { u"ingredientID"_s, Type::Long }, { u"unitID"_s, Type::Long },
            { u"amount"_s, Type::Integer } },
        rows);
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    const QList<QJsonObject> shown = mdbtools::Rows(u"Jedilko.mdb"_s, u"SectionIngredient"_s);
    QCOMPARE(shown.size(), rows.size());
    QCOMPARE(shown.first().value(u"sectionIngredientID"_s).toInt(), 1);
    QCOMPARE(shown.last().value(u"sectionIngredientID"_s).toInt(), 60'000);
    QCOMPARE(shown.at(30'000).value(u"unitID"_s).toInt(), 30'001 % 1000);
}

void tst_jetWriter::aJet3FileHoldsWindows1250()
{
    QString longMemo;
    while (longMemo.size() < 5000)
        longMemo += u"Šampinjone očistimo in narežemo; čebulo prepražimo.\r\n"_s;
    const QList<QVariantList> rows {
        { 1, u"Čebula"_s, u"Žličnik"_s, 3 },
        { 2, u"šopek"_s, QVariant(), 12 },
        { 9, u"plain"_s, longMemo, -1 },
    };
    JetWriter file(JetWriter::Format::Jet3);
    file.addTable(u"Unit"_s,
        { { u"unitID"_s, Type::Long }, { u"name"_s, Type::Text }, { u"description"_s, Type::Memo },
            { u"amount"_s, Type::Integer } },
        rows);
    QVERIFY(file.write(u"Jedilko.mdb"_s));
    QProcess version;
    version.start(u"mdb-ver"_s, { u"Jedilko.mdb"_s });
    QVERIFY(version.waitForFinished(60'000));
    QCOMPARE(version.readAllStandardOutput(), QByteArray("JET3\n"));
    QCOMPARE(mdbtools::Tables(u"Jedilko.mdb"_s), QStringList({ u"Unit"_s }));
    const QList<QJsonObject> shown = mdbtools::Rows(u"Jedilko.mdb"_s, u"Unit"_s);
    QCOMPARE(shown.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(shown.at(i).value(u"unitID"_s).toInt(), rows.at(i).at(0).toInt());
        QCOMPARE(shown.at(i).value(u"name"_s).toString(), rows.at(i).at(1).toString());
        QCOMPARE(shown.at(i).value(u"description"_s).toString(), rows.at(i).at(2).toString());
        QCOMPARE(shown.at(i).value(u"amount"_s).toInt(), rows.at(i).at(3).toInt());
    }
}

QTEST_GUILESS_MAIN(tst_jetWriter)
#include "tst_jetWriter.moc"
