#include "exchange/ExactRecipe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace exchange;

namespace {

QJsonObject Parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Two sections as the export writes them; %1 stands for the supplies.
const char kTwoSections[] = R"({"@type": "Recipe", "name": "Sacher torta",
  "publisher": {"@type": "Organization", "name": "Babica"},
  "recipeIngredient": ["Biskvit:", "6 kos jajce", "Glazura:", "2 zvrhana žlica sladkor"],
  "supply": %1,
  "recipeInstructions": [
    {"@type": "HowToSection", "name": "Biskvit",
     "itemListElement": [{"@type": "HowToStep", "text": "Stepemo.\r\n\r\nPečemo.\u0001"}]},
    {"@type": "HowToSection", "name": "Glazura",
     "itemListElement": [{"@type": "HowToStep", "text": "Prelijemo  <b>vroče</b>."}]}]})";

QByteArray TwoSections(const QByteArray &supplies)
{
    return QByteArray(kTwoSections).replace("%1", supplies);
}

QByteArray Supply(const QByteArray &amount, const QByteArray &unit, const QByteArray &ingredient)
{
    return R"({"@type": "HowToSupply", "name": ")" + ingredient
        + R"(", "requiredQuantity": {"@type": "QuantitativeValue", "value": )" + amount
        + R"(, "unitText": ")" + unit + R"("}})";
}

} // namespace

class tst_exactRecipe : public QObject
{
    Q_OBJECT

private slots:
    void readsTheExportAsItStands()
    {
        const auto recipe = exactRecipe(Parsed(TwoSections("[" + Supply("6", "kos", "jajce") + ","
            + Supply("2", "zvrhana žlica", "sladkor") + "]")));
        QVERIFY(recipe);
        QCOMPARE(recipe->title, u"Sacher torta"_s);
        QCOMPARE(recipe->source, u"Babica"_s);
        QCOMPARE(recipe->sections.size(), 2);
        QCOMPARE(recipe->sections[0].title, u"Biskvit"_s);
        QCOMPARE(recipe->sections[0].instructions, u"Stepemo.\r\n\r\nPečemo."_s);
        QCOMPARE(recipe->sections[0].lines.size(), 1);
        QCOMPARE(recipe->sections[1].instructions, u"Prelijemo  <b>vroče</b>."_s);
        QCOMPARE(recipe->sections[1].lines.size(), 1);
        QCOMPARE(recipe->sections[1].lines[0].amount, 2);
        QCOMPARE(recipe->sections[1].lines[0].unit, u"zvrhana žlica"_s);
        QCOMPARE(recipe->sections[1].lines[0].ingredient, u"sladkor"_s);
        QVERIFY(recipe->sections[0].textLines.isEmpty());
    }

    // Anything else is left to the reader of pages, which reads the lines as text.
    void leavesOtherObjectsToTheReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no supplies") << QByteArray(R"({"@type": "Recipe", "name": "Juha",
            "recipeIngredient": ["1 kg govedina"], "recipeInstructions": "Kuhamo."})");
        QTest::newRow("a supply short") << TwoSections("[" + Supply("6", "kos", "jajce") + "]");
        QTest::newRow("a supply too many") << TwoSections("[" + Supply("6", "kos", "jajce") + ","
            + Supply("2", "g", "sladkor") + "," + Supply("1", "g", "sol") + "]");
        QTest::newRow("an amount not whole") << TwoSections(
            "[" + Supply("0.5", "kos", "jajce") + "," + Supply("2", "g", "sladkor") + "]");
        QTest::newRow("an amount too large") << TwoSections(
            "[" + Supply("40000", "kos", "jajce") + "," + Supply("2", "g", "sladkor") + "]");
        QTest::newRow("a supply without its unit") << TwoSections(
            "[" + Supply("6", "", "jajce") + "," + Supply("2", "g", "sladkor") + "]");
        QTest::newRow("steps of a page") << QByteArray(R"({"@type": "Recipe", "name": "Juha",
            "recipeIngredient": [], "supply": [], "recipeInstructions": [
              {"@type": "HowToStep", "text": "Kuhamo."}]})");
    }

    void leavesOtherObjectsToTheReader()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!exactRecipe(Parsed(json)));
    }
};

QTEST_GUILESS_MAIN(tst_exactRecipe)
#include "tst_exactRecipe.moc"
