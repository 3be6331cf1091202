#include "exchange/HtmlPage.h"

#include "exchange/IngredientLine.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

struct OpenElement
{
    int openedItem = -1; // an item this element's itemscope opened
    int collector = -1; // index into the collectors of the text this element's itemprop takes
    bool lineBreaks = false;
    bool item = false; // holds an item of a part, or is inside one
    bool nestedLine = false; // a list's item or a paragraph inside an item: a line of its own
    bool endsPart = false; // began the part of ingredients by its class, which ends with it
};

struct Collector
{
    int owner;
    QStringList names;
    QString text;
};

enum class Headed { None, Ingredients, Steps };

struct Scan
{
    Headed headed = Headed::None;
    Headed lastHeaded = Headed::None; // the part begun last, which a named part of it goes on
    int headedLevel = 0; // the level of the heading that began the part
    int ingredientsLevel = 0; // the level of the heading of the ingredients
    // Where the parts that headings of the ingredients' level begin after them start in the list
    // ("Glaze"); they are the ingredients' only where the steps' heading comes next. -1: none.
    qsizetype furtherPartsFrom = -1;
    int headingLevel = 0; // of the heading being read, 0 outside any
    QByteArray headingText;
    int itemDepth = 0; // <li> or <p> elements open within the part
    bool itemIsListItem = false; // whether the outermost of them is a <li>
    QByteArray itemText;
    HtmlPage page;
    std::vector<OpenElement> open;
    std::vector<int> items; // the open items, innermost last
    std::vector<Collector> collectors;
    std::vector<int> collecting; // collectors whose element is open
    int skippedDepth = 0; // inside <script>, <style> or <template> that is not JSON-LD
    bool inJsonLd = false;
    bool inTitle = false;
    QByteArray jsonLd;
    QByteArray title;
};

QString text(const xmlChar *value)
{
    return value == nullptr ? QString() : QString::fromUtf8(reinterpret_cast<const char *>(value));
}

const xmlChar *attribute(const xmlChar **attributes, const char *name, bool *present = nullptr);

// Within a part of ingredients, an element whose class names one ingredient holds a line
// ("recipe__ingredient"), the amount and the name in elements of their own inside it.
bool namesAnIngredient(const Scan &scan, const xmlChar **attributes)
{
    if (scan.headed != Headed::Ingredients)
        return false;
    const QString classes = text(attribute(attributes, "class"));
    for (const QStringView token : QStringView(classes).split(u' ', Qt::SkipEmptyParts))
        if (token.endsWith(u"ingredient", Qt::CaseInsensitive)
            || token.endsWith(u"ingredient-item", Qt::CaseInsensitive))
            return true;
    return false;
}

bool is(const xmlChar *name, const char *what)
{
    return name != nullptr && std::strcmp(reinterpret_cast<const char *>(name), what) == 0;
}

const xmlChar *attribute(const xmlChar **attributes, const char *name, bool *present)
{
    if (present != nullptr)
        *present = false;
    for (const xmlChar **a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
        if (is(a[0], name)) {
            if (present != nullptr)
                *present = true;
            return a[1];
        }
    }
    return nullptr;
}

// Elements after which the text of a value goes on in a new line.
bool breaksLines(const xmlChar *name)
{
    static const char *const kBlocks[] = { "p", "li", "br", "div", "ol", "ul", "tr", "h1", "h2",
        "h3", "h4", "h5", "h6", "section", "dd", "dt" };
    for (const char *block : kBlocks)
        if (is(name, block))
            return true;
    return false;
}

// The elements that hold one item of a part: a list's item, a paragraph, a table's row.
bool isItem(const xmlChar *name)
{
    return is(name, "li") || is(name, "p") || is(name, "tr");
}

