#!/usr/bin/env python3
"""Builds a fight field per boss variant, where the player meets the boss in a locked arena: the
scene "boss_test_NNNv" (the camera and the character manager of the finisher test field, its
stand-in on the field "boss_testfield_NNNv", which raises the barriers "FieldLock_0" and
"FieldLock_1" once the player stands between them) and the field itself: one deep floor under the
front and the back lane, the barriers 32 apart, the player's spawn and the boss's, which asks for
its entrance (its "defaultAct").

Writes content/scenes/boss_test_NNNv.json and boss_testfield_NNNv.json. Standard library only.
"""
import json
import os

import make_chara as mc

CONTENT = os.path.join(mc.HERE, "..", "..", "content")

STARTUP2 = 54
# class: (variants, boss spawn (x, y, z), in the background lane, entry, barrier x, player x)
FIELDS = {
    "001": ("abcde", (6.0, 0.0, 16.5), True, STARTUP2, 16.0, -6.0),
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


if __name__ == "__main__":
    main()
