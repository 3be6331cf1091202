#pragma once

#include <QString>

// A small typed store that stands in for the Windows registry: two roots, each one REGEDIT4-style
// text file in the user's configuration folder (system.reg for the machine root, user.reg for
// the user root). Key paths and value names match without regard to letter case. None of the
// four calls reports a failure: a read that fails gives the default, a write that fails is lost.
namespace modRegistry {

inline constexpr char kSettingsKey[] = "Software\\Morvatek\\Jedilko";
inline constexpr char kPageSetupKey[] = "Software\\Microsoft\\Internet Explorer\\PageSetup";

QString GetRegistryString(const QString &strKey, const QString &strValueName,
    const QString &strDefault, bool booLocalMachine);
void SetRegistryString(const QString &strKey, const QString &strValueName, const QString &strValue,
    bool booLocalMachine);
qint32 GetRegistryLong(
    const QString &strKey, const QString &strValueName, qint32 lngDefault, bool booLocalMachine);
void SetRegistryLong(
    const QString &strKey, const QString &strValueName, qint32 lngValue, bool booLocalMachine);

// The file that holds a root: $XDG_CONFIG_HOME/jedilko/system.reg or user.reg.
QString HiveFilePath(bool booLocalMachine);

} // namespace modRegistry
