#include "exchange/MicrodataRecipes.h"

#include "exchange/IngredientLine.h"

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

bool isType(const MicrodataItem &item, QLatin1StringView type)
{
    for (const QStringView t : QStringView(item.type).split(u' ', Qt::SkipEmptyParts))
        if (t.endsWith(QString(u'/' + QString(type)), Qt::CaseInsensitive)
            || t.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString firstText(const HtmlPage &page, const MicrodataItem &item, const QString &name)
{
    for (const MicrodataProperty &p : item.properties) {
        if (p.name != name)
            continue;
        if (p.item < 0)
            return p.text;
        for (const MicrodataProperty &inner : page.items[p.item].properties)
            if (inner.name == u"name"_s)
                return inner.text;
    }
    return {};
}

// The lines of an ingredient value; an amount in a block of its own ("<dt>40 gr</dt>
// <dd>ontbijtspek</dd>") starts the line of the ingredient after it.
QStringList ingredientLines(const QString &value)
{
    QStringList lines;
    bool joinNext = false;
    for (const QString &line : value.split(u'\n')) {
        const QString text = line.simplified();
        if (text.isEmpty())
            continue;
        if (joinNext)
            lines.last() += u' ' + text;
        else
            lines.append(text);
        joinNext = isAmountAlone(lines.last());
    }
    return lines;
}

// The steps of an instruction value: the lines of a text, or the texts of HowToStep items.
void addSteps(
    const HtmlPage &page, const MicrodataProperty &property, QList<InstructionGroup> &groups)
{
    if (property.item < 0) {
        groups.last().steps += property.text.split(u'\n');
        return;
    }
    const MicrodataItem &item = page.items[property.item];
    if (isType(item, "HowToSection"_L1)) {
        groups.append({ firstText(page, item, u"name"_s), {} });
        for (const MicrodataProperty &inner : item.properties)
            if (inner.name == u"itemListElement"_s || inner.name == u"step"_s)
                addSteps(page, inner, groups);
        groups.append(InstructionGroup());
        return;
    }
    QString text = firstText(page, item, u"text"_s);
    if (text.isEmpty())
        text = firstText(page, item, u"name"_s);
    groups.last().steps += text.split(u'\n');
}

FoundRecipe recipeFrom(const HtmlPage &page, const MicrodataItem &item)
{
    FoundRecipe recipe;
    recipe.instructions.append(InstructionGroup());
    for (const MicrodataProperty &p : item.properties) {
        if (p.name == u"recipeIngredient"_s || p.name == u"ingredients"_s)
            recipe.ingredients += ingredientLines(p.text);
        else if (p.name == u"recipeInstructions"_s)
            addSteps(page, p, recipe.instructions);
    }
    recipe.instructions.removeIf(
        [](const InstructionGroup &g) { return g.steps.isEmpty() && g.name.isEmpty(); });
    recipe.name = firstText(page, item, u"name"_s);
    recipe.yield = firstText(page, item, u"recipeYield"_s);
    recipe.prepTime = firstText(page, item, u"prepTime"_s);
    recipe.cookTime = firstText(page, item, u"cookTime"_s);
    recipe.totalTime = firstText(page, item, u"totalTime"_s);
    recipe.publisher = firstText(page, item, u"publisher"_s);
    recipe.url = firstText(page, item, u"url"_s);
    return recipe;
}

} // namespace

QList<FoundRecipe> findMicrodataRecipes(const HtmlPage &page)
{
    QList<FoundRecipe> recipes;
    for (const MicrodataItem &item : page.items)
        if (isType(item, "Recipe"_L1))
            recipes.append(recipeFrom(page, item));
    return recipes;
}

} // namespace exchange
