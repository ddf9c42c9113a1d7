#!/usr/bin/env python3
"""Draws the pickup models and writes their puppets and templates (standard library only).

Out: content/puppets/pickups/pickups.png (a 512 x 128 atlas of 64-pixel cells), one puppet per
model in content/puppets/pickups/, and one template per kind of the item manager in
content/templates/pickups/ (the names of content/scenes/itemmanager.json, in its kind order).
Every template is a root with a "model" child (the puppet, bobbing; a crystal's model vanishes
when it is collected). Flying crystals carry a trail, whose fading ends their exit, and a hit burst
that appears when they are collected; the big crystal bursts instead of flying.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
CELL = 64
COLS, ROWS = 8, 2
W, H = CELL * COLS, CELL * ROWS


def write_png(path, w, h, pixels):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in pixels[y * w + x])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def cover(d):
    """Coverage of a signed distance (in cell units, negative inside) over about one pixel."""
    return max(0.0, min(1.0, 0.5 - d * CELL / 2))


def disc(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) - r


def diamond(u, v, cx, cy, rx, ry):
    return (abs(u - cx) / rx + abs(v - cy) / ry - 1) * min(rx, ry) * 0.7


def box(u, v, cx, cy, hx, hy):
    return max(abs(u - cx) - hx, abs(v - cy) - hy)


def hexagon(u, v, r):
    a = abs(u) * 0.866 + abs(v) * 0.5
    return max(a, abs(v)) - r


def blob(u, v, r, lumps):
    d = math.hypot(u, v) - r
    for cx, cy, rr in lumps:
        d = min(d, disc(u, v, cx, cy, rr))
    return d


def shade(base, light, u, v):
    """Lit from the top left."""
    k = max(0.0, min(1.0, 0.55 - 0.45 * (u + v)))
    return tuple(b + (l - b) * k for b, l in zip(base, light))


def crystal_color(base, light, u, v, cx, cy):
    # Facets: the left half lighter than the right, a bright upper edge.
    k = 0.75 if u < cx else 0.45
    if v < cy:
        k += 0.2
    return tuple(b + (l - b) * min(1.0, k) for b, l in zip(base, light))


def sprite(kind, u, v):
    """RGBA of a sprite kind at (u, v) in -1..1 across its cell."""
    rim = (0.12, 0.1, 0.08)
    rare = kind.endswith("_rare")
    name = kind[:-5] if rare else kind
    d = 1.0
    col = (1, 1, 1)
    if name == "metal":
        d = max(hexagon(u, v, 0.62), 0.22 - math.hypot(u, v))
        col = shade((0.45, 0.48, 0.52), (0.85, 0.88, 0.92), u, v)
    elif name == "meet":
        d = blob(u, v * 1.2, 0.5, [(-0.25, -0.2, 0.32), (0.3, 0.15, 0.3)])
        col = shade((0.55, 0.2, 0.12), (0.95, 0.55, 0.45), u, v)
        if abs(v - 0.1 + 0.3 * u) < 0.07:
            col = (0.98, 0.9, 0.8)
    elif name == "viscera":
        d = blob(u * 1.1, v, 0.45, [(-0.3, 0.25, 0.3), (0.28, -0.25, 0.28), (0.35, 0.3, 0.2)])
        col = shade((0.45, 0.15, 0.4), (0.95, 0.55, 0.85), u, v)
    elif name in ("capa", "life", "inactive"):
        d = diamond(u, v, 0, 0, 0.5, 0.85)
        base, light = {"capa": ((0.1, 0.35, 0.85), (0.6, 0.9, 1.0)), "life": ((0.75, 0.08, 0.12), (1.0, 0.6, 0.6)),
                       "inactive": ((0.35, 0.37, 0.4), (0.7, 0.72, 0.75))}[name]
        col = crystal_color(base, light, u, v, 0, 0)
    elif name == "capa_big":
        parts = [(0, -0.1, 0.4, 0.8), (-0.52, 0.25, 0.25, 0.5), (0.5, 0.2, 0.28, 0.55)]
        d = min(diamond(u, v, cx, cy, rx, ry) for cx, cy, rx, ry in parts)
        cx = min(parts, key=lambda p: diamond(u, v, p[0], p[1], p[2], p[3]))
        col = crystal_color((0.1, 0.35, 0.85), (0.6, 0.9, 1.0), u, v, cx[0], cx[1])
    elif name == "money":
        d = max(disc(u, v, 0, 0, 0.7), -box(u, v, 0, 0, 0.16, 0.16))
        col = shade((0.8, 0.55, 0.08), (1.0, 0.92, 0.45), u, v)
        if abs(math.hypot(u, v) - 0.55) < 0.04:
            col = (0.7, 0.45, 0.05)
    elif name == "item":
        d = min(box(u, v, 0, 0, 0.25, 0.45), disc(u, v, 0, -0.45, 0.25), disc(u, v, 0, 0.45, 0.25))
        col = shade((0.15, 0.6, 0.25), (0.7, 1.0, 0.7), u, v) if v < 0 else shade((0.9, 0.9, 0.9), (1, 1, 1), u, v)
    elif name == "box":
        d = box(u, v, 0, 0.1, 0.85, 0.6)
        col = shade((0.45, 0.25, 0.1), (0.8, 0.55, 0.3), u, v)
        if abs(v + 0.15) < 0.07 or abs(u) < 0.08:
            col = (0.95, 0.78, 0.25)
    a = cover(d)
    edge = cover(d + 0.06) - a  # a dark line just inside the outline
    c = tuple(x * (1 - edge) + r * edge for x, r in zip(col, rim))
    a = cover(d - 0.02)
    if rare:
        # A gold glint and a gold outline.
        glint = max(0.0, 1 - (abs(u - 0.45) * 6 + abs(v + 0.45) * 1.2)) + max(0.0, 1 - (abs(v + 0.45) * 6 + abs(u - 0.45) * 1.2))
        ring = cover(abs(d + 0.02) - 0.035)
        c = tuple(x * (1 - ring) + g * ring for x, g in zip(c, (1.0, 0.85, 0.2)))
        c = tuple(min(1.0, x + glint) for x in c)
        a = max(a, min(1.0, glint))
    return c + (a,)


# Atlas cells, in order.
CELLS = ["metal", "meet", "viscera", "metal_rare", "meet_rare", "viscera_rare", "capa", "capa_big",
         "life", "money", "item", "inactive", "box"]

# Kinds of the item manager: template name, atlas cell, size in layout pixels, extras.
KINDS = [
    ("item_metal", "metal", 80, None),
    ("item_meet", "meet", 80, None),
    ("item_viscera", "viscera", 80, None),
    ("item_metal_rare", "metal_rare", 80, None),
    ("item_meet_rare", "meet_rare", 80, None),
    ("item_viscera_rare", "viscera_rare", 80, None),
    ("crystal_capa_s", "capa", 64, ("trail", (0.45, 0.75, 1.0))),
    ("crystal_capa_b", "capa_big", 144, ("burst", (0.45, 0.75, 1.0))),
    ("crystal_life_s", "life", 64, ("trail", (1.0, 0.45, 0.45))),
    ("money", "money", 56, None),
    ("item_gen", "item", 80, None),
    ("crystal_inactive", "inactive", 96, None),
    ("treasurebox", "box", 128, None),
]


def draw_atlas():
    px = [(0, 0, 0, 0)] * (W * H)
    ss = 2  # samples per pixel side
    for i, kind in enumerate(CELLS):
        ox, oy = (i % COLS) * CELL, (i // COLS) * CELL
        for y in range(CELL):
            for x in range(CELL):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(ss):
                    for sx in range(ss):
                        u = (x + (sx + 0.5) / ss) / CELL * 2 - 1
                        v = (y + (sy + 0.5) / ss) / CELL * 2 - 1
                        r, g, b, a = sprite(kind, u * 1.1, v * 1.1)
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = ss * ss
                a = acc[3] / n
                rgb = tuple(c / acc[3] for c in acc[:3]) if acc[3] > 0 else (0, 0, 0)
                px[(oy + y) * W + ox + x] = rgb + (a,)
    write_png(os.path.join(ROOT, "puppets", "pickups", "pickups.png"), W, H, px)


def puppet(cell, size):
    i = CELLS.index(cell)
    x0, y0 = (i % COLS) * CELL, (i // COLS) * CELL
    u0, u1 = x0 / W, (x0 + CELL) / W
    v0, v1 = y0 / H, (y0 + CELL) / H
    return {
        "form": "runtime",
        "nodes": [{"type": "PRIM", "name": "body", "param": {"pos": [0, 0, 0], "prw": 0, "atlasName": cell}}],
        "atlasBanks": [{"texture": "puppets/pickups/pickups.png",
                        "atlases": [{"name": cell, "size": [size, size],
                                     "uv": [[u0, v0], [u1, v0], [u0, v1], [u1, v1]],
                                     "pivot": [-size / 2, -size / 2]}]}],
        "animations": [],
    }


def template(name, cell, size, extra):
    bob = 0.04 if size <= 80 else 0.02
    model = {"name": "model",
             "components": [{"type": "CMotGfx2", "data": "puppets/pickups/" + name + ".json"},
                            {"type": "AnimationPlayer", "length": 1.6, "loop": True,
                             "position": [[0, 0, 0, 0], [0.8, 0, bob, 0], [1.6, 0, 0, 0]]}]}
    root = {"name": name, "children": [model]}
    if name == "treasurebox":
        # The lid a treasure box opens (its clip is the field objects' generator's).
        root["children"].append({"name": "lid", "position": [0, 0, 0],
                                 "components": [{"type": "ClipPlayer", "clips": ["map_obj_container_huta"]}]})
    if extra is None:
        return root
    what, color = extra
    # Collected (or burst): the model goes and the hit burst appears.
    model["components"].append({"type": "CEffectHitTrigger", "m_Type": 1})
    burst = {"name": "hit",
             "components": [{"type": "CEffectHitTrigger", "m_Type": 0},
                            {"type": "ParticleSystem", "loop": False, "duration": 0.1, "rateOverTime": 0,
                             "bursts": [[0, 24 if what == "burst" else 10]], "startLifetime": [0.25, 0.5],
                             "startSpeed": [1.5, 4] if what == "burst" else [0.5, 1.5],
                             "startSize": [0.1, 0.25], "shapeAngle": 180,
                             "startColor": [color[0], color[1], color[2], 1],
                             "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]],
                             "texture": "effects/spark.png"}]}
    root["children"].append(burst)
    if what == "trail":
        root["children"].append({"name": "trail",
                                 "components": [{"type": "TrailRenderer", "time": 1.0, "startWidth": 0.18,
                                                 "endWidth": 0.0, "startColor": [color[0], color[1], color[2], 0.9],
                                                 "endColor": [color[0], color[1], color[2], 0.0]}]})
    return root


def dump(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(os.path.join(ROOT, "puppets", "pickups"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "templates", "pickups"), exist_ok=True)
    draw_atlas()
    for name, cell, size, extra in KINDS:
        dump(os.path.join(ROOT, "puppets", "pickups", name + ".json"), puppet(cell, size))
        dump(os.path.join(ROOT, "templates", "pickups", name + ".json"), template(name, cell, size, extra))
    dump(os.path.join(ROOT, "scenes", "itemmanager.json"),
         {"objects": [{"name": "ItemManager",
                       "components": [{"type": "CItemManager",
                                       "m_ItemObject": ["pickups/" + k[0] for k in KINDS]}]}]})


if __name__ == "__main__":
    main()
