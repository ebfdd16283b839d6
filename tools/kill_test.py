#!/usr/bin/env python3
"""Kill test: plays a headless bot career and SIGKILLs it at random moments, again and again on the
same data folder, checking the progress store after every kill:

- `PRAGMA integrity_check` of progress.db (read from a copy, so the game finds the journal exactly
  as the kill left it) is "ok";
- nothing was moved aside as damaged (progress.db.corrupt-*);
- LevelsCompleted, UnlockLevel (and UnlockLevel<env>) and the Vehicle<i> ownership flags never go
  down or vanish from one kill to the next;
- every career win the run logged before it was killed is in the store (the win panel is logged
  only after the win has been stored, so a logged win missing from the store is a lost commit);
- analytics: every whole line of analytics.jsonl is an event, their seq numbers rise, no line
  ever vanishes, the outbox's events are in the mirror once a later run has started its analytics
  (it catches up a kill between the two writes), and every decided match the runs logged left its
  complete or fail event (written before the match is logged);
- the game neither exited by itself nor logged an error.

    python3 tools/kill_test.py                          # 1000 kills, build/crashfire
    python3 tools/kill_test.py --kills 20 --max 2 --exe build/crashfire
    python3 tools/kill_test.py --self-test              # the checks catch planted faults

Prints a summary and exits 1 on any violation (the data folder is then kept). Python 3 standard
library only.
"""
import argparse
import glob
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

STORE = "progress.db"
# Values that only ever grow in a career.
GROWING = re.compile(r"^(LevelsCompleted|UnlockLevel\d*|Vehicle\d+)$")
# The match log's line for a decided match.
MATCH = re.compile(r"\bmatch \d+: mode (\d+) level (\d+) truck \d+: (win|fail)\b")
# Logged once the engine, and with it the store, is up.
STARTED = re.compile(r"\] content: ")
# Logged once the analytics SDK has opened its outbox and caught its mirror up.
ANALYTICS_STARTED = re.compile(r"\] analytics: started, ")
MIRROR = "analytics.jsonl"
OUTBOX = "outbox_analytics"
ERROR = re.compile(r"\[(error|critical)\]")


class Output:
    """Reads a child's stderr to its end on a thread, so a chatty game never blocks on the pipe."""

    def __init__(self, stream):
        self.lines = []
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for raw in stream:
            self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
        stream.close()

    def join(self):
        self._thread.join(timeout=30)


def read_store(data_dir, scratch):
    """Returns (problem, rows): rows is None when there is no store yet."""
    src = os.path.join(data_dir, STORE)
    if not os.path.exists(src):
        return None, None
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    copy = os.path.join(scratch, STORE)
    for side in ("", "-wal", "-shm"):
        if os.path.exists(src + side):
            shutil.copyfile(src + side, copy + side)
    try:
        db = sqlite3.connect(copy, isolation_level=None)
        try:
            verdict = [r[0] for r in db.execute("PRAGMA integrity_check")]
            if verdict != ["ok"]:
                return "integrity check: " + "; ".join(map(str, verdict[:5])), None
            rows = dict(db.execute("SELECT key, value FROM prefs"))
        finally:
            db.close()
    except sqlite3.Error as e:
        return f"cannot read {STORE}: {e}", None
    return None, rows


def read_outbox(scratch):
    """The analytics outbox's events (seq -> id) in the copy read_store made; empty when none."""
    copy = os.path.join(scratch, STORE)
    out = {}
    if not os.path.exists(copy):
        return out
    db = sqlite3.connect(copy, isolation_level=None)
    try:
        if db.execute("SELECT 1 FROM sqlite_master WHERE name = ?", (OUTBOX,)).fetchone():
            for seq, body in db.execute(f"SELECT seq, body FROM {OUTBOX}"):
                try:
                    out[seq] = json.loads(body)
                except ValueError:
                    out[seq] = None
    finally:
        db.close()
    return out


