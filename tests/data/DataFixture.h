#pragma once

#include "data/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// Points the settings in memory at the file database at path and opens the shared connection.
void UseFileDatabase(const QString &path);

// Runs a statement through the program's own query path (the shared connection).
void Run(const QString &sql, const QVariantList &params = {});

// The values of one column of a query on the shared connection, in the order returned.
QStringList Column(const QString &sql, const QVariantList &params = {});
