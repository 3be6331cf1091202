#include "data/ServerDriver.h"

#include "core/Settings.h"

#include <QRegularExpression>

namespace serverDriver {

Description &Current()
{
    static Description description;
    return description;
}

QString QuoteValue(const QString &value)
{
    QString doubled = value;
    doubled.replace(u'}', QStringLiteral("}}"));
    return u'{' + doubled + u'}';
}

QString ConnectionString(const Description &description, const Settings &settings)
{
    // One pass over the template, so that a value which itself reads "%USER%" stays as it is.
    static const QRegularExpression placeholder(
        QStringLiteral("%(SERVER|DATABASE|USER|PASSWORD)%"));
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m :
        placeholder.globalMatch(description.connectionTemplate)) {
        result
            += QStringView(description.connectionTemplate).sliced(done, m.capturedStart() - done);
        const QStringView name = m.capturedView(1);
        const QString &value = name == u"SERVER" ? settings.ServerName
            : name == u"DATABASE"                ? settings.DatabaseName
            : name == u"USER"                    ? settings.Username
                                                 : settings.Password;
        result += QuoteValue(value);
        done = m.capturedEnd();
    }
    result += QStringView(description.connectionTemplate).sliced(done);
    return result;
}

namespace {

const QString kHidden = QStringLiteral("***");

bool IsTokenEdge(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return true;
    const QChar c = text[at];
    return c.isSpace() || QStringView(u"'\";,=()[]{}<>:").contains(c);
}

// The text with each occurrence of needle that accept() takes replaced by kHidden.
template <typename Accept>
QString ReplaceEach(const QString &text, const QString &needle, Accept accept)
{
    QString result;
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at)) {
        if (!accept(at, at + needle.size())) {
            ++at;
            continue;
        }
        result += QStringView(text).sliced(done, at - done) + kHidden;
        at += needle.size();
        done = at;
    }
    return result + QStringView(text).sliced(done);
}

} // namespace

QString HidePassword(const QString &message, const QString &password)
{
    // A value in braces runs to its closing brace (a doubled one stays inside), or to the end of
    // a message cut short; a bare value runs to the semicolon or the end of the line.
    static const QRegularExpression keyword(
        QStringLiteral(R"((?<!\w)(?:PWD|PASSWORD)\s*=\s*(\{(?:[^}]|\}\})*(?:\}|$)|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString text;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m : keyword.globalMatch(message)) {
        text += QStringView(message).sliced(done, m.capturedStart(1) - done) + kHidden;
        done = m.capturedEnd(1);
    }
    text += QStringView(message).sliced(done);
    if (password.isEmpty())
        return text;
    text = ReplaceEach(text, QuoteValue(password), [](qsizetype, qsizetype) { return true; });
    return ReplaceEach(text, password, [&](qsizetype start, qsizetype end) {
        return IsTokenEdge(text, start - 1) && IsTokenEdge(text, end);
    });
}

QString ConnectOptions(const Description &description)
{
    // Only the login timeout: FreeTDS given SQL_ATTR_CONNECTION_TIMEOUT as well waits for a
    // silent server without end.
    return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=")
        + QString::number(description.loginTimeoutSeconds);
}

} // namespace serverDriver
