#!/usr/bin/env python3
"""Writes the HUD's content: the panels of the common UI scene "ind_common", their animation
controllers, the HUD sprites (plain shapes, and the counter glyphs and rank letters cut from the
baked font 0) and the English texts of the HUD's strings.

    python3 tools/hudart/hudart.py [--out CONTENT_DIR]

The output is committed; a CTest check runs this into a scratch folder and compares."""
import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from pngrgba import read_png, write_png  # noqa: E402


def render(w, h, shade, samples=3):
    """shade(x, y) -> alpha 0..1 over x in -1..1, y in -h/w..h/w (y up); white pixels."""
    px = bytearray(w * h * 4)
    aspect = h / w
    for j in range(h):
        for i in range(w):
            acc = 0.0
            for sj in range(samples):
                for si in range(samples):
                    x = ((i + (si + 0.5) / samples) / w) * 2 - 1
                    y = (1 - ((j + (sj + 0.5) / samples) / h) * 2) * aspect
                    acc += shade(x, y)
            a = max(0.0, min(1.0, acc / (samples * samples)))
            o = (j * w + i) * 4
            px[o:o + 4] = bytes((255, 255, 255, int(round(a * 255))))
    return px


def rounded_rect(hw, hh, r):
    def f(x, y):
        dx = max(abs(x) - (hw - r), 0.0)
        dy = max(abs(y) - (hh - r), 0.0)
        return 1.0 if math.hypot(dx, dy) <= r and abs(x) <= hw and abs(y) <= hh else 0.0
    return f


def polygon(points):
    def f(x, y):
        inside = False
        n = len(points)
        for k in range(n):
            x0, y0 = points[k]
            x1, y1 = points[(k + 1) % n]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                inside = not inside
        return 1.0 if inside else 0.0
    return f


def star(n, r0, r1, rot=math.pi / 2):
    return polygon([((r0 if k % 2 == 0 else r1) * math.cos(rot + k * math.pi / n),
                     (r0 if k % 2 == 0 else r1) * math.sin(rot + k * math.pi / n)) for k in range(2 * n)])


def union(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) * (1.0 - b(x, y))


def disc(cx, cy, r):
    return lambda x, y: 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0


def rect(x0, y0, x1, y1):
    return lambda x, y: 1.0 if x0 <= x <= x1 and y0 <= y <= y1 else 0.0


# The 16 status icons, BURN 1 .. LIFERECOVER 16: one shape each, tinted by the gauge.
def arrow(up):
    s = 1 if up else -1
    return polygon([(0, 0.85 * s), (0.7, 0.1 * s), (0.25, 0.1 * s), (0.25, -0.8 * s), (-0.25, -0.8 * s),
                    (-0.25, 0.1 * s), (-0.7, 0.1 * s)])


STATUS_ICONS = [
    polygon([(0, 0.9), (0.55, 0.1), (0.4, -0.8), (-0.4, -0.8), (-0.55, 0.1), (-0.15, 0.3)]),  # burn
    star(6, 0.9, 0.35),                                                                      # freeze
    polygon([(0.2, 0.9), (-0.5, -0.05), (0.0, -0.05), (-0.2, -0.9), (0.5, 0.1), (0.0, 0.1)]),  # paralysis
    union(disc(0, 0.15, 0.55), rect(-0.15, -0.85, 0.15, -0.3)),                               # poison
    minus(disc(0, 0.1, 0.8), union(disc(-0.3, 0.2, 0.18), disc(0.3, 0.2, 0.18), rect(-0.1, -0.5, 0.1, -0.2))),  # death
    minus(disc(0, 0, 0.85), disc(0.25, 0.1, 0.6)),                                            # blindness
    minus(disc(0, 0, 0.8), disc(0.35, 0.3, 0.65)),                                            # sleep
    minus(disc(0, 0, 0.85), disc(0, 0, 0.55)),                                                # confusion
    union(disc(0, 0, 0.85)),                                                                  # vampire
    union(arrow(False), rect(-0.8, 0.6, -0.45, 0.9)),                                        # atk down
    union(arrow(False), disc(-0.62, 0.75, 0.18)),                                            # tec down
    union(arrow(False), polygon([(-0.85, 0.9), (-0.45, 0.9), (-0.65, 0.5)])),                 # def down
    union(arrow(True), rect(-0.8, -0.9, -0.45, -0.6)),                                       # atk up
    union(arrow(True), disc(-0.62, -0.75, 0.18)),                                            # tec up
    union(arrow(True), polygon([(-0.85, -0.5), (-0.45, -0.5), (-0.65, -0.9)])),               # def up
    union(rect(-0.25, -0.8, 0.25, 0.8), rect(-0.8, -0.25, 0.8, 0.25)),                        # life recover
]

# The radio speakers' faces by speaker id: a head with eyes cut out and a headgear of its own.
def face(gear):
    eyes = union(disc(-0.25, 0.0, 0.09), disc(0.25, 0.0, 0.09), rect(-0.22, -0.45, 0.22, -0.38))
    return minus(union(disc(0, -0.05, 0.58), rect(-0.45, -0.95, 0.45, -0.6), gear), eyes)


FACES = [
    face(polygon([(-0.65, 0.2), (0, 0.95), (0.65, 0.2)])),                          # 0 operator: cap
    face(rect(-0.7, 0.25, 0.7, 0.5)),                                               # 1 commander: visor
    face(union(disc(-0.55, 0.35, 0.22), disc(0.55, 0.35, 0.22))),                   # 2 scout: buns
    face(polygon([(-0.6, 0.3), (-0.4, 0.95), (0, 0.5), (0.4, 0.95), (0.6, 0.3)])),  # 3 ally: spikes
    face(union(rect(-0.75, -0.2, -0.6, 0.4), rect(0.6, -0.2, 0.75, 0.4))),          # 4 voice only: headset
    face(disc(0, 0.55, 0.3)),                                                       # 5 doctor: top knot
    face(polygon([(-0.7, 0.15), (0.7, 0.15), (0.45, 0.7), (-0.45, 0.7)])),           # 6 engineer: helmet
    face(rect(-0.15, 0.45, 0.15, 0.95)),                                            # 7 enemy: antenna
]

# The weapon kinds' icons: sword, long sword, gun, arrow, shuriken.
WEAPON_ICONS = [
    ("sword", union(polygon([(-0.12, -0.3), (0.12, -0.3), (0.08, 0.9), (0, 1.0), (-0.08, 0.9)]),
                    rect(-0.45, -0.42, 0.45, -0.3), rect(-0.08, -0.9, 0.08, -0.42))),
    ("longsword", union(polygon([(-0.1, -0.35), (0.1, -0.35), (0.1, 0.95), (-0.1, 0.95)]),
                        rect(-0.55, -0.47, 0.55, -0.35), rect(-0.07, -0.95, 0.07, -0.47))),
    ("gun", union(rect(-0.85, 0.1, 0.75, 0.4), polygon([(-0.85, 0.1), (-0.35, 0.1), (-0.5, -0.7), (-0.85, -0.7)]),
                  rect(0.75, 0.2, 0.9, 0.4))),
    ("arrow", union(polygon([(0.95, 0.95), (0.35, 0.75), (0.75, 0.35)]),
                    polygon([(0.6, 0.5), (0.5, 0.6), (-0.8, -0.7), (-0.7, -0.8)]),
                    polygon([(-0.7, -0.95), (-0.95, -0.7), (-0.65, -0.55), (-0.55, -0.65)]))),
    ("shuriken", minus(star(4, 0.95, 0.3), disc(0, 0, 0.15))),
]

COUNTER_GLYPHS = [(str(d), str(d)) for d in range(10)] + [("dot", "."), ("colon", ":"), ("slash", "/")]
RANK_LETTERS = ["S", "A", "B", "C", "D", "E", "F"]


