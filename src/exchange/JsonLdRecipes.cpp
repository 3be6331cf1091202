#include "exchange/JsonLdRecipes.h"

#include "exchange/ExactRecipe.h"
#include "exchange/PlainText.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

constexpr int kDeepest = 12;

bool hasType(const QJsonObject &object, QLatin1StringView type)
{
    const auto matches = [&](const QJsonValue &value) {
        const QString name = value.toString();
        return name.compare(type, Qt::CaseInsensitive) == 0
            || name.endsWith(u'/' + QString(type), Qt::CaseInsensitive)
            || name.endsWith(u':' + QString(type), Qt::CaseInsensitive);
    };
    const QJsonValue types = object.value(u"@type"_s);
    if (types.isArray()) {
        for (const QJsonValue &t : types.toArray())
            if (matches(t))
                return true;
        return false;
    }
    return matches(types);
}

struct Finder
{
    QList<QJsonObject> recipes;
    QHash<QString, QJsonObject> byId;
    QString siteName;

    void look(const QJsonValue &value, int depth)
    {
        if (depth > kDeepest)
            return;
        if (value.isArray()) {
            for (const QJsonValue &v : value.toArray())
                look(v, depth + 1);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject object = value.toObject();
        const QString id = object.value(u"@id"_s).toString();
        if (!id.isEmpty() && object.size() > 1)
            byId.insert(id, object);
        if (hasType(object, "Recipe"_L1)) {
            recipes.append(object);
            return;
        }
        if ((hasType(object, "WebSite"_L1) || hasType(object, "Organization"_L1))
            && siteName.isEmpty())
            siteName = object.value(u"name"_s).toString();
        // @graph, mainEntity, itemListElement and the like; some pages number their objects.
        for (const QJsonValue &inner : object)
            if (inner.isObject() || inner.isArray())
                look(inner, depth + 1);
    }

    // An object given by reference ({"@id": …}) is the object of that id elsewhere on the page.
    QJsonObject resolved(const QJsonValue &value) const
    {
        QJsonObject object
            = value.isArray() ? value.toArray().first().toObject() : value.toObject();
        if (object.size() == 1 && object.contains(u"@id"_s))
            return byId.value(object.value(u"@id"_s).toString(), object);
        return object;
    }
};

// A text or a number; the first of a list.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isArray() && !value.toArray().isEmpty())
        return textOf(value.toArray().first());
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (const QString &key : { u"name"_s, u"text"_s, u"@value"_s })
            if (object.value(key).isString())
                return object.value(key).toString();
    }
    return {};
}

QStringList textsOf(const QJsonValue &value)
{
    QStringList texts;
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            texts += textsOf(v);
    } else if (const QString text = textOf(value); !text.isEmpty()) {
        texts.append(text);
    }
    return texts;
}

void addSteps(const QJsonValue &value, QList<InstructionGroup> &groups, int depth)
{
    if (depth > kDeepest)
        return;
    if (groups.isEmpty())
        groups.append(InstructionGroup());
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            addSteps(v, groups, depth + 1);
        return;
    }
    if (value.isString()) {
        groups.last().steps.append(value.toString());
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    if (hasType(object, "HowToSection"_L1)) {
        groups.append({ textOf(object.value(u"name"_s)), {} });
        addSteps(object.value(u"itemListElement"_s), groups, depth + 1);
        // Steps after the section belong to no section.
        groups.append(InstructionGroup());
        return;
    }
    if (object.contains(u"itemListElement"_s) && !object.contains(u"text"_s)) {
        addSteps(object.value(u"itemListElement"_s), groups, depth + 1);
        return;
    }
    QString text = textOf(object.value(u"text"_s));
    const QString name = textOf(object.value(u"name"_s));
    if (text.isEmpty())
        text = name;
    if (text.isEmpty())
        text = textOf(object.value(u"description"_s));
    // A step's own heading ("Knead the dough") stands before it; most pages repeat the text
    // or its start as the name, which says nothing more.
    const QString heading = cleanLine(name);
    if (!heading.isEmpty()
        && !cleanLine(text).startsWith(heading.chopped(heading.endsWith(u"...") ? 3 : 0)))
        groups.last().steps.append(name);
    if (!text.isEmpty())
        groups.last().steps.append(text);
}

// The yield that says most: "4 servings" before "4" where a page gives both.
QString yieldOf(const QJsonValue &value)
{
    const QStringList yields = textsOf(value);
    for (const QString &yield : yields)
        if (std::any_of(yield.begin(), yield.end(), [](QChar c) { return c.isLetter(); }))
            return yield;
    return yields.value(0);
}

FoundRecipe recipeFrom(const QJsonObject &object, const Finder &finder)
{
    FoundRecipe recipe;
    recipe.name = textOf(object.value(u"name"_s));
    if (recipe.name.isEmpty())
        recipe.name = textOf(object.value(u"headline"_s));
    QJsonValue ingredients = object.value(u"recipeIngredient"_s);
    if (ingredients.isUndefined() || ingredients.isNull())
        ingredients = object.value(u"ingredients"_s);
    for (const QString &text : textsOf(ingredients))
        recipe.ingredients += text.split(u'\n');
    addSteps(object.value(u"recipeInstructions"_s), recipe.instructions, 0);
    recipe.instructions.removeIf(
        [](const InstructionGroup &g) { return g.steps.isEmpty() && g.name.isEmpty(); });
    recipe.yield = yieldOf(object.value(u"recipeYield"_s));
    if (recipe.yield.isEmpty())
        recipe.yield = yieldOf(object.value(u"yield"_s));
    recipe.prepTime = textOf(object.value(u"prepTime"_s));
    recipe.cookTime = textOf(object.value(u"cookTime"_s));
    recipe.totalTime = textOf(object.value(u"totalTime"_s));
    recipe.publisher = textOf(finder.resolved(object.value(u"publisher"_s)).value(u"name"_s));
    recipe.url = textOf(object.value(u"url"_s));
    recipe.exact = exactRecipe(object);
    return recipe;
}

} // namespace

JsonLdFind findJsonLdRecipes(const QList<QJsonValue> &documents)
{
    Finder finder;
    for (const QJsonValue &document : documents)
        finder.look(document, 0);
    JsonLdFind found;
    found.siteName = finder.siteName;
    for (const QJsonObject &object : finder.recipes)
        found.recipes.append(recipeFrom(object, finder));
    return found;
}

} // namespace exchange
