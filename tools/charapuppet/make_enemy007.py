#!/usr/bin/env python3
"""Builds the puppet of enemy 007, the two-headed crawler: a low, broad "body" on six short legs with
two heads on short necks in front ("head_1" low and ahead, "head_2" higher and behind it). Every
clip its class and the damage reactions play, its texture, its model scene and the row of its code
"enemy007a" in the character table.

Writes content/puppets/enemy/enemy007.json and enemy007.png and content/scenes/enemy007.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy007.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

SHELL = (84, 120, 70)
DARK = (46, 70, 40)
BELLY = (170, 180, 110)
EYE = (255, 90, 40)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("k_body", 240, 90, SHELL, pattern="round")
    mc.paint("k_body", 30, 66, 180, 14, BELLY)
    for x in (50, 110, 170):
        mc.paint("k_body", x, 12, 24, 10, DARK)       # the shell's ridges
    mc.region("k_head", 80, 56, SHELL, pattern="round")
    mc.paint("k_head", 52, 14, 12, 10, EYE)
    mc.paint("k_head", 58, 40, 20, 8, (230, 220, 190))  # the jaw
    mc.region("k_head_b", 70, 50, DARK, pattern="round")
    mc.paint("k_head_b", 46, 12, 10, 8, EYE)
    mc.region("k_leg", 20, 50, DARK)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("body", "y", (0, -80), "k_body", (-120, -50), MID)
    p.node("head_2", "body", (100, -40), "k_head_b", (-20, -30), MID - 1)
    p.node("head_1", "body", (120, 0), "k_head", (-20, -30), MID + 1)
    for i, x in enumerate((-80, 0, 70)):
        p.node("leg_f%d" % i, "body", (x, 30), "k_leg", (-10, -4), FRONT)
        p.node("leg_b%d" % i, "body", (x - 16, 30), "k_leg", (-10, -4), BACK)
    return p


LEGS = ["leg_f0", "leg_b1", "leg_f2", "leg_b0", "leg_f1", "leg_b2"]


def crawl(L, a):
    return {leg: swing(a, L, i / 6.0) for i, leg in enumerate(LEGS)}


def heads(L, k1, k2):
    return {"head_1": keys(*k1), "head_2": keys(*k2)}


def make_clips(p):
    p.anim("stand", 80, {"body": [(0, (0, 0), 0), (40, (0, 3), 0), (80, (0, 0), 0)],
                         **heads(80, ((0, 0), (40, 6), (80, 0)), ((0, 0), (40, -6), (80, 0)))})
    p.anim("walk", 40, crawl(40, 14))
    p.anim("run", 30, {**crawl(30, 22), **heads(30, ((0, 0), (15, 5), (30, 0)), ((0, 0), (15, -5), (30, 0)))})
    # The skid out of a run.
    p.anim("run_end", 24, {"body": [(0, (0, 0), 4), (12, (0, 4), -4), (24, (0, 0), 0)], **crawl(24, 8)})
    p.anim("turn", 20, {"move": [(0, (0, 0), 0, 0), (20, (0, 0), 0, 180)], **crawl(20, 10)})
    p.anim("jumpsit", 8, {"body": [(0, (0, 0), 0), (8, (0, 12), 0)]})
    p.anim("jump", 24, {"y": hold(24, 0, AIR)})
    p.anim("fall", 30, {"y": hold(30, 0, AIR)})
    p.anim("takeon", 12, {"body": [(0, (0, 12), 0), (12, (0, 0), 0)]})
    # The lunge: both heads drawn back, thrown forward from 31, biting through 46 to 49.
    p.anim("attack1", 62, {"body": [(0, (0, 0), 0), (28, (-20, 6), -6), (31, (0, 0), 4), (49, (20, 0), 6), (62, (0, 0), 0)],
                           **heads(62, ((0, 0), (28, -30), (40, 10), (46, 30), (49, 30), (62, 0)),
                                   ((0, 0), (28, -40), (40, 20), (46, 35), (49, 35), (62, 0)))})
    # The leap: a crouch, the arc, the landing on the target.
    p.anim("upattack1", 20, {"body": [(0, (0, 0), 0), (20, (0, 16), -8)], **heads(20, ((0, 0), (20, -20)), ((0, 0), (20, -25)))})
    p.anim("upattack1_1", 44, {"y": hold(44, 0, AIR), "body": keys((0, -10), (22, 0), (44, 14)),
                               **{leg: hold(44, 40) for leg in LEGS}})
    p.anim("upattack1_2", 30, {"body": [(0, (0, 14), 6), (30, (0, 0), 0)], **heads(30, ((0, 25), (30, 0)), ((0, 25), (30, 0)))})
    # Its own reactions: knocked up, bounced into the down pose, and up again breaking the ground at 11.
    p.anim("fdamage", 24, {"y": hold(24, 0, AIR), "body": keys((0, 0), (6, -25), (24, -15))})
    p.anim("downbound", 20, {"body": [(0, (0, 0), 170), (8, (0, -6), 175), (20, (0, 0), 180)]})
    p.anim("down", 40, {"body": [(0, (0, 0), 180), (40, (0, 0), 180)]})
    p.anim("wakeup", 36, {"body": [(0, (0, 0), 180), (11, (0, -30), 270), (25, (0, 0), 360), (36, (0, 0), 360)]})
    p.anim("damage", 20, {"body": keys((0, 0), (4, -10), (20, 0)), **heads(20, ((0, 0), (4, -20), (20, 0)), ((0, 0), (4, -20), (20, 0)))})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 10), (20, 0))})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -18), (30, 0))})
    p.anim("ukemi", 20, {"body": [(0, (0, 0), 0), (10, (0, 10), 180), (20, (0, 0), 360)]})
    p.anim("dead", 60, {"body": [(0, (0, 0), 0), (30, (0, 0), 180), (60, (0, 0), 180)]})
    # The finisher's victim: reeling, a slash at 41, thrown back at 63, blown apart at 83.
    p.anim("destroydamage", 96, {"body": keys((0, 0), (20, -15), (41, 10), (63, -30), (83, -40), (96, -40)),
                                 **heads(96, ((0, 0), (41, 40), (96, 40)), ((0, 0), (41, -30), (96, -30)))})


ROWS = [("enemy007a", 0, 600)]
NAME_JP, NAME_US = "ツインクローラー", "Twin Crawler"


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
        rows.append(dict(base, m_Code=code, m_ResCode="enemy007", m_NameJP=NAME_JP, m_NameUS=NAME_US,
                         m_GaugeNameJP=NAME_JP, m_GaugeNameUS=NAME_US, m_GaugeNameSP=NAME_US,
                         m_GaugeNameGM=NAME_US, m_GaugeNameFR=NAME_US, m_Hp=life, m_Atk=14, m_Spa=150,
                         m_SSEnemy=0, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 103  # finisher 7


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy007.json")
    mc.write_png(os.path.join(OUT, "enemy007.png"))
    mc.save_scene("enemy007", [{"name": "enemy007", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy007", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy007.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
