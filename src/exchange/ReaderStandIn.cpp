// Stands in for the page and file readers until they are built: reads the JSON-LD that the
// export writes, nothing more.
#include "exchange/RecipeReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

ImportedRecipe RecipeOf(const QJsonObject &object, const QString &address)
{
    ImportedRecipe recipe;
    recipe.title = object.value(u"name"_s).toString();
    recipe.source = object.value(u"publisher"_s).toObject().value(u"name"_s).toString();
    const QJsonValue instructions = object.value(u"recipeInstructions"_s);
    if (instructions.isString()) {
        recipe.sections.append({ {}, {}, {}, instructions.toString() });
    } else {
        for (const QJsonValue &section : instructions.toArray()) {
            const QJsonObject step
                = section.toObject().value(u"itemListElement"_s).toArray().first().toObject();
            recipe.sections.append({ section.toObject().value(u"name"_s).toString(), {}, {},
                step.value(u"text"_s).toString() });
        }
    }
    if (recipe.sections.isEmpty())
        recipe.sections.append(ImportedSection {});
    const QJsonArray supplies = object.value(u"supply"_s).toArray();
    qsizetype section = 0;
    qsizetype supply = 0;
    bool headed = false;
    for (const QJsonValue &value : object.value(u"recipeIngredient"_s).toArray()) {
        const QString text = value.toString();
        if (text.endsWith(u':')) {
            section = headed ? qMin(section + 1, recipe.sections.size() - 1) : 0;
            headed = true;
            continue;
        }
        const QJsonObject item = supplies.at(supply++).toObject();
        const QJsonObject quantity = item.value(u"requiredQuantity"_s).toObject();
        recipe.sections[section].lines.append({ quantity.value(u"value"_s).toInt(),
            quantity.value(u"unitText"_s).toString(), item.value(u"name"_s).toString() });
    }
    if (!address.isEmpty())
        recipe.sections.last().instructions += u"\r\nVir: "_s % address;
    return recipe;
}

} // namespace

ReadResult readRecipes(const QByteArray &bytes, const QString &fileName, const QString &address)
{
    Q_UNUSED(fileName);
    ReadResult result;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonArray list = document.isArray() ? document.array()
                                               : QJsonArray { document.object() };
    for (const QJsonValue &value : list)
        if (value.toObject().value(u"@type"_s).toString() == u"Recipe"_s)
            result.recipes.append(RecipeOf(value.toObject(), address));
    if (result.recipes.isEmpty())
        result.whyNone = u"V datoteki ni recepta."_s;
    return result;
}

} // namespace exchange