def cut_glyphs(out_sprites):
    table = json.load(open(os.path.join(ROOT, "content", "fonts", "font0.json"), encoding="utf-8"))
    tw, th, atlas = read_png(os.path.join(ROOT, "content", "fonts", "font0.png"))
    glyphs = {g["id"]: g for g in table["glyphs"]}
    line = table["lineHeight"]

    def cut(name, ch):
        g = glyphs[ord(ch)]
        # the whole line cell, so every glyph keeps its place on the baseline
        w = max(int(g["xadvance"]), 1)
        h = line
        px = bytearray(w * h * 4)
        gx0 = int(round(g["uv"][0] * tw))
        gy0 = int(round(g["uv"][1] * th))
        gw = int(round(g["xy"][0] * tw))
        gh = int(round(g["xy"][1] * th))
        ox, oy = int(g["offset"][0]), int(g["offset"][1])
        for y in range(gh):
            for x in range(gw):
                dx, dy = x + ox, y + oy
                if 0 <= dx < w and 0 <= dy < h:
                    s = ((gy0 + y) * tw + gx0 + x) * 4
                    d = (dy * w + dx) * 4
                    px[d:d + 4] = atlas[s:s + 4]
        write_png(os.path.join(out_sprites, name + ".png"), w, h, px)

    for name, ch in COUNTER_GLYPHS:
        cut("hud_num_" + name, ch)
    for r in RANK_LETTERS:
        cut("hud_rank_" + r, r)


def write_sprites(out_sprites):
    os.makedirs(out_sprites, exist_ok=True)
    write_png(os.path.join(out_sprites, "hud_panel.png"), 64, 64, render(64, 64, rounded_rect(0.94, 0.94, 0.3)))
    write_png(os.path.join(out_sprites, "hud_bar.png"), 64, 16, render(64, 16, rounded_rect(0.97, 0.2, 0.2)))
    write_png(os.path.join(out_sprites, "hud_chip.png"), 16, 24,
              render(16, 24, polygon([(-0.2, -1.4), (1.0, -1.4), (0.2, 1.4), (-1.0, 1.4)])))
    write_png(os.path.join(out_sprites, "hud_vignette.png"), 64, 36,
              render(64, 36, lambda x, y: min(1.0, max(0.0, (math.hypot(x, y / 0.5625) - 0.55) * 1.6)), samples=1))
    write_png(os.path.join(out_sprites, "hud_arrow.png"), 32, 32,
              render(32, 32, polygon([(-0.8, 0.35), (0.1, 0.35), (0.1, 0.8), (0.9, 0), (0.1, -0.8), (0.1, -0.35),
                                      (-0.8, -0.35)])))
    write_png(os.path.join(out_sprites, "hud_ring.png"), 64, 64,
              render(64, 64, minus(disc(0, 0, 0.95), disc(0, 0, 0.7))))
    for i, shape in enumerate(STATUS_ICONS):
        write_png(os.path.join(out_sprites, "hud_st_%02d.png" % (i + 1)), 32, 32, render(32, 32, shape))
    for i, shape in enumerate(FACES):
        write_png(os.path.join(out_sprites, "hud_face_%02d.png" % i), 64, 64, render(64, 64, shape))
    for i, shape in enumerate(MAP_ICON_SHAPES):
        write_png(os.path.join(out_sprites, "hud_map_icon_%02d.png" % i), 32, 32, render(32, 32, shape))
    write_png(os.path.join(out_sprites, "hud_map_icon_player.png"), 32, 32,
              render(32, 32, polygon([(0, 0.95), (0.75, -0.8), (0, -0.35), (-0.75, -0.8)])))
    write_png(os.path.join(out_sprites, "hud_frame.png"), 64, 64,
              render(64, 64, minus(rounded_rect(0.97, 0.97, 0.25), rounded_rect(0.9, 0.9, 0.2))))
    for name, shape in WEAPON_ICONS:
        write_png(os.path.join(out_sprites, "hud_weapon_%s.png" % name), 32, 32, render(32, 32, shape))
    cut_glyphs(out_sprites)


# ---------------------------------------------------------------------------------------------
# The screen-noise puppet (CGIndNoise): two full-screen quads of a grain texture, added onto the
# picture; each animation flickers them and jumps their grain about.

NOISE_W, NOISE_H = 128, 72


