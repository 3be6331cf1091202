#include "exchange/ShownWording.h"

#include "exchange/IngredientLine.h"
#include "exchange/PlainText.h"
#include "exchange/Units.h"

#include <numeric>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

QString fractionKey(Amount amount)
{
    const qint64 divisor = std::gcd(amount.numerator, amount.denominator);
    if (divisor == 0)
        return u"0"_s;
    return u"%1/%2"_s.arg(amount.numerator / divisor).arg(amount.denominator / divisor);
}

// The words of a text without letter case, blanks, punctuation or brackets; "½" as "1/2".
QString wordsKey(QStringView text)
{
    QString key;
    for (const QChar c : text.toString().toLower()) {
        qsizetype length = 0;
        if (c.category() == QChar::Number_Other) {
            if (const auto amount = amountAtStart(QString(c), &length))
                key += fractionKey(*amount);
        } else if (c.isLetterOrNumber() || c == u'/') {
            key += c;
        }
    }
    return key;
}

// What a line says however it is spelled: its amount, its unit and its other words.
QString sayingKey(const QString &line)
{
    QStringView text = withoutListMark(line);
    qsizetype at = 0;
    const auto amount = amountAtStart(text, &at);
    if (!amount)
        return wordsKey(text);
    // The amount as it is written: where the data say "0.5" and the page shows "½", the page's
    // list is not its author's, and the data's line stays.
    QStringView rest = text.mid(at).trimmed();
    QString key = text.left(at).toString() + u'|';
    qsizetype unitLength = 0;
    if (const Unit *unit = unitAtStart(rest, &unitLength)) {
        key += unit->name + QString::number(int(unit->measure));
        rest = rest.mid(unitLength);
    }
    return key + u'|' + wordsKey(rest);
}

// Whether shown goes on in the middle of what line says ("4 medium tart" and "4 medium tart
// apples"), not with another choice ("… or anchovy paste") or a note ("… (140 g)").
bool goesOn(const QString &shown, const QString &line)
{
    if (!shown.startsWith(line + u' '))
        return false;
    const QString next = shown.mid(line.size() + 1).section(u' ', 0, 0).toLower();
    static const QStringList kOtherChoice { u"or"_s, u"and"_s, u"ou"_s, u"oder"_s, u"ali"_s, u"o"_s,
        u"y"_s, u"e"_s, u"of"_s, u"or,"_s, u"plus"_s };
    return !next.isEmpty() && next.front().isLetter() && !kOtherChoice.contains(next);
}

// The words after the unit, which the data of a recipe plugin write with the line's note in
// brackets ("oregano (dried)") where the page shows it as its author wrote it.
QString afterUnit(QStringView line)
{
    line = withoutListMark(line);
    qsizetype at = 0;
    if (!amountAtStart(line, &at))
        return line.toString();
    QStringView rest = line.mid(at).trimmed();
    qsizetype unitLength = 0;
    if (unitAtStart(rest, &unitLength) != nullptr)
        rest = rest.mid(unitLength);
    return rest.trimmed().toString();
}

// A line of the data and one the page shows say the same but for the marks around a note: the
// page's is the author's. Where only the unit's spelling differs, the data's line stays.
bool notesDiffer(const QString &shown, const QString &line)
{
    return afterUnit(shown) != afterUnit(line);
}

bool hasAmount(const QString &line)
{
    qsizetype at = 0;
    return amountAtStart(line, &at).has_value();
}

// The lines the page shows among the lines of the data, in their place, where the data skip a
// few ("All of the above" under a heading of its own). Nothing is added where the data's lines
// are not all in the page's list in the same order, nor after its last line, where the page's
// tags and other recipes are.
QStringList withSkippedLines(
    const QStringList &lines, const QStringList &shownLines, const QStringList &shownKeys)
{
    QList<qsizetype> places;
    qsizetype from = 0;
    for (const QString &line : lines) {
        const qsizetype at = shownKeys.indexOf(sayingKey(cleanLine(line)), from);
        if (at < 0)
            return lines;
        places.append(at);
        from = at + 1;
    }
    QStringList all;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype s = i == 0 ? places[0] : places[i - 1] + 1; s < places[i]; ++s)
            if (!shownLines[s].endsWith(u':'))
                all.append(shownLines[s]);
        all.append(lines[i]);
    }
    if ((all.size() - lines.size()) * 5 > lines.size())
        return lines;
    return all;
}

} // namespace

QStringList inShownWording(const QStringList &data, const QStringList &shown)
{
    QStringList shownLines;
    QStringList shownKeys;
    for (const QString &line : shown) {
        shownLines.append(withoutListMark(cleanLine(line)).toString());
        shownKeys.append(sayingKey(shownLines.last()));
    }
    QStringList dataLines;
    QStringList dataKeys;
    for (const QString &line : data) {
        dataLines.append(cleanLine(line));
        dataKeys.append(sayingKey(dataLines.last()));
    }
    // Where the page shows one line's note otherwise than its data, the page shows its author's
    // list, and its spelling of every line that says the same as the data is the one to keep.
    bool authorsList = false;
    for (qsizetype i = 0; i < dataLines.size() && !authorsList; ++i)
        for (qsizetype s = 0; s < shownLines.size() && !authorsList; ++s)
            authorsList = !dataKeys[i].isEmpty() && shownKeys[s] == dataKeys[i]
                && notesDiffer(shownLines[s], dataLines[i]) && !readIngredientLine(dataLines[i]);
    static const QStringList kJoining { QString(), u"and"_s, u"und"_s, u"in"_s, u"et"_s, u"y"_s,
        u"e"_s, u"i"_s, u"a"_s, u"og"_s, u"en"_s, u"och"_s };
    QStringList lines;
    for (qsizetype i = 0; i < dataLines.size(); ++i) {
        const QString &line = dataLines[i];
        const QString &key = dataKeys[i];
        qsizetype found = -1;
        if (key.isEmpty()) {
            lines.append(data[i]);
            continue;
        }
        if (i + 1 < dataLines.size() && !hasAmount(line) && !hasAmount(dataLines[i + 1])) {
            for (qsizetype s = 0; s < shownKeys.size() && found < 0; ++s)
                for (const QString &joining : kJoining)
                    if (shownKeys[s] == key + joining + dataKeys[i + 1])
                        found = s;
            if (found >= 0) {
                lines.append(shownLines[found]);
                ++i;
                continue;
            }
        }
        if (!shownLines.contains(line))
            for (qsizetype s = 0; s < shownLines.size() && found < 0; ++s)
                if (goesOn(shownLines[s], line))
                    found = s;
        if (found < 0 && authorsList && !readIngredientLine(line))
            found = shownKeys.indexOf(key);
        lines.append(found >= 0 ? shownLines[found] : data[i]);
    }
    return withSkippedLines(lines, shownLines, shownKeys);
}

} // namespace exchange
