#include "CorpusComparison.h"

#include "LineReason.h"
#include "exchange/ByteText.h"
#include "exchange/HtmlPage.h"
#include "exchange/PlainText.h"
#include "exchange/Units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Texts compared as a careful reader cleans them up: without regard to letter case, blanks,
// punctuation, the page's entities, or how a fraction is written ("1/2" or "½").
QString key(const QString &text)
{
    static const std::pair<QChar, const char16_t *> kFractions[] = {
        { u'½', u"1/2" },
        { u'⅓', u"1/3" },
        { u'⅔', u"2/3" },
        { u'¼', u"1/4" },
        { u'¾', u"3/4" },
        { u'⅛', u"1/8" },
        { u'⅜', u"3/8" },
        { u'⅝', u"5/8" },
        { u'⅞', u"7/8" },
        { u'⅕', u"1/5" },
    };
    QString k;
    for (const QChar c : exchange::cleanLine(text).toLower()) {
        bool fraction = false;
        for (const auto &[character, spelled] : kFractions)
            if (c == character) {
                k += QString::fromUtf16(spelled);
                fraction = true;
            }
        if (!fraction && (c.isLetterOrNumber() || c == u'/' || c == u'.'))
            k += c;
    }
    return k;
}

QStringList texts(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &v : value.toArray())
        list.append(v.toString());
    return list;
}

// The amount that starts an expected line, read here on its own so that the reader's arithmetic
// is checked and not repeated: numerator and denominator, and where the number ends.
bool leadingAmount(const QString &line, qint64 *numerator, qint64 *denominator, qsizetype *end)
{
    static const QRegularExpression kNumber(
        uR"(^(?:(\d+)[ -](\d+)/(\d+)|(\d+)/(\d+)|(\d+)\s?([½⅓⅔¼¾⅛])|([½⅓⅔¼¾⅛])|(\d+)[.,](\d+)|(\d+)))"_s);
    const QRegularExpressionMatch m = kNumber.match(line);
    if (!m.hasMatch())
        return false;
    const auto fraction = [](const QString &c, qint64 *n, qint64 *d) {
        const QString all = u"½⅓⅔¼¾⅛"_s;
        const qint64 ns[] = { 1, 1, 2, 1, 3, 1 };
        const qint64 ds[] = { 2, 3, 3, 4, 4, 8 };
        const qsizetype i = all.indexOf(c);
        *n = ns[i];
        *d = ds[i];
    };
    const auto n = [&](int g) { return m.captured(g).toLongLong(); };
    if (m.capturedLength(1) > 0) {
        *denominator = n(3);
        *numerator = n(1) * n(3) + n(2);
    } else if (m.capturedLength(4) > 0) {
        *numerator = n(4);
        *denominator = n(5);
    } else if (m.capturedLength(6) > 0) {
        qint64 fn = 0, fd = 1;
        fraction(m.captured(7), &fn, &fd);
        *numerator = n(6) * fd + fn;
        *denominator = fd;
    } else if (m.capturedLength(8) > 0) {
        fraction(m.captured(8), numerator, denominator);
    } else if (m.capturedLength(9) > 0) {
        qint64 scale = 1;
        for (int i = 0; i < m.capturedLength(10); ++i)
            scale *= 10;
        *numerator = n(9) * scale + n(10);
        *denominator = scale;
    } else {
        *numerator = n(11);
        *denominator = 1;
    }
    *end = m.capturedEnd(0);
    return *denominator > 0;
}

