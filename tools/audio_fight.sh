#!/usr/bin/env bash
# Records a level fight through SDL's disk audio driver and prints its clipping figures.
#   tools/audio_fight.sh [path/to/crashfire] [seconds]
# Defaults: build/crashfire, 45 s (the first 5 s, the loading screen, are left out of the figures).
# The recording is left in $OUT (default /tmp/crashfire_fight.raw: 16-bit stereo, 44.1 kHz).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/crashfire}
SECONDS_TO_RECORD=${2:-45}
OUT=${OUT:-/tmp/crashfire_fight.raw}
LEVEL=${LEVEL:-3}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
rm -f "$OUT"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT" \
    "$BIN" --scene GamePlay --mode 0 --level "$LEVEL" --autoplay --seconds "$SECONDS_TO_RECORD" \
    --data-dir "$DATA" --window 640x360 >"$DATA/run.log" 2>&1 || { cat "$DATA/run.log"; exit 1; }
python3 tools/audio_stats.py "$OUT" --skip 5
if command -v sox >/dev/null; then
    echo "sox stats (50-ms windows):"
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT" -n trim 5 stats 2>&1 |
        grep -E 'Pk lev|RMS lev|RMS Pk|Flat factor|Pk count'
fi
