#!/usr/bin/env python3
"""Draws the built-in effect textures into content/effects/ (RGBA PNGs, standard library only).

Particles: spark (a four-point star), smoke (a lumpy soft puff), ring (a thin circle), glow (a soft
disc), debris (a rough chunk). Ribbons: locus_<element> (trail gradients across the blade, one per
element), snake (chain links along v), thunder (a bright core fading to the edges across u).
The noise is seeded, so a run gives the same files.
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "effects")


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def centred(n, x, y):
    return (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1


def spark(x, y, n=64):
    u, v = centred(n, x, y)
    r = math.hypot(u, v)
    star = max(0.0, 1 - abs(u) * 8 - abs(v) * 1.1) + max(0.0, 1 - abs(v) * 8 - abs(u) * 1.1)
    core = max(0.0, 1 - r * 3)
    a = min(1.0, star + core)
    return 1, 1, 1, a


rng = random.Random(15)
BLOBS = [(rng.uniform(-0.4, 0.4), rng.uniform(-0.4, 0.4), rng.uniform(0.25, 0.45)) for _ in range(9)]


def smoke(x, y, n=64):
    u, v = centred(n, x, y)
    a = 0.0
    for bx, by, br in BLOBS:
        d = math.hypot(u - bx, v - by) / br
        a = max(a, max(0.0, 1 - d) ** 1.5)
    return 1, 1, 1, a * 0.8


def ring(x, y, n=128):
    u, v = centred(n, x, y)
    r = math.hypot(u, v)
    a = max(0.0, 1 - abs(r - 0.82) * 14)
    return 1, 1, 1, a


def glow(x, y, n=64):
    u, v = centred(n, x, y)
    r = math.hypot(u, v)
    return 1, 1, 1, max(0.0, 1 - r) ** 2


def debris(x, y, n=32):
    u, v = centred(n, x, y)
    ang = math.atan2(v, u)
    edge = 0.75 + 0.18 * math.sin(ang * 5 + 1) + 0.07 * math.sin(ang * 11)
    r = math.hypot(u, v)
    if r > edge:
        return 0, 0, 0, 0
    shade = 0.55 + 0.35 * (0.5 - 0.5 * v) - 0.2 * r
    return shade * 0.9, shade * 0.75, shade * 0.6, 1


LOCUS = {
    "normal": (0.8, 0.9, 1.0),
    "fire": (1.0, 0.55, 0.15),
    "ice": (0.55, 0.85, 1.0),
    "elec": (1.0, 0.95, 0.35),
    "dark": (0.6, 0.25, 0.85),
}


def locus(colour):
    def px(x, y, w=64):
        # u runs across the ribbon: clear at edge 0, bright at edge 1 (the blade).
        t = (x + 0.5) / w
        core = t ** 2
        white = max(0.0, (t - 0.85) / 0.15)
        r, g, b = (c + (1 - c) * white for c in colour)
        return r, g, b, core
    return px


def snake(x, y, w=32, h=128):
    # Links along v, each an oval ring across u.
    u = (x + 0.5) / w * 2 - 1
    cell = ((y + 0.5) / h * 8) % 1.0
    vv = cell * 2 - 1
    r = math.hypot(u / 0.8, vv / 0.95)
    link = max(0.0, 1 - abs(r - 0.7) * 6)
    shade = 0.6 + 0.4 * (1 - abs(u))
    return 0.75 * shade, 0.78 * shade, 0.85 * shade, min(1.0, link * 1.2)


def thunder(x, y, w=32):
    u = (x + 0.5) / w * 2 - 1
    core = max(0.0, 1 - abs(u) * 4)
    halo = max(0.0, 1 - abs(u)) ** 2
    return 0.7 + 0.3 * core, 0.8 + 0.2 * core, 1.0, min(1.0, core + halo * 0.6)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "spark.png"), 64, 64, spark)
    write_png(os.path.join(OUT, "smoke.png"), 64, 64, smoke)
    write_png(os.path.join(OUT, "ring.png"), 128, 128, ring)
    write_png(os.path.join(OUT, "glow.png"), 64, 64, glow)
    write_png(os.path.join(OUT, "debris.png"), 32, 32, debris)
    for name, colour in LOCUS.items():
        write_png(os.path.join(OUT, "locus_%s.png" % name), 64, 4, locus(colour))
    write_png(os.path.join(OUT, "snake.png"), 32, 128, snake)
    write_png(os.path.join(OUT, "thunder.png"), 32, 8, thunder)


if __name__ == "__main__":
    main()
