"""The 20 player trucks: a design table, stats from a rising curve shaped by each truck's character."""
from . import bodies
from .jsonfmt import r, rv

# name, description, style, fittings, gun mount, missile mount,
# palette (body, trim, glass, rims, accent, tire), character (speed, armor, power, handling), size bias
TRUCKS = [
    ("Rustbucket", "A farm pickup on tractor tyres. Free, loud and held together by hope.",
     "pickup", ["bull_bar", "exhaust1", "headlights"], "bumper", "bed",
     ("#9c4a2f", "#5b3a29", "#9fc3d1", "#b0b0b0", "#d9a441", "#1c1c1c"), (1.0, 1.0, 1.0, 1.0), 0.0),
    ("Dune Hopper", "Light, bouncy and quick: a caged desert runner that flies off every dune.",
     "buggy", ["light_bar", "fenders"], "bumper", "side",
     ("#e3b23c", "#333333", "#a9d6e5", "#e0e0e0", "#d1495b", "#222222"), (1.2, 0.75, 0.85, 1.25), -0.2),
    ("Mudslinger", "Lifted farm truck with twin stacks and flaps that spray the chasing pack.",
     "pickup", ["exhaust2", "mud_flaps", "fenders", "headlights"], "bumper", "bed",
     ("#4f6d3a", "#2f2f2f", "#9fc3d1", "#8a8a8a", "#c8a165", "#1a1a1a"), (0.95, 1.1, 1.05, 0.95), 0.05),
    ("Bulldog", "Short, square and stubborn. The tube bar does the talking.",
     "cabover", ["bull_bar", "headlights", "fenders"], "bumper", "roof",
     ("#2c5aa0", "#d8d8d8", "#b3d4f0", "#d0d0d0", "#f2c14e", "#1e1e1e"), (0.88, 1.15, 1.15, 0.9), 0.1),
    ("Iron Ram", "A rolling battering ram: the plate up front turns every crash into a kill.",
     "armored", ["ram_plate", "armor_plates", "exhaust1"], "turret", "roof",
     ("#6b6e70", "#c0392b", "#7fa3b5", "#3a3a3a", "#ffb000", "#151515"), (0.9, 1.2, 1.75, 0.85), 0.15),
    ("Sandstorm", "Muscle car on monster legs: long hood, big scoop, faster than it looks.",
     "muscle", ["scoop", "spoiler", "stripes", "fenders"], "bumper", "side",
     ("#c8742c", "#2b2b2b", "#a0c4d8", "#c0c0c0", "#f5f5f5", "#1b1b1b"), (1.25, 0.9, 1.0, 1.05), 0.0),
    ("Thunderhoof", "The classic stadium monster: flames, chrome stacks and a roar you feel.",
     "pickup", ["exhaust2_glow", "light_bar", "stripes", "fenders", "bull_bar"], "turret", "roof",
     ("#111111", "#ff5a00", "#8fb8cf", "#d8d8d8", "#ffd000", "#141414"), (1.2, 1.1, 1.2, 1.0), 0.2),
    ("Frostbite", "Snow-plough cabover that clears the arena the hard way.",
     "cabover", ["plow", "light_bar", "fenders"], "bumper", "roof",
     ("#dfe9f2", "#3a7bd5", "#bfe6ff", "#9fb3c8", "#3a7bd5", "#202428"), (0.92, 1.25, 1.2, 0.95), 0.2),
    ("Neon Viper", "A low wedge that glows in the dark and slips between hits like a snake.",
     "wedge", ["neon", "spoiler", "headlights"], "bumper", "side",
     ("#1b1b2a", "#39ff14", "#6a3fa0", "#39ff14", "#b026ff", "#101010"), (1.35, 0.85, 1.0, 1.35), -0.1),
    ("Widowmaker", "Black armour, red spikes. Nobody overtakes it twice.",
     "armored", ["spikes", "roll_cage", "headlights"], "turret", "roof",
     ("#2a2a2a", "#b00020", "#6b8a99", "#b00020", "#e0e0e0", "#121212"), (1.0, 1.2, 1.25, 1.0), 0.25),
    ("Scrapyard King", "Welded from three wrecks and crowned with a roll cage. Hard to kill.",
     "pickup", ["roll_cage", "armor_plates", "bull_bar", "exhaust1"], "turret", "bed",
     ("#7a6a4a", "#a0a0a0", "#8fa9b8", "#6e6e6e", "#c46a2b", "#1a1a1a"), (0.85, 1.35, 1.1, 0.9), 0.3),
    ("Hellfire", "Red muscle with glowing stacks: every boost lights the sky.",
     "muscle", ["exhaust2_glow", "scoop", "spoiler", "fenders"], "turret", "side",
     ("#b3001b", "#1a1a1a", "#a0b8c8", "#e8e8e8", "#ff8c00", "#161616"), (1.2, 1.0, 1.25, 1.05), 0.2),
    ("Goliath", "A road tanker on six-foot wheels. Slow to start, impossible to stop.",
     "hauler", ["bull_bar", "light_bar", "fenders", "exhaust2"], "turret", "side",
     ("#f0c419", "#3a3a3a", "#a8c8dc", "#2a2a2a", "#222222", "#171717"), (0.8, 1.4, 1.35, 0.8), 0.45),
    ("Razorback", "Army-green wedge bristling with spikes; it spins out anything it touches.",
     "wedge", ["spikes", "headlights", "fenders"], "turret", "side",
     ("#556b2f", "#2b2b2b", "#8fa78a", "#c2b280", "#c2b280", "#151515"), (1.1, 1.05, 1.3, 1.1), 0.2),
    ("Stormbringer", "Storm-blue pickup under a wall of lights, charged like a thunderhead.",
     "pickup", ["light_bar", "roll_cage", "stripes", "exhaust2", "fenders"], "turret", "roof",
     ("#2e4a7a", "#e0e0e0", "#b0d0f0", "#e0e0e0", "#ffe600", "#151515"), (1.15, 1.1, 1.15, 1.05), 0.3),
    ("Black Mamba", "All black, teal glow, quickest truck in the yard. Strike and vanish.",
     "wedge", ["neon", "spoiler", "headlights", "fenders"], "turret", "side",
     ("#0d0d0d", "#1fd1a5", "#2a4a4a", "#1fd1a5", "#1fd1a5", "#0a0a0a"), (1.4, 0.9, 1.1, 1.3), 0.1),
    ("Titan", "Steel fortress on wheels, orange-striped so you see it coming. Too late.",
     "armored", ["ram_plate", "armor_plates", "light_bar", "exhaust2"], "turret", "roof",
     ("#4a4f57", "#ff8c00", "#7a98a8", "#ff8c00", "#ff8c00", "#141414"), (0.85, 1.35, 1.3, 0.85), 0.5),
    ("Apex Predator", "Gold-plated hunter: the all-rounder every pro ends up driving.",
     "muscle", ["exhaust2_glow", "scoop", "spoiler", "stripes", "armor_plates", "fenders"], "turret", "roof",
     ("#d4af37", "#111111", "#4a4a4a", "#111111", "#ff3b30", "#0f0f0f"), (1.2, 1.15, 1.2, 1.2), 0.35),
    ("Warlord", "Chromed war wagon with a cage and spikes. Built to rule the arena.",
     "armored", ["spikes", "roll_cage", "bull_bar", "light_bar", "exhaust2"], "turret", "roof",
     ("#5c1a1a", "#c9c9c9", "#6a8a9a", "#c9c9c9", "#ffcc00", "#121212"), (1.0, 1.2, 1.2, 0.95), 0.5),
    ("Doomsday", "The end of the line: twin cannons, a ram, glowing stacks and armour everywhere.",
     "armored", ["ram_plate", "spikes", "roll_cage", "exhaust2_glow", "light_bar", "armor_plates"], "turret", "roof",
     ("#1a1a1a", "#ff2a00", "#3a4a55", "#ff2a00", "#ffcc00", "#0c0c0c"), (1.15, 1.35, 1.4, 1.05), 0.6),
]


