/*
 * Builds on Cookbook's inserts to give tests recipes that share a source and sections with
 * numbered lines.
 */
#include "Fixture.h"

using namespace Qt::StringLiterals;

qint64 Fixture::recipe(qint64 typeID, const QString &title)
{
    // Zero means no source yet, so the first recipe adds it.
    if (m_sourceID == 0)
        m_sourceID = source(u"Babica"_s);
    return Cookbook::recipe(typeID, m_sourceID, title);
}

qint64 Fixture::section(qint64 recipeID, int place, int lines)
{
    const qint64 sectionID
        = Cookbook::section(recipeID, place, u"Del %1"_s.arg(place), u"Zmešaj."_s);
    for (int line = 0; line < lines; ++line)
        Cookbook::line(
            sectionID, 100 + line, u"g"_s, u"Sestavina %1-%2"_s.arg(sectionID).arg(line));
    return sectionID;
}
