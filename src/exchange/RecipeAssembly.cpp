#include "exchange/RecipeAssembly.h"

#include "exchange/IngredientLine.h"
#include "exchange/PlainText.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

const QString kLineBreak = u"\r\n"_s;

struct IngredientGroup
{
    QString heading; // the line "Za testo:" as the page wrote it; empty before the first
    QStringList lines;
};

// A line such as "Za testo:" or "For the sauce:" heads the lines below it.
bool isHeading(const QString &line)
{
    if (!line.endsWith(u':') || line.size() < 3 || line.size() > 80)
        return false;
    qsizetype length = 0;
    return !amountAtStart(line, &length) && !line.front().isDigit();
}

QList<IngredientGroup> groupIngredients(const QStringList &lines)
{
    QList<IngredientGroup> groups { IngredientGroup() };
    for (const QString &line : lines) {
        if (isHeading(line))
            groups.append({ line, {} });
        else
            groups.last().lines.append(line);
    }
    if (groups.first().lines.isEmpty() && groups.size() > 1)
        groups.removeFirst();
    return groups;
}

// What two headings of the same part share: "Za testo:", "Testo" and "For the dough" lose
// their leading words and punctuation.
QString headingKey(QString heading)
{
    heading = heading.toLower();
    while (!heading.isEmpty() && !heading.back().isLetterOrNumber())
        heading.chop(1);
    static const QStringList kLeading { u"za "_s, u"for the "_s, u"for "_s, u"für den "_s,
        u"für die "_s, u"für das "_s, u"für "_s, u"pour la "_s, u"pour le "_s, u"pour les "_s,
        u"pour "_s, u"voor de "_s, u"voor "_s, u"per la "_s, u"per il "_s, u"per "_s, u"the "_s,
        u"na "_s, u"do "_s };
    for (const QString &word : kLeading)
        if (heading.startsWith(word)) {
            heading = heading.mid(word.size());
            break;
        }
    return heading.trimmed();
}

// Sections are made only where every ingredient heading has the instructions of the same name
// and none is left over on either side.
bool matchesUp(const QList<IngredientGroup> &ingredients, const QList<InstructionGroup> &steps,
    QList<int> *order)
{
    if (ingredients.size() < 2 || ingredients.size() != steps.size())
        return false;
    QSet<int> taken;
    for (const IngredientGroup &group : ingredients) {
        const QString key = headingKey(group.heading);
        if (key.isEmpty())
            return false;
        int found = -1;
        for (int i = 0; i < steps.size(); ++i)
            if (!taken.contains(i) && headingKey(steps[i].name) == key) {
                found = i;
                break;
            }
        if (found < 0)
            return false;
        taken.insert(found);
        order->append(found);
    }
    return true;
}

QString sectionTitle(const QString &heading)
{
    QString title = cleanLine(heading);
    while (title.endsWith(u':'))
        title.chop(1);
    return title.trimmed();
}

void addIngredient(ImportedSection &section, const QString &text)
{
    // Recipe plugins write a line's note in brackets twice over ("cheese ((grated))").
    QString line = cleanLine(text);
    if (line.contains(u"(("_s) && line.count(u"(("_s) == line.count(u"))"_s))
        line.replace(u"(("_s, u"("_s).replace(u"))"_s, u")"_s);
    if (line.isEmpty())
        return;
    if (const auto exact = readIngredientLine(line))
        section.lines.append(*exact);
    else
        section.textLines.append(line);
}

QStringList stepLines(const QStringList &steps)
{
    QStringList lines;
    for (const QString &step : steps)
        lines += cleanLines(step);
    return lines;
}

QString osebe(qint64 count)
{
    switch (count % 100) {
    case 1:
        return u"osebo"_s;
    case 2:
        return u"osebi"_s;
    case 3:
    case 4:
        return u"osebe"_s;
    default:
        return u"oseb"_s;
    }
}

QString hostOf(const QString &address)
{
    QString host = QUrl(address).host();
    if (host.startsWith(u"www."_s))
        host = host.mid(4);
    return host;
}

bool isWebAddress(const QString &address)
{
    return address.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || address.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

} // namespace

