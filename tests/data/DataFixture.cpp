/*
 * Lets the database tests open a file database through the settings in memory and then run
 * statements or read a single column over the shared connection.
 */
#include "DataFixture.h"

#include "core/Settings.h"
#include "data/modDatabase.h"

void UseFileDatabase(const QString &path)
{
    Settings &settings = CurrentSettings();
    // Drops whatever an earlier test changed in these settings.
    settings = Settings();
    settings.DatabaseType = 1;
    settings.DatabaseName = path;
    modDatabase::OpenConnection();
}

void Run(const QString &sql, const QVariantList &params)
{
    modDatabase::GetRecordset(sql, params).close();
}

QStringList Column(const QString &sql, const QVariantList &params)
{
    QStringList values;
    for (Recordset rs = modDatabase::GetRecordset(sql, params); !rs.isEOF(); rs.moveNext())
        values.append(rs.field(0).toString());
    return values;
}
