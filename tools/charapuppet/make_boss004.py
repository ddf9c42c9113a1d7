#!/usr/bin/env python3
"""Builds the puppet of boss 004, the brawler: a heavy body facing +x that walks on its knuckles,
its long arms ("l_hand" behind the body, "r_hand" before it) hanging from the shoulders with the
points "l_hand_top" and "r_hand_top" near their tops (the hand columns of its punches run down the
arms from there), the head, the legs "l_leg" and "r_leg" with the foot "l_foot", and the five
missile mouths "bullet_0" .. "bullet_4" on its back, each turned the way its missile leaves; every
clip its class plays, each 10 ticks past the latest tick its body reads; its texture, its model
scene (the boss mark and its finisher) and the rows of its five codes, appended to the character
table.

Writes content/puppets/boss/boss004.json and boss004.png and content/scenes/boss004.json, with the
puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss004.png"
# The jumps lift the origin twice the foot offset over the feet: the airborne clips hold the figure
# that far down.
AIR = (0, round(2 * 1.35 / mc.BASE_SCALE, 3))

HIDE = (96, 104, 92)
DARK = (62, 66, 60)
CHEST = (150, 140, 118)
STEEL = (120, 130, 150)

BACK, MID, FRONT = 1, 4, 7
# The figure drawn at this fraction of its layout: about 3.3 tall to the head's top, 1.9 long arms.
S = 0.72


def sc(v):
    return tuple(round(x * S, 3) for x in v)


def region(name, w, h, fill, **kw):
    mc.region(name, round(w * S), round(h * S), fill, **kw)


def paint_at(name, x, y, w, h, rgb):
    mc.paint(name, round(x * S), round(y * S), round(w * S), round(h * S), rgb)


DESTROYATTACK1 = 97
FINISHER = 5


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    region("c_torso", 300, 330, HIDE, pattern="round")
    paint_at("c_torso", 120, 90, 150, 170, CHEST)            # chest, facing right
    region("c_hip", 220, 150, DARK, pattern="round")
    region("c_head", 140, 130, HIDE, pattern="round")
    paint_at("c_head", 92, 40, 22, 14, (240, 80, 40))         # the eye
    paint_at("c_head", 70, 96, 60, 12, (40, 36, 34))          # the mouth
    region("c_arm_b", 90, 480, DARK)
    region("c_arm_f", 96, 480, HIDE)
    region("c_fist", 130, 100, (70, 72, 66), pattern="round")
    region("c_leg", 90, 300, DARK)
    region("c_foot", 130, 50, (44, 44, 40))
    region("c_tube", 34, 70, STEEL)


def make_puppet():
    p = mc.Puppet()
    node = lambda name, parent, pos=(0, 0), img=None, pivot=None, prw=0: p.node(
        name, parent, sc(pos), img, sc(pivot) if pivot else None, prw)
    p.node("move")
    p.node("y", "move")
    node("hip", "y", (-40, -360), "c_hip", (-110, -75), MID)
    node("body", "hip", (40, -140), "c_torso", (-150, -230), MID + 1)
    node("head", "body", (110, -240), "c_head", (-70, -80), MID + 2)
    # The missile mouths on the back, fanned from straight up (90) to back over the shoulder.
    for i, x in enumerate((-130, -100, -70, -40, -10)):
        node("bullet_%d" % i, "body", (x, -250), "c_tube", (-17, -60), BACK)
    # The arms from the shoulders down to the ground; the hand tops near the shoulders.
    for side, prw, arm in (("l", BACK, "c_arm_b"), ("r", FRONT, "c_arm_f")):
        node(side + "_hand", "body", (90, -150), arm, (-45, -20), prw)
        node(side + "_hand_top", side + "_hand", (0, 60))
        node(side + "_fist", side + "_hand", (0, 470), "c_fist", (-65, -50), prw)
    for side, prw in (("l", BACK - 1), ("r", FRONT - 1)):
        node(side + "_leg", "hip", (-20 if side == "l" else 30, 40), "c_leg", (-45, -10), prw)
    node("l_foot", "l_leg", (0, 290), "c_foot", (-50, -20), BACK - 1)
    node("r_foot", "r_leg", (0, 290), "c_foot", (-50, -20), FRONT - 2)
    return p


# The rest turn of each missile mouth (degrees from the facing): straight up to back over the shoulder.
BULLET_ROT = (60, 80, 100, 120, 140)


def bullets(L):
    return {"bullet_%d" % i: hold(L, r) for i, r in enumerate(BULLET_ROT)}


def arms(L, lk, rk):
    return {"l_hand": keys(*lk), "r_hand": keys(*rk)}


def make_clips(p):
    stand = {"body": [(0, (0, 0), 0), (40, (0, 8), 2), (80, (0, 0), 0)], "head": keys((0, 0), (40, 4), (80, 0))}
    stand.update(arms(80, ((0, 10), (40, 14), (80, 10)), ((0, 8), (40, 12), (80, 8))))
    stand.update(bullets(80))
    p.anim("stand", 80, stand)
    # The knuckle walk: the back fist lands at 13, the front one at 35.
    run = arms(50, ((0, 10), (8, -20), (13, 12), (50, 10)), ((0, 8), (28, -22), (35, 10), (50, 8)))
    run.update({"body": keys((0, 0), (13, 4), (35, 4), (50, 0)), "l_leg": keys((0, 0), (25, -12), (50, 0)),
                "r_leg": keys((0, 0), (25, 12), (50, 0))})
    run.update(bullets(50))
    p.anim("run", 50, run)
    # The turn: the root's yaw carries the facing round (the core folds it in at the clip's end).
    turn = arms(50, ((0, 10), (13, 30), (40, 30), (50, 10)), ((0, 8), (13, 25), (40, -25), (50, 8)))
    turn.update(bullets(50), move=[(0, (0, 0), 0, 0), (50, (0, 0), 0, 180)])
    p.anim("turn", 50, turn)
    low = lambda L, d: {"hip": [(0, (0, d), 0), (L, (0, 0), 0)], "l_leg": keys((0, 20), (L, 0)),
                        "r_leg": keys((0, -20), (L, 0))}
    takeon = low(30, 60)
    takeon.update(bullets(30))
    p.anim("takeon", 30, takeon)
    # The knock-down: down on its back from 42, the fists beat the ground at 42, 190 and 220.
    p.anim("damage", 240, {"body": keys((0, 0), (20, -25), (61, -70), (200, -70), (240, 0)),
                           "hip": [(0, (0, 0), 0), (61, (0, 160), 0), (200, (0, 160), 0), (240, (0, 0), 0)],
                           "head": keys((0, 0), (61, -20), (200, -20), (240, 0)),
                           "l_hand": keys((0, 10), (42, 60), (180, 60), (190, 40), (220, 30), (240, 10)),
                           "r_hand": keys((0, 8), (42, 55), (180, 55), (190, 35), (210, 50), (220, 30), (240, 8))})
    # The howl: chest out and head up from 26 to 65.
    howl = {"body": keys((0, 0), (26, -14), (65, -14), (80, 0)), "head": keys((0, 0), (26, -35), (65, -35), (80, 0))}
    howl.update(arms(80, ((0, 10), (26, 70), (65, 70), (80, 10)), ((0, 8), (26, 60), (65, 60), (80, 8))))
    howl.update(bullets(80))
    p.anim("startup1", 80, howl)
    # The straight: the front arm drawn back to 80 and thrown forward to 87.
    p.anim("attack1", 100, {"body": keys((0, 0), (80, -8), (85, 10), (100, 0)),
                            "r_hand": keys((0, 8), (9, -40), (80, -50), (84, 95), (90, 95), (100, 8)),
                            "l_hand": keys((0, 10), (80, 20), (100, 10))})
    # The upper: from below up through 45 to 53.
    p.anim("attack2", 65, {"r_hand": keys((0, 8), (40, 40), (45, 120), (53, 170), (65, 8)),
                           "body": keys((0, 0), (40, 10), (53, -12), (65, 0))})
    # The ground slam: the back fist raised and down at 30 to 37.
    p.anim("attack3", 50, {"l_hand": keys((0, 10), (25, 170), (30, 120), (35, 40), (37, 30), (50, 10)),
                           "body": keys((0, 0), (25, -10), (35, 12), (50, 0))})
    # The double lariat: both arms straight out, spun from 45 to 85.
    spin = [(t, (0, 0), 0, (t - 45) * 18 if 45 <= t <= 85 else 0) for t in range(0, 101, 5)]
    p.anim("attack4", 100, {"l_hand": keys((0, 10), (40, 90), (85, 90), (100, 10)),
                            "r_hand": keys((0, 8), (40, 90), (85, 90), (100, 8)), "body": spin})
    # The jumping stomp: the crouch, the flight (its figure held down by the lift), the landing.
    p.anim("upattack1", 20, {"hip": [(0, (0, 0), 0), (20, (0, 60), 0)]})
    air = {"y": hold(60, 0, AIR)}
    air.update(arms(60, ((0, 150), (60, 160)), ((0, 150), (60, 160))))
    p.anim("upattack1_1", 60, air)
    land = low(30, 80)
    land.update(arms(30, ((0, 160), (3, 40), (30, 10)), ((0, 160), (3, 40), (30, 8))))
    p.anim("upattack1_2", 30, land)
    # The geyser slam: the back fist down at 33, the front one at 79.
    p.anim("downattack1", 95, {"l_hand": keys((0, 10), (25, 170), (33, 20), (45, 10), (95, 10)),
                               "r_hand": keys((0, 8), (70, 170), (79, 20), (95, 8)),
                               "body": keys((0, 0), (25, -10), (33, 12), (70, -10), (79, 12), (95, 0))})
    # The missile volley: the back thrust forward at 24.
    shot = {"body": keys((0, 0), (20, 18), (30, 18), (45, 0))}
    shot.update(bullets(45))
    p.anim("shot1", 45, shot)
    p.anim("jumpsit", 12, {"hip": [(0, (0, 0), 0), (12, (0, 50), 0)]})
    jump = {"y": hold(42, 0, AIR)}
    jump.update(arms(42, ((0, 40), (42, 40)), ((0, 40), (42, 40))))
    p.anim("jump", 42, jump)
    # The finisher's victim: a fist down at 35, the head cut off at 133, both fists at 201, down at 260.
    p.anim("destroydamage", 270, {"body": keys((0, 0), (35, 10), (133, -20), (201, 10), (260, 40), (270, 40)),
                                  "hip": [(0, (0, 0), 0), (201, (0, 40), 0), (260, (0, 150), 0), (270, (0, 150), 0)],
                                  "l_hand": keys((0, 10), (30, 80), (35, 30), (190, 90), (201, 20), (270, 20)),
                                  "r_hand": keys((0, 8), (190, 90), (201, 20), (270, 20)),
                                  "head": keys((0, 0), (133, -30), (270, -30))})


# The five variants, the ids following the table's last.
ROWS = [("boss004a", 1600), ("boss004b", 1900), ("boss004c", 2200), ("boss004d", 2500), ("boss004e", 2800)]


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
        rows.append(dict(base, m_Code=code, m_ResCode="boss004", m_NameJP="ブロウラー", m_NameUS="Brawler",
                         m_GaugeNameJP="ブロウラー", m_GaugeNameUS="Brawler", m_GaugeNameSP="Brawler",
                         m_GaugeNameGM="Brawler", m_GaugeNameFR="Brawler", m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss004.json")
    mc.write_png(os.path.join(OUT, "boss004.png"))
    mc.save_scene("boss004", [{"name": "boss004", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss004", "boss": True, "destroyAttack": DESTROYATTACK1 + FINISHER - 1},
        {"type": "CMotGfx2", "data": "puppets/boss/boss004.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
