#include "exchange/RecipeReader.h"

#include <QTest>

using namespace Qt::StringLiterals;

// moc reads up to the class; the raw strings of the fixtures come after it.
class RecipeReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void jsonLdRecipe();
    void jsonLdShapes_data();
    void jsonLdShapes();
    void sectionsMatchedUp();
    void headingsWithoutMatchStayInOneSection();
    void instructionsAsText();
    void stepNames();
    void sourceFromSiteOrHost();
    void microdataRecipe();
    void microdataSteps();
    void microdataIngredients_data();
    void microdataIngredients();
    void jsonFileWithList();
    void partsUnderHeadings();
    void partsInParagraphs();
    void hiddenTextUnderHeadings();
    void furtherPartsOfTheList_data();
    void furtherPartsOfTheList();
    void shownListSaysMore_data();
    void shownListSaysMore();
    void dataWithAmountsWin();
    void namedPartsOfTheList();
    void listsMarkedByClass();
    void yieldLines_data();
    void yieldLines();
    void badInput_data();
    void badInput();
    void doubleEncodedText();
    void markupAndControlsKeptAsText();
    void pageFormattingMadePlain();
    void wrongDeclaredCharset();
    void manyIngredientLines();
};

namespace {

const QString kCrLf = u"\r\n"_s;

QByteArray page(const QByteArray &head, const QByteArray &body = {})
{
    return "<!DOCTYPE html><html lang=\"sl\"><head><meta charset=\"utf-8\"><title>Stran</title>"
        + head + "</head><body>" + body + "</body></html>";
}

QByteArray jsonLd(const QByteArray &json)
{
    return "<script type=\"application/ld+json\">" + json + "</script>";
}

const QByteArray kPancakes = R"json({"@context":"https://schema.org","@type":"Recipe",
  "name":"Palačinke &amp; marmelada","recipeYield":"4",
  "prepTime":"PT20M","cookTime":"PT1H5M",
  "recipeIngredient":["250 g moke","3 jajca ((velika))","ščepec soli"],
  "recipeInstructions":[{"@type":"HowToStep","text":"Zmešaj."},{"@type":"HowToStep","text":"Speci."}],
  "publisher":{"@type":"Organization","name":"Domača kuhinja"}})json";

exchange::ImportedRecipe onlyRecipe(const exchange::ReadResult &result)
{
    if (result.recipes.size() != 1)
        qFatal("expected one recipe, got %d: %s", int(result.recipes.size()),
            qPrintable(result.whyNone));
    return result.recipes.first();
}

} // namespace

void RecipeReaderTest::jsonLdRecipe()
{
    const auto recipe = onlyRecipe(exchange::readRecipes(
        page(jsonLd(kPancakes)), u"palacinke.html"_s, u"https://kuhinja.si/palacinke"_s));
    QCOMPARE(recipe.title, u"Palačinke & marmelada"_s);
    QCOMPARE(recipe.source, u"Domača kuhinja"_s);
    QCOMPARE(recipe.sections.size(), 1);
    const exchange::ImportedSection &section = recipe.sections.first();
    QVERIFY(section.title.isEmpty());
    QCOMPARE(section.lines.size(), 2);
    QCOMPARE(section.lines[0].amount, 250);
    QCOMPARE(section.lines[0].unit, u"g"_s);
    QCOMPARE(section.lines[0].ingredient, u"moke"_s);
    QCOMPARE(section.lines[1].unit, u"kos"_s);
    QCOMPARE(section.lines[1].ingredient, u"jajca (velika)"_s);
    QCOMPARE(section.textLines, QStringList { u"ščepec soli"_s });
    QCOMPARE(section.instructions,
        QStringList({ u"Za 4 osebe"_s, u"Priprava: 20 min"_s, u"Kuhanje: 1 h 5 min"_s, u"Zmešaj."_s,
                        u"Speci."_s, u"Vir: https://kuhinja.si/palacinke"_s })
            .join(kCrLf));
}

