#!/usr/bin/env python3
"""Builds the cut-out character puppets of the built-in content: the humanoid body (two bodies,
700 and 701), two heads, three head accessories, swords, guns, an exceed unit, the body motion
sets with every clip the character core and the movement bodies play, the crawler the character
tests fight, the blob shadow and their shared texture.

Writes content/puppets/chara/*.json, chara.png and heads.png (the creation heads). Standard library only; run it again after a
change and commit the output.

Layout units are pixels, x right, y down; a figure is about 300 pixels tall (1.7 world units).
Every node a part is bound to is an empty slot in the body; the parts are drawn there.
"""
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "puppets", "chara")
TEX = "puppets/chara/chara.png"
HEADS_TEX = "puppets/chara/heads.png"
TEX_W, TEX_H = 512, 512
CHARA_LAYER = 9
BASE_SCALE = 0.005666  # layout pixels to world units (the puppets' common base scale)

# ---------------------------------------------------------------- texture regions
# name: (w, h, fill rgb, rim rgb, pattern)
REGIONS = {}
PIXELS = [[(0, 0, 0, 0)] * TEX_W for _ in range(TEX_H)]
_shelf = {"x": 0, "y": 0, "h": 0}


def region(name, w, h, fill, rim=None, pattern=None):
    """Packs a w x h region on the next shelf and paints it."""
    s = _shelf
    if s["x"] + w + 2 > TEX_W:
        s["x"], s["y"], s["h"] = 0, s["y"] + s["h"] + 2, 0
    x0, y0 = s["x"] + 1, s["y"] + 1
    assert y0 + h < TEX_H, "texture full"
    s["x"] += w + 2
    s["h"] = max(s["h"], h)
    rim = rim or tuple(max(0, c - 70) for c in fill)
    for y in range(h):
        for x in range(w):
            edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
            c = rim if edge else fill
            a = 255
            if pattern == "ellipse":
                dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
                d = dx * dx + dy * dy
                a = 0 if d > 1 else int(160 * (1 - d) + 40)
                c = fill
            elif pattern == "round":
                dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
                d = dx * dx + dy * dy
                if d > 1:
                    a = 0
                elif d > 0.8:
                    c = rim
            elif pattern == "bow":
                # a limb curving forward (to +x) from tip to tip, its string straight behind it
                t = (y + 0.5) / h * 2.0 - 1.0
                mid = 3.0 + (w - 10.0) * (1.0 - t * t)
                dx = x + 0.5
                if abs(dx - mid) <= 2.6:
                    c = rim if abs(dx - mid) > 1.4 else fill
                elif abs(dx - 3.0) <= 0.7 and abs(t) < 0.97:
                    c = (235, 230, 210)
                else:
                    a = 0
            elif pattern == "strand":
                # a lock of hair, narrowing to a tip at the bottom
                half = (w / 2) * (1.0 - 0.65 * y / h)
                dx = abs(x + 0.5 - w / 2)
                if dx > half:
                    a = 0
                elif dx > half - 1.5:
                    c = rim
                else:
                    c = fill
            PIXELS[y0 + y][x0 + x] = c + (a,)
    REGIONS[name] = (x0, y0, w, h)
    return name


def paint(name, x, y, w, h, rgb):
    """Paints a detail (eyes, a visor, a grip) inside a region, in region pixels."""
    x0, y0, _, _ = REGIONS[name]
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            PIXELS[y0 + yy][x0 + xx] = rgb + (255,)


def atlas(name, pivot):
    x0, y0, w, h = REGIONS[name]
    u0, v0, u1, v1 = x0 / TEX_W, y0 / TEX_H, (x0 + w) / TEX_W, (y0 + h) / TEX_H
    return {"name": name, "size": [w, h], "uv": [[u0, v0], [u1, v0], [u0, v1], [u1, v1]], "pivot": pivot}


def write_png(path):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *px) for px in row) for row in PIXELS)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", TEX_W, TEX_H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- puppets
class Puppet:
    def __init__(self):
        self.nodes = []
        self.atlases = {}
        self.anims = []

    def node(self, name, parent=None, pos=(0, 0), img=None, pivot=None, prw=0, kind=None, flag=None, tag=None):
        """A node; img names a texture region, pivot places the quad's top-left from the node origin.
        With tag, the atlas drops the region's "_tag" suffix: both bodies then share their atlas
        names, so one motion set poses either body."""
        n = {"type": kind or ("PRIM" if img else "NULL"), "name": name, "param": {"pos": [pos[0], pos[1], 0], "prw": prw}}
        if parent:
            n["parentName"] = parent
        if img:
            name_in_atlas = img[: -len(tag) - 1] if tag and img.endswith("_" + tag) else img
            n["param"]["atlasName"] = name_in_atlas
            w, h = REGIONS[img][2], REGIONS[img][3]
            a = atlas(img, list(pivot if pivot is not None else (-w / 2, -h / 2)))
            a["name"] = name_in_atlas
            self.atlases[name_in_atlas] = a
        if flag:
            n["param"]["flag"] = flag
        self.nodes.append(n)
        return name

    def layout(self, name):
        return next(n for n in self.nodes if n["name"] == name)["param"]

    def anim(self, name, length, tracks, loop_time=0):
        """tracks: node -> [(time, (dx, dy), rot_z) ...]; each clip ends at `length` ticks exactly."""
        headers = []
        for node, keys in tracks.items():
            base = self.layout(node)
            kfs = []
            for k in keys:
                t, (dx, dy), rz = k[0], k[1], k[2]
                ry = k[3] if len(k) > 3 else 0
                p = {"pos": [dx, dy, 0], "rot": [0, ry, rz], "prw": base.get("prw", 0)}
                if "atlasName" in base:
                    p["atlasName"] = base["atlasName"]
                if "flag" in base:
                    p["flag"] = base["flag"]
                if "color" in base:
                    p["color"] = base["color"]
                kfs.append({"time": t, "param": p})
            assert kfs[-1]["time"] <= length
            headers.append({"nodeName": node, "keyframes": kfs})
        # The root carries the clip's length (and a turn's yaw), so every clip has its real length.
        if "move" in {n["name"] for n in self.nodes} and "move" not in tracks:
            headers.append({"nodeName": "move", "keyframes": [
                {"time": 0, "param": {"pos": [0, 0, 0], "prw": 0}},
                {"time": length, "param": {"pos": [0, 0, 0], "prw": 0}}]})
        # A weapon set's own clip replaces the shared one of the same name.
        self.anims = [a for a in self.anims if a["name"] != name]
        self.anims.append({"name": name, "loopTime": loop_time, "headers": headers})

    def save(self, fname, anims_only=False):
        doc = {"form": "runtime"}
        if not anims_only:
            doc["nodes"] = self.nodes
            doc["atlasBanks"] = [{"texture": TEX, "atlases": list(self.atlases.values())}]
        doc["animations"] = self.anims
        with open(os.path.join(OUT, fname), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


SKIN = (236, 196, 160)


def paint_regions():
    # Two uniforms: a blue field uniform and a red one for the woman's body.
    for tag, cloth, trim in (("m", (70, 100, 170), (200, 200, 210)), ("w", (170, 60, 70), (230, 200, 120))):
        dark = tuple(int(c * 0.7) for c in cloth)
        region("torso_" + tag, 52, 100, cloth)
        paint("torso_" + tag, 20, 10, 12, 80, trim)
        region("hip_" + tag, 48, 30, dark)
        region("hipplate_" + tag, 40, 16, trim)
        region("uparm_" + tag, 18, 52, cloth)
        region("uparm_b_" + tag, 18, 52, dark)
        region("forearm_" + tag, 16, 48, SKIN)
        region("forearm_b_" + tag, 16, 48, tuple(int(c * 0.8) for c in SKIN))
        region("thigh_" + tag, 22, 66, dark)
        region("thigh_b_" + tag, 22, 66, tuple(int(c * 0.75) for c in dark))
        region("shin_" + tag, 20, 64, cloth)
        region("shin_b_" + tag, 20, 64, dark)
        region("boot_" + tag, 36, 16, (50, 40, 35))
        region("boot_b_" + tag, 36, 16, (35, 28, 25))
        for extra, w, h, col in (("shoulder", 22, 18, trim), ("belt", 52, 8, (60, 45, 30)), ("collar", 30, 10, trim),
                                 ("pack", 20, 50, (90, 90, 80)), ("elbow", 12, 12, trim), ("knee", 14, 14, trim),
                                 ("cuff", 16, 8, trim), ("toe", 10, 10, (30, 25, 20)), ("chest", 30, 24, trim)):
            region(extra + "_" + tag, w, h, col)
    region("neck", 16, 18, SKIN)
    for tag, hair in (("300", (60, 40, 30)), ("301", (200, 150, 60))):
        region("face_" + tag, 58, 62, SKIN, pattern="round")
        paint("face_" + tag, 36, 24, 6, 8, (30, 30, 40))   # eye, facing right
        paint("face_" + tag, 44, 44, 8, 3, (150, 80, 70))  # mouth
        region("eye_att_" + tag, 10, 4, (30, 30, 40))
        region("eye_dmg_" + tag, 10, 10, (220, 220, 230))
        region("hair_" + tag, 64, 28, hair)
        lock = HAIR_CHAINS[tag]
        region("hairlock_" + tag, lock["width"], lock["length"], hair, pattern="strand")
    region("goggles", 40, 14, (200, 180, 40))
    region("helmet", 72, 78, (120, 130, 140), pattern="round")
    paint("helmet", 40, 30, 26, 12, (40, 200, 220))
    region("mask", 30, 26, (230, 230, 230))
    region("blade", 12, 112, (210, 215, 225))
    region("hilt", 26, 8, (140, 110, 40))
    region("katana", 8, 120, (230, 230, 240))
    region("gun", 52, 18, (60, 60, 70))
    paint("gun", 6, 12, 10, 6, (90, 70, 50))
    region("gun2", 60, 22, (80, 90, 60))
    region("exceed", 40, 60, (120, 220, 200))
    # The test enemy: a crawler with a shell, an eye and four legs.
    region("shell", 120, 70, (90, 150, 60), pattern="round")
    region("eye", 20, 20, (240, 60, 40), pattern="round")
    region("crawleg", 12, 56, (60, 100, 40))
    region("shadow", 100, 24, (0, 0, 0), pattern="ellipse")
    # Last, so the regions above keep their places in the texture.
    region("tassel", SWORD_CHAIN["width"], SWORD_CHAIN["length"], (190, 40, 40), pattern="strand")
    region("strap", GUN_CHAIN["width"], GUN_CHAIN["length"], (70, 50, 40), pattern="strand")
    region("saw", 16, 104, (190, 190, 170))
    region("knife", 10, 60, (220, 220, 230))
    region("axe", 30, 96, (150, 140, 130))
    region("bellows", 14, 120, (200, 160, 120))
    region("sonicblade", 12, 116, (160, 220, 250))
    # Packed last so the pictures above keep their places.
    region("star", 40, 40, (170, 180, 200), pattern="round")
    region("longblade", 14, 118, (205, 185, 120))
    # Light wood on a dark rim, so the bow reads against the uniforms and the field.
    region("bowlimb", 30, 120, (225, 170, 80), rim=(90, 50, 20), pattern="bow")


# The body's draw priorities: back limbs (the character's left) behind the torso, front ones over it.
BACK, MID, FRONT = 1, 4, 7


def make_body(tag):
    p = Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -142), "hip_" + tag, (-24, -12), MID, tag=tag)
    p.node("hipplate", "hip", (10, 4), "hipplate_" + tag, (-20, -8), MID + 1, tag=tag)
    p.node("body", "hip", (0, -6), "torso_" + tag, (-26, -100), MID, tag=tag)
    p.node("chest", "body", (6, -80), "chest_" + tag, (-15, -4), MID + 1, tag=tag)
    p.node("belt", "body", (0, -6), "belt_" + tag, (-26, -4), MID + 1, tag=tag)
    p.node("collar", "body", (0, -100), "collar_" + tag, (-15, -4), MID + 1, tag=tag)
    p.node("backpack", "body", (-30, -70), "pack_" + tag, (-10, 0), BACK - 1, tag=tag)
    p.node("exceed", "body", (-30, -60))
    p.node("neck", "body", (0, -98), "neck", (-8, -16), MID - 1, tag=tag)
    p.node("head", "neck", (0, -12))
    p.node("headacse1", "neck", (4, -44))
    p.node("headacse2", "neck", (10, -30))
    for side, x, prw, b in (("l", -12, BACK, "_b"), ("r", 14, FRONT, "")):
        p.node(side + "_shoulder", "body", (x, -96), "shoulder_" + tag, (-11, -6), prw + 1, tag=tag)
        p.node(side + "_arm", "body", (x, -92), "uparm" + b + "_" + tag, (-9, -4), prw, tag=tag)
        p.node(side + "_elbow", side + "_arm", (0, 46), "elbow_" + tag, (-6, -6), prw + 1, tag=tag)
        p.node(side + "_hand", side + "_arm", (0, 46), "forearm" + b + "_" + tag, (-8, -2), prw, tag=tag)
        p.node(side + "_cuff", side + "_hand", (0, 6), "cuff_" + tag, (-8, -4), prw + 1, tag=tag)
        p.node(side + "_weapon", side + "_hand", (0, 42))
        p.node(side + "_thight", "hip", (x * 0.6, 8), "thigh" + b + "_" + tag, (-11, -4), prw - 1, tag=tag)
        p.node(side + "_knee", side + "_thight", (2, 58), "knee_" + tag, (-7, -7), prw, tag=tag)
        p.node(side + "_leg", side + "_thight", (0, 60), "shin" + b + "_" + tag, (-10, -2), prw - 1, tag=tag)
        p.node(side + "_shin", side + "_leg", (0, 30))
        p.node(side + "_foot", side + "_leg", (0, 58), "boot" + b + "_" + tag, (-12, -6), prw - 1, tag=tag)
        p.node(side + "_toe", side + "_foot", (20, 0), "toe_" + tag, (0, -6), prw, tag=tag)
        p.node(side + "_waistweapon", "hip", (x, 0))
    assert len(p.nodes) == 40, len(p.nodes)
    return p


