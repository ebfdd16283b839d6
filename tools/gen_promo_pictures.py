#!/usr/bin/env python3
"""Writes the example promotion set served by crashfire_services (tools/services/example/promo/):
per list the links, names and house-ad files and small PNG pictures of the promoted games, drawn
here from shapes (gradients, discs, rings, rounded boxes, polygons) with anti-aliased edges.
Plain Python, deterministic: re-running it changes nothing.  python3 tools/gen_promo_pictures.py"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "services", "example", "promo")


def hexrgb(h):
    return ((h >> 16) & 255, (h >> 8) & 255, h & 255)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0] for _ in range(w * h)]

    def gradient(self, top, bottom):
        a, b = hexrgb(top), hexrgb(bottom)
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [a[i] + (b[i] - a[i]) * t for i in range(3)]
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def shape(self, sdf, box, color, alpha=1.0):
        """Blends `color` where the signed distance `sdf(x, y)` (pixels, < 0 inside) is inside."""
        c = hexrgb(color)
        x0, y0, x1, y1 = (max(0, int(box[0]) - 2), max(0, int(box[1]) - 2),
                          min(self.w, int(box[2]) + 3), min(self.h, int(box[3]) + 3))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cover = min(1.0, max(0.0, 0.5 - d)) * alpha
                if cover <= 0:
                    continue
                p = self.px[y * self.w + x]
                for i in range(3):
                    p[i] += (c[i] - p[i]) * cover

    def disc(self, cx, cy, r, color, alpha=1.0):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), color, alpha)

    def ring(self, cx, cy, r, width, color, alpha=1.0):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width), color, alpha)

    def box(self, x0, y0, x1, y1, radius, color, alpha=1.0):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def sdf(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        self.shape(sdf, (x0, y0, x1, y1), color, alpha)

    def polygon(self, pts, color, alpha=1.0):
        def sdf(x, y):
            d = float("inf")
            inside = False
            n = len(pts)
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                ex, ey = bx - ax, by - ay
                wx, wy = x - ax, y - ay
                t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
                d = min(d, math.hypot(wx - ex * t, wy - ey * t))
                if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                    inside = not inside
            return -d if inside else d
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(sdf, (min(xs), min(ys), max(xs), max(ys)), color, alpha)

    def png(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(max(0, min(255, int(round(v)))) for v in self.px[y * self.w + x])

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(data)


def wheel(c, cx, cy, r, tyre=0x15171C, hub=0xC9CED8):
    c.disc(cx, cy, r, tyre)
    c.ring(cx, cy, r * 0.78, r * 0.12, 0x2B2F38)
    c.disc(cx, cy, r * 0.45, hub)
    c.disc(cx, cy, r * 0.16, 0x5A606C)


def truck(c, x, y, s, body, cab=None):
    """A chunky side-on truck with its wheels' centres on y, x the back, s the scale."""
    cab = cab or body
    c.box(x, y - 0.95 * s, x + 2.2 * s, y - 0.35 * s, 0.12 * s, body)
    c.box(x + 1.35 * s, y - 1.45 * s, x + 2.05 * s, y - 0.8 * s, 0.12 * s, cab)
    c.box(x + 1.5 * s, y - 1.33 * s, x + 1.93 * s, y - 0.98 * s, 0.06 * s, 0xBFE6FF, 0.9)
    wheel(c, x + 0.45 * s, y, 0.42 * s)
    wheel(c, x + 1.75 * s, y, 0.42 * s)


