#include "core/Settings.h"

#include "core/Errors.h"
#include "core/Folders.h"
#include "core/LogError.h"
#include "core/Protect.h"
#include "core/modRegistry.h"

namespace {

QString SettingsKey()
{
    return QString::fromUtf8(modRegistry::kSettingsKey);
}

QString ReadText(const char *name, const QString &strDefault)
{
    return modRegistry::GetRegistryString(
        SettingsKey(), QString::fromLatin1(name), strDefault, true);
}

void StoreText(const char *name, const QString &strValue)
{
    modRegistry::SetRegistryString(SettingsKey(), QString::fromLatin1(name), strValue, true);
}

// A protected password that can no longer be opened reads as empty: the connection then fails
// and the user meets the settings dialog, where the password is typed and protected anew.
QString ReadPassword()
{
    try {
        return protect::Unprotect(ReadText("Password", QString()));
    } catch (const AppError &error) {
        LogError(QStringLiteral("modGeneral:ReadSettings->") + error.source() + QStringLiteral("->")
            + error.description());
        return QString();
    }
}

} // namespace

Settings &CurrentSettings()
{
    static Settings settings;
    return settings;
}

QString DefaultTempFilename()
{
    return folders::TemporaryFolder() + QStringLiteral("/tmpRecipeDB.html");
}

Settings ReadSettings()
{
    return passOn("modGeneral:ReadSettings", [] {
        Settings settings;
        settings.ServerName = ReadText("ServerName", QString());
        settings.DatabaseName = ReadText("DatabaseName", QStringLiteral("Jedilko.mdb"));
        settings.TempFilename = ReadText("TempFilename", DefaultTempFilename());
        settings.Username = ReadText("Username", QString());
        settings.Password = ReadPassword();
        settings.DatabaseType
            = modRegistry::GetRegistryLong(SettingsKey(), QStringLiteral("DatabaseType"), 1, true);
        return settings;
    });
}

void StoreSettings(const Settings &settings)
{
    passOn("modGeneral:StoreSettings", [&] {
        // Protected first: a password that cannot be protected must not leave half the
        // settings stored.
        const QString password = protect::Protect(settings.Password);
        StoreText("ServerName", settings.ServerName);
        StoreText("DatabaseName", settings.DatabaseName);
        StoreText("TempFilename", settings.TempFilename);
        StoreText("Username", settings.Username);
        StoreText("Password", password);
        modRegistry::SetRegistryLong(
            SettingsKey(), QStringLiteral("DatabaseType"), settings.DatabaseType, true);
    });
}