def noise_texture():
    px = bytearray(NOISE_W * NOISE_H * 4)
    seed = 12345
    for j in range(NOISE_H):
        band = 0.35 if (j // 3) % 5 == 0 else 0.0  # scan lines
        for i in range(NOISE_W):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            v = min(1.0, (seed >> 16) / 32767.0 * 0.75 + band)
            o = (j * NOISE_W + i) * 4
            g = int(round(v * 255))
            px[o:o + 4] = bytes((g, g, g, 255))
    return px


def noise_puppet():
    atlas = {"name": "grain", "size": [1280, 720], "uv": [[0, 0], [1, 0], [0, 1], [1, 1]], "pivot": [-640.0, -360.0]}
    nodes = [{"type": "PRIM", "name": name, "param": {"flag": ["BLENDADD"], "color": [1, 1, 1, 0], "prw": prw,
                                                      "atlasName": "grain"}}
             for name, prw in (("grain_a", 0), ("grain_b", 1))]

    def anim(name, length, steps):
        # steps: alpha of the two quads per key; the grain jumps by a fixed pattern
        headers = []
        for n, node in enumerate(("grain_a", "grain_b")):
            keys = []
            for k in range(steps + 1):
                t = round(length * k / steps)
                a = 0.0 if k in (0, steps) else (0.55, 0.25, 0.7, 0.35)[(k + n) % 4]
                jump = ((k * 37 + n * 53) % 80) - 40
                keys.append({"time": t, "param": {"pos": [jump, (jump * 3) % 24 - 12, 0], "color": [1, 1, 1, a]}})
            headers.append({"nodeName": node, "keyframes": keys})
        return {"name": name, "loopTime": 0, "headers": headers}

    return {"form": "runtime", "nodes": nodes,
            "atlasBanks": [{"texture": "puppets/hud/noise.png", "atlases": [atlas]}],
            "animations": [anim("noise_0", 40, 8), anim("noise_1", 70, 14), anim("noise_2", 24, 6)]}


def write_noise(out_puppets):
    os.makedirs(out_puppets, exist_ok=True)
    write_png(os.path.join(out_puppets, "noise.png"), NOISE_W, NOISE_H, noise_texture())
    with open(os.path.join(out_puppets, "noise.json"), "w", encoding="utf-8") as f:
        json.dump(noise_puppet(), f, indent=1)
        f.write("\n")


def noise_overlay():
    # CGIndNoise brings its puppet ("puppets/hud/noise.json") and its own camera, on only while a
    # noise plays, which draws it over the whole picture, far below every field, where no world
    # camera reaches
    return [dict(obj("Noise", [{"type": "CGIndNoise"}]),
                 layer=UI2D_LAYER, position=NOISE_POS)]


NOISE_POS = [0, -10000, 0]
UI2D_LAYER = 14


# ---------------------------------------------------------------------------------------------
# Animation controllers. Clip times are seconds: 10 ticks = 0.1667 s.

T10, T15, T20 = 10 / 60, 15 / 60, 20 / 60


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def clip(name, length, curves, loop=False):
    c = {"name": name, "length": round(length, 4), "curves": curves}
    if loop:
        c["loop"] = True
    return c


def layer(name, default, states, triggers):
    return {"name": name, "default": default, "states": states,
            "transitions": [{"trigger": t, "to": s} for t, s in triggers]}


def base_layer(prefix, path="base", length_open=T15, length_close=T10, loop=True):
    clips = [
        clip(prefix + "_idle", T10, [curve(path, "alpha", [[0, 0]])]),
        clip(prefix + "_open", length_open, [curve(path, "alpha", [[0, 0], [length_open, 1]]),
                                             curve(path, "scale", [[0, [1.0, 0.6, 1.0]], [length_open, [1, 1, 1]]])]),
        clip(prefix + "_close", length_close, [curve(path, "alpha", [[0, 1], [length_close, 0]])]),
    ]
    states = [{"name": "idle", "clip": prefix + "_idle"}, {"name": "open", "clip": prefix + "_open"},
              {"name": "close", "clip": prefix + "_close"}]
    triggers = [("open", "open"), ("close", "close")]
    if loop:
        clips.append(clip(prefix + "_loop", 1.0, [curve(path, "alpha", [[0, 1], [1.0, 1]])], loop=True))
        states.append({"name": "loop", "clip": prefix + "_loop"})
        triggers.append(("loop", "loop"))
    return clips, layer("Base Layer", "idle", states, triggers)


def controllers():
    out = {}
    # player gauge: BASE, WARNING, DAMAGE, ST
    clips, base = base_layer("gauge")
    sb = "base/shakebase/"
    clips += [
        clip("gauge_warning_off", T10, [curve(sb + "hpgauge_warning", "alpha", [[0, 0.0]])]),
        clip("gauge_warning", 0.5, [curve(sb + "hpgauge_warning", "alpha", [[0, 0.15], [0.25, 0.75], [0.5, 0.15]])],
             loop=True),
        clip("gauge_damage_off", T10, []),
        clip("gauge_damage", T20, [curve(sb + "damage", "alpha", [[0, 0.85], [T20, 0.0]])]),
        clip("gauge_st", 1.0, [curve(sb + "stadd0", "alpha", [[0, 0.2], [0.5, 0.8], [1.0, 0.2]]),
                               curve(sb + "stadd1", "alpha", [[0, 0.2], [0.5, 0.8], [1.0, 0.2]])], loop=True),
    ]
    out["hud_gauge"] = {"clips": clips, "layers": [
        base,
        layer("Warning", "off", [{"name": "off", "clip": "gauge_warning_off"},
                                 {"name": "warning", "clip": "gauge_warning"}], [("warning", "warning")]),
        layer("Damage", "off", [{"name": "off", "clip": "gauge_damage_off"},
                                {"name": "damage", "clip": "gauge_damage"}], [("damage", "damage")]),
        layer("St", "off", [{"name": "off", "clip": "gauge_damage_off"}, {"name": "st", "clip": "gauge_st"}],
              [("st", "st")]),
    ]}
    clips, base = base_layer("dialog", loop=False)
    clips += [clip("dialog_num_off", T10, []),
              clip("dialog_numselect", T10, [curve("base/number_base/number", "scale",
                                                   [[0, [1.3, 1.3, 1]], [T10, [1, 1, 1]]])])]
    out["hud_dialog"] = {"clips": clips, "layers": [
        base, layer("Number", "off", [{"name": "off", "clip": "dialog_num_off"},
                                      {"name": "numselect", "clip": "dialog_numselect"}], [("numselect", "numselect")])]}
    clips, base = base_layer("banner", loop=False, length_open=T20, length_close=T15)
    out["hud_banner"] = {"clips": clips, "layers": [base]}
    # the one-shot banners play in and out in one clip
    out["hud_oneshot"] = {"clips": [
        clip("oneshot_open", 2.0, [curve("base", "alpha", [[0, 0], [T15, 1], [1.6, 1], [2.0, 0]]),
                                   curve("base", "scale", [[0, [1.4, 0.2, 1]], [T15, [1, 1, 1]]])])],
        "layers": [layer("Base Layer", "open", [{"name": "open", "clip": "oneshot_open"}], [("open", "open")])]}
    # the skill banner plays in with "open"; each queued skill swaps its line in with "open2"
    out["hud_skillget"] = {"clips": [
        clip("skillget_idle", T10, [curve("base", "alpha", [[0, 0]])]),
        clip("skillget_open", 2.0, [curve("base", "alpha", [[0, 0], [T15, 1], [1.6, 1], [2.0, 0]]),
                                    curve("base", "scale", [[0, [1.4, 0.2, 1]], [T15, [1, 1, 1]]])]),
        clip("skillget_open2", 1.5, [curve("base", "alpha", [[0, 1], [1.2, 1], [1.5, 0]]),
                                     curve("base/info_text", "alpha", [[0, 0], [T15, 1]]),
                                     curve("base/info_text", "scale", [[0, [1.2, 1.2, 1]], [T15, [1, 1, 1]]])])],
        "layers": [layer("Base Layer", "idle", [{"name": "idle", "clip": "skillget_idle"},
                                                {"name": "open", "clip": "skillget_open"},
                                                {"name": "open2", "clip": "skillget_open2"}],
                         [("open", "open"), ("open2", "open2")])]}
    clips, base = base_layer("combateval")
    out["hud_combateval"] = {"clips": clips, "layers": [base]}
    clips, base = base_layer("extra", loop=False)
    out["hud_extra"] = {"clips": clips, "layers": [base]}
    # the pause window runs while the game is paused: its animator counts unscaled time
    clips, base = base_layer("pause", loop=False)
    out["hud_pause"] = {"clips": clips, "layers": [base]}
    # so does the full map
    clips, base = base_layer("fullmap", loop=False)
    out["hud_fullmap"] = {"clips": clips, "layers": [base]}
    # floating numbers and texts end with their clip: the first state is the clip itself
    out["hud_number"] = {"clips": [
        clip("number_num", 0.75, [curve("pivot", "position", [[0, [0, 0]], [0.15, [0, 28]], [0.75, [0, 40]]]),
                                  curve("pivot", "alpha", [[0, 1], [0.5, 1], [0.75, 0]])]),
        clip("number_string", 1.0, [curve("pivot", "position", [[0, [0, 0]], [0.2, [0, 16]], [1.0, [0, 24]]]),
                                    curve("pivot", "alpha", [[0, 1], [0.75, 1], [1.0, 0]]),
                                    curve("bg_black", "alpha", [[0, 0.5], [0.75, 0.5], [1.0, 0]])])],
        "layers": [layer("Base Layer", "num", [{"name": "num", "clip": "number_num"},
                                               {"name": "string", "clip": "number_string"}],
                         [("num", "num"), ("string", "string")])]}
    out["hud_marker"] = {"clips": [
        clip("marker_open", 1.0, [curve("", "scale", [[0, [0.4, 0.4, 1]], [T10, [1.2, 1.2, 1]], [T20, [1, 1, 1]]])])],
        "layers": [layer("Base Layer", "open", [{"name": "open", "clip": "marker_open"}], [("open", "open")])]}
    clips, base = base_layer("window")
    out["hud_window"] = {"clips": clips, "layers": [base]}
    # the enemy gauge: its status icons pulse on layer 1 (weight 1 while any shows)
    out["hud_enemygauge"] = {"clips": [
        clip("enemygauge_base", 1.0, [], loop=True),
        clip("enemygauge_st", 1.0, [curve("base/stadd0", "alpha", [[0, 0.2], [0.5, 0.8], [1.0, 0.2]]),
                                    curve("base/stadd1", "alpha", [[0, 0.2], [0.5, 0.8], [1.0, 0.2]])], loop=True)],
        "layers": [layer("Base Layer", "base", [{"name": "base", "clip": "enemygauge_base"}], []),
                   layer("St", "st", [{"name": "st", "clip": "enemygauge_st"}], [])]}
    # an attention mark pops in, holds and fades out, then ends
    out["hud_attention"] = {"clips": [
        clip("attention_open", 2.5, [curve("", "scale", [[0, [0.4, 0.4, 1]], [T10, [1.1, 1.1, 1]], [T20, [1, 1, 1]]]),
                                     curve("base", "alpha", [[0, 1], [2.1, 1], [2.5, 0]])])],
        "layers": [layer("Base Layer", "open", [{"name": "open", "clip": "attention_open"}], [("open", "open")])]}
    # a flag stands until switched off; "open" plays it out and it stays hidden
    out["hud_flag"] = {"clips": [
        clip("flag_idle", 1.0, [curve("base", "alpha", [[0, 1], [1.0, 1]])], loop=True),
        clip("flag_leave", T20, [curve("base", "alpha", [[0, 1], [T20, 0]]),
                                 curve("base", "scale", [[0, [1, 1, 1]], [T20, [1.3, 1.3, 1]]])])],
        "layers": [layer("Base Layer", "idle", [{"name": "idle", "clip": "flag_idle"},
                                                {"name": "leave", "clip": "flag_leave"}], [("open", "leave")])]}
    out["hud_levelup"] = {"clips": [
        clip("levelup_open", 1.0, [curve("base", "alpha", [[0, 0], [T10, 1], [0.8, 1], [1.0, 0]]),
                                   curve("base", "scale", [[0, [0.5, 0.5, 1]], [T10, [1.15, 1.15, 1]],
                                                           [T20, [1, 1, 1]]])])],
        "layers": [layer("Base Layer", "open", [{"name": "open", "clip": "levelup_open"}], [("open", "open")])]}
    return out


# ---------------------------------------------------------------------------------------------
# The scene


def rt(pos=(0, 0), size=(100, 30), anchor=(0.5, 0.5), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "size": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos), "size": list(size)}