# Each game's picture: a sky, a motif and a foreground, in its own colours.
def art(c, kind, w, h):
    u = min(w, h) / 256.0
    if kind == "scrapyard":
        c.gradient(0x3A1206, 0xE8551E)
        c.disc(w * 0.72, h * 0.28, 46 * u, 0xFFC629)
        for i, (bx, bh) in enumerate([(0.05, 0.38), (0.22, 0.3), (0.62, 0.42), (0.8, 0.33)]):
            c.box(w * bx, h * (1 - bh) - 30 * u, w * bx + 50 * u, h, 8 * u, [0x55301E, 0x6B3A22][i % 2])
        c.box(0, h * 0.82, w, h, 0, 0x241109)
        truck(c, w / 2 - 120 * u, h * 0.82, 110 * u, 0xE23B2E, 0xFF6A13)
        for i in range(7):
            a = i * math.tau / 7
            c.polygon([(w * 0.3 + math.cos(a) * 18 * u, h * 0.22 + math.sin(a) * 18 * u),
                       (w * 0.3 + math.cos(a + 0.3) * 36 * u, h * 0.22 + math.sin(a + 0.3) * 36 * u),
                       (w * 0.3 + math.cos(a + 0.6) * 18 * u, h * 0.22 + math.sin(a + 0.6) * 18 * u)], 0xFFD37A, 0.8)
    elif kind == "dunes":
        c.gradient(0x2F7FFF, 0xFFD9A0)
        c.disc(w * 0.25, h * 0.3, 40 * u, 0xFFF3C4)
        c.disc(w * 0.2, h * 1.25, h * 0.62, 0xE8B56A)
        c.disc(w * 0.85, h * 1.3, h * 0.6, 0xD99A4E)
        truck(c, w * 0.5, h * 0.7, 70 * u, 0x39C35A, 0x2E9E55)
        c.polygon([(w * 0.45, h * 0.75), (w * 0.3, h * 0.8), (w * 0.44, h * 0.7)], 0xFFF0D0, 0.7)
    elif kind == "tow":
        c.gradient(0x0B1C3D, 0x2F7FFF)
        for i in range(12):
            c.disc((i * 53 % 256) * w / 256, (i * 29 % 90) * h / 256 + 10 * u, 2.5 * u, 0xFFFFFF, 0.8)
        c.box(0, h * 0.8, w, h, 0, 0x121A2C)
        truck(c, w * 0.28, h * 0.8, 90 * u, 0x2F7FFF, 0xFFC629)
        c.polygon([(w * 0.32, h * 0.55), (w * 0.12, h * 0.3), (w * 0.15, h * 0.28), (w * 0.35, h * 0.52)], 0xA9B6CC)
        c.ring(w * 0.12, h * 0.38, 14 * u, 6 * u, 0xFFC629)
    elif kind == "harbor":
        c.gradient(0x062A3A, 0x1FB5C9)
        for i in range(4):
            y = h * (0.55 + i * 0.12)
            for k in range(6):
                c.disc(w * (k / 5.0) + (i % 2) * 25 * u, y, 26 * u, [0x0E6E86, 0x12879E][i % 2])
        c.polygon([(w * 0.25, h * 0.55), (w * 0.8, h * 0.55), (w * 0.7, h * 0.66), (w * 0.3, h * 0.66)], 0xFFFFFF)
        c.box(w * 0.42, h * 0.44, w * 0.62, h * 0.56, 5 * u, 0xE23B2E)
        c.polygon([(w * 0.1, h * 0.6), (w * 0.26, h * 0.58), (w * 0.26, h * 0.62)], 0xFFFFFF, 0.8)
    elif kind == "sky":
        c.gradient(0x1B0B3D, 0x8A4DFF)
        c.disc(w * 0.78, h * 0.22, 22 * u, 0xFFF3C4)
        c.box(w * 0.32, h * 0.42, w * 0.7, h * 0.6, 28 * u, 0xFFC629)
        c.box(w * 0.55, h * 0.45, w * 0.66, h * 0.53, 6 * u, 0xBFE6FF)
        c.box(w * 0.1, h * 0.48, w * 0.36, h * 0.53, 3 * u, 0xFFC629)
        c.box(w * 0.2, h * 0.34, w * 0.8, h * 0.37, 3 * u, 0x1A1A22)
        c.box(w * 0.49, h * 0.36, w * 0.52, h * 0.43, 0, 0x1A1A22)
        c.box(w * 0.38, h * 0.65, w * 0.66, h * 0.68, 3 * u, 0x1A1A22)
        c.box(0, h * 0.86, w, h, 0, 0x12082A)
    elif kind == "frost":
        c.gradient(0x9FD8FF, 0xEAF6FF)
        for x0, top in ((0.0, 0.35), (0.35, 0.2), (0.7, 0.4)):
            c.polygon([(w * x0 - 40 * u, h * 0.8), (w * (x0 + 0.18), h * top), (w * (x0 + 0.42), h * 0.8)], 0x6F9CC4)
            c.polygon([(w * (x0 + 0.12), h * (top + 0.1)), (w * (x0 + 0.18), h * top), (w * (x0 + 0.25), h * (top + 0.1))], 0xFFFFFF)
        c.box(0, h * 0.8, w, h, 0, 0xFFFFFF)
        truck(c, w * 0.22, h * 0.82, 85 * u, 0x34425C, 0x2F7FFF)
    elif kind == "canyon":
        c.gradient(0xFF9A4D, 0xFFE0A8)
        c.box(0, h * 0.35, w * 0.28, h, 10 * u, 0xB4532A)
        c.box(w * 0.72, h * 0.25, w, h, 10 * u, 0x9C4422)
        c.box(0, h * 0.82, w, h, 0, 0x7A3418)
        truck(c, w * 0.3, h * 0.82, 70 * u, 0xFFC629, 0xE23B2E)
        c.box(w * 0.36, h * 0.5, w * 0.5, h * 0.6, 6 * u, 0x8B5A2B)
    elif kind == "pitstop":
        c.gradient(0x101623, 0x34425C)
        for i in range(8):
            c.box(i * w / 8, h * 0.86, i * w / 8 + w / 16, h, 0, 0xFFFFFF)
            c.box(i * w / 8 + w / 16, h * 0.86, (i + 1) * w / 8, h, 0, 0xE23B2E)
        c.ring(w * 0.5, h * 0.45, 70 * u, 22 * u, 0x15171C)
        c.disc(w * 0.5, h * 0.45, 44 * u, 0xFFC629)
        c.disc(w * 0.5, h * 0.45, 16 * u, 0x34425C)
        for a in range(5):
            t = a * math.tau / 5
            c.box(w * 0.5 + math.cos(t) * 30 * u - 5 * u, h * 0.45 + math.sin(t) * 30 * u - 5 * u,
                  w * 0.5 + math.cos(t) * 30 * u + 5 * u, h * 0.45 + math.sin(t) * 30 * u + 5 * u, 3 * u, 0x34425C)
    elif kind == "moto":
        c.gradient(0x3D0B2A, 0xE23B8A)
        c.disc(w * 0.5, h * 0.35, 60 * u, 0xFF6A13, 0.6)
        wheel(c, w * 0.28, h * 0.72, 42 * u)
        wheel(c, w * 0.72, h * 0.72, 42 * u)
        c.polygon([(w * 0.28, h * 0.72), (w * 0.45, h * 0.5), (w * 0.68, h * 0.5), (w * 0.72, h * 0.72), (w * 0.5, h * 0.64)], 0x2F7FFF)
        c.box(w * 0.44, h * 0.44, w * 0.6, h * 0.5, 4 * u, 0x15171C)
    elif kind == "dozer":
        c.gradient(0x5A4A1E, 0xFFC629)
        c.box(0, h * 0.8, w, h, 0, 0x3A2A0E)
        c.box(w * 0.3, h * 0.45, w * 0.72, h * 0.7, 10 * u, 0xFF9F1C)
        c.box(w * 0.52, h * 0.3, w * 0.7, h * 0.48, 8 * u, 0xFF9F1C)
        c.box(w * 0.56, h * 0.33, w * 0.67, h * 0.43, 4 * u, 0xBFE6FF)
        c.box(w * 0.26, h * 0.68, w * 0.78, h * 0.82, 20 * u, 0x15171C)
        for i in range(5):
            c.disc(w * (0.32 + i * 0.1), h * 0.75, 10 * u, 0x5A606C)
        c.polygon([(w * 0.08, h * 0.45), (w * 0.2, h * 0.45), (w * 0.26, h * 0.8), (w * 0.06, h * 0.8)], 0xC9CED8)
    else:
        raise ValueError(kind)


