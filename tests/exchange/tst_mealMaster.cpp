#include "exchange/RecipeReader.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

// moc reads up to the class; the fixtures come after it.
class MealMasterTest : public QObject
{
    Q_OBJECT

private slots:
    void twoRecipesBothHeaders();
    void partsAndContinuations();
    void twoColumns();
    void codePageOrUtf8_data();
    void codePageOrUtf8();
    void noRecipe();
};

namespace {

const QByteArray kTwoRecipes = "Some words before the first recipe.\r\n"
                               "\r\n"
                               "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n"
                               "\r\n"
                               "      Title: Potato Soup\r\n"
                               " Categories: Soups\r\n"
                               "      Yield: 6 servings\r\n"
                               "\r\n"
                               "      2 lg Potatoes, peeled\r\n"
                               "  1 1/2 c  Milk\r\n"
                               "    1/2 ts Salt\r\n"
                               "      1    Onion; chopped\r\n"
                               "\r\n"
                               "  Boil the potatoes until soft,\r\n"
                               "  then mash them.\r\n"
                               "\r\n"
                               "  Add the milk.\r\n"
                               "\r\n"
                               "MMMMM\r\n"
                               "\r\n"
                               "---------- Recipe via Meal-Master (tm) v8.05\r\n"
                               "\r\n"
                               "      Title: Tea\r\n"
                               "   Servings: 2\r\n"
                               "\r\n"
                               "      2 t  Black tea\r\n"
                               "      1 pt Water\r\n"
                               "\r\n"
                               "  Brew.\r\n"
                               "\r\n"
                               "-----\r\n";

exchange::ReadResult read(const QByteArray &bytes)
{
    return exchange::readRecipes(bytes, u"recepti.mmf"_s, QString());
}

} // namespace

void MealMasterTest::twoRecipesBothHeaders()
{
    const exchange::ReadResult result
        = exchange::readRecipes(kTwoRecipes, u"recepti.txt"_s, u"recepti.txt"_s);
    QCOMPARE(result.recipes.size(), 2);
    const exchange::ImportedRecipe &soup = result.recipes[0];
    QCOMPARE(soup.title, u"Potato Soup"_s);
    QCOMPARE(soup.sections.size(), 1);
    const exchange::ImportedSection &section = soup.sections.first();
    QCOMPARE(section.lines.size(), 3);
    QCOMPARE(section.lines[0].amount, 2);
    QCOMPARE(section.lines[0].unit, u"kos"_s);
    QCOMPARE(section.lines[0].ingredient, u"large Potatoes, peeled"_s);
    QCOMPARE(section.lines[1].amount, 24);
    QCOMPARE(section.lines[1].unit, u"žlica"_s);
    QCOMPARE(section.lines[1].ingredient, u"Milk"_s);
    QCOMPARE(section.lines[2].ingredient, u"Onion; chopped"_s);
    QCOMPARE(section.textLines, QStringList { u"1/2 ts Salt"_s });
    QCOMPARE(section.instructions,
        u"Za 6 oseb\r\nBoil the potatoes until soft, then mash them.\r\nAdd the milk.\r\nVir: recepti.txt"_s);

    const exchange::ImportedRecipe &tea = result.recipes[1];
    QCOMPARE(tea.title, u"Tea"_s);
    QCOMPARE(tea.sections.first().lines.size(), 2);
    QCOMPARE(tea.sections.first().lines[0].unit, u"žlička"_s);
    QCOMPARE(tea.sections.first().lines[1].unit, u"pint"_s);
    QCOMPARE(tea.sections.first().instructions, u"Za 2 osebi\r\nBrew.\r\nVir: recepti.txt"_s);
}

