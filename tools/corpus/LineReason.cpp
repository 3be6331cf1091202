#include "LineReason.h"

#include "exchange/IngredientLine.h"
#include "exchange/PlainText.h"
#include "exchange/RecipeDraft.h"
#include "exchange/Units.h"

#include <QRegularExpression>
#include <numeric>

using namespace Qt::StringLiterals;

QString whyNotExact(const QString &line)
{
    static const QRegularExpression kListMark(uR"(^[^\p{L}\p{N}(]\s+)"_s);
    const QString text = exchange::cleanLine(line).remove(kListMark);
    static const QRegularExpression kNumberFirst(uR"(^[\d½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞])"_s);
    if (!kNumberFirst.match(text).hasMatch())
        return text.endsWith(u':') ? u"heading"_s : u"no amount"_s;
    qsizetype at = 0;
    const auto amount = exchange::amountAtStart(text, &at);
    if (!amount) {
        static const QRegularExpression kRange(
            uR"(^[\d½⅓⅔¼¾⅛.,/ ]+\s*(?:[-–—~]|to |do |or |bis |à |a |ou |oder |až |ali )\s*[\d½⅓⅔¼¾⅛])"_s);
        return kRange.match(text).hasMatch() ? u"range"_s : u"number not read"_s;
    }
    QString rest = text.mid(at).trimmed();
    if (rest.startsWith(u"x "_s) || rest.startsWith(u'×')
        || (rest.size() > 1 && rest[0] == u'x' && rest[1].isDigit()))
        return u"multiplied"_s;
    if (rest.startsWith(u'('))
        return u"measure in brackets first"_s;
    qsizetype unitLength = 0;
    const exchange::Unit *unit = exchange::unitAtStart(rest, &unitLength);
    const exchange::Unit &in = unit != nullptr ? *unit : exchange::pieceUnit();
    if (unit != nullptr) {
        rest = rest.mid(unitLength).trimmed();
        if (rest.startsWith(u'/'))
            return u"metric/imperial"_s;
    }
    const qint64 divisor = std::gcd(amount->numerator, amount->denominator);
    qint64 whole = 0;
    if (divisor == 0 || amount->numerator == 0)
        return u"zero"_s;
    if (exchange::wholeIn(in, amount->numerator / divisor, amount->denominator / divisor, &whole)
        == nullptr)
        return u"fraction of "_s + in.name;
    if (whole > exchange::kMostAmount)
        return u"amount too large"_s;
    if (rest.isEmpty())
        return u"no ingredient"_s;
    if (!rest.front().isLetter())
        return u"ingredient starts with «"_s + rest.front() + u"»"_s;
    if (rest.size() > exchange::kMostNameLength)
        return u"name longer than the list takes"_s;
    if (exchange::readIngredientLine(text))
        return u"readable, the recipe holds it otherwise"_s;
    return u"other"_s;
}