def price(i):
    """Coins: free starter, then a curve that makes each step a real goal."""
    return 0 if i == 0 else int(round(2500 * i ** 1.5 / 500.0)) * 500


def build(i, entry):
    name, desc, style, fittings, gun, missile, pal, (sp, ar, pw, hd), big = entry
    t = i / 19.0
    L = 4.3 + 0.8 * t + 0.5 * big
    W = 2.2 + 0.3 * t + 0.25 * big
    H = 0.62 + 0.1 * big
    radius = 0.85 + 0.22 * t + 0.1 * big
    wheels = {"radius": r(radius), "width": r(0.55 + 0.15 * t + 0.1 * big), "wheelbase": r(L * 0.74),
              "track": r(W + 0.55 + 0.2 * t), "axleHeight": r(-H / 2 - 0.12)}
    body = bodies.build(L, W, H, style, fittings, wheels)
    bullet_muzzles = bodies.guns(body, gun, twin=i >= 9 or gun == "bumper")
    missile_muzzles = bodies.pods(body, missile, tubes=2 + (i >= 12))

    hp = min(3500.0, 900 + 2300 * t * ar ** 0.8 + 120 * (ar - 1))
    hit = min(250, int(50 + 150 * t * pw ** 1.2 + 25 * (pw - 1)))
    top = 92 + 45 * t * sp ** 0.7 + 12 * (sp - 1)
    mass = 2600 + 1900 * t * ar ** 0.5 + 700 * big
    accel = (4.0 + 2.2 * t) * pw ** 0.3 * sp ** 0.3
    steer = 30 + 6 * (hd - 1) + 2 * t
    grip = 1.6 + 0.6 * t + 0.5 * (hd - 1)
    launchers = [
        {"type": 0, "clipSize": int(40 + 80 * t), "spareClips": int(3 + 3 * t),
         "fireInterval": r(0.13 - 0.055 * t), "reloadTime": r(2.2 - 1.0 * t), "damage": r(8 + 14 * t * pw ** 0.5, 1),
         "range": r(70 + 50 * t), "projectileSpeed": r(220 + 120 * t), "spread": r(2.5 - 1.5 * t, 2),
         "muzzles": bullet_muzzles},
        {"type": 1, "clipSize": int(2 + 4 * t), "spareClips": int(2 + 3 * t),
         "fireInterval": r(1.2 - 0.6 * t, 2), "reloadTime": r(3.5 - 1.5 * t, 2), "damage": r(120 + 280 * t * pw ** 0.5, 0),
         "range": r(110 + 90 * t), "projectileSpeed": r(55 + 35 * t), "spread": 0.5, "muzzles": missile_muzzles},
    ]
    truck = {
        "index": i, "name": name, "description": desc,
        "palette": {"body": pal[0], "trim": pal[1], "glass": pal[2], "rims": pal[3], "accent": pal[4],
                    "tire": pal[5], "metal": "#8c9399", "lights": "#fff6d0"},
        "body": {"length": r(L), "width": r(W), "height": r(H), "parts": body.parts},
        "wheels": wheels,
        "suspension": {"restLength": r(0.55 + 0.15 * big + 0.1 * t), "travel": r(0.45 + 0.15 * t + 0.1 * (hd - 1)),
                       "stiffness": r(26 + 10 * t + 6 * (hd - 1), 1), "damping": r(2.6 + 0.8 * t, 2),
                       "rollInfluence": r(0.12 - 0.04 * (hd - 1), 3)},
        "mass": r(mass, 0), "centerOfMass": rv([0, -0.35 - 0.1 * t, 0.1]),
        "engineTorque": r(mass * accel * radius, -1), "brakeTorque": r(mass * 7.5 * radius, -1),
        "topSpeedKmh": r(top, 0), "steerAngle": r(steer, 1), "grip": r(grip, 2),
        "nitroThrust": r(mass * (3.2 + 2.0 * t) * sp ** 0.5, -2), "nitroSeconds": r(3 + 2 * t, 1),
        "HP": r(hp, -1), "hitDamage": hit, "_forceToAdd": int(round(100000 * mass / 3000 / 1000.0)) * 1000,
        "launchers": launchers, "price": price(i),
    }
    truck["bars"] = bars(truck)
    return truck


def bars(t):
    """Showroom bars, all 0..1: armour and power on the showroom's own scales (3500 HP, 250 damage)."""
    clamp = lambda v: max(0.0, min(1.0, v))
    speed = clamp((t["topSpeedKmh"] - 70) / 90)
    handling = clamp(0.25 + (t["steerAngle"] - 28) / 20 + (t["grip"] - 1.5) / 2.5 - (t["mass"] - 2600) / 12000)
    return {"speed": r(speed, 2), "armor": r(clamp(t["HP"] / 3500), 2), "power": r(clamp(t["hitDamage"] / 250), 2),
            "handling": r(handling, 2)}


def all_trucks():
    return {"trucks": [build(i, e) for i, e in enumerate(TRUCKS)]}