def obj(name, comps=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def image(color=(1, 1, 1, 1), sprite=None, fill=None):
    c = {"type": "Image", "color": list(color), "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    if fill:
        c["fillMethod"] = fill
    return c


def text(s="", scale=0.6, color=(1, 1, 1, 1), align="left", valign="middle", font=0):
    return {"type": "Text", "text": s, "fontScale": scale, "color": list(color), "align": align, "valign": valign,
            "font": font}


TL = (0, 1)  # top-left anchor


def tl(x, y, w, h):
    return rt((x, -y), (w, h), TL)


def player_gauge():
    W = 420
    bars = [
        obj("panel", [tl(0, 0, W, 112), image((0.04, 0.07, 0.12, 0.78), "hud_panel")]),
        obj("levelfont", [tl(12, 6, 80, 26), text("Level", 0.55, (0.7, 0.85, 1, 1))]),
        obj("level", [tl(72, 2, 50, 32), text("01", 0.9)]),
        obj("hp_title", [tl(150, 6, 60, 26), text("HP", 0.55, (0.7, 0.85, 1, 1))]),
        obj("hp", [tl(300, 2, 108, 32), text("0000", 0.9, align="right")]),
        obj("hpgauge_bg", [tl(12, 38, 396, 16), image((0, 0, 0, 0.6), "hud_bar")]),
        obj("hpgauge", [tl(12, 38, 396, 16), image((0.25, 0.9, 0.45, 1), "hud_bar", "horizontal")]),
        obj("hpgauge_warning", [tl(12, 38, 396, 16), image((1, 0.15, 0.1, 0.6), "hud_bar")], active=False),
        obj("expgauge_bg", [tl(12, 57, 396, 5), image((0, 0, 0, 0.6))]),
        obj("expgauge", [tl(12, 57, 396, 5), image((1, 0.85, 0.3, 1), None, "horizontal")]),
        obj("exceed_title", [tl(12, 66, 60, 20), text("EX", 0.5, (0.6, 1, 1, 1))]),
        obj("exceedgauge_bg", [tl(48, 70, 250, 10), image((0, 0, 0, 0.6), "hud_bar")]),
        obj("exceedgauge", [tl(48, 70, 250, 10), image((0.3, 0.95, 1, 1), "hud_bar", "horizontal")]),
        obj("exceednum", [tl(304, 64, 50, 22), text("000", 0.6, (0.6, 1, 1, 1))]),
        obj("continue_title", [tl(354, 66, 20, 20), text("x", 0.5)]),
        obj("continuenum", [tl(368, 64, 40, 22), text("00", 0.6, align="right")]),
        obj("boost_title", [tl(12, 88, 80, 20), text("Boost", 0.5, (1, 0.8, 0.5, 1))]),
    ]
    # chips sit left of the boost anchor; the gauge slides the row by 17 a missing chip
    chips = []
    for i in range(10):
        chips.append(obj("boostbg%d" % i, [rt((-170 + 17 * i, 0), (14, 16), (0, 0.5), (0, 0.5)),
                                           image((0, 0, 0, 0.6), "hud_chip")]))
    for i in range(10):
        chips.append(obj("boostchip%d" % i, [rt((-170 + 17 * i, 0), (14, 16), (0, 0.5), (0, 0.5)),
                                             image((1, 0.75, 0.3, 1), "hud_chip")]))
    bars.append(obj("boost", [tl(262, 98, 0, 0)], [obj("boostobjbase", [rt((0, 0), (0, 0), (0, 0.5))], chips)]))
    for i in range(2):
        x = 300 + 28 * i
        bars += [obj("stbg%d" % i, [tl(x, 86, 24, 24), image((0, 0, 0, 0.7), "hud_panel")], active=False)]
    for i in range(2):
        x = 300 + 28 * i
        bars += [obj("st%d" % i, [tl(x + 2, 88, 20, 20), image((1, 1, 1, 1), "hud_st_01")], active=False),
                 obj("stadd%d" % i, [tl(x + 2, 88, 20, 20), image((1, 1, 1, 0.5), "hud_st_01")], active=False)]
    bars.append(obj("damage", [tl(0, 0, W, 112), image((1, 0.3, 0.25, 0.0), "hud_panel")], active=False))
    logs = [obj("log%d" % i, [tl(4, 118 + 21 * i, W, 20), text("", 0.5, (0.92, 0.95, 1, 1))]) for i in range(7)]
    base = obj("base", [rt(stretch=True), {"type": "CanvasGroup"}],
               [obj("shakebase", [tl(0, 0, W, 112)], bars)] + logs)
    return obj("PlayerGauge", [rt((16, -12), (W, 270), TL), {"type": "Animator", "controller": "hud_gauge"},
                               {"type": "CGIndPlayerGauge"}], [base])


def player_dying():
    return obj("PlayerDying", [rt(stretch=True), {"type": "CGIndPlayerDying"}],
               [obj("base", [rt(stretch=True), image((0.9, 0.05, 0.05, 0.55), "hud_vignette")], active=False)])


def player_hud():
    # the container beside the player: the radio window (face, two voice-only captions), the item
    # and monster windows; each window plays "open", "loop" and "close"
    panel = (0.04, 0.07, 0.12, 0.82)
    gold, cyan = (1, 0.85, 0.3, 1), (0.6, 1, 1, 1)

    def window(name, pos, size, kids):
        return obj(name, [rt(pos, size), {"type": "Animator", "controller": "hud_window"}],
                   [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}],
                        [obj("bg", [rt(stretch=True), image(panel, "hud_panel")])] + kids)], active=False)

    radio = window("btl_main_indicator", (70, 40), (120, 120), [
        obj("indicator_chara", [rt((0, 6), (96, 96)), image((0.85, 0.95, 1, 1), "hud_face_00")]),
        obj("soundonly_0", [rt((0, 38), (116, 20)), text("", 0.32, gold, "center")]),
        obj("soundonly_1", [rt((0, -48), (116, 20)), text("", 0.32, gold, "center")])])
    item = window("btl_item_indicator", (70, -50), (120, 44), [
        obj("icon", [rt((-38, 0), (30, 30)), image(gold, "hud_st_16")]),
        obj("label", [rt((14, 0), (80, 30)), text("ITEM", 0.45, gold, "center")])])
    monster = window("btl_monster_indicator", (70, -100), (120, 44), [
        obj("icon", [rt((-38, 0), (30, 30)), image(cyan, "hud_ring")]),
        obj("label", [rt((14, 0), (80, 30)), text("SCAN", 0.45, cyan, "center")])])
    hud = obj("PlayerHUD", [rt((0, 0), (10, 10)), {"type": "CGIndPlayerHUD"}], [radio, item, monster])
    hud["rotation"] = [0, 10, 0]
    return hud


def bullet_gauge():
    # both hands' panels: weapon icon, rounds left, reload bar; the right one sits beside the left
    def hand(n, x):
        return obj("barrett_%d" % n, [rt((x, 0), (90, 34))], [
            obj("bg", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.78), "hud_panel")]),
            obj("icon%d" % n, [rt((-28, 3), (26, 26)), image((1, 1, 1, 1), "hud_weapon_gun")]),
            obj("num%d" % n, [rt((16, 3), (56, 26)), text("000", 0.55, align="center")]),
            obj("empty%d" % n, [rt((0, -13), (84, 4)), image((1, 0.75, 0.3, 1), "hud_bar", "horizontal")])],
            active=False)
    return obj("BulletGauge", [rt((0, 0), (10, 10)), {"type": "CGIndBulletGauge"}],
               [obj("base", [rt(stretch=True)], [hand(2, -48), hand(1, 48)])])


# Minimap world maps: each child is a field's rectangle (pivot top-left), a link "a@b" or a point
# "code#n"; positions in map units, the current field is centred in the panel.
WORLD_MAPS = [
    # mission 0: the arena and the tunnel beyond it
    [("field_001_001", (0, 0), (70, 40)), ("field_001_001@field_001_002", (70, -17), (16, 6)),
     ("field_001_002", (86, -5), (60, 30)),
     ("field_001_001#0", (18, -20)), ("field_001_001#1", (52, -20)), ("field_001_002#0", (116, -20))],
    [("field_005_005", (0, 0), (80, 50))],
    # the test yards in a row
    [("field_000_001", (0, 0), (40, 30)), ("field_000_001@field_000_002", (40, -12), (10, 6)),
     ("field_000_002", (50, 0), (40, 30)), ("field_000_002@field_000_003", (90, -12), (10, 6)),
     ("field_000_003", (100, 0), (40, 30))],
    [], [], [],
]
MAP_ICONS = ["boss", "area", "item", "target", "human", "coin"]