bool hasClass(const xmlChar **attributes, QStringView name)
{
    const QString classes = text(attribute(attributes, "class"));
    if (!classes.contains(name, Qt::CaseInsensitive))
        return false;
    for (const QStringView token : QStringView(classes).split(u' ', Qt::SkipEmptyParts))
        if (token.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// What the page does not show: the substitutes a line keeps hidden until asked for them.
bool isHidden(const xmlChar **attributes)
{
    bool hidden = false;
    attribute(attributes, "hidden", &hidden);
    const QString style = text(attribute(attributes, "style")).remove(u' ').toLower();
    return hidden || hasClass(attributes, u"hidden") || style.contains(u"display:none"_s);
}

// A paragraph that heads a part ranks below every heading element.
constexpr int kParagraphLevel = 7;
// A part begun by the class of the element around it ends with that element, at no heading.
constexpr int kClassLevel = 0;

int headingLevel(const xmlChar *name)
{
    if (name != nullptr && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' && name[2] == 0)
        return name[1] - '0';
    return 0;
}

// The part a heading begins. Given name, a heading that names a part of one ("Zutaten für den
// Teig") gives that one too, its name set to the rest.
Headed headedPart(const QString &heading, QString *name = nullptr)
{
    static const QStringList kIngredients { u"ingredients"_s, u"ingredient"_s, u"sestavine"_s,
        u"zutaten"_s, u"ingrédients"_s, u"ingredienten"_s, u"ingrediënten"_s, u"ingredienser"_s,
        u"ingredientes"_s, u"ingredienti"_s, u"składniki"_s, u"suroviny"_s, u"ingrediencie"_s,
        u"hozzávalók"_s, u"malzemeler"_s, u"what you need"_s, u"you will need"_s,
        u"potrebujete"_s };
    static const QStringList kSteps { u"instructions"_s, u"directions"_s, u"method"_s,
        u"preparation"_s, u"steps"_s, u"postopek"_s, u"priprava"_s, u"navodila"_s, u"zubereitung"_s,
        u"anleitung"_s, u"préparation"_s, u"bereiding"_s, u"bereidingswijze"_s, u"werkwijze"_s,
        u"gör så här"_s, u"instruktioner"_s, u"fremgangsmåde"_s, u"instrucciones"_s,
        u"preparación"_s, u"elaboración"_s, u"preparazione"_s, u"procedimento"_s,
        u"modo de preparo"_s, u"przygotowanie"_s, u"sposób przygotowania"_s, u"postup"_s,
        u"príprava"_s, u"elkészítés"_s, u"yapılışı"_s, u"how to make it"_s, u"zo maak je het"_s };
    QString text = heading.simplified().toLower();
    while (text.endsWith(u':') || text.endsWith(u'.'))
        text.chop(1);
    text = text.trimmed();
    if (name != nullptr)
        name->clear();
    const auto partOf = [&](const QString &words) {
        if (kIngredients.contains(words))
            return Headed::Ingredients;
        if (kSteps.contains(words))
            return Headed::Steps;
        return Headed::None;
    };
    if (const Headed part = partOf(text); part != Headed::None)
        return part;
    // "Ingrediënten voor 4 personen", "Sestavine za 4 osebe", "Ingrediënten 9-12 blondies": the
    // part, for how many. "Ingrediënten topping": a named part of it.
    static const QStringList kFor { u"for"_s, u"voor"_s, u"za"_s, u"für"_s, u"pour"_s, u"per"_s,
        u"para"_s, u"dla"_s, u"na"_s, u"pro"_s, u"till"_s, u"til"_s };
    for (qsizetype at = text.indexOf(u' '); at > 0; at = text.indexOf(u' ', at + 1)) {
        const Headed part = partOf(text.left(at));
        if (part == Headed::None)
            continue;
        const QString rest = text.mid(at + 1);
        const QString forWhat
            = kFor.contains(rest.section(u' ', 0, 0)) ? rest.section(u' ', 1) : rest;
        if (!forWhat.isEmpty() && forWhat.front().isDigit())
            return part;
        if (name == nullptr)
            return Headed::None;
        *name = heading.simplified().mid(at + 1);
        return part;
    }
    return Headed::None;
}

// The parts after the ingredients that no steps' heading follows: the page's other lists.
void dropFurtherParts(Scan &scan)
{
    if (scan.furtherPartsFrom < 0)
        return;
    scan.page.headedIngredients.resize(scan.furtherPartsFrom);
    scan.furtherPartsFrom = -1;
    // As though the part had ended at the first of its headings.
    scan.headed = Headed::None;
    scan.lastHeaded = Headed::None;
}

// The further parts that the steps' heading follows are the ingredients' where they are a few
// lists of lines with amounts; others are the page's notes and lists of other recipes.
void keepOrDropFurtherParts(Scan &scan)
{
    if (scan.furtherPartsFrom < 0)
        return;
    const QStringList &lines = scan.page.headedIngredients;
    int parts = 0;
    bool ingredients = true;
    for (qsizetype i = scan.furtherPartsFrom; i < lines.size() && ingredients; ++i) {
        qsizetype length = 0;
        if (lines[i].endsWith(u':'))
            ingredients = ++parts <= 3 && i + 1 < lines.size() && !lines[i + 1].endsWith(u':');
        else
            ingredients = amountAtStart(withoutListMark(lines[i]), &length).has_value();
    }
    if (ingredients)
        scan.furtherPartsFrom = -1;
    else
        dropFurtherParts(scan);
}

void appendToCollectors(Scan &scan, const QString &part)
{
    for (const int c : scan.collecting)
        scan.collectors[std::size_t(c)].text += part;
}

// The value of an itemprop that an attribute gives rather than the element's text.
const xmlChar *attributeValue(const xmlChar *name, const xmlChar **attributes, bool *has)
{
    static const std::pair<const char *, const char *> kValueAttributes[] = {
        { "meta", "content" },
        { "img", "src" },
        { "audio", "src" },
        { "video", "src" },
        { "source", "src" },
        { "iframe", "src" },
        { "embed", "src" },
        { "a", "href" },
        { "link", "href" },
        { "area", "href" },
        { "object", "data" },
        { "data", "value" },
        { "meter", "value" },
        { "time", "datetime" },
    };
    // Pages put a machine-readable value into content="…" on any element ("PT20M").
    if (const xmlChar *content = attribute(attributes, "content", has); *has)
        return content;
    for (const auto &[element, value] : kValueAttributes) {
        if (is(name, element)) {
            const xmlChar *v = attribute(attributes, value, has);
            if (*has)
                return v;
        }
    }
    *has = false;
    return nullptr;
}

void readHead(Scan &scan, const xmlChar *name, const xmlChar **attributes)
{
    if (is(name, "html")) {
        scan.page.language = text(attribute(attributes, "lang"));
    } else if (is(name, "link")) {
        if (text(attribute(attributes, "rel")).toLower() == QLatin1String("canonical"))
            scan.page.canonical = text(attribute(attributes, "href"));
    } else if (is(name, "meta")) {
        const QString property = text(attribute(attributes, "property")).toLower();
        const QString metaName = text(attribute(attributes, "name")).toLower();
        const QString content = text(attribute(attributes, "content"));
        if (property == QLatin1String("og:site_name"))
            scan.page.siteName = content;
        else if (metaName == QLatin1String("application-name") && scan.page.siteName.isEmpty())
            scan.page.siteName = content;
        else if (property == QLatin1String("og:url") && scan.page.canonical.isEmpty())
            scan.page.canonical = content;
    } else if (is(name, "title") && scan.page.title.isEmpty()) {
        scan.inTitle = true;
    }
}

// An item of a part ends: its lines (a paragraph's broken by <br>) go to the part, or the
// paragraph heads a part of its own.
void endItem(Scan &scan, bool paragraph)
{
    const QString item = QString::fromUtf8(scan.itemText);
    if (paragraph && item.size() < 40) {
        if (const Headed part = headedPart(item); part != Headed::None) {
            if ((part == Headed::Ingredients ? scan.page.headedIngredients : scan.page.headedSteps)
                    .isEmpty()) {
                scan.headed = part;
                scan.headedLevel = kParagraphLevel;
                scan.lastHeaded = part;
            }
            return;
        }
    }
    // Under a heading of its own or in an element of its class, a part of ingredients is in
    // paragraphs; under a real heading its paragraphs are notes around the list.
    if (scan.headed == Headed::None
        || (paragraph && scan.headed == Headed::Ingredients && scan.headedLevel != kParagraphLevel
            && scan.headedLevel != kClassLevel))
        return;
    QStringList &lines
        = scan.headed == Headed::Ingredients ? scan.page.headedIngredients : scan.page.headedSteps;
    for (const QStringView line : QStringView(item).split(u'\n'))
        if (const QString text = line.toString().simplified(); !text.isEmpty())
            lines.append(text);
}

void startElement(void *context, const xmlChar *name, const xmlChar **attributes)
{
    Scan &scan = *static_cast<Scan *>(context);
    OpenElement element;
    if (scan.skippedDepth > 0 || scan.inJsonLd) {
        if (scan.skippedDepth > 0)
            ++scan.skippedDepth;
        scan.open.push_back(element);
        return;
    }
    if (is(name, "script") || is(name, "style") || is(name, "template") || is(name, "noscript")) {
        const QString type = text(attribute(attributes, "type")).toLower();
        if (is(name, "script") && type.contains(QLatin1String("ld+json"))) {
            scan.inJsonLd = true;
            scan.jsonLd.clear();
        } else {
            scan.skippedDepth = 1;
        }
        scan.open.push_back(element);
        return;
    }
    readHead(scan, name, attributes);
    // What a line of the ingredients hides is its substitutes, shown when asked for; a step's
    // hidden text names the icon it shows ("Linkslauf") and stays.
    if (scan.itemDepth > 0 && scan.headed == Headed::Ingredients && isHidden(attributes)) {
        scan.skippedDepth = 1;
        scan.open.push_back(element);
        return;
    }
    // A heading inside an item of the list that would end the list (the name of a product the
    // line offers) is the line's text; an element named for an ingredient may hold the heading
    // of a part.
    const int level = headingLevel(name);
    const bool textOfTheLine = scan.itemDepth > 0 && scan.itemIsListItem
        && scan.headed == Headed::Ingredients && level <= scan.headedLevel;
    if (level > 0 && !textOfTheLine) {
        if (scan.headed != Headed::None && level <= scan.headedLevel)
            scan.headed = Headed::None;
        scan.headingLevel = level;
        scan.headingText.clear();
    } else if (scan.itemDepth > 0 && (isItem(name) || namesAnIngredient(scan, attributes))) {
        // A list inside an item ("Seasonings" and its lines) gives a line for each of its items.
        ++scan.itemDepth;
        element.item = true;
        // A note in a list of its own under the line ("roughly 1 large onion") goes on with it.
        element.nestedLine = isItem(name) && !hasClass(attributes, u"note");
        scan.itemText.append(element.nestedLine ? '\n' : ' ');
    } else if (is(name, "p")
        || (scan.headed != Headed::None && (isItem(name) || namesAnIngredient(scan, attributes)))) {
        // Every paragraph is read: a paragraph "Ingredientes:" heads a part as a heading does.
        scan.itemDepth = 1;
        scan.itemIsListItem = is(name, "li");
        scan.itemText.clear();
        element.item = true;
    } else if (scan.headed == Headed::None
        && (scan.page.headedIngredients.isEmpty() || scan.lastHeaded == Headed::Ingredients)
        && hasClass(attributes, u"ingredients")) {
        // A page that heads its list by nothing but the class of the element around it, once
        // or for each part of the list; headings inside it name the parts.
        scan.headed = Headed::Ingredients;
        scan.headedLevel = kClassLevel;
        scan.lastHeaded = Headed::Ingredients;
        element.endsPart = true;
    } else if (scan.itemDepth > 0 && is(name, "br")) {
        scan.itemText.append('\n');
    } else if (scan.itemDepth > 0 && (is(name, "td") || is(name, "th") || breaksLines(name))) {
        // The amount and the name of a line in cells or blocks of their own.
        scan.itemText.append(' ');
    }

    bool scoped = false;
    attribute(attributes, "itemscope", &scoped);
    const QString properties = text(attribute(attributes, "itemprop")).simplified();
    const int owner = scan.items.empty() ? -1 : scan.items.back();
    if (scoped) {
        const int index = int(scan.page.items.size());
        scan.page.items.append({ text(attribute(attributes, "itemtype")).trimmed(), {} });
        if (!properties.isEmpty() && owner >= 0)
            for (const QString &property : properties.split(u' '))
                scan.page.items[owner].properties.append({ property, QString(), index });
        scan.items.push_back(index);
        element.openedItem = index;
    } else if (!properties.isEmpty() && owner >= 0) {
        bool has = false;
        const xmlChar *value = attributeValue(name, attributes, &has);
        if (has) {
            for (const QString &property : properties.split(u' '))
                scan.page.items[owner].properties.append({ property, text(value), -1 });
        } else {
            element.collector = int(scan.collectors.size());
            scan.collectors.push_back({ owner, properties.split(u' '), QString() });
        }
    }
    element.lineBreaks = breaksLines(name);
    if (element.lineBreaks)
        appendToCollectors(scan, QStringLiteral("\n"));
    else if (is(name, "td") || is(name, "th"))
        appendToCollectors(scan, QStringLiteral(" "));
    if (element.collector >= 0)
        scan.collecting.push_back(element.collector);
    scan.open.push_back(element);
}

void endElement(void *context, const xmlChar *name)
{
    Scan &scan = *static_cast<Scan *>(context);
    if (scan.open.empty())
        return;
    const OpenElement element = scan.open.back();
    scan.open.pop_back();
    if (scan.inJsonLd && is(name, "script")) {
        scan.inJsonLd = false;
        scan.page.jsonLd.append(QString::fromUtf8(scan.jsonLd));
        return;
    }
    if (scan.skippedDepth > 0) {
        --scan.skippedDepth;
        return;
    }
    if (const int level = headingLevel(name); level > 0 && level == scan.headingLevel) {
        scan.headingLevel = 0;
        const QString heading = QString::fromUtf8(scan.headingText).simplified();
        if (level == 1 && scan.page.heading.isEmpty())
            scan.page.heading = heading;
        QString partName;
        const Headed part = headedPart(heading, &partName);
        QStringList *lines = part == Headed::Ingredients ? &scan.page.headedIngredients
            : part == Headed::Steps                      ? &scan.page.headedSteps
                                                         : nullptr;
        if (part != Headed::None && partName.isEmpty()) {
            if (part == Headed::Steps)
                keepOrDropFurtherParts(scan);
            else
                dropFurtherParts(scan);
            // The first such part of the page is the recipe's; later ones are other recipes'.
            if (lines->isEmpty()) {
                scan.headed = part;
                scan.headedLevel = level;
                scan.lastHeaded = part;
                if (part == Headed::Ingredients)
                    scan.ingredientsLevel = level;
            }
        } else if (part == Headed::None && scan.headed == Headed::None && !heading.isEmpty()
            && scan.lastHeaded == Headed::Ingredients && level == scan.ingredientsLevel
            && scan.page.headedSteps.isEmpty() && !scan.page.headedIngredients.isEmpty()) {
            // "Crosses", "Glaze": further parts of the ingredients, each under its own heading.
            if (scan.furtherPartsFrom < 0)
                scan.furtherPartsFrom = scan.page.headedIngredients.size();
            scan.headed = Headed::Ingredients;
            scan.headedLevel = level;
            scan.page.headedIngredients.append(heading.endsWith(u':') ? heading : heading + u':');
        } else if (part != Headed::None && scan.headed == Headed::None && !lines->isEmpty()
            && scan.lastHeaded == part) {
            // "Ingrediënten topping" right after the part goes on with it.
            scan.headed = part;
            scan.headedLevel = level;
            lines->append(partName.endsWith(u':') ? partName : partName + u':');
        } else if (scan.headed != Headed::None && !heading.isEmpty()) {
            QStringList &within = scan.headed == Headed::Ingredients ? scan.page.headedIngredients
                                                                     : scan.page.headedSteps;
            within.append(heading.endsWith(u':') ? heading : heading + u':');
        } else if (scan.headed == Headed::None) {
            scan.lastHeaded = Headed::None;
        }
        if (scan.lastHeaded != Headed::Ingredients)
            dropFurtherParts(scan);
    } else if (element.item && --scan.itemDepth == 0) {
        endItem(scan, is(name, "p"));
    } else if (element.nestedLine) {
        scan.itemText.append('\n');
    }
    if (element.endsPart && scan.headed == Headed::Ingredients)
        scan.headed = Headed::None;
    if (scan.inTitle && is(name, "title")) {
        scan.inTitle = false;
        scan.page.title = QString::fromUtf8(scan.title).simplified();
    }
    if (element.lineBreaks)
        appendToCollectors(scan, QStringLiteral("\n"));
    if (element.collector >= 0) {
        std::erase(scan.collecting, element.collector);
        Collector &collector = scan.collectors[std::size_t(element.collector)];
        for (const QString &property : collector.names)
            scan.page.items[collector.owner].properties.append({ property, collector.text, -1 });
        collector.text.clear();
    }
    if (element.openedItem >= 0 && !scan.items.empty())
        scan.items.pop_back();
}

void characters(void *context, const xmlChar *characters, int length)
{
    Scan &scan = *static_cast<Scan *>(context);
    if (scan.inJsonLd) {
        scan.jsonLd.append(reinterpret_cast<const char *>(characters), length);
        return;
    }
    if (scan.skippedDepth > 0)
        return;
    if (scan.inTitle)
        scan.title.append(reinterpret_cast<const char *>(characters), length);
    if (scan.headingLevel > 0)
        scan.headingText.append(reinterpret_cast<const char *>(characters), length);
    if (scan.itemDepth > 0) {
        // Only <br> breaks an item's line; the line breaks of the page's source are blanks.
        const qsizetype from = scan.itemText.size();
        scan.itemText.append(reinterpret_cast<const char *>(characters), length);
        std::replace(scan.itemText.begin() + from, scan.itemText.end(), '\n', ' ');
    }
    if (!scan.collecting.empty())
        appendToCollectors(scan,
            QString::fromUtf8(reinterpret_cast<const char *>(characters), length)
                .replace(u'\n', u' '));
}

void ignoreError(void *, xmlErrorPtr) { }

} // namespace

HtmlPage readHtmlPage(const QByteArray &utf8)
{
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElement = startElement;
    handler.endElement = endElement;
    handler.characters = characters;
    handler.cdataBlock = characters;
    handler.serror = ignoreError;

    Scan scan;
    htmlParserCtxtPtr parser
        = htmlCreatePushParserCtxt(&handler, &scan, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (parser == nullptr)
        return {};
    htmlCtxtUseOptions(parser,
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
            | HTML_PARSE_IGNORE_ENC);
    htmlParseChunk(parser, utf8.constData(), int(utf8.size()), 1);
    htmlFreeParserCtxt(parser);
    dropFurtherParts(scan);
    return std::move(scan.page);
}

} // namespace exchange