def read_mirror(data_dir):
    """(problems, events): the whole lines of analytics.jsonl as events; a cut last line is left for the
    next start to drop."""
    path = os.path.join(data_dir, MIRROR)
    if not os.path.exists(path):
        return [], []
    with open(path, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    problems, events = [], []
    for n, line in enumerate(text.split("\n")[:-1], 1):
        try:
            e = json.loads(line)
        except ValueError:
            e = None
        if not isinstance(e, dict) or not isinstance(e.get("id"), str) or not isinstance(e.get("seq"), int):
            problems.append(f"{MIRROR} line {n} is not an event: {line[:80]!r}")
            continue
        if events and e["seq"] <= events[-1]["seq"]:
            problems.append(f"{MIRROR} line {n}: seq {e['seq']} after {events[-1]['seq']}")
        events.append(e)
    return problems, events


class EventBook:
    """What the analytics checks carry from one kill to the next."""

    def __init__(self):
        self.mirrored = set()  # ids in the mirror at the last check
        self.waiting = set()   # ids in the outbox at the last check
        self.matches = 0       # decided matches logged by all runs so far

    def check(self, data_dir, scratch, run_started_analytics, matches_logged):
        found, events = read_mirror(data_dir)
        ids = {e["id"] for e in events}
        outbox = read_outbox(scratch)
        if any(v is None for v in outbox.values()):
            found.append("the outbox holds a record that is not JSON")
        waiting = {e["id"] for e in outbox.values() if isinstance(e, dict) and "id" in e}
        lost = self.mirrored - ids
        if lost:
            found.append(f"{len(lost)} event lines vanished from {MIRROR}")
        missing = self.waiting - ids
        if run_started_analytics and missing:
            found.append(f"{len(missing)} outbox events never reached {MIRROR} after a start")
        self.matches += matches_logged
        outcomes = {e["id"] for e in events + list(outbox.values())
                    if isinstance(e, dict) and e.get("status") in ("complete", "fail")}
        if len(outcomes) < self.matches:
            found.append(f"{self.matches} matches were logged but only {len(outcomes)} outcome events were written")
        self.mirrored, self.waiting = ids, waiting
        return found


def moved_aside(data_dir):
    return set(glob.glob(os.path.join(glob.escape(data_dir), STORE + ".corrupt-*")))


def regressions(before, after):
    out = []
    for key, old in sorted(before.items()):
        if not GROWING.match(key):
            continue
        new = after.get(key)
        if new is None:
            out.append(f"{key} vanished (was {old})")
        elif not isinstance(new, (int, float)) or not isinstance(old, (int, float)):
            out.append(f"{key} is not a number ({old!r} -> {new!r})")
        elif new < old:
            out.append(f"{key} went back from {old} to {new}")
    return out


def lost_wins(career_wins, rows):
    # Winning career level L (zero-based) leaves at least L + 2 levels unlocked.
    unlocked = rows.get("UnlockLevel", 1) if rows else 1
    return [f"a win of career level {lv} was logged but UnlockLevel is {unlocked}"
            for lv in sorted(set(career_wins)) if not isinstance(unlocked, int) or unlocked < lv + 2]


class Result:
    def __init__(self):
        self.kills = 0
        self.started = 0       # runs that got the engine and its store up
        self.wrote = 0         # runs after which a stored value had changed
        self.wins = 0
        self.fails = 0
        self.violations = []
        self.final = {}
        self.interrupted = False
        self.analytics_started = False  # of the last run
        self.matches_logged = 0         # of the last run


def run_and_kill(cmd, data_dir, game_seed, delay, res):
    """Starts one run, SIGKILLs it after `delay` seconds; returns what it logged and its own faults."""
    found = []
    proc = subprocess.Popen(
        cmd + ["--headless", "--autoplay", "--seed", str(game_seed), "--seconds", "1e9", "--data-dir", data_dir],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    out = Output(proc.stderr)
    try:
        code = proc.wait(timeout=delay)
        found.append(f"the game exited by itself with code {code} before the kill")
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    except BaseException:  # Ctrl-C: never leave a run behind
        proc.kill()
        proc.wait()
        raise
    out.join()
    res.kills += 1

    career_wins = []
    res.analytics_started = any(ANALYTICS_STARTED.search(line) for line in out.lines)
    res.matches_logged = sum(1 for line in out.lines if MATCH.search(line))
    for line in out.lines:
        if STARTED.search(line):
            res.started += 1
        if ERROR.search(line):
            found.append("the game logged: " + line.strip())
        m = MATCH.search(line)
        if m and m.group(3) == "win":
            res.wins += 1
            if m.group(1) == "0":
                career_wins.append(int(m.group(2)))
        elif m:
            res.fails += 1
    return career_wins, found


def kill_test(cmd, data_dir, kills, seed, lo, hi, say=lambda s: None, progress_every=0):
    rng = random.Random(seed)
    res = Result()
    scratch = tempfile.mkdtemp(prefix="kill-test-copy-")
    aside = moved_aside(data_dir)
    prev, had_store = {}, os.path.exists(os.path.join(data_dir, STORE))
    book = EventBook()
    try:
        for n in range(1, kills + 1):
            delay = rng.uniform(lo, hi)
            game_seed = rng.randrange(1, 2 ** 31)
            career_wins, found = run_and_kill(cmd, data_dir, game_seed, delay, res)

            now_aside = moved_aside(data_dir)
            for path in sorted(now_aside - aside):
                found.append("the store was moved aside as damaged: " + os.path.basename(path))
            aside = now_aside

            problem, rows = read_store(data_dir, scratch)
            if problem:
                found.append(problem)
            elif rows is None:
                if had_store:
                    found.append(f"{STORE} is gone")
            else:
                had_store = True
                found += regressions(prev, rows)
                found += lost_wins(career_wins, rows)
                if rows != prev:
                    res.wrote += 1
                prev = rows
                found += book.check(data_dir, scratch, res.analytics_started, res.matches_logged)
            for v in found:
                res.violations.append(f"kill {n} (game seed {game_seed}, {delay:.2f} s): {v}")
                say("VIOLATION " + res.violations[-1])
            if progress_every and n % progress_every == 0:
                say(f"kill {n}/{kills}: {res.wins + res.fails} matches, {len(res.violations)} violations")
    except KeyboardInterrupt:  # report what was done
        res.interrupted = True
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    res.final = prev
    return res


def summary(res, seed, lo, hi, seconds):
    grow = {k: v for k, v in res.final.items() if GROWING.match(k)}
    trucks = sorted(int(k[len("Vehicle"):]) for k, v in grow.items() if k.startswith("Vehicle") and v)
    rows = [
        ("runs killed", res.kills),
        ("runs that reached the store", f"{res.started} (the engine and its store were up)"),
        ("runs that changed a stored value", res.wrote),
        ("matches decided across the runs", f"{res.wins + res.fails} ({res.wins} won, {res.fails} failed)"),
        ("store at the end", f"LevelsCompleted {grow.get('LevelsCompleted', 0)}, UnlockLevel "
                             f"{grow.get('UnlockLevel', 1)}, trucks owned besides truck 0: {trucks or 'none'}"),
        ("checked after every kill", "integrity_check ok; nothing moved aside; LevelsCompleted, UnlockLevel "
                                     "and Vehicle<i> never lower; every logged career win stored; analytics "
                                     "events whole, in order, none lost, one per logged match; no exit or "
                                     "error of the game's own"),
        ("violations", len(res.violations)),
        ("wall time", f"{seconds:.0f} s"),
    ]
    lines = [f"kill test: {res.kills} SIGKILLs of a headless bot career on one data folder"
             + (" (interrupted)" if res.interrupted else ""),
             f"  kill moments: seeded ({seed}), uniform in {lo:.2f}-{hi:.2f} s of wall time after start"]
    lines += [f"  {label + ':':34} {value}" for label, value in rows]
    return "\n".join(lines)


# --- self-test: a stand-in game that plants one fault each, to show every check catches its fault.

def fake_game(mode, args):
    data_dir = args[args.index("--data-dir") + 1]
    os.makedirs(data_dir, exist_ok=True)
    path = os.path.join(data_dir, STORE)
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")

    def get(key, default):
        row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
        return row[0] if row else default

    def put(key, value):
        db.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?)", (key, value))

    def log(level, text):
        sys.stderr.write(f"[00:00:00.000] [{level}] {text}\n")
        sys.stderr.flush()

    db.execute(f"CREATE TABLE IF NOT EXISTS {OUTBOX} (seq INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL)")
    mirror = os.path.join(data_dir, MIRROR)

    def event(status, mirrored=True):
        body = json.dumps({"id": f"fake-{time.time_ns()}", "category": "progression", "status": status})
        seq = db.execute(f"INSERT INTO {OUTBOX} (body) VALUES (?)", (body,)).lastrowid
        if mirrored:
            with open(mirror, "a") as f:
                f.write('{"seq":%d,' % seq + body[1:] + "\n")

    run = get("FakeRuns", 0) + 1
    put("FakeRuns", run)
    log("info", "content: stand-in")
    log("info", "analytics: started, 0 events waiting")
    if mode == "good" or run == 1:
        event("complete")
        done = get("LevelsCompleted", 0)
        put("UnlockLevel", done + 2)
        put("LevelsCompleted", done + 1)
        put("Vehicle1", 1)
        log("info", f"match {run}: mode 0 level {done} truck 0: win (3 of 3 kills)")
    elif mode == "goes-back":
        put("LevelsCompleted", get("LevelsCompleted", 0) - 1)
    elif mode == "loses-truck":
        db.execute("DELETE FROM prefs WHERE key = 'Vehicle1'")
    elif mode == "unstored-win":
        log("info", f"match {run}: mode 0 level 7 truck 0: win (8 of 8 kills)")
    elif mode == "damages":
        db.close()
        with open(path, "r+b") as f:
            f.write(b"\xa5" * 100)
    elif mode == "moves-aside":
        db.close()
        os.rename(path, path + ".corrupt-20260101-000000")
    elif mode == "loses-event":
        done = get("LevelsCompleted", 0)
        put("UnlockLevel", done + 2)
        put("LevelsCompleted", done + 1)
        log("info", f"match {run}: mode 0 level {done} truck 0: win (3 of 3 kills)")
    elif mode == "drops-line":
        with open(mirror) as f:
            lines = f.readlines()
        with open(mirror, "w") as f:
            f.writelines(lines[1:])
    elif mode == "never-mirrors":
        event("start", mirrored=False)
    elif mode == "exits":
        sys.exit(1)
    elif mode == "logs-error":
        log("error", "progress store is read-only; carrying on in memory")
    time.sleep(3600)


SELF_TEST = [
    # stand-in behaviour, what the kill test must report (None: nothing)
    ("good", None),
    ("goes-back", "LevelsCompleted went back from 1 to 0"),
    ("loses-truck", "Vehicle1 vanished"),
    ("unstored-win", "a win of career level 7 was logged but UnlockLevel is 2"),
    ("damages", "cannot read progress.db"),
    ("moves-aside", "moved aside as damaged"),
    ("loses-event", "2 matches were logged but only 1 outcome events were written"),
    ("drops-line", "1 event lines vanished from analytics.jsonl"),
    ("never-mirrors", "1 outbox events never reached analytics.jsonl after a start"),
    ("exits", "exited by itself with code 1"),
    ("logs-error", "the game logged"),
]


def self_test():
    failed = 0
    for mode, expect in SELF_TEST:
        with tempfile.TemporaryDirectory(prefix="kill-test-self-") as d:
            res = kill_test([sys.executable, os.path.abspath(__file__), "--fake-game", mode], d, 3, 1, 1.0, 1.0)
        got = res.violations
        ok = (not got) if expect is None else any(expect in v for v in got)
        failed += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {mode}: expected {expect or 'no violation'}; got {got or 'none'}")
    return 1 if failed else 0


def main():
    if sys.argv[1:2] == ["--fake-game"]:  # the self-test's stand-in, given the game's own flags
        fake_game(sys.argv[2], sys.argv[3:])
        return 0
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", default=os.path.join(root, "build", "crashfire"), help="the game binary")
    p.add_argument("--kills", type=int, default=1000)
    p.add_argument("--seed", type=int, default=1, help="seeds the kill moments and the games' seeds")
    p.add_argument("--min", type=float, default=0.2, help="earliest kill, seconds after start")
    p.add_argument("--max", type=float, default=3.0, help="latest kill, seconds after start")
    p.add_argument("--data-dir", help="the data folder (default: a fresh temporary one)")
    p.add_argument("--keep", action="store_true", help="keep the temporary data folder")
    p.add_argument("--self-test", action="store_true", help="show that each check catches its fault")
    opts = p.parse_args()
    if opts.self_test:
        return self_test()
    if opts.kills < 1 or not 0 < opts.min <= opts.max:
        p.error("need --kills >= 1 and 0 < --min <= --max")
    if not os.access(opts.exe, os.X_OK):
        p.error(f"no game binary at {opts.exe} (build it, or pass --exe)")

    data_dir = opts.data_dir or tempfile.mkdtemp(prefix="crashfire-kill-")
    os.makedirs(data_dir, exist_ok=True)
    say = lambda s: print(s, file=sys.stderr, flush=True)  # noqa: E731
    t0 = time.monotonic()
    res = kill_test([os.path.abspath(opts.exe)], data_dir, opts.kills, opts.seed, opts.min, opts.max, say,
                    progress_every=100 if opts.kills >= 200 else 0)
    print(summary(res, opts.seed, opts.min, opts.max, time.monotonic() - t0))
    if res.violations:
        print(f"  data folder kept: {data_dir}")
    elif not opts.data_dir and not opts.keep:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 1 if res.violations or res.interrupted else 0


if __name__ == "__main__":
    sys.exit(main())
