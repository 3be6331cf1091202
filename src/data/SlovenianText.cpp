#include "data/SlovenianText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <array>
#include <numeric>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace slovenianText {

namespace {

// The order of QCollator for Slovenian, case ignored (ICU, strength secondary), worked out on
// the UTF-8 bytes that SQLite holds: no conversion to UTF-16 for each of the many comparisons
// of a sort.
class Order
{
public:
    Order()
    {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray name = QLocale(QLocale::Slovenian, QLocale::Slovenia)
                                    .bcp47Name()
                                    .toLatin1()
                                    .replace('-', '_');
        m_collator = ucol_open(name.constData(), &status);
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        if (U_FAILURE(status)) {
            ucol_close(m_collator);
            m_collator = nullptr;
            return;
        }
        rankAscii();
    }
    ~Order() { ucol_close(m_collator); }
    Order(const Order &) = delete;
    Order &operator=(const Order &) = delete;

    int compare(const char *left, int leftLength, const char *right, int rightLength) const
    {
        // An empty text comes first even before one made only of ignored characters.
        if (leftLength == 0 || rightLength == 0)
            return leftLength == rightLength ? 0 : (leftLength == 0 ? -1 : 1);
        if (!m_collator) {
            return QString::compare(QString::fromUtf8(left, leftLength),
                QString::fromUtf8(right, rightLength), Qt::CaseInsensitive);
        }
        if (isAscii(left, leftLength) && isAscii(right, rightLength))
            return compareAscii(left, leftLength, right, rightLength);
        UErrorCode status = U_ZERO_ERROR;
        return ucol_strcollUTF8(m_collator, left, leftLength, right, rightLength, &status);
    }

private:
    static bool isAscii(const char *text, int length)
    {
        unsigned char any = 0;
        for (int i = 0; i < length; ++i)
            any |= static_cast<unsigned char>(text[i]);
        return any < 0x80;
    }

    // Plain ASCII sorts by one weight per character in this order, case and the control
    // characters that the collator ignores (weight 0) left out; the ranks come from the
    // collator itself.
    void rankAscii()
    {
        std::array<char, 128> characters {};
        std::iota(characters.begin(), characters.end(), char(0));
        const auto collate = [this](char a, char b) {
            UErrorCode status = U_ZERO_ERROR;
            return ucol_strcollUTF8(m_collator, &a, 1, &b, 1, &status);
        };
        std::stable_sort(characters.begin(), characters.end(),
            [&](char a, char b) { return collate(a, b) < 0; });
        quint8 rank = 0;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            const bool ignored
                = ucol_strcollUTF8(m_collator, &characters[i], 1, "", 0, &status) == UCOL_EQUAL;
            if (!ignored && (rank == 0 || collate(characters[i - 1], characters[i]) != 0))
                ++rank;
            m_asciiWeight[static_cast<unsigned char>(characters[i])] = ignored ? 0 : rank;
        }
    }

    int compareAscii(const char *left, int leftLength, const char *right, int rightLength) const
    {
        int i = 0;
        int j = 0;
        for (;;) {
            while (i < leftLength && weight(left[i]) == 0)
                ++i;
            while (j < rightLength && weight(right[j]) == 0)
                ++j;
            if (i == leftLength || j == rightLength)
                return (i == leftLength ? 0 : 1) - (j == rightLength ? 0 : 1);
            if (weight(left[i]) != weight(right[j]))
                return weight(left[i]) < weight(right[j]) ? -1 : 1;
            ++i;
            ++j;
        }
    }

    quint8 weight(char c) const { return m_asciiWeight[static_cast<unsigned char>(c)]; }

    UCollator *m_collator = nullptr;
    std::array<quint8, 128> m_asciiWeight {};
};

const Order &order()
{
    static const Order instance;
    return instance;
}

int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const int result = order().compare(
        static_cast<const char *>(left), leftLength, static_cast<const char *>(right), rightLength);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QString textArgument(sqlite3_value *value)
{
    return QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

QRegularExpression likeToRegularExpression(const QString &pattern, QChar escape, bool hasEscape)
{
    QString expression = QStringLiteral("\\A(?:");
    QString literal;
    const auto flushLiteral = [&] {
        expression += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (hasEscape && c == escape && i + 1 < pattern.size()) {
            literal += pattern.at(++i);
        } else if (c == u'%') {
            flushLiteral();
            expression += QStringLiteral(".*");
        } else if (c == u'_') {
            flushLiteral();
            expression += u'.';
        } else {
            literal += c;
        }
    }
    flushLiteral();
    expression += QStringLiteral(")\\z");
    return QRegularExpression(expression,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption
            | QRegularExpression::UseUnicodePropertiesOption);
}

void deleteExpression(void *expression)
{
    delete static_cast<QRegularExpression *>(expression);
}

// like(pattern, text [, escape]): the function SQLite calls for "text LIKE pattern".
void like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString escapeText = textArgument(argv[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText.at(0);
    }
    // The pattern is usually the same for every row; compile it once per statement.
    auto *expression = static_cast<QRegularExpression *>(sqlite3_get_auxdata(context, 0));
    if (!expression) {
        expression = new QRegularExpression(
            likeToRegularExpression(textArgument(argv[0]), escape, argc == 3));
        sqlite3_set_auxdata(context, 0, expression, deleteExpression);
        expression = static_cast<QRegularExpression *>(sqlite3_get_auxdata(context, 0));
        if (!expression) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    sqlite3_result_int(context, expression->match(textArgument(argv[1])).hasMatch() ? 1 : 0);
}

} // namespace

int Register(sqlite3 *db)
{
    int rc
        = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    for (int argc : { 2, 3 }) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_create_function_v2(db, "like", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                nullptr, like, nullptr, nullptr, nullptr);
        }
    }
    return rc;
}

} // namespace slovenianText
