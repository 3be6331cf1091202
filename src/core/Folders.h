#pragma once

#include <QString>

// Where the program keeps its files on Linux.
namespace folders {

// $XDG_CONFIG_HOME/jedilko (default ~/.config/jedilko); created when missing.
QString ConfigFolder();

// $XDG_DATA_HOME/jedilko (default ~/.local/share/jedilko); created when missing.
QString DataFolder();

// The user's private temporary folder: $XDG_RUNTIME_DIR when it is the user's own and 0700,
// else a jedilko folder in the user's cache folder, kept at 0700. Never a shared folder.
QString TemporaryFolder();

// The program's data folder found from the executable: <prefix>/share/jedilko when installed,
// the source tree's data folder when run from the build tree. The default of "InstallDir".
QString DefaultInstallFolder();

} // namespace folders
