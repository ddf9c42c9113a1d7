#!/usr/bin/env python3
"""Builds the twin worms, bosses 011 and 012, from one design: a jointed worm rooted in the ground,
drawn at three times the common scale on "worm", rearing up in an arc toward +x from its base. Its
links are "joint0" .. "joint4" and "joint23" (between "joint2" and "joint3"), the head carries
"mouth" and, over it, "gauge" (where the enemy gauges hang). Boss 011 rises from "joint4" with its
head at "joint0"; boss 012, its mirror, rises from "joint0" with its head at "joint23", as their
slams and blows land on those ends. Both play the same clips: `stand`, `startup1` (the roar at 42),
`damage` (the break pose, past 600), `attack1` (the slam down at 122 to 127), `attack2` (the head
low and aimed, the ray or mechs from 22 to 115) and `attack3` (the head's sweep at 53 to 58).

Writes content/puppets/boss/boss011.json, boss012.json and boss011.png (their shared texture),
content/scenes/boss011.json and boss012.json (the boss mark and finisher 5), and appends the rows
"boss011", "boss012" and "boss011core" (the hidden holder of their shared life, character 100 of
their fight, content/scenes/boss011core.json) to the character table. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss011.png"

MID = 3  # the base link; the head draws at MID + 5 = 8, the last priority a puppet may take
SCALE = 3
# A link's rise in layout pixels (2.5 world units at the scale).
LINK = 150
DESTROYATTACK1 = 97
FINISHER = 5

# Base to head.
CHAINS = {"boss011": ["joint4", "joint3", "joint23", "joint2", "joint1", "joint0"],
          "boss012": ["joint0", "joint1", "joint2", "joint3", "joint4", "joint23"]}
SKINS = {"boss011": ((150, 120, 90), (96, 70, 52)), "boss012": ((110, 140, 96), (64, 90, 56))}
# The rest bend of each link after the base, degrees: the arc leans toward +x.
BEND = [0, 8, 8, 10, 10, 12]


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 512
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(512)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    for code, (skin, dark) in SKINS.items():
        mc.region(code + "_seg", 200, 180, skin, rim=dark, pattern="round")
        mc.region(code + "_head", 240, 200, skin, rim=dark, pattern="round")
        mc.paint(code + "_head", 150, 60, 30, 24, (250, 230, 80))   # the eye, facing +x
        mc.paint(code + "_head", 180, 130, 56, 16, (50, 20, 20))    # the mouth


def make_puppet(code):
    p = mc.Puppet()
    p.node("move")
    p.node("worm", "move")
    p.layout("worm")["scale"] = [SCALE, SCALE, 1]
    chain = CHAINS[code]
    parent = "worm"
    for i, j in enumerate(chain):
        head = i == len(chain) - 1
        img = code + ("_head" if head else "_seg")
        pos = (0, 0) if i == 0 else (20, -LINK)
        p.node(j, parent, pos, img, (-120, -100) if head else (-100, -90), MID + i)
        parent = j
    p.node("mouth", chain[-1], (110, 30))
    p.node("gauge", chain[-1], (0, -160))
    return p, chain


def bend(chain, L, extra):
    """Tracks bending every link by its rest bend plus extra[i] at each key time (clip length L)."""
    out = {}
    for i, j in enumerate(chain):
        out[j] = [(t, (0, 0), BEND[i] + e[i]) for t, e in extra]
        assert extra[-1][0] <= L
    return out


def make_clips(p, chain):
    n = len(chain)
    z = [0] * n
    lean = lambda a, b=0: [a] + [b] * (n - 1)
    p.anim("stand", 80, bend(chain, 80, [(0, z), (40, lean(-3, 1)), (80, z)]))
    # The rise: up out of the ground by 40, the roar with the head thrown back at 42.
    rise = bend(chain, 90, [(0, lean(-30)), (40, lean(-10, -2)), (50, lean(-15, -4)), (90, z)])
    rise[chain[0]] = [(0, (0, 700), -30), (40, (0, 0), -10), (50, (0, 0), -15), (90, (0, 0), 0)]
    p.anim("startup1", 90, rise)
    # The break: thrown back and sagging, held, then up again for the roar.
    p.anim("damage", 620, bend(chain, 620, [(0, z), (30, lean(-35, 6)), (580, lean(-38, 7)), (620, z)]))
    # The slam: reared back to 100, down on the ground ahead from 122 to 127, held, up by 160.
    p.anim("attack1", 160, bend(chain, 160, [(0, z), (100, lean(-20, -3)), (122, lean(55, 9)),
                                             (140, lean(55, 9)), (160, z)]))
    # The head low and aimed ahead while the ray or the mechs leave the mouth.
    p.anim("attack2", 240, bend(chain, 240, [(0, z), (22, lean(15, 4)), (200, lean(15, 4)), (240, z)]))
    # The sweep: drawn back, the head swung through the front at 53 to 58.
    p.anim("attack3", 90, bend(chain, 90, [(0, z), (45, lean(-25, -2)), (56, lean(30, 6)), (90, z)]))


ROWS = [("boss011", "boss011", 3200), ("boss012", "boss012", 3200), ("boss011core", "boss011core", 3200)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place. The three share one life total."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for code, res, hp in ROWS:
        if code in codes:
            continue
        name = "Twin Worm" if code != "boss011core" else "Twin Worms"
        rows.append(dict(base, m_Code=code, m_ResCode=res, m_NameJP="ツインワーム", m_NameUS=name,
                         m_GaugeNameJP="ツインワーム", m_GaugeNameUS=name, m_GaugeNameSP=name,
                         m_GaugeNameGM=name, m_GaugeNameFR=name, m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    mc.OUT = OUT
    for code, cls in (("boss011", "CChara_Boss011"), ("boss012", "CChara_Boss012")):
        p, chain = make_puppet(code)
        make_clips(p, chain)
        p.save(code + ".json")
        mc.save_scene(code, [{"name": code, "layer": mc.CHARA_LAYER, "components": [
            {"type": cls, "boss": True, "destroyAttack": DESTROYATTACK1 + FINISHER - 1},
            {"type": "CMotGfx2", "data": "puppets/boss/%s.json" % code}]}])
    mc.write_png(os.path.join(OUT, "boss011.png"))
    # The holder of the shared life: no picture of its own, one empty node and its stand.
    core = mc.Puppet()
    core.node("move")
    core.anim("stand", 60, {})
    core.save("boss011core.json")
    mc.save_scene("boss011core", [{"name": "boss011core", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss011Core", "boss": True},
        {"type": "CMotGfx2", "data": "puppets/boss/boss011core.json"}]}])
    save_rows()


if __name__ == "__main__":
    main()