def limb_swing(amp, length, phase=0.0, steps=4):
    """Keys of a swing of +-amp degrees over length ticks, ending where it began."""
    import math
    keys = []
    for i in range(steps + 1):
        t = round(length * i / steps, 3)
        keys.append((t, (0, 0), round(amp * math.sin(2 * math.pi * (i / steps + phase)), 3)))
    return keys


def hold(length, rz=0.0, d=(0, 0)):
    return [(0, d, rz), (length, d, rz)]


def make_motion(body, weapon_set="gunsword"):
    """Every clip of a weapon set's motion set; all nodes keep their layout unless a track says otherwise."""
    m = Puppet()
    m.nodes = body.nodes  # the keyframes copy each node's layout settings
    walk = lambda L, a: {"l_thight": limb_swing(a, L), "r_thight": limb_swing(a, L, 0.5),
                         "l_arm": limb_swing(a * 0.8, L, 0.5), "r_arm": limb_swing(a * 0.8, L),
                         "l_leg": limb_swing(a * 0.5, L, 0.25), "r_leg": limb_swing(a * 0.5, L, 0.75),
                         "hip": [(0, (0, 0), 0), (L / 2, (0, -4), 0), (L, (0, 0), 0)]}
    breathe = {"body": [(0, (0, 0), 0), (40, (0, -2), -1), (80, (0, 0), 0)],
               "l_arm": [(0, (0, 0), 6), (40, (0, 0), 8), (80, (0, 0), 6)],
               "r_arm": [(0, (0, 0), -6), (40, (0, 0), -8), (80, (0, 0), -6)],
               "r_hand": hold(80, -20), "l_hand": hold(80, -15)}
    m.anim("stand", 80, breathe)
    m.anim("walk", 48, walk(48, 22))
    m.anim("run_start", 10, {"body": hold(10, 10), **{k: v for k, v in walk(10, 18).items() if k != "hip"}})
    m.anim("run", 32, {"body": hold(32, 12), **walk(32, 38)})
    m.anim("run_end", 16, {"body": [(0, (0, 0), 10), (16, (0, 0), 0)], "l_thight": hold(16, 15), "r_thight": hold(16, -15)})
    m.anim("dash", 24, {"body": hold(24, 20), **walk(24, 45)})
    m.anim("dash_end", 20, {"body": [(0, (0, 0), 20), (20, (0, 0), 0)], "l_thight": hold(20, 25), "r_thight": hold(20, -25)})
    m.anim("back", 48, {"body": hold(48, -6), **walk(48, -18)})
    # The turn's root ends turned round: the next clip folds its yaw into the character.
    m.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)], "body": [(0, (0, 0), 0), (6, (0, 0), -10), (12, (0, 0), 0)]})
    crouch = {"hip": [(0, (0, 0), 0), (6, (0, 14), 0)], "l_thight": [(0, (0, 0), 0), (6, (0, 0), 40)],
              "r_thight": [(0, (0, 0), 0), (6, (0, 0), 30)], "l_leg": [(0, (0, 0), 0), (6, (0, 0), -60)],
              "r_leg": [(0, (0, 0), 0), (6, (0, 0), -50)]}
    m.anim("jumpsit", 6, crouch)
    m.anim("fjumpsit", 6, crouch)
    tuck = {"l_thight": hold(24, 50), "r_thight": hold(24, 35), "l_leg": hold(24, -70), "r_leg": hold(24, -60),
            "l_arm": hold(24, 40), "r_arm": hold(24, 30)}
    # In the air the character's position is the middle of its capsule, FOOT_OFFSET (1.35) above
    # the feet: the airborne clips hold the figure that far down on the "y" node (the root "move"
    # would be folded into the position at the next clip).
    air = lambda L: {"y": hold(L, 0, (0, round(1.35 / BASE_SCALE, 3)))}
    m.anim("jump", 24, {**tuck, **air(24)})
    m.anim("fjump", 24, {**tuck, **air(24), "body": [(0, (0, 0), 0), (24, (0, 0), 360)]})
    m.anim("fall", 30, {"l_arm": limb_swing(10, 30, 0, 2), "r_arm": limb_swing(10, 30, 0.5, 2),
                        "l_thight": hold(30, 15), "r_thight": hold(30, -10), **air(30)})
    m.anim("takeon", 12, {"hip": [(0, (0, 16), 0), (12, (0, 0), 0)], "l_thight": [(0, (0, 0), 40), (12, (0, 0), 0)],
                          "r_thight": [(0, (0, 0), 30), (12, (0, 0), 0)], "l_leg": [(0, (0, 0), -60), (12, (0, 0), 0)],
                          "r_leg": [(0, (0, 0), -50), (12, (0, 0), 0)]})
    m.anim("runfall", 20, {"body": hold(20, 15), "l_arm": hold(20, -40), "r_arm": hold(20, 50), **air(20)})
    m.anim("sliding", 30, {"hip": hold(30, 0, (0, 40)), "body": hold(30, -30), "r_thight": hold(30, 80), "l_thight": hold(30, 60)})
    m.anim("boost", 8, {"body": hold(8, 25)})
    m.anim("boost_1", 20, {"body": hold(20, 30), "l_arm": hold(20, -60), "r_arm": hold(20, -50)})
    m.anim("backstep", 10, {"body": hold(10, -15)})
    m.anim("backstep_1", 14, {"body": [(0, (0, 0), -15), (14, (0, 0), 0)]})
    guard = {"r_arm": hold(16, -70), "r_hand": hold(16, -60), "l_arm": hold(16, -50)}
    for name, L in (("guard", 8), ("guard_1", 16), ("guard_2", 10), ("guard_3", 12), ("shotguard", 8), ("shotguard_1", 16)):
        m.anim(name, L, {k: [(0, (0, 0), v[0][2]), (L, (0, 0), v[0][2])] for k, v in guard.items()})
    m.anim("reflect", 10, {"r_arm": [(0, (0, 0), 0), (10, (0, 0), -110)]})
    m.anim("reflect_1", 18, {"r_arm": [(0, (0, 0), -110), (18, (0, 0), 0)]})
    m.anim("weaponchange_start", 12, {"r_arm": [(0, (0, 0), 0), (12, (0, 0), 160)]})
    m.anim("weaponchange_end", 12, {"r_arm": [(0, (0, 0), 160), (12, (0, 0), 0)]})
    m.anim("attack1", 24, {"r_arm": [(0, (0, 0), 0), (6, (0, 0), 150), (14, (0, 0), -60), (24, (0, 0), 0)],
                           "body": [(0, (0, 0), 0), (8, (0, 0), -10), (16, (0, 0), 12), (24, (0, 0), 0)]})
    strike_clips(m, air)
    gun_clips(m)
    dual_shot_clips(m, air)
    set_clips(m, air, weapon_set)
    m.anim("damage", 20, {"body": [(0, (0, 0), 0), (4, (0, 0), -18), (20, (0, 0), 0)], "neck": [(0, (0, 0), 0), (4, (0, 0), -10), (20, (0, 0), 0)]})
    m.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 110), -90), (40, (0, 120), -90)]})
    m.anim("wakeup", 30, {"hip": [(0, (0, 120), -90), (30, (0, 0), 0)]})
    m.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 120), -90), (60, (0, 120), -90)]})
    m.anim("bdamage", 20, {"body": [(0, (0, 0), 0), (4, (0, 0), 16), (20, (0, 0), 0)], "neck": [(0, (0, 0), 0), (4, (0, 0), 8), (20, (0, 0), 0)]})
    m.anim("fdamage", 30, {**air(30), "body": [(0, (0, 0), 0), (8, (0, 0), -25), (30, (0, 0), -15)],
                           "l_thight": hold(30, 30), "r_thight": hold(30, 10), "l_arm": hold(30, 60), "r_arm": hold(30, 40)})
    # The bounce lies flat, its capsule 0.31 above the floor.
    m.anim("downbound", 20, {"y": hold(20, 0, (0, round(0.31 / BASE_SCALE, 3))), "hip": hold(20, -90, (0, 110))})
    m.anim("ukemi", 20, {**air(20), "body": [(0, (0, 0), 0), (20, (0, 0), -360)], **{k: hold(20, v[0][2]) for k, v in tuck.items()}})
    exceed_clips(m, air)
    defence_clips(m, air, tuck, crouch)
    return m


