#pragma once

#include "exchange/ImportedRecipe.h"

#include <QJsonObject>

#include <optional>

namespace exchange {

// A Recipe object that gives every ingredient line also as a supply with its amount, unit and
// ingredient apart, as the export writes it, read as it stands: the lines from the supplies, the
// sections from the HowToSections, the instructions byte for byte (only NUL and control
// characters other than tab and line breaks dropped). Nothing when the object is not such.
std::optional<ImportedRecipe> exactRecipe(const QJsonObject &recipe);

} // namespace exchange
