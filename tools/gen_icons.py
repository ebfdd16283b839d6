#!/usr/bin/env python3
"""Draws the notification icons into data/icons/ (icon_0: the small wheel badge, icon_1: the large
truck tile, alarm: the event alarm clock). Plain Python: shapes as signed distances, 4x4 samples a
pixel, written as RGBA PNG with zlib. Run from the repository root: python3 tools/gen_icons.py"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")


def png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r0, r1):
    return lambda x, y: max(math.hypot(x - cx, y - cy) - r1, r0 - math.hypot(x - cx, y - cy))


def rbox(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def poly(pts):
    # Convex, counter-clockwise in screen space (y down) or not: uses the winding of the points.
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    s = 1 if area > 0 else -1

    def d(x, y):
        m = -1e9
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            ln = math.hypot(ex, ey)
            m = max(m, s * ((x - ax) * ey - (y - ay) * ex) / ln)
        return m
    return d


def seg(ax, ay, bx, by, r):
    def d(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
        return math.hypot(px - ex * t, py - ey * t) - r
    return d


def render(size, layers):
    """layers: (distance function, colour function (x, y) -> (r, g, b, a)) painted in order."""
    out = [0] * (size * size * 4)
    n = 4
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x, y = px + (sx + 0.5) / n, py + (sy + 0.5) / n
                    c = [0.0, 0.0, 0.0, 0.0]
                    for shape, colour in layers:
                        if shape(x, y) <= 0:
                            r, g, b, a = colour(x, y)
                            a /= 255.0
                            c = [r * a + c[0] * (1 - a), g * a + c[1] * (1 - a), b * a + c[2] * (1 - a),
                                 a + c[3] * (1 - a)]
                    for k in range(4):
                        acc[k] += c[k]
            a = acc[3] / (n * n)
            i = (py * size + px) * 4
            if a > 0:
                out[i:i + 4] = [min(255, int(acc[k] / acc[3] + 0.5)) for k in range(3)] + [int(a * 255 + 0.5)]
    return out


def solid(r, g, b, a=255):
    return lambda x, y: (r, g, b, a)


def vertical(top, bottom, y0, y1):
    def f(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
    return f


def wheel_layers(cx, cy, r):
    layers = [(circle(cx, cy, r), solid(34, 34, 38))]
    # Tread blocks round the tyre.
    for k in range(12):
        a = k * math.pi / 6
        layers.append((circle(cx + math.cos(a) * r * 0.97, cy + math.sin(a) * r * 0.97, r * 0.11), solid(34, 34, 38)))
    layers.append((circle(cx, cy, r * 0.56), solid(200, 204, 210)))
    layers.append((ring(cx, cy, r * 0.40, r * 0.47), solid(120, 124, 132)))
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        layers.append((circle(cx + math.cos(a) * r * 0.30, cy + math.sin(a) * r * 0.30, r * 0.06), solid(90, 92, 100)))
    layers.append((circle(cx, cy, r * 0.14), solid(240, 110, 30)))
    return layers


def icon_small():
    s = 64
    layers = [(circle(32, 32, 31), vertical((255, 150, 40), (215, 40, 20), 0, 64))]
    layers += wheel_layers(32, 33, 22)
    return s, render(s, layers)


def icon_large():
    s = 128
    layers = [(rbox(64, 64, 62, 62, 22), vertical((255, 170, 50), (200, 35, 20), 0, 128))]
    # Flames streaming back from the truck.
    layers.append((poly([(8, 62), (40, 50), (40, 74)]), solid(255, 230, 120, 200)))
    layers.append((poly([(14, 80), (40, 70), (40, 88)]), solid(255, 240, 170, 170)))
    # Body, cab and window.
    layers.append((rbox(70, 62, 40, 11, 4), solid(30, 32, 40)))
    layers.append((poly([(60, 52), (66, 34), (96, 34), (104, 52)]), solid(30, 32, 40)))
    layers.append((poly([(70, 50), (74, 39), (92, 39), (97, 50)]), solid(140, 200, 235)))
    layers.append((rbox(70, 58, 36, 2, 1), solid(240, 110, 30)))
    layers += wheel_layers(44, 88, 19)
    layers += wheel_layers(96, 88, 19)
    return s, render(s, layers)


def icon_alarm():
    s = 64
    layers = [
        (seg(18, 56, 22, 49, 2.6), solid(60, 60, 66)),
        (seg(46, 56, 42, 49, 2.6), solid(60, 60, 66)),
        (circle(15, 15, 9), solid(230, 60, 40)),
        (circle(49, 15, 9), solid(230, 60, 40)),
        (seg(26, 8, 38, 8, 2.2), solid(60, 60, 66)),
        (circle(32, 35, 22), solid(230, 60, 40)),
        (circle(32, 35, 17), solid(250, 248, 240)),
    ]
    for k in range(12):
        a = k * math.pi / 6
        layers.append((circle(32 + math.cos(a) * 14, 35 + math.sin(a) * 14, 1.2), solid(60, 60, 66)))
    layers += [
        (seg(32, 35, 32, 23, 1.8), solid(40, 40, 46)),
        (seg(32, 35, 40, 39, 1.6), solid(40, 40, 46)),
        (circle(32, 35, 2.4), solid(230, 60, 40)),
    ]
    return s, render(s, layers)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("icon_0", icon_small), ("icon_1", icon_large), ("alarm", icon_alarm)):
        size, pixels = make()
        png(os.path.join(OUT, name + ".png"), size, size, pixels)
        print("wrote", os.path.join("data", "icons", name + ".png"))


if __name__ == "__main__":
    main()
