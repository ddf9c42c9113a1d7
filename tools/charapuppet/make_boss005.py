#!/usr/bin/env python3
"""Builds the puppet of boss 005, the masked boss of the dark arena: a hovering cloaked figure
facing +x, its body over a trailing hem ("hip"), the head with the white mask before it ("mask",
which breaks off as debris at 65 % of its life), the hands ("l_hand" behind, "r_hand" before, which
holds the scythe: the shaft "weapon_0" and the blade "weapon_1"), the smoke's root "move" and the
thunder's source "locus_0" in the front hand; every clip its class plays with the "inv_" twin of
the clips it plays while invisible, and the turn the core plays, each 10 ticks past the latest tick
its body reads; its texture, its model scenes (a free mover, the boss mark and its finisher, which a
player on foot may start too, as it comes down to fight) and the rows of its four codes, with the
body and head light ranges of the dark arena, appended to the character table. Each code is its
own resource code (its minions find the boss by it), so each has a model scene of its own, all alike.

Writes content/puppets/boss/boss005.json and boss005.png and content/scenes/boss005a.json ..
boss005d.json, with the puppet helpers of make_chara.py on a texture of its own. Standard library
only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss005.png"

CLOAK = (54, 40, 78)
DEEP = (30, 22, 46)
MASK = (236, 232, 220)
BLADE = (200, 210, 230)
WOOD = (90, 70, 50)

BACK, MID, FRONT = 1, 4, 7

DESTROYATTACK1 = 97
FINISHER = 5


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("d_body", 220, 260, CLOAK, pattern="round")
    mc.region("d_hem", 260, 200, DEEP, pattern="round")
    mc.region("d_head", 130, 130, DEEP, pattern="round")
    mc.region("d_mask", 90, 110, MASK, pattern="round")
    mc.paint("d_mask", 56, 34, 16, 14, (20, 20, 20))         # the eye hole, facing right
    mc.paint("d_mask", 40, 78, 30, 6, (120, 30, 40))          # the grin
    mc.region("d_hand", 70, 70, (170, 160, 190), pattern="round")
    mc.region("d_sleeve", 70, 170, CLOAK)
    mc.region("d_shaft", 24, 420, WOOD)
    mc.region("d_blade", 230, 60, BLADE)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -200), "d_hem", (-130, -40), MID)
    p.node("body", "hip", (10, -120), "d_body", (-110, -200), MID + 1)
    p.node("head", "body", (40, -230), "d_head", (-65, -70), MID + 2)
    p.node("mask", "head", (30, 0), "d_mask", (-30, -55), MID + 3)
    p.node("l_sleeve", "body", (-30, -160), "d_sleeve", (-35, -10), BACK)
    p.node("l_hand", "l_sleeve", (0, 170), "d_hand", (-35, -35), BACK)
    p.node("r_sleeve", "body", (60, -160), "d_sleeve", (-35, -10), FRONT)
    p.node("r_hand", "r_sleeve", (0, 170), "d_hand", (-35, -35), FRONT + 1)
    p.node("locus_0", "r_hand", (40, 0))
    p.node("weapon_0", "r_hand", (0, 0), "d_shaft", (-12, -300), FRONT)
    p.node("weapon_1", "weapon_0", (0, -290), "d_blade", (-10, -30), FRONT)
    return p


def float_bob(L):
    return {"hip": [(0, (0, 0), 0), (L // 2, (0, -8), 0), (L, (0, 0), 0)]}


def sway(L, a=6):
    return {"hip": [(0, (0, 0), 0), (L, (0, 0), a)], "body": keys((0, 0), (L, a))}


def both(p, name, length, tracks):
    """A clip and its invisible twin: the same motion."""
    p.anim(name, length, tracks)
    p.anim("inv_" + name, length, tracks)


def make_clips(p):
    both(p, "stand", 80, dict(float_bob(80), r_sleeve=keys((0, -10), (40, -14), (80, -10))))
    both(p, "run_start", 15, sway(15, 10))
    both(p, "run", 40, {"hip": hold(40, 10), "body": keys((0, 10), (20, 12), (40, 10))})
    both(p, "run_end", 15, {"hip": keys((0, 10), (15, 0)), "body": keys((0, 10), (15, 0))})
    both(p, "back_start", 15, sway(15, -10))
    both(p, "back", 40, {"hip": hold(40, -10), "body": keys((0, -10), (20, -12), (40, -10))})
    both(p, "back_end", 15, {"hip": keys((0, -10), (15, 0)), "body": keys((0, -10), (15, 0))})
    # The scythe: raised behind to 70, swept down through 74 to 78.
    both(p, "attack1", 90, {"r_sleeve": keys((0, -10), (60, -150), (70, -160), (76, 40), (80, 60), (90, -10)),
                            "body": keys((0, 0), (60, -12), (76, 14), (90, 0))})
    # The smile: the mask tilted back, the attack raised at 37.
    both(p, "attack4", 50, {"head": keys((0, 0), (30, -20), (40, -20), (50, 0)),
                            "l_sleeve": keys((0, 0), (37, -120), (50, 0)), "r_sleeve": keys((0, -10), (37, -60), (50, -10))})
    # The turn the core plays when it flies off the other way: the root's yaw carries the facing round.
    p.anim("turn", 20, {"move": [(0, (0, 0), 0, 0), (20, (0, 0), 0, 180)], "body": keys((0, 0), (10, -8), (20, 0))})
    p.anim("damage", 40, {"body": keys((0, 0), (6, -18), (40, 0)), "head": keys((0, 0), (6, -20), (40, 0))})
    # The entrance: rising out of the smoke (its own shake runs 120).
    p.anim("startup1", 130, {"hip": [(0, (0, 80), 0), (90, (0, 0), 0), (130, (0, 0), 0)],
                             "head": keys((0, 20), (90, -10), (130, 0))})
    p.anim("startup2", 60, {"hip": hold(60, 0, (0, 80)), "head": hold(60, 30)})
    # The call: both arms up for the howl at 72, the minions called at 72 and 82.
    p.anim("attack2", 105, {"l_sleeve": keys((0, 0), (60, -160), (95, -160), (105, 0)),
                            "r_sleeve": keys((0, -10), (60, -150), (95, -150), (105, -10)),
                            "head": keys((0, 0), (72, -25), (95, -25), (105, 0))})
    # The vanish: folding into the cloak.
    p.anim("attack3", 60, {"body": keys((0, 0), (40, 15), (60, 0)), "head": keys((0, 0), (40, 25), (60, 0))})
    # The breath: the masked face forward from 60 on.
    p.anim("attack5", 180, {"head": keys((0, 0), (60, 15), (170, 15), (180, 0)),
                            "body": keys((0, 0), (60, 8), (170, 8), (180, 0))})
    # The thunder line from the front hand, 90 to 140.
    p.anim("shot1", 150, {"r_sleeve": keys((0, -10), (18, -100), (90, -60), (140, -60), (150, -10))})
    # The geysers: the scythe driven down at 54.
    p.anim("shot2", 70, {"r_sleeve": keys((0, -10), (45, -160), (54, 50), (70, -10)),
                         "body": keys((0, 0), (54, 14), (70, 0))})
    # The finisher's victim: struck at 52 and 57 (the hand and the scythe fly off), sinking to 220.
    p.anim("destroydamage", 230, {"hip": [(0, (0, 0), 0), (57, (0, 20), 8), (220, (0, 120), 20), (230, (0, 120), 20)],
                                  "body": keys((0, 0), (57, -25), (220, 30), (230, 30)),
                                  "head": keys((0, 0), (57, -30), (230, 20))})


# The four variants, the ids following the table's last; the dark arena lights them.
ROWS = [("boss005a", 1400), ("boss005b", 1700), ("boss005c", 2000), ("boss005d", 2300)]
LIGHT = dict(m_TorchLightFilterMin=40.0, m_TorchLightFilterRange=200.0, m_TorchLightFilterHeadMin=30.0,
             m_TorchLightFilterHeadRange=90.0)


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
        rows.append(dict(base, m_Code=code, m_ResCode=code, m_NameJP="マスカレード", m_NameUS="Masquerade",
                         m_GaugeNameJP="マスカレード", m_GaugeNameUS="Masquerade", m_GaugeNameSP="Masquerade",
                         m_GaugeNameGM="Masquerade", m_GaugeNameFR="Masquerade", m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1, **LIGHT))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss005.json")
    mc.write_png(os.path.join(OUT, "boss005.png"))
    for code, _ in ROWS:
        mc.save_scene(code, [{"name": code, "layer": mc.CHARA_LAYER, "components": [
            {"type": "CChara_Boss005", "boss": True, "moveType": 1, "destroyAttack": DESTROYATTACK1 + FINISHER - 1,
             "destroyAttackAlways": True},
            {"type": "CMotGfx2", "data": "puppets/boss/boss005.json"}],
            "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
