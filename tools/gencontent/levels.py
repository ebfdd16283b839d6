"""The 20 career arenas: themed props, ramps, pickups and an enemy schedule that tightens with the level."""
import math

from . import enemies, layout
from .jsonfmt import r, rv

TARGETS = [3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 23, 25]
ENVIRONMENT = (["desert_canyon"] * 5 + ["frozen_yard"] * 5 + ["sunset_docks"] * 4 + ["volcanic_quarry"]
               + ["neon_city"] * 4 + ["volcanic_quarry"])
BOSS = {4: "boss_crusher", 9: "boss_titan", 14: "boss_inferno", 19: "boss_overlord"}
NAMES = ["Dust Bowl", "Rattlesnake Run", "Scorpion Pit", "Mesa Mayhem", "Crusher's Gulch",
         "Cold Open", "Switchyard Brawl", "Black Ice", "Frozen Freight", "Titan's Yard",
         "Rustwater Rumble", "Container Maze", "Dry Dock", "Pier Pressure", "Inferno Quarry",
         "Neon Nights", "Underpass Riot", "Gridlock", "Blackout", "Overlord's Crater"]

# First level each enemy kind appears on.
UNLOCK = {"rammer_scout": 0, "rammer_spiker": 1, "gunner_jeep": 2, "heavy_hauler": 3, "missile_buggy": 5,
          "gunner_armored": 6, "heavy_dozer": 7, "missile_rig": 10}
ROLE_KINDS = {"rammers": ["rammer_scout", "rammer_spiker"], "gunners": ["gunner_jeep", "gunner_armored"],
              "heavies": ["heavy_hauler", "heavy_dozer"], "missiles": ["missile_buggy", "missile_rig"]}
ROLE_ORDER = ["rammers", "gunners", "heavies", "missiles", "mixed"]


def unlocked(i, ids):
    return [k for k in ids if UNLOCK[k] <= i]


def group_roles(i):
    n = 1 if i == 0 else 2 if i < 3 else 3 if i < 8 else 4 if i < 14 else 5
    avail = [ro for ro in ROLE_ORDER if ro == "rammers" or (ro == "gunners" and i >= 2) or
             (ro == "heavies" and i >= 3) or (ro == "missiles" and i >= 5) or (ro == "mixed" and i >= 10)]
    return [avail[k % len(avail)] for k in range(n)]


def role_kinds(i, role):
    if role == "mixed":
        pool = sorted(unlocked(i, UNLOCK), key=lambda k: -UNLOCK[k])
        return pool[:3]
    kinds = unlocked(i, ROLE_KINDS[role])
    if role == "rammers" and i >= 14:
        kinds = kinds[1:]  # scouts are no threat by now
    return kinds


def split_quota(total, weights):
    """Largest-remainder split of `total` with at least 1 each."""
    base = [1] * len(weights)
    left = total - len(weights)
    s = sum(weights)
    raw = [left * w / s for w in weights]
    got = [int(x) for x in raw]
    order = sorted(range(len(weights)), key=lambda k: -(raw[k] - got[k]))
    for k in order[:left - sum(got)]:
        got[k] += 1
    return [b + g for b, g in zip(base, got)]


WEIGHT = {"rammers": lambda i: 3 - 0.08 * i, "gunners": lambda i: 1 + 0.06 * i, "heavies": lambda i: 1.0,
          "missiles": lambda i: 0.8 + 0.05 * i, "mixed": lambda i: 1.5}
INTERVAL = {"rammers": (12, 0.35, 5), "gunners": (15, 0.4, 7), "heavies": (18, 0.45, 9), "missiles": (18, 0.45, 9),
            "mixed": (12, 0.3, 6)}


def facing_yaw(x, z, tx=0.0, tz=0.0):
    """Yaw in degrees that turns +Z toward (tx, tz); yaw 90 faces +X."""
    return math.degrees(math.atan2(tx - x, tz - z))


