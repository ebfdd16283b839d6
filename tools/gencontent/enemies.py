"""Enemy car kinds: two variants of each role, and one boss per boss level (4 Crusher, 9 Titan,
14 Inferno, 19 Overlord)."""
from . import bodies
from .jsonfmt import r

# id, name, kind, style, fittings, gun mount or None, missile mount or None,
# palette (body, trim, glass, rims, accent), (length, width, height), wheel (radius, width),
# mass, top km/h, HP, hitDamage, kill reward, tier 0..1 (weapon strength)
ENEMIES = [
    ("rammer_scout", "Scrap Runner", "rammer", "buggy", ["bull_bar"], None, None,
     ("#7d8c3c", "#3b3b3b", "#a9c6d6", "#9a9a9a", "#d9822b"), (3.8, 2.0, 0.55), (0.72, 0.5),
     1700, 118, 180, 35, 150, 0.0),
    ("rammer_spiker", "Spike Rider", "rammer", "pickup", ["spikes", "bull_bar", "exhaust1"], None, None,
     ("#8a2d1f", "#2a2a2a", "#9db6c4", "#b5b5b5", "#e0c040"), (4.2, 2.1, 0.6), (0.8, 0.55),
     2200, 112, 280, 55, 220, 0.2),
    ("heavy_hauler", "Rust Hauler", "heavy", "hauler", ["bull_bar", "exhaust2"], None, None,
     ("#5d4a3a", "#8a8a8a", "#9fb8c8", "#4a4a4a", "#c87f2a"), (5.2, 2.5, 0.75), (0.95, 0.65),
     4800, 88, 620, 85, 350, 0.3),
    ("heavy_dozer", "Dozer", "heavy", "cabover", ["plow", "armor_plates", "light_bar"], None, None,
     ("#d9a300", "#2b2b2b", "#a8c0d0", "#2b2b2b", "#2b2b2b"), (5.0, 2.6, 0.8), (1.0, 0.7),
     5600, 82, 900, 110, 500, 0.5),
    ("gunner_jeep", "Gun Jeep", "gunner", "buggy", ["light_bar"], "turret", None,
     ("#4a5a3a", "#2a2a2a", "#9cb4a8", "#7a7a7a", "#c0c0c0"), (4.0, 2.1, 0.6), (0.78, 0.55),
     2000, 108, 260, 30, 300, 0.2),
    ("gunner_armored", "Armoured Gunship", "gunner", "armored", ["armor_plates", "headlights"], "turret", None,
     ("#3c4650", "#1f1f1f", "#7a98a8", "#5a5a5a", "#e04a2a"), (4.6, 2.4, 0.7), (0.9, 0.62),
     3400, 98, 480, 50, 450, 0.6),
    ("missile_buggy", "Rocket Buggy", "missile_carrier", "muscle", ["spoiler", "stripes"], None, "side",
     ("#3a2a5a", "#ffd23f", "#a0a8d0", "#c8c8c8", "#ffd23f"), (4.3, 2.2, 0.6), (0.82, 0.58),
     2400, 110, 300, 35, 400, 0.3),
    ("missile_rig", "Launcher Rig", "missile_carrier", "pickup", ["armor_plates", "exhaust2", "light_bar"],
     "bumper", "bed", ("#2f3e2f", "#b0b0b0", "#8fa79a", "#6a6a6a", "#ff6a00"), (4.9, 2.5, 0.7), (0.92, 0.65),
     4200, 96, 650, 60, 650, 0.8),
    ("boss_crusher", "The Crusher", "boss", "hauler", ["ram_plate", "spikes", "light_bar", "exhaust2"], "turret", None,
     ("#6a1b1b", "#d0d0d0", "#7a8a9a", "#d0d0d0", "#ffcc00"), (6.2, 3.0, 0.9), (1.25, 0.85),
     8000, 92, 2500, 120, 2000, 0.5),
    ("boss_inferno", "Inferno", "boss", "armored", ["exhaust2_glow", "spikes", "armor_plates"], "turret", "roof",
     ("#2a0a0a", "#ff4a00", "#5a3a3a", "#ff4a00", "#ffb000"), (6.0, 3.0, 0.9), (1.3, 0.85),
     10000, 96, 6000, 170, 4000, 0.85),
    ("boss_titan", "Frost Titan", "boss", "cabover", ["plow", "armor_plates", "roll_cage", "light_bar"], "turret", "roof",
     ("#cfdce8", "#2a5aa0", "#a0d0f0", "#2a5aa0", "#66ccff"), (6.6, 3.1, 1.0), (1.35, 0.9),
     8500, 90, 4000, 140, 3000, 0.7),
    ("boss_overlord", "The Overlord", "boss", "armored",
     ["ram_plate", "spikes", "roll_cage", "exhaust2_glow", "light_bar", "armor_plates"], "turret", "roof",
     ("#121212", "#b026ff", "#3a2a4a", "#b026ff", "#ff2a6a"), (7.0, 3.3, 1.0), (1.45, 0.95),
     12000, 95, 9000, 200, 6000, 1.0),
]

