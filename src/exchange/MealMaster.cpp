#include "exchange/MealMaster.h"

#include "exchange/IngredientLine.h"
#include "exchange/PlainText.h"
#include "exchange/RecipeAssembly.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

const QString kLineBreak = u"\r\n"_s;

// A recipe's header line has its title within the next few lines; a part's heading, which
// starts in the same way, has ingredients below it.
bool isHeaderAt(const QStringList &lines, qsizetype at)
{
    if (!lines[at].startsWith(u"MMMMM-----"_s) && !lines[at].startsWith(u"----------"_s))
        return false;
    for (qsizetype j = at + 1; j < lines.size() && j <= at + 4; ++j)
        if (lines[j].trimmed().startsWith(u"Title:"_s, Qt::CaseInsensitive))
            return true;
    return false;
}

bool isEnd(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed == u"MMMMM"_s || trimmed == u"-----"_s;
}

// "MMMMM-----DRESSING-----" or "-----FOR THE SAUCE-----": the name of the part below it.
QString partHeading(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u"MMMMM-"_s) && !trimmed.startsWith(u"-----"_s))
        return {};
    QString name = trimmed;
    if (name.startsWith(u"MMMMM"_s))
        name = name.mid(5);
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    while (name.endsWith(u'-'))
        name.chop(1);
    return name.trimmed();
}

struct Column
{
    QString amount;
    QString unit;
    QString text;
};

// One ingredient in the fixed columns: seven for the amount, two for the unit, the rest.
std::optional<Column> columnAt(const QString &line, qsizetype at)
{
    const QString part = line.mid(at);
    if (part.trimmed().isEmpty())
        return std::nullopt;
    const QString amount = part.left(7);
    for (const QChar c : amount)
        if (!(c.isDigit() || c == u' ' || c == u'/' || c == u'.' || c == u'-'))
            return std::nullopt;
    if (part.size() > 7 && part[7] != u' ')
        return std::nullopt;
    const QString unit = part.mid(8, 2);
    if (part.size() > 10 && part[10] != u' ')
        return std::nullopt;
    QString size;
    if (!unit.trimmed().isEmpty() && mealMasterUnit(unit, &size) == nullptr)
        return std::nullopt;
    return Column { amount.trimmed(), unit.trimmed(), part.mid(11).trimmed() };
}

// The ingredients of a line: one, or two where the line holds a second column.
QList<Column> ingredientsOf(const QString &line)
{
    const auto first = columnAt(line, 0);
    if (!first)
        return {};
    for (const qsizetype second : { 41, 40 }) {
        if (line.size() <= second + 11 || line[second - 1] != u' ')
            continue;
        const auto right = columnAt(line, second);
        if (right && (!right->amount.isEmpty() || !right->unit.isEmpty())) {
            Column left = *columnAt(line.left(second), 0);
            return { left, *right };
        }
    }
    return { *first };
}

struct Part
{
    QString title;
    QList<Column> ingredients;
};

void addIngredient(ImportedSection &section, const Column &column)
{
    QString size;
    const Unit *unit = mealMasterUnit(column.unit, &size);
    const QString ingredient = cleanLine(size.isEmpty() ? column.text : size + u' ' + column.text);
    qsizetype length = 0;
    const auto amount = amountAtStart(column.amount, &length);
    if (amount && length == column.amount.size() && unit != nullptr)
        if (const auto exact = exactLine(*amount, *unit, ingredient)) {
            section.lines.append(*exact);
            return;
        }
    const QString text = cleanLine(column.amount + u' ' + column.unit + u' ' + column.text);
    if (!text.isEmpty())
        section.textLines.append(text);
}

// Directions wrapped at the file's line width: the lines of a paragraph join into one.
QStringList paragraphs(const QStringList &lines)
{
    QStringList result;
    QString current;
    for (const QString &line : lines) {
        const QString text = cleanLine(line);
        if (text.isEmpty()) {
            if (!current.isEmpty())
                result.append(current);
            current.clear();
        } else {
            current += (current.isEmpty() ? QString() : u" "_s) + text;
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

ImportedRecipe recipeOf(const QStringList &lines, const QString &address)
{
    ImportedRecipe recipe;
    QString yield;
    qsizetype i = 0;
    // The header fields, up to the first line that is none of them.
    for (; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u"Title:"_s, Qt::CaseInsensitive))
            recipe.title = cleanLine(trimmed.mid(6));
        else if (trimmed.startsWith(u"Yield:"_s, Qt::CaseInsensitive))
            yield = trimmed.mid(6);
        else if (trimmed.startsWith(u"Servings:"_s, Qt::CaseInsensitive))
            yield = trimmed.mid(9);
        else if (!trimmed.startsWith(u"Categories:"_s, Qt::CaseInsensitive))
            break;
    }
    QList<Part> parts { Part() };
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        if (const QString heading = partHeading(line); !heading.isEmpty()) {
            parts.append({ heading, {} });
            continue;
        }
        const QList<Column> columns = ingredientsOf(line);
        if (columns.isEmpty())
            break;
        for (const Column &column : columns) {
            // "-peeled and diced" under an ingredient goes on with it.
            const bool continues = column.amount.isEmpty() && column.unit.isEmpty()
                && column.text.startsWith(u'-') && !parts.last().ingredients.isEmpty();
            if (continues)
                parts.last().ingredients.last().text += u' ' + column.text.mid(1).trimmed();
            else
                parts.last().ingredients.append(column);
        }
    }
    parts.removeIf([](const Part &p) { return p.ingredients.isEmpty(); });
    if (parts.isEmpty())
        parts.append(Part());
    for (const Part &part : parts) {
        ImportedSection section;
        section.title = part.title;
        for (const Column &column : part.ingredients)
            addIngredient(section, column);
        recipe.sections.append(section);
    }

    QStringList closing = paragraphs(lines.mid(i));
    if (!address.isEmpty())
        closing.append(u"Vir: "_s + address);
    recipe.sections.last().instructions = closing.join(kLineBreak);
    if (const QString line = yieldLine(yield); !line.isEmpty()) {
        QString &opening = recipe.sections.first().instructions;
        opening = opening.isEmpty() ? line : line + kLineBreak + opening;
    }
    return recipe;
}

} // namespace

bool isMealMaster(const QString &text)
{
    const QStringList lines = text.left(8192).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isHeaderAt(lines, i))
            return true;
    return false;
}

QList<ImportedRecipe> readMealMaster(const QString &text, const QString &address)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line.replace(u'\t', u' ');
    }
    QList<ImportedRecipe> recipes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isHeaderAt(lines, i))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isEnd(lines[end]) && !isHeaderAt(lines, end))
            ++end;
        ImportedRecipe recipe = recipeOf(lines.mid(i + 1, end - i - 1), address);
        const bool hasContent = !recipe.title.isEmpty()
            && std::any_of(
                recipe.sections.begin(), recipe.sections.end(), [](const ImportedSection &s) {
                    return !s.lines.isEmpty() || !s.textLines.isEmpty()
                        || !s.instructions.isEmpty();
                });
        if (hasContent)
            recipes.append(std::move(recipe));
        i = end - 1;
    }
    return recipes;
}

} // namespace exchange
