#!/usr/bin/env bash
# Installs what is needed, builds and installs Jedilko, then starts it. As root or with sudo it
# installs into /usr/local; a user who may do neither gets a copy of their own in ~/.local.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/admin.sh
bash scripts/setup.sh
mode=$(admin_mode)
prefix=/usr/local
[ -n "$mode" ] || prefix="$HOME/.local"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DJEDILKO_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ "$mode" = sudo ]; then
  sudo cmake --install build >/dev/null
else
  cmake --install build >/dev/null
fi
[ -n "$mode" ] || echo "run: Jedilko is installed for you alone in $prefix (the desktop's menu lists it)"
exec "$prefix/bin/jedilko-start"