// Whether the stored line says what the expected line says: the same ingredient words at its
// end, the same quantity in front of them in its unit or an equal one.
bool saysTheSame(const exchange::ImportedLine &line, const QString &expectedLine)
{
    // The careful reader kept the list's own mark before some lines ("▢ 1 cup water").
    static const QRegularExpression kListMark(uR"(^[^\p{L}\p{N}(]\s+)"_s);
    const QString expected = exchange::cleanLine(expectedLine).remove(kListMark);
    qint64 numerator = 0, denominator = 1;
    qsizetype end = 0;
    if (!leadingAmount(expected, &numerator, &denominator, &end))
        return false;
    const QString rest = expected.mid(end).trimmed();
    QString ingredient = key(line.ingredient);
    if (ingredient.isEmpty())
        return false;
    // The reader writes a measure in brackets before the ingredient after it instead.
    if (!key(rest).endsWith(ingredient) && line.ingredient.endsWith(u')')) {
        const qsizetype open = line.ingredient.lastIndexOf(u" ("_s);
        if (open > 0)
            ingredient = key(line.ingredient.mid(open + 1) + line.ingredient.left(open));
    }
    if (!key(rest).endsWith(ingredient))
        return false;
    // The unit's words are what stands before the words of the ingredient.
    qsizetype before = -1;
    for (qsizetype at = 0; at < rest.size() && before < 0; ++at)
        if ((at == 0 || !rest[at - 1].isLetterOrNumber()) && key(rest.mid(at)) == ingredient)
            before = at;
    if (before < 0)
        return false;
    QString unitWords = rest.left(before).trimmed();
    for (const QString &joining : { u" of"_s, u" de"_s, u" d'"_s, u" d’"_s, u" di"_s })
        if (unitWords.endsWith(joining, Qt::CaseInsensitive) && unitWords.size() > joining.size())
            unitWords.chop(joining.size());
    if (unitWords.endsWith(u"d'"_s) || unitWords.endsWith(u"d’"_s))
        unitWords.chop(2);
    for (const QString &plural : { u"(s)"_s, u"(es)"_s, u"(n)"_s, u"(e)"_s })
        if (unitWords.endsWith(plural))
            unitWords.chop(plural.size());
    unitWords = unitWords.trimmed();
    // "100g/3½oz butter": the slash joins the unit to the same measure in other units, which
    // the reader writes in brackets after the ingredient.
    if (unitWords.endsWith(u'/'))
        unitWords = unitWords.chopped(1).trimmed();
    const exchange::Unit *pageUnit = &exchange::pieceUnit();
    if (!unitWords.isEmpty()) {
        qsizetype length = 0;
        pageUnit = exchange::unitAtStart(unitWords, &length);
        if (pageUnit == nullptr || length != unitWords.size())
            return false;
    }
    if (pageUnit->name == line.unit)
        return numerator == qint64(line.amount) * denominator;
    qsizetype length = 0;
    const exchange::Unit *stored = exchange::unitAtStart(line.unit, &length);
    if (stored == nullptr || pageUnit->measure == exchange::Measure::None
        || stored->measure != pageUnit->measure)
        return false;
    return numerator * pageUnit->size == qint64(line.amount) * stored->size * denominator;
}

} // namespace

namespace {

void collectIngredients(const QJsonValue &value, QStringList &texts, int depth)
{
    if (depth > 12)
        return;
    if (value.isArray())
        for (const QJsonValue &v : value.toArray())
            collectIngredients(v, texts, depth + 1);
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto i = object.begin(); i != object.end(); ++i) {
        if (i.key() == u"recipeIngredient"_s || i.key() == u"ingredients"_s) {
            for (const QJsonValue &line : i.value().toArray())
                texts += line.toString().split(u'\n');
            texts += i.value().toString().split(u'\n');
        } else {
            collectIngredients(i.value(), texts, depth + 1);
        }
    }
}

} // namespace

QStringList pageIngredientTexts(const QByteArray &bytes)
{
    const exchange::HtmlPage page = exchange::readHtmlPage(
        exchange::decodeText(bytes, exchange::declaredCharset(bytes)).toUtf8());
    QStringList texts = page.headedIngredients;
    for (const QString &block : page.jsonLd) {
        QString mended = block;
        for (QChar &c : mended)
            if (c.unicode() < 0x20)
                c = u' ';
        collectIngredients(QJsonDocument::fromJson(mended.trimmed().toUtf8()).object(), texts, 0);
        collectIngredients(QJsonDocument::fromJson(mended.trimmed().toUtf8()).array(), texts, 0);
    }
    for (const exchange::MicrodataItem &item : page.items)
        for (const exchange::MicrodataProperty &property : item.properties)
            if (property.name == u"recipeIngredient"_s || property.name == u"ingredients"_s)
                texts += property.text.split(u'\n');
    return texts;
}

