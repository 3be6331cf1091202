#pragma once

#include "exchange/ImportedRecipe.h"

#include <QList>
#include <QString>

// An imported recipe made ready for the cookbook, the same for the store and for the editor: no
// name or title longer than its box, instructions with CR LF line breaks and no control
// characters, and every line that cannot be held exactly written into the instructions.
namespace exchange {

// The longest name or title that the boxes and the lists take.
constexpr qsizetype kMostNameLength = 50;
// An amount is a whole number of at most four digits.
constexpr int kMostAmount = 9999;

struct DraftLine
{
    int amount = 0;
    QString unit;
    QString ingredient;
};

struct DraftSection
{
    QString title; // empty when the recipe has one section
    QList<DraftLine> lines;
    QString instructions;
};

struct RecipeDraft
{
    QString title; // never empty
    QString source; // never empty
    QList<DraftSection> sections; // at least one
    int textLines = 0; // ingredient lines written into the instructions
};

// The source of a recipe that names none.
QString UnknownSource();

RecipeDraft PrepareRecipe(const ImportedRecipe &recipe);

// Line breaks as CR LF; other control characters and NUL dropped, a tab made a blank.
QString CleanText(const QString &text);
// One line of text: every run of blanks and line breaks folded into one blank, trimmed.
QString CleanName(const QString &text);
// At most most characters, cut after the last whole word that fits (inside a word only when
// the first word alone is longer).
QString CutAtWord(const QString &text, qsizetype most);

} // namespace exchange
