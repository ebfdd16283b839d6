#!/usr/bin/env python3
"""Clipping figures of a raw recording (16-bit signed little-endian stereo, 44.1 kHz), as written by
SDL's disk audio driver: share of samples at full scale, peak, one-second RMS peak, and the longest
run of equal samples at the peak level. Standard library only, so it runs where sox is missing.

    tools/audio_stats.py recording.raw [--skip SECONDS]
"""
import argparse
import array
import math
import sys

RATE = 44100
FULL = 32767  # a sample at or beyond +-32767 sits at full scale


def db(x):
    return 20.0 * math.log10(x) if x > 0 else float("-inf")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("raw")
    ap.add_argument("--skip", type=float, default=0.0, help="seconds left out at the start (the loading screen)")
    a = ap.parse_args()
    s = array.array("h")
    with open(a.raw, "rb") as f:
        s.frombytes(f.read())
    if sys.byteorder != "little":
        s.byteswap()
    s = s[int(a.skip * RATE) * 2:]
    n = len(s)
    if n == 0:
        print("no samples")
        return 1
    full = sum(1 for v in s if v >= FULL or v <= -FULL)
    peak = max(max(s), -min(s))
    # One-second windows over both channels.
    win = RATE * 2
    rms_peak = 0.0
    for i in range(0, n - win + 1, win // 2):
        block = s[i:i + win]
        rms_peak = max(rms_peak, math.sqrt(sum(v * v for v in block) / len(block)) / 32768.0)
    total_rms = math.sqrt(sum(v * v for v in s) / n) / 32768.0
    # Longest run of one channel's equal samples at the peak level: the mark of hard clipping.
    longest = 0
    for ch in (0, 1):
        run = 0
        prev = None
        for v in s[ch::2]:
            if abs(v) >= peak - 1 and v == prev:
                run += 1
                longest = max(longest, run + 1)
            else:
                run = 0
            prev = v
    print(f"seconds            {n / 2 / RATE:.1f}")
    print(f"full-scale samples {100.0 * full / n:.4f}% ({full} of {n})")
    print(f"peak               {db(peak / 32768.0):.2f} dBFS")
    print(f"RMS                {db(total_rms):.2f} dBFS")
    print(f"1-s RMS peak       {db(rms_peak):.2f} dBFS")
    print(f"longest flat run   {longest} samples at the peak")
    return 0


if __name__ == "__main__":
    sys.exit(main())
