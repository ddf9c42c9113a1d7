#!/usr/bin/env python3
"""Builds the puppet of boss 003, the hovering boss: a floating body facing +x ("hip", "body",
"head") with two long whip arms hanging from its shoulders, the right one before the body
("rightuarm2", "rightlarm2", its hand "rhand") and the left one behind it ("leftuarm2",
"leftlarm2", "lhand"); every clip its class plays, each 10 ticks past the latest tick its body
reads (it always faces +x: its moves forward and back are "run" and "back"); and the puppet of its cell, a small glowing pod ("move", "hip"; clips "stand" and
"startup1"). One texture for both; their model scenes (the boss a face-front free mover with the
boss mark and its finisher; the cell plain) and the rows "boss003a" to "boss003d" and "boss003cell",
appended to the character table.

Writes content/puppets/boss/boss003.json, boss003cell.json and boss003.png, and
content/scenes/boss003.json and boss003cell.json, with the puppet helpers of make_chara.py.
Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss003.png"

SHELL = (70, 92, 118)
GLOW = (150, 230, 250)
ARM = (96, 120, 150)
CLAW = (220, 236, 240)
CELL = (120, 210, 170)

BACK, MID, FRONT = 1, 4, 6
# The lower arm hangs 5 units down from its elbow: the arm's spheres sit at 0, 2 and 4 along it.
LARM = 860

# Finisher 10, tried on the flying test target.
DESTROYATTACK1 = 97
FINISHER = 10


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 2048
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(2048)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("b3_larm", 90, LARM, ARM)
    mc.paint("b3_larm", 38, 20, 14, LARM - 40, GLOW)                # the vein of light
    mc.region("b3_larm_b", 90, LARM, (70, 88, 112))
    mc.paint("b3_larm_b", 38, 20, 14, LARM - 40, (110, 170, 190))
    mc.region("b3_body", 380, 320, SHELL, pattern="round")
    mc.paint("b3_body", 120, 110, 140, 100, GLOW)                    # the core
    mc.region("b3_hip", 300, 200, (58, 76, 98), pattern="round")
    mc.region("b3_head", 230, 200, SHELL, pattern="round")
    mc.paint("b3_head", 150, 70, 50, 36, (250, 240, 120))            # the eye, facing +x
    mc.region("b3_uarm", 270, 80, ARM)
    mc.region("b3_hand", 150, 130, CLAW, pattern="round")
    mc.region("c3_pod", 170, 170, CELL, pattern="round")
    mc.paint("c3_pod", 60, 60, 50, 50, (230, 255, 240))              # the spark inside


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("hip", "move", (0, 0), "b3_hip", (-150, -100), MID)
    p.node("body", "hip", (0, -170), "b3_body", (-190, -260), MID + 1)
    p.node("head", "body", (60, -300), "b3_head", (-115, -170), MID + 2)
    # The right arm before the body, stretching toward -x; the left behind it, toward +x.
    p.node("rightuarm2", "body", (-150, -120), "b3_uarm", (-250, -40), FRONT)
    p.node("rightlarm2", "rightuarm2", (-230, 0), "b3_larm", (-45, -30), FRONT + 1)
    p.node("rhand", "rightlarm2", (0, LARM - 60), "b3_hand", (-75, -40), FRONT + 2)
    p.node("leftuarm2", "body", (150, -120), "b3_uarm", (-20, -40), BACK)
    p.node("leftlarm2", "leftuarm2", (230, 0), "b3_larm_b", (-45, -30), BACK)
    p.node("lhand", "leftlarm2", (0, LARM - 60), "b3_hand", (-75, -40), BACK)
    return p


def sway(L, a=6):
    """The arms' slow sway of the idle and the moves."""
    return {"rightuarm2": keys((0, 0), (L // 2, a), (L, 0)), "leftuarm2": keys((0, 0), (L // 2, -a), (L, 0)),
            "rightlarm2": keys((0, 0), (L // 2, -a), (L, 0)), "leftlarm2": keys((0, 0), (L // 2, a), (L, 0))}


def lean(L, a, fwd=True):
    """The body tilted into a move (a degrees), from upright (fwd) or back to upright."""
    k = keys((0, 0), (L, a)) if fwd else keys((0, a), (L, 0))
    return dict(sway(L, 4), body=k)


def whip(L, hit, up, down, lower, upper):
    """An arm drawn back until just before the hit, then lashed through it."""
    return {upper: keys((0, 0), (hit - 12, up), (hit, down), (hit + 8, down), (L, 0)),
            lower: keys((0, 0), (hit - 12, -30), (hit, 20), (hit + 8, 20), (L, 0)),
            "body": keys((0, 0), (hit - 12, -6), (hit, 8), (L, 0))}


def make_clips(p):
    p.anim("stand", 60, dict(sway(60), body=keys((0, 0), (30, 2), (60, 0))))
    # Moves: the start and end clips mirror each other, so an end picked up mid-start slows evenly.
    p.anim("run_start", 30, lean(30, 10))
    p.anim("run", 40, dict(sway(40, 4), body=hold(40, 10)))
    p.anim("run_end", 30, lean(30, 10, fwd=False))
    p.anim("back_start", 30, lean(30, -10))
    p.anim("back", 40, dict(sway(40, 4), body=hold(40, -10)))
    p.anim("back_end", 30, lean(30, -10, fwd=False))
    p.anim("damage", 30, {"body": keys((0, 0), (5, -14), (30, 0)), "head": keys((0, 0), (5, -20), (30, 0)),
                          "rightuarm2": keys((0, 0), (5, 25), (30, 0)), "leftuarm2": keys((0, 0), (5, -25), (30, 0))})
    # The entrance: curled up, unfolding, the glow lit at 375.
    p.anim("startup1", 385, {"body": keys((0, 40), (300, 40), (375, 0), (385, 0)),
                             "head": keys((0, 30), (300, 30), (375, 0), (385, 0)),
                             "rightuarm2": keys((0, 80), (300, 80), (375, -20), (385, 0)),
                             "leftuarm2": keys((0, -80), (300, -80), (375, 20), (385, 0))})
    # The body charge: arms swept back from 69 to 190.
    p.anim("attack1", 200, {"body": keys((0, 0), (60, -10), (69, 15), (190, 15), (200, 0)),
                            "rightuarm2": keys((0, 0), (69, -60), (190, -60), (200, 0)),
                            "leftuarm2": keys((0, 0), (69, 60), (190, 60), (200, 0))})
    # The whips lash at 50 (the breath leaves the hand at 52).
    p.anim("attack2", 64, whip(64, 50, 70, -90, "rightlarm2", "rightuarm2"))
    p.anim("attack3", 64, whip(64, 50, -70, 90, "leftlarm2", "leftuarm2"))
    # The thunder: arms thrown wide from 58 to 109.
    p.anim("attack4", 119, {"rightuarm2": keys((0, 0), (50, 40), (58, -70), (109, -70), (119, 0)),
                            "leftuarm2": keys((0, 0), (50, -40), (58, 70), (109, 70), (119, 0)),
                            "head": keys((0, 0), (58, -20), (109, -20), (119, 0))})
    # The dash away (it slows to a stop in 30 ticks).
    p.anim("smile", 40, {"head": keys((0, 0), (8, 12), (32, 12), (40, 0)), "body": keys((0, 0), (8, -12), (40, 0)),
                         "rightuarm2": keys((0, 0), (8, 50), (40, 0)), "leftuarm2": keys((0, 0), (8, -50), (40, 0))})
    for stem, a in (("zback", -18), ("zforward", 18)):
        p.anim(stem + "_start", 20, lean(20, a))
        p.anim(stem, 40, dict(sway(40, 3), body=hold(40, a)))
        p.anim(stem + "_end", 20, lean(20, a, fwd=False))
    # The healing: curled, the life rising at 65.
    p.anim("liferecover", 80, {"body": keys((0, 0), (20, 20), (65, 20), (80, 0)),
                               "rightuarm2": keys((0, 0), (20, 60), (65, 60), (80, 0)),
                               "leftuarm2": keys((0, 0), (20, -60), (65, -60), (80, 0))})
    # The bubble volleys from 21 to 50: down, back and down, forward and down.
    for clip, a in (("shot1", 0), ("shot2", -15), ("shot3", 15)):
        p.anim(clip, 60, {"body": keys((0, 0), (21, a), (50, a), (60, 0)),
                          "hip": [(0, (0, 0), 0), (21, (0, 30), 0), (50, (0, 30), 0), (60, (0, 0), 0)]})
    # The finisher's victim: it sags, its arms go limp.
    p.anim("destroydamage", 150, {"body": keys((0, 0), (30, 25), (150, 40)), "head": keys((0, 0), (30, 30), (150, 50)),
                                  "rightuarm2": keys((0, 0), (30, 90), (150, 100)),
                                  "leftuarm2": keys((0, 0), (30, -90), (150, -100))})


def make_cell():
    p = mc.Puppet()
    p.node("move")
    # The pod sits on its surface: the place a landing leaves is a little past it.
    p.node("hip", "move", (0, -150), "c3_pod", (-85, -85), MID)
    p.anim("stand", 60, {"hip": [(0, (0, 0), 0), (30, (0, -8), 8), (60, (0, 0), 0)]})
    # Tumbling while it flies to its surface.
    p.anim("startup1", 40, {"hip": [(0, (0, 0), 0), (20, (0, 0), 180), (40, (0, 0), 360)]})
    return p


# The four variants (ids appended after the table's last), then the cell.
ROWS = [("boss003a", "boss003", 1000), ("boss003b", "boss003", 1200), ("boss003c", "boss003", 1400),
        ("boss003d", "boss003", 1600), ("boss003cell", "boss003cell", 1)]
NAMES = {"boss003": ("セルマザー", "Cell Mother"), "boss003cell": ("セル", "Cell")}


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for code, res, hp in ROWS:
        if code in codes:
            continue
        jp, us = NAMES[res]
        extra = {}
        if res == "boss003cell":
            # Nothing to gain from a cell: it is never hit.
            extra = dict(m_Item1=0, m_Item1Drop=0, m_CapaItemNum=0, m_LifeItemNum=0, m_MoneyNum=0, m_Money=0,
                         m_Exp=0)
        rows.append(dict(base, m_Code=code, m_ResCode=res, m_NameJP=jp, m_NameUS=us, m_GaugeNameJP=jp,
                         m_GaugeNameUS=us, m_GaugeNameSP=us, m_GaugeNameGM=us, m_GaugeNameFR=us, m_Hp=hp,
                         m_DefAtkElement=3, m_FirstAppMission=0, m_Id=max(x["m_Id"] for x in rows) + 1, **extra))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    mc.OUT = OUT
    p = make_puppet()
    make_clips(p)
    p.save("boss003.json")
    # The cell's puppet takes its own region of the same texture.
    c = make_cell()
    c.save("boss003cell.json")
    mc.write_png(os.path.join(OUT, "boss003.png"))
    mc.save_scene("boss003", [{"name": "boss003", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss003", "boss": True, "moveType": 3, "destroyAttack": DESTROYATTACK1 + FINISHER - 1},
        {"type": "CMotGfx2", "data": "puppets/boss/boss003.json"}],
        "children": [mc.shadow_child()]}])
    mc.save_scene("boss003cell", [{"name": "boss003cell", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss003Cell"}, {"type": "CMotGfx2", "data": "puppets/boss/boss003cell.json"}]}])
    save_rows()


if __name__ == "__main__":
    main()
