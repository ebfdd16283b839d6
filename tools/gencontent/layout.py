"""Placing things in an arena without overlaps: props by theme, ramps with clear run-ups, coin lines."""
import math

from .jsonfmt import r, rv


class Rng:
    """A small deterministic generator (64-bit LCG), so the files never depend on Python's own."""

    def __init__(self, seed):
        self.s = (seed * 6364136223846793005 + 1442695040888963407) & (2 ** 64 - 1)

    def random(self):
        self.s = (self.s * 6364136223846793005 + 1442695040888963407) & (2 ** 64 - 1)
        return (self.s >> 11) / float(2 ** 53)

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def int(self, a, b):
        """a..b inclusive."""
        return a + min(b - a, int(self.random() * (b - a + 1)))

    def choice(self, seq):
        return seq[self.int(0, len(seq) - 1)]


# Theme: (kind, weight) of prop clusters per environment.
THEMES = {
    "desert_canyon": [("rocks", 4), ("crates", 2), ("barrels", 2), ("tires", 2), ("containers", 1), ("cactus", 1)],
    "frozen_yard": [("containers", 4), ("barrels", 2), ("crates", 2), ("ice", 2), ("poles", 1), ("barriers", 1)],
    "sunset_docks": [("containers", 4), ("stacks", 2), ("crates", 2), ("barrels", 2), ("bollards", 1)],
    "neon_city": [("pillars", 3), ("barriers", 3), ("crates", 2), ("barrels", 2), ("containers", 1)],
    "volcanic_quarry": [("rocks", 4), ("lava", 2), ("barrels", 2), ("tires", 1), ("crates", 1)],
}


def prop(kind, x, y, z, yaw, size, color, body="static", mass=None):
    p = {"kind": kind, "position": rv([x, y, z]), "rotation": [0, r(yaw, 1), 0], "size": rv(size), "color": color,
         "body": body}
    if mass is not None:
        p["mass"] = mass
    return p


