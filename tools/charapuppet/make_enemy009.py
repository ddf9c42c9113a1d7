#!/usr/bin/env python3
"""Builds the puppet of enemy 009, the tentacled burrower: a heavy "hip" and "body" with a "head"
and its "mouth" ahead, a long right tentacle ahead that strikes and fires ("r_tentacle1" with its tip
"r_tentacle1_top"), the right tentacles behind that sweep ("r_tentacle2" to "r_tentacle2_2",
"r_tentacle3"), and the left tentacles ("l_tentacle1" with its tip "l_tentacle1_top", and
"l_tentacle1_2" with "l_tentacle1_2_2", a root that breaks the ground). Its clips sink it into the
ground ("ground_in"), raise it ("ground_out") and play its sunk stance, strike and shot. Its texture,
its model scene and the row of its code "enemy009a" in the character table.

Writes content/puppets/enemy/enemy009.json and enemy009.png and content/scenes/enemy009.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy009.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))
# Sunk: the root lowered until only the head's crown shows above the floor.
SINK = (0, round(1.9 / mc.BASE_SCALE, 3))

SKIN = (120, 60, 110)
DARK = (70, 32, 66)
BELLY = (200, 150, 170)
TIP = (120, 230, 255)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 512
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(512)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("t_hip", 300, 150, SKIN, pattern="round")
    mc.paint("t_hip", 40, 110, 220, 20, BELLY)
    mc.region("t_body", 200, 170, SKIN, pattern="round")
    for x in (40, 90, 140):
        mc.paint("t_body", x, 20, 22, 12, DARK)        # the ridges of the back
    mc.region("t_head", 130, 96, SKIN, pattern="round")
    mc.paint("t_head", 84, 20, 16, 14, (255, 220, 60))  # the eye, facing right
    mc.paint("t_head", 96, 62, 32, 12, BELLY)           # the lips round the mouth
    mc.region("t_arm", 170, 34, SKIN, pattern="round")
    mc.paint("t_arm", 140, 6, 26, 22, TIP)             # the glowing tip
    mc.region("t_arm_far", 170, 34, DARK, pattern="round")
    mc.paint("t_arm_far", 140, 6, 26, 22, TIP)
    mc.region("t_seg", 100, 28, SKIN, pattern="round")
    mc.region("t_seg_far", 100, 28, DARK, pattern="round")


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -150), "t_hip", (-150, -75), MID)
    p.node("body", "hip", (60, -120), "t_body", (-100, -85), MID + 1)
    p.node("head", "body", (120, -30), "t_head", (-40, -48), MID + 2)
    p.node("mouth", "head", (80, 20))
    # Ahead: the striking and firing tentacles (the right one near, the left one far).
    p.node("r_tentacle1", "body", (60, 50), "t_arm", (0, -17), FRONT)
    p.node("r_tentacle1_top", "r_tentacle1", (160, 0))
    p.node("l_tentacle1", "body", (40, 30), "t_arm_far", (0, -17), BACK)
    p.node("l_tentacle1_top", "l_tentacle1", (160, 0))
    # Behind: the sweeping tentacles and the left root.
    p.node("r_tentacle2", "hip", (-120, 20), "t_seg", (-100, -14), FRONT)
    p.node("r_tentacle2_1", "r_tentacle2", (-95, 0), "t_seg", (-100, -14), FRONT)
    p.node("r_tentacle2_2", "r_tentacle2_1", (-95, 0), "t_seg", (-100, -14), FRONT)
    p.node("r_tentacle3", "hip", (-80, 50), "t_seg", (-100, -14), FRONT + 1)
    p.node("l_tentacle1_2", "hip", (-100, 10), "t_seg_far", (-100, -14), BACK)
    p.node("l_tentacle1_2_2", "l_tentacle1_2", (-95, 0), "t_seg_far", (-100, -14), BACK)
    return p


BACK_ARMS = ["r_tentacle2", "r_tentacle2_1", "r_tentacle2_2", "r_tentacle3", "l_tentacle1_2", "l_tentacle1_2_2"]


def wave(L, a):
    """The tentacles behind undulating, each a little after the one before."""
    return {arm: swing(a, L, i / 6.0) for i, arm in enumerate(BACK_ARMS)}


def idle(L):
    return {**wave(L, 8), "hip": [(0, (0, 0), 0), (L // 2, (0, 4), 0), (L, (0, 0), 0)],
            "r_tentacle1": keys((0, 20), (L // 2, 26), (L, 20)), "l_tentacle1": keys((0, 30), (L // 2, 24), (L, 30))}


def sunk(L, tracks=None):
    """A clip in the ground: the root held down, the head and the tips peeking out."""
    return {"y": hold(L, 0, SINK), **wave(L, 4), **(tracks or {})}


def make_clips(p):
    p.anim("stand", 80, idle(80))
    p.anim("walk", 48, {**wave(48, 14), "hip": [(0, (0, 0), 0), (24, (0, 6), 0), (48, (0, 0), 0)]})
    p.anim("run_start", 24, {**wave(24, 16), "hip": keys((0, 0), (24, 4))})
    p.anim("run", 48, {**wave(48, 20), "hip": [(0, (0, 0), 4), (24, (0, 8), 4), (48, (0, 0), 4)],
                       "r_tentacle1": hold(48, 30)})
    p.anim("run_end", 20, {**wave(20, 10), "hip": keys((0, 4), (20, 0))})
    p.anim("back", 40, wave(40, -14))
    p.anim("turn", 20, {"move": [(0, (0, 0), 0, 0), (20, (0, 0), 0, 180)]})
    # The heavy reaction of the half-life break: it slumps, and hits the floor at 67.
    p.anim("damage", 77, {"hip": [(0, (0, 0), 0), (20, (-10, 10), -8), (67, (0, 40), -12), (77, (0, 40), -12)],
                          "body": keys((0, 0), (20, -20), (67, 25), (77, 25)), "head": keys((0, 0), (67, 30), (77, 30))})
    # The roar: the head thrown back, the cry at 35.
    p.anim("startup1", 45, {"body": keys((0, 0), (25, -20), (35, -28), (45, -10)),
                            "head": keys((0, 0), (25, -25), (35, -40), (45, -10)),
                            "r_tentacle1": keys((0, 20), (35, -60), (45, -20))})
    # The forward strike: drawn back, lashing ahead in three beats from 47 to 57.
    p.anim("attack1", 67, {"r_tentacle1": keys((0, 20), (40, -100), (47, 10), (50, 0), (54, 10), (57, 0), (67, 20)),
                           "body": keys((0, 0), (40, -10), (47, 10), (57, 10), (67, 0))})
    # The sweep behind, hitting from 20 to 23.
    p.anim("attack2", 33, {"r_tentacle1": keys((0, 20), (12, 120), (20, 170), (23, 200), (33, 20)),
                           **{arm: keys((0, 0), (12, -30), (20, 30), (23, 40), (33, 0)) for arm in BACK_ARMS}})
    p.anim("ground_in", 60, {"y": [(0, (0, 0), 0), (60, SINK, 0)], **wave(60, 20)})
    p.anim("ground_out", 60, {"y": [(0, SINK, 0), (60, (0, 0), 0)], **wave(60, 20)})
    p.anim("ground_stand", 60, sunk(60))
    p.anim("ground_attack1", 50, sunk(50, {"r_tentacle1": keys((0, -60), (20, -90), (30, 0), (50, -60))}))
    p.anim("ground_shot1", 60, sunk(60, {"head": keys((0, 0), (20, -20), (40, -20), (60, 0))}))
    # The charge rays: the right tip glows and fires at 63, then the left at 123 (ahead), or
    # at 64 up and 97 down.
    p.anim("shot1", 133, {"r_tentacle1": keys((0, 20), (15, 0), (63, 0), (70, 20), (133, 20)),
                          "l_tentacle1": keys((0, 30), (100, 0), (123, 0), (133, 30))})
    p.anim("shot2", 107, {"r_tentacle1": keys((0, 20), (15, -35), (64, -35), (74, 20), (107, 20)),
                          "l_tentacle1": keys((0, 30), (74, 35), (97, 35), (107, 30))})
    # The pillars: the roots dug in at 50 and pulled out at 230.
    p.anim("shot3", 240, {**{arm: keys((0, 0), (50, 60), (230, 60), (240, 0)) for arm in BACK_ARMS},
                          "hip": [(0, (0, 0), 0), (50, (0, 12), 0), (230, (0, 12), 0), (240, (0, 0), 0)]})
    # The breath: the head low and open from 84 to the clip's end.
    p.anim("shot4", 180, {"head": keys((0, 0), (40, -25), (84, 20), (170, 20), (180, 0)),
                          "body": keys((0, 0), (40, -10), (84, 10), (170, 10), (180, 0))})
    # The finisher's death: the cut at 112, then the burst at the clip's end.
    p.anim("destroydamage", 122, {"hip": [(0, (0, 0), 0), (30, (0, 10), -6), (112, (0, 30), -14), (122, (0, 40), -18)],
                                  "body": keys((0, 0), (30, -20), (112, 30), (122, 40)),
                                  "head": keys((0, 0), (112, 40), (122, 50)), **wave(122, 30)})
    # The shared reactions.
    p.anim("bdamage", 20, {"hip": keys((0, 0), (4, 10), (20, 0))})
    p.anim("fdamage", 20, {"hip": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR)})
    p.anim("reflectdamage", 30, {"hip": keys((0, 0), (6, -16), (30, 0))})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 30), 20), (40, (0, 30), 20)]})
    p.anim("downbound", 20, {"hip": [(0, (0, 30), 20), (8, (0, 20), 15), (20, (0, 30), 20)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 10), (20, (0, 0), 0)]})
    p.anim("wakeup", 40, {"hip": [(0, (0, 40), -12), (40, (0, 0), 0)], "body": keys((0, 25), (40, 0)),
                          "head": keys((0, 30), (40, 0))})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 30), 20), (60, (0, 40), 25)]})
    p.anim("jumpsit", 8, {"hip": [(0, (0, 0), 0), (8, (0, 12), 0)]})
    p.anim("jump", 24, {"y": hold(24, 0, AIR)})
    p.anim("fall", 30, {"y": hold(30, 0, AIR)})
    p.anim("takeon", 12, {"hip": [(0, (0, 12), 0), (12, (0, 0), 0)]})


CODE, LIFE = "enemy009a", 3000
# Unlimited super armour (-1): blows never make it reel, so its heavy reaction is only the half-life
# break's, and blows in that reaction do not start it again.
SUPER_ARMOUR = -1
NAME_JP, NAME_US = "テンタクルバロウワー", "Tentacled Burrower"


def save_rows():
    """The row is appended once, with the next id: the order of the rows is the save format, so a
    row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    if any(r["m_Code"] == CODE for r in rows):
        return
    base = next(r for r in rows if r["m_Code"] == "enemy003")
    rows.append(dict(base, m_Code=CODE, m_ResCode="enemy009", m_NameJP=NAME_JP, m_NameUS=NAME_US,
                     m_GaugeNameJP=NAME_JP, m_GaugeNameUS=NAME_US, m_GaugeNameSP=NAME_US,
                     m_GaugeNameGM=NAME_US, m_GaugeNameFR=NAME_US, m_Hp=LIFE, m_Atk=14, m_Spa=SUPER_ARMOUR,
                     m_SSEnemy=0, m_FirstAppMission=0, m_DefAtkElement=0,
                     m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 105  # finisher 9


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy009.json")
    mc.write_png(os.path.join(OUT, "enemy009.png"))
    mc.save_scene("enemy009", [{"name": "enemy009", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy009", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy009.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
