#pragma once

#include "exchange/FoundRecipe.h"
#include "exchange/ImportedRecipe.h"

#include <optional>

// A found recipe made into the cookbook's shape: sections with their lines and instructions,
// the yield and the times as the first lines of the instructions, where it came from as the
// last.
namespace exchange {

struct Origin
{
    QString address; // where the recipe came from; becomes the last line "Vir: …"
    QString siteName; // the source when the recipe names no publisher
};

// Nothing when the recipe has neither ingredients nor instructions.
std::optional<ImportedRecipe> assembleRecipe(const FoundRecipe &found, const Origin &origin);

// "Za 4 osebe" for a yield of people or servings, else "Količina: …"; empty for no yield.
QString yieldLine(const QString &yield);

// An ISO 8601 duration ("PT1H30M") as "1 h 30 min"; other texts as they are; empty for none.
QString durationText(const QString &duration);

} // namespace exchange
