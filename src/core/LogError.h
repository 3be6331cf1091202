#pragma once

#include <QDateTime>
#include <QString>

// Appends one entry to "errors.log" in the working directory. Never fails and shows nothing:
// a log that cannot be written loses the entry.
void LogError(const QString &strMessage);

// The entry as it is written, without the file: first line with date and version, CR LF, CR LF,
// the message, CR LF, CR LF.
QByteArray FormatLogEntry(const QString &strMessage, const QDateTime &when);
