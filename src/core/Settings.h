#pragma once

#include <QString>

// The six settings that start-up reads once and the settings dialog changes.
struct Settings
{
    QString ServerName;
    QString DatabaseName;
    QString TempFilename;
    QString Username;
    QString Password; // clear text in memory only; stored protected
    qint32 DatabaseType = 1; // 1 = file database, 2 = SQL Server
};

// The settings held in memory for the whole run.
Settings &CurrentSettings();

// The default page file: the temporary folder followed by "/tmpRecipeDB.html".
QString DefaultTempFilename();

// Reads the six settings from the machine root in the order and with the defaults of start-up
// ("Jedilko.mdb", the default page file, DatabaseType 1, the rest empty); the password is read
// back from its protected form.
Settings ReadSettings();

// Stores the six settings in the order ServerName, DatabaseName, TempFilename, Username,
// Password (protected), DatabaseType.
void StoreSettings(const Settings &settings);
