#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Random;

// Slovenian names and texts for the synthetic cookbook, made up from word lists.
namespace synthetic {

// count different names: the plain names first, in random order, then combined ones.
QStringList GroupNames(Random &random, int count);
QStringList TypeNames(Random &random, int count);
QStringList SourceNames(Random &random, int count);
QStringList IngredientNames(Random &random, int count);

struct UnitKind
{
    QString name;
    // The amounts that make sense with this unit: low to high in steps.
    int low;
    int high;
    int step;
};
QList<UnitKind> Units();

QString RecipeTitle(Random &random);
// count different section titles.
QStringList SectionTitles(Random &random, int count);
// A few sentences, one a line, joined with CR LF.
QString Instructions(Random &random);
// Empty about half the time.
QString Description(Random &random);

} // namespace synthetic
