#pragma once

#include "exchange/ImportTarget.h"
#include "exchange/RecipeReader.h"

#include <QString>
#include <functional>

namespace exchange {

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
    bool cancelled = false; // stopped by goOn: nothing of the source was stored
    qint64 typeID = -1; // the subgroup they went into, when any was stored
};

// Reads every recipe of the file or address and stores them into the target's subgroup, made
// when missing, in one transaction: all of them or none. goOn, when given, is asked after each
// recipe with the number stored so far and the number read; false stops and stores nothing.
StoredSource ImportRecipeSource(const QString &fileOrAddress, const ImportTarget &target,
    const std::function<bool(qsizetype stored, qsizetype total)> &goOn = {});

} // namespace exchange
