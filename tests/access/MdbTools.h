#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// mdbtools' own programs, to check what the program reads against what they show.
namespace mdbtools {

// The user tables as mdb-tables lists them.
QStringList Tables(const QString &file);
// Every row of the table as mdb-json prints it (a NULL or empty value is left out).
QList<QJsonObject> Rows(const QString &file, const QString &table);
// What mdb-schema prints for the file.
QString Schema(const QString &file);

} // namespace mdbtools
