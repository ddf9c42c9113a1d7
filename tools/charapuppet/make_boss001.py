#!/usr/bin/env python3
"""Builds the puppet of boss 001, the three-headed beast: a heavy four-legged body facing +x with a
centre head ("headcenter", its mouth "center_mouth"), a left head behind it ("l_head", "l_mouth")
and a right head before it ("r_head", "r_mouth"), the front feet "l_frontfoot_1" and
"r_frontfoot_1"; every clip its class plays, each 10 ticks past the latest tick its body reads; its
texture, its model scene (the boss mark and its finisher) and the rows of its five codes, appended
to the character table.

Writes content/puppets/boss/boss001.json and boss001.png and content/scenes/boss001.json, with the
puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss001.png"
# The jumps lift the origin 1.8 over the feet: the airborne clips hold the figure that far down.
AIR = (0, round(1.8 / mc.BASE_SCALE, 3))

FUR = (92, 62, 54)
DARK = (58, 38, 34)
BELLY = (150, 112, 90)
HORN = (214, 204, 176)

BACK, MID, FRONT = 1, 4, 7

# Finisher 5, tried on the boss test target.
DESTROYATTACK1 = 97
FINISHER = 5


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("b_torso", 420, 200, FUR, pattern="round")
    mc.paint("b_torso", 80, 130, 260, 50, BELLY)            # belly
    mc.region("b_hip", 220, 170, DARK, pattern="round")
    for side, fill in (("c", FUR), ("l", (70, 80, 120)), ("r", (120, 90, 50))):
        mc.region("b_head_" + side, 150, 110, fill, pattern="round")
        mc.paint("b_head_" + side, 96, 28, 18, 12, (250, 220, 60))  # the eye, facing right
        mc.paint("b_head_" + side, 20, 8, 30, 14, HORN)             # a horn
        mc.region("b_jaw_" + side, 90, 36, DARK)
    mc.region("b_leg", 70, 230, DARK)
    mc.region("b_leg_f", 74, 230, FUR)
    mc.region("b_paw", 100, 40, (40, 28, 26))


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (-150, -330), "b_hip", (-110, -85), MID)
    p.node("body", "hip", (250, -20), "b_torso", (-260, -100), MID + 1)
    # The necks and heads: the left one behind the body, the right one before it.
    p.node("l_head", "body", (150, -190), "b_head_l", (-60, -60), BACK + 1)
    p.node("l_jaw", "l_head", (30, 30), "b_jaw_l", (-10, -10), BACK)
    p.node("l_mouth", "l_head", (90, 20))
    p.node("headcenter", "body", (210, -70), "b_head_c", (-60, -60), MID + 2)
    p.node("c_jaw", "headcenter", (30, 30), "b_jaw_c", (-10, -10), MID + 1)
    p.node("center_mouth", "headcenter", (90, 20))
    p.node("r_head", "body", (170, 60), "b_head_r", (-60, -60), FRONT + 1)
    p.node("r_jaw", "r_head", (30, 30), "b_jaw_r", (-10, -10), FRONT)
    p.node("r_mouth", "r_head", (90, 20))
    # Legs: the left pair behind, the right pair before.
    for side, prw, leg in (("l", BACK - 1, "b_leg"), ("r", FRONT - 1, "b_leg_f")):
        p.node(side + "_frontleg", "body", (120, 60), leg, (-35, -20), prw)
        p.node(side + "_frontfoot_1", side + "_frontleg", (0, 200), "b_paw", (-30, -20), prw)
        p.node(side + "_backleg", "hip", (-40, 60), leg, (-35, -20), prw)
        p.node(side + "_backfoot", side + "_backleg", (0, 200), "b_paw", (-30, -20), prw)
    return p


def crouch(L, d=40):
    return {"hip": [(0, (0, 0), 0), (L, (0, d), 0)], "l_frontleg": keys((0, 0), (L, 14)),
            "r_frontleg": keys((0, 0), (L, 10)), "l_backleg": keys((0, 0), (L, -14)),
            "r_backleg": keys((0, 0), (L, -10))}


def rise(L, d=40):
    return {"hip": [(0, (0, d), 0), (L, (0, 0), 0)], "l_frontleg": keys((0, 14), (L, 0)),
            "r_frontleg": keys((0, 10), (L, 0)), "l_backleg": keys((0, -14), (L, 0)),
            "r_backleg": keys((0, -10), (L, 0))}


def tucked(L):
    return {"y": hold(L, 0, AIR), "l_frontleg": hold(L, -30), "r_frontleg": hold(L, -25),
            "l_backleg": hold(L, 30), "r_backleg": hold(L, 25)}


def make_clips(p):
    p.anim("stand", 80, {"body": [(0, (0, 0), 0), (40, (0, -6), 1), (80, (0, 0), 0)],
                         "headcenter": keys((0, 0), (40, -4), (80, 0)), "l_head": keys((0, 0), (40, 5), (80, 0)),
                         "r_head": keys((0, 0), (40, -5), (80, 0))})
    p.anim("jump", 20, crouch(20))
    p.anim("jump_sml", 12, crouch(12, 24))
    p.anim("fall", 60, tucked(60))
    p.anim("fall_sml", 40, tucked(40))
    p.anim("takeon", 30, rise(30))
    p.anim("takeon_sml", 20, rise(20, 24))
    # The howl: all three heads thrown up at 38.
    up = lambda a: keys((0, 0), (30, a), (60, a), (90, 0))
    p.anim("startup1", 90, {"headcenter": up(-35), "l_head": up(-45), "r_head": up(-25),
                            "body": keys((0, 0), (30, -6), (60, -6), (90, 0))})
    p.anim("damage", 30, {"body": keys((0, 0), (6, 8), (30, 0)), "headcenter": keys((0, 0), (6, 20), (30, 0)),
                          "l_head": keys((0, 0), (6, 25), (30, 0)), "r_head": keys((0, 0), (6, 15), (30, 0))})
    # The claw: the near front leg raised, down at 55.
    p.anim("attack1", 70, {"r_frontleg": keys((0, 0), (45, -100), (55, 20), (62, 20), (70, 0)),
                           "body": keys((0, 0), (45, -8), (55, 6), (70, 0))})
    # The bite: the centre head drawn back, lunging at 71.
    p.anim("attack2", 87, {"headcenter": [(0, (0, 0), 0), (60, (-40, -10), -20), (71, (80, 20), 15),
                                          (77, (80, 20), 15), (87, (0, 0), 0)],
                           "body": keys((0, 0), (60, -5), (71, 6), (87, 0))})
    # The fire breath: the centre head low and forward from 40 to 270.
    p.anim("attack3", 280, {"headcenter": [(0, (0, 0), 0), (40, (30, 20), 15), (270, (30, 20), 15), (280, (0, 0), 0)],
                            "c_jaw": keys((0, 0), (40, 30), (270, 30), (280, 0))})
    # The ice of the left head from 91; the missiles' four launches end by 154.
    p.anim("attack4", 170, {"l_head": keys((0, 0), (80, -30), (91, 5), (160, 5), (170, 0)),
                            "l_jaw": keys((0, 0), (91, 35), (160, 35), (170, 0))})
    # The lightning of the right head from 93 to 122.
    p.anim("attack5", 132, {"r_head": keys((0, 0), (80, -35), (93, -10), (122, -10), (132, 0)),
                            "r_jaw": keys((0, 0), (93, 35), (122, 35), (132, 0))})
    # The finisher's victim: the blow at 47, the centre head cut off at 154, the blast at the end.
    p.anim("destroydamage", 184, {"body": keys((0, 0), (47, 12), (120, -6), (154, 10), (184, 14)),
                                  "hip": [(0, (0, 0), 0), (154, (0, 20), 0), (184, (0, 60), 0)],
                                  "l_head": keys((0, 0), (47, 40), (184, 70)), "r_head": keys((0, 0), (47, 30), (184, 60)),
                                  "headcenter": keys((0, 0), (47, 25), (154, -20), (184, -20))})


# The five variants (ids appended after the table's last); the old "boss001" row stays, played as a.
NAMES = {"m_NameJP": "スリーヘッドビースト", "m_NameUS": "Three-Headed Beast", "m_GaugeNameJP": "スリーヘッドビースト",
         "m_GaugeNameUS": "Three-Headed Beast", "m_GaugeNameSP": "Three-Headed Beast",
         "m_GaugeNameGM": "Three-Headed Beast", "m_GaugeNameFR": "Three-Headed Beast"}
ROWS = [("boss001a", 1500), ("boss001b", 1800), ("boss001c", 2100), ("boss001d", 2400), ("boss001e", 2700)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for code, hp in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="boss001", m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    # The base row's names are another kind's; the variants take the beast's own (in place).
    for r in rows:
        if r["m_Code"] in {code for code, _ in ROWS}:
            r.update(NAMES)
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss001.json")
    mc.write_png(os.path.join(OUT, "boss001.png"))
    mc.save_scene("boss001", [{"name": "boss001", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss001", "boss": True, "destroyAttack": DESTROYATTACK1 + FINISHER - 1},
        {"type": "CMotGfx2", "data": "puppets/boss/boss001.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
