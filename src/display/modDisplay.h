#pragma once

#include <QString>

// Turns one node of the recipe tree into an HTML page and writes it over the page file named by
// the TempFilename setting.
namespace modDisplay {

void DisplayRecipe(qint32 lngRecipeID);
void DisplayType(qint32 lngTypeID);
void DisplayGroup(qint32 lngGroupID);

// The page texts themselves, as DisplayRecipe, DisplayType and DisplayGroup write them.
QString RecipePage(qint32 lngRecipeID);
QString TypePage(qint32 lngTypeID);
QString GroupPage(qint32 lngGroupID);

// Database text as text, never markup: & < > and " become character references.
QString EscapeHtml(const QString &text);

} // namespace modDisplay
