#!/usr/bin/env python3
"""Builds the puppet of enemy 005, the guarding gunner: a squat, heavy figure with a missile gun on
its right arm ("gun" the launcher's mouth, "sgun" the muzzle of its guard shot), two shoulder
cannons ("canon_1", "canon_2"), two fists for the slam ("l_hand", "r_hand") and a head. Every clip
its class and the damage reactions play, its texture and its model scene, and the rows of its two
codes in the character table.

Writes content/puppets/enemy/enemy005.json and enemy005.png and content/scenes/enemy005.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy005.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

HULL = (96, 104, 120)
DARK = (54, 58, 70)
PLATE = (170, 176, 190)
GUN = (70, 70, 78)

BACK, MID, FRONT = 1, 4, 7


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("g_torso", 96, 100, HULL)
    mc.paint("g_torso", 14, 14, 68, 26, PLATE)        # chest plate
    mc.region("g_hip", 80, 40, DARK)
    mc.region("g_head", 44, 40, HULL, pattern="round")
    mc.paint("g_head", 24, 14, 16, 8, (255, 170, 40))  # visor, facing right
    mc.region("g_arm", 30, 60, DARK)
    mc.region("g_fist", 34, 30, PLATE)
    mc.region("g_gun", 110, 30, GUN)
    mc.paint("g_gun", 86, 6, 20, 18, (40, 40, 44))    # the launcher's mouth
    mc.region("g_sgun", 40, 16, (120, 90, 60))
    mc.region("g_canon", 50, 18, GUN)
    mc.region("g_leg", 36, 70, DARK)
    mc.region("g_boot", 50, 20, (40, 40, 46))


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -120), "g_hip", (-40, -14), MID)
    p.node("body", "hip", (0, -10), "g_torso", (-48, -100), MID + 1)
    p.node("head", "body", (6, -104), "g_head", (-22, -36), MID + 2)
    p.node("canon_1", "body", (-20, -96), "g_canon", (-10, -9), MID)
    p.node("canon_2", "body", (20, -96), "g_canon", (-10, -9), MID + 2)
    p.node("r_arm", "body", (-30, -80), "g_arm", (-15, -4), BACK)
    p.node("r_hand", "r_arm", (0, 60), "g_fist", (-17, -8), BACK)
    p.node("l_arm", "body", (34, -80), "g_arm", (-15, -4), FRONT)
    p.node("l_hand", "l_arm", (0, 60), "g_fist", (-17, -8), FRONT)
    p.node("gun_base", "l_arm", (0, 40), "g_gun", (-10, -15), FRONT + 1)
    p.node("gun", "gun_base", (100, 0))
    p.node("sgun", "gun_base", (70, 22), "g_sgun", (-4, -8), FRONT + 1)
    for side, x, prw in (("l", 18, FRONT - 1), ("r", -18, BACK - 1)):
        p.node(side + "_leg", "hip", (x, 14), "g_leg", (-18, -4), prw)
        p.node(side + "_foot", side + "_leg", (0, 66), "g_boot", (-20, -8), prw)
    return p


# The gun arm points forward for a launch; the guard brings both arms before the body.
GUN_UP = -80


def make_clips(p):
    aim = lambda L, a=GUN_UP: {"l_arm": hold(L, a)}
    guard = lambda L: {"l_arm": hold(L, -100), "r_arm": hold(L, -60), "body": hold(L, 8), "hip": hold(L, 0, (0, 10))}
    p.anim("stand", 80, {"body": [(0, (0, 0), 0), (40, (0, -2), 1), (80, (0, 0), 0)], "l_arm": keys((0, -20), (40, -24), (80, -20))})
    p.anim("guard_stand", 60, {**guard(60), "head": keys((0, 0), (30, 4), (60, 0))})
    p.anim("walk", 60, {"l_leg": swing(12, 60), "r_leg": swing(12, 60, 0.5)})
    p.anim("run", 60, {"l_leg": swing(16, 60), "r_leg": swing(16, 60, 0.5), "body": hold(60, 4)})
    p.anim("turn", 20, {"move": [(0, (0, 0), 0, 0), (20, (0, 0), 0, 180)]})
    # Into the stance: the arms come up.
    p.anim("guard", 40, {"l_arm": keys((0, -20), (40, -100)), "r_arm": keys((0, 0), (40, -60)),
                         "body": keys((0, 0), (40, 8)), "hip": [(0, (0, 0), 0), (40, (0, 10), 0)]})
    # The slam: both fists up, down onto the ground at 54.
    p.anim("attack1", 90, {"l_arm": keys((0, -100), (40, -170), (50, -170), (54, -10), (75, -10), (90, -20)),
                           "r_arm": keys((0, -60), (40, -170), (50, -170), (54, -10), (75, -10), (90, 0)),
                           "body": keys((0, 8), (40, -14), (54, 24), (75, 24), (90, 0)),
                           "hip": [(0, (0, 10), 0), (54, (0, 20), 0), (75, (0, 20), 0), (90, (0, 0), 0)]})
    for name, a in (("shot1", GUN_UP), ("shot2", GUN_UP + 30), ("shot3", GUN_UP - 30)):
        p.anim(name, 50, {"l_arm": keys((0, -20), (12, a), (17, a), (20, a - 14), (36, a), (50, -20)),
                          "body": keys((0, 0), (17, 0), (20, -8), (50, 0))})
    p.anim("guard_shot", 40, {**guard(40), "l_arm": keys((0, -100), (2, -70), (6, -90), (40, -100))})
    kick = [(0, -100)] + [(t, -90 if (t // 3) % 2 else -96) for t in range(5, 61, 3)] + [(80, -100)]
    p.anim("guard_shot2", 80, {**guard(80), "l_arm": keys(*kick)})
    p.anim("destroydamage", 100, {"body": keys((0, 0), (24, -20), (60, 10), (87, -30), (100, -30)),
                                  "head": keys((0, 0), (24, 20), (100, 30)),
                                  "hip": [(0, (0, 0), 0), (87, (0, 20), 0), (100, (0, 30), 0)]})
    crouch = {"hip": [(0, (0, 0), 0), (6, (0, 14), 0)]}
    p.anim("jumpsit", 8, crouch)
    p.anim("jump", 24, {"y": hold(24, 0, AIR), **aim(24, -40)})
    p.anim("fall", 30, {"y": hold(30, 0, AIR), **aim(30, -40)})
    p.anim("takeon", 12, {"hip": [(0, (0, 14), 0), (12, (0, 0), 0)]})
    p.anim("damage", 20, {"body": keys((0, 0), (4, -12), (20, 0)), "head": keys((0, 0), (4, -10), (20, 0))})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 12), (20, 0))})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -20), (30, 0))})
    p.anim("fdamage", 20, {"body": keys((0, 0), (4, -20), (20, -10)), "y": hold(20, 0, AIR)})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 100), -90), (40, (0, 110), -90)]})
    p.anim("downbound", 20, {"hip": [(0, (0, 100), -90), (8, (0, 90), -80), (20, (0, 110), -90)]})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)]})
    p.anim("wakeup", 30, {"hip": [(0, (0, 110), -90), (30, (0, 0), 0)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 110), -90), (60, (0, 110), -90)]})


# Its two codes: the shotgun blast of "enemy005a" and the rapid fire of any other. A life the
# player takes some fifty strikes to end: enough for the stance, both guard shots and the slam. No
# mission sends them yet (no first mission, so no journal page).
ROWS = [("enemy005a", 0, "ガードガンナー", "Guard Gunner"), ("enemy005b", 3, "ガードガンナー", "Guard Gunner")]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "enemy003")
    for code, element, jp, us in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="enemy005", m_NameJP=jp, m_NameUS=us, m_GaugeNameJP=jp,
                         m_GaugeNameUS=us, m_GaugeNameSP=us, m_GaugeNameGM=us, m_GaugeNameFR=us, m_Hp=2000, m_Atk=8,
                         m_SSEnemy=0, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): its damage body keeps to that finisher's blows.
DESTROYATTACK = 101  # finisher 5


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy005.json")
    mc.write_png(os.path.join(OUT, "enemy005.png"))
    mc.save_scene("enemy005", [{"name": "enemy005", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy005", "destroyAttack": DESTROYATTACK}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy005.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
