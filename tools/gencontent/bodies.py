"""Vehicle bodies made of a few coloured parts: a cab style plus optional fittings.

Frame: the root is the chassis centre; +Z forward, +Y up, +X right. A wedge rises from its front
edge (-Z) to its back edge (+Z), so a wedge turned 180 degrees rises toward the rear: a ram or a nose.
"""
from .jsonfmt import r, rv


def part(name, kind, size, offset, color, rotation=None, radius=None, glow=False):
    p = {"name": name, "kind": kind, "size": rv(size), "offset": rv(offset)}
    if rotation and any(rotation):
        p["rotation"] = rv(rotation)
    if radius is not None:
        p["radius"] = r(radius)
    p["color"] = color
    if glow:
        p["glow"] = True
    return p


def _bar_x(name, length, y, z, color, thick=0.13):
    """A tube lying across the vehicle (cylinder axis along X)."""
    return part(name, "cylinder", [thick, length, thick], [0, y, z], color, rotation=[0, 0, 90])


def _bar_z(name, length, x, y, z, color, thick=0.12):
    """A tube lying along the vehicle (cylinder axis along Z)."""
    return part(name, "cylinder", [thick, length, thick], [x, y, z], color, rotation=[90, 0, 0])


def _post(name, height, x, y_base, z, color, thick=0.12):
    return part(name, "cylinder", [thick, height, thick], [x, y_base + height / 2, z], color)


class Body:
    """Collects parts and the anchor points fittings attach to."""

    def __init__(self, L, W, H):
        self.L, self.W, self.H = L, W, H
        self.parts = []
        self.top = H / 2          # top of the chassis
        self.roof_y = H / 2       # top of the cab
        self.roof_z = 0.0         # centre of the cab roof
        self.cab_len = 1.0
        self.cab_w = W * 0.85
        self.hood_y = H / 2
        self.front = L / 2
        self.rear = -L / 2

    def add(self, *ps):
        self.parts.extend(ps)


def _cab(b, z, length, height, width_k=0.86, color="body", glass_slope=22):
    w = b.W * width_k
    b.add(part("cab", "rounded_box", [w, height, length], [0, b.top + height / 2, z], color,
               radius=min(0.18, height * 0.25)))
    b.add(part("windshield", "box", [w * 0.9, height * 0.55, 0.05],
               [0, b.top + height * 0.58, z + length / 2 + 0.01], "glass", rotation=[-glass_slope, 0, 0]))
    b.add(part("side_windows", "box", [w + 0.02, height * 0.4, length * 0.6],
               [0, b.top + height * 0.6, z], "glass"))
    b.roof_y, b.roof_z, b.cab_len, b.cab_w = b.top + height, z, length, w


def style_pickup(b):
    L, W = b.L, b.W
    _cab(b, -L * 0.04, L * 0.3, 1.0)
    b.add(part("hood", "rounded_box", [W * 0.86, 0.42, L * 0.34], [0, b.top + 0.21, L * 0.28], "body", radius=0.1))
    b.hood_y = b.top + 0.42
    bed_z, bed_len = -L * 0.34, L * 0.32
    for s, x in (("l", -1), ("r", 1)):
        b.add(part(f"bed_side_{s}", "box", [0.1, 0.45, bed_len], [x * W * 0.42, b.top + 0.22, bed_z], "body"))
    b.add(part("tailgate", "box", [W * 0.84, 0.45, 0.1], [0, b.top + 0.22, bed_z - bed_len / 2], "trim"))


def style_cabover(b):
    L, W = b.L, b.W
    _cab(b, L * 0.3, L * 0.36, 1.3, width_k=0.9, glass_slope=8)
    b.hood_y = b.roof_y
    b.add(part("cargo_box", "box", [W * 0.9, 1.0, L * 0.58], [0, b.top + 0.5, -L * 0.18], "trim"))


