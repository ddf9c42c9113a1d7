#!/usr/bin/env python3
"""Builds a test field per enemy class, where the player meets every variant of it: the scene
"enemy_test_NNN" (the camera and the character manager of the finisher test field, its stand-in on
the field "enemy_testfield_NNN") and the field itself, a floor between two end walls with a
background lane. Each variant's spawn marker asks for the entry it makes (its "defaultAct"): out of
the ground, a fall from above, a jump in from the lane, a fade-in.

Writes content/scenes/enemy_test_NNN.json and enemy_testfield_NNN.json. Standard library only.
"""
import json
import os

import make_chara as mc

CONTENT = os.path.join(mc.HERE, "..", "..", "content")

# Entry actions by name, as the state numbers the spawn markers take.
EVENT7, EVENT1, EVENT2, EVENT3 = 41, 78, 79, 80
EVENT4, EVENT5, EVENT6 = 81, 39, 40
STARTUP1, STARTUP2 = 53, 54
NONE = -1  # no entry: it stands where it is placed
# A rider: carried by the character whose id is just below, fighting from its back (AI type RIDE).
RIDER = {"aiType": 5, "ride": True}

# class: [(code, x, y, entry, in the lane[, further spawn-request fields])]; all within the camera's reach of the player's start, so
# each is posed (and faces where it looks) from its first frame.
FIELDS = {
    "002": [("enemy002a", 3.5, 0.0, EVENT2, False), ("enemy002b", 6.0, 0.0, EVENT2, False),
            ("enemy002c", 8.0, 0.0, EVENT7, True), ("enemy002d", 9.5, 5.0, EVENT3, False),
            ("enemy002e", 11.0, 0.0, EVENT2, False)],
    # The flyers fade in, swoop in from the lane and fly in from it.
    "003": [("enemy003a", 4.0, 3.0, EVENT2, False), ("enemy003b", 6.0, 3.5, EVENT3, True),
            ("enemy003d", 8.0, 4.0, EVENT1, True), ("enemy003c", 10.0, 4.0, EVENT2, False)],
    # The agile humanoids: out of the ground (d also with a thud), hidden in it till the player comes
    # near, and fading in from above.
    "004": [("enemy004a", 4.0, 0.0, EVENT1, False), ("enemy004b", 7.0, 0.0, EVENT3, False),
            ("enemy004c", 9.0, 4.0, EVENT2, False), ("enemy004d", 11.0, 0.0, EVENT1, False)],
    # The gunners fade in where they stand: the shotgun's code first, then the rapid fire's.
    "005": [("enemy005a", 4.0, 0.0, EVENT1, False), ("enemy005b", 9.0, 0.0, EVENT1, False)],
    # The beasts: a and b jump in from the lane, c and d stand where they are placed.
    "006": [("enemy006a", 5.0, 0.0, EVENT2, True), ("enemy006b", 9.0, 0.0, EVENT2, True),
            ("enemy006c", 13.0, 0.0, NONE, False), ("enemy006d", 17.0, 0.0, NONE, False)],
    # Two crawlers, each pacing 5 either side of where it stands.
    "007": [("enemy007a", 6.0, 0.0, NONE, False), ("enemy007a", 13.0, 0.0, NONE, False)],
    # The rollers of the weakest and the strongest burst armour: a drops in, d stands.
    "008": [("enemy008a", 7.0, 5.0, EVENT2, False), ("enemy008d", 15.0, 0.0, NONE, False)],
    # The burrower roars as it enters; the five characters linked to it (its id + 1 to + 5, the
    # finisher targets standing in for them) wait in the background lane and end with it.
    "009": [("enemy009a", 9.0, 0.0, STARTUP1, False)] +
           [("enemy_target_walker", 4.0 + 3.0 * i, 0.0, NONE, True) for i in range(5)],
    # The serpent fades in carrying two soldiers (the ids just above its own, riding).
    "010": [("enemy010a", 9.0, 4.5, EVENT1, False), ("enemy001a", 9.0, 4.5, NONE, False, RIDER),
            ("enemy001a", 9.0, 4.5, NONE, False, RIDER)],
    # The lancer fades in; its arena is wide enough for its leap of about 19.
    "011": [("enemy011a", 8.0, 0.0, EVENT2, False)],
    # The minions: three climb out of the ground to fight; c wanders 3 either side of x 16 (NPCTYPE1).
    "012": [("enemy012a", 5.0, 0.0, STARTUP2, False), ("enemy012b", 7.0, 0.0, STARTUP2, False),
            ("enemy012d", 9.0, 0.0, STARTUP2, False),
            ("enemy012c", 16.0, 0.0, NONE, False, {"aiType": 100, "activeRange": True, "activeRangeRadius": 3.0})],
    # The bubble shooters: two drop in from above (untouchable until they land), one stands farther
    # off and runs up.
    "013": [("enemy013a", 6.0, 5.0, STARTUP1, False), ("enemy013a", 20.0, 0.0, NONE, False),
            ("enemy013a", 14.0, 5.0, STARTUP1, False)],
    # Two tentacles, each back out of the ground 3 seconds after its defeat.
    "014": [("enemy014a", 6.0, 0.0, NONE, False, {"rePopTimeMax": 180.0}),
            ("enemy014a", 13.0, 0.0, NONE, False, {"rePopTimeMax": 180.0})],
    # The walkers: one wanders 3 either side of x 4, the others hold their seven event poses in a row
    # (EVENT4 fades out, EVENT7 waits for the player to come within 4).
    "015": [("enemy015a", 4.0, 0.0, NONE, False, {"activeRange": True, "activeRangeRadius": 3.0}),
            ("enemy015b", 8.0, 0.0, EVENT1, False), ("enemy015c", 10.0, 0.0, EVENT2, False),
            ("enemy015d", 12.0, 0.0, EVENT3, False), ("enemy015a", 14.0, 0.0, EVENT4, False),
            ("enemy015b", 16.0, 0.0, EVENT5, False), ("enemy015c", 18.0, 0.0, EVENT6, False),
            ("enemy015d", 22.0, 0.0, EVENT7, False)],
}
# An event box (x, script) a field's player walks into: the script asks its characters for actions.
EVENT_BOXES = {"009": (3.0, "EV_TEST_009")}
# The end walls' x: the gunners' field is short, so the strikes that throw them back pin them there.
# Drop-through steps (x, top y, width): the agile humanoid's route up to a player standing on one ends
# in its high jump.
STEPS = {"004": [(-6.5, 2.6, 11.0)]}
# The camera's offset from the player where a class is too large for the usual view: the serpent
# hovers 3.5 to 6 over the player and spans 12; the lancer's rain falls 15 either side of it.
CAMERA = {"010": [0.0, 4.5, -80.0], "011": [0.0, 3.0, -60.0]}
WALLS = {"002": (-12.0, 28.0), "003": (-12.0, 24.0), "004": (-12.0, 24.0), "005": (-8.0, 13.0), "006": (-10.0, 24.0), "007": (-10.0, 20.0), "008": (-10.0, 26.0), "009": (-10.0, 26.0), "010": (-12.0, 28.0), "011": (-13.5, 29.5), "012": (-10.0, 22.0), "013": (-10.0, 22.0), "014": (-10.0, 20.0), "015": (-10.0, 26.0)}


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, doc):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def wall(name, x):
    return {"name": name, "layer": 8, "position": [x, 3, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 8, 8]}, {"type": "CFieldBlockView", "color": [0.45, 0.4, 0.5, 1]}]}


