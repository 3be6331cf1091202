#pragma once

#include "exchange/RecipeReader.h"

#include <QString>

namespace exchange {

// The largest file that is read; larger ones are refused before they are read.
constexpr qint64 kMostFileBytes = 32 * 1024 * 1024;

// Every recipe of a saved page, a JSON file or a MealMaster file; a file that cannot be read
// gives no recipe and says why.
ReadResult ReadRecipeFile(const QString &path);

// The same for a file or an http(s) address, waiting for the page to come.
ReadResult ReadRecipeSource(const QString &fileOrAddress);

} // namespace exchange
