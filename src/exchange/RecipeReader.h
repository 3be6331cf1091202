#pragma once

#include "exchange/ImportedRecipe.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace exchange {

// The largest file or page that is read whole: room for the export of some 35,000 recipes. A
// larger one is refused before it is read, but a larger JSON list is imported one element at a
// time (JsonListFile).
constexpr qint64 kLargestImport = 128 * 1024 * 1024;

struct ReadResult
{
    QList<ImportedRecipe> recipes;
    QString whyNone; // a Slovenian sentence for the user when recipes is empty
    bool broken = false; // the bytes are no JSON where JSON was expected
};

// Every recipe in the bytes of a saved page (HTML with JSON-LD or microdata), a JSON file (one
// recipe or a list) or a MealMaster file. fileName tells the kind where the bytes do not;
// address is where the bytes came from (a file's or page's address, may be empty): it becomes
// the last line of the instructions ("Vir: …") and the source when the page names no site.
ReadResult readRecipes(const QByteArray &bytes, const QString &fileName, const QString &address);

// The recipes of one element of a JSON list read apart from the rest (JsonListFile); place is
// where the element starts in its file, counted from 0, for the message when it is broken.
ReadResult readJsonElement(const QByteArray &bytes, qint64 place);

} // namespace exchange