void RecipeReaderTest::jsonLdShapes_data()
{
    QTest::addColumn<QByteArray>("script");
    const QByteArray recipe
        = R"({"@type":"Recipe","name":"Golaž","recipeIngredient":["1 kg govedine"],)"
          R"("recipeInstructions":"Duši."})";
    QTest::newRow("object") << jsonLd(recipe);
    QTest::newRow("list") << jsonLd(R"([{"@type":"WebSite","name":"x"},)" + recipe + "]");
    QTest::newRow("graph") << jsonLd(
        R"({"@context":"https://schema.org","@graph":[{"@type":"WebPage"},)" + recipe + "]}");
    QTest::newRow("main entity") << jsonLd(R"({"@type":"WebPage","mainEntity":)" + recipe + "}");
    QTest::newRow("type list") << jsonLd(
        QByteArray(recipe).replace(R"("Recipe")", R"(["Recipe","NewsArticle"])"));
    QTest::newRow("after a broken block") << jsonLd("{\"@type\": ") + jsonLd(recipe);
    QTest::newRow("hidden in a comment") << jsonLd("<!--\n" + recipe + "\n-->");
    QTest::newRow("hidden in CDATA") << jsonLd("//<![CDATA[\n" + recipe + "\n//]]>");
    QTest::newRow("ends in a semicolon") << jsonLd(recipe + ";");
    QTest::newRow("numbered objects")
        << jsonLd(R"({"1":{"@type":"Person","name":"x"},"2":)" + recipe + "}");
    QTest::newRow("raw line breaks in strings")
        << jsonLd(QByteArray(recipe).replace("Duši.", "Duši\npočasi."));
}

void RecipeReaderTest::jsonLdShapes()
{
    QFETCH(QByteArray, script);
    const auto recipe = onlyRecipe(exchange::readRecipes(page(script), u"golaz.html"_s, QString()));
    QCOMPARE(recipe.title, u"Golaž"_s);
    QCOMPARE(recipe.sections.first().lines.size(), 1);
    QCOMPARE(recipe.sections.first().lines.first().amount, 1);
    QCOMPARE(recipe.sections.first().lines.first().unit, u"kg"_s);
    QVERIFY(recipe.sections.first().instructions.startsWith(u"Duši"_s));
}

void RecipeReaderTest::sectionsMatchedUp()
{
    const QByteArray recipe = R"({"@type":"Recipe","name":"Pita",
      "recipeIngredient":["Za testo:","300 g moke","Za nadev:","1 kg jabolk"],
      "recipeInstructions":[
        {"@type":"HowToSection","name":"Testo","itemListElement":[{"@type":"HowToStep","text":"Pregneti."}]},
        {"@type":"HowToSection","name":"Nadev","itemListElement":[{"@type":"HowToStep","text":"Nastrgaj."},
                                                                  {"@type":"HowToStep","text":"Posladkaj."}]}],
      "recipeYield":"8 servings"})";
    const auto result = onlyRecipe(
        exchange::readRecipes(page(jsonLd(recipe)), QString(), u"https://pite.si/pita"_s));
    QCOMPARE(result.sections.size(), 2);
    QCOMPARE(result.sections[0].title, u"Za testo"_s);
    QCOMPARE(result.sections[0].lines.size(), 1);
    QCOMPARE(result.sections[0].lines[0].ingredient, u"moke"_s);
    QCOMPARE(result.sections[0].instructions, u"Za 8 oseb\r\nPregneti."_s);
    QCOMPARE(result.sections[1].title, u"Za nadev"_s);
    QCOMPARE(
        result.sections[1].instructions, u"Nastrgaj.\r\nPosladkaj.\r\nVir: https://pite.si/pita"_s);
    QCOMPARE(result.source, u"pite.si"_s);
}

void RecipeReaderTest::headingsWithoutMatchStayInOneSection()
{
    const QByteArray recipe = R"({"@type":"Recipe","name":"Pita",
      "recipeIngredient":["Za testo:","300 g moke","Za nadev:","1 kg jabolk"],
      "recipeInstructions":[
        {"@type":"HowToSection","name":"Priprava","itemListElement":[{"@type":"HowToStep","text":"Pregneti."}]},
        {"@type":"HowToSection","name":"Peka","itemListElement":[{"@type":"HowToStep","text":"Peci."}]}]})";
    const auto result
        = onlyRecipe(exchange::readRecipes(page(jsonLd(recipe)), QString(), QString()));
    QCOMPARE(result.sections.size(), 1);
    const exchange::ImportedSection &section = result.sections.first();
    QCOMPARE(section.lines.size(), 2);
    // No heading is lost: both are written with the lines that cannot be held exactly.
    QCOMPARE(section.textLines, QStringList({ u"Za testo:"_s, u"Za nadev:"_s }));
    QCOMPARE(section.instructions, u"Priprava:\r\nPregneti.\r\nPeka:\r\nPeci."_s);
}

void RecipeReaderTest::instructionsAsText()
{
    const QByteArray recipe = R"({"@type":"Recipe","name":"Juha","recipeIngredient":["1 l vode"],
      "recipeInstructions":"Zavri vodo.\n\n  Dodaj   zelenjavo.&lt;br&gt;"})";
    const auto result
        = onlyRecipe(exchange::readRecipes(page(jsonLd(recipe)), QString(), QString()));
    // A line break the page wrote as entities is a line break there too.
    QCOMPARE(result.sections.first().instructions, u"Zavri vodo.\r\nDodaj zelenjavo."_s);
}

void RecipeReaderTest::stepNames()
{
    const QByteArray recipe = R"({"@type":"Recipe","name":"Kruh","recipeIngredient":["1 kg moke"],
      "recipeInstructions":[
        {"@type":"HowToStep","name":"Pregnetemo testo","text":"Moko zmešamo z vodo."},
        {"@type":"HowToStep","name":"Testo pustimo...","text":"Testo pustimo vzhajati."},
        {"@type":"HowToStep","name":"Spečemo.","text":"Spečemo."}]})";
    const auto result = onlyRecipe(exchange::readRecipes(recipe, u"a.json"_s, QString()));
    // A name of its own heads its step; a name that repeats the text's start adds nothing.
    QCOMPARE(result.sections.first().instructions,
        u"Pregnetemo testo\r\nMoko zmešamo z vodo.\r\nTesto pustimo vzhajati.\r\nSpečemo."_s);
}

