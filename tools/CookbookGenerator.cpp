/*
 * Fills a database with an invented cookbook, taking each random choice from one seeded generator.
 * Groups with their types, sources, units and ingredients are written first, because recipes and
 * ingredient lines refer to them by the IDs the writer returns. The order of the draws is part of
 * the result: adding, moving or dropping one shifts those after it, so the same seed then gives
 * other content.
 */
#include "CookbookGenerator.h"

#include "Random.h"
#include "SyntheticNames.h"
#include "data/CookbookWriter.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSources = 250;
constexpr int kIngredients = 400;

// About 8 groups of 6 subgroups for a thousand recipes, 40 of 25 for a quarter of a million.
int groupCount(int recipeCount)
{
    // For 1000 recipes the power is about 7.4, times 1.1 is 8.15, rounded to 8. The max keeps at
    // least one group for tiny counts.
    return std::max(1, static_cast<int>(std::lround(1.1 * std::pow(recipeCount, 0.29))));
}

int typesPerGroup(int recipeCount)
{
    return std::max(1, static_cast<int>(std::lround(std::pow(recipeCount, 0.26))));
}

struct Unit
{
    qint32 unitID;
    synthetic::UnitKind kind;
};

// Sampled without repetition: a section names each ingredient once.
QList<qint32> distinctIngredients(Random &random, const QList<qint32> &ingredientIDs, int count)
{
    // Repeats are drawn again, so the loop ends only if ingredientIDs holds at least count
    // different entries; the caller asks for 15 of 400 at most.
    QList<qint32> chosen;
    while (chosen.size() < count) {
        const qint32 ingredientID = random.pick(ingredientIDs);
        if (!chosen.contains(ingredientID))
            chosen << ingredientID;
    }
    return chosen;
}

} // namespace

GeneratedCookbook GenerateCookbook(const QString &path, int recipeCount, std::uint32_t seed)
{
    Random random(seed);
    CookbookWriter writer(path, CookbookWriter::Durability::Fast);
    GeneratedCookbook made;

    QList<qint32> typeIDs;
    const int perGroup = typesPerGroup(recipeCount);
    for (const QString &group : synthetic::GroupNames(random, groupCount(recipeCount))) {
        const qint32 groupID = writer.addGroup(group, synthetic::Description(random));
        ++made.groups;
        // Half to one and a half times the average: 3 to 9 for 6. For 1 the half rounds down to 0,
        // which the max lifts to 1.
        const int types = random.between(std::max(1, perGroup / 2), perGroup + perGroup / 2);
        for (const QString &type : synthetic::TypeNames(random, types))
            typeIDs << writer.addType(groupID, type, synthetic::Description(random));
    }
    made.types = static_cast<int>(typeIDs.size());

    QList<qint32> sourceIDs;
    for (const QString &source : synthetic::SourceNames(random, kSources))
        sourceIDs << writer.addSource(source, synthetic::Description(random));
    QList<Unit> units;
    for (const synthetic::UnitKind &kind : synthetic::Units())
        units.append({ writer.addUnit(kind.name), kind });
    QList<qint32> ingredientIDs;
    for (const QString &ingredient : synthetic::IngredientNames(random, kIngredients))
        ingredientIDs << writer.addIngredient(ingredient);

    for (; made.recipes < recipeCount; ++made.recipes) {
        const qint32 typeID = random.pick(typeIDs);
        const qint32 sourceID = random.pick(sourceIDs);
        const qint32 recipeID = writer.addRecipe(typeID, sourceID, synthetic::RecipeTitle(random));
        // Most recipes have one or two sections, few have five.
        const int sections = 1 + random.weighted({ 45, 30, 13, 8, 4 });
        // A lone section goes untitled: value() below returns an empty string for an index outside
        // the list.
        const QStringList titles
            = sections > 1 ? synthetic::SectionTitles(random, sections) : QStringList();
        for (int place = 1; place <= sections; ++place) {
            const qint32 sectionID = writer.addSection(
                recipeID, place, titles.value(place - 1), synthetic::Instructions(random));
            ++made.sections;
            // Thirteen weights give indexes 0 to 12, hence 3 to 15 lines.
            const int lines = 3 + random.weighted({ 6, 9, 11, 12, 12, 11, 10, 8, 7, 5, 4, 3, 2 });
            for (const qint32 ingredientID : distinctIngredients(random, ingredientIDs, lines)) {
                const Unit &unit = random.pick(units);
                // For grams, (1000 - 5) / 5 is 199 steps, and 5 + 5 * 199 reaches 1000 exactly.
                const int steps = (unit.kind.high - unit.kind.low) / unit.kind.step;
                writer.addIngredientLine(sectionID, ingredientID, unit.unitID,
                    unit.kind.low + unit.kind.step * random.between(0, steps));
                ++made.lines;
            }
        }
    }
    // Reached only once everything is written; an exception on the way skips it.
    writer.commit();
    return made;
}
