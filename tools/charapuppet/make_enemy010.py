#!/usr/bin/env python3
"""Builds the puppet of enemy 010, the flying serpent: a head ahead ("head", its "mouth"), a body in
three segments ("body1" to "body3" on "body" over the "hip"), a tail of five links ("tail",
"tailcoll_1" to "tailcoll_3", "tail_top", whose tip throws the grenades and fires the bullets), three
scales on its back that launch the missiles ("scale1" to "scale3"), a far wing ("bwing1", drawn
behind) and the two saddles its riders stand on ("ridepoint0" over body1, "ridepoint1" over body2).
Every clip its class and the shared damage reactions play, each 10 ticks past the latest tick its
body reads; its texture, its model scene (a free mover with the ride finisher) and its row in the
character table.

Writes content/puppets/enemy/enemy010.json and enemy010.png and content/scenes/enemy010.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/enemy/enemy010.png"
U = 1.0 / mc.BASE_SCALE  # layout pixels a world unit

SCALE = (60, 120, 96)
DARK = (34, 70, 56)
BELLY = (196, 206, 150)
FIN = (150, 70, 60)

BACK, MID, FRONT = 1, 4, 7


def px(units):
    return round(units * U, 1)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("s_head", 420, 330, SCALE, pattern="round")
    mc.paint("s_head", 300, 90, 36, 26, (250, 220, 60))   # the eye, facing right
    mc.paint("s_head", 250, 210, 150, 22, (120, 30, 30))  # the jaw line
    mc.region("s_body1", 470, 310, SCALE, pattern="round")
    mc.paint("s_body1", 60, 220, 350, 40, BELLY)
    mc.region("s_body2", 600, 290, SCALE, pattern="round")
    mc.paint("s_body2", 60, 210, 480, 40, BELLY)
    mc.region("s_body3", 300, 230, DARK, pattern="round")
    mc.region("s_tail", 240, 200, DARK, pattern="round")
    for i in range(3):
        mc.region("s_tailcoll%d" % i, 210, 170 - 20 * i, DARK, pattern="round")
    mc.region("s_tailtop", 200, 120, FIN, pattern="round")
    mc.region("s_scale", 110, 70, FIN, pattern="round")
    mc.region("s_wing", 380, 150, (90, 150, 130), pattern="ellipse")


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    # The serpent floats: its middle sits on its position.
    p.node("hip", "y", (0, -px(0.5)))
    p.node("body", "hip", (0, 0))
    p.node("body1", "body", (px(1.5), 0), "s_body1", (-235 - px(1.0), -155 + px(0.5)), MID + 1)
    p.node("head", "body1", (px(1.5), -px(0.6)), "s_head", (-180, -170), MID + 2)
    p.node("mouth", "head", (px(1.1), px(0.3)))
    p.node("body2", "body", (-px(0.5), px(0.1)), "s_body2", (-300 - px(1.0), -145), MID)
    p.node("body3", "body2", (-px(3.2), 0), "s_body3", (-150, -115), MID - 1)
    p.node("tail", "body3", (-px(1.0), 0), "s_tail", (-120, -100), MID - 1)
    p.node("tailcoll_1", "tail", (-px(0.9), 0), "s_tailcoll0", (-105, -85), MID - 2)
    p.node("tailcoll_2", "tailcoll_1", (-px(0.8), 0), "s_tailcoll1", (-105, -75), MID - 2)
    p.node("tailcoll_3", "tailcoll_2", (-px(0.75), 0), "s_tailcoll2", (-105, -65), MID - 3)
    p.node("tail_top", "tailcoll_3", (-px(0.7), 0), "s_tailtop", (-150, -60), MID - 3)
    for i, (parent, x) in enumerate((("body1", 0.2), ("body2", -0.6), ("body2", -1.8))):
        p.node("scale%d" % (i + 1), parent, (px(x), -px(0.8)), "s_scale", (-55, -35), MID + 3)
    p.node("bwing1", "body2", (px(0.2), -px(0.9)), "s_wing", (-60, -120), BACK)
    # The saddles: where a rider's feet stand.
    p.node("ridepoint0", "body1", (-px(0.2), -px(0.9)))
    p.node("ridepoint1", "body2", (-px(1.0), -px(0.85)))
    return p


SPINE = ["body1", "body2", "body3", "tail", "tailcoll_1", "tailcoll_2", "tailcoll_3", "tail_top"]


def wave(L, a=6, cycles=1):
    """The body undulating from head to tail through a clip of L."""
    tracks = {}
    for i, seg in enumerate(SPINE[1:]):
        ks = []
        steps = 4 * cycles
        for k in range(steps + 1):
            t = round(L * k / steps, 3)
            ks.append((t, (0, 0), round(a * (1 + i * 0.4) * [0, 1, 0, -1][(k + i) % 4], 3)))
        tracks[seg] = ks
    tracks["bwing1"] = swing(18, L, 0.0, 0.0, 4 * cycles)
    return tracks


def make_clips(p):
    p.anim("stand", 60, {**wave(60), "head": keys((0, 0), (30, 4), (60, 0))})
    p.anim("run_start", 20, {**wave(20, 8), "body1": keys((0, 0), (20, -6))})
    p.anim("run", 40, {**wave(40, 10), "body1": hold(40, -6)})
    p.anim("run_end", 20, {**wave(20, 6), "body1": keys((0, -6), (20, 0))})
    p.anim("back", 40, {**wave(40, 8), "body1": hold(40, 6)})
    p.anim("turn", 16, {"move": [(0, (0, 0), 0, 0), (16, (0, 0), 0, 180)], **wave(16, 4)})
    # The roar: the head thrown up, the cry at 36.
    p.anim("startup1", 60, {**wave(60, 4), "head": keys((0, 0), (30, -30), (36, -40), (50, -40), (60, 0)),
                            "body1": keys((0, 0), (36, -10), (60, 0))})
    # The dive: drawn up, the warning, the plunge from 49.
    p.anim("attack1", 70, {**wave(70, 4), "body1": keys((0, 0), (40, -20), (49, 25), (70, 25)),
                           "head": keys((0, 0), (40, -15), (49, 20), (70, 20))})
    p.anim("attack1_1", 25, {"body1": keys((0, 25), (6, 5), (25, 0)), "head": keys((0, 20), (25, 0))})
    # The tail sweep behind: the tail wound up and swung through 49 to 60.
    p.anim("attack2", 70, {"tail": keys((0, 0), (40, -40), (49, 30), (60, 60), (70, 0)),
                           "tailcoll_1": keys((0, 0), (40, -20), (55, 30), (70, 0)),
                           "tailcoll_2": keys((0, 0), (40, -20), (58, 30), (70, 0)),
                           "body3": keys((0, 0), (40, -10), (60, 10), (70, 0))})
    # The scale missiles: the back arches at each launch (25, 45, 65).
    p.anim("shot1", 75, {**wave(75, 3), "body2": keys((0, 0), (25, -8), (35, 0), (45, -8), (55, 0), (65, -8),
                                                        (75, 0))})
    # The breath: gathered to 56, breathed down while it sweeps until 290.
    p.anim("shot2", 300, {**wave(300, 4, 6), "head": keys((0, 0), (30, -20), (56, 25), (290, 25), (300, 0)),
                          "body1": keys((0, 0), (56, 10), (290, 10), (300, 0))})
    # The grenades: the tail raised to 58, flicking one out every 3 ticks until 85.
    p.anim("shot3", 95, {"tail": keys((0, 0), (50, -50), (58, -60), (85, -40), (95, 0)),
                         "tailcoll_1": keys((0, 0), (58, -30), (70, -10), (85, -30), (95, 0)),
                         "tail_top": keys((0, 0), (58, -30), (85, -30), (95, 0))})
    # The bullets from the tail's tip, 55 to 91.
    p.anim("shot4", 101, {"tail": keys((0, 0), (45, -70), (55, -80), (91, -80), (101, 0)),
                          "tailcoll_1": keys((0, 0), (55, -40), (91, -40), (101, 0)),
                          "tail_top": keys((0, 0), (55, 30), (91, 30), (101, 0))})
    # The ride finisher: the cuts at 58 and 120 to 126, the blast at the end.
    p.anim("destroydamage", 136, {**wave(136, 8, 3), "head": keys((0, 0), (58, -25), (120, -40), (136, -10)),
                                  "body1": keys((0, 0), (58, 8), (126, -8), (136, 0))})
    # The shared reactions it keeps.
    p.anim("damage", 20, {"body1": keys((0, 0), (4, -10), (20, 0)), "head": keys((0, 0), (4, -15), (20, 0))})
    p.anim("bdamage", 20, {"body1": keys((0, 0), (4, 10), (20, 0))})
    p.anim("reflectdamage", 30, {"body1": keys((0, 0), (6, -15), (30, 0))})
    p.anim("fdamage", 30, {**wave(30, 12), "head": keys((0, 0), (4, -20), (30, 0))})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, px(0.4)), 10), (40, (0, px(0.4)), 10)]})
    p.anim("downbound", 20, {"hip": [(0, (0, px(0.4)), 10), (8, (0, px(0.3)), 6), (20, (0, px(0.4)), 10)]})
    p.anim("ukemi", 20, {**wave(20, 10)})
    p.anim("wakeup", 30, {"hip": [(0, (0, px(0.4)), 10), (30, (0, 0), 0)]})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, px(0.4)), 15), (60, (0, px(0.4)), 15)]})
    p.anim("fall", 30, {**wave(30, 6)})
    p.anim("takeon", 12, {**wave(12, 4)})
    p.anim("jumpsit", 8, {**wave(8, 2)})
    p.anim("jump", 24, {**wave(24, 6)})


# code, element (its breath, grenades and bullets), life.
ROWS = [("enemy010a", 2, 800)]
NAME_JP, NAME_US = "スカイサーペント", "Sky Serpent"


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
        rows.append(dict(base, m_Code=code, m_ResCode="enemy010", m_NameJP=NAME_JP, m_NameUS=NAME_US,
                         m_GaugeNameJP=NAME_JP, m_GaugeNameUS=NAME_US, m_GaugeNameSP=NAME_US,
                         m_GaugeNameGM=NAME_US, m_GaugeNameFR=NAME_US, m_Hp=life, m_Atk=16, m_Spa=300,
                         m_Weight=9, m_Exp=160, m_Money=40, m_FirstAppMission=0, m_DefAtkElement=element,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


# The finisher it offers (a state number): finisher 10 is flown, so the player rides it in the air.
DESTROYATTACK = 106  # finisher 10


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy010.json")
    mc.write_png(os.path.join(OUT, "enemy010.png"))
    # A free mover: it steers through the play plane by its pad's axes.
    mc.save_scene("enemy010", [{"name": "enemy010", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy010", "moveType": 1, "destroyAttack": DESTROYATTACK},
        {"type": "CMotGfx2", "data": "puppets/enemy/enemy010.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
