#pragma once

#include <QHash>
#include <QString>

// A small cookbook for the search: six recipes whose titles, groups, subgroups, section titles,
// ingredients and instructions are chosen so that every kind of match picks a different set.
//
//   Sladice / Torta:          Sirova torta (skuta, jajca, sladkor; "Skuto zmešaj z jajci.")
//                             Čokoladna torta (sections Biskvit: jajca, moka; Krema: čokolada,
//                             smetana; "Stepi beljake.", "Stopi čokolado.")
//   Sladice / Pita in torta:  Jabolčna pita (jabolka, moka, sladkor; "Jabolka naribaj, 50%
//                             sladkorja.")
//   Juhe / Mesne juhe:        Goveja juha (govedina, Čebula, korenje; "Kuhaj 2 uri.")
//   Juhe / Zelenjavne juhe:   Špinačna juha (ŠPINAČA, čebula; "Prevri.")
//   Kruh / Beli kruh:         Babičin 'ta pravi' kruh (moka, kvas; "Gnetemo.")
// Only Čokoladna torta has section titles.
struct SearchCookbook
{
    // Writes the recipes into the database file at path; keys by title.
    static QHash<QString, qint64> Write(const QString &path);
};
