#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address + undefined-behaviour sanitizers) and runs each for
# SECONDS (default 60) on its seed corpus: fuzz/seeds/<target>, the past crashes in
# fuzz/regressions/<target>, and for the content loader every shipped data file.
# A crash leaves its input in fuzz/artifacts/ and fails the run; move it into
# fuzz/regressions/<target>/ with the fix so the test suite replays it from then on.
#   bash scripts/fuzz.sh            # a minute per target
#   bash scripts/fuzz.sh 3600       # the long run (docs/reliability.md)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
BUILD_DIR=${BUILD_DIR:-build-fuzz}
EXTRA_PACKAGES="clang libclang-rt-14-dev" bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRASHFIRE_SANITIZE=ON \
  -DCRASHFIRE_FUZZ=ON -DCRASHFIRE_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target fuzz_content fuzz_command_line fuzz_stored_values \
  fuzz_ad_flags_cutter fuzz_ad_flags_record fuzz_ads_settings fuzz_analytics_mirror fuzz_promo_files fuzz_promo_picture fuzz_notification_schedule

work="$BUILD_DIR/fuzz-corpus"
mkdir -p fuzz/artifacts "$work"
# The content loader's corpus: each shipped file behind the byte that selects it.
files=(trucks.json enemies.json environments.json inventory.json levels/career_00.json levels/career_07.json
       levels/career_19.json levels/survival.json levels/flags.json)
mkdir -p "$work/fuzz_content"
for i in "${!files[@]}"; do
  { printf "\\x$(printf %02x "$i")"; cat "data/${files[$i]}"; } > "$work/fuzz_content/$i.json"
done

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in fuzz_content fuzz_command_line fuzz_stored_values fuzz_ad_flags_cutter fuzz_ad_flags_record fuzz_ads_settings \
              fuzz_analytics_mirror fuzz_promo_files fuzz_promo_picture fuzz_notification_schedule; do
  mkdir -p "$work/$target"
  echo "== $target: ${seconds}s"
  if ! "$BUILD_DIR/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix=fuzz/artifacts/"$target"- "$work/$target" "fuzz/seeds/$target" \
       $( [ -d "fuzz/regressions/$target" ] && echo "fuzz/regressions/$target" ) 2> "$BUILD_DIR/$target.log"; then
    echo "$target: FAILED (see $BUILD_DIR/$target.log and fuzz/artifacts/)"
    tail -40 "$BUILD_DIR/$target.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$BUILD_DIR/$target.log" | tr '\n' ' '
    echo
  fi
done
exit $status