# Exceed mode and the finishers: (length, airborne). The lengths decide every timing that waits for
# a clip's end: "exceed" is 42 so the crystal break meets its blade 3 ticks before the break either
# way, "destroyattack1" ends before its level-2 tick 156, "destroyattack3" runs well past tick 41.
EXCEED_CLIPS = {
    "exceed": (42, False), "fexceed": (42, True), "exceedcharge": (20, False), "exceedcharge_1": (30, False),
    "exceedcharge_2": (20, False), "exceed2": (80, False), "fexceed2": (80, True),
    "exceedattack": (50, False), "fexceedattack": (50, True), "exceedattack_end": (30, False),
    "fexceedattack_end": (30, True), "exceed_snake": (20, True), "exceed_snake_1": (20, True),
    "crystalbreak": (70, False),
    "destroyattack1": (140, False), "destroyattack2": (120, False), "destroyattack3": (90, True),
    "destroyattack4": (150, False), "destroyattack5": (150, False), "destroyattack6": (100, False),
    "destroyattack7": (100, False), "destroyattack8": (140, False), "destroyattack9": (40, False),
    "destroyattack9_1": (100, True), "destroyattack9_2": (30, False), "destroyattack10": (80, True),
    "destroyattack11": (60, False), "destroyattack11_1": (40, True), "destroyattack11_2": (30, False),
    "destroyattack12": (100, False),
    "destroyattack15": (110, False), "destroyattack15_1": (30, False), "destroyattack16": (150, False),
    "destroyattack16_1": (300, True), "destroyattack16_2": (40, False), "destroyattack17": (20, True),
    "destroyattack17_1": (10, True), "destroyattack17_2": (20, True), "destroyattack18": (40, False),
    "destroyattack18_1": (80, True), "destroyattack19": (90, False), "destroyattack19_1": (100, True),
    "destroyattack19_2": (30, True), "destroyattack19_3": (40, False), "destroyattack20": (400, False),
    "destroyattack20_2": (110, False), "destroyattack20_2_1": (30, True), "destroyattack21": (80, False),
    "destroyattack21_1": (30, True), "destroyattack21_2": (40, False), "destroyattack22": (40, True),
    "destroyattack22_1": (300, False), "destroyattack22_2": (60, False), "destroyattack23": (420, False),
    "destroyattack24": (80, False), "destroyattack24_1": (260, True), "destroyattack24_2": (40, False),
    "exceeddestroy": (150, False), "fexceeddestroy": (150, True), "exceeddestroydamage": (120, False),
}


def exceed_clips(m, air):
    """A wind-up, a cut of the right arm and a recovery over each clip's length."""
    for name, (length, airborne) in EXCEED_CLIPS.items():
        a, b = round(length * 0.3, 3), round(length * 0.6, 3)
        tracks = {"r_arm": [(0, (0, 0), 0), (a, (0, 0), 150), (b, (0, 0), -80), (length, (0, 0), 0)],
                  "body": [(0, (0, 0), 0), (a, (0, 0), -12), (b, (0, 0), 18), (length, (0, 0), 0)],
                  "l_arm": [(0, (0, 0), 0), (a, (0, 0), -40), (length, (0, 0), 0)]}
        if name.startswith("exceeddestroydamage"):
            tracks = {"body": [(0, (0, 0), 0), (10, (0, 0), -20), (length, (0, 0), -30)]}
        if airborne:
            tracks.update(air(length))
        m.anim(name, length, tracks)


def defence_clips(m, air, tuck, crouch):
    """The hard landing, the throws, the scripted flights, the opening pose and the event poses."""
    m.anim("takeon2", 24, {"hip": [(0, (0, 30), 0), (16, (0, 30), 0), (24, (0, 0), 0)],
                           "l_thight": [(0, (0, 0), 70), (24, (0, 0), 0)], "r_thight": [(0, (0, 0), 60), (24, (0, 0), 0)],
                           "l_leg": [(0, (0, 0), -100), (24, (0, 0), 0)], "r_leg": [(0, (0, 0), -90), (24, (0, 0), 0)]})
    # The ground throw lifts at 10 and slams at 38; the air throw swings over and lets go at 39.
    m.anim("throw1", 56, {"r_arm": [(0, (0, 0), 0), (10, (0, 0), 120), (38, (0, 0), -80), (56, (0, 0), 0)],
                          "l_arm": [(0, (0, 0), 0), (10, (0, 0), 100), (38, (0, 0), -60), (56, (0, 0), 0)],
                          "body": [(0, (0, 0), 0), (10, (0, 0), -15), (38, (0, 0), 25), (56, (0, 0), 0)]})
    m.anim("throw2", 48, {**air(48), "r_arm": [(0, (0, 0), 0), (20, (0, 0), 160), (39, (0, 0), -60), (48, (0, 0), 0)],
                          "body": [(0, (0, 0), 0), (39, (0, 0), 30), (48, (0, 0), 0)]})
    # The gravity turn: a rise of 32 ticks, the roll (up to 15 frames), then the settle.
    m.anim("gravitychange", 60, {**air(60), **{k: hold(60, v[0][2]) for k, v in tuck.items()}})
    m.anim("automove", 40, {**air(40), **crouch, "body": hold(40, 20)})
    m.anim("automove_1", 20, {**air(20), "body": [(0, (0, 0), 20), (20, (0, 0), 0)]})
    m.anim("automove_float", 30, {**air(30), "l_arm": hold(30, 70), "r_arm": hold(30, 60)})
    m.anim("automove_float_1", 30, {**air(30), "l_arm": limb_swing(15, 30), "r_arm": limb_swing(15, 30, 0.5)})
    # Long enough for every weapon set's pose: the shuriken closes at 145, the bow at 117.
    m.anim("startup1", 160, {"r_arm": [(0, (0, 0), 0), (40, (0, 0), 150), (120, (0, 0), 150), (160, (0, 0), 0)],
                             "body": [(0, (0, 0), 0), (40, (0, 0), -10), (160, (0, 0), 0)]})
    m.anim("event1", 40, {**air(40), **{k: hold(40, v[0][2]) for k, v in tuck.items()}})
    m.anim("event2", 40, {**air(40), "body": hold(40, 40)})
    for name, L in (("event3", 60), ("event4", 40), ("event5", 60), ("event6", 240)):
        m.anim(name, L, {"body": [(0, (0, 0), 0), (L / 2, (0, 0), -8), (L, (0, 0), 0)],
                         "r_arm": [(0, (0, 0), 0), (L / 2, (0, 0), 40), (L, (0, 0), 0)]})
    m.anim("event7", 30, {**air(30), **{k: hold(30, v[0][2]) for k, v in tuck.items()}})
    m.anim("event7_1", 20, {**crouch, "hip": [(0, (0, 30), 0), (20, (0, 0), 0)]})
    m.anim("event8", 24, {**tuck, **air(24)})
    m.anim("event9", 40, {"body": [(0, (0, 0), 20), (20, (0, 0), 25), (40, (0, 0), 20)], "neck": hold(40, 30),
                          "l_arm": hold(40, -30), "r_arm": hold(40, -30)})


