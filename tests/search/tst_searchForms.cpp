// The search statement reaches the recipes from the small tables (names, titles) through the key
// indexes. Random criteria on a generated cookbook must give exactly the rows, in exactly the
// order, of the plain form that joins every row and tests it, through the program's connection;
// the value lists the same values as the plain DISTINCT over the column.

#include "data/modDatabase.h"
#include "search/SearchStatement.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace searchStatement;

namespace {

const QString kSelect = u"SELECT [Recipe].[title], [Recipe].[recipeID], [Group].[name] AS "
                        "[groupName], [Type].[name] AS [typeName] FROM ([Recipe] INNER JOIN "
                        "[Type] ON [Recipe].[typeID] = [Type].[typeID]) INNER JOIN [Group] ON "
                        "[Type].[groupID] = [Group].[groupID]"_s;
const QString kSectionJoin = u"[Recipe].[recipeID] IN (SELECT DISTINCT [RecipeSection].[recipeID] "
                             "FROM [Section] INNER JOIN [RecipeSection] ON [Section].[sectionID] = "
                             "[RecipeSection].[sectionID] WHERE "_s;
const QString kIngredientJoin
    = u"[Recipe].[recipeID] IN (SELECT DISTINCT [RecipeSection].[recipeID] FROM "
      "([SectionIngredient] INNER JOIN [RecipeSection] ON [SectionIngredient].[sectionID] = "
      "[RecipeSection].[sectionID]) INNER JOIN [Ingredient] ON [SectionIngredient].[ingredientID] "
      "= [Ingredient].[ingredientID] WHERE "_s;

// The plain form: every field tested on the joined rows, the other tables joined in whole.
Statement Joined(const Criteria &criteria)
{
    const QString tests[kFieldCount] = { u"[Group].[name] LIKE ?"_s, u"[Type].[name] LIKE ?"_s,
        u"[title] LIKE ?"_s, kSectionJoin + u"[Section].[title] LIKE ?)"_s,
        kIngredientJoin + u"[Ingredient].[name] LIKE ?)"_s,
        kSectionJoin + u"[Section].[instructions] LIKE ?)"_s };
    const QString columns[]
        = { u"[title]"_s, u"[Recipe].[recipeID]"_s, u"[Group].[name]"_s, u"[Type].[name]"_s };
    Statement statement { kSelect, {} };
    QStringList conditions;
    for (int field = 0; field < kFieldCount; ++field) {
        const FieldCriteria &values = criteria.fields.at(field);
        QStringList valueTests;
        for (const QString &value : values.values) {
            valueTests.append(u'(' + tests[field] + u')');
            statement.params.append(QString(u'%' + value + u'%'));
        }
        if (!valueTests.isEmpty())
            conditions.append(
                u'(' + valueTests.join(u' ' + GetOperator(values.mode) + u' ') + u')');
    }
    if (!conditions.isEmpty())
        statement.sql
            += u" WHERE "_s + conditions.join(u' ' + GetOperator(criteria.condition) + u' ');
    statement.sql += u" ORDER BY "_s + columns[std::abs(criteria.sortState) - 1]
        + (criteria.sortState > 0 ? u" ASC"_s : u" DESC"_s) + u", [Recipe].[recipeID];"_s;
    return statement;
}

QStringList Rows(const Statement &statement)
{
    QStringList rows;
    for (Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params); !rs.isEOF();
         rs.moveNext()) {
        QStringList row;
        for (int column = 0; column < 4; ++column)
            row.append(rs.field(column).toString());
        rows.append(row.join(u'|'));
    }
    return rows;
}

QStringList Texts(const Statement &statement)
{
    QStringList texts;
    for (Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params); !rs.isEOF();
         rs.moveNext())
        texts.append(rs.field(0).toString());
    return texts;
}

} // namespace

class tst_searchForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomCriteria_data();
    void randomCriteria();
    void valueLists_data();
    void valueLists();

private:
    // A piece of a text the field's table holds, sometimes in capitals, sometimes a wildcard.
    QString ValueFor(int field, QRandomGenerator &random) const;

    std::unique_ptr<TestFolders> m_folders;
    std::array<QStringList, kFieldCount> m_texts;
};

