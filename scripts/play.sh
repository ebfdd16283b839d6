#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DCRASHFIRE_TESTS=OFF
# Until the menus exist a plain start opens the drivable arena.
if [ $# -eq 0 ]; then set -- --scene Drive; fi
exec ./build/crashfire "$@"
