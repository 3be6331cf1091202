#include "core/LogError.h"

#include "core/Version.h"

#include <QFile>

QByteArray FormatLogEntry(const QString &strMessage, const QDateTime &when)
{
    const QString entry = when.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + QStringLiteral(" (v")
        + QString::number(version::kMajor) + u'.' + QString::number(version::kMinor) + u'.'
        + QString::number(version::kRevision) + QStringLiteral(")\r\n\r\n") + strMessage
        + QStringLiteral("\r\n\r\n");
    return entry.toUtf8();
}

void LogError(const QString &strMessage)
{
    // Unbuffered append: the entry reaches the file in one write, so entries of two running
    // copies never interleave.
    QFile log(QStringLiteral("errors.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    log.write(FormatLogEntry(strMessage, QDateTime::currentDateTime()));
}
