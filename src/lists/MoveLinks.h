#pragma once

#include <QString>

// A reference list and the table whose rows use its entries.
struct LinkedList
{
    QString strTable; // bracketed: "[Ingredient]"
    QString strFieldID; // its key, also the using column: "ingredientID"
    QString strRelTable; // bracketed: "[SectionIngredient]"
};

// Points every row that uses entry lngID at lngReplacementID and deletes the entry, in one
// transaction: afterwards either no row refers to lngID and the entry is gone, or nothing changed.
void MoveLinksAndDelete(const LinkedList &list, qint64 lngID, qint64 lngReplacementID);