void MealMasterTest::partsAndContinuations()
{
    const QByteArray file
        = "MMMMM----- Recipe via Meal-Master (tm) v8.02\n"
          "      Title: Layered Cake\n"
          "      Yield: 12 servings\n"
          "\n"
          "MMMMM-----------------------------CAKE--------------------------------\n"
          "      2 c  Flour\n"
          "      3    Eggs, separated and\n"
          "           -beaten until stiff\n"
          "\n"
          "MMMMM----------------------------FROSTING-----------------------------\n"
          "      1 lb Powdered sugar\n"
          "\n"
          "  Bake, cool and frost.\n"
          "MMMMM\n";
    const exchange::ReadResult result = read(file);
    QCOMPARE(result.recipes.size(), 1);
    const exchange::ImportedRecipe &cake = result.recipes.first();
    QCOMPARE(cake.sections.size(), 2);
    QCOMPARE(cake.sections[0].title, u"CAKE"_s);
    QCOMPARE(cake.sections[0].lines.size(), 2);
    QCOMPARE(cake.sections[0].lines[1].ingredient, u"Eggs, separated and beaten until stiff"_s);
    QCOMPARE(cake.sections[0].instructions, u"Za 12 oseb"_s);
    QCOMPARE(cake.sections[1].title, u"FROSTING"_s);
    QCOMPARE(cake.sections[1].lines.first().unit, u"lb"_s);
    QCOMPARE(cake.sections[1].instructions, u"Bake, cool and frost."_s);
}

void MealMasterTest::twoColumns()
{
    // The second column starts at the 42nd character.
    const auto twoColumn = [](const QByteArray &left, const QByteArray &right) -> QByteArray {
        return left.leftJustified(41, ' ') + right + '\n';
    };
    const QByteArray file = "---------- Recipe via Meal-Master (tm) v8.05\n"
                            "      Title: Stew\n"
                            "\n"
        + twoColumn("      1 lb Beef", "      2 T  Oil")
        + twoColumn("      3    Carrots", "    1/2 c  Water")
        + "\n"
          "  Simmer.\n"
          "-----\n";
    const exchange::ReadResult result = read(file);
    QCOMPARE(result.recipes.size(), 1);
    const exchange::ImportedSection &section = result.recipes.first().sections.first();
    QCOMPARE(section.lines.size(), 4);
    QCOMPARE(section.lines[0].ingredient, u"Beef"_s);
    QCOMPARE(section.lines[1].ingredient, u"Oil"_s);
    QCOMPARE(section.lines[1].unit, u"žlica"_s);
    QCOMPARE(section.lines[2].ingredient, u"Carrots"_s);
    QCOMPARE(section.lines[3].amount, 8);
    QCOMPARE(section.lines[3].ingredient, u"Water"_s);
}

void MealMasterTest::codePageOrUtf8_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("title");
    QTest::newRow("utf-8 slovenian") << QByteArray("UTF-8") << u"Štruklji iz čebule"_s;
    QTest::newRow("windows-1250 slovenian")
        << QByteArray("windows-1250") << u"Štruklji iz čebule"_s;
    QTest::newRow("windows-1252 french") << QByteArray("windows-1252") << u"Crème brûlée"_s;
}

void MealMasterTest::codePageOrUtf8()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, title);
    const QString text = u"MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n      Title: "_s + title
        + u"\r\n\r\n      1 c  Milk\r\n\r\n  Mix.\r\nMMMMM\r\n"_s;
    QStringEncoder encoder(encoding.constData());
    QVERIFY(encoder.isValid());
    const exchange::ReadResult result = read(encoder.encode(text));
    QCOMPARE(result.recipes.size(), 1);
    QCOMPARE(result.recipes.first().title, title);
}

void MealMasterTest::noRecipe()
{
    const QByteArray file
        = "MMMMM----- Recipe via Meal-Master (tm) v8.02\n      Title: \n\nMMMMM\n";
    const exchange::ReadResult result = read(file);
    QVERIFY(result.recipes.isEmpty());
    QCOMPARE(result.whyNone, u"V datoteki MealMaster ni nobenega recepta."_s);
}

QTEST_GUILESS_MAIN(MealMasterTest)
#include "tst_mealMaster.moc"
