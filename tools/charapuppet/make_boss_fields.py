#!/usr/bin/env python3
"""Builds a fight field per boss variant, where the player meets the boss in a locked arena: the
scene "boss_test_NNNv" (the camera and the character manager of the finisher test field, its
stand-in on the field "boss_testfield_NNNv", which raises the barriers "FieldLock_0" and
"FieldLock_1" once the player stands between them) and the field itself: one deep floor under the
front and the back lane, the barriers 32 apart, the player's spawn and the boss's, which asks for
its entrance (its "defaultAct").

Boss 004's fields are built the same way, its spawn asking for the jump in from the background lane.
Boss 009's ("boss_test_009a" .. "boss_test_009e") are wider: the barriers at x -50 and 50, past the
bound of 46 from which it jumps back to the centre; it enters roaring (STARTUP1) on the front lane.

Boss 005's fields ("boss_test_005a" .. "boss_test_005d" with "boss_testfield_005a" ..) are dark (the
torch-light filter lights only the characters): a locked arena centred on the point (38.22691,
19.44292) where the boss's defeat lays its body out in a field without one of its own, the floor just
under it, the boss entering where it stands (STARTUP1) and its three minions (scene ids 200 to 202)
hidden until its call.

Boss 002's field ("boss_test_002" with "boss_testfield_002") is open air over a floor: the field
root holds the locators of its routes ("Locator_1" .. "Locator_19", "Locator_100" .. "Locator_108",
"Locator_200" .. "Locator_202"), clear of the point (-5, 7.665488) where its defeat lays the body
out; the flyer (id 100) enters on its intro, its partners 101 and 102 wait inactive.

Boss 003's field ("boss_test_003a" .. "boss_test_003d" with "boss_testfield_003a" ..) is its fixed
arena: a floor at y 0 and a ceiling at y 18 either side of y 9, deep enough for the front lane
(z 0.75) and the back lane (z 9), the barriers 16 either side of the recovery point's x; the field
root holds the locators 0 to 4 its wanders fly to, clear of the recovery point (-4.9829, 8.6) and
the defeat point (-5.110576, 5.4); the boss (id 100) asks for its entrance, its ten cells (ids 200
to 209) wait inactive on the floor.

Boss 013's field ("boss_test_013" with "boss_testfield_013") is a long floor: the carrier (id 100,
AI type TYPE1) on the right facing the player, its turrets on its slots (ids 200 to 211 and 300 to
311), six pooled enemies ("enemy001b" and "enemy003b") waiting inactive for its launches, and an
event box at the player's start whose script (EV_TEST_013) sets the stage number to 10, clears flag
30 after each walk and, after the last, requests STARTUP1 and STARTUP2.

Writes content/scenes/boss_test_NNNv.json and boss_testfield_NNNv.json, boss_test_002.json with
boss_testfield_002.json, and boss_test_003v.json with boss_testfield_003v.json. Standard library
only.
"""
import json
import os

import make_chara as mc

CONTENT = os.path.join(mc.HERE, "..", "..", "content")

STARTUP1, STARTUP2, EVENT1 = 53, 54, 78
TYPE2, TYPE4, NPCTYPE1 = 1, 3, 100
# Boss 002's locators (x, y): legs long and turns wide enough for its turning circle (radius 5 at
# cruise), with low passes at y 4, where its joints (radius 3) come within the player's reach.
LOCATORS_002 = {
    1: (2, 4), 2: (-20, 16), 3: (32, 6), 4: (-5, 18), 5: (0, 20), 6: (30, 14), 7: (0, 4), 8: (-32, 6),
    9: (0, 12), 10: (0, 18), 11: (30, 8), 12: (-30, 8), 13: (25, 4), 14: (-5, 4), 15: (0, 8),
    16: (-32, 14), 17: (32, 16), 18: (30, 12), 19: (20, 18),
    100: (0, 10), 101: (-34, 5), 102: (-20, 16), 103: (0, 4), 104: (20, 16), 105: (30, 5), 106: (10, 12),
    107: (-10, 12), 108: (-22, 16),
    200: (-10, 5), 201: (10, 5), 202: (0, 14),
}
DEFEAT_002 = (-5.0, 7.665488)
# class: (variants, boss spawn (x, y, z), in the background lane, entry, barrier x, player x)
FIELDS = {
    "001": ("abcde", (6.0, 0.0, 16.5), True, STARTUP2, 16.0, -6.0),
    # The brawler jumps in from the background lane (a lands 1.5 deep, as in the wave mission).
    "004": ("abcde", (6.0, 0.0, 16.5), True, EVENT1, 16.0, -6.0),
    "009": ("abcde", (8.0, 0.0, 0.0), False, STARTUP1, 50.0, -6.0),
}


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, doc):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def barrier(no, x):
    return {"name": "FieldLock_%d" % no, "layer": 8, "position": [x, 4, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 10, 8]}, {"type": "CFieldBlockView", "color": [0.75, 0.35, 0.25, 1]}]}


