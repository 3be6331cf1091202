#pragma once

#include "exchange/ImportedRecipe.h"

#include <QList>
#include <QString>

// MealMaster's text format: each recipe between a header line ("MMMMM----- Recipe via
// Meal-Master" or "---------- Recipe via Meal-Master") and an end line ("MMMMM" or "-----"),
// its ingredients in fixed columns (amount, a unit of two letters, the ingredient), one or two
// to a line, headed "-----NAME-----" where they form parts, its directions in paragraphs.
namespace exchange {

bool isMealMaster(const QString &text);

// address is where the file came from; it becomes the last line of each recipe ("Vir: …").
QList<ImportedRecipe> readMealMaster(const QString &text, const QString &address);

} // namespace exchange