void RecipeReaderTest::sourceFromSiteOrHost()
{
    const QByteArray recipe = R"({"@type":"Recipe","name":"Juha","recipeIngredient":["1 l vode"]})";
    const QByteArray head = "<meta property=\"og:site_name\" content=\"Dobra Juha\">"
                            "<link rel=\"canonical\" href=\"https://www.juhe.si/juha\">";
    const auto named = onlyRecipe(exchange::readRecipes(
        page(head + jsonLd(recipe)), u"juha.html"_s, u"/home/kuhar/juha.html"_s));
    QCOMPARE(named.source, u"Dobra Juha"_s);
    // A saved page names the address it was saved from.
    QCOMPARE(named.sections.first().instructions, u"Vir: https://www.juhe.si/juha"_s);

    const auto hosted = onlyRecipe(
        exchange::readRecipes(page(jsonLd(recipe)), u"juha.html"_s, u"https://www.juhe.si/juha"_s));
    QCOMPARE(hosted.source, u"juhe.si"_s);
}

void RecipeReaderTest::microdataRecipe()
{
    const QByteArray body = R"(<div itemscope itemtype="http://schema.org/Recipe">
      <h1 itemprop="name">Ričet</h1>
      <meta itemprop="totalTime" content="PT2H">
      <span itemprop="recipeYield">6</span>
      <ul><li itemprop="recipeIngredient">200 g ješprenja</li>
          <li itemprop="recipeIngredient">1   <b>kos</b> prekajenega mesa</li></ul>
      <div itemprop="recipeInstructions"><p>Namoči ješprenj.</p><p>Kuhaj dve uri.</p></div>
    </div>)";
    const auto recipe
        = onlyRecipe(exchange::readRecipes(page({}, body), u"ricet.html"_s, QString()));
    QCOMPARE(recipe.title, u"Ričet"_s);
    QCOMPARE(recipe.sections.first().lines.size(), 2);
    QCOMPARE(recipe.sections.first().lines[1].ingredient, u"prekajenega mesa"_s);
    QCOMPARE(recipe.sections.first().instructions,
        u"Za 6 oseb\r\nSkupaj: 2 h\r\nNamoči ješprenj.\r\nKuhaj dve uri."_s);
}

void RecipeReaderTest::microdataSteps()
{
    const QByteArray body = R"(<article itemscope itemtype="https://schema.org/Recipe">
      <h1 itemprop="name">Kruh</h1>
      <span itemprop="publisher" itemscope itemtype="https://schema.org/Organization">
        <span itemprop="name">Pekarna</span></span>
      <p itemprop="recipeIngredient">1 kg moke</p>
      <ol><li itemprop="recipeInstructions" itemscope itemtype="https://schema.org/HowToStep">
            <span itemprop="text">Zamesi.</span></li>
          <li itemprop="recipeInstructions" itemscope itemtype="https://schema.org/HowToStep">
            <span itemprop="text">Peci.</span></li></ol>
    </article>)";
    const auto recipe
        = onlyRecipe(exchange::readRecipes(page({}, body), u"kruh.html"_s, QString()));
    QCOMPARE(recipe.source, u"Pekarna"_s);
    QCOMPARE(recipe.sections.first().instructions, u"Zamesi.\r\nPeci."_s);
}

void RecipeReaderTest::microdataIngredients_data()
{
    QTest::addColumn<QByteArray>("ingredients");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("asText");
    QTest::newRow("amount and name in blocks of their own")
        << QByteArray(R"(<dl><div itemprop="recipeIngredient"><dt>40 gr </dt>
             <dd>slanine</dd></div><div itemprop="recipeIngredient"><dt>1</dt><dd>čebula</dd>
             </div></dl>)")
        << QStringList({ u"40 g slanine"_s, u"1 kos čebula"_s }) << QStringList();
    QTest::newRow("cells of a row, the source's line breaks inside them")
        << QByteArray(R"(<table><tr itemprop="recipeIngredient"><td><span>150</span><span>
             g</span></td><th>riža za rižoto</th></tr><tr itemprop="recipeIngredient">
             <td><span>½</span></td><th>čebule, sesekljane</th></tr></table>)")
        << QStringList { u"150 g riža za rižoto"_s } << QStringList { u"½ čebule, sesekljane"_s };
    QTest::newRow("a value of several lines keeps them")
        << QByteArray(R"(<div itemprop="ingredients"><p>200 g moke</p><p>2 jajci</p>
             <p>sol</p></div>)")
        << QStringList({ u"200 g moke"_s, u"2 kos jajci"_s }) << QStringList { u"sol"_s };
    QTest::newRow("a list joined by commas")
        << QByteArray(R"(<meta itemprop="recipeIngredient"
             content="1,5 dl mleka, 2 žlici kisa, 1 lupinica limone">)")
        << QStringList({ u"150 ml mleka"_s, u"2 žlica kisa"_s, u"1 kos lupinica limone"_s })
        << QStringList();
    QTest::newRow("commas within a line")
        << QByteArray(R"(<meta itemprop="recipeIngredient"
             content="2 zreli papriki, olupljeni, narezani">)")
        << QStringList { u"2 kos zreli papriki, olupljeni, narezani"_s } << QStringList();
}

void RecipeReaderTest::microdataIngredients()
{
    QFETCH(QByteArray, ingredients);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, asText);
    const QByteArray body = R"(<div itemscope itemtype="http://schema.org/Recipe">
      <h1 itemprop="name">Rižota</h1>)"
        + ingredients + R"(<p itemprop="recipeInstructions">Kuhaj.</p></div>)";
    const auto recipe
        = onlyRecipe(exchange::readRecipes(page({}, body), u"rizota.html"_s, QString()));
    QStringList held;
    for (const exchange::ImportedLine &line : recipe.sections.first().lines)
        held.append(u"%1 %2 %3"_s.arg(line.amount).arg(line.unit, line.ingredient));
    QCOMPARE(held, lines);
    QCOMPARE(recipe.sections.first().textLines, asText);
}