def world_map(i, children):
    kids = []
    for c in children:
        name, pos = c[0], c[1]
        if "#" in name:
            kids.append(obj(name, [rt(pos, (6, 6), TL, (0.5, 0.5)), image((0.6, 0.8, 1, 0.35), "hud_ring")]))
        elif "@" in name:
            kids.append(obj(name, [rt(pos, c[2], TL, (0, 1)), image((0.55, 0.75, 1, 0.85))]))
        else:
            kids.append(obj(name, [rt(pos, c[2], TL, (0, 1)), image((0.2, 0.45, 0.8, 0.85), "hud_panel")]))
    return obj("minmap%d" % i, [rt((0, 0), (0, 0))], kids)


def minimap():
    # the corner map: the world maps under "bg01" (the current field centred on its origin), the
    # player's marker over them; a frame round it
    maps = [world_map(i, m) for i, m in enumerate(WORLD_MAPS)]
    shake = obj("shakebase", [rt((0, 0), (240, 150))], [
        obj("bg", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.7), "hud_panel")]),
        obj("bg01", [rt((0, 0), (0, 0))], maps),
        obj("map_player", [rt((0, 0), (14, 14)), image((1, 0.85, 0.3, 1), "hud_map_icon_player")], active=False),
        obj("frame", [rt(stretch=True), image((0.55, 0.75, 1, 0.5), "hud_frame")])])
    # in the top-right corner under the menu and pause buttons: lower down it stood at the
    # player's height, over the player and the ammo gauge beside him whenever he walked right
    return obj("MinMap", [rt((-10, -120), (240, 150), (1, 1)), {"type": "CGIndMinMap"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [shake], active=False)])


def full_map():
    # the full map: the borrowed world map moves in "Content" under the scroll view (dragged, the
    # spring pulls it back inside its bounds); the legend on the left, the completion below it.
    # The content's anchor lies 100 left of and 100 below the view's centre, so a field at the
    # centre of the scroll bounds (which run from 100 past the fields' own) stands mid-view.
    blue, gold = (0.7, 0.85, 1, 1), (1, 0.85, 0.3, 1)
    vw, vh = 720, 440
    shade = dict(image((0, 0, 0, 0.65)))
    shade["raycastTarget"] = True
    view_bg = dict(image((0.02, 0.04, 0.08, 0.9), "hud_panel"))
    view_bg["raycastTarget"] = True
    content = obj("Content", [rt((0, 0), (0, 0), (0.5 - 100 / vw, 0.5 - 100 / vh), (0.5, 0.5))], [
        obj("map_player", [rt((0, 0), (14, 14)), image(gold, "hud_map_icon_player")])])
    view = obj("Scroll View", [rt((120, -10), (vw, vh)), view_bg, {"type": "CPanuScroller", "mode": "spring"}],
               [obj("Viewport", [rt(stretch=True)], [content])])
    legend = []
    for i, name in enumerate(MAP_ICONS):
        y = 150 - i * 40
        legend.append(obj("map_icon_%02d" % i, [rt((-470, y), (26, 26)), image((1, 1, 1, 1), "hud_map_icon_%02d" % i)]))
        legend.append(obj("map_text_%02d" % i, [rt((-380, y), (140, 30)), text("", 0.5)]))
    close = obj("button_close", [rt((-34, -34), (52, 52), (1, 1)), image((0.45, 0.2, 0.2, 1), "hud_panel"),
                                 {"type": "Button"}],
                [obj("label", [rt(stretch=True), text("X", 0.8, align="center")])])
    panel = obj("map_base", [rt((0, 0), (1100, 560)), image((0.06, 0.1, 0.16, 0.95), "hud_panel")], [
        view, close] + legend + [
        obj("complete_text", [rt((-430, -140), (180, 30)), text("", 0.55, blue)]),
        obj("complete_percent", [rt((-430, -180), (180, 40)), text("000%", 1.0, blue)]),
        obj("mission_text", [rt((120, 245), (720, 40)), text("", 0.5, align="center")], active=False),
        obj("button_info_text", [rt((120, -250), (720, 30)), text("", 0.45, blue, "center")], active=False),
        obj("help_text", [rt((120, -250), (720, 30)), text("", 0.45, blue, "center")], active=False)])
    return obj("MinMapAll", [rt(stretch=True), {"type": "CanvasGroup"},
                             {"type": "Animator", "controller": "hud_fullmap", "updateMode": "unscaled"},
                             {"type": "CGIndMinMapAll"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [obj("shade", [rt(stretch=True), shade]),
                                                                        panel], active=False)])


def minimap_icon():
    return obj("minmap_icon", [rt((0, 0), (16, 16)), image((1, 1, 1, 1), "hud_map_icon_00")])


MAP_ICON_SHAPES = [
    star(5, 0.95, 0.45),                                                       # boss
    minus(disc(0, 0, 0.9), disc(0, 0, 0.55)),                                  # area
    polygon([(0, 0.9), (0.8, 0), (0, -0.9), (-0.8, 0)]),                       # item
    union(minus(disc(0, 0, 0.95), disc(0, 0, 0.7)), disc(0, 0, 0.3)),          # target
    union(disc(0, 0.5, 0.32), polygon([(-0.6, -0.9), (0.6, -0.9), (0.35, 0.1), (-0.35, 0.1)])),  # human
    union(minus(disc(0, 0, 0.9), disc(0, 0, 0.62)), rect(-0.12, -0.45, 0.12, 0.45)),  # coin
]


def level_up():
    return obj("LevelUp", [rt((0, 120), (400, 90)), {"type": "Animator", "controller": "hud_levelup"},
                           {"type": "CGIndLevelUp"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   obj("text_01", [rt((-8, 0), (200, 80), (0.5, 0.5), (1, 0.5)),
                                   text("", 1.6, (1, 0.85, 0.3, 1), "right")]),
                   obj("text_02", [rt((8, 0), (200, 80), (0.5, 0.5), (0, 0.5)),
                                   text("", 1.6, (1, 1, 1, 1), "left")]),
               ])], )


def extra_panel():
    cells = []
    cw = 22
    x0 = -cw * 11 / 2
    for i in range(11):
        cells.append(obj("bg%d" % i, [rt((x0 + cw * i + cw / 2, -18), (cw - 2, 32)), image((0, 0, 0, 0.55))]))
    for i in range(11):
        cells.append(obj("num%d" % i, [rt((x0 + cw * i + cw / 2, -18), (cw - 2, 32)), image((1, 1, 1, 1))]))
    children = [obj("panel", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.78), "hud_panel")]),
                obj("timelimit_text_00", [rt((12, -6), (200, 22), TL), text("", 0.5, (0.7, 0.85, 1, 1))]),
                obj("timelimit_text_01", [rt((-12, -6), (140, 22), (1, 1)), text("", 0.5, (1, 0.8, 0.5, 1), "right")]),
                obj("endcontent_base", [rt((0, -58), (300, 24))], [
                    obj("endcontent_text", [rt((0, 0), (180, 24), (0, 0.5)), text("", 0.5)]),
                    obj("endcontent_num", [rt((0, 0), (110, 24), (1, 0.5)), text("", 0.55, align="right")]),
                ], active=False)] + cells
    return obj("Extra", [rt((0, -12), (280, 88), (0.5, 1)), {"type": "Animator", "controller": "hud_extra"},
                         {"type": "CGIndExtra"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], children, active=False)])


def button(name, pos, size, label_name, color=(0.2, 0.45, 0.8, 1)):
    kids = [obj(label_name, [rt(stretch=True), text("", 0.7, align="center")])] if label_name else []
    return obj(name, [rt(pos, size), image(color, "hud_panel"), {"type": "Button"}], kids)


def common_dialog():
    for_raycast = dict(image((0, 0, 0, 0.55)))
    for_raycast["raycastTarget"] = True
    window = obj("window", [rt((0, 0), (600, 300)), image((0.06, 0.1, 0.16, 0.95), "hud_panel")], [
        # the panel's picture rounds its corners away: the kind label sits at the top's middle
        obj("title", [rt((0, -14), (240, 22), (0.5, 1)), text("", 0.5, (0.7, 0.85, 1, 1), "center")]),
        obj("title_text", [rt((0, -40), (560, 34), (0.5, 1)), text("", 0.8, align="center")]),
        obj("dialog_text", [rt((0, 20), (560, 100)), text("", 0.65, align="center")]),
        button("button_l", (-140, -110), (220, 56), "button_l_text", (0.45, 0.2, 0.2, 1)),
        button("button_r", (140, -110), (220, 56), "button_r_text"),
        button("button_c", (0, -110), (220, 56), "button_c_text"),
    ])
    return obj("CommonDialog", [rt(stretch=True), {"type": "CanvasGroup"},
                                {"type": "Animator", "controller": "hud_dialog", "updateMode": "unscaled"},
                                {"type": "CGIndCommonDialog"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}],
                    [obj("shade", [rt(stretch=True), for_raycast]), window,
                     # a direct child of the base, where the dialog looks for it
                     obj("number_base", [rt((0, -40), (300, 56))], [
                         button("arrow_left", (-110, 0), (56, 56), None),
                         obj("number", [rt((0, 0), (120, 56)), text("0", 1.0, align="center")]),
                         button("arrow_right", (110, 0), (56, 56), None),
                     ], active=False)], active=False)])


