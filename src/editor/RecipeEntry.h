#pragma once

#include <QList>
#include <QString>

// One ingredient line as the editor holds it. A unit or ingredient key below 1 stands for an
// entry that does not exist yet: the save makes it from its name (an imported recipe's new ones).
struct LineEntry
{
    qint16 amount = 0;
    qint64 unitID = 0;
    QString unitName;
    qint64 ingredientID = 0;
    QString ingredientName;
};

// One section as the editor holds it. lines[0] is never used: lines 1 to m are the section's
// ingredient lines in display order, as the section list numbers them.
struct SectionEntry
{
    QString title;
    QList<LineEntry> lines { LineEntry {} };
    QString instructions;
};

// A whole recipe ready to be stored: sections[1] to sections[n]; sections[0] is never used. In
// single-section mode (booSectionList false) there is one section and its title is stored NULL.
struct RecipeEntry
{
    qint64 typeID = 0;
    qint64 sourceID = 0;
    QString sourceName; // for a source key of 0: the source the save makes, or finds, by name
    QString title;
    bool booSectionList = false;
    QList<SectionEntry> sections { SectionEntry {} };
};