void RecipeReaderTest::jsonFileWithList()
{
    const QByteArray file = R"([{"@type":"Recipe","name":"Prva","recipeIngredient":["1 jajce"]},
                                {"@type":"Recipe","name":"Druga","recipeInstructions":["Speci."]}])";
    const exchange::ReadResult result = exchange::readRecipes(file, u"recepti.json"_s, QString());
    QCOMPARE(result.recipes.size(), 2);
    QCOMPARE(result.recipes[0].title, u"Prva"_s);
    QCOMPARE(result.recipes[1].sections.first().instructions, u"Speci."_s);
}

void RecipeReaderTest::partsUnderHeadings()
{
    // The data name the recipe only; the page shows its parts under their headings.
    const QByteArray body = R"(<nav><h2>Recipes</h2><ul><li>Soups</li></ul></nav>
      <h1>Zelenjavna juha</h1>
      <h2>Sestavine</h2><h3>Za juho</h3><ul><li>2 <b>korenja</b></li><li>1 l vode</li></ul>
      <h2>Postopek</h2><p>Narež zelenjavo.</p><ol><li>Kuhaj <br>pol ure.</li></ol>
      <h2>Komentarji</h2><ul><li>Odlično!</li></ul>)";
    const auto named = onlyRecipe(exchange::readRecipes(
        page(jsonLd(R"({"@type":"Recipe","name":"Juha"})"), body), u"juha.html"_s, QString()));
    QCOMPARE(named.title, u"Juha"_s);
    const exchange::ImportedSection &section = named.sections.first();
    QCOMPARE(section.lines.size(), 2);
    QCOMPARE(section.lines[0].ingredient, u"korenja"_s);
    QCOMPARE(section.textLines, QStringList { u"Za juho:"_s });
    // The page's own line break stays one.
    QCOMPARE(section.instructions, u"Narež zelenjavo.\r\nKuhaj\r\npol ure."_s);

    // Without any data, the headings alone make the recipe, titled by the page's heading.
    const auto unnamed
        = onlyRecipe(exchange::readRecipes(page({}, body), u"juha.html"_s, QString()));
    QCOMPARE(unnamed.title, u"Zelenjavna juha"_s);
    QCOMPARE(unnamed.sections.first().lines.size(), 2);
}

// A line's substitutes wait hidden until asked for; a step's hidden text names the icon it shows.
void RecipeReaderTest::hiddenTextUnderHeadings()
{
    const QByteArray body = R"(<h1>Preliv</h1><h2>Sestavine</h2><ul>
      <li>¼ cup maple syrup<div class="substitute hidden">agave syrup</div></li>
      <li>2 tsp <span style="display: none">sweet</span>mustard</li>
      <li>1 <span hidden>red</span>shallot</li></ul>
      <h2>Postopek</h2><p>Mešaj <img alt="levo"><b class="icon-name hidden">"levo"</b> 5 s.</p>)";
    const auto recipe
        = onlyRecipe(exchange::readRecipes(page({}, body), u"preliv.html"_s, QString()));
    const exchange::ImportedSection &section = recipe.sections.first();
    QStringList names;
    for (const exchange::ImportedLine &line : section.lines)
        names.append(line.ingredient);
    QCOMPARE(names, QStringList({ u"maple syrup"_s, u"mustard"_s, u"shallot"_s }));
    QCOMPARE(section.instructions, u"Mešaj \"levo\" 5 s."_s);
}

void RecipeReaderTest::furtherPartsOfTheList_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ingredients");
    QTest::addColumn<QStringList>("asText");
    const QByteArray list = "<h2>Sestavine</h2><ul><li>200 g moke</li><li>2 jajci</li></ul>";
    const QStringList named { u"moke"_s, u"jajci"_s };
    QTest::newRow("parts under headings of their own before the steps")
        << list
            + "<p> </p><h2>Posip</h2><ul><li>2 žlici sladkorja</li></ul><h2>Glazura</h2>"
              "<ul><ul><li>50 g čokolade</li></ul></ul><h2>Postopek</h2><p>Speci.</p>"
        << QStringList({ u"moke"_s, u"jajci"_s, u"sladkorja"_s, u"čokolade"_s })
        << QStringList({ u"Posip:"_s, u"Glazura:"_s });
    QTest::newRow("a heading inside a line of the list")
        << QByteArray("<h2>Sestavine</h2><ul><li>1 žlička začimbe<div><h2>Mešanica za tacos</h2>"
                      "</div></li><li>200 g moke</li></ul><h2>Postopek</h2>")
        << QStringList({ u"začimbe Mešanica za tacos"_s, u"moke"_s }) << QStringList();
    QTest::newRow("a list of tips is no part")
        << list + "<h2>Nasveti</h2><ul><li>Moka naj bo sveža.</li></ul><h2>Postopek</h2>" << named
        << QStringList();
    QTest::newRow("no steps after them")
        << list + "<h2>Podobni recepti</h2><ul><li>2 torti</li></ul><h2>Komentarji</h2>" << named
        << QStringList();
    QTest::newRow("a recipe card after the page's notes") << list
            + "<h2>O receptu</h2><ul><li>3 nasveti</li></ul><h3>Sestavine</h3>"
              "<ul><li>1 l mleka</li></ul><h3>Postopek</h3>"
                                                          << named << QStringList();
}

