#!/usr/bin/env python3
"""Builds the puppet of enemy 002, the tailed creature: a low, long body on six thin legs, a curled
tail behind it, two clawed arms in front (the left hand is node 5, which the strike's trail follows)
and a mouth under the head that breathes. Every clip its class and the damage reactions play, its
texture and its model scene.

Writes content/puppets/enemy/enemy002.json and enemy002.png and content/scenes/enemy002.json,
with the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
TEX = "puppets/enemy/enemy002.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))  # airborne clips hold the figure a capsule's half down

SHELL = (120, 64, 96)
DARK = (70, 36, 58)
BELLY = (196, 150, 120)
CLAW = (230, 220, 200)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("c_body", 120, 56, SHELL, pattern="round")
    mc.paint("c_body", 30, 38, 60, 8, BELLY)          # the belly's band
    mc.paint("c_body", 92, 14, 10, 8, (250, 210, 40))  # the eye, facing right
    mc.region("c_hip", 70, 44, DARK, pattern="round")
    mc.region("c_tail", 90, 26, SHELL)
    mc.paint("c_tail", 70, 4, 18, 18, (230, 60, 40))   # the sting
    mc.region("c_arm", 56, 16, SHELL)
    mc.region("c_hand", 30, 20, CLAW)
    mc.region("c_arm_b", 50, 14, DARK)
    mc.region("c_hand_b", 26, 18, (170, 160, 150))
    mc.region("c_mouth", 26, 18, (60, 20, 30))
    mc.region("c_leg", 10, 70, DARK)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (-20, -80), "c_hip", (-35, -22), MID)
    p.node("body", "hip", (40, -10), "c_body", (-50, -30), MID + 1)
    p.node("tail", "hip", (-30, -10), "c_tail", (-88, -13), MID - 1)
    # Node 5: the strike's trail follows it.
    p.node("left_hand", "body", (60, 10), "c_hand", (-4, -10), FRONT + 1)
    p.node("right_arm", "body", (40, 0), "c_arm_b", (-4, -7), BACK)
    p.node("right_hand", "right_arm", (46, 0), "c_hand_b", (-4, -9), BACK)
    p.node("mouth", "body", (62, -6), "c_mouth", (-6, -9), MID + 2)
    for i, x in enumerate((-30, 0, 30)):
        p.node("leg_f%d" % i, "hip", (x + 20, 10), "c_leg", (-5, -4), FRONT)
        p.node("leg_b%d" % i, "hip", (x + 10, 10), "c_leg", (-5, -4), BACK - 1)
    return p


LEGS = ["leg_f0", "leg_f1", "leg_f2", "leg_b0", "leg_b1", "leg_b2"]


def scuttle(L, a):
    return {leg: swing(a, L, i / 6.0) for i, leg in enumerate(LEGS)}


def make_clips(p):
    p.anim("stand", 80, {"body": [(0, (0, 0), 0), (40, (0, -3), 3), (80, (0, 0), 0)],
                         "tail": keys((0, 30), (40, 38), (80, 30)), "right_arm": keys((0, 20), (40, 26), (80, 20))})
    p.anim("walk", 48, {**scuttle(48, 14), "tail": hold(48, 30)})
    p.anim("run", 32, {**scuttle(32, 24), "tail": hold(32, 20), "body": hold(32, 6)})
    p.anim("run2", 24, {**scuttle(24, 30), "tail": hold(24, 10), "body": hold(24, 10)})
    p.anim("back", 48, {**scuttle(48, -16), "tail": hold(48, 40)})
    p.anim("back2", 32, {**scuttle(32, -22), "tail": hold(32, 44)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)]})
    crouch = {"hip": [(0, (0, 0), 0), (6, (0, 14), 0)], **{leg: keys((0, 0), (6, 30)) for leg in LEGS}}
    p.anim("jumpsit", 8, crouch)
    p.anim("jump", 24, {"y": hold(24, 0, AIR), **{leg: hold(24, -30) for leg in LEGS}})
    p.anim("fall", 30, {"y": hold(30, 0, AIR), **{leg: hold(30, 15) for leg in LEGS}})
    p.anim("takeon", 12, {"hip": [(0, (0, 14), 0), (12, (0, 0), 0)], **{leg: keys((0, 30), (12, 0)) for leg in LEGS}})
    # The taunt: rears up, arms wide, and cries at 18.
    p.anim("startup1", 60, {"body": keys((0, 0), (14, -30), (46, -30), (60, 0)),
                            "right_arm": keys((0, 20), (14, -60), (46, -60), (60, 20)),
                            "tail": keys((0, 30), (18, 60), (30, 40), (42, 60), (60, 30))})
    # The strike: crouches, lunges at 25, both hands swing through 40 to 48, lands at 55.
    p.anim("attack1", 80, {"body": keys((0, 0), (20, -20), (40, -35), (48, 25), (60, 20), (80, 0)),
                           "right_arm": keys((0, 20), (25, -80), (40, -90), (48, 60), (65, 60), (80, 20)),
                           "hip": [(0, (0, 0), 0), (20, (0, 10), 0), (30, (0, -20), 0), (55, (0, 0), 0), (80, (0, 0), 0)],
                           "tail": keys((0, 30), (40, 70), (55, 20), (80, 30))})
    # The breath: the head low and forward from 22, 60 ticks of it, then back.
    p.anim("shot1", 100, {"body": keys((0, 0), (18, -14), (22, 10), (82, 10), (100, 0)),
                          "tail": keys((0, 30), (22, 50), (82, 50), (100, 30))})
    p.anim("backstep", 40, {"hip": [(0, (0, 0), 0), (2, (0, 8), 0), (10, (0, -30), 0), (19, (0, 0), 0), (40, (0, 0), 0)],
                            **{leg: keys((0, 0), (10, -25), (19, 20), (30, 0)) for leg in LEGS}})
    # Out of the ground: from below the floor up into the stand.
    p.anim("event2", 40, {"y": [(0, (0, 140), 0), (2, (0, 140), 0), (16, (0, -20), 0), (26, (0, 0), 0), (40, (0, 0), 0)],
                          "body": keys((0, 0), (16, -25), (30, 0))})
    p.anim("destroydamage", 110, {"body": keys((0, 0), (7, -25), (40, -10), (67, 20), (91, -30), (110, -30)),
                                  "right_arm": keys((0, 20), (67, 90), (110, 90)),
                                  "hip": [(0, (0, 0), 0), (67, (0, 10), 0), (110, (0, 20), 0)]})
    # The damage reactions.
    p.anim("damage", 20, {"body": keys((0, 0), (4, -18), (20, 0)), "tail": keys((0, 30), (4, 50), (20, 30))})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 18), (20, 0))})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -25), (30, 0))})
    p.anim("fdamage", 20, {"body": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR)})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 40), 180), (40, (0, 40), 180)]})
    p.anim("downbound", 20, {"hip": [(0, (0, 40), 180), (8, (0, 30), 170), (20, (0, 40), 180)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, 40), 180), (30, (0, 0), 360)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 40), 180), (60, (0, 40), 180)]})


CONTENT = os.path.join(mc.HERE, "..", "..", "content")
# The variants' rows: code, breath element (fire, ice, electric, shine, fire), life.
ROWS = [("enemy002a", 1, 320), ("enemy002b", 2, 340), ("enemy002c", 3, 360), ("enemy002d", 4, 400),
        ("enemy002e", 1, 400)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "enemy002")
    name_jp, name_us = "スティンガー", "Stinger"
    for code, element, life in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="enemy002", m_NameJP=name_jp, m_NameUS=name_us,
                         m_GaugeNameJP=name_jp, m_GaugeNameUS=name_us, m_GaugeNameSP=name_us,
                         m_GaugeNameGM=name_us, m_GaugeNameFR=name_us, m_Hp=life, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 98  # finisher 2


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy002.json")
    mc.write_png(os.path.join(OUT, "enemy002.png"))
    mc.save_scene("enemy002", [{"name": "enemy002", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy002", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy002.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
