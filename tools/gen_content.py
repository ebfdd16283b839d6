#!/usr/bin/env python3
"""Writes data/trucks.json, data/enemies.json and data/levels/*.json from the tables in
tools/gencontent/. Deterministic: the same script always writes the same files.

    python3 tools/gen_content.py            # from the repository root
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gencontent import enemies, jsonfmt, levels, modes, trucks  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    os.makedirs(os.path.join(root, "levels"), exist_ok=True)
    jsonfmt.write(os.path.join(root, "trucks.json"), trucks.all_trucks())
    jsonfmt.write(os.path.join(root, "enemies.json"), enemies.all_enemies())
    for i, lv in enumerate(levels.career()):
        jsonfmt.write(os.path.join(root, "levels", f"career_{i:02d}.json"), lv)
    jsonfmt.write(os.path.join(root, "levels", "survival.json"), modes.survival())
    jsonfmt.write(os.path.join(root, "levels", "flags.json"), modes.flags())
    jsonfmt.write(os.path.join(root, "levels", "free_drive.json"), modes.free_drive())
    print("wrote", os.path.normpath(root))


if __name__ == "__main__":
    main()