void RecipeReaderTest::furtherPartsOfTheList()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ingredients);
    QFETCH(QStringList, asText);
    const auto recipe = onlyRecipe(exchange::readRecipes(
        page(jsonLd(R"({"@type":"Recipe","name":"Kolač","recipeInstructions":"Speci."})"), body),
        u"kolac.html"_s, QString()));
    const exchange::ImportedSection &section = recipe.sections.first();
    QStringList names;
    for (const exchange::ImportedLine &line : section.lines)
        names.append(line.ingredient);
    QCOMPARE(names, ingredients);
    QCOMPARE(section.textLines, asText);
}

void RecipeReaderTest::partsInParagraphs()
{
    // A blog that heads its parts with paragraphs and breaks its ingredient lines with <br>.
    const QByteArray body = R"(<h1>Kruh</h1><p>Dober je.</p><p><b>Sestavine:</b></p>
      <p>500 g moke<br>1 vrečka kvasa<br><br>sol</p>
      <p><b><u>Postopek</u></b>.</p><p>Zamesi.</p><p>Peci eno uro.</p>)";
    const auto recipe = onlyRecipe(exchange::readRecipes(
        page(jsonLd(R"({"@type":"Recipe","name":"Kruh"})"), body), u"kruh.html"_s, QString()));
    const exchange::ImportedSection &section = recipe.sections.first();
    QCOMPARE(section.lines.size(), 2);
    QCOMPARE(section.lines[1].unit, u"vrečka"_s);
    QCOMPARE(section.textLines, QStringList { u"sol"_s });
    QCOMPARE(section.instructions, u"Zamesi.\r\nPeci eno uro."_s);
}

void RecipeReaderTest::shownListSaysMore_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QStringList>("ingredients");
    QTest::addColumn<QStringList>("asText");
    const QByteArray reversed = R"("verse ravioli 500gr","roomboter 75gr")";
    const QByteArray list = "<ul><li>500 gr verse ravioli</li><li>75 gr roomboter</li></ul>";
    QTest::newRow("amounts after the names")
        << reversed << "<h2>Ingrediënten voor 4 personen</h2>" + list
        << QStringList({ u"verse ravioli"_s, u"roomboter"_s }) << QStringList();
    QTest::newRow("keywords only")
        << QByteArray(R"("Ravioli, Roomboter")") << "<h2>Ingrediënten</h2>" + list
        << QStringList({ u"verse ravioli"_s, u"roomboter"_s }) << QStringList();
    // A list of other ingredients is another recipe's, however many amounts it has.
    QTest::newRow("another recipe's list")
        << reversed
        << QByteArray("<h2>Ingredients</h2><ul><li>2 cups flour</li><li>1 egg</li></ul>")
        << QStringList() << QStringList({ u"verse ravioli 500gr"_s, u"roomboter 75gr"_s });
    QTest::newRow("a table of amounts and names")
        << reversed
        << QByteArray("<h2>Suroviny</h2><table><tr><td>500&nbsp;gr</td>\n<td><div>verse\n"
                      "ravioli</div></td></tr><tr><th>75 gr</th><td>roomboter</td></tr></table>")
        << QStringList({ u"verse ravioli"_s, u"roomboter"_s }) << QStringList();
    QTest::newRow("a list inside an item")
        << QByteArray(R"("Ravioli, Roomboter")")
        << QByteArray("<h2>Ingrediënten</h2><ul><li>500 gr verse ravioli</li><li><b>Saus</b>\n"
                      "<ul><li>75 gr roomboter</li>\n<li>zout</li></ul></li></ul>")
        << QStringList({ u"verse ravioli"_s, u"roomboter"_s })
        << QStringList({ u"Saus"_s, u"zout"_s });
    QTest::newRow("a note in a list under its line")
        << QByteArray(R"("onion","eggs")")
        << QByteArray("<h2>Ingredients</h2><ul><li>150 g onion, diced<ul><li class=\"note\">"
                      "about 1 large onion</li></ul></li><li>2 eggs</li></ul>")
        << QStringList({ u"onion, diced about 1 large onion"_s, u"eggs"_s }) << QStringList();
    QTest::newRow("a line the list leaves out comes after it")
        << QByteArray(R"("verse ravioli 500gr","roomboter 75gr","verse salie 10gr",)"
                      R"("Parmezaanse kaas 100gr","bakvorm")")
        << QByteArray(
               "<h2>Ingrediënten</h2><ul><li>500 gr verse ravioli</li><li>75 gr "
               "roomboter</li><li>10 gr verse salie</li><li>100 gr Parmezaanse kaas</li></ul>")
        << QStringList(
               { u"verse ravioli"_s, u"roomboter"_s, u"verse salie"_s, u"Parmezaanse kaas"_s })
        << QStringList { u"bakvorm"_s };
    const auto shownList = [](const QStringList &items) -> QByteArray {
        return "<h2>Ingredients</h2><ul><li>" + items.join(u"</li><li>"_s).toUtf8() + "</li></ul>";
    };
    QTest::newRow("the data cut a line short")
        << QByteArray(R"("4 medium tart","1 cup sugar")")
        << shownList({ u"4 medium tart apples, peeled"_s, u"1 cup sugar"_s })
        << QStringList({ u"medium tart apples, peeled"_s, u"sugar"_s }) << QStringList();
    QTest::newRow("the page adds another choice")
        << QByteArray(R"("1 tsp miso paste")") << shownList({ u"1 tsp miso paste or tahini"_s })
        << QStringList { u"miso paste"_s } << QStringList();
    QTest::newRow("a line that starts another")
        << QByteArray(R"("1 egg","1 egg yolk")") << shownList({ u"1 egg"_s, u"1 egg yolk"_s })
        << QStringList({ u"egg"_s, u"egg yolk"_s }) << QStringList();
    QTest::newRow("two lines of the data the page shows as one")
        << QByteArray(R"("2 eggs","Salt","Pepper")")
        << shownList({ u"2 eggs"_s, u"Salt and pepper"_s }) << QStringList { u"eggs"_s }
        << QStringList { u"Salt and pepper"_s };
    QTest::newRow("the author's notes")
        << QByteArray(R"j("1½ tsp oregano (dried)","½ tsp salt","2 tbsp oil")j")
        << shownList(
               { u"1½ teaspoon oregano dried"_s, u"½ teaspoon salt"_s, u"2 tablespoon oil"_s })
        << QStringList { u"oil"_s }
        << QStringList({ u"1½ teaspoon oregano dried"_s, u"½ teaspoon salt"_s });
    QTest::newRow("only the unit spelled otherwise")
        << QByteArray(R"("½ tsp salt","2 tbsp oil")")
        << shownList({ u"½ teaspoon salt"_s, u"2 tablespoon oil"_s }) << QStringList { u"oil"_s }
        << QStringList { u"½ tsp salt"_s };
    const QByteArray five = R"("2 eggs","1 cup milk","1 tbsp oil","200 g flour","1 tsp salt")";
    const QStringList fiveNames { u"eggs"_s, u"milk"_s, u"oil"_s, u"flour"_s, u"salt"_s };
    QTest::newRow("a line the data skip")
        << five
        << shownList({ u"2 eggs"_s, u"1 cup milk"_s, u"All of the above"_s, u"1 tbsp oil"_s,
               u"200 g flour"_s, u"1 tsp salt"_s })
        << fiveNames << QStringList { u"All of the above"_s };
    QTest::newRow("lines after the data's last")
        << five
        << shownList({ u"2 eggs"_s, u"1 cup milk"_s, u"1 tbsp oil"_s, u"200 g flour"_s,
               u"1 tsp salt"_s, u"Dinner"_s })
        << fiveNames << QStringList();
    QTest::newRow("no heading of the part")
        << reversed << "<h2>Ingrediënten van het seizoen</h2>" + list << QStringList()
        << QStringList({ u"verse ravioli 500gr"_s, u"roomboter 75gr"_s });
}