# The hair chain of each head: three links down from the back of the hair, drawn as one ribbon
# of the lock picture through the links (the first node carries the picture, the others are empty).
HAIR_CHAINS = {
    "300": {"width": 14, "length": 44, "spacing": 18, "at": (-28, 2)},
    "301": {"width": 18, "length": 64, "spacing": 26, "at": (-30, 4)},
}
HAIR_LINKS = 3


# The heads character creation offers, eight a sex: 100-107 for sex 1 and 300-307 for sex 2, in
# the order of its head pictures, with their skin and hair colours (tools/screenart/charamakemenu.py
# draws the pictures from the same lists). 300 and 301 are the two heads the other characters wear
# too, and keep their look; the others differ by the hair's cut and colour.
LOOK_SKIN = [(236, 196, 160), (220, 170, 130), (190, 140, 100), (150, 100, 70)]
LOOK_HAIR = [(40, 30, 25), (120, 70, 30), (200, 170, 90), (90, 90, 100), (160, 40, 30), (30, 40, 90),
             (230, 230, 230), (70, 120, 60)]
# hair cuts: the cap's width and height in pixels and its outline
CUTS = ["crop", "spikes", "bowl", "flattop", "swept", "ridge", "round", "bangs"]
CUT_SIZE = {"crop": (64, 24), "spikes": (66, 38), "bowl": (68, 40), "flattop": (62, 40), "swept": (72, 34),
            "ridge": (64, 42), "round": (84, 54), "bangs": (68, 46)}
NEW_HEADS = ["%d" % (100 + n) for n in range(8)] + ["%d" % (300 + n) for n in range(2, 8)]
for _t in NEW_HEADS:
    _n, _sex = int(_t) % 100, 1 if _t.startswith("1") else 2
    # sex 2 wears the longer lock; the lock's length also follows the cut
    HAIR_CHAINS[_t] = ({"width": 12, "length": 22 + 4 * (_n % 3), "spacing": 10, "at": (-28, 0)} if _sex == 1 else
                       {"width": 16 + 2 * (_n % 2), "length": 52 + 8 * (_n % 3), "spacing": 20 + 3 * (_n % 3),
                        "at": (-30, 4)})


def cut_mask(cut, w, h, x, y):
    """True where the hair covers pixel (x, y) of a w x h cap (y down, the face looks to +x)."""
    u, v = (x + 0.5) / w, (y + 0.5) / h
    dx = (u - 0.5) * 2.0
    dome = dx * dx + ((v - 1.0) / 1.0) ** 2 <= 1.0  # the upper half of an ellipse on the bottom edge
    if cut == "crop":
        return dome
    if cut == "spikes":
        tooth = abs(((u * 5.0) % 1.0) - 0.5) * 2.0  # 0 at a spike's tip, 1 between two
        return dx * dx + ((v - 1.0) / 0.72) ** 2 <= 1.0 or (v > 0.05 + 0.3 * tooth and abs(dx) < 0.9 and v < 0.5)
    if cut == "bowl":
        return dome and not (u > 0.72 and v > 0.78)
    if cut == "flattop":
        return v > 0.08 and abs(dx) < 0.92 - 0.25 * max(0.0, v - 0.75) * 4.0
    if cut == "swept":
        # swept forward to a point over the brow
        return dx * dx + ((v - 1.0) / 0.8) ** 2 <= 1.0 or (u > 0.6 and v > 0.35 and v < 1.0 - (u - 0.6) * 1.5)
    if cut == "ridge":
        return (abs(dx) < 0.22 and v > 0.02) or dx * dx + ((v - 1.0) / 0.45) ** 2 <= 1.0
    if cut == "round":
        return (dx * dx + ((v - 0.62) / 0.62) ** 2 <= 1.0) and not (u > 0.66 and v > 0.72)
    if cut == "bangs":
        return dome or (v > 0.5 and u > 0.25 and u < 0.95 and ((u * 6.0) % 1.0) < 0.8)
    return dome


def paint_head_regions():
    """The new heads' regions, packed after every other region so the older ones keep their place:
    a face per skin tone and a cap and a lock per head."""
    for i, skin in enumerate(LOOK_SKIN):
        name = "face_tone%d" % i
        region(name, 58, 62, skin, pattern="round")
        paint(name, 36, 24, 6, 8, (30, 30, 40))
        paint(name, 44, 44, 8, 3, (150, 80, 70))
    for tag in NEW_HEADS:
        n, sex = int(tag) % 100, 1 if tag.startswith("1") else 2
        hair = LOOK_HAIR[n]
        cut = CUTS[n]
        w, h = CUT_SIZE[cut]
        if sex == 2:
            h += 26
        name = region("hair_" + tag, w, h, hair)
        x0, y0, _, _ = REGIONS[name]
        rim = tuple(max(0, c - 70) for c in hair)
        # the cap fills its cut's height at the top; sex 2's hair falls below it down the back
        cap_h = CUT_SIZE[cut][1]
        for y in range(h):
            for x in range(w):
                inside = y < cap_h and cut_mask(cut, w, cap_h, x, y)
                if sex == 2 and (x + 0.5) / w < 0.3:
                    inside = True
                if not inside:
                    PIXELS[y0 + y][x0 + x] = (0, 0, 0, 0)
                    continue
                edge = any(not (0 <= x + ox < w and 0 <= y + oy < h) for ox, oy in ((-2, 0), (2, 0), (0, -2), (0, 2)))
                PIXELS[y0 + y][x0 + x] = (rim if edge else hair) + (255,)
        lock = HAIR_CHAINS[tag]
        region("hairlock_" + tag, lock["width"], lock["length"], hair, pattern="strand")


def make_head(tag):
    p = Puppet()
    if tag in NEW_HEADS:
        n, sex = int(tag) % 100, 1 if tag.startswith("1") else 2
        cut = CUTS[n]
        w, h = CUT_SIZE[cut]
        p.node("head", None, (0, 0), "face_tone%d" % (n % 4), (-29, -58), 5)
        p.node("eye", "head", (10, -30))
        # the cap's bottom edge sits where the two first heads' does (32 above the head's origin)
        p.node("hair", "head", (0, -50), "hair_" + tag, (-w / 2 - 2, 18 - h), 6)
    else:
        p.node("head", None, (0, 0), "face_" + tag, (-29, -58), 5)
        p.node("eye", "head", (10, -30))
        p.node("hair", "head", (0, -50), "hair_" + tag, (-34, -10), 6)
    chain = HAIR_CHAINS[tag]
    lock = "hairlock_" + tag
    p.node("hair_0", "hair", chain["at"], lock, (-chain["width"] / 2, 0), 4)
    for i in range(1, HAIR_LINKS):
        p.node("hair_0_%d" % i, "hair_0" if i == 1 else "hair_0_%d" % (i - 1), (-3, chain["spacing"]))
    p.node("eye_att", "eye", (0, 0))
    p.node("eye_dmg", "eye", (0, 0))
    p.anim("idol", 120, {"head": [(0, (0, 0), 0), (60, (0, 0), 2), (120, (0, 0), 0)]})
    p.anim("attack", 40, {"head": [(0, (0, 0), -4), (40, (0, 0), -4)]})
    p.anim("damage", 30, {"head": [(0, (0, 0), 8), (15, (0, 0), 10), (30, (0, 0), 8)]})
    p.save("head_%s.json" % tag)


def chain_cubes(root, links, length, top):
    """The physics cubes of a chain, children of its part's object: small boxes on the
    hair-physics layer (they meet only the field), each hanging one link below the one before by
    a ball joint. Link 0 is the anchor the character moves to its node every step: its position is
    frozen, so the links' pull gives it no speed that the next move would keep."""
    cubes = []
    for i in range(links):
        name = root if i == 0 else "%s_%d" % (root, i)
        frozen = ["freezeRotationX", "freezeRotationY"]
        if i == 0:
            frozen = ["freezePositionX", "freezePositionY", "freezePositionZ"] + frozen + ["freezeRotationZ"]
        comps = [{"type": "BoxCollider", "size": [0.04, 0.04, 0.04]},
                 {"type": "RigidBody", "mass": 0.02, "drag": 0.6, "angularDrag": 0.6, "useGravity": i > 0,
                  "constraints": frozen}]
        if i > 0:
            comps.append({"type": "Joint", "kind": "ball",
                          "connectedBody": root if i == 1 else "%s_%d" % (root, i - 1),
                          "anchor": [0, length / 2, 0], "connectedAnchor": [0, -length / 2, 0]})
        cubes.append({"name": name, "layer": 12, "position": [top[0], top[1] - length * i, 0], "components": comps})
    return cubes


