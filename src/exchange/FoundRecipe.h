#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A recipe's fields as a page or a file gives them, before they are made into the cookbook's
// sections and lines.
namespace exchange {

struct InstructionGroup
{
    QString name; // a HowToSection's name; empty for steps outside any section
    QStringList steps;
};

struct FoundRecipe
{
    QString name;
    QStringList ingredients;
    QList<InstructionGroup> instructions;
    QString yield;
    QString prepTime;
    QString cookTime;
    QString totalTime;
    QString publisher;
    QString url;
};

} // namespace exchange
