#!/usr/bin/env bash
# Builds everything with clang's address and undefined-behaviour sanitizers and runs every test
# under them (any finding stops the test that made it). Also builds the libFuzzer targets, so the
# same build serves scripts/fuzz.sh (BUILD_DIR=build-asan bash scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-asan}
EXTRA_PACKAGES="clang libclang-rt-14-dev" bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRASHFIRE_WERROR=ON \
  -DCRASHFIRE_SANITIZE=ON -DCRASHFIRE_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
# Leaks are not checked: Mesa's driver is unloaded before the leak report, so its allocations show
# as an unknown module that no suppression can name.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 1200
