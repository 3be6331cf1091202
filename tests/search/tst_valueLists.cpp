// The search window's value lists on a generated cookbook: for every field and every filter a
// user may type, the list shows exactly the rows of the field's statement, in their order, after
// each letter, after a letter taken back and after a field change.

#include "SearchWindow.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "data/modDatabase.h"
#include "search/SearchStatement.h"
#include "search/frmFind.h"
#include "support/Cookbook.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace searchStatement;
using namespace searchWindow;

namespace {

QStringList StatementTexts(Field field, const QString &filter)
{
    const Statement statement = AvailableStatement(field, modGeneral::RemoveQuotes(filter));
    QStringList texts;
    for (Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params); !rs.isEOF();
         rs.moveNext())
        texts.append(modDatabase::NullToStr(rs.field(0)));
    return texts;
}

} // namespace

class tst_valueLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameAsTheStatement_data();
    void sameAsTheStatement();
    void sameUnderSqliteOrder_data();
    void sameUnderSqliteOrder();

private:
    void compare(int field, const QString &filter);

    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
};

void tst_valueLists::initTestCase()
{
    m_folders = std::make_unique<TestFolders>();
    m_path = m_folders->workDir() + u"/generated.mdb"_s;
    const QString &path = m_path;
    QProcess tool;
    tool.start(QStringLiteral(JEDILKO_DB_PATH),
        { u"generate"_s, path, u"--recipes"_s, u"3000"_s, u"--seed"_s, u"5"_s });
    QVERIFY(tool.waitForFinished(120'000));
    QCOMPARE(tool.exitCode(), 0);
    // Texts that are one value under the Slovenian order but not to LIKE: a letter written as a
    // base letter and a combining caron matches no filter with "č" or "š". Where a filter picks
    // some of them, the value shown is the first matching row's.
    Cookbook db(path);
    for (const QString &sql : {
             u"UPDATE [Recipe] SET title = upper((SELECT title FROM [Recipe] WHERE "
             "recipeID = 40)) WHERE recipeID IN (7, 90)"_s,
             u"UPDATE [Recipe] SET title = lower((SELECT title FROM [Recipe] WHERE "
             "recipeID = 40)) WHERE recipeID = 3"_s,
             u"UPDATE [Recipe] SET title = 'Pec' || char(780) || 'enka po domače' "
             "WHERE recipeID = 11"_s,
             u"UPDATE [Recipe] SET title = 'PEČENKA PO DOMAČE' WHERE recipeID = 12"_s,
             u"UPDATE [Recipe] SET title = 'Pečenka po domače' WHERE recipeID = 13"_s,
             u"UPDATE [Recipe] SET title = 'S' || char(780) || 'c' || char(780) || 'uka v omaki' "
             "WHERE recipeID = 50"_s,
             u"UPDATE [Recipe] SET title = 'Ščuka v omaki' WHERE recipeID = 2995"_s,
             u"UPDATE [Section] SET title = upper(title) WHERE sectionID % 7 = 0"_s,
             u"UPDATE [Section] SET title = 'Z' || char(780) || 'li' || char(269) || 'niki' "
             "WHERE sectionID = 4"_s,
             u"UPDATE [Section] SET title = 'Žličniki' WHERE sectionID IN (9, 5)"_s,
             u"INSERT INTO [Ingredient] (name) VALUES ('s' || char(780) || 'alotka'), "
             "('ŠALOTKA'), ('Šalotka')"_s,
             u"INSERT INTO [Type] (groupID, name) SELECT groupID, upper(name) FROM [Type] "
             "WHERE typeID % 5 = 0"_s,
             u"INSERT INTO [Group] (name) VALUES ('Babičine ''ta prave'' jedi')"_s,
         })
        db.exec(sql);
    UseDatabase(*m_folders, path);
}

void tst_valueLists::cleanupTestCase()
{
    modDatabase::CloseConnection();
    m_folders.reset();
}

void tst_valueLists::sameAsTheStatement_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("filter");
    const QStringList filters = { QString(), u"a"_s, u"K"_s, u"ko"_s, u"č"_s, u"Č"_s, u"š"_s,
        u"Š"_s, u"ž"_s, u"Ž"_s, u"pečenka"_s, u"šču"_s, u"ALOT"_s, u"%"_s, u"_"_s, u"a%e"_s,
        u"_r"_s, u"'"_s, u"'ta p"_s, u" "_s, u"qqq"_s };
    for (int field = 0; field < kFieldCount; ++field)
        for (const QString &filter : filters)
            QTest::addRow("field %d, \"%s\"", field, qPrintable(filter)) << field << filter;
}

void tst_valueLists::sameAsTheStatement()
{
    QFETCH(int, field);
    QFETCH(QString, filter);
    compare(field, filter);
}

void tst_valueLists::sameUnderSqliteOrder_data()
{
    sameAsTheStatement_data();
}

// A file whose own index sorts by SQLite's NOCASE keeps that order on the program's connection:
// the values read ahead follow it too.
void tst_valueLists::sameUnderSqliteOrder()
{
    QFETCH(int, field);
    QFETCH(QString, filter);
    const QString copy = m_folders->workDir() + u"/sqlite-order.mdb"_s;
    if (!QFile::exists(copy)) {
        QVERIFY(QFile::copy(m_path, copy));
        Cookbook(copy).exec(u"CREATE INDEX UnitName ON [Unit] (name COLLATE NOCASE)"_s);
    }
    UseDatabase(*m_folders, copy);
    const auto back = qScopeGuard([&] { UseDatabase(*m_folders, m_path); });
    compare(field, filter);
}

void tst_valueLists::compare(int field, const QString &filter)
{
    frmFind window;
    window.show();
    ListView &available = *Find<ListView>(window, u"lstAvailable"_s);
    auto *box = Find<TextBox>(window, u"txtFilter"_s);
    PickField(window, field);
    TypeText(box, filter);
    QCOMPARE(Texts(available), StatementTexts(Field(field), filter));
    // Another field and back, the filter kept.
    PickField(window, field == 0 ? 1 : 0);
    QCOMPARE(Texts(available), StatementTexts(Field(field == 0 ? 1 : 0), filter));
    PickField(window, field);
    QCOMPARE(Texts(available), StatementTexts(Field(field), filter));
    if (!box->text().isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(Texts(available), StatementTexts(Field(field), box->text()));
    }
}

QTEST_MAIN(tst_valueLists)
#include "tst_valueLists.moc"
