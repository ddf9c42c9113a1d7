#!/usr/bin/env python3
"""Builds the puppet of boss 008, the giant machine at the edge of its arena, facing +x (its field
turns it to face -x): an armoured body ("body1", with the two spheres' nodes "body_coll1" and
"body_coll2") over the core ("core1", hidden until the armour breaks, with the core's sphere "core2"
and the barrage's source "core_center"), the neck ("neck2", "neck1") and the head ("head", its
armour sphere "head_top", the eyes "l_eye" and "r_eye"), the ring on top ("ring2", which breaks off
at the end, and the thunder's source "ring2_top"), the left arm behind ("l_should", "l_arm",
"l_elbow", "l_hand", "l_hand_top" and the four mech fingers "fingger_0" .. "fingger_3"), the right
arm in front ("r_should", "r_arm", "r_elbow", "r_arm2", "r_hand", "r_hand_top", and the finisher's
points "demo_body" and "demo_head"), the gauge's two places ("gauge0" over the head, "gauge1" by the
core) and the HARD wall's node "coll" at its front.

Its four animation entries play at once: entry 0 the body (every node not named below), 1 the left
arm, 2 the right arm and 3 the head (the class sets the nodes' masks), so each clip moves the limbs
it is played on and the body's clips hold the rest. Each attack clip runs 10 to 30 ticks past the
latest tick its body reads; "attack7_1" is one whole barrage cycle (1624 ticks) and a little more.

Writes content/puppets/boss/boss008.json and boss008.png, the model scene content/scenes/boss008.json
(the boss mark, rooted, no finisher until the barrage ends: ATTACK7 offers finisher 22), appends the
row "boss008" to content/tables/chara.json, and writes the test field "boss_test_008" with
"boss_testfield_008" (the arena from x -46 to -2, the boss at x -8 facing -x, its stop point x -30,
zone 1 from x -15 to the right barrier, zone 0 to its left) and "boss_test_008h", the same field
played on HARD with nine continues. Standard library only:

    cd tools/charapuppet && python3 make_boss008.py
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss008.png"

STEEL = (96, 104, 118)
DARK = (52, 56, 66)
PLATE = (140, 126, 96)
CORE = (240, 110, 60)
EYE = (250, 60, 50)
RING = (120, 190, 240)

BACK, MID, FRONT = 0, 3, 6


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 2048
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(2048)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("d_body", 420, 460, PLATE, rim=DARK)
    mc.region("d_base", 520, 160, DARK, rim=STEEL)
    mc.region("d_core", 260, 260, DARK, pattern="round")
    mc.region("d_coreglow", 150, 150, CORE, pattern="round")
    mc.region("d_neck", 110, 170, STEEL, rim=DARK)
    mc.region("d_head", 300, 210, PLATE, rim=DARK)
    mc.region("d_eye", 50, 34, EYE, pattern="round")
    mc.region("d_ring", 300, 70, RING, rim=DARK)
    mc.region("d_joint", 130, 130, STEEL, pattern="round")
    mc.region("d_upper", 320, 110, STEEL, rim=DARK)
    mc.region("d_fore", 300, 100, DARK, rim=STEEL)
    mc.region("d_fist", 170, 170, PLATE, pattern="round")
    mc.region("d_finger", 90, 30, STEEL, rim=DARK)


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("base", "move", (0, -60), "d_base", (-260, -80), MID - 1)
    p.node("body1", "move", (0, -440), "d_body", (-210, -230), MID)
    p.node("body_coll1", "body1", (20, -120))
    p.node("body_coll2", "body1", (20, 140))
    # The core behind the armour, level with the player's reach.
    p.node("core1", "move", (130, -400), "d_core", (-130, -130), MID + 1)
    p.node("core2", "core1", (0, 0), "d_coreglow", (-75, -75), MID + 2)
    p.node("core_center", "core1", (0, 0))
    p.node("neck2", "body1", (40, -230), "d_neck", (-55, -150), MID - 1)
    p.node("neck1", "neck2", (0, -130))
    p.node("head", "neck1", (60, -60), "d_head", (-150, -120), MID + 3)
    p.node("head_top", "head", (20, -40))
    p.node("l_eye", "head", (110, -40), "d_eye", (-25, -17), MID + 4)
    p.node("r_eye", "head", (110, 20), "d_eye", (-25, -17), MID + 4)
    p.node("ring2", "move", (-40, -1080), "d_ring", (-150, -35), MID + 2)
    p.node("ring2_top", "ring2", (0, -60))
    p.node("gauge0", "move", (0, -1250))
    p.node("gauge1", "move", (130, -680))
    p.node("coll", "move", (300, -100))
    # The left arm, behind the body.
    p.node("l_should", "body1", (-40, -160), "d_joint", (-65, -65), BACK + 1)
    p.node("l_arm", "l_should", (0, 0), "d_upper", (0, -55), BACK)
    p.node("l_elbow", "l_arm", (300, 0), "d_joint", (-65, -65), BACK + 1)
    p.node("l_hand", "l_elbow", (0, 0), "d_fore", (0, -50), BACK)
    p.node("l_hand_top", "l_hand", (300, 0))
    for i, dy in enumerate((-45, -15, 15, 45)):
        p.node("fingger_%d" % i, "l_hand", (290, dy), "d_finger", (0, -15), BACK + 2)
    # The right arm, before it.
    p.node("r_should", "body1", (60, -120), "d_joint", (-65, -65), FRONT)
    p.node("r_arm", "r_should", (0, 0), "d_upper", (0, -55), FRONT)
    p.node("r_elbow", "r_arm", (300, 0), "d_joint", (-65, -65), FRONT + 1)
    p.node("r_arm2", "r_elbow", (0, 0), "d_fore", (0, -50), FRONT)
    p.node("r_hand", "r_arm2", (300, 0), "d_fist", (-85, -85), FRONT + 2)
    p.node("r_hand_top", "r_hand", (80, 0))
    p.node("demo_body", "r_hand", (0, 0))
    p.node("demo_head", "r_hand", (0, -100))
    return p


# The arms' rest: the upper arms hang forward and down, the forearms level ahead.
L_REST = {"l_arm": (60, 0), "l_hand": (-40, 0)}
R_REST = {"r_arm": (70, 0), "r_hand": (-50, 0)}


def rest(L, **extra):
    t = {n: hold(L, a) for n, (a, _) in L_REST.items()}
    t.update({n: hold(L, a) for n, (a, _) in R_REST.items()})
    t.update(extra)
    return t


def make_clips(p):
    # The idle: the body breathes, the arms sway a little, the ring turns its glow.
    p.anim("stand", 120, rest(120, body1=[(0, (0, 0), 0), (60, (0, -6), 1), (120, (0, 0), 0)],
                              l_arm=keys((0, 60), (60, 64), (120, 60)), r_arm=keys((0, 70), (60, 66), (120, 70)),
                              neck1=keys((0, 0), (60, 4), (120, 0))))
    # The entrance: the machine lifts its head and spreads its arms for the howl at 84.
    p.anim("startup1", 150, rest(150, neck1=keys((0, 30), (84, -20), (130, -20), (150, 0)),
                                 l_arm=keys((0, 80), (84, 10), (130, 10), (150, 60)),
                                 r_arm=keys((0, 80), (84, 0), (130, 0), (150, 70))))
    # The armour's regrowth: 113 ticks after it starts the head is whole again.
    p.anim("startup2", 140, rest(140, body1=keys((0, 8), (100, 2), (140, 0)), neck1=keys((0, 25), (113, 0), (140, 0))))
    p.anim("damage", 90, rest(90, body1=[(0, (0, 0), 0), (10, (-20, 10), -8), (90, (0, 0), 0)],
                              neck1=keys((0, 0), (10, 25), (90, 0)),
                              l_arm=keys((0, 60), (10, 90), (90, 60)), r_arm=keys((0, 70), (10, 95), (90, 70))))
    # The left-arm blow: raised high from 60, held, brought down through the window 210 to 219.
    p.anim("attack1", 240, {"l_arm": keys((0, 60), (120, -70), (200, -80), (214, 70), (219, 80), (240, 60)),
                            "l_hand": keys((0, -40), (120, -20), (214, 0), (240, -40))})
    # The right-hand charge shot: the hand raised toward the player, the shot at 165.
    p.anim("attack2", 200, {"r_arm": keys((0, 70), (90, 20), (165, 20), (175, 10), (200, 70)),
                            "r_hand": keys((0, -50), (90, -20), (200, -50))})
    # The head's charge ray: the head lowered from 90, the ray from 167 held to 317; the right arm
    # braces it.
    p.anim("attack3", 330, {"neck1": keys((0, 0), (90, 20), (167, 20), (317, 20), (330, 0)),
                            "head": keys((0, 0), (90, 10), (317, 10), (330, 0)),
                            "r_arm": keys((0, 70), (90, 100), (317, 100), (330, 70))})
    # The eye rays at 148: the head turned down at the player.
    p.anim("attack4", 180, {"neck1": keys((0, 0), (120, 30), (160, 30), (180, 0)),
                            "head": keys((0, 0), (120, 15), (180, 0))})
    # The finger mechs at 75, 91 and 107: the left hand lifted, fingers out.
    p.anim("attack5", 140, {"l_arm": keys((0, 60), (60, -10), (115, -10), (140, 60)),
                            "l_hand": keys((0, -40), (60, -50), (115, -50), (140, -40))})
    # The right-arm blow: a sweep down and forward from the first tick (window 1 to 20).
    p.anim("attack6", 60, {"r_arm": keys((0, -40), (10, 60), (20, 100), (60, 70)),
                           "r_hand": keys((0, -50), (20, 0), (60, -50))})
    # The advance: the collapsed machine drags itself forward with both arms.
    p.anim("attack7", 200, rest(200, body1=keys((0, 10), (200, 10)), neck1=keys((0, 40), (200, 40)),
                                l_arm=keys((0, 60), (100, 100), (200, 60)), r_arm=keys((0, 70), (100, 110), (200, 70))))
    # The barrage: the core thrust forward while the four steps fire (one whole cycle).
    p.anim("attack7_1", 1680, rest(1680, body1=[(0, (0, 0), 10), (60, (30, 0), 0), (1620, (30, 0), 0),
                                                (1680, (0, 0), 10)],
                                   neck1=keys((0, 40), (60, -10), (1620, -10), (1680, 40))))
    # The end under finisher 22: the wreck shaken apart and sinking.
    p.anim("destroydamage", 300, rest(300, body1=[(0, (0, 0), 10), (150, (0, 40), 20), (300, (0, 120), 30)],
                                      neck1=keys((0, 40), (300, 70))))


ROW = ("boss008", 500)


def save_rows():
    """The row is appended once, with the next id: the order of the rows is the save format, so a
    row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    code, hp = ROW
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for r in rows:
        if r["m_Code"] == code:
            r["m_Hp"] = hp  # its values may change in place
            break
    else:
        rows.append(dict(base, m_Code=code, m_ResCode=code, m_NameJP="ギガントマシン", m_NameUS="Thunder Engine",
                     m_GaugeNameJP="ギガントマシン", m_GaugeNameUS="Thunder Engine", m_GaugeNameSP="Thunder Engine",
                     m_GaugeNameGM="Thunder Engine", m_GaugeNameFR="Thunder Engine", m_Hp=hp, m_FirstAppMission=0,
                     m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, doc):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


STARTUP1 = 53
BOSS_X, STOP_X, LEFT, RIGHT = -8.0, -30.0, -46.0, -2.0
ZONE_SPLIT = -15.0
PLAYER_X = -24.0


def barrier(no, x):
    return {"name": "FieldLock_%d" % no, "layer": 8, "position": [x, 4, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 10, 8]}, {"type": "CFieldBlockView", "color": [0.75, 0.35, 0.25, 1]}]}


