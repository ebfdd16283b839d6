#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DCRASHFIRE_TESTS=OFF
# A plain start opens the main menu; pass --scene Drive for the drivable arena.
exec ./build/crashfire "$@"
