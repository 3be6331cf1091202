#include "MdbTools.h"

#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace mdbtools {

namespace {

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The same code page as the program reads Jet 3 text in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MDB_JET3_CHARSET"), QStringLiteral("CP1250"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

QStringList Tables(const QString &file)
{
    return QString::fromUtf8(run(QStringLiteral("mdb-tables"), { QStringLiteral("-1"), file }))
        .split(u'\n', Qt::SkipEmptyParts);
}

QList<QJsonObject> Rows(const QString &file, const QString &table)
{
    QList<QJsonObject> rows;
    const QByteArray out = run(QStringLiteral("mdb-json"), { file, table });
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError)
            qWarning("mdb-json printed a line that is not JSON: %s", line.constData());
        rows << document.object();
    }
    return rows;
}

QString Schema(const QString &file)
{
    return QString::fromUtf8(run(QStringLiteral("mdb-schema"), { file }));
}

} // namespace mdbtools
