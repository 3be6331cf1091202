#pragma once

#include "exchange/ImportedRecipe.h"
#include "exchange/RecipeDraft.h"
#include "exchange/Units.h"

#include <QString>
#include <QStringView>
#include <optional>

// Amount, unit and ingredient out of an ingredient line as a page writes it ("250 g moke",
// "1 1/2 cups flour", "½ žličke soli"). A line that cannot be held exactly (a range, no amount,
// an amount that is whole in no unit of its measure, words the reader does not understand)
// gives nothing: the caller keeps it as text, word for word.
namespace exchange {

struct Amount
{
    qint64 numerator = 0;
    qint64 denominator = 1;
};

// The amount that starts the text: a whole number, a decimal with a comma or a point, a
// fraction (1/2, 1 1/2, ½, 1½, 1-1/2). length is how much of the text it took. Gives nothing
// for a range ("2-3", "2 do 3") and where no amount starts the text.
std::optional<Amount> amountAtStart(QStringView text, qsizetype *length);

// The line of amount in unit and ingredient, the amount taken to a smaller unit of the same
// measure where it is not whole; nothing where the line cannot be held exactly.
std::optional<ImportedLine> exactLine(Amount amount, const Unit &unit, const QString &ingredient);

std::optional<ImportedLine> readIngredientLine(const QString &line);

// The text without the mark a list puts before its items ("- ", "• ", "▢ ").
QStringView withoutListMark(QStringView text);

// Whether the text is an amount with at most a unit and nothing else ("40 gr", "2"): the start of
// a line whose ingredient a page writes apart from it.
bool isAmountAlone(QStringView text);

} // namespace exchange
