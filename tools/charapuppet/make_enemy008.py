#!/usr/bin/env python3
"""Builds the puppet of enemy 008, the ball roller: a beetle-like "hip" and "body" with the ray's
muzzle on its head ("head_top"), the missile launcher on its back ("bullet_0"), two hind legs that
push ("back_foot1", "back_foot2") and, ahead of it, the large ball it rolls ("dung", 2 in radius,
drawn from a small region under a scaled holder that no clip keys). The ball's clips, and the "db_"
clips it plays once the ball has burst. Its texture, its model scene and the rows of its four codes.

Writes content/puppets/enemy/enemy008.json and enemy008.png and content/scenes/enemy008.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy008.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

SHELL = (60, 70, 120)
DARK = (34, 38, 70)
BALL = (120, 96, 64)
BALL_DARK = (84, 64, 40)

BACK, MID, FRONT = 1, 4, 7
# The ball: a 128-pixel region under a holder scaled to 2 in radius.
BALL_PX = 128
BALL_SCALE = round(2.0 / mc.BASE_SCALE / (BALL_PX / 2), 4)
BALL_UP = round(2.0 / mc.BASE_SCALE, 1)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("r_ball", BALL_PX, BALL_PX, BALL, pattern="round")
    for x, y in ((30, 30), (80, 50), (50, 88), (90, 92)):
        mc.paint("r_ball", x, y, 14, 10, BALL_DARK)  # clods, so its rolling shows
    mc.region("r_hip", 110, 70, SHELL, pattern="round")
    mc.paint("r_hip", 20, 10, 70, 10, (110, 130, 200))
    mc.region("r_body", 70, 56, SHELL, pattern="round")
    mc.paint("r_body", 48, 14, 10, 10, (255, 220, 60))  # the eye
    mc.region("r_gun", 40, 20, (90, 90, 100))
    mc.region("r_leg", 16, 60, DARK)
    mc.region("r_leg_far", 16, 60, (24, 26, 50))


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (-60, -70), "r_hip", (-55, -35), MID)
    p.node("body", "hip", (55, -10), "r_body", (-20, -28), MID + 1)
    p.node("head_top", "body", (40, -20))
    p.node("launcher", "hip", (-20, -35), "r_gun", (-10, -10), MID + 2)
    p.node("bullet_0", "launcher", (26, 0))
    p.node("back_foot1", "hip", (-30, 20), "r_leg", (-8, -4), FRONT)
    p.node("back_foot2", "hip", (-50, 20), "r_leg_far", (-8, -4), BACK)
    p.node("front_leg", "body", (10, 20), "r_leg", (-8, -4), FRONT)
    p.node("ball", "y", (300, -BALL_UP))
    p.layout("ball")["scale"] = [BALL_SCALE, BALL_SCALE, 1]
    p.node("dung", "ball", (0, 0), "r_ball", (-BALL_PX / 2, -BALL_PX / 2), MID + 3)
    return p


LEGS = ["back_foot1", "back_foot2", "front_leg"]


def roll(L, turns=1.0):
    return {"dung": [(0, (0, 0), 0), (L, (0, 0), round(360 * turns, 3))]}


def walk(L, a):
    return {leg: swing(a, L, i / 3.0) for i, leg in enumerate(LEGS)}


def make_clips(p):
    p.anim("stand", 80, {"hip": [(0, (0, 0), 0), (40, (0, 3), 0), (80, (0, 0), 0)]})
    p.anim("walk", 40, {**walk(40, 14), **roll(40, 0.3)})
    p.anim("run_start", 16, {**walk(16, 18), **roll(16, 0.2)})
    p.anim("run", 32, {**walk(32, 26), **roll(32, 0.5), "hip": hold(32, 6)})
    p.anim("run_end", 20, {**walk(20, 10), **roll(20, 0.1)})
    p.anim("back", 32, {**walk(32, -18), **roll(32, -0.4)})
    p.anim("turn", 24, {"move": [(0, (0, 0), 0, 0), (24, (0, 0), 0, 180)]})
    p.anim("stand_damage", 20, {"hip": keys((0, 0), (4, -8), (20, 0))})
    # The rolling charge: rearing back behind the ball, then pushing it ever faster.
    p.anim("attack1", 100, {"hip": [(0, (0, 0), 0), (60, (-20, 10), -15), (100, (0, 0), 10)],
                            "back_foot1": keys((0, 0), (60, 40), (100, -20)), "back_foot2": keys((0, 0), (60, 40), (100, -20))})
    for name, L, t in (("attack1_2", 40, 1.0), ("attack1_3", 40, 1.2), ("attack1_5", 60, 1.6), ("attack1_4", 30, 0.4)):
        p.anim(name, L, {**walk(L, 30), **roll(L, t), "hip": hold(L, 10)})
    p.anim("event1", 40, {**walk(40, 20), **roll(40, 0.4)})
    p.anim("event2", 30, {"y": hold(30, 0, AIR), **{leg: hold(30, 30) for leg in LEGS}})
    p.anim("event2_1", 30, {"hip": [(0, (0, 20), 0), (30, (0, 0), 0)]})
    p.anim("destroydamage", 125, {"hip": keys((0, 0), (18, -20), (37, 10), (79, -30), (113, -40), (125, -40)),
                                  "body": keys((0, 0), (18, 20), (79, 40), (125, 40))})
    # Without the ball.
    p.anim("db_stand", 60, {"hip": [(0, (0, 0), 0), (30, (0, 4), 0), (60, (0, 0), 0)], "body": keys((0, 0), (30, -6), (60, 0))})
    p.anim("db_run", 30, {**walk(30, 30), "hip": hold(30, 4)})
    p.anim("db_back", 30, walk(30, -20))
    p.anim("db_turn", 20, {"move": [(0, (0, 0), 0, 0), (20, (0, 0), 0, 180)]})
    p.anim("damage", 20, {"hip": keys((0, 0), (4, -12), (20, 0)), "body": keys((0, 0), (4, -20), (20, 0))})
    # The head ray at 27 (with a recoil), the missile off its back at 34.
    p.anim("db_attack1", 42, {"body": keys((0, 0), (20, -15), (27, 10), (34, 10), (42, 0))})
    p.anim("db_attack2", 50, {"hip": keys((0, 0), (26, 12), (34, -8), (42, 0), (50, 0)),
                              "launcher": keys((0, 0), (26, -40), (34, -50), (50, 0))})
    # The shared reactions.
    p.anim("bdamage", 20, {"hip": keys((0, 0), (4, 10), (20, 0))})
    p.anim("reflectdamage", 30, {"hip": keys((0, 0), (6, -16), (30, 0))})
    p.anim("fdamage", 20, {"hip": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR)})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 30), 180), (40, (0, 30), 180)]})
    p.anim("downbound", 20, {"hip": [(0, (0, 30), 180), (8, (0, 20), 170), (20, (0, 30), 180)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, 30), 180), (30, (0, 0), 360)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 30), 180), (60, (0, 30), 180)]})
    p.anim("jumpsit", 8, {"hip": [(0, (0, 0), 0), (8, (0, 12), 0)]})
    p.anim("jump", 24, {"y": hold(24, 0, AIR)})
    p.anim("fall", 30, {"y": hold(30, 0, AIR)})
    p.anim("takeon", 12, {"hip": [(0, (0, 12), 0), (12, (0, 0), 0)]})


# The four codes, from the weakest burst armour (a: 180) to the strongest (d: 2200).
ROWS = [("enemy008a", 0, 1000), ("enemy008b", 1, 1100), ("enemy008c", 2, 1200), ("enemy008d", 3, 1300)]
NAME_JP, NAME_US = "ボールローラー", "Ball Roller"


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "enemy003")
    for code, element, life in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="enemy008", m_NameJP=NAME_JP, m_NameUS=NAME_US,
                         m_GaugeNameJP=NAME_JP, m_GaugeNameUS=NAME_US, m_GaugeNameSP=NAME_US,
                         m_GaugeNameGM=NAME_US, m_GaugeNameFR=NAME_US, m_Hp=life, m_Atk=12, m_Spa=200,
                         m_SSEnemy=0, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 104  # finisher 8


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy008.json")
    mc.write_png(os.path.join(OUT, "enemy008.png"))
    mc.save_scene("enemy008", [{"name": "enemy008", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy008", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy008.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
