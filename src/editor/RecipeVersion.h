#pragma once

#include "editor/RecipeEntry.h"

#include <QByteArray>
#include <QString>

// What the editor needs to notice that its recipe was changed by someone else meanwhile: a
// server cookbook is shared, and two programs can still meet on one file.
namespace RecipeVersion {

// A fingerprint of the stored recipe: its row, its sections in order and their lines (every save
// gives them new keys). Empty when no recipe has the key.
QByteArray Of(qint64 recipeID);

// The message that names what the recipe refers to and that was deleted or replaced meanwhile:
// its subgroup, its source, the unit or ingredient of a line. Empty when everything is there.
// Keys of 0 stand for entries the save makes from their names and are never missing.
QString MissingReferences(const RecipeEntry &recipe);

} // namespace RecipeVersion
