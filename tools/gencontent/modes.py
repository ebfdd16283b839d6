"""The survival arena (endless waves that escalate), the flag-mode arena (flags and opponent starts) and
the free-drive playground."""
import math

from . import enemies, layout
from .jsonfmt import rv


def _group(x, z, kinds, quota, cap, interval, wait, facing, sequential=False):
    return {"position": rv([x, 0.5, z]), "rotation": [0, round(math.degrees(math.atan2(-x, -z)), 1), 0],
            "enemies": kinds, "m_IsSequntial": sequential, "maxObjectsToInstantiate": quota, "m_MaxCountAtATime": cap,
            "m_SpawnInterval": interval, "initialWaitTimeToStart": wait, "instantiateOnFacingPlayerFlag": facing,
            "canShootBullets": any(enemies.has_launcher(e, 0) for e in kinds),
            "canShootMissiles": any(enemies.has_launcher(e, 1) for e in kinds)}


def survival():
    w = d = 200
    rng = layout.Rng(777)
    arena = layout.Arena(w, d, rng)
    arena.reserve(0, 0, 16)
    groups = [
        _group(0, 88, ["rammer_scout", "rammer_spiker"], 120, 4, 6, 5, True),
        _group(88, 0, ["gunner_jeep", "gunner_armored"], 80, 3, 10, 40, False),
        _group(-88, 0, ["heavy_hauler", "heavy_dozer"], 60, 2, 15, 90, False),
        _group(0, -88, ["missile_buggy", "missile_rig"], 60, 2, 14, 150, False),
        # A boss every two and a half minutes once the waves are rolling, toughest last.
        _group(62, 62, ["boss_crusher", "boss_titan", "boss_inferno", "boss_overlord"], 4, 1, 150, 240, True, True),
    ]
    for g in groups:
        arena.reserve(g["position"][0], g["position"][2], 10)
    ramps, air = arena.ramps(6, 10)
    picks = []
    for kind, n, value in ((0, 3, None), (1, 4, 0.5), (2, 3, 0.15), (3, 3, None)):
        for _ in range(n):
            x, z = arena.place(2.5)
            p = {"pickUpType": kind, "position": rv([x, 0.8, z])}
            if value is not None:
                p["healthValuePercentage"] = value
            picks.append(p)
    items = [{"itemType": k, "position": rv([x, 0.8, z])} for k in (2, 2, 1, 0, 3) for x, z in [arena.place(2.5)]]
    return {
        "name": "Last Truck Standing", "levelType": 1, "environment": "sunset_docks",
        "arena": {"size": [w, d], "wallHeight": 5, "wallThickness": 2, "wallColor": "wall", "wallTopColor": "wallTop"},
        "playerPosition": {"position": [0, 0.5, 0], "rotation": [0, 0, 0]},
        "tagetkill": 200,
        "groups": groups, "obstacles": arena.props("sunset_docks", 26), "ramps": ramps, "pickups": picks,
        "items": items, "coins": air + arena.coin_lines(6),
    }


# The flag mode's opponents: a driver's name at the wheel of an enemy kind, and how hard each one
# pushes. The results table shows the names.
RACERS = [
    {"m_name": "Rusty Rex", "car": "rammer_scout", "aggression": 0.75},
    {"m_name": "Spike Mendoza", "car": "rammer_spiker", "aggression": 0.8},
    {"m_name": "Dusty Jo", "car": "gunner_jeep", "aggression": 0.65},
    {"m_name": "Nitro Nell", "car": "missile_buggy", "aggression": 0.85},
    {"m_name": "Big Bertha", "car": "heavy_hauler", "aggression": 0.6},
    {"m_name": "Kid Cobra", "car": "rammer_scout", "aggression": 0.7},
    {"m_name": "Hammer Hank", "car": "rammer_spiker", "aggression": 0.65},
    {"m_name": "Viper Vance", "car": "gunner_jeep", "aggression": 0.8},
    {"m_name": "Dozer Dan", "car": "heavy_dozer", "aggression": 0.55},
    {"m_name": "Iron Ivy", "car": "gunner_armored", "aggression": 0.7},
    {"m_name": "Rocket Rosa", "car": "missile_rig", "aggression": 0.7},
    {"m_name": "Turbo Tex", "car": "missile_buggy", "aggression": 0.75},
]


def flags():
    w = d = 180
    rng = layout.Rng(4242)
    arena = layout.Arena(w, d, rng)
    arena.reserve(0, -76, 10)
    starts = []
    for k in range(5):
        a = math.radians(-60 + 30 * k)
        x, z = 70 * math.sin(a), -70 * math.cos(a) + 10
        x, z = round(x, 1), round(z, 1)
        if k == 2:
            z = 76.0  # the middle opponent starts across the arena, facing the player
            x = 0.0
        arena.reserve(x, z, 8)
        starts.append({"position": [x, 0.5, z], "rotation": [0, round(math.degrees(math.atan2(-x, -z)), 1), 0]})
    spots = []
    for _ in range(12):
        x, z = arena.place(5)
        spots.append(rv([x, 1, z]))
    ramps, air = arena.ramps(4, 8)
    picks = [{"pickUpType": k, "position": rv([x, 0.8, z])} for k in (0, 3, 3, 0) for x, z in [arena.place(2.5)]]
    return {
        "name": "Capture the Flag", "levelType": 2, "environment": "neon_city",
        "arena": {"size": [w, d], "wallHeight": 5, "wallThickness": 2, "wallColor": "wall", "wallTopColor": "wallTop"},
        "playerPosition": {"position": [0, 0.5, -76], "rotation": [0, 0, 0]},
        "tagetkill": 0, "groups": [],
        "obstacles": arena.props("neon_city", 18), "ramps": ramps, "pickups": picks, "coins": air,
        "flagMode": {"m_SpawnPoints": spots, "enemySpawnPoints": starts,
                     "m_Prefabs": RACERS,
                     "initialWaitTimeToStart": 8, "enemyRespawnWait": 5},
    }


def free_drive():
    """The free-drive playground: jumps and things to knock over, nobody to fight and nothing to collect
    (free drive pays nothing, so it cannot be farmed)."""
    w = d = 200
    rng = layout.Rng(9090)
    arena = layout.Arena(w, d, rng)
    arena.reserve(0, -80, 14)
    ramps, _ = arena.ramps(10, 12)
    for ramp in ramps:
        ramp.pop("stuntType", None)
    return {
        "name": "Free Drive", "environment": "desert_canyon",
        "arena": {"size": [w, d], "wallHeight": 5, "wallThickness": 2, "wallColor": "wall", "wallTopColor": "wallTop"},
        "playerPosition": {"position": [0, 0.5, -80], "rotation": [0, 0, 0]},
        # Holding L spins the truck on the spot (no spin triggers here for the release to cancel).
        "heldSpin": {"stuntType": 6, "lastPerformedDelayTime": 3, "forceToAdd": 100000},
        "obstacles": arena.props("desert_canyon", 34), "ramps": ramps,
    }