void RecipeReaderTest::shownListSaysMore()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, shown);
    QFETCH(QStringList, ingredients);
    QFETCH(QStringList, asText);
    const QByteArray recipe = R"({"@type":"Recipe","name":"Ravioli","recipeInstructions":"Kook.",
      "recipeIngredient":[)"
        + data + "]}";
    const auto result = onlyRecipe(
        exchange::readRecipes(page(jsonLd(recipe), shown), u"ravioli.html"_s, QString()));
    const exchange::ImportedSection &section = result.sections.first();
    QStringList names;
    for (const exchange::ImportedLine &line : section.lines)
        names.append(line.ingredient);
    QCOMPARE(names, ingredients);
    QCOMPARE(section.textLines, asText);
}

// The data hold the page's list with its amounts; the list under the heading adds the page's
// tags, which are no ingredients.
void RecipeReaderTest::dataWithAmountsWin()
{
    const QByteArray recipe = R"({"@type":"Recipe","name":"Ragu","recipeInstructions":"Duši.",
      "recipeIngredient":["1 kg marhalábszár","7 dl vörösbor","só"]})";
    const QByteArray shown = "<h2>Hozzávalók</h2><ul><li>1 kg marhalábszár</li><li>7.5 dl "
                             "vörösbor</li><li>só</li><li>francia</li><li>vacsora</li></ul>";
    const auto result
        = onlyRecipe(exchange::readRecipes(page(jsonLd(recipe), shown), u"ragu.html"_s, QString()));
    QCOMPARE(result.sections.first().lines.size(), 2);
    QCOMPARE(result.sections.first().lines[1].amount, 7);
    QCOMPARE(result.sections.first().textLines, QStringList { u"só"_s });
}

void RecipeReaderTest::namedPartsOfTheList()
{
    // A heading that names a part of the list goes on with it right after it, not elsewhere.
    const QByteArray body = R"(<h1>Blondies</h1>
      <h2>Ingrediënten 9-12 blondies</h2><ul><li>200 gr bloem</li></ul>
      <h2>Ingrediënten topping</h2><ul><li>2 eiwitten</li></ul>
      <h2>Zo maak je het</h2><p>Bak.</p>
      <h2>Reacties</h2><p>Lekker!</p>
      <h3>Ingrediënten van het seizoen</h3><ul><li>Aardappel</li></ul>)";
    const auto recipe
        = onlyRecipe(exchange::readRecipes(page({}, body), u"blondies.html"_s, QString()));
    const exchange::ImportedSection &section = recipe.sections.first();
    QCOMPARE(section.lines.size(), 2);
    QCOMPARE(section.lines[1].ingredient, u"eiwitten"_s);
    QCOMPARE(section.textLines, QStringList { u"topping:"_s });
    QCOMPARE(section.instructions, u"Bak."_s);
}