def style_buggy(b):
    L, W = b.L, b.W
    b.add(part("nose", "wedge", [W * 0.8, 0.5, L * 0.32], [0, b.top + 0.25, L * 0.32], "body", rotation=[0, 180, 0]))
    b.add(part("seat_tub", "rounded_box", [W * 0.7, 0.5, L * 0.3], [0, b.top + 0.25, -L * 0.02], "trim", radius=0.1))
    b.add(part("engine", "box", [W * 0.6, 0.6, L * 0.26], [0, b.top + 0.3, -L * 0.32], "metal"))
    b.roof_y, b.roof_z, b.cab_len, b.cab_w = b.top + 1.25, -L * 0.02, L * 0.34, W * 0.74
    b.hood_y = b.top + 0.5
    _roll_cage(b, force=True)


def style_muscle(b):
    L, W = b.L, b.W
    b.add(part("hood", "rounded_box", [W * 0.9, 0.4, L * 0.44], [0, b.top + 0.2, L * 0.26], "body", radius=0.12))
    b.hood_y = b.top + 0.4
    _cab(b, -L * 0.1, L * 0.3, 0.78, width_k=0.84, glass_slope=35)
    b.add(part("trunk", "rounded_box", [W * 0.9, 0.46, L * 0.22], [0, b.top + 0.23, -L * 0.38], "body", radius=0.12))


def style_wedge(b):
    L, W = b.L, b.W
    b.add(part("wedge_shell", "wedge", [W * 0.96, 1.0, L * 0.92], [0, b.top + 0.5, 0], "body", rotation=[0, 180, 0]))
    b.add(part("canopy", "rounded_box", [W * 0.5, 0.42, L * 0.26], [0, b.top + 0.82, -L * 0.14], "glass", radius=0.12))
    b.roof_y, b.roof_z, b.cab_len, b.cab_w = b.top + 1.03, -L * 0.14, L * 0.26, W * 0.5
    b.hood_y = b.top + 0.45


def style_armored(b):
    L, W = b.L, b.W
    b.add(part("hull", "box", [W * 0.94, 1.05, L * 0.74], [0, b.top + 0.52, -L * 0.08], "body"))
    b.add(part("glacis", "wedge", [W * 0.94, 1.05, L * 0.22], [0, b.top + 0.52, L * 0.37], "body", rotation=[0, 180, 0]))
    b.add(part("vision_slit", "box", [W * 0.6, 0.12, 0.04], [0, b.top + 0.82, L * 0.29], "glass"))
    b.roof_y, b.roof_z, b.cab_len, b.cab_w = b.top + 1.05, -L * 0.08, L * 0.5, W * 0.94
    b.hood_y = b.top + 0.6


def style_hauler(b):
    L, W = b.L, b.W
    _cab(b, L * 0.3, L * 0.32, 1.45, width_k=0.92, glass_slope=10)
    b.hood_y = b.roof_y
    b.add(part("tank", "cylinder", [W * 0.8, L * 0.5, W * 0.8], [0, b.top + W * 0.42, -L * 0.2], "trim",
               rotation=[90, 0, 0]))


STYLES = {"pickup": style_pickup, "cabover": style_cabover, "buggy": style_buggy, "muscle": style_muscle,
          "wedge": style_wedge, "armored": style_armored, "hauler": style_hauler}


def _roll_cage(b, force=False):
    if any(p["name"].startswith("cage_") for p in b.parts) and not force:
        return
    x = b.cab_w / 2 - 0.05
    z0, z1 = b.roof_z - b.cab_len / 2, b.roof_z + b.cab_len / 2
    h = b.roof_y + 0.12 - b.top
    for n, (px, pz) in enumerate(((-x, z0), (x, z0), (-x, z1), (x, z1))):
        b.add(_post(f"cage_post_{n}", h, px, b.top, pz, "metal"))
    for s, px in (("l", -x), ("r", x)):
        b.add(_bar_z(f"cage_top_{s}", b.cab_len, px, b.roof_y + 0.12, b.roof_z, "metal"))
    b.add(_bar_x("cage_cross", b.cab_w, b.roof_y + 0.12, z0, "metal"))


def fit_bull_bar(b):
    w = b.W * 0.88
    z = b.front + 0.18
    b.add(_bar_x("bull_bar_low", w, 0.0, z, "metal"), _bar_x("bull_bar_high", w, 0.42, z, "metal"))
    for s, x in (("l", -w * 0.35), ("r", w * 0.35)):
        b.add(_post(f"bull_bar_post_{s}", 0.62, x, -0.12, z, "metal"))


