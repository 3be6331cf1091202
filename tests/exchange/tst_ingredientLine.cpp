#include "exchange/IngredientLine.h"

#include <QTest>

using namespace Qt::StringLiterals;

class IngredientLineTest : public QObject
{
    Q_OBJECT

private slots:
    void exactLines_data();
    void exactLines();
    void keptAsText_data();
    void keptAsText();
};

void IngredientLineTest::exactLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("ingredient");
    QTest::newRow("whole grams") << u"250 g moke"_s << 250 << u"g"_s << u"moke"_s;
    QTest::newRow("glued unit") << u"250g moke"_s << 250 << u"g"_s << u"moke"_s;
    QTest::newRow("dual form") << u"2 žlici sladkorja"_s << 2 << u"žlica"_s << u"sladkorja"_s;
    QTest::newRow("decimal comma") << u"1,5 dl mleka"_s << 150 << u"ml"_s << u"mleka"_s;
    QTest::newRow("decimal point to grams")
        << u"0.5 kg krompirja"_s << 500 << u"g"_s << u"krompirja"_s;
    QTest::newRow("quarter litre") << u"¼ l smetane"_s << 250 << u"ml"_s << u"smetane"_s;
    QTest::newRow("mixed to litre") << u"1½ l vode"_s << 15 << u"dl"_s << u"vode"_s;
    QTest::newRow("mixed cups") << u"1 1/2 cups flour"_s << 24 << u"žlica"_s << u"flour"_s;
    QTest::newRow("american mixed") << u"1-1/2 cups sugar"_s << 24 << u"žlica"_s << u"sugar"_s;
    QTest::newRow("third of a cup") << u"⅓ cup milk"_s << 16 << u"žlička"_s << u"milk"_s;
    QTest::newRow("half a pound") << u"1/2 lb ground beef"_s << 8 << u"oz"_s << u"ground beef"_s;
    QTest::newRow("of after unit") << u"2 cups of rice"_s << 2 << u"skodelica"_s << u"rice"_s;
    QTest::newRow("french de") << u"200 g de farine"_s << 200 << u"g"_s << u"farine"_s;
    QTest::newRow("german spoon") << u"2 EL Öl"_s << 2 << u"žlica"_s << u"Öl"_s;
    QTest::newRow("abbreviation stop")
        << u"1 Pck. Vanillezucker"_s << 1 << u"zavitek"_s << u"Vanillezucker"_s;
    QTest::newRow("french spoon") << u"1 c. à soupe d'huile"_s << 1 << u"žlica"_s << u"huile"_s;
    QTest::newRow("counted") << u"3 jajca"_s << 3 << u"kos"_s << u"jajca"_s;
    QTest::newRow("counted word like a unit")
        << u"2 large eggs"_s << 2 << u"kos"_s << u"large eggs"_s;
    QTest::newRow("cloves") << u"4 cloves garlic, minced"_s << 4 << u"strok"_s
                            << u"garlic, minced"_s;
    QTest::newRow("czech spoon") << u"2 lžíce cukru"_s << 2 << u"žlica"_s << u"cukru"_s;
    QTest::newRow("dutch spoon") << u"2 el olijfolie"_s << 2 << u"žlica"_s << u"olijfolie"_s;
    QTest::newRow("swedish decilitre") << u"3 dl mjölk"_s << 3 << u"dl"_s << u"mjölk"_s;
    QTest::newRow("polish teaspoon") << u"1 łyżeczka soli"_s << 1 << u"žlička"_s << u"soli"_s;
    QTest::newRow("italian clove") << u"2 spicchi d'aglio"_s << 2 << u"strok"_s << u"aglio"_s;
    QTest::newRow("kitchen spoon") << u"1 kavna žlička cimeta"_s << 1 << u"žlička"_s << u"cimeta"_s;
    QTest::newRow("dekagrams") << u"10 dag masla"_s << 10 << u"dag"_s << u"masla"_s;
    QTest::newRow("plural in brackets") << u"2 gousse(s) d'ail"_s << 2 << u"strok"_s << u"ail"_s;
    QTest::newRow("measure in brackets goes last")
        << u"3 Tbsp (43g) butter, softened"_s << 3 << u"žlica"_s << u"butter, softened (43g)"_s;
    QTest::newRow("cup abbreviated") << u"3/4 c. flour"_s << 12 << u"žlica"_s << u"flour"_s;
    QTest::newRow("slovak spoon") << u"2 PL Olej"_s << 2 << u"žlica"_s << u"Olej"_s;
    QTest::newRow("czech teaspoon") << u"1 čajová lžička soli"_s << 1 << u"žlička"_s << u"soli"_s;
    QTest::newRow("list mark") << u"- 300 g d'emmental"_s << 300 << u"g"_s << u"emmental"_s;
    QTest::newRow("checkbox mark")
        << u"▢ 1 cup warm water"_s << 1 << u"skodelica"_s << u"warm water"_s;
    QTest::newRow("bullet before a fraction")
        << u"•  ½ L de bouillon"_s << 5 << u"dl"_s << u"bouillon"_s;
    QTest::newRow("glued to CJK") << u"120g淡奶油"_s << 120 << u"g"_s << u"淡奶油"_s;
    QTest::newRow("other units after a slash go last")
        << u"100g/3½oz butter, softened"_s << 100 << u"g"_s << u"butter, softened (3½oz)"_s;
    QTest::newRow("two units after the slash")
        << u"600g/1lb 5oz cream cheese"_s << 600 << u"g"_s << u"cream cheese (1lb 5oz)"_s;
    QTest::newRow("blanks around the slash")
        << u"250 ml / 1 cup of milk"_s << 250 << u"ml"_s << u"milk (1 cup)"_s;
    QTest::newRow("fraction before the slash")
        << u"1/2 cup / 100g brown sugar"_s << 8 << u"žlica"_s << u"brown sugar (100g)"_s;
}

