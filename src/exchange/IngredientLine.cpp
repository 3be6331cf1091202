#include "exchange/IngredientLine.h"

#include <QStringList>
#include <array>
#include <numeric>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

struct VulgarFraction
{
    char16_t character;
    int numerator;
    int denominator;
};

constexpr std::array kFractions {
    VulgarFraction { u'½', 1, 2 },
    VulgarFraction { u'⅓', 1, 3 },
    VulgarFraction { u'⅔', 2, 3 },
    VulgarFraction { u'¼', 1, 4 },
    VulgarFraction { u'¾', 3, 4 },
    VulgarFraction { u'⅕', 1, 5 },
    VulgarFraction { u'⅖', 2, 5 },
    VulgarFraction { u'⅗', 3, 5 },
    VulgarFraction { u'⅘', 4, 5 },
    VulgarFraction { u'⅙', 1, 6 },
    VulgarFraction { u'⅚', 5, 6 },
    VulgarFraction { u'⅛', 1, 8 },
    VulgarFraction { u'⅜', 3, 8 },
    VulgarFraction { u'⅝', 5, 8 },
    VulgarFraction { u'⅞', 7, 8 },
};

const VulgarFraction *vulgarFraction(QChar c)
{
    for (const VulgarFraction &f : kFractions)
        if (c.unicode() == f.character)
            return &f;
    return nullptr;
}

bool isDigit(QStringView text, qsizetype at)
{
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

bool isSlash(QStringView text, qsizetype at)
{
    return at < text.size() && (text[at] == u'/' || text[at] == u'\u2044' || text[at] == u'\u2215');
}

// Digits at the start, at most six of them; -1 where there are none or more.
qint64 digitsAt(QStringView text, qsizetype at, qsizetype *end)
{
    qsizetype i = at;
    while (isDigit(text, i))
        ++i;
    if (i == at || i - at > 6)
        return -1;
    *end = i;
    return text.mid(at, i - at).toLongLong();
}

// "n/d" at the given place, whole: the fraction and where it ends.
std::optional<Amount> slashFractionAt(QStringView text, qsizetype at, qsizetype *end)
{
    qsizetype i = 0;
    const qint64 numerator = digitsAt(text, at, &i);
    if (numerator < 0 || !isSlash(text, i))
        return std::nullopt;
    qsizetype j = 0;
    const qint64 denominator = digitsAt(text, i + 1, &j);
    if (denominator <= 0)
        return std::nullopt;
    *end = j;
    return Amount { numerator, denominator };
}

Amount plus(Amount a, qint64 numerator, qint64 denominator)
{
    return { a.numerator * denominator + numerator * a.denominator, a.denominator * denominator };
}

// A number without a range after it: a whole number, a decimal or a fraction.
std::optional<Amount> numberAt(QStringView text, qsizetype at, qsizetype *end)
{
    if (at < text.size())
        if (const VulgarFraction *f = vulgarFraction(text[at])) {
            *end = at + 1;
            return Amount { f->numerator, f->denominator };
        }
    if (const auto fraction = slashFractionAt(text, at, end))
        return fraction;
    qsizetype i = 0;
    const qint64 whole = digitsAt(text, at, &i);
    if (whole < 0)
        return std::nullopt;
    const Amount amount { whole, 1 };
    if ((i < text.size() && (text[i] == u',' || text[i] == u'.')) && isDigit(text, i + 1)) {
        qsizetype j = 0;
        digitsAt(text, i + 1, &j);
        const qsizetype places = j - i - 1;
        // "1.250" is a thousand and a quarter in one kitchen and one and a quarter in another.
        if (places > 4 || (places == 3 && whole != 0))
            return std::nullopt;
        qint64 scale = 1;
        for (qsizetype k = 0; k < places; ++k)
            scale *= 10;
        *end = j;
        return Amount { whole * scale + text.mid(i + 1, places).toLongLong(), scale };
    }
    if (i < text.size())
        if (const VulgarFraction *f = vulgarFraction(text[i])) {
            *end = i + 1;
            return plus(amount, f->numerator, f->denominator);
        }
    // "1 1/2", "1 ½" and the American "1-1/2".
    if (i + 1 < text.size() && (text[i] == u' ' || text[i] == u'-')) {
        if (const VulgarFraction *f = vulgarFraction(text[i + 1]);
            f != nullptr && text[i] == u' ') {
            *end = i + 2;
            return plus(amount, f->numerator, f->denominator);
        }
        qsizetype j = 0;
        if (const auto fraction = slashFractionAt(text, i + 1, &j);
            fraction && fraction->numerator < fraction->denominator) {
            *end = j;
            return plus(amount, fraction->numerator, fraction->denominator);
        }
    }
    *end = i;
    return amount;
}

// Whether a second number follows as the end of a range: "-3", "–3", " do 3", " to 3".
bool rangeFollows(QStringView text, qsizetype at)
{
    static const QStringList kWords { u"-"_s, u"–"_s, u"—"_s, u"~"_s, u"do"_s, u"to"_s, u"or"_s,
        u"bis"_s, u"à"_s, u"a"_s, u"ou"_s, u"oder"_s, u"tot"_s, u"til"_s, u"till"_s, u"až"_s,
        u"ali"_s, u"o"_s, u"e"_s, u"och"_s, u"eller"_s, u"lub"_s, u"vagy"_s, u"und"_s, u"and"_s,
        u"in"_s, u"y"_s };
    qsizetype i = at;
    while (i < text.size() && text[i] == u' ')
        ++i;
    for (const QString &word : kWords) {
        if (!text.mid(i).startsWith(word, Qt::CaseInsensitive))
            continue;
        qsizetype j = i + word.size();
        if (word.front().isLetter() && (j >= text.size() || text[j] != u' '))
            continue;
        while (j < text.size() && text[j] == u' ')
            ++j;
        qsizetype end = 0;
        if (numberAt(text, j, &end))
            return true;
    }
    return false;
}

bool isMultiplier(QStringView text)
{
    return (text.startsWith(u"x ") || text.startsWith(u"× ") || text.startsWith(u"×"))
        || (text.size() > 1 && text[0] == u'x' && isDigit(text, 1));
}

// Words that join a unit to its ingredient: "2 cups of flour", "200 g de farine".
QStringView withoutJoiningWord(QStringView text)
{
    static const QStringList kJoining { u"of "_s, u"de "_s, u"d'"_s, u"d’"_s, u"di "_s };
    for (const QString &word : kJoining)
        if (text.startsWith(word, Qt::CaseInsensitive) && text.size() > word.size())
            return text.mid(word.size());
    return text;
}

// "1 cup (240 ml) milk": the same amount in other units, in brackets before the ingredient,
// goes after it, so that the line names its ingredient first and keeps every word.
QString withMeasureLast(QStringView text)
{
    if (!text.startsWith(u'('))
        return text.toString();
    const qsizetype close = text.indexOf(u')');
    if (close < 0 || text.mid(1, close - 1).contains(u'('))
        return text.toString();
    const QStringView after = text.mid(close + 1).trimmed();
    if (after.isEmpty() || !after.front().isLetter())
        return text.toString();
    return after.toString() + u' ' + text.left(close + 1).toString();
}

// A measure of the same amount in other units ("100g/3½oz butter", "1 lb 5 oz"): where it
// ends, 0 where text does not start with a slash and such a measure.
qsizetype alternativeLength(QStringView text)
{
    if (!text.startsWith(u'/'))
        return 0;
    qsizetype end = 0;
    for (qsizetype at = 1, measures = 0; measures < 2; ++measures) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        qsizetype length = 0;
        if (!amountAtStart(text.mid(at), &length))
            break;
        at += length;
        while (at < text.size() && text[at] == u' ')
            ++at;
        if (unitAtStart(text.mid(at), &length) == nullptr)
            break;
        at += length;
        end = at;
    }
    return end;
}

