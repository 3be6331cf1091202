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

QString ConnectOptions(const Description &description)
{
    // Only the login timeout: FreeTDS given SQL_ATTR_CONNECTION_TIMEOUT as well waits for a
    // silent server without end.
    return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=")
        + QString::number(description.loginTimeoutSeconds);
}

} // namespace serverDriver
