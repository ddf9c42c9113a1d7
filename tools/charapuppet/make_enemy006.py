#!/usr/bin/env python3
"""Builds the puppet of enemy 006, the quadruped beast: a long body on four legs ("front_f" and
"back_f" the near pair, "front_b" and "back_b" the far pair; each paw "..._foot3", the near paws'
toes "..._foot_top", which the claw trails follow), a neck and head with the "mouth" that breathes,
and a tail whose tip ("tail_top") fires the lasers. Every clip its class and the damage reactions
play, its texture, its model scene and the rows of its four codes in the character table.

Writes content/puppets/enemy/enemy006.json and enemy006.png and content/scenes/enemy006.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy006.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

HIDE = (150, 110, 70)
DARK = (96, 66, 40)
MANE = (70, 44, 30)
BONE = (236, 226, 200)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("b_body", 300, 110, HIDE, pattern="round")
    mc.paint("b_body", 40, 80, 220, 18, (200, 170, 130))  # the belly
    mc.paint("b_body", 200, 8, 90, 30, MANE)              # the mane over the shoulders
    mc.region("b_head", 120, 80, HIDE, pattern="round")
    mc.paint("b_head", 70, 14, 14, 10, (250, 200, 40))    # the eye, facing right
    mc.paint("b_head", 84, 52, 34, 10, BONE)              # the fangs
    mc.region("b_neck", 80, 60, MANE, pattern="round")
    mc.region("b_tail", 160, 30, DARK)
    mc.paint("b_tail", 2, 4, 30, 22, (90, 200, 255))      # the emitter at its tip
    mc.region("b_leg", 36, 110, HIDE)
    mc.region("b_leg_far", 36, 110, DARK)
    mc.region("b_paw", 56, 26, DARK)
    mc.paint("b_paw", 40, 14, 14, 10, BONE)               # the claws
    mc.region("b_paw_far", 56, 26, MANE)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -140), "b_body", (-150, -70), MID)
    p.node("neck", "hip", (130, -50), "b_neck", (-20, -40), MID + 1)
    p.node("head", "neck", (70, -30), "b_head", (-30, -45), MID + 2)
    p.node("mouth", "head", (85, 15))
    p.node("tail", "hip", (-140, -40), "b_tail", (-160, -15), MID - 1)
    p.node("tail_top", "tail", (-160, 0))
    for leg, x, img, prw in (("front_f", 100, "", FRONT), ("front_b", 78, "_far", BACK),
                             ("back_f", -100, "", FRONT), ("back_b", -122, "_far", BACK)):
        p.node(leg + "_leg", "hip", (x, 20), "b_leg" + img, (-18, -5), prw)
        p.node(leg + "_foot3", leg + "_leg", (0, 105), "b_paw" + img, (-16, -13), prw + 1)
        if not img:
            p.node(leg + "_foot_top", leg + "_foot3", (38, 0))
    return p


LEGS = ["front_f_leg", "back_b_leg", "front_b_leg", "back_f_leg"]


def gallop(L, a):
    return {leg: swing(a, L, i / 4.0) for i, leg in enumerate(LEGS)}


def legs(angle_keys):
    return {leg: keys(*angle_keys) for leg in LEGS}


def make_clips(p):
    p.anim("stand", 80, {"hip": [(0, (0, 0), 0), (40, (0, 3), 0), (80, (0, 0), 0)],
                         "head": keys((0, 0), (40, 4), (80, 0)), "tail": keys((0, -10), (40, -18), (80, -10))})
    p.anim("walk", 48, {**gallop(48, 16), "tail": hold(48, -10)})
    p.anim("run_start", 20, {**gallop(20, 20), "hip": keys((0, 0), (20, 6))})
    # The gallop: the heavy footfall at 19.
    p.anim("run", 40, {**gallop(40, 30), "hip": [(0, (0, 0), 6), (19, (0, 8), 6), (40, (0, 0), 6)],
                       "tail": hold(40, 10)})
    p.anim("back", 30, {**gallop(30, -18), "tail": hold(30, -20)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)]})
    crouch = {"hip": [(0, (0, 0), 0), (8, (0, 24), 0)], **legs(((0, 0), (8, 25)))}
    p.anim("jumpsit", 10, crouch)
    p.anim("jump", 24, {"y": hold(24, 0, AIR), **{leg: hold(24, -35) for leg in LEGS}})
    p.anim("fall", 30, {"y": hold(30, 0, AIR), **{leg: hold(30, 20) for leg in LEGS}})
    p.anim("takeon", 16, {"hip": [(0, (0, 24), 0), (16, (0, 0), 0)], **legs(((0, 25), (16, 0)))})
    # The howl: the head thrown back, the cry at 49.
    p.anim("startup1", 70, {"neck": keys((0, 0), (30, -50), (49, -60), (62, -60), (70, 0)),
                            "head": keys((0, 0), (30, -20), (49, -35), (62, -35), (70, 0)),
                            "tail": keys((0, -10), (49, -40), (70, -10))})
    # The bite: drawn back, snapping forward at 25.
    p.anim("attack1", 45, {"neck": keys((0, 0), (18, -25), (25, 30), (34, 30), (45, 0)),
                           "head": keys((0, 0), (18, -15), (25, 20), (34, 20), (45, 0)),
                           "hip": [(0, (0, 0), 0), (18, (-15, 0), 0), (25, (25, 0), 0), (45, (0, 0), 0)]})
    # The tail lasers: the tail swings over the back and fires ahead at 34, or upward at 9.
    p.anim("attack3", 50, {"tail": keys((0, -10), (24, 150), (34, 170), (42, 170), (50, -10)),
                           "hip": keys((0, 0), (34, -4), (50, 0))})
    p.anim("attack4", 30, {"tail": keys((0, -10), (6, 190), (9, 200), (18, 200), (30, -10))})
    # The leaping claw: a crouch under armour, the stretched leap, the landing claws first.
    p.anim("upattack1", 24, {"hip": [(0, (0, 0), 0), (24, (0, 30), -10)], **legs(((0, 0), (24, 30)))})
    p.anim("upattack1_1", 40, {"y": hold(40, 0, AIR), "hip": hold(40, -15), "front_f_leg": hold(40, -70),
                               "front_b_leg": hold(40, -60), "back_f_leg": hold(40, 40), "back_b_leg": hold(40, 50)})
    p.anim("upattack1_2", 30, {"hip": [(0, (0, 20), 10), (30, (0, 0), 0)],
                               "front_f_leg": keys((0, -70), (5, 20), (30, 0)), "front_b_leg": keys((0, -60), (5, 15), (30, 0))})
    # The breath: the head low and forward from 44 for 60 ticks.
    p.anim("shot1", 115, {"neck": keys((0, 0), (36, -30), (44, 15), (104, 15), (115, 0)),
                          "head": keys((0, 0), (36, -20), (44, 10), (104, 10), (115, 0))})
    p.anim("escsit", 10, crouch)
    p.anim("esc", 40, {"y": hold(40, 0, AIR), "hip": keys((0, 0), (20, -20), (40, -10)),
                       **{leg: hold(40, -40) for leg in LEGS}})
    p.anim("event1", 40, {**gallop(40, 24), "neck": keys((0, 0), (20, -20), (40, 0))})
    p.anim("destroydamage", 110, {"neck": keys((0, 0), (20, -30), (60, -10), (91, 40), (110, 40)),
                                  "head": keys((0, 0), (91, 30), (110, 30)),
                                  "hip": [(0, (0, 0), 0), (60, (0, 10), 0), (110, (0, 30), 10)]})
    # The damage reactions.
    p.anim("damage", 20, {"neck": keys((0, 0), (4, -20), (20, 0)), "tail": keys((0, -10), (4, 20), (20, -10))})
    p.anim("bdamage", 20, {"neck": keys((0, 0), (4, 20), (20, 0))})
    p.anim("reflectdamage", 30, {"neck": keys((0, 0), (6, -30), (30, 0))})
    p.anim("fdamage", 20, {"neck": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR)})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 60), 180), (40, (0, 60), 180)]})
    p.anim("downbound", 20, {"hip": [(0, (0, 60), 180), (8, (0, 50), 170), (20, (0, 60), 180)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, 60), 180), (30, (0, 0), 360)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 60), 180), (60, (0, 60), 180)]})


# The four codes: a fires rays and breathes fire; b fires homing shots and ricochet rays; c and d
# breathe ice and electricity and fire ricochet rays.
ROWS = [("enemy006a", 1, 700), ("enemy006b", 0, 700), ("enemy006c", 2, 760), ("enemy006d", 3, 820)]
NAME_JP, NAME_US = "ブラストハウンド", "Blast Hound"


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
        rows.append(dict(base, m_Code=code, m_ResCode="enemy006", m_NameJP=NAME_JP, m_NameUS=NAME_US,
                         m_GaugeNameJP=NAME_JP, m_GaugeNameUS=NAME_US, m_GaugeNameSP=NAME_US,
                         m_GaugeNameGM=NAME_US, m_GaugeNameFR=NAME_US, m_Hp=life, m_Atk=14, m_Spa=120,
                         m_SSEnemy=0, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 102  # finisher 6


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy006.json")
    mc.write_png(os.path.join(OUT, "enemy006.png"))
    mc.save_scene("enemy006", [{"name": "enemy006", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy006", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy006.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