PageComparison comparePage(const QJsonObject &expected, const exchange::ImportedRecipe &recipe,
    const QStringList &pageLines)
{
    PageComparison result;
    // A title longer than the cookbook takes is cut, and whole in the first line of instructions.
    const QString title = exchange::cleanLine(expected.value(u"title"_s).toString());
    const QString firstLine = recipe.sections.isEmpty()
        ? QString()
        : recipe.sections.first().instructions.section(u"\r\n"_s, 0, 0);
    result.titleEqual
        = title == recipe.title || (title.startsWith(recipe.title) && firstLine == title);
    if (!result.titleEqual)
        result.misses.append(u"title: expected «"_s + expected.value(u"title"_s).toString()
            + u"» got «"_s + recipe.title + u"»"_s);

    QString allText;
    QList<exchange::ImportedLine> lines;
    for (const exchange::ImportedSection &section : recipe.sections) {
        allText += key(section.title) + u'\n';
        for (const QString &text : section.textLines)
            allText += key(text) + u'\n';
        allText += key(QString(section.instructions).replace(u"\r\n"_s, u"\n"_s)) + u'\n';
        lines += section.lines;
    }
    QList<bool> used(lines.size(), false);
    for (const QString &line : texts(expected.value(u"ingredients"_s))) {
        if (exchange::cleanLine(line).isEmpty())
            continue;
        ++result.expectedLines;
        bool exact = false;
        for (qsizetype i = 0; i < lines.size() && !exact; ++i)
            if (!used[i] && saysTheSame(lines[i], line)) {
                used[i] = true;
                exact = true;
            }
        if (exact) {
            ++result.exactLines;
            ++result.presentLines;
        } else if (allText.contains(key(line))) {
            ++result.presentLines;
            result.notExact.append({ whyNotExact(line), line });
        } else {
            const bool inData = std::any_of(pageLines.begin(), pageLines.end(),
                [&](const QString &e) { return key(e) == key(line); });
            const QString kind = inData ? u"missing, in the page's data"_s
                                        : u"missing, worded otherwise on the page"_s;
            result.notExact.append({ kind, line });
            result.misses.append(kind + u": "_s + line);
        }
    }
    const QStringList expectedLines = texts(expected.value(u"ingredients"_s));
    const auto onPage = [&](const exchange::ImportedLine &line) {
        return std::any_of(expectedLines.begin(), expectedLines.end(),
            [&](const QString &e) { return saysTheSame(line, e); });
    };
    // A page that lists a line twice gives it twice; only a line the page does not say is wrong.
    const auto inPageData = [&](const exchange::ImportedLine &line) {
        return std::any_of(pageLines.begin(), pageLines.end(),
            [&](const QString &e) { return saysTheSame(line, e); });
    };
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!used[i] && !onPage(lines[i]) && inPageData(lines[i])) {
            ++result.otherLines;
        } else if (!used[i] && !onPage(lines[i])) {
            ++result.wrongLines;
            result.misses.append(u"line the page does not say: %1 | %2 | %3"_s.arg(lines[i].amount)
                                     .arg(lines[i].unit, lines[i].ingredient));
        }
    for (const QString &step : texts(expected.value(u"instructions_list"_s))) {
        if (key(step).isEmpty())
            continue;
        ++result.expectedSteps;
        if (allText.contains(key(step)))
            ++result.presentSteps;
        else
            result.misses.append(u"missing step: "_s + step.left(120));
    }
    return result;
}
