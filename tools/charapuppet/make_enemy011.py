#!/usr/bin/env python3
"""Builds the puppet of enemy 011, the shielded lance quadruped: a heavy body facing +x on four legs
("front_l_foot", "front_r_foot", "back_l_foot", "back_r_foot" the paws), a "hip" behind the "body", a
"head" ahead, the "shield" before the chest (a part that breaks off) and the lance arm "l_arm"
holding "l_weapon" (the lance) with its tip "l_weapon_top". Every clip its class and the shared
damage reactions play, each 10 ticks past the latest tick its body reads; its texture, its model
scene (with finisher 11) and its row in the character table.

Writes content/puppets/enemy/enemy011.json and enemy011.png and content/scenes/enemy011.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy011.png"
U = 1.0 / mc.BASE_SCALE  # layout pixels a world unit
AIR = (0, -round(1.2 * U, 1))

PLATE = (120, 124, 140)
DARK = (70, 72, 88)
HIDE = (110, 90, 70)
GOLD = (200, 170, 80)
STEEL = (210, 214, 226)

BACK, MID, FRONT = 1, 4, 7


def px(units):
    return round(units * U, 1)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("q_lance", 1000, 36, STEEL)
    mc.paint("q_lance", 0, 8, 120, 20, GOLD)  # the grip end
    mc.region("q_body", 440, 280, PLATE, pattern="round")
    mc.paint("q_body", 60, 200, 320, 30, DARK)
    mc.region("q_hip", 300, 260, HIDE, pattern="round")
    mc.region("q_head", 200, 150, PLATE, pattern="round")
    mc.paint("q_head", 140, 40, 24, 16, (240, 60, 40))  # the eye, facing right
    mc.region("q_shield", 230, 330, GOLD, pattern="round")
    mc.paint("q_shield", 100, 40, 30, 250, (150, 110, 40))
    mc.region("q_leg", 70, 260, DARK)
    mc.region("q_leg_far", 70, 260, (50, 52, 64))
    mc.region("q_paw", 100, 40, (40, 40, 50))
    mc.region("q_paw_far", 100, 40, (30, 30, 40))
    mc.region("q_arm", 80, 200, PLATE)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (-px(0.6), -px(1.6)), "q_hip", (-150, -130), MID)
    p.node("body", "hip", (px(1.4), -px(0.3)), "q_body", (-220, -140), MID + 1)
    p.node("head", "body", (px(1.1), -px(0.9)), "q_head", (-80, -75), MID + 2)
    # The legs: the left (near) pair before the body, the right pair behind it.
    for leg, parent, x, img, prw in (("front_l", "body", 0.6, "", FRONT - 1), ("front_r", "body", 0.4, "_far", BACK),
                                     ("back_l", "hip", -0.3, "", FRONT - 1), ("back_r", "hip", -0.5, "_far", BACK)):
        y = 1.3 if parent == "hip" else 1.6
        p.node(leg + "_leg", parent, (px(x), px(0.3)), "q_leg" + img, (-35, -10), prw)
        p.node(leg + "_foot", leg + "_leg", (0, px(y)), "q_paw" + img, (-40, -30), prw + 1)
    p.node("l_arm", "body", (px(0.5), -px(0.3)), "q_arm", (-40, -20), FRONT)
    # The lance, held level ahead: its spheres run 1.5 to 6 along it, its tip at 6.5.
    p.node("l_weapon", "l_arm", (0, px(0.9)), "q_lance", (-px(0.8), -18), FRONT)
    p.node("l_weapon_top", "l_weapon", (px(6.5), 0))
    p.node("shield", "body", (px(0.9), px(0.1)), "q_shield", (-115, -165), FRONT + 1)
    return p


LEGS = ["front_l_leg", "back_r_leg", "front_r_leg", "back_l_leg"]


def gallop(L, a):
    return {leg: swing(a, L, i / 4.0) for i, leg in enumerate(LEGS)}


def legs(angle_keys):
    return {leg: keys(*angle_keys) for leg in LEGS}


def thrust(L, hit, aim, d=160):
    """The lance drawn back, driven out at hit and held, aimed aim degrees, back by L."""
    return {"l_arm": keys((0, 0), (hit - 12, 10), (hit, aim), (91, aim), (L, 0)),
            "l_weapon": [(0, (0, 0), 0), (hit - 12, (-d / 2, 0), 0), (hit, (d, 0), 0), (91, (d, 0), 0), (L, (0, 0), 0)],
            "body": keys((0, 0), (hit - 12, -4), (hit, 6), (91, 6), (L, 0))}


def make_clips(p):
    p.anim("stand", 80, {"hip": [(0, (0, 0), 0), (40, (0, 4), 0), (80, (0, 0), 0)],
                         "head": keys((0, 0), (40, 3), (80, 0)), "l_arm": keys((0, 0), (40, 3), (80, 0))})
    p.anim("run_start", 20, {**gallop(20, 14), "body": keys((0, 0), (20, 4))})
    # The heavy gallop: front feet down at 6, the hind pair at 24 and 36.
    p.anim("run", 48, {**gallop(48, 24), "hip": [(0, (0, 0), 0), (24, (0, 10), 0), (36, (0, 0), 0), (48, (0, 0), 0)]})
    p.anim("back", 30, {**gallop(30, -14)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)]})
    crouch = {"hip": [(0, (0, 0), 0), (10, (0, 30), 0)], **legs(((0, 0), (10, 20)))}
    p.anim("jumpsit", 12, crouch)
    p.anim("jump", 30, {"y": hold(30, 0, AIR), **{leg: hold(30, -30) for leg in LEGS}})
    p.anim("fall", 30, {"y": hold(30, 0, AIR), **{leg: hold(30, 20) for leg in LEGS}})
    p.anim("takeon", 46, {"hip": [(0, (0, 30), 0), (20, (0, 10), 0), (46, (0, 0), 0)], **legs(((0, 20), (46, 0)))})
    # The heavy reaction: it rears, stamps at 27 and comes down hard at 57.
    p.anim("damage", 67, {"body": keys((0, 0), (10, -20), (27, 5), (45, -10), (57, 5), (67, 0)),
                          "head": keys((0, 0), (10, -25), (67, 0))})
    p.anim("startup1", 40, {"head": keys((0, 0), (7, -30), (30, -30), (40, 0)), "body": keys((0, 0), (7, -8), (40, 0))})
    p.anim("attack1", 101, thrust(101, 57, -10))
    p.anim("attack2", 101, thrust(101, 57, 25))
    p.anim("attack3", 101, thrust(101, 57, -45))
    # The charge: wound up, off from 80; then the gallop that loops.
    p.anim("attack4", 90, {"body": keys((0, 0), (15, -10), (60, -12), (80, 10), (90, 10)),
                           "l_arm": keys((0, 0), (60, 10), (80, 0), (90, 0)),
                           "head": keys((0, 0), (15, -30), (40, 0), (90, 0))})
    p.anim("attack4_1", 34, {**gallop(34, 30), "body": hold(34, 10)})
    # The sweep behind: the lance swung round through 47 to 50.
    p.anim("attack5", 60, {"l_arm": keys((0, 0), (35, -60), (47, -170), (50, -190), (60, 0)),
                           "body": keys((0, 0), (47, -10), (60, 0))})
    # The spin: the lance gathered with the glow to 103, spun through to 166.
    p.anim("attack6", 176, {"l_arm": keys((0, 0), (100, -80), (104, 0), (130, 180), (166, 360), (176, 360)),
                            "body": keys((0, 0), (100, -10), (104, 10), (166, 0), (176, 0))})
    # The lunge: gathered, the leap at 66, the thrust at 79 to 82.
    p.anim("upattack1", 92, {"hip": [(0, (0, 0), 0), (60, (0, 30), 0), (66, (0, 0), 0), (92, (0, 0), 0)],
                             "l_arm": keys((0, 0), (60, 20), (79, -20), (82, -20), (92, 0)),
                             "l_weapon": [(0, (0, 0), 0), (79, (140, 0), 0), (92, (0, 0), 0)]})
    # The throw: the lance raised and hurled at 51 (hidden while it flies, back at the end).
    p.anim("shot1", 70, {"l_arm": keys((0, 0), (40, -150), (51, -40), (60, -30), (70, 0)),
                         "body": keys((0, 0), (40, -10), (51, 8), (70, 0))})
    # The geysers: the near forefoot stamps at 71.
    p.anim("shot2", 90, {"front_l_leg": keys((0, 0), (50, -40), (71, 10), (90, 0)),
                         "body": keys((0, 0), (50, -10), (71, 6), (90, 0))})
    p.anim("backstep", 40, {"y": [(0, (0, 0), 0), (5, (0, -px(0.4)), 0), (30, (0, 0), 0), (40, (0, 0), 0)],
                            **legs(((0, 0), (5, -20), (30, 10), (40, 0)))})
    # The finisher's death: the stagger (57), the head cut off at 132, the glow at 138, the blast.
    p.anim("destroydamage", 148, {"body": keys((0, 0), (57, 10), (132, -10), (148, -15)),
                                  "head": keys((0, 0), (57, 20), (132, 30), (148, 30)),
                                  "hip": [(0, (0, 0), 0), (57, (0, 20), 0), (148, (0, 30), 0)]})
    # The shared reactions.
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 10), (20, 0))})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -12), (30, 0))})
    p.anim("fdamage", 30, {"y": hold(30, 0, AIR), "body": keys((0, 0), (4, -20), (30, -10))})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, px(0.5)), 15), (40, (0, px(0.5)), 15)]})
    p.anim("downbound", 20, {"hip": [(0, (0, px(0.5)), 15), (8, (0, px(0.4)), 10), (20, (0, px(0.5)), 15)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, -20), 20), (20, (0, 0), 0)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, px(0.5)), 15), (30, (0, 0), 0)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, px(0.5)), 20), (60, (0, px(0.5)), 20)]})


# code, element (its geysers and lances), life.
ROWS = [("enemy011a", 0, 1000)]
NAME_JP, NAME_US = "ランスガーディアン", "Lance Guardian"


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "enemy006a")
    for code, element, life in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="enemy011", m_NameJP=NAME_JP, m_NameUS=NAME_US,
                         m_GaugeNameJP=NAME_JP, m_GaugeNameUS=NAME_US, m_GaugeNameSP=NAME_US,
                         m_GaugeNameGM=NAME_US, m_GaugeNameFR=NAME_US, m_Hp=life, m_Atk=16, m_Def=16, m_Spa=400,
                         m_Weight=10, m_Exp=200, m_Money=50, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): finisher 11 watches its "body" and leaps at it.
DESTROYATTACK = 107  # finisher 11


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy011.json")
    mc.write_png(os.path.join(OUT, "enemy011.png"))
    mc.save_scene("enemy011", [{"name": "enemy011", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy011", "destroyAttack": DESTROYATTACK},
        {"type": "CMotGfx2", "data": "puppets/enemy/enemy011.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
