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
    int otherLines
        = 0; // held as the page's own data say it, which the careful reader wrote otherwise
    int wrongLines = 0; // held as a line whose amount, unit or ingredient the page does not say
    int expectedSteps = 0;
    int presentSteps = 0;
    QStringList misses; // what is missing or wrong, one line each, for the one who mends the reader
    // Every expected line not held exactly, missing ones included, with the kind of its miss.
    QList<std::pair<QString, QString>> notExact; // kind, line
};

// The ingredient lines as the page's own data and lists write them, whatever the reader made of
// them: every recipeIngredient of its JSON-LD, its microdata, the lists under its headings.
QStringList pageIngredientTexts(const QByteArray &page);

PageComparison comparePage(const QJsonObject &expected, const exchange::ImportedRecipe &recipe,
    const QStringList &pageLines);