class Arena:
    def __init__(self, w, d, rng):
        self.w, self.d, self.rng = w, d, rng
        self.used = []  # (x, z, radius)

    def reserve(self, x, z, rad):
        self.used.append((x, z, rad))

    def free(self, x, z, rad, margin=6):
        if abs(x) > self.w / 2 - margin - rad or abs(z) > self.d / 2 - margin - rad:
            return False
        return all(math.hypot(x - ux, z - uz) >= rad + ur for ux, uz, ur in self.used)

    def place(self, rad, margin=6):
        for _ in range(400):
            x = self.rng.uniform(-self.w / 2, self.w / 2)
            z = self.rng.uniform(-self.d / 2, self.d / 2)
            if self.free(x, z, rad, margin):
                self.reserve(x, z, rad)
                return r(x, 2), r(z, 2)
        raise RuntimeError(f"no room for radius {rad} in {self.w}x{self.d}")

    def ramps(self, n, level):
        """Ramps (every other one a stunt ramp) and a coin arc over each stunt ramp's landing."""
        out, coins = [], []
        for k in range(n):
            length = r(self.rng.uniform(10, 13) + 0.15 * level, 1)
            height = r(min(4.2, self.rng.uniform(1.8, 2.4) + 0.08 * level), 2)
            width = r(self.rng.uniform(6, 8), 1)
            for _ in range(400):
                yaw = self.rng.choice([0, 45, 90, 135, 180, 225, 270, 315]) + self.rng.uniform(-10, 10)
                fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
                x = self.rng.uniform(-self.w / 2, self.w / 2)
                z = self.rng.uniform(-self.d / 2, self.d / 2)
                spots = [(x, z, length / 2 + 1), (x - fx * length, z - fz * length, 4),
                         (x + fx * length * 1.4, z + fz * length * 1.4, 7)]
                if all(self.free(sx, sz, sr, margin=4) for sx, sz, sr in spots):
                    break
            else:
                raise RuntimeError("no room for a ramp")
            for s in spots:
                self.reserve(*s)
            ramp = {"position": rv([x, 0, z]), "rotation": [0, r(yaw % 360, 1), 0], "length": length,
                    "width": width, "height": height}
            if k % 2 == 0:
                ramp["stuntType"] = (level + k // 2) % 9
                a, b = length * 0.7, length * 1.5
                coins.append({"from": rv([x + fx * a, height + 2.5, z + fz * a]),
                              "to": rv([x + fx * b, height + 1.0, z + fz * b]), "count": 5})
            out.append(ramp)
        return out, coins

    def coin_lines(self, n):
        out = []
        for _ in range(n):
            for _ in range(400):
                x, z = self.rng.uniform(-self.w / 2, self.w / 2), self.rng.uniform(-self.d / 2, self.d / 2)
                yaw = math.radians(self.rng.uniform(0, 360))
                half = self.rng.uniform(6, 10)
                dx, dz = math.sin(yaw) * half, math.cos(yaw) * half
                pts = [(x + dx * t, z + dz * t) for t in (-1, -0.5, 0, 0.5, 1)]
                if all(self.free(px, pz, 1.5) for px, pz in pts):
                    break
            else:
                raise RuntimeError("no room for coins")
            for px, pz in pts:
                self.reserve(px, pz, 1.5)
            out.append({"from": rv([x - dx, 1, z - dz]), "to": rv([x + dx, 1, z + dz]), "count": self.rng.int(5, 8)})
        return out

    def props(self, env, clusters):
        theme = THEMES[env]
        total = sum(wt for _, wt in theme)
        out = []
        for _ in range(clusters):
            pick = self.rng.uniform(0, total)
            for kind, wt in theme:
                pick -= wt
                if pick <= 0:
                    break
            out.extend(getattr(self, "_" + kind)())
        return out

    # Clusters. Each reserves its footprint and returns its props.

    def _rocks(self, color="rock"):
        x, z = self.place(6)
        out = []
        for k in range(self.rng.int(1, 3)):
            s = [self.rng.uniform(2.5, 6), self.rng.uniform(1.5, 4.5), self.rng.uniform(2.5, 6)]
            ox, oz = (self.rng.uniform(-2.5, 2.5), self.rng.uniform(-2.5, 2.5)) if k else (0, 0)
            out.append(prop("rock", x + ox, 0, z + oz, self.rng.uniform(0, 360), s, color))
        return out

    def _ice(self):
        return self._rocks("ice")

    def _lava(self):
        x, z = self.place(5)
        s = [self.rng.uniform(5, 9), 0.3, self.rng.uniform(5, 9)]
        return [prop("rock", x, 0, z, self.rng.uniform(0, 360), s, "lava"),
                prop("rock", x + s[0] * 0.55, 0, z, 0, [2.5, 1.6, 2.5], "rock")]

    def _crates(self):
        x, z = self.place(4)
        out = []
        for k in range(self.rng.int(3, 5)):
            cx, cz = x + (k % 3 - 1) * 1.6, z + (k // 3) * 1.6
            out.append(prop("crate", cx, 0, cz, 0, [1.5, 1.5, 1.5], "crate", "breakable", 150))
        out.append(prop("crate", x, 1.5, z, 12, [1.5, 1.5, 1.5], "crate", "breakable", 150))
        return out

    def _barrels(self):
        x, z = self.place(3.5)
        n = self.rng.int(3, 6)
        color = "hazard" if self.rng.random() < 0.3 else "barrel"
        return [prop("barrel", x + math.cos(k * 2.1) * 1.4 * (k > 0), 0, z + math.sin(k * 2.1) * 1.4 * (k > 0), 0,
                     [0.9, 1.2, 0.9], color, "dynamic", 120) for k in range(n)]

    def _tires(self):
        x, z = self.place(3)
        return [prop("tire_stack", x + dx, 0, z, 0, [1.4, 1.2, 1.4], "tire", "dynamic", 300) for dx in (-0.8, 0.8)]

    def _containers(self):
        x, z = self.place(8)
        yaw = self.rng.choice([0, 90]) + self.rng.uniform(-12, 12)
        out = []
        for k in range(self.rng.int(1, 3)):
            ox = (k - 1) * 2.6
            px, pz = x + ox * math.cos(math.radians(yaw)), z - ox * math.sin(math.radians(yaw))
            out.append(prop("container", px, 0, pz, yaw, [2.45, 2.6, 6.1], self.rng.choice(["container", "containerAlt"])))
        return out

    def _stacks(self):
        x, z = self.place(6)
        yaw = self.rng.choice([0, 90])
        return [prop("container", x, 0, z, yaw, [2.45, 2.6, 6.1], "container"),
                prop("container", x, 2.6, z, yaw + 4, [2.45, 2.6, 6.1], "containerAlt")]

    def _cactus(self):
        x, z = self.place(2)
        return [prop("pillar", x, 0, z, 0, [0.7, self.rng.uniform(2.5, 4), 0.7], "cactus")]

    def _poles(self):
        x, z = self.place(2)
        return [prop("pillar", x, 0, z, 0, [0.5, 8, 0.5], "metal")]

    def _bollards(self):
        x, z = self.place(4)
        return [prop("pillar", x + dx, 0, z, 0, [0.6, 1.0, 0.6], "metal") for dx in (-2.5, 0, 2.5)]

    def _pillars(self):
        x, z = self.place(3)
        color = self.rng.choice(["neonPink", "neonCyan", "neonGreen"])
        return [prop("pillar", x, 0, z, 0, [1.8, 9, 1.8], "wall"),
                prop("box", x, 2.2, z, 0, [1.9, 0.25, 1.9], color)]

    def _barriers(self):
        x, z = self.place(6)
        yaw = self.rng.uniform(0, 180)
        return [prop("wall", x, 0, z, yaw, [10, 1.4, 0.9], "hazard")]