def pause_menu():
    shade = dict(image((0, 0, 0, 0.6)))
    shade["raycastTarget"] = True
    button1 = button("button1", (0, -60), (380, 64), "button1_text", (0.45, 0.2, 0.2, 1))
    # dimmed while retiring is barred
    button1["components"].append({"type": "CanvasGroup"})
    window = obj("window", [rt((0, 0), (520, 280)), image((0.06, 0.1, 0.16, 0.95), "hud_panel")], [
        obj("title", [rt((0, -14), (480, 44), (0.5, 1)), text("", 0.9, align="center")]),
        button("button0", (0, 30), (380, 64), "button0_text"),
        button1,
        obj("help_text", [rt((0, 28), (480, 30), (0.5, 0)), text("", 0.5, (0.7, 0.85, 1, 1), "center")]),
        obj("button_info_text", [rt((0, 6), (480, 24), (0.5, 0)), text("", 0.45, (0.7, 0.85, 1, 1), "center")]),
    ])
    return obj("PauseMenu", [rt(stretch=True), {"type": "CanvasGroup"},
                             {"type": "Animator", "controller": "hud_pause", "updateMode": "unscaled"},
                             {"type": "CPauseMenu"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [obj("shade", [rt(stretch=True), shade]),
                                                                        window], active=False)])


def combat_eval():
    gold, blue = (1, 0.85, 0.3, 1), (0.7, 0.85, 1, 1)
    rank_imgs = [obj(n, [rt((40 + dx, dy), (40, 52)), image(c, "hud_rank_S")])
                 for n, dx, dy, c in [("rank_R", 2, -2, (1, 0.2, 0.2, 0.8)), ("rank_G", 0, 0, (0.2, 1, 0.4, 0.8)),
                                      ("rank_B", -2, 2, (0.3, 0.5, 1, 0.8))]]
    kids = [
        obj("bg", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.85), "hud_panel")]),
        obj("title_all", [rt((0, 34), (320, 30))], [obj("text", [rt(stretch=True), text("", 0.6, gold, "center")])]),
        # the score's digits end before the rank's label begins (x 35 and 50 of the panel's 380)
        obj("score_all", [rt((-75, -10), (220, 34))], [
            obj("score", [rt((0, 0), (70, 34), (0, 0.5)), text("", 0.5, blue)]),
            obj("score_no", [rt((0, 0), (150, 34), (1, 0.5)), text("", 0.7, align="right")])]),
        obj("rank_all", [rt((115, -10), (130, 60))], [
            obj("rank_title", [rt((0, 0), (60, 30), (0, 0.5)), text("", 0.5, blue)])] + rank_imgs),
    ]
    return obj("CombatEval", [rt((0, 200), (380, 110)), {"type": "Animator", "controller": "hud_combateval"},
                              {"type": "CGIndCombatEval"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids, active=False)])


def tutorial_panel():
    # top centre, under the objective panel and clear of the player and what follows him
    return obj("Tutorial", [rt((-10, -110), (400, 60), (0.5, 1)), {"type": "Animator", "controller": "hud_banner"},
                            {"type": "CGIndTutorial"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   obj("bg", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.85), "hud_panel")]),
                   obj("info", [rt(stretch=True), text("", 0.5, (1, 1, 1, 1), "center")])], active=False)])


def button_info():
    # placed every frame over the player
    return obj("ButtonInfo", [rt((0, 0), (160, 36)), {"type": "Animator", "controller": "hud_banner"},
                              {"type": "CGIndButtonInfo"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   obj("bg", [rt(stretch=True), image((0.9, 0.75, 0.2, 0.9), "hud_panel")]),
                   obj("text", [rt(stretch=True), text("", 0.55, (0.05, 0.05, 0.1, 1), "center")])], active=False)])


def info_message():
    return obj("InfoMessage", [rt((0, 150), (640, 44), (0.5, 0)), {"type": "Animator", "controller": "hud_banner"},
                               {"type": "CGIndInfoMessage"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   obj("bg", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.8), "hud_panel")]),
                   obj("obj", [rt(stretch=True)], [obj("info_text", [rt(stretch=True), text("", 0.6, align="center")])])],
                    active=False)])


def sp_item_get():
    gold = (1, 0.85, 0.3, 1)
    return obj("SpItemGet", [rt((0, 40), (700, 150)), {"type": "Animator", "controller": "hud_oneshot"},
                             {"type": "CGIndSpItemGet"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   obj("bg_base", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.85), "hud_panel")]),
                   obj("text_01", [rt((-160, 40), (300, 40)), text("", 0.8, gold, "right")]),
                   obj("text_02", [rt((160, 40), (300, 40)), text("", 0.8, (1, 1, 1, 1), "left")]),
                   obj("info_text", [rt((0, -20), (660, 50)), text("", 0.9, align="center")])], active=False)])


def skill_get():
    gold = (1, 0.85, 0.3, 1)
    return obj("SkillGet", [rt((0, -60), (700, 130)), {"type": "Animator", "controller": "hud_skillget"},
                            {"type": "CGIndSkillGet"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   obj("bg_base", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.85), "hud_panel")]),
                   obj("text_01", [rt((-160, 32), (300, 40)), text("", 0.7, gold, "right")]),
                   obj("text_02", [rt((160, 32), (300, 40)), text("", 0.7, (1, 1, 1, 1), "left")]),
                   obj("info_text", [rt((0, -22), (660, 50)), text("", 0.75, align="center")])], active=False)])


def banner(name, comp, pos, size, texts, controller="hud_banner", bg=(0.04, 0.07, 0.12, 0.8), extra=None,
           anchor=(0.5, 0.5)):
    kids = [obj("bg_base", [rt(stretch=True), image(bg, "hud_panel")])]
    for tname, tpos, tsize, scale, color in texts:
        kids.append(obj(tname, [rt(tpos, tsize), text("", scale, color, "center")]))
    return obj(name, [rt(pos, size, anchor), {"type": "Animator", "controller": controller}, {"type": comp}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids + (extra or []), active=False)])


def banners():
    white, gold, red = (1, 1, 1, 1), (1, 0.85, 0.3, 1), (1, 0.3, 0.25, 1)
    return [
        obj("Caption", [rt((0, 90), (1000, 60), (0.5, 0)), {"type": "CGIndCaption"}],
            [obj("caption", [rt(stretch=True), text("", 0.7, white, "center")])]),
        banner("MissionTitle", "CGIndMissionTitle", (0, 140), (760, 120),
               [("text_00", (0, 18), (720, 56), 1.2, white), ("text_01", (0, -32), (720, 34), 0.7, gold)]),
        banner("FieldName", "CGIndFieldName", (-40, -140), (420, 70),
               [("area_title", (0, 18), (400, 26), 0.5, gold), ("area_text", (0, -10), (400, 36), 0.8, white)],
               anchor=(1, 1)),
        banner("MissionClear", "CGIndMissionClear", (0, 60), (900, 200),
               [("text_01", (0, 60), (860, 50), 1.0, gold), ("text_02", (0, 0), (860, 60), 1.6, white),
                ("text_03", (0, -60), (860, 50), 1.0, gold)], controller="hud_oneshot"),
        banner("Emergency", "CGIndEmergency", (0, 80), (800, 110),
               [("title_text", (0, 0), (760, 80), 1.6, white)], controller="hud_oneshot", bg=(0.6, 0.05, 0.05, 0.85)),
        banner("EnemyContact", "CGIndEnemyContact", (0, 80), (800, 110),
               [("dialog_title_text_00", (0, 0), (760, 80), 1.5, red)], controller="hud_oneshot"),
    ]


