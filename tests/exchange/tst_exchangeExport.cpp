#include "StoredRecipes.h"
#include "core/Errors.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "exchange/RecipeDraftStore.h"
#include "exchange/RecipeExport.h"
#include "exchange/RecipeReader.h"
#include "support/Cookbook.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace exchange;

namespace {

QJsonArray Parsed(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    [&] { QCOMPARE(error.error, QJsonParseError::NoError); }();
    return document.array();
}

QStringList Titles(const QJsonArray &recipes)
{
    QStringList titles;
    for (const QJsonValue &recipe : recipes)
        titles.append(recipe.toObject().value(u"name"_s).toString());
    return titles;
}

} // namespace

class tst_exchangeExport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        m_path = m_folders->makeDatabase();
        Cookbook cookbook(m_path);
        const qint64 sweets = cookbook.group(u"Sladice"_s);
        m_cakes = cookbook.type(sweets, u"Torte"_s);
        const qint64 biscuits = cookbook.type(sweets, u"Piškoti"_s);
        m_soups = cookbook.group(u"Juhe"_s);
        const qint64 clear = cookbook.type(m_soups, u"Bistre juhe"_s);
        const qint64 source = cookbook.source(u"Babica"_s);
        m_cake = cookbook.recipe(m_cakes, source, u"Sacher torta"_s);
        const qint64 batter
            = cookbook.section(m_cake, 1, u"Biskvit"_s, u"Stepemo.\r\n\r\nPečemo."_s);
        cookbook.line(batter, 6, u"kos"_s, u"jajce"_s);
        cookbook.line(batter, 150, u"g"_s, u"temna čokolada"_s);
        const qint64 glaze
            = cookbook.section(m_cake, 2, u"Glazura"_s, u"Prelijemo <b>vroče</b>."_s);
        cookbook.line(glaze, 2, u"zvrhana žlica"_s, u"sladkor v prahu"_s);
        const qint64 soup = cookbook.recipe(clear, source, u"Goveja juha"_s);
        cookbook.line(
            cookbook.section(soup, 1, {}, u"Kuhamo \"dolgo\"."_s), 1, u"kg"_s, u"govedina"_s);
        cookbook.section(cookbook.recipe(biscuits, source, u"Medenjaki"_s), 1, {}, u" "_s);
        UseDatabase(*m_folders, m_path);
    }

    void cleanup() { m_folders.reset(); }

    // A list of schema.org Recipe objects: sections as HowToSections with their titles, each
    // line as text and as a supply with its parts, the source as the publisher.
    void writesSchemaOrgRecipes()
    {
        const QJsonArray recipes = Parsed(WriteRecipes(ExportScope::Recipe, m_cake));
        QCOMPARE(recipes.size(), 1);
        const QJsonObject cake = recipes.first().toObject();
        QCOMPARE(cake.value(u"@context"_s).toString(), u"https://schema.org"_s);
        QCOMPARE(cake.value(u"@type"_s).toString(), u"Recipe"_s);
        QCOMPARE(cake.value(u"name"_s).toString(), u"Sacher torta"_s);
        QCOMPARE(cake.value(u"publisher"_s).toObject().value(u"name"_s).toString(), u"Babica"_s);
        QCOMPARE(cake.value(u"recipeIngredient"_s).toVariant().toStringList(),
            QStringList({ u"Biskvit:"_s, u"6 kos jajce"_s, u"150 g temna čokolada"_s, u"Glazura:"_s,
                u"2 zvrhana žlica sladkor v prahu"_s }));
        const QJsonObject supply = cake.value(u"supply"_s).toArray().at(2).toObject();
        QCOMPARE(supply.value(u"name"_s).toString(), u"sladkor v prahu"_s);
        QCOMPARE(supply.value(u"requiredQuantity"_s).toObject().value(u"value"_s).toInt(), 2);
        QCOMPARE(supply.value(u"requiredQuantity"_s).toObject().value(u"unitText"_s).toString(),
            u"zvrhana žlica"_s);
        const QJsonArray sections = cake.value(u"recipeInstructions"_s).toArray();
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).toObject().value(u"@type"_s).toString(), u"HowToSection"_s);
        QCOMPARE(sections.at(0).toObject().value(u"name"_s).toString(), u"Biskvit"_s);
        QCOMPARE(sections.at(1)
                     .toObject()
                     .value(u"itemListElement"_s)
                     .toArray()
                     .first()
                     .toObject()
                     .value(u"text"_s)
                     .toString(),
            u"Prelijemo <b>vroče</b>."_s);
    }

    void writesTheChosenRecipes_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("which"); // "cakes", "soups", "cake", "all"
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("recipe") << int(ExportScope::Recipe) << u"cake"_s
                                << QStringList { u"Sacher torta"_s };
        QTest::newRow("subgroup") << int(ExportScope::Type) << u"cakes"_s
                                  << QStringList { u"Sacher torta"_s };
        QTest::newRow("group") << int(ExportScope::Group) << u"soups"_s
                               << QStringList { u"Goveja juha"_s };
        QTest::newRow("cookbook") << int(ExportScope::All) << QString()
                                  << QStringList { u"Goveja juha"_s, u"Medenjaki"_s,
                                         u"Sacher torta"_s };
    }

    void writesTheChosenRecipes()
    {
        QFETCH(int, scope);
        QFETCH(QString, which);
        QFETCH(QStringList, titles);
        const qint64 id = which == u"cake"_s ? m_cake
            : which == u"cakes"_s            ? m_cakes
            : which == u"soups"_s            ? m_soups
                                             : 0;
        const QString file = QDir(m_folders->workDir()).filePath(u"izvoz.json"_s);
        QCOMPARE(ExportRecipes(ExportScope(scope), id, file), int(titles.size()));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(Titles(Parsed(written.readAll())), titles);
    }

    void refusesAFileItCannotWrite()
    {
        const QString file = QDir(m_folders->workDir()).filePath(u"ni/izvoz.json"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, ExportRecipes(ExportScope::All, 0, file));
        QVERIFY(!QFile::exists(file));
    }

    // Importing the export into an empty cookbook gives back the same recipes: titles, sections
    // in order with their titles, lines, instructions byte for byte, sources.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fixture") << u"fixture"_s;
        QTest::newRow("sample cookbook") << u"sample"_s;
        QTest::newRow("generated cookbook") << u"generated"_s;
    }

    void roundTrip()
    {
        QFETCH(QString, kind);
        QString from = m_path;
        if (kind != u"fixture"_s) {
            from = QDir(m_folders->workDir()).filePath(kind % u".mdb"_s);
            if (kind == u"sample"_s) {
                schema::CreateDatabaseFile(from);
                schema::FillSampleCookbook(from);
            } else {
                // More recipes than the export reads at a time.
                QProcess tool;
                tool.start(QStringLiteral(JEDILKO_DB_PATH),
                    { u"generate"_s, from, u"--recipes"_s, u"1500"_s, u"--seed"_s, u"7"_s });
                QVERIFY(tool.waitForFinished(60'000));
                QCOMPARE(tool.exitCode(), 0);
            }
            UseDatabase(*m_folders, from);
        }
        const QList<StoredRecipe> original = ReadAllStoredRecipes();
        QVERIFY(!original.isEmpty());
        const QByteArray exported = WriteRecipes(ExportScope::All, 0);

        const QString to = m_folders->makeDatabase(u"prazna.mdb"_s);
        qint64 typeID = 0;
        {
            Cookbook empty(to);
            typeID = empty.type(empty.group(u"Uvoženi recepti"_s), u"Uvoženo"_s);
        }
        UseDatabase(*m_folders, to);
        const ReadResult read = readRecipes(exported, u"izvoz.json"_s, QString());
        QCOMPARE(read.whyNone, QString());
        QCOMPARE(storeRecipes(read.recipes, typeID).size(), original.size());
        const QList<StoredRecipe> imported = ReadAllStoredRecipes();
        QCOMPARE(imported.size(), original.size());
        for (qsizetype i = 0; i < original.size(); ++i)
            QVERIFY2(imported.at(i) == original.at(i),
                qPrintable(Describe(original.at(i)) % u"\n-- came back as --\n"_s
                    % Describe(imported.at(i))));
    }

private:
    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
    qint64 m_cakes = 0;
    qint64 m_soups = 0;
    qint64 m_cake = 0;
};

QTEST_MAIN(tst_exchangeExport)
#include "tst_exchangeExport.moc"
