#!/usr/bin/env python3
"""Builds the puppet of enemy 004, the agile humanoid: a lean, long-limbed figure on bent legs with
a clawed right hand in front (the nodes "r_armu", "r_arml", "r_hand" along the arm's own x axis,
five claws "finger_1" to "finger_5" with their tips "finger_1_1" to "finger_5_1", which the trails
follow), a head with a long tongue ("tongue") and a thin left arm behind. Every clip its class and
the damage reactions play, its texture and its model scene, and the rows of its four codes in the
character table.

Writes content/puppets/enemy/enemy004.json and enemy004.png and content/scenes/enemy004.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy004.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))  # airborne clips hold the figure a capsule's half down

SKIN = (96, 120, 72)
DARK = (52, 66, 40)
BELLY = (168, 176, 120)
CLAW = (236, 230, 210)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("a_torso", 44, 84, SKIN)
    mc.paint("a_torso", 22, 12, 16, 60, BELLY)         # the belly's scales, facing right
    mc.region("a_hip", 44, 26, DARK)
    mc.region("a_head", 54, 38, SKIN, pattern="round")
    mc.paint("a_head", 34, 10, 12, 8, (240, 200, 30))   # the eye, facing right
    mc.region("a_tongue", 40, 8, (200, 60, 90))
    mc.region("a_uparm", 50, 16, SKIN)
    mc.region("a_forearm", 46, 14, DARK)
    mc.region("a_hand", 18, 18, SKIN)
    mc.region("a_claw", 30, 5, CLAW)
    mc.region("a_arm_b", 14, 52, DARK)
    mc.region("a_thigh", 20, 56, SKIN)
    mc.region("a_thigh_b", 20, 56, DARK)
    mc.region("a_shin", 16, 60, DARK)
    mc.region("a_shin_b", 16, 60, (40, 50, 30))
    mc.region("a_foot", 34, 12, (40, 44, 30))


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -130), "a_hip", (-22, -8), MID)
    p.node("body", "hip", (4, -4), "a_torso", (-22, -84), MID)
    p.node("head", "body", (10, -82), "a_head", (-20, -30), MID + 1)
    p.node("tongue", "head", (30, 2), "a_tongue", (-2, -4), MID)
    # The thin arm behind the torso.
    p.node("l_arm", "body", (-4, -74), "a_arm_b", (-7, -4), BACK)
    # The claw arm in front, laid out along each node's x axis.
    p.node("r_armu", "body", (6, -72), "a_uparm", (-4, -8), FRONT)
    p.node("r_arml", "r_armu", (48, 0), "a_forearm", (-2, -7), FRONT)
    p.node("r_hand", "r_arml", (44, 0), "a_hand", (-4, -9), FRONT + 1)
    # Five claws fanned from the hand, each to its tip: the trails run between the two.
    for i in range(1, 6):
        spread = (i - 3) * 5
        p.node("finger_%d" % i, "r_hand", (12, spread), "a_claw", (-2, -2), FRONT + 1)
        p.node("finger_%d_1" % i, "finger_%d" % i, (28, spread))
    for side, x, prw, b in (("l", 8, FRONT - 2, ""), ("r", -8, BACK - 1, "_b")):
        p.node(side + "_thight", "hip", (x, 8), "a_thigh" + b, (-10, -4), prw)
        p.node(side + "_leg", side + "_thight", (0, 52), "a_shin" + b, (-8, -2), prw)
        p.node(side + "_foot", side + "_leg", (0, 56), "a_foot", (-10, -6), prw)
    return p


# Rest angles of the claw arm: the upper arm hangs forward and down, the forearm bends ahead.
ARMU, ARML = 60, -50


def make_clips(p):
    arm = lambda L, u=ARMU, l=ARML: {"r_armu": hold(L, u), "r_arml": hold(L, l)}
    walk = lambda L, a: {"l_thight": swing(a, L), "r_thight": swing(a, L, 0.5),
                         "l_leg": swing(a * 0.5, L, 0.25, -a * 0.3), "r_leg": swing(a * 0.5, L, 0.75, -a * 0.3),
                         "l_arm": swing(a * 0.6, L), "hip": [(0, (0, 0), 0), (L / 2, (0, -4), 0), (L, (0, 0), 0)]}
    crouch = {"hip": [(0, (0, 0), 0), (6, (0, 18), 0)], "l_thight": keys((0, 0), (6, -45)),
              "r_thight": keys((0, 0), (6, -35)), "l_leg": keys((0, 0), (6, 65)), "r_leg": keys((0, 0), (6, 55))}
    tuck = lambda L: {"l_thight": hold(L, -55), "r_thight": hold(L, -40), "l_leg": hold(L, 75),
                      "r_leg": hold(L, 65), "y": hold(L, 0, AIR)}
    low = lambda L: {"hip": hold(L, 0, (0, 22)), "l_thight": hold(L, -50), "r_thight": hold(L, -40),
                     "l_leg": hold(L, 70), "r_leg": hold(L, 60)}
    p.anim("stand", 60, {"body": [(0, (0, 0), 8), (30, (0, -2), 10), (60, (0, 0), 8)],
                         "r_armu": keys((0, ARMU), (30, ARMU + 6), (60, ARMU)), "r_arml": hold(60, ARML),
                         "l_arm": keys((0, -10), (30, -14), (60, -10)), **{k: v for k, v in low(60).items() if k != "hip"}})
    p.anim("walk", 40, {**walk(40, 22), **arm(40)})
    p.anim("run_start", 16, {**walk(16, 30), "body": keys((0, 8), (16, 20)), **arm(16, ARMU - 20)})
    p.anim("run", 28, {**walk(28, 40), "body": hold(28, 20), **arm(28, ARMU - 30)})
    p.anim("back", 40, {**walk(40, -18), "body": hold(40, -4), **arm(40)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)], **arm(12)})
    p.anim("jumpsit", 8, {**crouch, **arm(8)})
    p.anim("jump", 24, {**tuck(24), **arm(24, 10)})
    p.anim("fall", 30, {"l_thight": hold(30, -20), "r_thight": hold(30, 10), "y": hold(30, 0, AIR), **arm(30, 20)})
    p.anim("takeon", 12, {"hip": [(0, (0, 18), 0), (12, (0, 0), 0)], "l_thight": keys((0, -45), (12, 0)),
                          "r_thight": keys((0, -35), (12, 0)), "l_leg": keys((0, 65), (12, 0)),
                          "r_leg": keys((0, 55), (12, 0)), **arm(12)})
    # The taunt: the claw raised and shaken, the tongue out.
    p.anim("startup1", 40, {"r_armu": keys((0, ARMU), (8, -60), (16, -40), (24, -60), (32, -40), (40, ARMU)),
                            "r_arml": keys((0, ARML), (8, -20), (32, -20), (40, ARML)),
                            "head": keys((0, 0), (18, -15), (30, -15), (40, 0)),
                            "tongue": [(0, (0, 0), 0), (18, (14, 0), 10), (30, (14, 0), -10), (40, (0, 0), 0)]})
    # The hops: forward bent over, backward leaning back.
    p.anim("esc", 30, {**tuck(30), "body": keys((0, 10), (30, 40)), **arm(30, 0)})
    p.anim("esc2", 30, {**tuck(30), "body": keys((0, 0), (30, -25)), **arm(30, 90)})
    # Out of the ground: from below the floor up to a crouch, then the leap.
    p.anim("event1", 30, {"y": [(0, (0, 170), 0), (20, (0, 40), 0), (30, (0, 0), 0)], **crouch, **arm(30, -40)})
    p.anim("event1_1", 24, {**tuck(24), **arm(24, -20)})
    # Hidden: only the head's crown above the floor, the eyes moving.
    p.anim("event3", 60, {"y": hold(60, 0, (0, 190)), "head": keys((0, 0), (30, 6), (60, 0)), **arm(60)})
    # The claw chain: a swipe down and across, then back up; each hits from 12 to 15.
    p.anim("attack1", 36, {"r_armu": keys((0, ARMU), (8, -70), (12, -40), (15, 80), (28, 80), (36, ARMU)),
                           "r_arml": keys((0, ARML), (8, -30), (15, 10), (28, 10), (36, ARML)),
                           "body": keys((0, 8), (8, -6), (15, 26), (28, 26), (36, 8))})
    p.anim("attack2", 36, {"r_armu": keys((0, 80), (8, 110), (12, 60), (15, -80), (28, -80), (36, ARMU)),
                           "r_arml": keys((0, 10), (8, 20), (15, -20), (28, -20), (36, ARML)),
                           "body": keys((0, 26), (8, 30), (15, -10), (28, -10), (36, 8))})
    # The low strike: a crouch, the claw sweeping along the ground at 31 to 34.
    p.anim("downattack1", 46, {**low(46), "r_armu": keys((0, ARMU), (24, -20), (31, 30), (34, 100), (40, 100), (46, ARMU)),
                               "r_arml": keys((0, ARML), (31, 0), (40, 0), (46, ARML)),
                               "body": keys((0, 8), (24, -10), (31, 30), (40, 30), (46, 8))})
    # The uppercut: a crouch, the claw rising from 27 to 35, then the leap.
    p.anim("upattack1", 46, {"hip": [(0, (0, 0), 0), (20, (0, 20), 0), (27, (0, 20), 0), (35, (0, -6), 0), (46, (0, -6), 0)],
                             "r_armu": keys((0, ARMU), (20, 110), (27, 90), (35, -100), (46, -100)),
                             "r_arml": keys((0, ARML), (27, 10), (35, -30), (46, -30)),
                             "body": keys((0, 8), (20, 30), (35, -20), (46, -20))})
    p.anim("upattack1_1", 30, {**tuck(30), "r_armu": hold(30, -100), "r_arml": hold(30, -30), "body": hold(30, -20)})
    p.anim("upattack1_2", 16, {"hip": [(0, (0, 18), 0), (16, (0, 0), 0)], "l_thight": keys((0, -45), (16, 0)),
                               "r_thight": keys((0, -35), (16, 0)), **arm(16)})
    # The dive: the claw overhead, driven down at 31 to 34; the rebound at 53.
    p.anim("fdownattack1", 64, {**tuck(64), "r_armu": keys((0, -60), (24, -110), (31, -40), (34, 110), (53, 110), (64, 40)),
                                "r_arml": keys((0, -20), (31, 0), (64, ARML)),
                                "body": keys((0, 0), (24, -20), (34, 40), (53, 40), (64, 10))})
    # The jump shot: up, the claw flung forward at 24 (mines, missile or grenades), down again.
    p.anim("shot1", 40, {**tuck(40), "r_armu": keys((0, 40), (16, -100), (24, 0), (32, 0), (40, 30)),
                         "r_arml": keys((0, ARML), (16, -40), (24, 0), (40, ARML)),
                         "body": keys((0, 0), (16, -20), (24, 16), (40, 0))})
    # A finisher: the tongue cut at 30, the head at 79, the claw arm at 120.
    p.anim("destroydamage", 130, {"body": keys((0, 0), (30, -20), (79, 18), (100, -10), (120, -30), (130, -30)),
                                  "head": keys((0, 0), (30, 25), (79, -30), (130, -30)),
                                  "r_armu": keys((0, ARMU), (79, 120), (130, 120)),
                                  "hip": [(0, (0, 0), 0), (79, (0, 8), 0), (130, (0, 30), 0)]})
    # The damage reactions.
    p.anim("damage", 20, {"body": keys((0, 8), (4, -16), (20, 8)), "head": keys((0, 0), (4, -12), (20, 0)), **arm(20)})
    p.anim("bdamage", 20, {"body": keys((0, 8), (4, 24), (20, 8)), **arm(20)})
    p.anim("reflectdamage", 30, {"body": keys((0, 8), (6, -25), (30, 8)), **arm(30, -20)})
    p.anim("fdamage", 20, {"body": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR), **arm(20, 20)})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 110), -90), (40, (0, 120), -90)], **arm(40, 10)})
    p.anim("downbound", 20, {"hip": [(0, (0, 100), -90), (8, (0, 90), -80), (20, (0, 120), -90)], **arm(20, 10)})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)], **arm(20)})
    p.anim("wakeup", 30, {"hip": [(0, (0, 120), -90), (30, (0, 0), 0)], **arm(30)})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 120), -90), (60, (0, 120), -90)], **arm(60, 10)})


# Its four codes, each clawing in its element's colour (none, fire, ice, thunder). A life of a few
# dozen strikes: room for the chains, the shots and the finisher's chance.
ROWS = [("enemy004a", 0, 500), ("enemy004b", 1, 550), ("enemy004c", 2, 600), ("enemy004d", 3, 650)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "enemy001a")
    name_jp, name_us = "リッパー", "Ripper"
    for code, element, life in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="enemy004", m_NameJP=name_jp, m_NameUS=name_us,
                         m_GaugeNameJP=name_jp, m_GaugeNameUS=name_us, m_GaugeNameSP=name_us,
                         m_GaugeNameGM=name_us, m_GaugeNameFR=name_us, m_Hp=life, m_DefAtkElement=element,
                         m_SSEnemy=0, m_FirstAppMission=0, m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 100  # finisher 4


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy004.json")
    mc.write_png(os.path.join(OUT, "enemy004.png"))
    mc.save_scene("enemy004", [{"name": "enemy004", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy004", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy004.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