def hair_cubes(tag):
    return chain_cubes("hairCube_0", HAIR_LINKS, HAIR_CHAINS[tag]["spacing"] * BASE_SCALE, (-0.16, 1.75))


# The tassel of the gladius: a chain of three links hanging from the pommel, drawn as one ribbon of
# the tassel picture (nodes chain_0, chain_0_1, chain_0_2, last in the node list).
SWORD_CHAIN = {"width": 10, "length": 42, "spacing": 16}
SWORD_LINKS = 3


def sword_chain_cubes():
    return chain_cubes("chainCube_0", SWORD_LINKS, SWORD_CHAIN["spacing"] * BASE_SCALE, (0.0, 1.0))


# The strikes of the gun-and-sword set: (length, keys of the right arm, keys of the body lean).
# A swing is the arm (and the blade it holds) turned over the clip: positive turns back over the
# shoulder, negative forward; the cut passes through its attack window.
ARM_FWD = -90
STRIKES = {
    # overhead cut, window 10..13
    "attack1": None,  # kept as first made, below
    # rising cut, window 12..16
    "attack2": (28, [(0, -40), (8, -50), (12, 40), (16, 160), (28, 0)], [(0, 4), (12, -8), (28, 0)]),
    # heavy downward cut, window 9..14
    "attack3": (26, [(0, 0), (6, 170), (9, 120), (14, -70), (26, 0)], [(0, 0), (6, -10), (14, 16), (26, 0)]),
    # thrusts, window 12..14
    "attack4": (24, [(0, 0), (6, 40), (12, ARM_FWD), (18, ARM_FWD), (24, 0)], [(0, 0), (6, -6), (12, 20), (24, 0)]),
    "attack5": (24, [(0, 0), (6, 30), (12, ARM_FWD), (18, ARM_FWD), (24, 0)], [(0, 0), (12, 16), (24, 0)]),
    "attack6": (24, [(0, 0), (6, 50), (12, ARM_FWD), (18, ARM_FWD), (24, 0)], [(0, 0), (12, 24), (24, 0)]),
    # the finishing lunge, window 16..20
    "attack7": (40, [(0, 0), (10, 60), (16, ARM_FWD), (28, ARM_FWD), (40, 0)], [(0, 0), (10, -10), (16, 30), (28, 24), (40, 0)]),
    # the cut out of a dash, window 6..10
    "dashattack": (24, [(0, 120), (6, 60), (10, -80), (24, 0)], [(0, 20), (10, 26), (24, 0)]),
}
# Air strikes (window 8..11, or 6..9 for the second) and the launchers and plunges.
AIR_STRIKES = {
    "fattack1": (20, [(0, 0), (5, 150), (11, -60), (20, -20)]),
    "fattack2": (18, [(0, -40), (4, -50), (9, 160), (18, 60)]),
    "fattack3": (20, [(0, 0), (5, 40), (8, ARM_FWD), (14, ARM_FWD), (20, -30)]),
    "fattack4": (20, [(0, 0), (5, 150), (11, -60), (20, -20)]),
    "fattack5": (20, [(0, -40), (5, -50), (11, 160), (20, 60)]),
    "fattack6": (20, [(0, 0), (5, 40), (8, ARM_FWD), (14, ARM_FWD), (20, -30)]),
    "upattack1_1": (24, [(0, -60), (6, 170), (24, 150)]),
    "fupattack1": (60, [(0, -60), (10, -70), (15, 60), (19, 170), (40, 150), (60, 60)]),
    "downattack1_1": (30, [(0, 0), (10, 150), (30, 170)]),
    "fdownattack1": (26, [(0, 0), (14, 160), (21, -120), (26, -120)]),
    "fdownattack1_1": (10, [(0, -120), (10, -120)]),
    "attackskill2_1": (30, [(0, -90), (8, 90), (16, 270), (24, 450), (30, 360)]),
}
GROUND_STRIKES = {
    "upattack1": (16, [(0, 0), (6, -60), (10, -40), (16, -60)]),
    "downattack1": (10, [(0, 0), (10, 40)]),
    "downattack1_2": (20, [(0, 170), (3, -120), (20, 0)]),
    "fdownattack1_2": (20, [(0, -120), (20, 0)]),
    "attackskill2_0": (14, [(0, 0), (10, -70), (14, -90)]),
}


# The weapon sets, each with a motion set of its own: the file name's ending by set.
WEAPON_SETS = [("gunsword", ""), ("dualsword", "_dualsword"), ("longsword", "_longsword"),
               ("dualwield", "_dualwield"), ("bow", "_bow"), ("shuriken", "_shuriken")]

# The attack skills 3 and 4 of every set: the flurry (windows to 74, SPCANCEL at 75) and the dive
# kick (the dive at 18, window 21..26, then held until the landing).
SKILL_CLIPS = {
    "attackskill3": (84, [(0, 0), (13, 150), (16, -60), (23, 150), (26, -60), (33, 150), (36, -60), (43, 150),
                          (46, -60), (53, 150), (56, -60), (70, 60), (72, ARM_FWD), (84, 0)]),
}
AIR_SKILL_CLIPS = {
    "attackskill4_0": (30, [(0, 60), (18, ARM_FWD), (30, ARM_FWD)]),
}
LANDING_SKILL_CLIPS = {"attackskill4_1": (20, [(0, ARM_FWD), (20, 0)])}

# Per set: (ground strikes, air strikes, landings), each name -> (length, right-arm keys).
SET_CLIPS = {
    # The dual swords' leap: the cut (window 12..15), then the leap clip.
    "dualsword": ({"attack4": (12, [(0, 0), (6, 150), (12, -60)])},
                  {"attack4_1": (30, [(0, -60), (15, 170), (30, 150)])}, {}),
    # The long sword: slower, heavier cuts; every window and fire tick falls inside its clip.
    "longsword": ({"attack1": (44, [(0, 0), (17, 170), (25, 120), (29, -70), (44, 0)]),
                   "attack2": (32, [(0, -40), (12, -50), (16, 40), (19, 160), (32, 0)]),
                   "attack3": (40, [(0, 0), (18, 170), (23, 120), (27, -80), (40, 0)]),
                   "upattack1": (12, [(0, 0), (12, -60)]),
                   "downattack1": (50, [(0, 0), (19, 170), (21, -70), (30, -60), (37, 170), (39, -70), (50, 0)]),
                   "attackskill1": (30, [(0, 0), (10, 160), (13, -80), (30, 0)]),
                   "attackskill2": (160, [(0, 0), (49, 0)] + [(49 + 6 * i, 180 * (i % 2)) for i in range(1, 18)] +
                                    [(160, 0)]),
                   "dashattack": (14, [(0, 120), (6, 60), (10, -80), (14, -80)]),
                   "dashattack_1": (16, [(0, -80), (16, 0)])},
                  {"upattack1_1": (24, [(0, -60), (6, 170), (24, 150)]),
                   "upattack1_2": (20, [(0, 150), (20, 170)]),
                   "fattack1": (36, [(0, 0), (16, 150), (27, 120), (30, -60), (36, -20)]),
                   "fattack2": (28, [(0, -40), (12, -50), (16, 160), (20, 60), (28, 60)]),
                   "fattack3": (30, [(0, 0), (17, 150), (24, ARM_FWD), (30, ARM_FWD)]),
                   "fdownattack1": (46, [(0, 0), (19, 160), (22, -120), (30, -60), (37, 160), (40, -120), (46, -120)])},
                  {"upattack1_3": (30, [(0, 170), (3, -120), (30, 0)]),
                   "fattack3_1": (20, [(0, ARM_FWD), (20, 0)])}),
    # The bow's kicks (windows 9..12 to 13..17), the launching and falling kicks, the rising kick,
    # the arrow jump (take-off, a looping rise, the dive, the landing) and the flying kick.
    "bow": ({"attack1": (20, [(0, 0), (9, -40), (12, -60), (20, 0)]),
             "attack2": (24, [(0, 0), (13, -40), (17, -60), (24, 0)]),
             "attack3": (24, [(0, 0), (13, -50), (17, -70), (24, 0)]),
             "attack4": (22, [(0, 0), (10, -30), (19, -60), (22, -60)]),
             "upattack1": (16, [(0, 0), (11, -40), (16, -60)]),
             "downattack1": (8, [(0, 0), (8, -30)])},
            {"attack4_1": (30, [(0, -60), (30, -20)]),
             "attack5": (24, [(0, -20), (16, -70), (24, -70)]),
             "upattack1_1": (30, [(0, -60), (15, 60), (30, 0)]),
             "fupattack1": (14, [(0, 0), (11, -40), (14, -60)]),
             "downattack1_1": (20, [(0, 0), (10, 60), (20, 0)]),
             "downattack1_2": (20, [(0, 160), (20, 170)]),
             "fattack1": (16, [(0, 0), (9, -40), (16, -20)]),
             "fattack2": (16, [(0, 0), (9, -50), (16, -20)]),
             "fattack3": (16, [(0, 0), (9, -60), (16, -20)]),
             "fdownattack1": (20, [(0, 0), (15, -60), (20, -70)]),
             "fdownattack1_1": (20, [(0, -70), (20, -70)])},
            {"attack5_1": (20, [(0, -70), (20, 0)]),
             "downattack1_3": (16, [(0, 170), (16, 0)]),
             "fdownattack1_2": (16, [(0, -70), (16, 0)])}),
    # The shuriken: three swings (windows 10..13, 12..16, 9..14), the spin and its turns, the lunge
    # (its dash at 12, the follow-through from 28), the rising slash (up past tick 26), the
    # launcher (wider cancels from 50), the flying spin's loop and the dash attack; its raise, hold,
    # throw, hop and skill clips.
    "shuriken": ({"attack1": (22, [(0, 0), (8, 150), (13, -60), (22, 0)]),
                  "attack2": (24, [(0, -40), (10, -50), (14, 150), (24, 0)]),
                  "attack3": (24, [(0, 0), (9, 160), (14, -70), (24, 0)]),
                  "attack4": (24, [(0, 0), (12, ARM_FWD), (24, ARM_FWD)]),
                  "attack4_0": (12, [(0, ARM_FWD), (6, ARM_FWD + 10), (12, ARM_FWD)]),
                  "attack4_1": (16, [(0, ARM_FWD), (16, 0)]),
                  "upattack1": (14, [(0, 0), (10, -40), (14, -60)]),
                  "downattack": (40, [(0, 0), (10, ARM_FWD), (28, ARM_FWD), (40, 0)]),
                  "dashattack": (18, [(0, 120), (6, 60), (10, -80), (18, 0)]),
                  "shot1": (12, [(0, 0), (12, 150)]),
                  "shot1_0": (20, [(0, 150), (10, 160), (20, 150)]),
                  "shot1_1": (10, [(0, 150), (6, ARM_FWD), (10, ARM_FWD)]),
                  "shot1_3": (10, [(0, 150), (6, ARM_FWD), (10, ARM_FWD)]),
                  "shot1_4": (12, [(0, ARM_FWD), (6, 170), (12, ARM_FWD)]),
                  "shot1_5": (14, [(0, ARM_FWD), (14, 0)])},
                 {"upattack1_1": (34, [(0, -60), (8, 170), (34, 150)]),
                  "fattack1": (16, [(0, 0), (8, 150), (11, -60), (16, -20)]),
                  "fattack2": (16, [(0, -40), (6, 150), (9, -60), (16, -20)]),
                  "fattack3": (24, [(0, 0), (14, ARM_FWD), (24, ARM_FWD)]),
                  "fattack3_0": (12, [(0, ARM_FWD), (6, ARM_FWD + 10), (12, ARM_FWD)]),
                  "fattack3_1": (16, [(0, ARM_FWD), (16, 0)]),
                  "fupattack1": (60, [(0, 0), (15, 170), (19, 150), (60, 150)]),
                  "fdownattack1": (30, [(0, 0), (21, ARM_FWD), (30, ARM_FWD)]),
                  "fdownattack1_1": (20, [(0, ARM_FWD), (10, ARM_FWD + 15), (20, ARM_FWD)]),
                  "shot1_2": (30, [(0, ARM_FWD), (30, -20)]),
                  "fshot1": (12, [(0, 0), (12, 150)]),
                  "fshot1_0": (20, [(0, 150), (10, 160), (20, 150)]),
                  "fshot1_1": (10, [(0, 150), (6, ARM_FWD), (10, ARM_FWD)]),
                  "fshot1_3": (10, [(0, 150), (6, ARM_FWD), (10, ARM_FWD)]),
                  "fshot1_4": (12, [(0, ARM_FWD), (6, 170), (12, ARM_FWD)]),
                  "fshot1_5": (14, [(0, ARM_FWD), (14, 0)])}, {}),
}

