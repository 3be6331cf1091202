#pragma once

#include <QString>
#include <QStringView>

// The units an ingredient line may name, in the languages of the pages the program reads, each
// under the name it takes in the cookbook's unit list (Slovenian where the kitchen has one).
namespace exchange {

// Units of one measure convert into each other exactly; a unit of no measure converts to none.
enum class Measure { None, Mass, Volume, Kitchen, Weight };

struct Unit
{
    QString name; // as the cookbook's unit list has it: "g", "žlica", "skodelica", "oz"
    Measure measure; // what it measures, for taking a non-whole amount to a smaller unit
    int size; // in the smallest unit of its measure (g, ml, teaspoon, ounce)
};

// The unit whose word (any form, any of the languages) starts the text, as a whole word; length
// is how much of the text it took, a full stop after an abbreviation included. nullptr: none.
const Unit *unitAtStart(QStringView text, qsizetype *length);

// A MealMaster unit column ("c", "T", "t", "tb", "oz", "pn", "ea", …), letter case counting.
// sizeWord is set for the columns that name a size rather than a unit ("lg" → "large").
const Unit *mealMasterUnit(QStringView code, QString *sizeWord);

// A piece, the unit of things counted.
const Unit &pieceUnit();

// The largest unit of the same measure, no larger than unit, in which numerator/denominator of
// unit is whole; amount is set to that whole number. nullptr: no such unit.
const Unit *wholeIn(const Unit &unit, qint64 numerator, qint64 denominator, qint64 *amount);

} // namespace exchange
