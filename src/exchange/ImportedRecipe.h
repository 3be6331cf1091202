#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A recipe as a reader took it from a page or a file, before anything is stored. Units,
// ingredients and the source are names: the store matches them to the lists' entries by the
// lists' own name rule and makes the missing ones in the same transaction as the recipe.
namespace exchange {

// An ingredient line held exactly: a whole amount of at most four digits, a unit and an
// ingredient, as the page says them.
struct ImportedLine
{
    int amount = 0;
    QString unit;
    QString ingredient;
};

struct ImportedSection
{
    QString title; // empty: the section has no title
    QList<ImportedLine> lines;
    // Lines that cannot be held exactly, word for word as the page wrote them; they go under a
    // heading "Sestavine:" at the start of the section's instructions.
    QStringList textLines;
    QString instructions; // lines separated by CR LF
};

struct ImportedRecipe
{
    QString title; // whole, however long
    QString source; // publisher, site name or host; empty when the file names none
    QList<ImportedSection> sections; // at least one
};

} // namespace exchange
