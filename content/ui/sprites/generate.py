#!/usr/bin/env python3
"""Draws the on-screen controller's sprites: plain shapes, antialiased, white on transparent
(the game tints them). Run from anywhere: python3 generate.py; writes the PNGs beside itself."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, size, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(size, shade, samples=3):
    """shade(x, y) -> (r, g, b, a) in 0..1 over the square -1..1 (y up)."""
    px = bytearray(size * size * 4)
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    x = ((i + (si + 0.5) / samples) / size) * 2 - 1
                    y = 1 - ((j + (sj + 0.5) / samples) / size) * 2
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            o = (j * size + i) * 4
            if a > 0:
                px[o:o + 4] = bytes(int(min(1, c / acc[3]) * 255 + 0.5) for c in acc[:3]) + bytes([int(a * 255 + 0.5)])
    return px


def disc(x, y, r):
    return math.hypot(x, y) <= r


def ring(x, y, r0, r1):
    return r0 <= math.hypot(x, y) <= r1


def in_poly(x, y, pts):
    inside = False
    for k in range(len(pts)):
        (x0, y0), (x1, y1) = pts[k], pts[k - 1]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            inside = not inside
    return inside


def seg(x, y, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= w


WHITE = (1.0, 1.0, 1.0)
GREY = (0.55, 0.6, 0.7)


def button(icon):
    def shade(x, y):
        if ring(x, y, 0.86, 0.97):
            return WHITE + (1.0,)
        if icon(x, y):
            return WHITE + (1.0,)
        if disc(x, y, 0.86):
            return GREY + (0.45,)
        return (0, 0, 0, 0)
    return shade


ICONS = {
    "vp_attack": lambda x, y: seg(x, y, -0.4, -0.4, 0.45, 0.45, 0.1) or seg(x, y, -0.45, 0.05, -0.05, -0.45, 0.08),
    "vp_subattack": lambda x, y: disc(x + 0.25, y, 0.17) or disc(x - 0.25, y, 0.17),
    "vp_jump": lambda x, y: in_poly(x, y, [(0, 0.5), (0.42, -0.05), (-0.42, -0.05)]) or (abs(x) < 0.13 and -0.45 < y < 0),
    "vp_exceed": lambda x, y: in_poly(x, y, [(0, 0.55), (0.18, 0.15), (0.55, 0), (0.18, -0.15), (0, -0.55),
                                             (-0.18, -0.15), (-0.55, 0), (-0.18, 0.15)]),
    "vp_weaponchange": lambda x, y: ring(x, y, 0.3, 0.44) and not (x > 0 and abs(y) < 0.16) or
    in_poly(x, y, [(0.22, 0.06), (0.55, 0.06), (0.38, 0.3)]),
    "vp_reflect": lambda x, y: in_poly(x, y, [(0, 0.5), (0.42, 0.32), (0.35, -0.2), (0, -0.5), (-0.35, -0.2),
                                              (-0.42, 0.32)]) and not in_poly(x, y, [(0, 0.32), (0.26, 0.2),
                                                                                    (0.2, -0.12), (0, -0.3),
                                                                                    (-0.2, -0.12), (-0.26, 0.2)]),
    "vp_boost": lambda x, y: in_poly(x, y, [(-0.45, 0.4), (-0.05, 0), (-0.45, -0.4), (-0.25, -0.4), (0.15, 0),
                                            (-0.25, 0.4)]) or
    in_poly(x, y, [(-0.05, 0.4), (0.35, 0), (-0.05, -0.4), (0.15, -0.4), (0.55, 0), (0.15, 0.4)]),
    "vp_downfloor": lambda x, y: in_poly(x, y, [(0, -0.5), (0.42, 0.05), (-0.42, 0.05)]) or (abs(x) < 0.13 and 0 < y < 0.45)
    or (abs(y + 0.62) < 0.05 and abs(x) < 0.45),
    "vp_pause": lambda x, y: (abs(x - 0.2) < 0.1 or abs(x + 0.2) < 0.1) and abs(y) < 0.4,
    "vp_select": lambda x, y: abs(x) < 0.42 and any(abs(y - c) < 0.07 for c in (-0.25, 0, 0.25)),
}


def main():
    for name, icon in ICONS.items():
        write_png(os.path.join(HERE, name + ".png"), 96, render(96, button(icon)))
    sprites = {
        "vp_ring": (192, lambda x, y: WHITE + (1.0,) if ring(x, y, 0.88, 0.98) else
                    (GREY + (0.25,) if disc(x, y, 0.88) else
                     (0, 0, 0, 0)) if not (ring(x, y, 0.7, 0.74) and (math.atan2(y, x) * 4 / math.pi) % 1 < 0.5)
                    else WHITE + (0.7,)),
        "vp_knob": (128, lambda x, y: WHITE + (1.0,) if ring(x, y, 0.8, 0.97) else
                    ((0.8, 0.85, 0.95, 0.85) if disc(x, y, 0.8) else (0, 0, 0, 0))),
        "vp_cross": (64, lambda x, y: GREY + (1.0,) if (abs(x) < 0.14 or abs(y) < 0.14) and disc(x, y, 0.9)
                     else (0, 0, 0, 0)),
        "vp_exceed2": (96, lambda x, y: (1.0, 0.75, 0.2, 1.0) if ring(x, y, 0.84, 0.99) else (0, 0, 0, 0)),
        "tap_ring": (96, lambda x, y: WHITE + (1.0,) if ring(x, y, 0.7, 0.95) else
                     (WHITE + (0.3,) if disc(x, y, 0.7) else (0, 0, 0, 0))),
        "now_loading": (64, lambda x, y: WHITE + (0.4 + 0.6 * ((math.atan2(y, x) / (2 * math.pi)) % 1),)
                        if ring(x, y, 0.6, 0.95) else (0, 0, 0, 0)),
    }
    for name, (size, shade) in sprites.items():
        write_png(os.path.join(HERE, name + ".png"), size, render(size, shade))


if __name__ == "__main__":
    main()