def area_box(name, x0, x1, zone0, zone1):
    return {"name": name, "layer": 0, "position": [(x0 + x1) / 2, 4, 0], "components": [
        {"type": "BoxCollider", "size": [x1 - x0, 10, 8], "isTrigger": True},
        {"type": "CFieldBoss008AreaBox", "m_bAream0": zone0, "m_bAream1": zone1}]}


def arena_markers():
    """What the test field and the mission's field share: the boss's spawn facing -x, the two zones
    and the barriers."""
    request = {"type": "CCharaRequest", "code": "boss008", "id": 100, "no": 1, "lv": 1,
               "defaultAct": STARTUP1, "missionTarget": True}
    return [{"name": "Spawn_boss008", "position": [BOSS_X, 0, 0], "rotation": [0, 180, 0], "components": [request]},
            area_box("Boss008Area_0", LEFT, ZONE_SPLIT, True, False),
            area_box("Boss008Area_1", ZONE_SPLIT, RIGHT, False, True),
            barrier(0, LEFT), barrier(1, RIGHT)]


def arena_geometry():
    return {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
        {"name": "Floor", "layer": 8, "position": [(LEFT + RIGHT) / 2, -0.5, 8], "components": [
            {"type": "BoxCollider", "size": [60, 1, 40]}]}]}


