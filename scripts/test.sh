#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, gives each fuzz target a short run under
# clang's sanitizers (FUZZ_SECONDS a target, 30 by default; 0 skips it), then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-ci} bash scripts/build.sh -DCRASHFIRE_WERROR=ON -DCRASHFIRE_TESTS=ON
if [ "${FUZZ_SECONDS:-30}" != "0" ]; then
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
fi
cd "${BUILD_DIR:-build-ci}"
ctest --output-on-failure -j"$(nproc)" --timeout 600