# Templates of the field markers and enemy gauges (content/templates/hud/), by
# CGIndScreenManager.eINDID.
IND_TEMPLATES = ["hud/ind_enemy_gauge", "hud/ind_screen", "hud/ind_enemy_gauge_offscreen", "hud/ind_exclamation", "hud/ind_arrow", "hud/ind_exclamation_large",
                 "hud/ind_landing_area", "hud/ind_attention", "hud/ind_flag"]
SCREEN_CANVAS_TEMPLATE = "hud/ind_screen_canvas"


def marker_templates():
    out = {}
    out["ind_screen"] = obj("ind_screen", [rt((0, 0), (160, 40)), {"type": "Animator", "controller": "hud_number"}], [
        obj("bg_black", [rt((3, -3), (0, 30)), image((0, 0, 0, 0.5))]),
        obj("bg", [rt((0, 0), (0, 30)), image((1, 1, 1, 1), "hud_bar")]),
        obj("pivot", [rt((0, 0), (160, 40)), {"type": "CanvasGroup"}],
            [obj("num", [rt(stretch=True), text("", 0.75, align="center")])]),
    ])

    def mark(name, size, kids, controller="hud_marker"):
        return obj(name, [rt((0, 0), size), {"type": "Animator", "controller": controller}], kids)

    out["ind_exclamation"] = mark("ind_exclamation", (40, 60),
                                  [obj("mark", [rt(stretch=True), text("!", 1.6, (1, 0.85, 0.2, 1), "center")])])
    out["ind_exclamation_large"] = mark("ind_exclamation_large", (70, 100),
                                        [obj("mark", [rt(stretch=True), text("!", 2.8, (1, 0.3, 0.2, 1), "center")])])
    out["ind_arrow"] = obj("ind_arrow", [rt((0, 0), (64, 64))],
                           [obj("base", [rt(stretch=True), image((0.3, 0.95, 1, 0.9), "hud_arrow")])])
    out["ind_landing_area"] = obj("ind_landing_area", [rt((0, 0), (90, 90)),
                                                       {"type": "Animator", "controller": "hud_marker"}],
                                  [obj("base", [rt(stretch=True), image((1, 0.3, 0.2, 0.8), "hud_ring")])])
    out["ind_attention"] = mark("ind_attention", (200, 36), [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
        obj("bg", [rt(stretch=True), image((0.04, 0.07, 0.12, 0.8), "hud_panel")]),
        obj("text", [rt(stretch=True), text("", 0.5, (1, 0.85, 0.3, 1), "center")])])], "hud_attention")
    out["ind_flag"] = mark("ind_flag", (36, 48), [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
        obj("pole", [rt((-12, 0), (4, 48)), image((0.9, 0.9, 0.9, 1))]),
        obj("cloth", [rt((4, 10), (28, 20)), image((1, 0.75, 0.3, 1), "hud_chip")])])], "hud_flag")
    out["minmap_icon"] = minimap_icon()
    out["ind_enemy_gauge"] = enemy_gauge()
    out["ind_enemy_gauge_offscreen"] = enemy_gauge_offscreen()
    # each field copies this; the markers under it die with the field. Below the HUD (order 5).
    out["ind_screen_canvas"] = obj("ind_screen_canvas", [
        {"type": "Canvas", "sortingOrder": 4, "referenceResolution": [1280, 720], "match": 1.0}])
    return out


def enemy_gauge():
    # name over the life bar, the armour bar under it, tags left, status icons right; "base" starts
    # shown (the gauge takes it so on its first frame)
    W = 150
    kids = [
        obj("name", [rt((0, 22), (W + 60, 22)), text("", 0.42, align="center")]),
        obj("enemy_target", [rt((-W / 2 - 26, 3), (48, 16)), text("TARGET", 0.3, (1, 0.85, 0.3, 1), "center")]),
        obj("finish_destroyattack", [rt((-W / 2 - 26, -12), (48, 16)),
                                     text("BREAK", 0.3, (1, 0.4, 0.3, 1), "center")]),
        obj("enemy_gage_bg", [rt((0, 4), (W + 4, 11)), image((0, 0, 0, 0.7), "hud_bar")]),
        obj("enemy_gage", [rt((0, 4), (W, 7)), image(tuple(FULL_BLUE), "hud_bar", "horizontal")]),
        obj("armor_gage_bg", [rt((0, -5), (W + 4, 6)), image((0, 0, 0, 0.7), "hud_bar")]),
        obj("armor_gage", [rt((0, -5), (W, 3)), image((1, 0.85, 0.3, 1), "hud_bar", "horizontal")]),
        obj("enemy_finish_icon", [rt((0, -22), (28, 28)), image((1, 0.4, 0.3, 0.95), "hud_ring")], active=False),
    ]
    for i in range(2):
        x = W / 2 + 16 + 22 * i
        kids.append(obj("stbg%d" % i, [rt((x, 4), (20, 20)), image((0, 0, 0, 0.7), "hud_panel")], active=False))
    for i in range(2):
        x = W / 2 + 16 + 22 * i
        kids += [obj("st%d" % i, [rt((x, 4), (16, 16)), image((1, 1, 1, 1), "hud_st_01")], active=False),
                 obj("stadd%d" % i, [rt((x, 4), (16, 16)), image((1, 1, 1, 0.5), "hud_st_01")], active=False)]
    return obj("ind_enemy_gauge", [rt((0, 0), (W, 40)), {"type": "Animator", "controller": "hud_enemygauge"},
                                   {"type": "CGIndEnemyGauge"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


def enemy_gauge_offscreen():
    # a small life gauge held inside the screen edge, with an arrow out towards the enemy
    arrows = [("arrow_0", (0, 30), 0), ("arrow_1", (30, 0), -90), ("arrow_2", (-30, 0), 90), ("arrow_3", (0, -30), 180)]
    kids = [obj("obj0", [rt((0, 0), (44, 44)), image(tuple(FULL_BLUE), "hud_ring")]),
            obj("obj1", [rt((0, 0), (30, 30)), image(tuple(FULL_BLUE), "hud_panel")]),
            obj("gage_bg", [rt((0, -30), (44, 6)), image((0, 0, 0, 0.7), "hud_bar")]),
            obj("gage", [rt((0, -30), (42, 4)), image(tuple(FULL_BLUE), "hud_bar", "horizontal")])]
    for name, pos, z in arrows:
        a = obj(name, [rt(pos, (18, 18)), image(tuple(FULL_BLUE), "hud_arrow")], active=False)
        a["rotation"] = [0, 0, z]
        kids.append(a)
    return obj("ind_enemy_gauge_offscreen", [rt((0, 0), (60, 60)), {"type": "CGIndEnemyGaugeOffScreen"}],
               [obj("base", [rt(stretch=True)], kids, active=False)])


FULL_BLUE = [0, 0.35, 1, 1]


def screen_manager():
    return [
        obj("ScreenManager", [{"type": "CGIndScreenManager", "m_IndTemplateArray": IND_TEMPLATES,
                               "m_ScreenCanvasTemplate": SCREEN_CANVAS_TEMPLATE}]),
        # the off-screen enemy pointers; below the HUD
        obj("ScreenCanvas", [{"type": "Canvas", "sortingOrder": 3, "referenceResolution": [1280, 720], "match": 1.0},
                             {"type": "CGIndScreenCanvas"}]),
        # the enemy gauges, below every other HUD canvas
        obj("WorldCanvas", [{"type": "Canvas", "sortingOrder": 2, "referenceResolution": [1280, 720], "match": 1.0},
                            {"type": "CGIndWorldCanvas"}]),
        obj("IndicatorDummyCamera", [{"type": "CIndcatorDumyCamera"}]),
    ]


def scene(existing):
    # keep what other parts of the game put in the scene; the HUD canvas is ours
    root = existing["objects"][0]
    ours = ("HudCanvas", "PauseCanvas", "DialogCanvas", "EventSystem", "ScreenManager", "ScreenCanvas", "WorldCanvas",
            "IndicatorDummyCamera", "SkillGet", "Noise", "NoticeCanvas", "Fade", "FadeCanvas",
            "CommuMessage")
    kept = [c for c in root.get("children", []) if c["name"] not in ours]
    # the screen fade: its own canvas over every other (CFade sets the order by kind), the
    # image on the fade's object, stretched over the canvas
    fade = obj("FadeCanvas", [rt(stretch=True),
                              {"type": "Canvas", "sortingOrder": 1000, "referenceResolution": [1280, 720],
                               "match": 1.0}],
               [obj("Fade", [rt(stretch=True), image((0, 0, 0, 0)), {"type": "CFade"}])])
    hud = obj("HudCanvas", [{"type": "Canvas", "sortingOrder": 5, "referenceResolution": [1280, 720], "match": 1.0}],
              [player_dying(), player_hud(), bullet_gauge(), minimap(), player_gauge(), extra_panel(), level_up()] + banners() +
              [combat_eval(), tutorial_panel(), button_info(), info_message(), sp_item_get()])
    # the skill banner also plays over the result screen (order 20), which waits for it
    notice = obj("NoticeCanvas", [{"type": "Canvas", "sortingOrder": 30, "referenceResolution": [1280, 720],
                                   "match": 1.0}], [skill_get()])
    # above the HUD and the on-screen controller (order 10), below the dialog it opens
    pause = obj("PauseCanvas", [{"type": "Canvas", "sortingOrder": 40, "referenceResolution": [1280, 720],
                                 "match": 1.0}], [full_map(), pause_menu()])
    dialog = obj("DialogCanvas",
                 [{"type": "Canvas", "sortingOrder": 50, "referenceResolution": [1280, 720], "match": 1.0}],
                 [common_dialog()])
    root["children"] = ([fade] + kept + screen_manager() + [obj("CommuMessage", [{"type": "CGIndCommuMessage"}])] +
                        [hud, notice, pause, dialog, obj("EventSystem", [{"type": "EventSystem"}])] + noise_overlay())
    return existing


def showcase():
    bg = (0.13, 0.15, 0.2, 1)
    row = obj("ShowcaseRow", [rt((0, 0), (0, 42), (0.5, 1)), image((0.2, 0.3, 0.45, 1), "hud_panel"),
                              {"type": "CHudShowcaseRow", "scrollSize": 44}],
              [obj("label", [rt((12, 0), (400, 40), (0, 0.5)), text("", 0.6, align="left")])], active=False)
    row["components"][0]["anchorMin"] = [0, 1]
    row["components"][0]["anchorMax"] = [1, 1]
    row["components"][0]["size"] = [-16, 42]
    view_bg = image((0.08, 0.1, 0.14, 1), "hud_panel")
    view_bg["raycastTarget"] = True
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "anchoredPosition": [0, 0], "size": [0, 0]}
    lst = obj("ShowcaseList", [rt((-370, -60), (440, 220)), view_bg,
                               {"type": "ScrollRect", "vertical": True, "horizontal": False},
                               {"type": "PanuScrollList", "dir": "vertical", "visibleCountMax": 8}],
              [obj("content", [content]), row])
    # the scroll view cuts its pooled rows at its edges
    covers = [obj("list_title", [rt((-370, 70), (440, 30)), text("10,000 rows, 8 pooled objects", 0.55,
                                                                  (0.7, 0.85, 1, 1), "center")])]
    buttons = []
    for i, (name, label) in enumerate([("ShowcaseOk", "One button"), ("ShowcaseYesNo", "Yes / No"),
                                       ("ShowcaseNumber", "Number")]):
        buttons.append(button(name, (250, -20 - 80 * i), (260, 60), None, (0.2, 0.45, 0.8, 1)))
        buttons[-1]["children"] = [obj("label", [rt(stretch=True), text(label, 0.7, align="center")])]
    status = obj("ShowcaseStatus", [rt((250, -270), (420, 80)), text("", 0.5, align="center")])
    # above the on-screen controller (order 10), so taps reach the buttons; the backdrop sits
    # below the HUD on a canvas of its own
    canvas = obj("ShowcaseCanvas", [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720],
                                     "match": 1.0}, {"type": "CHudShowcase"}], [lst] + covers + buttons + [status])
    backdrop = obj("ShowcaseBackdrop", [{"type": "Canvas", "sortingOrder": 1, "referenceResolution": [1280, 720],
                                         "match": 1.0}], [obj("backdrop", [rt(stretch=True), image(bg)])])
    return {"objects": [backdrop, canvas]}