def main():
    for cls, spawns in FIELDS.items():
        field = "enemy_testfield_" + cls
        stand = load("scenes/finish_test.json")
        for o in stand["objects"]:
            for c in o.get("components", []):
                if c["type"] == "CFieldCharaStandIn":
                    c["field"] = field
                if c["type"] == "CCamera" and cls in CAMERA:
                    c["m_FieldCameraOffset"] = CAMERA[cls]
        save("scenes/enemy_test_%s.json" % cls, stand)
        markers = [{"name": "chara"},
                   {"name": "Marker_Player", "position": [0.0, 0, 0], "components": [
                       {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]}]
        for i, (code, x, y, entry, lane, *extra) in enumerate(spawns):
            request = {"type": "CCharaRequest", "code": code, "id": 200 + i, "no": 1, "lv": 1, "defaultAct": entry}
            for fields in extra:
                request.update(fields)
            if lane:
                request.update(notZFix=True, back=True)
            codes = [c for c, *_ in spawns]
            name = "Spawn_" + code if codes.count(code) == 1 else "Spawn_%s_%d" % (code, codes[:i].count(code) + 1)
            markers.append({"name": name, "position": [x, y, 16.5 if lane else 0], "rotation": [0, 180, 0],
                            "components": [request]})
        roots = []
        if cls in EVENT_BOXES:
            x, script = EVENT_BOXES[cls]
            roots = [{"name": "field", "components": [{"type": "CField", "m_EventScripteTbl": [script]}], "children": [
                {"name": script, "layer": 0, "position": [x, 2, 0], "components": [
                    {"type": "BoxCollider", "size": [1, 4, 8], "isTrigger": True}, {"type": "CFieldEventBox"}]}]}]
        save("scenes/%s.json" % field, {"objects": roots + [
            {"name": field, "children": markers},
            {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
                {"name": "Floor", "layer": 8, "position": [8, -0.5, 0], "components": [
                    {"type": "BoxCollider", "size": [44, 1, 8]}]},
                {"name": "LaneFloor", "layer": 8, "position": [8, -0.5, 16.5], "components": [
                    {"type": "BoxCollider", "size": [44, 1, 8]}]},
                wall("WestWall", WALLS[cls][0]), wall("EastWall", WALLS[cls][1])] + [
                {"name": "FloatStep%d" % i, "layer": 23, "position": [x, y - 0.1, 0], "components": [
                    {"type": "BoxCollider", "size": [w, 0.2, 8]}, {"type": "CFieldFloatColl", "m_bCharaColl": True},
                    {"type": "CFieldBlockView", "color": [0.5, 0.45, 0.35, 1]}]}
                for i, (x, y, w) in enumerate(STEPS.get(cls, []))]}]})


if __name__ == "__main__":
    main()
