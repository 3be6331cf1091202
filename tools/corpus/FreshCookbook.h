#pragma once

#include "exchange/ImportedRecipe.h"

#include <QTemporaryDir>

// A new, empty cookbook file in a folder of the build that goes away with it, opened as the
// program's connection, with one subgroup for what is imported into it.
class FreshCookbook
{
public:
    // Throws AppError when the cookbook cannot be made or opened.
    explicit FreshCookbook(const QString &folder);
    ~FreshCookbook();
    FreshCookbook(const FreshCookbook &) = delete;
    FreshCookbook &operator=(const FreshCookbook &) = delete;

    // Stores the recipe as the import does, in a transaction of its own, and reads it back as
    // the cookbook holds it: the title and the names as stored, the lines that could not be
    // held in the instructions. Throws AppError when the store refuses it.
    exchange::ImportedRecipe storeAndReadBack(const exchange::ImportedRecipe &recipe);

private:
    QTemporaryDir m_folder;
    qint64 m_typeID = 0;
};
