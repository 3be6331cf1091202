#pragma once

#include "exchange/ImportedRecipe.h"

#include <QList>

namespace exchange {

// Stores the recipes into the subgroup typeID in one transaction: all of them or, on failure,
// none. Units, ingredients and sources are matched to the lists' entries by name and the missing
// ones made in the same transaction. Returns the new recipes' keys in order; textLines, when
// given, receives the number of ingredient lines written into the instructions.
QList<qint64> storeRecipes(
    const QList<ImportedRecipe> &recipes, qint64 typeID, int *textLines = nullptr);

} // namespace exchange
