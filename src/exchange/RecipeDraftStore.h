#pragma once

#include "exchange/ImportedRecipe.h"

#include <QList>
#include <functional>

namespace exchange {

// Stores the recipes into the subgroup typeID in one transaction: all of them or, on failure,
// none. Units, ingredients and sources are matched to the lists' entries by name and the missing
// ones made in the same transaction. Returns the new recipes' keys in order; textLines, when
// given, receives the number of ingredient lines written into the instructions. goOn, when given,
// is asked after each recipe with the number stored so far: false stops the store, which then
// leaves nothing and returns no key.
QList<qint64> storeRecipes(const QList<ImportedRecipe> &recipes, qint64 typeID,
    int *textLines = nullptr, const std::function<bool(qsizetype stored)> &goOn = {});

// The same for recipes read while they are stored: next gives one recipe at a time, valid until
// it is called again, and null after the last.
QList<qint64> storeRecipes(const std::function<const ImportedRecipe *()> &next, qint64 typeID,
    int *textLines = nullptr, const std::function<bool(qsizetype stored)> &goOn = {});

} // namespace exchange
