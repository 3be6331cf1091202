#!/usr/bin/env bash
# Installs the Debian packages that Jedilko needs to build, run and test.
# Safe to run again: it does nothing and says nothing when everything is in place.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libqt6svg6
  libsodium-dev sqlite3 libsqlite3-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  adwaita-icon-theme hicolor-icon-theme
  xvfb xauth poppler-utils
  libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