QString yieldLine(const QString &yield)
{
    const QString text = cleanLine(yield);
    if (text.isEmpty())
        return {};
    static const QRegularExpression kPeople(
        uR"(^(serves|for|za|für|pour|para|per)?\s*(\d{1,3})(?:\s*[-–]\s*(\d{1,3}))?\s*)"
        uR"((servings?|portions?|people|persons?|personen|portionen|personnes?|porcij[aei]?|)"
        uR"(oseb[aeio]?|porc[eií]|porcie|porcji|porcje|osób|osoby|adag|porsjoner|porsjon|)"
        uR"(porties|portie|personer|porzioni|persone|raciones|porciones|personas|porções|)"
        uR"(pessoas|kişilik)?\.?$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPeople.match(text);
    if (match.hasMatch()
        && (!match.captured(1).isEmpty() || !match.captured(4).isEmpty()
            || match.capturedStart(2) == 0)) {
        const QString first = match.captured(2);
        const QString last = match.captured(3);
        if (last.isEmpty())
            return u"Za "_s + first + u' ' + osebe(first.toLongLong());
        return u"Za "_s + first + u'–' + last + u' ' + osebe(last.toLongLong());
    }
    return u"Količina: "_s + text;
}

QString durationText(const QString &duration)
{
    const QString text = cleanLine(duration);
    if (text.isEmpty())
        return {};
    static const QRegularExpression kIso(
        uR"(^P(?:(\d+)D)?(?:T(?:(\d+(?:[.,]\d+)?)H)?(?:(\d+(?:[.,]\d+)?)M)?(?:(\d+(?:[.,]\d+)?)S)?)?$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kIso.match(text);
    if (!match.hasMatch() || text.size() < 3)
        return text;
    const auto number
        = [&](int group) { return match.captured(group).replace(u',', u'.').toDouble(); };
    const qint64 minutes
        = qRound64(number(1) * 24 * 60 + number(2) * 60 + number(3) + number(4) / 60);
    if (minutes <= 0)
        return {};
    const qint64 hours = minutes / 60;
    QStringList parts;
    if (hours > 0)
        parts.append(QString::number(hours) + u" h"_s);
    if (minutes % 60 > 0)
        parts.append(QString::number(minutes % 60) + u" min"_s);
    return parts.join(u' ');
}

std::optional<ImportedRecipe> assembleRecipe(const FoundRecipe &found, const Origin &origin)
{
    if (found.exact)
        return found.exact;
    const QList<IngredientGroup> ingredients = groupIngredients(found.ingredients);
    QList<InstructionGroup> steps = found.instructions;
    const bool anyIngredient = std::any_of(ingredients.begin(), ingredients.end(),
        [](const IngredientGroup &g) { return !g.lines.isEmpty(); });
    const bool anyStep = std::any_of(steps.begin(), steps.end(),
        [](const InstructionGroup &g) { return !stepLines(g.steps).isEmpty(); });
    if (!anyIngredient && !anyStep)
        return std::nullopt;

    ImportedRecipe recipe;
    recipe.title = cleanLine(found.name);
    QList<int> order;
    if (matchesUp(ingredients, steps, &order)) {
        for (int i = 0; i < ingredients.size(); ++i) {
            ImportedSection section;
            section.title = sectionTitle(ingredients[i].heading);
            for (const QString &line : ingredients[i].lines)
                addIngredient(section, line);
            section.instructions = stepLines(steps[order[i]].steps).join(kLineBreak);
            recipe.sections.append(section);
        }
    } else {
        ImportedSection section;
        for (const IngredientGroup &group : ingredients) {
            if (!group.heading.isEmpty())
                section.textLines.append(cleanLine(group.heading));
            for (const QString &line : group.lines)
                addIngredient(section, line);
        }
        QStringList lines;
        for (const InstructionGroup &group : steps) {
            const QStringList groupLines = stepLines(group.steps);
            if (const QString name = cleanLine(group.name); !name.isEmpty())
                lines.append(name.endsWith(u':') ? name : name + u':');
            lines += groupLines;
        }
        section.instructions = lines.join(kLineBreak);
        recipe.sections.append(section);
    }

    QStringList first;
    if (const QString yield = yieldLine(found.yield); !yield.isEmpty())
        first.append(yield);
    const std::pair<QString, const QString &> times[] = { { u"Priprava: "_s, found.prepTime },
        { u"Kuhanje: "_s, found.cookTime }, { u"Skupaj: "_s, found.totalTime } };
    for (const auto &[label, time] : times)
        if (const QString text = durationText(time); !text.isEmpty())
            first.append(label + text);
    ImportedSection &opening = recipe.sections.first();
    if (!first.isEmpty())
        opening.instructions
            = QString(first.join(kLineBreak) + kLineBreak + opening.instructions).trimmed();

    QString address = origin.address;
    const QString url = cleanLine(found.url);
    if (!isWebAddress(address) && isWebAddress(url))
        address = url;
    if (!address.isEmpty()) {
        ImportedSection &closing = recipe.sections.last();
        closing.instructions
            += (closing.instructions.isEmpty() ? QString() : kLineBreak) + u"Vir: "_s + address;
    }

    recipe.source = cleanLine(found.publisher);
    if (recipe.source.isEmpty())
        recipe.source = cleanLine(origin.siteName);
    if (recipe.source.isEmpty() && isWebAddress(address))
        recipe.source = hostOf(address);
    return recipe;
}

} // namespace exchange