void RecipeReaderTest::listsMarkedByClass()
{
    // Parts of the list known by the class of the element around each, their names in headings.
    const QByteArray parts = R"(<h1>Bûche</h1><div class="Ingredients"><h2>Décor</h2>
      <div><p>50g de chocolat</p> <p>Cacao en poudre</p></div></div>
      <div class="x Ingredients"><h2>Biscuit</h2><div><p>2 oeufs</p></div></div>
      <div class="Step"><h2>Etape 1</h2><p>Fondez.</p></div><ul><li>Partager</li></ul>)";
    const auto bouche = onlyRecipe(exchange::readRecipes(
        page(jsonLd(R"({"@type":"Recipe","name":"Bûche","recipeInstructions":"Fondez."})"), parts),
        u"buche.html"_s, QString()));
    QCOMPARE(bouche.sections.first().lines.size(), 2);
    QCOMPARE(bouche.sections.first().lines[1].ingredient, u"oeufs"_s);
    QCOMPARE(bouche.sections.first().textLines,
        QStringList({ u"Décor:"_s, u"Cacao en poudre"_s, u"Biscuit:"_s }));

    // Lines known by their class under a paragraph that heads the part, amount and name apart.
    const QByteArray lines = R"(<p class="h2">Ingredients</p><div class="calculator">
      <div class="calculator__ingredient"><div class="calculator__ingredient__amount"> ½ cup</div>
        <div class="calculator__ingredient__label"> popping corn </div></div>
      <div class="calculator__ingredient"><div>2 tbsp</div><div>oil</div></div></div>)";
    const auto popcorn = onlyRecipe(exchange::readRecipes(
        page(jsonLd(R"({"@type":"Recipe","name":"Popcorn","recipeIngredient":["popping corn",)"
                    R"("oil"],"recipeInstructions":"Heat."})"),
            lines),
        u"popcorn.html"_s, QString()));
    QCOMPARE(popcorn.sections.first().lines.size(), 2);
    QCOMPARE(popcorn.sections.first().lines[0].amount, 8);
    QCOMPARE(popcorn.sections.first().lines[0].ingredient, u"popping corn"_s);
    QCOMPARE(popcorn.sections.first().lines[1].ingredient, u"oil"_s);
}

void RecipeReaderTest::yieldLines_data()
{
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("line");
    QTest::newRow("one") << u"1"_s << u"Za 1 osebo"_s;
    QTest::newRow("two") << u"2 servings"_s << u"Za 2 osebi"_s;
    QTest::newRow("four") << u"Serves 4"_s << u"Za 4 osebe"_s;
    QTest::newRow("five") << u"5 Portionen"_s << u"Za 5 oseb"_s;
    QTest::newRow("range") << u"4-6 people"_s << u"Za 4–6 oseb"_s;
    QTest::newRow("things, not people") << u"12 cookies"_s << u"Količina: 12 cookies"_s;
    QTest::newRow("words") << u"1 loaf"_s << u"Količina: 1 loaf"_s;
}

void RecipeReaderTest::yieldLines()
{
    QFETCH(QString, yield);
    QFETCH(QString, line);
    const QByteArray recipe
        = R"({"@type":"Recipe","name":"X","recipeIngredient":["1 jajce"],"recipeYield":")"
        + yield.toUtf8() + "\"}";
    const auto result = onlyRecipe(exchange::readRecipes(recipe, u"x.json"_s, QString()));
    QCOMPARE(result.sections.first().instructions, line);
}

void RecipeReaderTest::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray("  \n") << u"a.html"_s << u"Datoteka je prazna."_s;
    QTest::newRow("page without recipe")
        << page({}, "<p>Dober dan</p>") << u"a.html"_s
        << u"Na strani ni recepta: nima podatkov schema.org Recipe."_s;
    QTest::newRow("only a broken recipe block")
        << page(jsonLd(R"({"@type":"Recipe","name":)")) << u"a.html"_s
        << u"Podatki o receptu na strani so pokvarjeni (JSON-LD ni veljaven)."_s;
    QTest::newRow("broken json file") << QByteArray(R"({"@type":"Recipe",)") << u"a.json"_s
                                      << u"Datoteka JSON je pokvarjena (napaka pri znaku 19)."_s;
    QTest::newRow("json without recipe")
        << QByteArray(R"({"@type":"Person"})") << u"a.json"_s
        << u"V datoteki ni recepta: nima podatkov schema.org Recipe."_s;
    QTest::newRow("plain text")
        << QByteArray("Palačinke: zmešaj moko in mleko.\n") << u"a.txt"_s
        << u"V datoteki ni recepta: ni ne spletna stran z receptom ne datoteka MealMaster."_s;
    QTest::newRow("recipe without content")
        << page(jsonLd(R"({"@type":"Recipe","name":"Prazen"})")) << u"a.html"_s
        << u"Recept nima ne sestavin ne navodil."_s;
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    QTest::newRow("binary")
        << binary << u"a.html"_s
        << u"Datoteka ni besedilo: ni ne spletna stran ne datoteka JSON ali MealMaster."_s;
    QByteArray large = page(
        {}, QByteArray("<p>Dolga stran brez recepta.</p>\n").repeated(50 * 1024 * 1024 / 34));
    QTest::newRow("50 MB page without recipe")
        << large << u"a.html"_s << u"Na strani ni recepta: nima podatkov schema.org Recipe."_s;
    QTest::newRow("too large") << QByteArray(exchange::kLargestImport, ' ').append("x")
                               << u"a.html"_s
                               << u"Datoteka je prevelika za uvoz (več kot 128 MB)."_s;
}