def groups(i, w, d):
    slots = {"N": (0, d / 2 - 12), "E": (w / 2 - 12, 4), "W": (-w / 2 + 12, 4), "NE": (w / 2 - 14, d / 2 - 14),
             "NW": (-w / 2 + 14, d / 2 - 14), "SE": (w / 2 - 14, -d / 2 + 34), "SW": (-w / 2 + 14, -d / 2 + 34)}
    order = ["NE", "NW", "E", "W", "SE"] if i in BOSS else ["N", "E", "W", "NE", "NW"]
    roles = group_roles(i)
    slack = 2 + i // 4
    total = TARGETS[i] + slack - (1 if i in BOSS else 0)
    quotas = split_quota(total, [WEIGHT[ro](i) for ro in roles])
    out = []
    for k, (role, quota) in enumerate(zip(roles, quotas)):
        slot = order[k]
        x, z = slots[slot]
        kinds = role_kinds(i, role)
        start, step, low = INTERVAL[role]
        cap = 2 + i // 7
        if role in ("heavies", "missiles"):
            cap = min(cap, 2 + i // 12)
        out.append({
            "position": rv([x, 0.5, z]), "rotation": [0, r(facing_yaw(x, z), 1), 0], "enemies": kinds,
            "m_IsSequntial": i < 6 and len(kinds) > 1, "maxObjectsToInstantiate": quota, "m_MaxCountAtATime": cap,
            "m_SpawnInterval": r(max(low, start - step * i), 1),
            "initialWaitTimeToStart": r(5 + k * max(4.0, 12 - 0.4 * i), 1),
            # Groups ahead of the start spawn at once; flank groups wait until the player looks away.
            "instantiateOnFacingPlayerFlag": slot in ("N", "NE", "NW"),
            "canShootBullets": any(enemies.has_launcher(e, 0) for e in kinds),
            "canShootMissiles": any(enemies.has_launcher(e, 1) for e in kinds),
        })
    if i in BOSS:
        boss = BOSS[i]
        x, z = slots["N"]
        out.append({
            "position": rv([x, 0.5, z]), "rotation": [0, 180, 0], "enemies": [boss], "maxObjectsToInstantiate": 1,
            "m_MaxCountAtATime": 1, "m_SpawnInterval": 60, "initialWaitTimeToStart": r(40 + i),
            "instantiateOnFacingPlayerFlag": True, "canShootBullets": enemies.has_launcher(boss, 0),
            "canShootMissiles": enemies.has_launcher(boss, 1),
        })
    return out


def pickups(i, rng, arena):
    t = i / 19.0
    out = []
    for kind, count, value in ((0, 1 + (i >= 8), None), (1, 2, 0.25 + 0.25 * t), (2, 1 + (i >= 6), 0.05 + 0.1 * t),
                               (3, 1 + (i >= 4), None)):
        for _ in range(count):
            x, z = arena.place(2.5)
            p = {"pickUpType": kind, "position": rv([x, 0.8, z])}
            if value is not None:
                p["healthValuePercentage"] = r(value, 2)
            out.append(p)
    items = []
    wanted = [2] * (1 + i % 2)
    if i % 3 == 2:
        wanted.append(1)
    if i >= 5 and i % 2 == 1:
        wanted.append(0)
    if i >= 2 and i % 4 == 2:
        wanted.append(3)
    for kind in wanted:
        x, z = arena.place(2.5)
        items.append({"itemType": kind, "position": rv([x, 0.8, z])})
    return out, items


def level(i):
    rng = layout.Rng(1000 + i)
    env = ENVIRONMENT[i]
    w, d = 130 + 4 * i, 120 + 4 * i
    arena = layout.Arena(w, d, rng)
    spawn = (0.0, -d / 2 + 14)
    arena.reserve(spawn[0], spawn[1], 14)
    arena.reserve(spawn[0], spawn[1] + 22, 8)  # a clear run ahead at the start
    grp = groups(i, w, d)
    for g in grp:
        arena.reserve(g["position"][0], g["position"][2], 9)
    ramps, air_coins = arena.ramps(2 + i // 3, i)
    obstacles = arena.props(env, 14 + i)
    picks, items = pickups(i, rng, arena)
    coins = air_coins + arena.coin_lines(2 + i // 5)
    return {
        "name": NAMES[i], "levelType": 0, "environment": env,
        "arena": {"size": [w, d], "wallHeight": r(4 + 0.05 * i, 2), "wallThickness": 2, "wallColor": "wall",
                  "wallTopColor": "wallTop"},
        "playerPosition": {"position": rv([spawn[0], 0.5, spawn[1]]), "rotation": [0, 0, 0]},
        "tagetkill": TARGETS[i],
        "groups": grp, "obstacles": obstacles, "ramps": ramps, "pickups": picks, "items": items, "coins": coins,
    }


def career():
    return [level(i) for i in range(20)]