def save_test_fields():
    field = "boss_testfield_008"
    for scene, difficulty in (("boss_test_008", None), ("boss_test_008h", 2)):
        stand = load("scenes/finish_test.json")
        for o in stand["objects"]:
            if o["name"] == "FieldCamera":
                o["position"] = [PLAYER_X, 1.1, -6.5]
            for c in o.get("components", []):
                if c["type"] == "CFieldCharaStandIn":
                    c["field"] = field
                    c["lock"] = {"barriers": [0, 1], "zone": [LEFT + 1, RIGHT - 1], "ticks": 60 * 60 * 30,
                                 "camClip": True}
                    # HARD strikes more often: nine continues there, three on NORMAL.
                    c["respawns"] = 3 if difficulty is None else 9
                    if difficulty is not None:
                        c["difficulty"] = difficulty
        save("scenes/%s.json" % scene, stand)
    markers = [{"name": "chara"},
               {"name": "Marker_Player", "position": [PLAYER_X, 0, 0], "components": [
                   {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
               *arena_markers()]
    save("scenes/%s.json" % field, {"objects": [{"name": field, "children": markers}, arena_geometry()]})


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss008.json")
    mc.write_png(os.path.join(OUT, "boss008.png"))
    mc.save_scene("boss008", [{"name": "boss008", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss008", "boss": True, "destroyAttack": 0, "notDamageNockBack": True,
         "notFloatDamage": True, "notTDown": True},
        {"type": "CMotGfx2", "data": "puppets/boss/boss008.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()
    save_test_fields()


if __name__ == "__main__":
    main()