void RecipeReaderTest::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(QString, why);
    const exchange::ReadResult result = exchange::readRecipes(bytes, fileName, QString());
    QVERIFY(result.recipes.isEmpty());
    QCOMPARE(result.whyNone, why);
}

void RecipeReaderTest::doubleEncodedText()
{
    // UTF-8 read as Windows-1252 and written out again by the site: "Â½" for "½".
    const QByteArray recipe
        = R"({"@type":"Recipe","name":"CrÃ¨me","recipeIngredient":["1Â½ kg sugar"]})";
    const auto result = onlyRecipe(exchange::readRecipes(recipe, u"a.json"_s, QString()));
    QCOMPARE(result.title, u"Crème"_s);
    QCOMPARE(result.sections.first().lines.first().amount, 1500);
    QCOMPARE(result.sections.first().lines.first().unit, u"g"_s);
}

void RecipeReaderTest::markupAndControlsKeptAsText()
{
    const QByteArray recipe
        = "{\"@type\":\"Recipe\",\"name\":\"<script>alert(1)</script>Torta\\u0000\","
          "\"recipeIngredient\":[\"2 jajci <b>velika</b>\\u0007\"],"
          "\"recipeInstructions\":\"Speci \\u0001pri 180 °C.\"}";
    const auto result = onlyRecipe(exchange::readRecipes(recipe, u"a.json"_s, QString()));
    QCOMPARE(result.title, u"<script>alert(1)</script>Torta"_s);
    QCOMPARE(result.sections.first().lines.first().ingredient, u"jajci <b>velika</b>"_s);
    QCOMPARE(result.sections.first().instructions, u"Speci pri 180 °C."_s);
}

void RecipeReaderTest::pageFormattingMadePlain()
{
    // Sites fill their data from the text they show, with its markup; the cook saw none of it.
    const QByteArray recipe = R"({"@type":"Recipe","name":"<strong>Torta</strong> &lt;3",
      "recipeIngredient":["<p>3 tablespoons olive oil<br />\n<b>2 eggs</b><br />butter<br>"],
      "recipeInstructions":[{"@type":"HowToStep","text":"&lt;p&gt;Heat.&lt;/p&gt;"},
        {"@type":"HowToStep","text":"<strong>Mix</strong> <a href=\"/x\">well</a><br>then <script>bake<\/script>"}]})";
    const auto fromPage
        = onlyRecipe(exchange::readRecipes(page(jsonLd(recipe)), u"a.html"_s, QString()));
    QCOMPARE(fromPage.title, u"Torta <3"_s);
    const exchange::ImportedSection &section = fromPage.sections.first();
    QCOMPARE(section.lines.size(), 2);
    QCOMPARE(section.lines[0].ingredient, u"olive oil"_s);
    QCOMPARE(section.lines[1].ingredient, u"eggs"_s);
    QCOMPARE(section.textLines, QStringList { u"butter"_s });
    // What is no formatting stays as the page wrote it, to be shown as text.
    QCOMPARE(section.instructions, u"Heat.\r\nMix well\r\nthen <script>bake</script>"_s);

    // An itemprop's value in an attribute holds the markup as it stands.
    const QByteArray body = R"(<div itemscope itemtype="https://schema.org/Recipe">
      <meta itemprop="name" content="Juha"><meta itemprop="ingredients"
        content="<p>1 cup heavy cream<br />
      1/4 cup dry white wine</p>"></div>)";
    const auto microdata
        = onlyRecipe(exchange::readRecipes(page({}, body), u"a.html"_s, QString()));
    QCOMPARE(microdata.sections.first().lines.size(), 2);
    QCOMPARE(microdata.sections.first().lines[1].ingredient, u"dry white wine"_s);
}

void RecipeReaderTest::wrongDeclaredCharset()
{
    const QString title = u"Štruklji s skuto"_s;
    const QByteArray recipe = jsonLd(R"({"@type":"Recipe","name":")" + title.toUtf8()
        + R"(","recipeIngredient":["1 kg skute"]})");
    // Declared as a code page but written in UTF-8, and the other way round.
    QByteArray utf8 = page(recipe).replace("charset=\"utf-8\"", "charset=\"windows-1250\"");
    QCOMPARE(onlyRecipe(exchange::readRecipes(utf8, u"a.html"_s, QString())).title, title);
    QByteArray codePage = page(recipe);
    codePage.replace(title.toUtf8(), "\x8Atruklji s skuto");
    QCOMPARE(onlyRecipe(exchange::readRecipes(codePage, u"a.html"_s, QString())).title, title);
}

void RecipeReaderTest::manyIngredientLines()
{
    QByteArray lines;
    for (int i = 1; i <= 2000; ++i)
        lines += (i > 1 ? "," : "") + QByteArray("\"") + QByteArray::number(i) + " g sestavine\"";
    const QByteArray recipe
        = R"({"@type":"Recipe","name":"Velika","recipeIngredient":[)" + lines + "]}";
    const auto result = onlyRecipe(exchange::readRecipes(recipe, u"a.json"_s, QString()));
    QCOMPARE(result.sections.first().lines.size(), 2000);
    QCOMPARE(result.sections.first().lines.last().amount, 2000);
}

QTEST_GUILESS_MAIN(RecipeReaderTest)
#include "tst_recipeReader.moc"
