#!/usr/bin/env bash
# Soak: a headless bot career for MINUTES of wall time, its resident memory sampled every 10 s.
# Passes when the game ran to the end without a crash and memory grew at most LIMIT_MB from minute
# 5 (after warm-up) to the end. Usage: tools/soak.sh [MINUTES=120] [GAME=build/crashfire] [OUT=soak]
set -euo pipefail
minutes=${1:-120}
game=${2:-build/crashfire}
out=${3:-soak}
limit_mb=${LIMIT_MB:-5}
mkdir -p "$out"
data=$(mktemp -d)
samples="$out/rss.csv"
echo "seconds,rss_mb" > "$samples"

"$game" --headless --autoplay --seed 1 --seconds 1e12 --report json --data-dir "$data" \
  > "$out/report.json" 2> "$out/stderr.log" &
pid=$!
start=$(date +%s)
end=$((start + minutes * 60))
while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
  rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "")
  [ -n "$rss_kb" ] && echo "$(( $(date +%s) - start )),$(awk -v k="$rss_kb" 'BEGIN {printf "%.1f", k / 1024}')" >> "$samples"
  sleep 10
done
if kill -0 "$pid" 2>/dev/null; then kill -TERM "$pid"; fi
set +e
wait "$pid"
code=$?
set -e

python3 - "$samples" "$out/report.json" "$code" "$limit_mb" <<'PY'
import csv, json, sys
samples, report, code, limit = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
rows = [(int(r["seconds"]), float(r["rss_mb"])) for r in csv.DictReader(open(samples))]
def at(sec):
    after = [m for s, m in rows if s >= sec]
    return after[0] if after else rows[-1][1]
warm = at(300)
end = rows[-1][1]
peak_after = max(m for s, m in rows if s >= 300) if rows[-1][0] >= 300 else end
try:
    r = json.load(open(report))
    frames, matches = r["frames"], len(r["matches"])
except Exception:
    frames, matches = None, None
print(f"exit code {code}; {rows[-1][0] / 60:.1f} min; frames {frames}; matches {matches}")
print(f"rss MB: 1 min {at(60)}, 5 min {warm}, end {end}, max after 5 min {peak_after}; growth from 5 min {end - warm:+.1f}")
ok = code == 0 and (peak_after - warm) <= limit
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