# The bow's draw, hold and loose by clip number (1 straight, 2 up 30, 3 down 30, 4 straight up,
# 5 turning up): the left arm at the aim.
BOW_AIMS = {1: 0, 2: 30, 3: -30, 4: 90, 5: 60}
BOW_SHOTS = (("", 12), ("_2", 20), ("_3", 16))


def bow_shot_clips(m):
    for base, air in (("shot", False), ("fshot", True)):
        for n, aim in BOW_AIMS.items():
            for suffix, length in BOW_SHOTS:
                keys = tuple(round(length * i / 7, 3) for i in range(8))
                m.anim("%s%d%s" % (base, n, suffix), length, gun_tracks("l_arm", aim, air, length, keys))


def set_clips(m, air, weapon_set):
    ground, flying, landing = SET_CLIPS.get(weapon_set, ({}, {}, {}))
    if weapon_set == "bow":
        bow_shot_clips(m)
    if weapon_set == "dualwield":
        # The right gun's attacks aim the right arm like the left gun's shots (with their holds at
        # keyframes 2 and 6), in place of the sword strikes of the same names.
        for base, air_clip in (("attack", False), ("fattack", True)):
            for n, aim in GUN_AIMS.items():
                m.anim("%s%d" % (base, n), GUN_KEYS[-1], gun_tracks("r_arm", aim, air_clip, GUN_KEYS[-1], GUN_KEYS))
    for name, (length, arm) in {**SKILL_CLIPS, **ground}.items():
        m.anim(name, length, {"r_arm": arm_keys(arm), "r_hand": hold(length, -20)})
    for name, (length, arm) in {**AIR_SKILL_CLIPS, **flying}.items():
        m.anim(name, length, {**air(length), "r_arm": arm_keys(arm), "l_thight": hold(length, 30),
                              "r_thight": hold(length, 10), "l_leg": hold(length, -40)})
    for name, (length, arm) in {**LANDING_SKILL_CLIPS, **landing}.items():
        m.anim(name, length, {"r_arm": arm_keys(arm), "hip": hold(length, 0, (0, 10)), "l_thight": hold(length, 20)})


def arm_keys(keys):
    return [(t, (0, 0), rz) for t, rz in keys]


def strike_clips(m, air):
    for name, spec in STRIKES.items():
        if spec is None:
            continue
        length, arm, lean = spec
        m.anim(name, length, {"r_arm": arm_keys(arm), "r_hand": hold(length, -20), "body": arm_keys(lean)})
    for name, (length, arm) in AIR_STRIKES.items():
        m.anim(name, length, {**air(length), "r_arm": arm_keys(arm), "l_thight": hold(length, 30),
                              "r_thight": hold(length, 10), "l_leg": hold(length, -40)})
    for name, (length, arm) in GROUND_STRIKES.items():
        m.anim(name, length, {"r_arm": arm_keys(arm), "hip": hold(length, 0, (0, 10)), "l_thight": hold(length, 20)})


# The sword's own clips, one per strike that names one: the blade held at its grip angle with a
# small turn of the wrist through the cut.
SWORD_CLIPS = {"attack1": 24, "attack2": 28, "attack3": 26, "attack4": 24, "attack7": 40, "fattack1": 20,
               "fattack2": 18, "fattack3": 20, "fupattack1": 60, "fdownattack1": 26, "fdownattack1_2": 20,
               "downattack1": 10, "downattack1_1": 20, "dualswordshot1": 40, "dualswordshot2": 36,
               "dualswordshot6": 30, "dualswordfshot1": 36, "dualswordattack4": 12}


def sword_clips(p):
    for name, length in SWORD_CLIPS.items():
        p.anim(name, length, {"grip": [(0, (0, 0), 80), (length / 2, (0, 0), 96), (length, (0, 0), 80)]})


# The exceed units 300 to 308, one model each (equipment rows 11000 to 11008).
EXCEED_UNITS = ["exceed_%d" % (11000 + i) for i in range(9)]
LONGBLADE_SIZE = (18, 210)  # layout pixels: about 1.2 world units, the gladius's 0.6
LONGSWORDS = tuple("longsword_%d" % c for c in range(10800, 10805))
BOWS = tuple("bow_%d" % c for c in range(11500, 11505))
SHURIKENS = tuple("shuriken_%d" % c for c in range(12000, 12004))


# The gun clips: the gun arm raised to the aim and kicked back by the shot. Eight keyframes on
# every track, at the same ticks, so a gun's recoil hold (at keyframe 2, the aim before the shot,
# or 6, the stiff arm after it) stretches the whole pose.
GUN_AIMS = {1: 0, 2: 30, 3: 90, 4: -30}  # clip number -> degrees up
GUN_KEYS = (0, 2, 3, 6, 10, 16, 24, 36)


def gun_arm(aim, keys=GUN_KEYS, kick=14):
    a = ARM_FWD - aim
    t = keys
    return [(t[0], (0, 0), 0), (t[1], (0, 0), a), (t[2], (0, 0), a - kick), (t[3], (0, 0), a - kick / 2),
            (t[4], (0, 0), a), (t[5], (0, 0), a), (t[6], (0, 0), a), (t[7], (0, 0), 0)]


def gun_tracks(arm, aim, air, length, keys):
    """The gun arm's aim, the other arm and the lean on the same keys (root included)."""
    other = "r_arm" if arm == "l_arm" else "l_arm"
    tracks = {arm: gun_arm(aim, keys), other: [(t, (0, 0), 10) for t in keys],
              "body": [(t, (0, 0), (-4 if i in (2, 3) else 0)) for i, t in enumerate(keys)],
              "move": [(t, (0, 0), 0) for t in keys]}
    if air:
        tracks.update({"y": [(t, (0, round(1.35 / BASE_SCALE, 3)), 0) for t in keys],
                       "l_thight": [(t, (0, 0), 30) for t in keys], "r_thight": [(t, (0, 0), 10) for t in keys]})
    return tracks


