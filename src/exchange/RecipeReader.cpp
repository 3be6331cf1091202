#include "exchange/RecipeReader.h"

#include "exchange/ByteText.h"
#include "exchange/HtmlPage.h"
#include "exchange/IngredientLine.h"
#include "exchange/JsonLdRecipes.h"
#include "exchange/MealMaster.h"
#include "exchange/MicrodataRecipes.h"
#include "exchange/PlainText.h"
#include "exchange/RecipeAssembly.h"
#include "exchange/ShownWording.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

enum class Kind { Page, Json, Text };

Kind kindOf(const QByteArray &bytes, const QString &fileName)
{
    if (fileName.endsWith(u".json"_s, Qt::CaseInsensitive))
        return Kind::Json;
    for (const char c : bytes.left(1024)) {
        if (c == '{' || c == '[')
            return Kind::Json;
        if (c == '<')
            return Kind::Page;
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '\xEF' && c != '\xBB'
            && c != '\xBF')
            return Kind::Text;
    }
    return Kind::Page;
}

// Pages often write line breaks and tabs into their JSON strings, which JSON does not allow.
std::optional<QJsonValue> parseJson(const QByteArray &utf8, QJsonParseError *error)
{
    QJsonDocument document = QJsonDocument::fromJson(utf8, error);
    // A block that ends in a semicolon or a second object still holds its first.
    if (error->error == QJsonParseError::GarbageAtEnd)
        document = QJsonDocument::fromJson(utf8.left(error->offset), error);
    if (error->error != QJsonParseError::NoError) {
        QByteArray mended = utf8;
        for (char &c : mended)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        QJsonParseError second;
        document = QJsonDocument::fromJson(mended, &second);
        if (second.error != QJsonParseError::NoError)
            return std::nullopt;
        error->error = QJsonParseError::NoError;
    }
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

ReadResult assembled(
    const QList<FoundRecipe> &found, const Origin &origin, const QString &noneFound)
{
    ReadResult result;
    for (const FoundRecipe &recipe : found)
        if (auto made = assembleRecipe(recipe, origin))
            result.recipes.append(std::move(*made));
    if (result.recipes.isEmpty())
        result.whyNone = found.isEmpty() ? noneFound : u"Recept nima ne sestavin ne navodil."_s;
    return result;
}

// Old pages hide their scripts from old browsers: "<!-- … -->", "//<![CDATA[ … //]]>".
QString unwrapped(const QString &block)
{
    QString text = block.trimmed();
    for (const auto &[start, end] :
        { std::pair { u"<!--"_s, u"-->"_s }, std::pair { u"/*<![CDATA[*/"_s, u"/*]]>*/"_s },
            std::pair { u"//<![CDATA["_s, u"//]]>"_s }, std::pair { u"<![CDATA["_s, u"]]>"_s } })
        if (text.startsWith(start) && text.endsWith(end))
            text = text.mid(start.size(), text.size() - start.size() - end.size()).trimmed();
    return text;
}

// A page's data carry the formatting the site showed them with; a JSON file's texts stay as
// they are written, so that a recipe exported and read back is the same.
void withoutFormatting(FoundRecipe &recipe)
{
    for (QString *text : { &recipe.name, &recipe.yield, &recipe.publisher })
        *text = formattingAsText(*text);
    QStringList ingredients;
    for (const QString &line : std::as_const(recipe.ingredients))
        for (const QString &part : formattingAsText(line).split(u'\n'))
            if (!part.trimmed().isEmpty())
                ingredients.append(part);
    recipe.ingredients = ingredients;
    for (InstructionGroup &group : recipe.instructions) {
        group.name = formattingAsText(group.name);
        for (QString &step : group.steps)
            step = formattingAsText(step);
    }
}

// A list given as one line, its lines joined by commas ("125ml milk, 1 tsp vinegar, 60ml oil"):
// split only where every part starts with an amount, so that "1 onion, chopped" stays whole, and
// only at a comma and a blank, which no decimal comma ("1,5 dl") has.
QStringList splitJoinedList(const QStringList &lines)
{
    if (lines.size() != 1)
        return lines;
    QStringList parts = lines.first().split(u", "_s);
    if (parts.size() < 3)
        return lines;
    for (QString &part : parts) {
        part = part.trimmed();
        qsizetype at = 0;
        if (!amountAtStart(part, &at))
            return lines;
    }
    return parts;
}

// The list a page shows under its heading where it says more than the page's data: the data
// name the same ingredients, but most of them without an amount in front ("verse ravioli
// 500gr", "popping corn" beside "½ cup popping corn"). A line of the data that the list leaves
// out (a baking tin) comes after it. Nothing where the data are the better list.
std::optional<QStringList> shownWhereRicher(const QStringList &data, const QStringList &shown)
{
    const auto withAmount = [](const QStringList &lines) {
        return std::count_if(lines.begin(), lines.end(),
            [](const QString &line) { return !line.isEmpty() && line.front().isNumber(); });
    };
    // Where most lines of the data have their amounts in front, the data are the page's list;
    // what a list under a heading adds there is often the page's tags or another recipe.
    if (data.isEmpty() || withAmount(data) * 2 >= data.size()
        || withAmount(shown) <= withAmount(data))
        return std::nullopt;
    // Some data hold only the recipe's keywords ("Cheese, Pasta, Za'atar"), not one line each.
    const QString shownText = cleanLine(shown.join(u' ')).toLower();
    static const QRegularExpression kNotLetters(u"[^\\p{L}]+"_s);
    QStringList left;
    for (const QString &line : data) {
        const QStringList words = cleanLine(line).toLower().split(kNotLetters, Qt::SkipEmptyParts);
        if (!std::all_of(words.begin(), words.end(),
                [&](const QString &word) { return word.size() < 3 || shownText.contains(word); }))
            left.append(line);
    }
    // The list of another recipe shares a word or two with the data, not nearly all their lines.
    if (left.size() * 5 > data.size())
        return std::nullopt;
    return shown + left;
}

ReadResult readPage(const QByteArray &bytes, const QString &address)
{
    const QString text = decodeText(bytes, declaredCharset(bytes));
    const HtmlPage page = readHtmlPage(text.toUtf8());
    QList<QJsonValue> documents;
    bool broken = false;
    for (const QString &block : page.jsonLd) {
        QJsonParseError error;
        if (const auto value = parseJson(unwrapped(block).toUtf8(), &error))
            documents.append(*value);
        else
            broken = true;
    }
    const JsonLdFind jsonLd = findJsonLdRecipes(documents);
    QList<FoundRecipe> found = jsonLd.recipes;
    if (found.isEmpty())
        found = findMicrodataRecipes(page);
    for (FoundRecipe &recipe : found) {
        withoutFormatting(recipe);
        recipe.ingredients = splitJoinedList(recipe.ingredients);
    }
    // A page whose data name the recipe but leave out its parts, or that has no data at all
    // but shows both parts under their headings.
    if (found.isEmpty() && !page.headedIngredients.isEmpty() && !page.headedSteps.isEmpty())
        found.append(FoundRecipe());
    for (FoundRecipe &recipe : found) {
        if (recipe.name.isEmpty())
            recipe.name = page.heading.isEmpty() ? page.title : page.heading;
        if (recipe.ingredients.isEmpty())
            recipe.ingredients = page.headedIngredients;
        else if (const auto shown = shownWhereRicher(recipe.ingredients, page.headedIngredients))
            recipe.ingredients = *shown;
        else
            recipe.ingredients = inShownWording(recipe.ingredients, page.headedIngredients);
        if (recipe.instructions.isEmpty() && !page.headedSteps.isEmpty())
            recipe.instructions.append(InstructionGroup { QString(), page.headedSteps });
    }

    Origin origin;
    origin.address = address;
    if (!address.startsWith(u"http"_s, Qt::CaseInsensitive) && !page.canonical.isEmpty())
        origin.address = page.canonical;
    origin.siteName = page.siteName.isEmpty() ? jsonLd.siteName : page.siteName;
    return assembled(found, origin,
        broken ? u"Podatki o receptu na strani so pokvarjeni (JSON-LD ni veljaven)."_s
               : u"Na strani ni recepta: nima podatkov schema.org Recipe."_s);
}

// place: where the bytes start in their file, counted from 0.
ReadResult readJson(const QByteArray &bytes, const QString &address, qint64 place = 0)
{
    QJsonParseError error;
    const auto value = parseJson(decodeText(bytes).toUtf8(), &error);
    if (!value)
        return { {},
            u"Datoteka JSON je pokvarjena (napaka pri znaku %1)."_s.arg(place + error.offset + 1),
            true };
    const JsonLdFind jsonLd = findJsonLdRecipes({ *value });
    return assembled(jsonLd.recipes, { address, jsonLd.siteName },
        u"V datoteki ni recepta: nima podatkov schema.org Recipe."_s);
}

} // namespace

