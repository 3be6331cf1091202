#!/usr/bin/env bash
# Installs the Debian packages that Jedilko needs to build, run and test.
# Safe to run again: it does nothing and says nothing when everything is in place.
set -euo pipefail
source "$(dirname "$0")/admin.sh"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libqt6svg6
  libsodium-dev sqlite3 libsqlite3-dev libicu-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  adwaita-icon-theme hicolor-icon-theme
  xvfb xauth xdotool poppler-utils xdg-utils
  libbenchmark-dev libxml2-dev
  mdbtools mdbtools-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
case "$(admin_mode)" in
  root) ;;
  sudo) sudo_cmd=(sudo) ;;
  *)
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: you may not install packages; an administrator must run (as root):" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    echo "setup: then run this command again." >&2
    exit 1
    ;;
esac

# On a fresh desktop an automatic upgrade often holds the package manager's lock for a while.
wait_seconds=600
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$wait_seconds)

# apt-get update does not wait for the package lists' lock by itself.
update_lists() {
  local deadline=$((SECONDS + wait_seconds)) said="" out
  until out=$("${apt[@]}" update -qq 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$out" || [ $SECONDS -ge $deadline ]; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    [ -n "$said" ] || echo "setup: another installation is running; waiting until it ends"
    said=1
    sleep 5
  done
}

echo "setup: installing ${missing[*]}"
update_lists
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
