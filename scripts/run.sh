#!/usr/bin/env bash
# Installs what is needed, builds and installs Jedilko, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr/local -DJEDILKO_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ "$(id -u)" -eq 0 ]; then
  cmake --install build >/dev/null
else
  sudo cmake --install build >/dev/null
fi
exec /usr/local/bin/jedilko-start