LISTS = [
    {
        "games": [
            ("scrapyard", "com.crashfire.scrapyard", "Scrapyard Kings", "Crush, smash and stack wrecks in a demolition derby."),
            ("dunes", "com.crashfire.dunejumper", "Dune Jumper", "Launch a buggy over desert dunes and land big combos."),
            ("tow", "com.crashfire.towtitan", "Tow Titan", "Haul stuck trucks out of mud, snow and night traffic."),
            ("harbor", "com.crashfire.nitroharbor", "Nitro Harbor", "Race speedboats through busy docks and rolling waves."),
            ("sky", "com.crashfire.skyrig", "Sky Rig", "Fly a heavy-lift chopper and drop cargo on tiny pads."),
        ],
        # Another game first: this app promotes it with the first picture.
        "first": "com.crashfire.scrapyard",
    },
    {
        "games": [
            ("frost", "com.crashfire.frosthaulers", "Frost Haulers", "Drive the ice roads with a full load on thin ice."),
            ("canyon", "com.crashfire.canyoncouriers", "Canyon Couriers", "Deliver parcels down cliff roads before sunset."),
            ("pitstop", "com.crashfire.pixelpitstop", "Pixel Pitstop", "Change tyres in two seconds and send your racer out."),
            ("moto", "com.crashfire.motomayhem", "Moto Mayhem", "Flip, wheelie and crash across neon stunt parks."),
            ("dozer", "com.crashfire.bulldozerbrawl", "Bulldozer Brawl", "Push rival dozers off the edge in a sumo of steel."),
        ],
        # This app is listed first: its house ad promotes the second game with the second picture.
        "first": "com.crashfire.game",
    },
]

STORE = "https://play.google.com/store/apps/details?id="


def write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    for n, lst in enumerate(LISTS, start=1):
        out = os.path.join(ROOT, "list%d" % n)
        os.makedirs(out, exist_ok=True)
        games = lst["games"]
        write_json(os.path.join(out, "links.json"), {"Gameurl%d" % (i + 1): STORE + g[1] for i, g in enumerate(games[:4])})
        names = {}
        for i, g in enumerate(games[:4]):
            names["GameName%d" % (i + 1)] = g[2]
            names["GameDesc%d" % (i + 1)] = g[3]
        write_json(os.path.join(out, "names.json"), names)
        write_json(os.path.join(out, "house_ad.json"), {"FirstGameBundleID": lst["first"], "Gameurl1": STORE + games[0][1],
                                                         "Gameurl2": STORE + games[1][1]})
        for i, g in enumerate(games):
            c = Canvas(256, 256)
            art(c, g[0], 256, 256)
            c.png(os.path.join(out, "game%d.png" % (i + 1)))
        for which, g in (("first", games[0]), ("second", games[1])):
            c = Canvas(640, 360)
            art(c, g[0], 640, 360)
            c.png(os.path.join(out, "house_ad_%s.png" % which))
        print("wrote", out)


if __name__ == "__main__":
    main()
