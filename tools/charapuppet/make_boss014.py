#!/usr/bin/env python3
"""Builds the puppets of the carrier's two turrets, bosses 014 (base 1: the laser and missile
turret, a broad dome with one long barrel) and 015 (base 2: the gun turret, a smaller dome with a
twin barrel). Each turret points along +x from its pivot ("move", its hit zone), with its muzzle
"cannon_0" at the barrel's tip; its clips are "stand", "event1" (a looping pose, the barrel drawn
in) and "event2" (the barrel run out again, back to the stance). One texture for both; their model
scenes (rooted free movers that no hit pushes: the carrier places them) and the rows "boss014" and
"boss015", appended to the character table (full armour, so no hit turns them off their aim).

Also builds the turrets' test field ("boss_test_014" with "boss_testfield_014"): a floor, the
carrier on its turret half, the turrets of its slots 10 and 11 (ids 210, 211, 310, 311) and,
inactive, those of slots 4 and 5 (204, 205, 304, 305), the player under slots 10 and 11, and an
event box at the player's start whose script (content/scripts/src/EV_TEST_014.evs.txt) sets the
carrier's stage to 10 and, once its walk from there has landed, to 4, waking the second four.

Writes content/puppets/boss/boss014.json, boss015.json and boss014.png, content/scenes/boss014.json,
boss015.json, boss_test_014.json and boss_testfield_014.json, with the puppet helpers of
make_chara.py. Standard library only:

    cd tools/charapuppet && python3 make_boss014.py
"""
import json
import os

import make_chara as mc
from enemy_rows import append_rows
from make_enemy001 import hold

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss014.png"

STEEL = (96, 112, 138)
OLIVE = (104, 118, 78)
BARREL = (60, 66, 76)
LENS = (250, 90, 70)

# (class, dome size, barrel length and height, the drawn-in barrel's x), in layout units (one world
# unit is 176.5): the domes a little narrower than the carrier's slots, 1.15 apart.
TURRETS = {"014": (196, 210, 44, -70), "015": (166, 150, 34, -50)}


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 512
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(512)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("t14_dome", 196, 196, STEEL, pattern="round")
    mc.paint("t14_dome", 84, 84, 28, 28, LENS)                       # the sight
    mc.region("t14_barrel", 210, 44, BARREL)
    mc.paint("t14_barrel", 190, 6, 16, 32, (150, 160, 175))          # the muzzle ring
    mc.region("t15_dome", 166, 166, OLIVE, pattern="round")
    mc.paint("t15_dome", 72, 72, 22, 22, (240, 200, 90))
    mc.region("t15_barrel", 150, 34, BARREL)
    mc.paint("t15_barrel", 0, 15, 150, 4, (30, 32, 36))             # the gap between the twin barrels


def make_puppet(cls):
    dome, length, height, _ = TURRETS[cls]
    p = mc.Puppet()
    p.node("move")
    # The barrel under the dome, from its centre out along +x; the muzzle at its tip.
    p.node("barrel", "move", (0, 0), "t%s_barrel" % cls[1:], (0, -height / 2), 4)
    p.node("dome", "move", (0, 0), "t%s_dome" % cls[1:], (-dome / 2, -dome / 2), 5)
    p.node("cannon_0", "barrel", (length, 0))
    return p


def make_clips(p, cls):
    drawn = TURRETS[cls][3]
    p.anim("stand", 60, {"barrel": hold(60), "dome": [(0, (0, 0), 0), (30, (0, -3), 0), (60, (0, 0), 0)]})
    # Drawn in and held, for as long as a script keeps it in this pose.
    p.anim("event1", 40, {"barrel": [(0, (drawn, 0), 0), (40, (drawn, 0), 0)], "dome": hold(40)})
    # Run out again, then back to the stance.
    p.anim("event2", 40, {"barrel": [(0, (drawn, 0), 0), (30, (0, 0), 0), (40, (0, 0), 0)], "dome": hold(40)})


NAMES = ("キャノンタレット", "Cannon Turret"), ("ガンタレット", "Gun Turret")
ROWS = {"014": 240, "015": 160}


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the save
    format, so a row once written keeps its place."""
    for cls, (jp, us) in zip(ROWS, NAMES):
        append_rows("boss" + cls, jp, us, [("boss" + cls, dict(
            m_Hp=ROWS[cls], m_Spa=-1, m_MatType=2, m_Weight=50, m_DefAtkElement=0, m_Exp=40, m_CapaItemNum=2,
            m_LifeItemNum=1, m_MoneyNum=3, m_Money=20))], base_code="boss001")


# The field: the carrier (id 100) on stage 10 with the turrets of slots 10 and 11 of each base, and
# those of slots 4 and 5 waiting inactive until the script wakes them for stage 4. The player starts
# left of slots 10 and 11; the spawn points are the carrier's, which places its turrets on their slots.
CARRIER_X = 6.0
TURRETS_UP = [(210, "014"), (211, "014"), (310, "015"), (311, "015")]
TURRETS_LATER = [(204, "014"), (205, "014"), (304, "015"), (305, "015")]
PLAYER_X = 5.0
SCRIPT = "EV_TEST_014"


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, doc):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def make_field():
    field = "boss_testfield_014"
    stand = load("scenes/finish_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = field
                # Eight turrets outshoot a first life.
                c["respawns"] = 3
    save("scenes/boss_test_014.json", stand)
    children = [{"name": "CharaEntryPoint", "position": [PLAYER_X, 0, 0]}, {"name": "chara"},
                {"name": "Marker_Player", "position": [PLAYER_X, 0, 0], "components": [
                    {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
                {"name": SCRIPT, "layer": 0, "position": [PLAYER_X, 2, 0], "components": [
                    {"type": "BoxCollider", "size": [1, 4, 8], "isTrigger": True}, {"type": "CFieldEventBox"}]}]
    children.append({"name": "Spawn_boss013", "position": [CARRIER_X, 0, 0], "components": [
        {"type": "CCharaRequest", "code": "boss013", "id": 100, "no": 1, "lv": 1, "aiType": 0,
         "missionTarget": True}]})
    for later, turrets in ((False, TURRETS_UP), (True, TURRETS_LATER)):
        for id, cls in turrets:
            request = {"type": "CCharaRequest", "code": "boss" + cls, "id": id, "no": 1, "lv": 1, "missionTarget": True}
            if later:
                request["active"] = False
            children.append({"name": "Spawn_boss%s_%d" % (cls, id), "position": [CARRIER_X, 2, 0],
                             "components": [request]})
    save("scenes/%s.json" % field, {"objects": [
        {"name": "field", "components": [{"type": "CField", "m_EventScripteTbl": [SCRIPT],
                                          "m_CameraClipMin": [-30.0, -2.0, -100.0],
                                          "m_CameraClipMax": [30.0, 20.0, 100.0]}], "children": children},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [60, 1, 8]}]}]}]})


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    mc.OUT = OUT
    for cls in TURRETS:
        p = make_puppet(cls)
        make_clips(p, cls)
        p.save("boss%s.json" % cls)
        # Rooted and unpushed: the carrier moves them onto its slots every frame.
        mc.save_scene("boss" + cls, [{"name": "boss" + cls, "layer": mc.CHARA_LAYER, "components": [
            {"type": "CChara_Boss" + cls, "moveType": 2, "notDamageNockBack": True, "notFloatDamage": True,
             "notTDown": True},
            {"type": "CMotGfx2", "data": "puppets/boss/boss%s.json" % cls}]}])
    mc.write_png(os.path.join(OUT, "boss014.png"))
    save_rows()
    make_field()


if __name__ == "__main__":
    main()