def held_gun(arm, aim, air, length):
    """A loop or end clip of rapid fire: the arm held at the aim, shaking with the shots."""
    keys = [round(length * i / 7, 3) for i in range(8)]
    a = ARM_FWD - aim
    tracks = {arm: [(t, (0, 0), a - (4 if i % 2 else 0)) for i, t in enumerate(keys)],
              "move": [(t, (0, 0), 0) for t in keys]}
    if air:
        tracks["y"] = [(t, (0, round(1.35 / BASE_SCALE, 3)), 0) for t in keys]
    return tracks


def gun_clips(m):
    """Single shots, rapid fire (intro, loop "_1", end "_2") and the pile, for the left gun's shots
    and the dual-wield right gun's attacks. "attack1".."attack4" and "fattack1".."fattack4" are the
    sword strikes'; the dual-wield motion set has gun clips of those names (set_clips)."""
    for base, arm, air in (("shot", "l_arm", False), ("fshot", "l_arm", True)):
        for n, aim in GUN_AIMS.items():
            m.anim("%s%d" % (base, n), GUN_KEYS[-1], gun_tracks(arm, aim, air, GUN_KEYS[-1], GUN_KEYS))
    for base, arm, air in (("shotrapid", "l_arm", False), ("fshotrapid", "l_arm", True),
                           ("attackrapid", "r_arm", False), ("fattackrapid", "r_arm", True)):
        for n, aim in GUN_AIMS.items():
            keys = (0, 1, 2, 3, 4, 5, 6, 8)
            m.anim("%s%d" % (base, n), 8, gun_tracks(arm, aim, air, 8, keys))
            m.anim("%s%d_1" % (base, n), 10, held_gun(arm, aim, air, 10))
            end = (0, 1, 2, 3, 4, 6, 9, 12)
            m.anim("%s%d_2" % (base, n), 12, gun_tracks(arm, aim, air, 12, end))
    # The pile: a thrust at the muzzle, struck at tick 10, back by 13.
    pile = (0, 4, 8, 10, 12, 13, 18, 28)
    for name, arm, air in (("shotpile", "l_arm", False), ("fshotpile", "l_arm", True),
                           ("attackpile", "r_arm", False), ("fattackpile", "r_arm", True)):
        m.anim(name, pile[-1], gun_tracks(arm, 0, air, pile[-1], pile))


# The dual swords' shots that no gun clip serves: (length, keys of the right arm); "shot1" to
# "shot4", "fshot1" and "fshot2" are the gun clips, long enough for the swords' windows (up to 34).
DUAL_SHOTS = {
    "shot5": (30, [(0, 0), (10, 120), (15, -80), (30, 0)]),
    "shot6": (30, [(0, 0), (10, 150), (14, -60), (30, 0)]),
    "shot2_1": (36, [(0, -60), (12, 170), (36, 120)]),
    "fshot2_1": (50, [(0, -90), (20, -60), (50, 0)]),
    "reload": (30, [(0, 0), (12, 60), (20, 40), (30, 0)]),
    "freload": (30, [(0, 0), (12, 60), (20, 40), (30, 0)]),
}


def dual_shot_clips(m, air):
    for name, (length, arm) in DUAL_SHOTS.items():
        tracks = {"r_arm": arm_keys(arm), "l_arm": arm_keys([(t, -rz / 2) for t, rz in arm])}
        if name in ("shot2_1", "freload"):
            tracks.update(air(length))
        m.anim(name, length, tracks)


# The guns of the built-in content beyond the graze gun and the bullet gun: one of each kind the
# shots use, in its own colour. (id, kind, magazine, reload ticks, name, rgb)
GUNS = [
    (10602, 3, 10, 90, "Inductor Gun", (120, 200, 120)),
    (10603, 4, 6, 120, "Blast Gun", (200, 120, 60)),
    (10604, 5, 8, 120, "Ray Gun", (90, 200, 230)),
    (10605, 6, 6, 150, "Missile Gun", (160, 160, 90)),
    (10606, 7, 7, 150, "Snipe Gun", (70, 90, 70)),
    (10607, 8, 60, 150, "Radiator", (230, 110, 40)),
    (10608, 9, 40, 120, "Rapid Gun", (110, 110, 140)),
    (10609, 10, 6, 120, "Mine Gun", (150, 90, 150)),
    (10610, 11, 6, 120, "Grenade Gun", (90, 120, 60)),
    (10611, 12, 60, 120, "Bubble Gun", (120, 180, 240)),
    (10612, 13, 8, 120, "Ricochet Gun", (220, 200, 80)),
    (10613, 16, 8, 120, "Charge Gun", (240, 220, 120)),
    (10614, 17, 8, 150, "Charge Ray Gun", (200, 240, 255)),
    (10615, 21, 12, 60, "Pile Gun", (170, 170, 180)),
    (10616, 24, 6, 150, "Gravity Gun", (150, 80, 220)),
    (10617, 20, 8, 120, "Ricochet Ray Gun", (240, 160, 200)),
    (10618, 23, 40, 120, "Wide Rapid Gun", (100, 140, 120)),
]
# The swords beyond the gladius and the katana: (id, kind, name, picture).
SWORDS = [
    (10002, 101, "Saw Blade", "saw"),
    (10003, 102, "Knife", "knife"),
    (10004, 104, "Axe", "axe"),
    (10005, 105, "Bellows Blade", "bellows"),
    (10006, 106, "Sonic Blade", "sonicblade"),
]
GUN_CHAIN = {"width": 6, "length": 30, "spacing": 9}
GUN_LINKS = 4


def gun_chain_cubes():
    return chain_cubes("chainCube_0", GUN_LINKS, GUN_CHAIN["spacing"] * BASE_SCALE, (-0.02, -0.02))