ReadResult readJsonElement(const QByteArray &bytes, qint64 place)
{
    return readJson(bytes, QString(), place);
}

ReadResult readRecipes(const QByteArray &bytes, const QString &fileName, const QString &address)
{
    if (bytes.trimmed().isEmpty())
        return { {}, u"Datoteka je prazna."_s };
    if (bytes.size() > kLargestImport)
        return { {},
            u"Datoteka je prevelika za uvoz (več kot %1 MB)."_s.arg(
                kLargestImport / (1024 * 1024)) };
    if (looksBinary(bytes))
        return { {},
            u"Datoteka ni besedilo: ni ne spletna stran ne datoteka JSON ali MealMaster."_s };
    switch (kindOf(bytes, fileName)) {
    case Kind::Json:
        return readJson(bytes, address);
    case Kind::Text: {
        if (const QString text = decodeText(bytes); isMealMaster(text)) {
            ReadResult result { readMealMaster(text, address), QString() };
            if (result.recipes.isEmpty())
                result.whyNone = u"V datoteki MealMaster ni nobenega recepta."_s;
            return result;
        }
        ReadResult result = readPage(bytes, address);
        if (result.recipes.isEmpty())
            result.whyNone
                = u"V datoteki ni recepta: ni ne spletna stran z receptom ne datoteka MealMaster."_s;
        return result;
    }
    case Kind::Page:
        break;
    }
    return readPage(bytes, address);
}

} // namespace exchange
