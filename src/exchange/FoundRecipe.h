#pragma once

#include "exchange/ImportedRecipe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
    // The recipe as it stands, where the object gives its lines apart (the export does).
    std::optional<ImportedRecipe> exact;
};

} // namespace exchange