def make_gun(code, img, rgb=None):
    """A gun: the body picture, the muzzle "gun_1", the shell ejector and a strap of four links
    "chain_0" .. "chain_0_3" under the grip."""
    p = Puppet()
    p.node("gun", None, (0, 0), img, (-8, -10), 8)
    if rgb:
        p.layout("gun")["color"] = [rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, 1]
    w = REGIONS[img][2]
    p.node("gun_1", "gun", (w - 8, -4))
    p.node("ejector", "gun", (w // 2 - 8, -10))
    p.node("chain_0", "gun", (0, 6), "strap", (-GUN_CHAIN["width"] / 2, 0), 7)
    for i in range(1, GUN_LINKS):
        p.node("chain_0_%d" % i, "chain_0" if i == 1 else "chain_0_%d" % (i - 1), (0, GUN_CHAIN["spacing"]))
    p.anim("stand", 60, {"gun": [(0, (0, 0), 60), (30, (0, 0), 62), (60, (0, 0), 60)]})
    # The pile gun's thrust (the weapon clip of the pile bodies); harmless on the others.
    p.anim("attack1", 28, {"gun": [(0, (0, 0), 0), (10, (12, 0), 0), (13, (0, 0), 0), (28, (0, 0), 0)]})
    # The two last strikes every set shares play their weapon clips on a gun too.
    for name, length in (("attack4", 24), ("attack7", 40)):
        p.anim(name, length, {"gun": [(0, (0, 0), 60), (length / 2, (0, 0), 40), (length, (0, 0), 60)]})
    p.save(code + ".json")


def make_sword(code, img, bellows=False):
    p = Puppet()
    p.node("grip", None, (0, 0))
    p.node("blade", "grip", (0, 0), img, (-REGIONS[img][2] / 2, -REGIONS[img][3] + 6), 8)
    p.node("hilt", "grip", (0, 0), "hilt", (-13, -4), 8)
    blade_len = REGIONS[img][3] - 6
    p.node("sword_0", "grip", (0, -round(blade_len * 0.2)))
    p.node("sword_1", "grip", (0, -blade_len))
    if bellows:
        # The bellows blade's eight segments, each a hit sphere of its own.
        for i in range(8):
            p.node("sword_f_%d" % i, "grip", (0, -round(blade_len * (i + 1) / 8)))
    p.anim("stand", 60, {"grip": [(0, (0, 0), 80), (30, (0, 0), 84), (60, (0, 0), 80)]})
    sword_clips(p)
    p.save(code + ".json")


def make_parts():
    p = Puppet()
    p.node("goggles", None, (0, 0), "goggles", (-14, -7), 7)
    p.anim("default", 10, {"goggles": hold(10)})
    p.save("acces_501.json")
    p = Puppet()
    p.node("helmet", None, (0, 0), "helmet", (-30, -52), 8)
    p.anim("default", 10, {"helmet": hold(10)})
    p.save("acces_803.json")
    p = Puppet()
    p.node("mask", None, (0, 0), "mask", (-10, -13), 8)
    p.anim("default", 10, {"mask": hold(10)})
    p.save("acces_812.json")
    for code, img in (("sword_10000", "blade"), ("sword_10001", "katana")):
        p = Puppet()
        p.node("grip", None, (0, 0))
        p.node("blade", "grip", (0, 0), img, (-REGIONS[img][2] / 2, -REGIONS[img][3] + 6), 8)
        p.node("hilt", "grip", (0, 0), "hilt", (-13, -4), 8)
        # The two blade points the trail runs between: near the hilt and the tip.
        blade_len = REGIONS[img][3] - 6
        p.node("sword_0", "grip", (0, -round(blade_len * 0.2)))
        p.node("sword_1", "grip", (0, -blade_len))
        if code == "sword_10000":
            p.node("chain_0", "hilt", (0, 4), "tassel", (-SWORD_CHAIN["width"] / 2, 0), 7)
            for i in range(1, SWORD_LINKS):
                p.node("chain_0_%d" % i, "chain_0" if i == 1 else "chain_0_%d" % (i - 1), (0, SWORD_CHAIN["spacing"]))
        p.anim("stand", 60, {"grip": [(0, (0, 0), 80), (30, (0, 0), 84), (60, (0, 0), 80)]})
        sword_clips(p)
        p.save(code + ".json")
    # The long swords, one model per kind (ATKUP, TECUP, GEYSER, SONIC, GOLDRUSH): a long blade with
    # its tip "sword_1", and the clip the dash attack plays on it.
    for code in LONGSWORDS:
        p = Puppet()
        p.node("grip", None, (0, 0))
        # The texture's blade drawn at LONGBLADE_SIZE: well longer than the one-handed swords.
        w, h = LONGBLADE_SIZE
        p.node("blade", "grip", (0, 0), "longblade", (-w / 2, -h + 6), 8)
        p.atlases["longblade"]["size"] = [w, h]
        p.node("hilt", "grip", (0, 0), "hilt", (-13, -4), 8)
        blade_len = h - 6
        p.node("sword_0", "grip", (0, -round(blade_len * 0.2)))
        p.node("sword_1", "grip", (0, -blade_len))
        p.anim("stand", 60, {"grip": [(0, (0, 0), 80), (30, (0, 0), 84), (60, (0, 0), 80)]})
        # The dash attack's clip, and those of the two last strikes every set shares.
        for name, length in (("attack2", 28), ("attack4", 24), ("attack7", 40)):
            p.anim(name, length, {"grip": [(0, (0, 0), 80), (length / 2, (0, 0), 100), (length, (0, 0), 80)]})
        p.save(code + ".json")
    # The bows, held in the left hand (one model per kind): the limb and its grip, the draw, hold and
    # loose clips and the closing.
    for code in BOWS:
        p = Puppet()
        p.node("bow", None, (0, 0))
        p.node("limb", "bow", (0, 0), "bowlimb", (-4, -60), 8)
        p.node("grip", "bow", (0, 0), "hilt", (-13, -4), 8)
        p.anim("stand", 60, {"bow": [(0, (0, 0), 0), (60, (0, 0), 0)]})
        for name, length in (("shot1", 12), ("shot1_2", 20), ("shot1_3", 12), ("fshot1", 12), ("close", 10)):
            p.anim(name, length, {"bow": [(0, (0, 0), 0), (length / 2, (0, 0), -8), (length, (0, 0), 0)]})
        p.save(code + ".json")
    # The shurikens, held in the right hand: the star on "shuriken_0", its spin open and closed, and
    # the hold and throw of its shot.
    for code in SHURIKENS:
        p = Puppet()
        p.node("grip", None, (0, 0))
        p.node("shuriken_0", "grip", (0, -10), "star", (-20, -20), 8)
        p.anim("stand", 60, {"shuriken_0": [(0, (0, 0), 0), (60, (0, 0), 45)]})
        # Besides its own, the clips of the two last strikes every set shares.
        for name, length, turn in (("open", 10, 90), ("close", 10, -90), ("shot1_0", 20, 360), ("shot1_1", 10, 180),
                                   ("attack4", 24, 360), ("attack7", 40, 720)):
            p.anim(name, length, {"shuriken_0": [(0, (0, 0), 0), (length, (0, 0), turn)]})
        p.save(code + ".json")
    for code, img in (("gun_10600", "gun"), ("gun_10601", "gun2")):
        make_gun(code, img)
    for gid, kind, mag, coll, name, rgb in GUNS:
        make_gun("gun_%d" % gid, "gun2" if kind in (7, 17, 24) else "gun", rgb)
    for sid, kind, name, img in SWORDS:
        make_sword("sword_%d" % sid, img, kind == 105)
    for code in EXCEED_UNITS:
        p = Puppet()
        p.node("unit", None, (0, 0), "exceed", (-20, -30), 0)
        p.anim("default", 30, {"unit": [(0, (0, 0), 0), (30, (0, 0), 6)]})
        # Lit when exceed comes on, folded away when it ends.
        p.anim("on", 12, {"unit": [(0, (0, 0), 0), (6, (0, -6), 20), (12, (0, -4), 12)]})
        p.anim("off", 12, {"unit": [(0, (0, -4), 12), (12, (0, 0), 0)]})
        p.save(code + ".json")
    p = Puppet()
    p.node("blob", None, (0, 0), "shadow", (-50, -12), 0)
    p.save("shadow.json")


def make_enemy():
    p = Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -60))
    p.node("body", "hip", (0, 0), "shell", (-60, -40), 4)
    p.node("head", "body", (40, -10), "eye", (-10, -10), 5)
    for i, (x, prw) in enumerate(((-40, 2), (-15, 2), (15, 6), (40, 6))):
        p.node("leg_%d" % i, "hip", (x, 10), "crawleg", (-6, -4), prw)
    legs = {"leg_%d" % i: limb_swing(25, 40, i * 0.25) for i in range(4)}
    p.anim("stand", 60, {"body": [(0, (0, 0), 0), (30, (0, -3), 0), (60, (0, 0), 0)]})
    p.anim("walk", 40, legs)
    p.anim("run", 24, {k: limb_swing(35, 24, i * 0.25) for i, k in enumerate(legs)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)]})
    p.anim("damage", 20, {"body": [(0, (0, 0), 0), (4, (-6, 0), 10), (20, (0, 0), 0)]})
    p.anim("dead", 40, {"hip": [(0, (0, 0), 0), (40, (0, 30), 180)]})
    p.save("enemy001.json")


SCENES = os.path.join(HERE, "..", "..", "content", "scenes")


def save_scene(name, objects):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


def shadow_child():
    return {"name": "Blob Shadow Projector", "position": [0, 0.02, -0.01],
            "components": [{"type": "CCharaShadow"}, {"type": "CMotGfx2", "data": "puppets/chara/shadow.json"}]}


def make_scenes():
    """Avatar-part scenes by equipment code, model scenes by resource code, voice banks, the field."""
    for code in ("body_700", "body_701", "head_300", "head_301", *("head_" + t for t in NEW_HEADS), "acces_501", "acces_803", "acces_812",
                 "sword_10000", "sword_10001", "gun_10600", "gun_10601", *EXCEED_UNITS, *BOWS, *SHURIKENS, *LONGSWORDS) + tuple(
                     "gun_%d" % g[0] for g in GUNS) + tuple("sword_%d" % w[0] for w in SWORDS):
        part = {"name": code, "components": [{"type": "CMotGfx2", "data": "puppets/chara/%s.json" % code}]}
        if code.startswith("head_"):
            part["children"] = hair_cubes(code[5:])
        # The weapon component of each weapon model: the guns' and the swords' own kinds.
        if code.startswith("sword_") or code.startswith("longsword_"):
            part["components"].append({"type": "CWeaponSword"})
        elif code.startswith("gun_"):
            part["components"].append({"type": "CWeaponGun"})
        elif code.startswith("bow_"):
            part["components"].append({"type": "CWeaponArrow"})
        elif code.startswith("shuriken_"):
            part["components"].append({"type": "CWeaponShuriken"})
        if code == "sword_10000":
            part["children"] = sword_chain_cubes()
        elif code.startswith("gun_"):
            part["children"] = gun_chain_cubes()
        save_scene(code, [part])
    # Characters are on the character layer, whose capsules pass through each other (the body
    # push-out keeps them apart) and through debris and hair cubes.
    # The player's two models may throw (forward and attack beside an enemy, once the skill is on).
    for res in ("human000", "human001", "squad001"):
        chara = {"type": "CChara_Human001"}
        if res != "squad001":
            chara["throwAction"] = True
        save_scene(res, [{"name": res, "layer": CHARA_LAYER, "components": [chara],
                          "children": [shadow_child()]}])
    # The model scene of enemy 001 comes from make_enemy001.py.
    # The voice banks' clips, in voice-id order, are made by tools/sndgen.
    voices = ["atk_w1", "atk_w2", "atk_w3", "atk_m1", "atk_m2", "atk_m3", "atk_s1", "atk_s2", "atk_s3", "dmg_w1",
              "dmg_w2", "dmg_s1", "dmg_s2", "jump", "down", "wakeup", "exceed", "exceed2", "exceedatk",
              "exdestroyattack"]
    for bank in ("pl00_01", "pl01_01", "pl00_02", "pl01_02"):
        save_scene(bank, [{"name": bank, "components": [
            {"type": "CCharaVoiceData", "voices": ["sound/voice/%s/%s.wav" % (bank, v) for v in voices]}]}])


def main():
    os.makedirs(OUT, exist_ok=True)
    paint_regions()
    for tag, body_code in (("m", "body_700"), ("w", "body_701")):
        body = make_body(tag)
        body.save(body_code + ".json")
        for weapon_set, ending in WEAPON_SETS:
            make_motion(body, weapon_set).save("human_%s_motion%s.json" % (tag, ending), anims_only=True)
    for tag in ("300", "301"):
        make_head(tag)
    make_parts()
    make_enemy()
    write_png(os.path.join(OUT, "chara.png"))
    # the creation heads on a sheet of their own: the shared one is full
    global TEX, PIXELS
    TEX = HEADS_TEX
    PIXELS = [[(0, 0, 0, 0)] * TEX_W for _ in range(TEX_H)]
    _shelf.update(x=0, y=0, h=0)
    paint_head_regions()
    for tag in NEW_HEADS:
        make_head(tag)
    write_png(os.path.join(OUT, "heads.png"))
    make_scenes()


if __name__ == "__main__":
    main()
