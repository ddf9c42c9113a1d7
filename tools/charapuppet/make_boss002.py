#!/usr/bin/env python3
"""Builds the puppet of boss 002, the jointed flyer: a root "move" and 24 joints "joint0" (the head)
to "joint23" (the tail end), one segment quad each, which the class lays along the path the head
has flown; the clips "stand", "startup1" and "destroydamage" (the root carries their lengths, 10
ticks past the latest tick its bodies read); its texture, its model scene (a free mover with the
boss mark and its finisher) and its row "boss002", appended to the character table.

Writes content/puppets/boss/boss002.json and boss002.png and content/scenes/boss002.json, with the
puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss002.png"

HIDE = (46, 70, 96)
PLATE = (96, 140, 170)
FIN = (200, 210, 120)

# Finisher 16, the flyer's staged fight finisher: it plays on body 100 (activated, 101 and 102 off), which the
# defeat lays out at (-5, 7.665488) while the player dashes from (27, 3.25) to (-25.7, 3.16) below it.
DESTROYATTACK1 = 97
FINISHER = 16


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    # A joint 3.2 long is 565 layout pixels: the segments overlap a little.
    mc.region("s_head", 640, 330, HIDE, pattern="round")
    mc.paint("s_head", 470, 90, 70, 44, (250, 90, 40))   # the eye, facing +x
    mc.paint("s_head", 80, 230, 440, 50, PLATE)           # the jaw plate
    mc.region("s_seg", 620, 280, HIDE, pattern="round")
    mc.paint("s_seg", 80, 40, 460, 60, PLATE)             # the back plate
    mc.paint("s_seg", 250, 6, 120, 40, FIN)               # a fin
    mc.region("s_tail", 420, 160, PLATE, pattern="round")


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    for i in range(24):
        img = "s_head" if i == 0 else "s_tail" if i == 23 else "s_seg"
        w, h = mc.REGIONS[img][2], mc.REGIONS[img][3]
        # Each quad centred on its joint; the head in front of the body, the tail behind it.
        p.node("joint%d" % i, "move", (0, 0), img, (-w / 2, -h / 2), 8 - (i * 8) // 24)
    return p


def make_clips(p):
    p.anim("stand", 60, {"move": [(0, (0, 0), 0), (60, (0, 0), 0)]})
    # The entrance's howl at 38.
    p.anim("startup1", 90, {"move": [(0, (0, 0), 0), (90, (0, 0), 0)]})
    # Played from 157 to the last joint's blast at 407 (250 ticks, and 10 more).
    p.anim("destroydamage", 260, {"move": [(0, (0, 0), 0), (260, (0, 0), 0)]})


# A life the player takes some twenty strikes to bring to the finisher.
ROWS = [("boss002", 800)]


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
        rows.append(dict(base, m_Code=code, m_ResCode="boss002", m_NameJP="ジョイントフライヤー",
                         m_NameUS="Joint Flyer", m_GaugeNameJP="ジョイントフライヤー", m_GaugeNameUS="Joint Flyer",
                         m_GaugeNameSP="Joint Flyer", m_GaugeNameGM="Joint Flyer", m_GaugeNameFR="Joint Flyer",
                         m_Hp=hp, m_FirstAppMission=0, m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss002.json")
    mc.write_png(os.path.join(OUT, "boss002.png"))
    mc.save_scene("boss002", [{"name": "boss002", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss002", "boss": True, "moveType": 1, "destroyAttack": DESTROYATTACK1 + FINISHER - 1},
        {"type": "CMotGfx2", "data": "puppets/boss/boss002.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
