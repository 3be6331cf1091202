#pragma once

#include "exchange/ImportedRecipe.h"

#include <QJsonObject>
#include <QStringList>

// How a recipe read from a page compares with what a careful reader took from it.
struct PageComparison
{
    bool titleEqual = false;
    int expectedLines = 0;
    int presentLines = 0; // on the recipe as a line or word for word as text
    int exactLines = 0; // held as amount, unit and ingredient
    int wrongLines = 0; // held as a line whose amount, unit or ingredient the page does not say
    int expectedSteps = 0;
    int presentSteps = 0;
    QStringList misses; // what is missing or wrong, one line each, for the one who mends the reader
};

PageComparison comparePage(const QJsonObject &expected, const exchange::ImportedRecipe &recipe);
