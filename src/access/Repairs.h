#pragma once

#include "access/CookbookTables.h"

#include <QList>
#include <QString>

// What the Windows version left behind and how a conversion mends it. It deleted recipes without
// a transaction and checked no reference, so a file may hold rows nothing reaches and references
// that point nowhere. Every row a recipe reaches is kept; a reference that points nowhere gets a
// stated home; rows that nothing reaches are left out.
namespace repairs {

enum class Kind {
    TypesWithoutGroup, // moved into the group "Pretvorba"
    UnusedTypesWithoutGroup, // left out
    RecipesWithoutType, // into the subgroup "Recepti brez podskupine"
    RecipesWithoutSource, // the source "(neznano)"
    BrokenLinks, // RecipeSection rows of a missing recipe or section, left out
    UnusedSections, // sections no recipe uses, left out
    LinesOfMissingSections, // ingredient lines of a missing or unused section, left out
    LinesWithoutUnit, // the unit "(neznano)"
    LinesWithoutIngredient, // the ingredient "(neznano)"
    DuplicateNames, // renamed with a number
    EmptyNumbers, // a place or amount without a value, written as 0
};

struct Repair
{
    Kind kind;
    qint64 count;
};

// The repairs made, only kinds that occurred, in the order of Kind.
using Repairs = QList<Repair>;

// Mends the cookbook in place, ready to be written as it stands.
Repairs Mend(cookbookTables::Cookbook &book);

// The line that tells the user about one kind of repair.
QString Describe(const Repair &repair);

} // namespace repairs
