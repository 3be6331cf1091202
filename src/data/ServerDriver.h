#pragma once

#include <QString>

struct Settings;

// How a server connection is described to ODBC. The program uses FreeTDS; tests point the same
// path at another ODBC driver (for example "DRIVER={SQLite3};Database=%DATABASE%;") and at a
// shorter login timeout.
namespace serverDriver {

struct Description
{
    // %SERVER%, %DATABASE%, %USER% and %PASSWORD% stand for the quoted setting values. A fixed
    // protocol version: FreeTDS left to guess retries an unanswered login with an older one
    // and then waits for ever.
    QString connectionTemplate = QStringLiteral("DRIVER={FreeTDS};Server=%SERVER%;"
                                                "Database=%DATABASE%;UID=%USER%;PWD=%PASSWORD%;"
                                                "TDS_Version=7.4;");
    int loginTimeoutSeconds = 15;
};

Description &Current();

// A value in ODBC connection-string syntax: enclosed in braces, a closing brace doubled, so that
// a semicolon or a brace stays inside its value.
QString QuoteValue(const QString &value);

// The connection string for the settings, from the template.
QString ConnectionString(const Description &description, const Settings &settings);

// A driver's message with the password hidden wherever it stands as a value: after PWD= or
// Password= (quoted or not), in its quoted form, or as a whole token between blanks, quotes or
// the connection string's own punctuation. Parts of other words are never touched, so a short
// password leaves the message readable.
QString HidePassword(const QString &message, const QString &password);

// The connect options that bound the time a login may take.
QString ConnectOptions(const Description &description);

} // namespace serverDriver
