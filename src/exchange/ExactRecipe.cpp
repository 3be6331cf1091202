#include "exchange/ExactRecipe.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

QString withoutControls(QString text)
{
    text.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n';
    });
    return text;
}

bool isHeading(const QString &ingredient)
{
    return ingredient.endsWith(u':');
}

std::optional<ImportedLine> lineOf(const QJsonValue &supply)
{
    const QJsonObject object = supply.toObject();
    const QJsonValue value = object.value(u"requiredQuantity"_s).toObject().value(u"value"_s);
    const QString unit = object.value(u"requiredQuantity"_s).toObject().value(u"unitText"_s).toString();
    const QString ingredient = object.value(u"name"_s).toString();
    if (!value.isDouble() || value.toDouble() != double(value.toInt()) || value.toInt() < 0
        || value.toInt() > 32767 || unit.trimmed().isEmpty() || ingredient.trimmed().isEmpty())
        return std::nullopt;
    return ImportedLine { value.toInt(), withoutControls(unit), withoutControls(ingredient) };
}

} // namespace

std::optional<ImportedRecipe> exactRecipe(const QJsonObject &recipe)
{
    const QJsonValue supplies = recipe.value(u"supply"_s);
    const QJsonValue ingredients = recipe.value(u"recipeIngredient"_s);
    if (!supplies.isArray() || !ingredients.isArray())
        return std::nullopt;

    ImportedRecipe exact;
    exact.title = withoutControls(recipe.value(u"name"_s).toString());
    exact.source = withoutControls(
        recipe.value(u"publisher"_s).toObject().value(u"name"_s).toString());
    const QJsonValue instructions = recipe.value(u"recipeInstructions"_s);
    if (instructions.isArray()) {
        for (const QJsonValue &value : instructions.toArray()) {
            const QJsonObject section = value.toObject();
            const QJsonArray steps = section.value(u"itemListElement"_s).toArray();
            if (section.value(u"@type"_s).toString() != u"HowToSection"_s || steps.size() > 1)
                return std::nullopt;
            exact.sections.append({ withoutControls(section.value(u"name"_s).toString()), {}, {},
                withoutControls(steps.first().toObject().value(u"text"_s).toString()) });
        }
    } else if (instructions.isString()) {
        exact.sections.append({ {}, {}, {}, withoutControls(instructions.toString()) });
    } else {
        return std::nullopt;
    }
    if (exact.title.trimmed().isEmpty() || exact.sections.isEmpty())
        return std::nullopt;

    // The lines follow their section's heading when there are several sections.
    const bool titled = exact.sections.size() > 1;
    qsizetype section = titled ? -1 : 0;
    qsizetype supply = 0;
    for (const QJsonValue &value : ingredients.toArray()) {
        if (titled && isHeading(value.toString())) {
            if (++section >= exact.sections.size())
                return std::nullopt;
            continue;
        }
        const std::optional<ImportedLine> line = lineOf(supplies.toArray().at(supply++));
        if (section < 0 || !line)
            return std::nullopt;
        exact.sections[section].lines.append(*line);
    }
    if (supply != supplies.toArray().size())
        return std::nullopt;
    return exact;
}

} // namespace exchange