void tst_searchForms::initTestCase()
{
    m_folders = std::make_unique<TestFolders>();
    const QString path = m_folders->workDir() + u"/generated.mdb"_s;
    QProcess tool;
    tool.start(QStringLiteral(JEDILKO_DB_PATH),
        { u"generate"_s, path, u"--recipes"_s, u"3000"_s, u"--seed"_s, u"5"_s });
    QVERIFY(tool.waitForFinished(120'000));
    QCOMPARE(tool.exitCode(), 0);
    {
        // Titles that differ only in letter case are one value, the one of the first row.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"variants"_s);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &sql :
            { u"UPDATE [Recipe] SET title = upper((SELECT title FROM [Recipe] WHERE "
              "recipeID = 40)) WHERE recipeID IN (7, 90)"_s,
                u"UPDATE [Recipe] SET title = lower((SELECT title FROM [Recipe] WHERE "
                "recipeID = 40)) WHERE recipeID = 3"_s,
                u"UPDATE [Section] SET title = upper(title) WHERE sectionID % 7 = 0"_s })
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"variants"_s);
    UseDatabase(*m_folders, path);
    m_texts = { Texts({ u"SELECT name FROM [Group];"_s, {} }),
        Texts({ u"SELECT name FROM [Type];"_s, {} }),
        Texts({ u"SELECT title FROM [Recipe] WHERE recipeID % 50 = 0;"_s, {} }),
        Texts({ u"SELECT title FROM [Section] WHERE title IS NOT NULL AND sectionID % 20 = 0;"_s,
            {} }),
        Texts({ u"SELECT name FROM [Ingredient];"_s, {} }),
        Texts({ u"SELECT instructions FROM [Section] WHERE sectionID % 100 = 0;"_s, {} }) };
    for (const QStringList &texts : m_texts)
        QVERIFY(!texts.isEmpty());
}

void tst_searchForms::cleanupTestCase()
{
    modDatabase::CloseConnection();
    m_folders.reset();
}

QString tst_searchForms::ValueFor(int field, QRandomGenerator &random) const
{
    switch (random.bounded(12)) {
    case 0:
        return {};
    case 1:
        return u"a%e"_s;
    case 2:
        return u"_r"_s;
    default:
        break;
    }
    const QStringList &texts = m_texts.at(field);
    const QString text = texts.at(random.bounded(int(texts.size())));
    const int length = std::min(int(text.size()), 2 + int(random.bounded(5)));
    const QString piece = text.mid(random.bounded(int(text.size()) - length + 1), length);
    return random.bounded(4) == 0 ? piece.toUpper() : piece;
}

void tst_searchForms::randomCriteria_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 120; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void tst_searchForms::randomCriteria()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    Criteria criteria;
    const int fields = 1 + random.bounded(3);
    for (int i = 0; i < fields; ++i) {
        const int field = random.bounded(kFieldCount);
        FieldCriteria &values = criteria.fields.at(field);
        values.mode = random.bounded(2);
        const int count = 1 + random.bounded(2);
        for (int v = 0; v < count; ++v)
            values.values.append(ValueFor(field, random));
    }
    criteria.condition = random.bounded(2);
    criteria.sortState = qint16((1 + random.bounded(4)) * (random.bounded(2) ? 1 : -1));
    const QStringList expected = Rows(Joined(criteria));
    const QStringList found = Rows(GenerateStatement(criteria));
    QCOMPARE(found.size(), expected.size());
    QCOMPARE(found, expected);
}

void tst_searchForms::valueLists_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<quint32>("seed");
    for (const int field : { fldGroup, fldType, fldRecipeTitle, fldSectionTitle, fldIngredient })
        for (quint32 seed = 1; seed <= 12; ++seed)
            QTest::addRow("field %d, seed %u", field, seed) << field << seed;
}

void tst_searchForms::valueLists()
{
    QFETCH(int, field);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // The first seed lists every value.
    const QString filter = seed == 1 ? QString() : ValueFor(field, random);
    const QString column = field == fldGroup || field == fldType || field == fldIngredient
        ? u"[name]"_s
        : u"[title]"_s;
    const QString tables[]
        = { u"[Group]"_s, u"[Type]"_s, u"[Recipe]"_s, u"[Section]"_s, u"[Ingredient]"_s };
    const Statement plain { u"SELECT DISTINCT %1 FROM %2 WHERE %1 LIKE ? ORDER BY %1;"_s.arg(
                                column, tables[field]),
        { u"%%1%"_s.arg(filter) } };
    const QStringList expected = Texts(plain);
    QCOMPARE(Texts(AvailableStatement(Field(field), filter)), expected);
}

QTEST_GUILESS_MAIN(tst_searchForms)
#include "tst_searchForms.moc"
