#include "StoredRecipes.h"
#include "data/modDatabase.h"
#include "exchange/RecipeFile.h"
#include "support/Cookbook.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;
using namespace exchange;

namespace {

QVariant Single(const QString &sql)
{
    return modDatabase::GetRecordset(sql).field(0);
}

// Two recipes as the export writes them; the second has a line that cannot be held exactly.
const QByteArray kRecipes
    = "[{\"@type\": \"Recipe\", \"name\": \"Kruh\", \"publisher\": {\"name\": "
      "\"Pekarna\"}, \"recipeIngredient\": [\"500 g moka\"], \"supply\": "
      "[{\"name\": \"moka\", \"requiredQuantity\": {\"value\": 500, "
      "\"unitText\": \"g\"}}], \"recipeInstructions\": \"Spečemo.\"},"
      "{\"@type\": \"Recipe\", \"name\": \"Sol\", \"recipeIngredient\": "
      "[\"20000 g sol\"], \"supply\": [{\"name\": \"sol\", "
      "\"requiredQuantity\": {\"value\": 20000, \"unitText\": \"g\"}}], "
      "\"recipeInstructions\": \"\"}]";

// The recipes with blanks between them, so that the file is larger than a file read whole.
void WriteLargeList(const QString &path, const QByteArray &recipes)
{
    const qsizetype between = recipes.indexOf("},{") + 2;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(recipes.left(between));
    const QByteArray blanks(1024 * 1024, ' ');
    for (qint64 written = 0; written <= exchange::kLargestImport; written += blanks.size())
        QVERIFY(file.write(blanks) == blanks.size());
    file.write(recipes.mid(between));
}

} // namespace

