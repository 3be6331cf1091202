#pragma once

#include "exchange/RecipeReader.h"

#include <QString>

namespace exchange {

// The largest file that is read, larger ones are refused before they are read: room for the
// export of some 35,000 recipes.
constexpr qint64 kMostFileBytes = 128 * 1024 * 1024;

// Every recipe of a saved page, a JSON file or a MealMaster file, named by its path or its
// file:// address; a file that cannot be read gives no recipe and says why.
ReadResult ReadRecipeFile(const QString &fileOrUrl);

// The same for a file or an http(s) address, waiting for the page to come.
ReadResult ReadRecipeSource(const QString &fileOrAddress);

struct StoredSource
{
    int recipes = 0;
    int textLines = 0; // ingredient lines written into the instructions
    QString whyNone; // when no recipe was taken: why, in Slovenian
    QString error; // when storing failed: the error's whole chain, for the log
};

// Reads every recipe of the file or address and stores them into the subgroup typeID, in one
// transaction: all of them or none.
StoredSource ImportRecipeSource(const QString &fileOrAddress, qint64 typeID);

} // namespace exchange
