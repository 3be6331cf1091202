// Stands in for the page and file readers until they are built: reads the JSON-LD that the
// export writes, nothing more.
#include "exchange/RecipeReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

ImportedLine LineOf(const QString &text, bool *ok)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    ImportedLine line;
    *ok = words.size() >= 3;
    if (*ok)
        line = { words.at(0).toInt(ok), words.at(1), words.mid(2).join(u' ') };
    return line;
}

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
    qsizetype section = 0;
    bool headed = false;
    for (const QJsonValue &value : object.value(u"recipeIngredient"_s).toArray()) {
        const QString text = value.toString();
        if (text.endsWith(u':')) {
            section = headed ? qMin(section + 1, recipe.sections.size() - 1) : 0;
            headed = true;
            continue;
        }
        bool ok = false;
        const ImportedLine line = LineOf(text, &ok);
        if (ok)
            recipe.sections[section].lines.append(line);
        else
            recipe.sections[section].textLines.append(text);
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
