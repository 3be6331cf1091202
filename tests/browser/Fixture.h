#pragma once

#include "support/Cookbook.h"

// The shortcuts of the main window's tests: every recipe from one source, sections with a number
// of plain ingredient lines.
class Fixture : public Cookbook
{
public:
    using Cookbook::Cookbook;
    using Cookbook::recipe;

    qint64 recipe(qint64 typeID, const QString &title);
    // A section linked to the recipe at place, with lines ingredient lines.
    qint64 section(qint64 recipeID, int place, int lines);

private:
    qint64 m_sourceID = 0;
};
