#pragma once

#include "exchange/ImportedRecipe.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace exchange {

// The largest file or page that is read: room for the export of some 35,000 recipes. A larger
// one is refused before it is read.
constexpr qint64 kLargestImport = 128 * 1024 * 1024;

struct ReadResult
{
    QList<ImportedRecipe> recipes;
    QString whyNone; // a Slovenian sentence for the user when recipes is empty
};

// Every recipe in the bytes of a saved page (HTML with JSON-LD or microdata), a JSON file (one
// recipe or a list) or a MealMaster file. fileName tells the kind where the bytes do not;
// address is where the bytes came from (a file's or page's address, may be empty): it becomes
// the last line of the instructions ("Vir: …") and the source when the page names no site.
ReadResult readRecipes(const QByteArray &bytes, const QString &fileName, const QString &address);

} // namespace exchange
