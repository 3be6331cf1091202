#include "Corpus.h"
#include "JetCookbook.h"
#include "access/Conversion.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "display/modDisplay.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

void openCookbook(const QString &path)
{
    Settings settings;
    settings.DatabaseName = path;
    CurrentSettings() = settings;
    modDatabase::OpenConnection();
    QVERIFY2(modDatabase::IsConnectionOpen(), qPrintable(modDatabase::LastConnectionError()));
}

// Every page of the cookbook, keyed by its node: "G1", "T3", "R17".
QMap<QString, QString> allPages(const QString &path)
{
    openCookbook(path);
    QMap<QString, QString> pages;
    Recordset rs = modDatabase::GetRecordset(u"SELECT groupID FROM [Group]"_s);
    for (; !rs.isEOF(); rs.moveNext())
        pages[u"G"_s + rs.field(0).toString()] = modDisplay::GroupPage(rs.field(0).toLongLong());
    rs = modDatabase::GetRecordset(u"SELECT typeID FROM [Type]"_s);
    for (; !rs.isEOF(); rs.moveNext())
        pages[u"T"_s + rs.field(0).toString()] = modDisplay::TypePage(rs.field(0).toLongLong());
    rs = modDatabase::GetRecordset(u"SELECT recipeID FROM [Recipe]"_s);
    for (; !rs.isEOF(); rs.moveNext())
        pages[u"R"_s + rs.field(0).toString()] = modDisplay::RecipePage(rs.field(0).toLongLong());
    modDatabase::CloseConnection();
    return pages;
}

} // namespace

// The program shows every page of a converted cookbook as the tables of the original say.
class tst_convertedPages : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup()
    {
        modDatabase::CloseConnection();
        m_folders.reset();
    }

    void theSampleCookbooksPagesAreTheSame();
    void aRecipeWithALongMemoShowsItWhole();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void tst_convertedPages::theSampleCookbooksPagesAreTheSame()
{
    REQUIRE_ACCESS_CORPUS(folder);
    {
        QFile dump(folder + u"/cookbooks/sample.expected.sql"_s);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open("expected.db", &db), SQLITE_OK);
        QCOMPARE(
            sqlite3_exec(db, dump.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    conversion::Convert(folder + u"/cookbooks/sample.mdb"_s, u"Vzorec.mdb"_s);
    const QMap<QString, QString> expected = allPages(u"expected.db"_s);
    QCOMPARE(expected.size(), 4 + 11 + 20);
    const QMap<QString, QString> converted = allPages(u"Vzorec.mdb"_s);
    QCOMPARE(converted.keys(), expected.keys());
    for (const QString &node : expected.keys())
        QCOMPARE(converted.value(node), expected.value(node));
}

void tst_convertedPages::aRecipeWithALongMemoShowsItWhole()
{
    QString memo;
    for (int n = 1; memo.size() < 20'000; ++n)
        memo += u"Korak "_s + QString::number(n) + u": mešamo, da se zgosti.\r\n"_s;
    JetCookbook book = JetCookbook::Small();
    book.rows(JetCookbook::Section).first()[2] = memo;
    QVERIFY(book.write(u"Jedilko.mdb"_s));
    conversion::Convert(u"Jedilko.mdb"_s, u"Nova.mdb"_s);
    openCookbook(u"Nova.mdb"_s);
    const QString page = modDisplay::RecipePage(1);
    QVERIFY(page.contains(u"Goveja juha"_s));
    QVERIFY(page.contains(u"Korak 1: mešamo, da se zgosti."_s));
    const QString lastStep = memo.trimmed().section(u"\r\n"_s, -1);
    QVERIFY2(page.contains(lastStep), qPrintable(lastStep));
}

QTEST_GUILESS_MAIN(tst_convertedPages)
#include "tst_convertedPages.moc"
