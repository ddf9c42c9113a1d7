#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on its built-in content.
# Extra arguments go to the game (for example --headless --frames 600).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/setup.sh"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target game
exec "$root/build/app/game" "$@"