AI = {
    "rammer": {"lookAhead": 14, "aggression": 0.9, "ramRange": 30, "keepDistance": 0, "fireRange": 0, "fireCone": 0},
    "heavy": {"lookAhead": 10, "aggression": 0.75, "ramRange": 25, "keepDistance": 0, "fireRange": 0, "fireCone": 0},
    "gunner": {"lookAhead": 12, "aggression": 0.4, "ramRange": 12, "keepDistance": 20, "fireRange": 55, "fireCone": 12},
    "missile_carrier": {"lookAhead": 12, "aggression": 0.3, "ramRange": 10, "keepDistance": 35, "fireRange": 90,
                        "fireCone": 8},
    "boss": {"lookAhead": 12, "aggression": 0.75, "ramRange": 25, "keepDistance": 10, "fireRange": 70, "fireCone": 20},
}


def _bullets(muzzles, tier):
    return {"type": 0, "clipSize": int(20 + 40 * tier), "spareClips": 99, "fireInterval": r(0.26 - 0.1 * tier, 3),
            "reloadTime": r(2.6 - 0.8 * tier, 2), "damage": r(3 + 5 * tier, 1), "range": r(45 + 25 * tier),
            "projectileSpeed": 180, "spread": r(4.5 - 2 * tier, 2), "muzzles": muzzles}


def _missiles(muzzles, tier):
    return {"type": 1, "clipSize": int(1 + 3 * tier), "spareClips": 99, "fireInterval": r(3.0 - 1.5 * tier, 2),
            "reloadTime": r(6 - 2 * tier, 2), "damage": r(60 + 90 * tier, 0), "range": r(70 + 40 * tier),
            "projectileSpeed": r(42 + 10 * tier), "spread": 1.5, "muzzles": muzzles}


def build(entry):
    (eid, name, kind, style, fittings, gun, missile, pal, (L, W, H), (wr, ww), mass, top, hp, hit, reward,
     tier) = entry
    wheels = {"radius": wr, "width": ww, "wheelbase": r(L * 0.72), "track": r(W + 0.5), "axleHeight": r(-H / 2 - 0.1)}
    body = bodies.build(L, W, H, style, fittings, wheels)
    launchers = []
    if gun:
        launchers.append(_bullets(bodies.guns(body, gun, twin=tier >= 0.5), tier))
    if missile:
        launchers.append(_missiles(bodies.pods(body, missile, tubes=2), tier))
    accel = {"rammer": 4.6, "heavy": 3.0, "gunner": 4.0, "missile_carrier": 3.8, "boss": 3.2}[kind]
    return {
        "id": eid, "name": name, "kind": kind, "isBoss": kind == "boss",
        "palette": {"body": pal[0], "trim": pal[1], "glass": pal[2], "rims": pal[3], "accent": pal[4],
                    "tire": "#161616", "metal": "#7d858c", "lights": "#ffe9b0"},
        "body": {"length": r(L), "width": r(W), "height": r(H), "parts": body.parts},
        "wheels": wheels,
        "suspension": {"restLength": r(0.5 + 0.2 * (wr - 0.7)), "travel": 0.45, "stiffness": 28, "damping": 2.8,
                       "rollInfluence": 0.12},
        "mass": mass, "engineTorque": r(mass * accel * wr, -1), "topSpeedKmh": top,
        "steerAngle": 34 if kind == "rammer" else 30, "grip": 1.7 if kind == "rammer" else 1.6,
        "HP": hp, "hitDamage": hit, "targetTag": "Player", "launchers": launchers, "ai": AI[kind],
        "killReward": reward,
    }


def all_enemies():
    return {"enemies": [build(e) for e in ENEMIES]}


def ids_by_kind():
    out = {}
    for e in ENEMIES:
        out.setdefault(e[2], []).append(e[0])
    return out


def has_launcher(eid, t):
    for e in ENEMIES:
        if e[0] == eid:
            return (e[5] is not None) if t == 0 else (e[6] is not None)
    raise KeyError(eid)