class tst_recipeFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        const QString path = m_folders->makeDatabase();
        Cookbook db(path);
        m_typeID = db.type(db.group(u"Kruh"_s), u"Beli kruh"_s);
        UseDatabase(*m_folders, path);
    }

    void cleanup() { m_folders.reset(); }

    // A file that cannot be read gives no recipe and says why; nothing is read of a huge one.
    void refusesFilesItCannotTake_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << u"missing"_s << u"Datoteke %1 ni."_s;
        QTest::newRow("folder") << u"folder"_s << u"%1 je mapa, ne datoteka."_s;
        QTest::newRow("past the limit") << u"huge"_s << u"Datoteka %1 je večja od 128 MB."_s;
    }

    void refusesFilesItCannotTake()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString path = QDir(m_folders->workDir()).filePath(kind);
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(path));
        if (kind == u"huge"_s) {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(exchange::kLargestImport + 1));
        }
        const ReadResult read = ReadRecipeFile(path);
        QVERIFY(read.recipes.isEmpty());
        QCOMPARE(read.whyNone, why.arg(path));
    }

    // Read, but no recipe: nothing stored, no crash.
    void binaryFileGivesNoRecipe_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
        QTest::newRow("50 MB of zeros") << QByteArray(50 * 1024 * 1024, '\0');
    }

    void binaryFileGivesNoRecipe()
    {
        QFETCH(QByteArray, bytes);
        const QString path = QDir(m_folders->workDir()).filePath(u"slika.json"_s);
        WriteFile(path, bytes);
        const StoredSource stored = ImportRecipeSource(path, { .typeID = m_typeID });
        QCOMPARE(stored.recipes, 0);
        QVERIFY(!stored.whyNone.isEmpty());
        QCOMPARE(RowCount(u"Recipe"_s), 0);
    }

    void readsAFileByItsAddress()
    {
        const QString path = QDir(m_folders->workDir()).filePath(u"moji recepti.json"_s);
        WriteFile(path, kRecipes);
        const ReadResult read = ReadRecipeFile(QUrl::fromLocalFile(path).toString());
        QCOMPARE(read.whyNone, QString());
        QCOMPARE(read.recipes.size(), 2);
    }

    void storesEveryRecipeOfTheFile()
    {
        const QString path = QDir(m_folders->workDir()).filePath(u"recepti.json"_s);
        WriteFile(path, kRecipes);
        const StoredSource stored = ImportRecipeSource(path, { .typeID = m_typeID });
        QCOMPARE(stored.whyNone, QString());
        QCOMPARE(stored.recipes, 2);
        QCOMPARE(stored.textLines, 1);
        QCOMPARE(RowCount(u"Recipe"_s), 2);
    }

    // A store that fails leaves nothing of the file and keeps the error for the log.
    void failedStoreLeavesNothing()
    {
        const QString path = QDir(m_folders->workDir()).filePath(u"recepti.json"_s);
        WriteFile(path, kRecipes);
        const StoredSource stored = ImportRecipeSource(path, { .typeID = m_typeID + 100 });
        QCOMPARE(stored.recipes, 0);
        QCOMPARE(stored.whyNone, u"Receptov ni bilo mogoče shraniti."_s);
        QVERIFY2(
            stored.error.contains(u"RecipeDraftStore:storeRecipes"_s), qPrintable(stored.error));
        for (const QString &table : { u"Recipe"_s, u"Section"_s, u"Source"_s, u"Unit"_s })
            QCOMPARE(RowCount(table), 0);
    }

    // A subgroup named rather than chosen is made with the first recipes that go into it, in
    // the file's own transaction, and found by the name column's rule after that.
    void makesTheNamedSubgroupWithTheRecipes_data()
    {
        QTest::addColumn<QString>("group"); // a name, or empty for the fixture's group
        QTest::addColumn<QString>("subgroup");
        QTest::addColumn<QStringList>("subgroups"); // every group/subgroup after two imports
        QTest::newRow("new group and subgroup")
            << u"Uvoženi recepti"_s << u"Uvoženo"_s
            << QStringList { u"Kruh/Beli kruh"_s, u"Uvoženi recepti/Uvoženo"_s };
        QTest::newRow("new subgroup in the group")
            << QString() << u"Uvoženo"_s << QStringList { u"Kruh/Beli kruh"_s, u"Kruh/Uvoženo"_s };
        QTest::newRow("existing names in another case")
            << u"KRUH"_s << u"beli KRUH"_s << QStringList { u"Kruh/Beli kruh"_s };
    }

    void makesTheNamedSubgroupWithTheRecipes()
    {
        QFETCH(QString, group);
        QFETCH(QString, subgroup);
        QFETCH(QStringList, subgroups);
        const QString path = QDir(m_folders->workDir()).filePath(u"recepti.json"_s);
        WriteFile(path, kRecipes);
        ImportTarget target {
            .typeID = -1, .groupID = -1, .groupName = group, .typeName = subgroup
        };
        if (group.isEmpty())
            target.groupID = Single(
                u"SELECT groupID FROM [Type] WHERE typeID = "_s % QString::number(m_typeID))
                                 .toLongLong();
        const StoredSource none
            = ImportRecipeSource(QDir(m_folders->workDir()).filePath(u"ni.json"_s), target);
        QCOMPARE(none.recipes, 0);
        QCOMPARE(RowCount(u"Type"_s), 1);
        const StoredSource first = ImportRecipeSource(path, target);
        const StoredSource second = ImportRecipeSource(path, target);
        QCOMPARE(first.recipes + second.recipes, 4);
        QCOMPARE(second.typeID, first.typeID);
        QCOMPARE(Single(u"SELECT COUNT(*) FROM [Recipe] WHERE typeID = "_s
                     % QString::number(first.typeID))
                     .toInt(),
            4);
        QStringList names;
        Recordset rs = modDatabase::GetRecordset(
            u"SELECT [Group].name || '/' || [Type].name FROM [Type] INNER JOIN [Group] ON "
            u"[Group].groupID = [Type].groupID ORDER BY [Type].typeID"_s);
        for (; !rs.isEOF(); rs.moveNext())
            names.append(rs.field(0).toString());
        QCOMPARE(names, subgroups);
    }

    // Stopped within the file: nothing of it stays, nor the subgroup it would have made.
    void stoppedImportLeavesNothingOfTheFile_data()
    {
        QTest::addColumn<int>("stopAt"); // the number of recipes stored when goOn says no
        QTest::addColumn<bool>("large"); // read one element at a time
        QTest::newRow("before the first") << 0 << false;
        QTest::newRow("after the first") << 1 << false;
        QTest::newRow("large, after the first") << 1 << true;
    }

    void stoppedImportLeavesNothingOfTheFile()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, large);
        const QString path = QDir(m_folders->workDir()).filePath(u"recepti.json"_s);
        if (large)
            WriteLargeList(path, kRecipes);
        else
            WriteFile(path, kRecipes);
        QList<qsizetype> asked;
        const StoredSource stored = ImportRecipeSource(path,
            { .typeID = -1, .groupID = -1, .groupName = u"Nova"_s, .typeName = u"Nova"_s },
            [&](qsizetype done, qsizetype total) {
                [&] { QCOMPARE(total, 2); }();
                asked.append(done);
                return done < stopAt;
            });
        QVERIFY(stored.cancelled);
        QCOMPARE(stored.recipes, 0);
        QCOMPARE(stored.textLines, 0);
        QCOMPARE(asked.last(), qsizetype(stopAt));
        for (const QString &table :
            { u"Recipe"_s, u"Section"_s, u"Source"_s, u"Unit"_s, u"Ingredient"_s })
            QCOMPARE(RowCount(table), 0);
        QCOMPARE(RowCount(u"Group"_s), 1);
        QCOMPARE(RowCount(u"Type"_s), 1);
    }

    // The export of a big cookbook is larger than a file read whole: its list is read one
    // element at a time while the recipes are stored, and still all or nothing.
    void importsALargeListElementByElement_data()
    {
        QTest::addColumn<QByteArray>("recipes");
        QTest::addColumn<int>("stored");
        // <place>: where the reader stopped in the file; <file>: the file's path
        QTest::addColumn<QString>("why");
        QTest::newRow("two recipes") << kRecipes << 2 << QString();
        QByteArray broken = kRecipes;
        broken.replace("\"name\": \"Sol\"", "\"name\": Sol");
        QTest::newRow("second broken")
            << broken << 0 << u"Datoteka JSON je pokvarjena (napaka pri znaku <place>)."_s;
        QTest::newRow("list left open") << kRecipes.chopped(
            1) << 0 << u"Datoteka JSON je pokvarjena: seznam receptov se ne konča."_s;
        QTest::newRow("no list") << u"{\"a\": [{\"b\": 1},{}]}"_s.toUtf8() << 0
                                 << u"Datoteka <file> je večja od 128 MB."_s;
    }

    void importsALargeListElementByElement()
    {
        QFETCH(QByteArray, recipes);
        QFETCH(int, stored);
        QFETCH(QString, why);
        const QString path = QDir(m_folders->workDir()).filePath(u"izvoz.json"_s);
        WriteLargeList(path, recipes);
        const StoredSource result = ImportRecipeSource(path, { .typeID = m_typeID });
        QCOMPARE(result.recipes, stored);
        QCOMPARE(RowCount(u"Recipe"_s), stored);
        QCOMPARE(result.textLines, stored == 2 ? 1 : 0);
        why.replace(u"<file>"_s, path);
        if (why.contains(u"<place>"_s)) {
            // The place the reader stopped at lies inside the broken recipe, counted in the file.
            const QRegularExpressionMatch place
                = QRegularExpression(u"znaku (\\d+)\\)"_s).match(result.whyNone);
            QVERIFY2(place.hasMatch(), qPrintable(result.whyNone));
            const qint64 at = place.captured(1).toLongLong();
            QVERIFY2(at > exchange::kLargestImport && at < QFileInfo(path).size(),
                qPrintable(result.whyNone));
            why.replace(u"<place>"_s, QString::number(at));
        }
        QCOMPARE(result.whyNone, why);
    }

private:
    std::unique_ptr<TestFolders> m_folders;
    qint64 m_typeID = 0;
};

QTEST_MAIN(tst_recipeFile)
#include "tst_recipeFile.moc"
