#pragma once

#include <QStringList>

// A page's data say its ingredient lines in their own words; the list the page shows says the
// same lines as the reader saw them. Where the two differ only in spelling or the data lose part
// of a line, the line is taken as the page shows it.
namespace exchange {

// The lines of data, each replaced by the line of shown that says it: a shown line that goes on
// where the data's line stops ("4 medium tart" and "4 medium tart apples, peeled"), two lines of
// the data that the page shows as one ("Salt", "Pepper" and "Salt and pepper"), and, for a line
// that cannot be held exactly, one that says the same amount, unit and words with its note
// written otherwise ("1½ tsp oregano (dried)" and "1½ teaspoon oregano dried"), and with it every
// line of a page whose list is so its author's. A few lines the page shows among the data's and
// the data skip are added in their place.
QStringList inShownWording(const QStringList &data, const QStringList &shown);

} // namespace exchange
