#!/usr/bin/env python3
"""Builds the puppet of enemy 013, the bubble shooter: a small round creature, a "hip" on two stubby
feet carrying a round "body" and a big "head" with a wide mouth, every clip its class plays (the
run, the falling entrance "fdamage", the spit "attack1" with the bubble at 29) and the shared idle,
turn, airborne and damage clips, its texture, its model scene and the row of "enemy013a".

Writes content/puppets/enemy/enemy013.json and enemy013.png and content/scenes/enemy013.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import os

import make_chara as mc
from enemy_rows import append_rows
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
TEX = "puppets/enemy/enemy013.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

SKIN = (90, 150, 190)
DARK = (50, 90, 120)
BELLY = (200, 225, 235)
MOUTH = (120, 30, 60)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("b_body", 110, 90, SKIN, pattern="round")
    mc.paint("b_body", 40, 40, 50, 36, BELLY)
    mc.region("b_head", 100, 80, SKIN, pattern="round")
    mc.paint("b_head", 62, 18, 14, 14, (250, 250, 250))   # an eye, facing right
    mc.paint("b_head", 68, 22, 6, 6, (20, 20, 30))
    mc.paint("b_head", 60, 48, 34, 12, MOUTH)             # the wide mouth
    mc.region("b_hip", 60, 24, DARK, pattern="round")
    mc.region("b_foot", 30, 22, DARK, pattern="round")


BACK, MID, FRONT = 1, 4, 7


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -40), "b_hip", (-30, -12), MID - 1)
    p.node("body", "hip", (0, -10), "b_body", (-55, -80), MID)
    p.node("head", "body", (20, -70), "b_head", (-50, -60), MID + 1)
    p.node("l_foot", "hip", (14, 22), "b_foot", (-15, -10), FRONT)
    p.node("r_foot", "hip", (-14, 22), "b_foot", (-15, -10), BACK)
    return p


def make_clips(p):
    feet = lambda L, a: {"l_foot": swing(a, L), "r_foot": swing(a, L, 0.5),
                         "hip": [(0, (0, 0), 0), (L / 2, (0, -6), 0), (L, (0, 0), 0)]}
    p.anim("stand", 60, {"body": [(0, (0, 0), 0), (30, (0, 3), 0), (60, (0, 0), 0)],
                         "head": keys((0, 0), (30, 4), (60, 0))})
    p.anim("run", 30, {**feet(30, 30), "body": hold(30, 8)})
    p.anim("back", 40, {**feet(40, -20)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)]})
    # The spit: the head rears back, swells and throws the bubble out of the mouth at 29.
    p.anim("attack1", 50, {"head": keys((0, 0), (20, -25), (29, 15), (40, 10), (50, 0)),
                           "body": keys((0, 0), (20, -10), (29, 8), (50, 0))})
    # Knocked up, and the falling entrance (replayed while it falls).
    p.anim("fdamage", 24, {"y": hold(24, 0, AIR), "body": keys((0, 0), (6, -25), (24, -15)),
                           "l_foot": keys((0, 0), (12, 30), (24, 0)), "r_foot": keys((0, 0), (12, -30), (24, 0))})
    p.anim("jumpsit", 8, {"hip": [(0, (0, 0), 0), (8, (0, 10), 0)]})
    p.anim("jump", 24, {"y": hold(24, 0, AIR)})
    p.anim("fall", 30, {"y": hold(30, 0, AIR)})
    p.anim("takeon", 12, {"hip": [(0, (0, 10), 0), (12, (0, 0), 0)]})
    p.anim("damage", 20, {"body": keys((0, 0), (4, -18), (20, 0)), "head": keys((0, 0), (4, -12), (20, 0))})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 18), (20, 0))})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -25), (30, 0))})
    p.anim("downbound", 20, {"hip": [(0, (0, 20), -90), (8, (0, 10), -80), (20, (0, 30), -90)]})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 30), -90), (40, (0, 30), -90)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, 30), -90), (30, (0, 0), 0)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 10), 180), (20, (0, 0), 360)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 30), -90), (60, (0, 30), -90)]})


ROWS = [("enemy013a", {"m_Hp": 250, "m_Atk": 10})]


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy013.json")
    mc.write_png(os.path.join(OUT, "enemy013.png"))
    mc.save_scene("enemy013", [{"name": "enemy013", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy013"}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy013.json"}],
        "children": [mc.shadow_child()]}])
    append_rows("enemy013", "バブラー", "Bubbler", ROWS)


if __name__ == "__main__":
    main()
