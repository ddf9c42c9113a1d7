#!/usr/bin/env python3
"""Builds the puppet of enemy 003, the winged flyer: a round body on a hip with two pairs of front
wings ("l_frontwing_0"/"_1", "r_frontwing_0"/"_1"), one leg that kicks ("l_leg", "l_foot") and four
cannon mouths under the body ("cannon0" to "cannon3"). Every clip its class and the damage reactions
play, its texture and its model scene (a free-moving flyer), and the rows of its four codes in the
character table.

Writes content/puppets/enemy/enemy003.json and enemy003.png and content/scenes/enemy003.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy003.png"

SHELL = (60, 110, 130)
DARK = (30, 60, 74)
WING = (170, 210, 220)
GUN = (70, 70, 80)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("f_body", 90, 70, SHELL, pattern="round")
    mc.paint("f_body", 62, 22, 14, 10, (250, 80, 60))  # the eye, facing right
    mc.region("f_hip", 50, 30, DARK, pattern="round")
    mc.region("f_wing", 100, 24, WING, pattern="ellipse")
    mc.region("f_wing_b", 90, 22, (120, 160, 170), pattern="ellipse")
    mc.region("f_leg", 14, 50, DARK)
    mc.region("f_foot", 30, 14, (200, 200, 190))
    mc.region("f_cannon", 20, 12, GUN)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -70), "f_hip", (-25, -15), MID)
    p.node("body", "hip", (0, -20), "f_body", (-45, -50), MID + 1)
    p.node("l_frontwing_0", "body", (-10, -44), "f_wing", (-96, -12), FRONT)
    p.node("l_frontwing_1", "l_frontwing_0", (-30, 6), "f_wing", (-96, -12), FRONT)
    p.node("r_frontwing_0", "body", (-4, -48), "f_wing_b", (-86, -11), BACK)
    p.node("r_frontwing_1", "r_frontwing_0", (-30, 6), "f_wing_b", (-86, -11), BACK)
    p.node("l_leg", "hip", (6, 10), "f_leg", (-7, -2), MID)
    p.node("l_foot", "l_leg", (0, 48), "f_foot", (-8, -7), MID)
    for i, (x, y) in enumerate(((40, 10), (30, 18), (20, 22), (10, 24))):
        p.node("cannon%d" % i, "body", (x, y), "f_cannon", (-6, -6), MID + 2)
    return p


WINGS = ["l_frontwing_0", "r_frontwing_0", "l_frontwing_1", "r_frontwing_1"]


def beat(L, a=30, per=16):
    """The wings beating every per ticks through a clip of L."""
    keys_ = []
    t = 0
    while t < L:
        keys_.append((t, (0, 0), a))
        keys_.append((min(L, t + per / 2), (0, 0), -a))
        t += per
    keys_.append((L, (0, 0), 0))
    out = []
    for k in keys_:
        if not out or k[0] > out[-1][0]:
            out.append(k)
    return {w: out for w in WINGS}


def make_clips(p):
    p.anim("stand", 60, {**beat(60), "l_leg": keys((0, 10), (30, 16), (60, 10))})
    p.anim("walk", 32, {**beat(32)})
    p.anim("run_start", 20, {**beat(20, 36), "body": keys((0, 0), (20, 12))})
    p.anim("run", 32, {**beat(32, 40, 12), "body": hold(32, 12), "l_leg": hold(32, 30)})
    p.anim("back_start", 20, {**beat(20, 36), "body": keys((0, 0), (20, -10))})
    p.anim("back", 32, {**beat(32, 40, 12), "body": hold(32, -10)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)], **beat(12)})
    p.anim("fdamage", 30, {**beat(30, 50, 10), "body": keys((0, 0), (4, -25), (30, 0))})
    # The dive: the leg drawn up, then kicked out ahead from 30.
    p.anim("fattack1", 90, {**beat(90, 20, 30), "l_leg": keys((0, 10), (25, -60), (30, 70), (90, 70)),
                            "body": keys((0, 0), (25, -20), (30, 25), (90, 25))})
    p.anim("fattack1_1", 60, {**beat(60, 40, 12), "l_leg": keys((0, 70), (21, 40), (60, 10)),
                              "body": keys((0, 25), (36, 0), (60, 0))})
    p.anim("fshot1", 60, {**beat(60), "body": keys((0, 0), (40, -15), (45, 10), (60, 0))})
    p.anim("fshot2", 120, {**beat(120, 20, 24), "body": keys((0, 0), (80, -12), (85, 6), (100, 6), (120, 0))})
    p.anim("event1", 60, {**beat(60, 40, 12), "body": keys((0, 20), (60, 0))})
    p.anim("destroydamage", 40, {**beat(40, 60, 8), "body": keys((0, 0), (14, -30), (21, 30), (40, 40))})
    p.anim("exceeddestroydamage", 120, {**beat(120, 60, 8), "body": keys((0, 0), (60, -40), (120, 40))})
    p.anim("jumpsit", 8, {**beat(8)})
    p.anim("jump", 24, {**beat(24)})
    p.anim("fall", 30, {**beat(30), "body": hold(30, 20)})
    p.anim("takeon", 12, {**beat(12)})
    p.anim("damage", 20, {"body": keys((0, 0), (4, -18), (20, 0))})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 18), (20, 0))})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -25), (30, 0))})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 40), -90), (40, (0, 50), -90)]})
    p.anim("downbound", 20, {"hip": [(0, (0, 50), -90), (8, (0, 40), -80), (20, (0, 50), -90)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, 50), -90), (30, (0, 0), 0)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 50), -90), (60, (0, 50), -90)]})


# code, element (its grenade, lasers and line shots), life.
ROWS = [("enemy003a", 0, 200), ("enemy003b", 1, 220), ("enemy003c", 4, 500), ("enemy003d", 3, 500)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place. No mission sends them yet."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "enemy002a")
    jp, us = "ウィングフライヤー", "Wing Flyer"
    for code, element, life in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="enemy003", m_NameJP=jp, m_NameUS=us, m_GaugeNameJP=jp,
                         m_GaugeNameUS=us, m_GaugeNameSP=us, m_GaugeNameGM=us, m_GaugeNameFR=us, m_Hp=life,
                         m_Atk=10, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 99  # finisher 3


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy003.json")
    mc.write_png(os.path.join(OUT, "enemy003.png"))
    # A flyer: it moves freely in the play plane (steered by its pad's axes).
    mc.save_scene("enemy003", [{"name": "enemy003", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy003", "moveType": 1, "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy003.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
