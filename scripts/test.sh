#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-ci} bash scripts/build.sh -DCRASHFIRE_WERROR=ON -DCRASHFIRE_TESTS=ON
cd "${BUILD_DIR:-build-ci}"
ctest --output-on-failure -j"$(nproc)" --timeout 600
