#!/usr/bin/env python3
"""Builds the puppet of enemy 014, the stationary tentacle: a root "hip" in the ground and a chain
of segments laid out along each node's own x axis ("r_tentacle1" long at the base, then
"r_tentacle2", "r_tentacle2_1", "r_tentacle2_2" and the tip "r_tentacle3"), raised upright by its
clips; every clip its class plays (the slams "attack1" at 37 to 39 and "attack2" again at 60 to 62,
the burst out of the ground "startup1", the sinking "dead" with its burst at 52) and the shared idle,
turn and damage clips, its texture, its model scene (rooted: no knock-back, launch or throw) and the
row of "enemy014a".

Writes content/puppets/enemy/enemy014.json and enemy014.png and content/scenes/enemy014.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import os

import make_chara as mc
from enemy_rows import append_rows

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
TEX = "puppets/enemy/enemy014.png"

FLESH = (150, 70, 110)
DARK = (90, 40, 70)
SUCKER = (230, 170, 190)

SEGMENTS = ["r_tentacle1", "r_tentacle2", "r_tentacle2_1", "r_tentacle2_2", "r_tentacle3"]
# Each segment's length in layout pixels; the base is the long one (its far sphere sits 0.8 along it).
LENGTHS = [150, 110, 110, 100, 90]
WIDTHS = [60, 50, 42, 34, 26]


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("t_root", 90, 30, DARK, pattern="round")
    for i, (L, w) in enumerate(zip(LENGTHS, WIDTHS)):
        mc.region("t_seg%d" % i, L + 10, w, FLESH, pattern="round" if i == len(LENGTHS) - 1 else None)
        for x in range(8, L - 6, 22):
            mc.paint("t_seg%d" % i, x, w - 12, 8, 6, SUCKER)   # the suckers underneath


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, 0), "t_root", (-45, -15), 6)
    parent, at = "hip", (0, -6)
    for i, name in enumerate(SEGMENTS):
        p.node(name, parent, at, "t_seg%d" % i, (-5, -WIDTHS[i] / 2), 5 - i % 2)
        parent, at = name, (LENGTHS[i], 0)
    return p


# The upright rest: the base points up, each segment curls a little further forward.
REST = [-85, 8, 8, 8, 8]


def pose(t, *offs, d=(0, 0)):
    """Keys of every segment at tick t: the rest angles plus offs (missing offsets 0)."""
    return {s: (t, d if i == 0 else (0, 0), REST[i] + (offs[i] if i < len(offs) else 0)) for i, s in enumerate(SEGMENTS)}


def track(*poses):
    out = {s: [] for s in SEGMENTS}
    for ps in poses:
        for s, k in ps.items():
            out[s].append(k)
    return out


UP = ()
WIND = (-25, -12, -12, -12, -12)
# Down on the ground ahead: the base turned forward by 55 (30 over the ground), the curl straightened.
SLAM = (55, -8, -8, -8, -8)


def make_clips(p):
    p.anim("stand", 80, track(pose(0), pose(40, 4, -4, 6, -6, 8), pose(80)))
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)], **track(pose(0), pose(12))})
    # The slam: drawn back, down on the ground through 37 to 39, held, and up again.
    p.anim("attack1", 70, track(pose(0), pose(28, *WIND), pose(37, *SLAM), pose(48, *SLAM), pose(70)))
    # Twice: down at 37, up by 50, down again at 60, held to 62 and up.
    p.anim("attack2", 90, track(pose(0), pose(28, *WIND), pose(37, *SLAM), pose(44, *SLAM), pose(52, *WIND),
                                pose(60, *SLAM), pose(70, *SLAM), pose(90)))
    # Out of the ground from below, and down into it (the burst at 52).
    p.anim("startup1", 50, {**track(pose(0), pose(30), pose(50)),
                            "y": [(0, (0, 600), 0), (24, (0, -20), 0), (34, (0, 0), 0), (50, (0, 0), 0)]})
    p.anim("dead", 70, {**track(pose(0), pose(20, 20, 20, 20, 20, 20), pose(70, 40, 30, 30, 30, 30)),
                        "y": [(0, (0, 0), 0), (40, (0, 0), 0), (52, (0, 300), 0), (60, (0, 620), 0), (70, (0, 620), 0)]})
    # The shared reactions, played where it stands.
    p.anim("damage", 20, track(pose(0), pose(4, -15, -10, -10), pose(20)))
    p.anim("bdamage", 20, track(pose(0), pose(4, 15, 10, 10), pose(20)))
    p.anim("reflectdamage", 30, track(pose(0), pose(6, -25, -15, -15), pose(30)))
    p.anim("fdamage", 20, track(pose(0), pose(4, -30, -20, -20), pose(20)))
    p.anim("down", 40, track(pose(0), pose(20, 60, 10), pose(40, 60, 10)))
    p.anim("downbound", 20, track(pose(0, 60, 10), pose(20, 60, 10)))
    p.anim("wakeup", 30, track(pose(0, 60, 10), pose(30)))


ROWS = [("enemy014a", {"m_Hp": 400, "m_Atk": 12})]


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy014.json")
    mc.write_png(os.path.join(OUT, "enemy014.png"))
    mc.save_scene("enemy014", [{"name": "enemy014", "layer": mc.CHARA_LAYER, "components": [
        # Rooted: the shared reactions play where it stands, never knocked back, launched or thrown.
        {"type": "CChara_Enemy014", "notDamageNockBack": True, "notFloatDamage": True, "notTDown": True},
        {"type": "CMotGfx2", "data": "puppets/enemy/enemy014.json"}],
        "children": [mc.shadow_child()]}])
    append_rows("enemy014", "テンタクル", "Tentacle", ROWS)


if __name__ == "__main__":
    main()