# ---------------------------------------------------------------------------------------------
# English texts of the HUD's strings (placeholders only: a written text is left alone)

STRINGS = {
    735: "Lv",
    186: "Items Delivered",
    187: "You handed over {0}",
    188: "x{0}.",
    478: "Took {0} damage",
    479: "Counter!",
    480: "{0} hits!",
    481: "Finishing blow!",
    482: "Recovered {0} HP",
    483: "Recovered {0} SP",
    484: "Boost recovered",
    485: "Out of boost",
    486: "Level up! Lv {0}",
    488: "Capacity x{0}",
    489: "Reloaded left weapon {0}",
    490: "Reloaded right weapon {0}",
    491: "Back attack!",
    518: "* ",
    522: "Backstab!",
    585: "Endless Waves",
    586: "Special Items",
    587: "Item rate",
    477: "Select: Close    Directions: Scroll",
    616: "Return to the base? The items found in this mission are lost.",
    625: "Give up this mission? It ends as a failed mission.",
    717: "Notice",
    736: "Special Material",
    737: "Acquired",
}

# Texts that were written as stand-ins before the HUD had its own, replaced like placeholders.
STAND_INS = {"Level Up!", "Title", "Enemy Lv"}


def patch_string_table(path, strings, placeholder=lambda text: text.startswith("[")):
    """Writes the English texts into the string table's rows whose texts are still placeholders."""
    rows = json.loads(open(path, encoding="utf-8").read())
    for idx, english in sorted(strings.items()):
        row = rows[idx]
        for col in ("m_StringJP", "m_StringUS", "m_StringSP", "m_StringGM", "m_StringFR", "m_StringPR"):
            if placeholder(row[col]):
                row[col] = english
    out = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    open(path, "w", encoding="utf-8").write(out)


def check_output(generate_into, tool):
    """Runs generate_into(folder) into a scratch folder; 1, naming each file, when a committed file
    differs from what the generator writes."""
    import filecmp
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        generate_into(tmp)
        stale = []
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                made = os.path.join(dirpath, f)
                rel = os.path.relpath(made, tmp)
                committed = os.path.join(ROOT, "content", rel)
                if not os.path.exists(committed) or not filecmp.cmp(made, committed, shallow=False):
                    stale.append(rel)
        for rel in sorted(stale):
            print("%s: content/%s differs from what %s writes" % (os.path.basename(tool), rel, tool))
        return 1 if stale else 0


def copy_string_table(out):
    """The string table under out, copied from the committed one unless out is the content folder;
    its path."""
    path = os.path.join(out, "tables", "string.json")
    src = os.path.join(ROOT, "content", "tables", "string.json")
    if os.path.abspath(path) != os.path.abspath(src):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w", encoding="utf-8").write(open(src, encoding="utf-8").read())
    return path


def patch_strings(path, strings=None):
    patch_string_table(path, STRINGS if strings is None else strings,
                       lambda text: text.startswith("[") or text in STAND_INS)


def generator_main(generate, tool):
    """The command line of a content generator: generate(out) into --out (the content folder by
    default), or with --check into a scratch folder, failing when the committed files differ."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "content"))
    ap.add_argument("--check", action="store_true",
                    help="write into a scratch folder and fail when the committed files differ")
    args = ap.parse_args()
    if args.check:
        return check_output(generate, "tools/" + tool)
    generate(args.out)
    return 0


def main():
    return generator_main(generate, "hudart/hudart.py")


def generate(out):
    src_content = os.path.join(ROOT, "content")
    write_sprites(os.path.join(out, "ui", "sprites"))
    write_noise(os.path.join(out, "puppets", "hud"))
    os.makedirs(os.path.join(out, "ui", "anim"), exist_ok=True)
    for name, ctl in controllers().items():
        with open(os.path.join(out, "ui", "anim", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(ctl, f, indent=2)
            f.write("\n")
    existing = json.load(open(os.path.join(src_content, "scenes", "ind_common.json"), encoding="utf-8"))
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    with open(os.path.join(out, "scenes", "ind_common.json"), "w", encoding="utf-8") as f:
        json.dump(scene(existing), f, indent=2, ensure_ascii=False)
        f.write("\n")
    os.makedirs(os.path.join(out, "templates", "hud"), exist_ok=True)
    for name, tree in marker_templates().items():
        with open(os.path.join(out, "templates", "hud", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, indent=2, ensure_ascii=False)
            f.write("\n")
    with open(os.path.join(out, "scenes", "hud_showcase.json"), "w", encoding="utf-8") as f:
        json.dump(showcase(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    patch_strings(copy_string_table(out))


if __name__ == "__main__":
    raise SystemExit(main())