void IngredientLineTest::exactLines()
{
    QFETCH(QString, line);
    QFETCH(int, amount);
    QFETCH(QString, unit);
    QFETCH(QString, ingredient);
    const auto read = exchange::readIngredientLine(line);
    QVERIFY(read.has_value());
    QCOMPARE(read->amount, amount);
    QCOMPARE(read->unit, unit);
    QCOMPARE(read->ingredient, ingredient);
}

void IngredientLineTest::keptAsText_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("half a teaspoon") << u"½ žličke soli"_s;
    QTest::newRow("range with hyphen") << u"2-3 stroki česna"_s;
    QTest::newRow("range with dash") << u"2–3 stroki česna"_s;
    QTest::newRow("range in words") << u"2 do 3 stroki česna"_s;
    QTest::newRow("range of fractions") << u"1/2-1 cup water"_s;
    QTest::newRow("no amount") << u"ščepec soli"_s;
    QTest::newRow("to taste") << u"sol po okusu"_s;
    QTest::newRow("half an onion") << u"½ red onion"_s;
    QTest::newRow("can size first") << u"1 (15 oz) can black beans"_s;
    QTest::newRow("multiplied") << u"2 x 400 g tins tomatoes"_s;
    QTest::newRow("thousands or decimals") << u"1.250 kg flour"_s;
    QTest::newRow("too large") << u"12000 g sugar"_s;
    QTest::newRow("unit without ingredient") << u"2 cups"_s;
    QTest::newRow("name longer than the list takes")
        << u"2 cups fresh baby spinach leaves, washed, dried and very roughly chopped"_s;
    QTest::newRow("zero") << u"0 g salt"_s;
    QTest::newRow("minus glued to the number") << u"-2 g salt"_s;
    QTest::newRow("only a list mark") << u"- ščepec soli"_s;
    QTest::newRow("slash without a measure after it") << u"200 g / po okusu sladkor"_s;
    QTest::newRow("slash and a number without a unit") << u"2 cups/4 eggs"_s;
}

void IngredientLineTest::keptAsText()
{
    QFETCH(QString, line);
    QVERIFY(!exchange::readIngredientLine(line).has_value());
}

QTEST_GUILESS_MAIN(IngredientLineTest)
#include "tst_ingredientLine.moc"