// The mark a list puts before its items ("- 300 g", "• 2 eggs", "▢ 1 cup"), with the blanks
// after it; 0 where the line starts with none.
qsizetype listMarkLength(QStringView text)
{
    static const QString kMarks = u"-–—•·*▢☐□▪◦‣✓✔"_s;
    if (text.size() < 3 || !kMarks.contains(text[0]) || text[1] != u' ')
        return 0;
    qsizetype i = 1;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

} // namespace

std::optional<Amount> amountAtStart(QStringView text, qsizetype *length)
{
    qsizetype end = 0;
    const auto amount = numberAt(text, 0, &end);
    if (!amount || rangeFollows(text, end))
        return std::nullopt;
    // "1/2-1 cup" and "2-3": the first number of a range whose second part is glued on.
    if (end < text.size() && (text[end] == u'/' || isDigit(text, end)))
        return std::nullopt;
    *length = end;
    return amount;
}

std::optional<ImportedLine> exactLine(Amount amount, const Unit &unit, const QString &ingredient)
{
    if (ingredient.isEmpty() || ingredient.size() > kMostNameLength
        || !ingredient.front().isLetter())
        return std::nullopt;
    const qint64 divisor = std::gcd(amount.numerator, amount.denominator);
    if (divisor == 0)
        return std::nullopt;
    qint64 whole = 0;
    const Unit *in
        = wholeIn(unit, amount.numerator / divisor, amount.denominator / divisor, &whole);
    if (in == nullptr || whole <= 0 || whole > kMostAmount)
        return std::nullopt;
    return ImportedLine { int(whole), in->name, ingredient };
}

std::optional<ImportedLine> readIngredientLine(const QString &line)
{
    const QStringView text = withoutListMark(line);
    qsizetype at = 0;
    const auto amount = amountAtStart(text, &at);
    if (!amount)
        return std::nullopt;
    QStringView rest = text.mid(at).trimmed();
    if (isMultiplier(rest))
        return std::nullopt;
    qsizetype unitLength = 0;
    const Unit *unit = unitAtStart(rest, &unitLength);
    if (unit != nullptr) {
        rest = rest.mid(unitLength);
        // "pièce(s)", "clove(s)": the unit's plural ending in brackets.
        for (const QStringView ending : { u"(s)", u"(es)", u"(n)", u"(e)" })
            if (rest.startsWith(ending)) {
                rest = rest.mid(ending.size());
                break;
            }
        rest = rest.trimmed();
        if (const qsizetype alternative = alternativeLength(rest); alternative > 0)
            return exactLine(*amount, *unit,
                withMeasureLast(QString(u'(' + rest.mid(1, alternative - 1).trimmed() + u") "
                    + withoutJoiningWord(rest.mid(alternative).trimmed()))));
        return exactLine(*amount, *unit, withMeasureLast(withoutJoiningWord(rest)));
    }
    return exactLine(*amount, pieceUnit(), rest.toString());
}

QStringView withoutListMark(QStringView text)
{
    return text.mid(listMarkLength(text));
}

bool isAmountAlone(QStringView text)
{
    text = text.trimmed();
    qsizetype at = 0;
    if (!amountAtStart(text, &at))
        return false;
    const QStringView rest = text.mid(at).trimmed();
    qsizetype unitLength = 0;
    return rest.isEmpty()
        || (unitAtStart(rest, &unitLength) != nullptr && unitLength == rest.size());
}

} // namespace exchange