def main():
    for cls, (variants, (bx, by, bz), lane, entry, wall, px) in FIELDS.items():
        for v in variants:
            field = "boss_testfield_%s%s" % (cls, v)
            stand = load("scenes/finish_test.json")
            for o in stand["objects"]:
                for c in o.get("components", []):
                    if c["type"] == "CFieldCharaStandIn":
                        c["field"] = field
                        # Up from the player's first step for the whole fight.
                        c["lock"] = {"barriers": [0, 1], "zone": [-wall + 1, wall - 1], "ticks": 60 * 60 * 30,
                                     "camClip": True}
                        if cls in RESPAWNS:
                            c["respawns"] = RESPAWNS[cls]
            save("scenes/boss_test_%s%s.json" % (cls, v), stand)
            request = {"type": "CCharaRequest", "code": "boss%s%s" % (cls, v), "id": 100, "no": 1, "lv": 1,
                       "defaultAct": entry, "missionTarget": True}
            if lane:
                request.update(notZFix=True, back=True)
            markers = [{"name": "chara"},
                       {"name": "Marker_Player", "position": [px, 0, 0], "components": [
                           {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
                       {"name": "Spawn_boss" + cls, "position": [bx, by, bz], "components": [request]},
                       barrier(0, -wall), barrier(1, wall)]
            save("scenes/%s.json" % field, {"objects": [
                {"name": field, "children": markers},
                {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
                    {"name": "Floor", "layer": 8, "position": [0, -0.5, 8], "components": [
                        {"type": "BoxCollider", "size": [60, 1, 40]}]}]}]})


# The continues a class's field gives: the brawler's geysers and stomps outlast a first life.
RESPAWNS = {"004": 3, "009": 3}
DEATH_005 = (38.22691, 19.44292)


def main_005():
    cx, fy = DEATH_005[0], 17.5
    wall = 14.0
    for v in "abcd":
        field = "boss_testfield_005%s" % v
        stand = load("scenes/finish_test.json")
        for o in stand["objects"]:
            for c in o.get("components", []):
                if c["type"] == "CFieldCharaStandIn":
                    c["field"] = field
                    c["torchLight"] = True
                    c["lock"] = {"barriers": [0, 1], "zone": [cx - wall + 1, cx + wall - 1], "ticks": 60 * 60 * 30,
                                 "camClip": True}
        save("scenes/boss_test_005%s.json" % v, stand)
        request = {"type": "CCharaRequest", "code": "boss005" + v, "id": 100, "no": 1, "lv": 1,
                   "defaultAct": STARTUP1, "missionTarget": True}
        lock = lambda no, x: dict(barrier(no, x), position=[x, fy + 4, 0])
        markers = [{"name": "chara"},
                   {"name": "Marker_Player", "position": [cx - 6, fy, 0], "components": [
                       {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
                   {"name": "Spawn_boss005", "position": [cx + 6, fy, 0], "components": [request]},
                   # Its minions wait hidden until its call wakes them (the stand-in carries out the
                   # call as a mission does).
                   *({"name": "Spawn_enemy012_%d" % id, "position": [cx + dx, fy, 0], "components": [
                       {"type": "CCharaRequest", "code": "enemy012a", "id": id, "no": 1, "lv": 1, "active": False,
                        "missionTarget": True}]} for id, dx in ((200, -3.0), (201, 2.0), (202, 9.0))),
                   lock(0, cx - wall), lock(1, cx + wall)]
        save("scenes/%s.json" % field, {"objects": [
            {"name": field, "children": markers},
            {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
                {"name": "Floor", "layer": 8, "position": [cx, fy - 0.5, 0], "components": [
                    {"type": "BoxCollider", "size": [60, 1, 40]}]}]}]})


def main_002():
    field = "boss_testfield_002"
    stand = load("scenes/finish_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = field
    save("scenes/boss_test_002.json", stand)
    for x, y in LOCATORS_002.values():
        assert (x - DEFEAT_002[0]) ** 2 + (y - DEFEAT_002[1]) ** 2 > 1.0, "a locator on the defeat point"
    flyer = lambda id, x, y, extra: {"name": "Spawn_boss002_%d" % id, "position": [x, y, 0], "components": [
        dict({"type": "CCharaRequest", "code": "boss002", "id": id, "no": 1, "lv": 1}, **extra)]}
    children = [{"name": "CharaEntryPoint", "position": [-6, 0, 0]}, {"name": "chara"},
                {"name": "Marker_Player", "position": [-6, 0, 0], "components": [
                    {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
                flyer(100, -22, 6, {"aiType": NPCTYPE1, "defaultAct": STARTUP1, "missionTarget": True}),
                flyer(101, -24, 8, {"aiType": TYPE2, "active": False, "missionTarget": True}),
                flyer(102, -24, 4, {"aiType": TYPE4, "active": False, "missionTarget": True})]
    for id, (x, y) in sorted(LOCATORS_002.items()):
        children.append({"name": "Locator_%d" % id, "position": [x, y, 0], "components": [{"type": "CFieldLocator"}]})
    save("scenes/%s.json" % field, {"objects": [
        {"name": "field", "components": [{"type": "CField", "m_CameraClipMin": [-80.0, -5.0, -100.0],
                                          "m_CameraClipMax": [80.0, 40.0, 100.0]}], "children": children},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [80, 1, 8]}]}]}]})


LOCATORS_003 = {0: (-14.0, 4.0), 1: (10.0, 4.0), 2: (-12.0, 14.0), 3: (8.0, 14.0), 4: (0.0, 9.0)}
RECOVER_003 = (-4.9829, 8.6)
DEFEAT_003 = (-5.110576, 5.4)


def main_003():
    for v in "abcd":
        field = "boss_testfield_003" + v
        stand = load("scenes/finish_test.json")
        for o in stand["objects"]:
            for c in o.get("components", []):
                if c["type"] == "CFieldCharaStandIn":
                    c["field"] = field
                    c["lock"] = {"barriers": [0, 1], "zone": [-20.0, 10.0], "ticks": 60 * 60 * 30, "camClip": True}
        save("scenes/boss_test_003%s.json" % v, stand)
        for x, y in LOCATORS_003.values():
            for px, py in (RECOVER_003, DEFEAT_003):
                assert (x - px) ** 2 + (y - py) ** 2 > 1.0, "a locator on a fixed point of the arena"
        children = [{"name": "CharaEntryPoint", "position": [-10, 0, 0]}, {"name": "chara"},
                    {"name": "Marker_Player", "position": [-10, 0, 0], "components": [
                        {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
                    {"name": "Spawn_boss003", "position": [4, 8.6, 0.75], "components": [
                        {"type": "CCharaRequest", "code": "boss003" + v, "id": 100, "no": 1, "lv": 1,
                         "defaultAct": STARTUP1, "missionTarget": True, "notZFix": True}]}]
        for i in range(10):
            children.append({"name": "Spawn_cell_%d" % (200 + i), "position": [-14 + 3 * i, 1, 0.75], "components": [
                {"type": "CCharaRequest", "code": "boss003cell", "id": 200 + i, "no": 1, "lv": 1, "active": False,
                 "notZFix": True}]})
        for id, (x, y) in sorted(LOCATORS_003.items()):
            children.append({"name": "Locator_%d" % id, "position": [x, y, 0.75],
                             "components": [{"type": "CFieldLocator"}]})
        children += [barrier(0, RECOVER_003[0] - 16.0), barrier(1, RECOVER_003[0] + 16.0)]
        for b in children[-2:]:
            b["position"][1] = 9
            b["components"][0]["size"] = [0.4, 18, 24]
        save("scenes/%s.json" % field, {"objects": [
            {"name": "field", "components": [{"type": "CField", "m_CameraClipMin": [-30.0, -2.0, -100.0],
                                              "m_CameraClipMax": [20.0, 22.0, 100.0]}], "children": children},
            {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
                {"name": "Floor", "layer": 8, "position": [-5, -0.5, 6], "components": [
                    {"type": "BoxCollider", "size": [40, 1, 24]}]},
                {"name": "Ceiling", "layer": 8, "position": [-5, 18.5, 6], "components": [
                    {"type": "BoxCollider", "size": [40, 1, 24]}]}]}]})


# Boss 013's field: the carrier (id 100, TYPE1) stands at CARRIER_X facing the player and walks 3
# units toward it at each of its six stages; the turret ids are the carrier's slots (TURRETS_013
# marks whether their rows exist yet); the pooled enemies it launches wait inactive.
CARRIER_X = 10.0
POOL_013 = [("enemy001b", 150), ("enemy001b", 151), ("enemy001b", 152),
            ("enemy003b", 153), ("enemy003b", 154), ("enemy003b", 155)]
TURRETS_013 = False


def main_013():
    field = "boss_testfield_013"
    wall = 32.0
    stand = load("scenes/finish_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = field
                c["lock"] = {"barriers": [0, 1], "zone": [-wall + 1, wall - 1], "ticks": 60 * 60 * 30,
                             "camClip": True}
                c["respawns"] = 3
            if c["type"] == "CCamera":
                # The carrier is 20 long and 11 tall: the view draws back to take it in.
                c["m_FieldCameraOffset"] = [0.0, 5.0, -60.0]
    save("scenes/boss_test_013.json", stand)
    markers = [{"name": "chara"},
               {"name": "Marker_Player", "position": [-12, 0, 0], "components": [
                   {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
               {"name": "Spawn_boss013", "position": [CARRIER_X, 0, 0], "components": [
                   {"type": "CCharaRequest", "code": "boss013", "id": 100, "no": 1, "lv": 1, "aiType": 0,
                    "missionTarget": True}]}]
    if TURRETS_013:
        for k in range(12):
            for base, code in ((200, "boss014"), (300, "boss015")):
                markers.append({"name": "Spawn_%s_%d" % (code, base + k), "position": [CARRIER_X, 3, 0],
                                "components": [{"type": "CCharaRequest", "code": code, "id": base + k, "no": 1,
                                                "lv": 1}]})
    for code, id in POOL_013:
        markers.append({"name": "Spawn_%s_%d" % (code, id), "position": [CARRIER_X, 0, 0], "components": [
            {"type": "CCharaRequest", "code": code, "id": id, "no": 1, "lv": 1, "active": False,
             "missionTarget": True}]})  # counted, so the carrier's cap of two out holds
    markers += [barrier(0, -wall), barrier(1, wall)]
    script = "EV_TEST_013"
    save("scenes/%s.json" % field, {"objects": [
        {"name": "field", "components": [{"type": "CField", "m_EventScripteTbl": [script],
                                          "m_CameraClipMin": [-40.0, -2.0, -100.0],
                                          "m_CameraClipMax": [40.0, 30.0, 100.0]}], "children": [
            {"name": script, "layer": 0, "position": [-12, 2, 0], "components": [
                {"type": "BoxCollider", "size": [2, 4, 8], "isTrigger": True}, {"type": "CFieldEventBox"}]}]},
        {"name": field, "children": markers},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [80, 1, 8]}]}]}]})


# The twin worms' arena: the first twin (101) rooted at the west end facing east, rising at once; the
# second (102) at the east end facing west, asleep until the first's first break; the holder of
# their shared life (100) between them, hidden.
WORMS_X = 9.0


def main_011():
    field = "boss_testfield_011"
    wall = 16.0
    stand = load("scenes/finish_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = field
                c["lock"] = {"barriers": [0, 1], "zone": [-wall + 1, wall - 1], "ticks": 60 * 60 * 30,
                             "camClip": True}
                c["respawns"] = 3
    save("scenes/boss_test_011.json", stand)
    worm = lambda code, id, x, yaw, extra: {"name": "Spawn_%s" % code, "position": [x, 0, 0], "rotation": [0, yaw, 0],
                                            "components": [dict({"type": "CCharaRequest", "code": code, "id": id,
                                                                 "no": 1, "lv": 1, "missionTarget": True}, **extra)]}
    markers = [{"name": "chara"},
               {"name": "Marker_Player", "position": [0, 0, 0], "components": [
                   {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
               worm("boss011core", 100, 0.0, 0, {"missionTarget": False}),
               worm("boss011", 101, -WORMS_X, 0, {"defaultAct": STARTUP1}),
               worm("boss012", 102, WORMS_X, 180, {"active": False}),
               barrier(0, -wall), barrier(1, wall)]
    save("scenes/%s.json" % field, {"objects": [
        {"name": field, "children": markers},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [60, 1, 8]}]}]}]})


if __name__ == "__main__":
    main()
    main_002()
    main_003()
    main_005()
    main_013()
    main_011()
