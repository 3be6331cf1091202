#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A stored recipe as the page shows it, read back through the program's connection, for
// comparing what went in with what came out.
struct StoredSection
{
    QString title; // "<NULL>" for a NULL title
    QString instructions;
    QStringList lines; // "amount|unit|ingredient", in the order they were stored

    bool operator==(const StoredSection &) const = default;
};

struct StoredRecipe
{
    QString title;
    QString source;
    QList<StoredSection> sections;

    bool operator==(const StoredRecipe &) const = default;
};

StoredRecipe ReadStoredRecipe(qint64 recipeID);
// Every recipe of the cookbook, by title and then by key.
QList<StoredRecipe> ReadAllStoredRecipes();
// Differences, one line each, for a failing comparison's message.
QString Describe(const StoredRecipe &recipe);
qint64 RowCount(const QString &table);
