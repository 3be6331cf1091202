#pragma once

#include <QString>

// Turns one node of the recipe tree into an HTML page and writes it over the page file named by
// the TempFilename setting.
namespace modDisplay {

void DisplayRecipe(qint64 lngRecipeID);
void DisplayType(qint64 lngTypeID);
void DisplayGroup(qint64 lngGroupID);

// The page texts themselves, as DisplayRecipe, DisplayType and DisplayGroup write them.
QString RecipePage(qint64 lngRecipeID);
QString TypePage(qint64 lngTypeID);
QString GroupPage(qint64 lngGroupID);

// Database text as text, never markup: & < > and " become character references.
QString EscapeHtml(const QString &text);

} // namespace modDisplay
