#include "data/SlovenianText.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <sqlite3.h>

namespace slovenianText {

namespace {

const QCollator &collator()
{
    static const QCollator instance = [] {
        QCollator c(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const QString a = QString::fromUtf8(static_cast<const char *>(left), leftLength);
    const QString b = QString::fromUtf8(static_cast<const char *>(right), rightLength);
    const int order = collator().compare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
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
    const int rc
        = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    return rc == SQLITE_OK ? RegisterLike(db) : rc;
}

int RegisterLike(sqlite3 *db)
{
    int rc = SQLITE_OK;
    for (int argc : { 2, 3 }) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_create_function_v2(db, "like", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                nullptr, like, nullptr, nullptr, nullptr);
        }
    }
    return rc;
}

} // namespace slovenianText