def fit_ram_plate(b):
    b.add(part("ram_plate", "wedge", [b.W * 1.04, 0.95, 0.75], [0, 0.1, b.front + 0.35], "trim", rotation=[0, 180, 0]))


def fit_plow(b):
    b.add(part("plow_blade", "box", [b.W * 1.25, 0.95, 0.14], [0, 0.05, b.front + 0.45], "accent", rotation=[-18, 0, 0]))
    for s, x in (("l", -0.5), ("r", 0.5)):
        b.add(part(f"plow_arm_{s}", "box", [0.14, 0.14, 0.5], [x, 0.0, b.front + 0.18], "metal"))


def fit_exhaust(b, n, glow=False):
    z = b.roof_z - b.cab_len / 2 - 0.12
    xs = [0.0] if n == 1 else [-b.W * 0.3, b.W * 0.3]
    for i, x in enumerate(xs):
        h = (b.roof_y - b.top) + 0.45
        b.add(_post(f"exhaust_{i}", h, x, b.top, z, "metal", thick=0.17))
        b.add(part(f"exhaust_tip_{i}", "cylinder", [0.2, 0.1, 0.2], [x, b.top + h + 0.05, z],
                   "accent" if glow else "trim", glow=glow))


def fit_light_bar(b):
    b.add(part("light_bar", "box", [b.cab_w * 0.85, 0.12, 0.16], [0, b.roof_y + 0.08, b.roof_z + b.cab_len * 0.35],
               "lights", glow=True))


def fit_headlights(b):
    for s, x in (("l", -b.W * 0.33), ("r", b.W * 0.33)):
        b.add(part(f"headlight_{s}", "box", [0.34, 0.14, 0.06], [x, b.top + 0.1, b.front + 0.01], "lights", glow=True))


def fit_spoiler(b):
    z = b.rear + 0.25
    y = b.top + 0.75
    b.add(part("spoiler_wing", "box", [b.W * 0.92, 0.07, 0.42], [0, y, z], "trim", rotation=[-8, 0, 0]))
    for s, x in (("l", -b.W * 0.3), ("r", b.W * 0.3)):
        b.add(part(f"spoiler_post_{s}", "box", [0.08, 0.5, 0.12], [x, y - 0.27, z], "trim"))


def fit_fenders(b, wheels):
    for n, (x, z) in enumerate(_wheel_spots(wheels)):
        b.add(part(f"fender_{n}", "rounded_box", [wheels["width"] * 1.08, 0.22, wheels["radius"] * 1.5],
                   [x, wheels["axleHeight"] + wheels["radius"] + 0.14, z], "trim", radius=0.08))


def fit_spikes(b):
    # One spike out of each flank between the wheels, three out of the tail.
    for s, x in (("l", -1), ("r", 1)):
        b.add(part(f"spike_{s}", "cylinder", [0.12, 0.5, 0.12], [x * (b.W / 2 + 0.22), 0.05, 0], "metal",
                   rotation=[0, 0, 90]))
    for k, x in enumerate((-0.3 * b.W, 0.0, 0.3 * b.W)):
        b.add(part(f"tail_spike_{k}", "cylinder", [0.12, 0.5, 0.12], [x, 0.0, b.rear - 0.22], "metal",
                   rotation=[90, 0, 0]))


def fit_armor_plates(b, wheels):
    # Between the wheels, so the plates never cut into the tyres.
    length = max(0.6, wheels["wheelbase"] - 2 * wheels["radius"] - 0.1)
    for s, x in (("l", -1), ("r", 1)):
        b.add(part(f"armor_{s}", "box", [0.08, 0.55, length], [x * (b.W / 2 + 0.05), 0.1, 0], "trim"))


def fit_scoop(b):
    b.add(part("hood_scoop", "wedge", [0.6, 0.22, 0.7], [0, b.hood_y + 0.1, b.L * 0.28], "metal"))


def fit_stripes(b):
    for s, x in (("l", -1), ("r", 1)):
        b.add(part(f"stripe_{s}", "box", [0.02, 0.22, b.L * 0.7], [x * (b.W / 2 + 0.01), 0.05, 0], "accent"))


