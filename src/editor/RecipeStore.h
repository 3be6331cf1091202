#pragma once

#include "editor/RecipeEntry.h"

// Writing and deleting a recipe's rows. The editor's save, the main window's delete and anything
// else that stores a recipe go through here.
namespace RecipeStore {

// Stores the recipe under lngRecipeID (-1 or a key that no row has: a new recipe), replacing all
// its stored sections by new rows, in one transaction: on failure the database is as before.
// A source, unit or ingredient of key 0 is found or made by its name in the same transaction.
// Returns the recipe's key.
qint64 SaveRecipe(qint64 lngRecipeID, const RecipeEntry &recipe);

// Deletes one stored section with its ingredient lines and every link to it.
void DeleteSection(qint64 lngSectionID);

// Deletes a recipe with all its sections, in one transaction: on failure the recipe stays whole.
void DeleteRecipe(qint64 lngRecipeID);

} // namespace RecipeStore