def fit_neon(b):
    for s, x in (("l", -1), ("r", 1)):
        b.add(part(f"neon_{s}", "box", [0.04, 0.06, b.L * 0.8], [x * (b.W / 2 + 0.02), -b.H / 2 + 0.04, 0], "accent",
                   glow=True))


def fit_mud_flaps(b, wheels):
    for s, x in (("l", -wheels["track"] / 2), ("r", wheels["track"] / 2)):
        b.add(part(f"mud_flap_{s}", "box", [wheels["width"] * 0.9, 0.6, 0.04],
                   [x, wheels["axleHeight"], -wheels["wheelbase"] / 2 - wheels["radius"] - 0.05], "trim"))


FITTINGS = {"bull_bar": fit_bull_bar, "ram_plate": fit_ram_plate, "plow": fit_plow, "light_bar": fit_light_bar,
            "headlights": fit_headlights, "spoiler": fit_spoiler, "spikes": fit_spikes,
            "scoop": fit_scoop, "stripes": fit_stripes, "neon": fit_neon, "roll_cage": _roll_cage}


def _wheel_spots(wheels):
    x, z = wheels["track"] / 2, wheels["wheelbase"] / 2
    return [(-x, z), (x, z), (-x, -z), (x, -z)]


def guns(b, kind, twin):
    """Bullet weapon parts and their muzzle points."""
    if kind == "turret":
        y = b.roof_y + 0.14
        b.add(part("turret_base", "cylinder", [0.6, 0.24, 0.6], [0, y, b.roof_z], "metal"))
        xs = [-0.12, 0.12] if twin else [0.0]
        muzzles = []
        for i, x in enumerate(xs):
            b.add(part(f"gun_barrel_{i}", "cylinder", [0.1, 0.9, 0.1], [x, y + 0.1, b.roof_z + 0.55], "metal",
                       rotation=[90, 0, 0]))
            muzzles.append(rv([x, y + 0.1, b.roof_z + 1.0]))
        return muzzles
    xs = [-b.W * 0.3, b.W * 0.3] if twin else [b.W * 0.3]
    muzzles = []
    for i, x in enumerate(xs):
        b.add(part(f"bumper_gun_{i}", "cylinder", [0.12, 0.6, 0.12], [x, -0.05, b.front + 0.1], "metal",
                   rotation=[90, 0, 0]))
        muzzles.append(rv([x, -0.05, b.front + 0.42]))
    return muzzles


def pods(b, kind, tubes):
    """Missile launcher parts and their muzzle points."""
    muzzles = []
    if kind == "roof":
        x = b.cab_w / 2 - 0.18
        for s, px in (("l", -x), ("r", x)):
            b.add(part(f"missile_pod_{s}", "box", [0.34, 0.32, 0.9], [px, b.roof_y + 0.2, b.roof_z], "metal"))
            muzzles.append(rv([px, b.roof_y + 0.2, b.roof_z + 0.5]))
    elif kind == "bed":
        z = -b.L * 0.33
        b.add(part("launcher_rack", "box", [b.W * 0.6, 0.5, 0.9], [0, b.top + 0.55, z], "metal", rotation=[-15, 0, 0]))
        for i in range(tubes):
            x = (i - (tubes - 1) / 2) * 0.3
            muzzles.append(rv([x, b.top + 0.7, z + 0.5]))
    else:  # side pods on the chassis
        for s, px in (("l", -(b.W / 2 + 0.2)), ("r", b.W / 2 + 0.2)):
            b.add(part(f"side_pod_{s}", "cylinder", [0.3, 1.0, 0.3], [px, 0.25, 0], "metal", rotation=[90, 0, 0]))
            muzzles.append(rv([px, 0.25, 0.55]))
    return muzzles


def build(L, W, H, style, fittings, wheels):
    b = Body(L, W, H)
    STYLES[style](b)
    for f in fittings:
        if f.startswith("exhaust"):  # exhaust1, exhaust2, exhaust2_glow
            fit_exhaust(b, 2 if f.startswith("exhaust2") else 1, glow=f.endswith("_glow"))
        elif f == "fenders":
            fit_fenders(b, wheels)
        elif f == "armor_plates":
            fit_armor_plates(b, wheels)
        elif f == "mud_flaps":
            fit_mud_flaps(b, wheels)
        else:
            FITTINGS[f](b)
    return b
