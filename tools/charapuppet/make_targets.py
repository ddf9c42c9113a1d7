#!/usr/bin/env python3
"""Builds the finisher targets of the test fields: the armed humanoid's puppet with one victim clip
per finisher ("destroydamage1" .. "destroydamage25", timed to the finisher's scene, and
"exceeddestroydamage"), a model scene per target kind, their character table rows, and the finisher
test field ("finish_test" with the field "finish_testfield") where the player meets one of each.

Writes content/puppets/enemy/finishtarget.json, content/scenes/enemy_target_*.json,
content/scenes/finish_test.json and finish_testfield.json, the staged field of the finishers 15 to 24
(content/scenes/finish_stagefield.json), and writes the targets' rows into
content/tables/chara.json (the other rows are kept). Standard library only.
"""
import json
import os

import make_chara as mc
import make_enemy001 as me

CONTENT = os.path.join(mc.HERE, "..", "..", "content")

# The victim clip of each finisher: about as long as the attacker's scene up to its last blow, so
# the arm breaks halfway and the target is destroyed as the scene closes.
VICTIM_TICKS = {1: 150, 2: 110, 3: 90, 4: 140, 5: 140, 6: 100, 7: 95, 8: 130, 9: 200, 10: 80, 11: 120,
                12: 100, 15: 160, 16: 440, 17: 200, 18: 150, 19: 300, 20: 420, 21: 450, 22: 60, 23: 410,
                24: 380, 25: 20}
DESTROYATTACK1 = 97

# code (holding "enemy": the core tells enemies from humans by it): (finisher, move type, finishable
# from anywhere, boss, name, position, life). The lives take the player's sword several strikes to
# bring into the finisher's 15 %.
KINDS = {
    "enemy_target_walker": (1, 0, False, False, "Target Walker", (3.0, 0.0), 300),
    "enemy_target_slasher": (9, 0, False, False, "Target Slasher", (6.5, 0.0), 300),
    "enemy_target_flyer": (10, 1, False, False, "Target Flyer", (10.0, 2.0), 200),
    "enemy_target_always": (11, 1, True, False, "Target Drifter", (13.5, 0.6), 200),
    "enemy_target_boss": (5, 0, False, True, "Target Boss", (17.0, 0.0), 400),
}


def victim_clips(p):
    arm = lambda L: {"l_armu": me.keys((0, me.ARMU), (L / 2, 100), (L, 100)), "l_arml": me.hold(L, me.ARML)}
    for n, L in VICTIM_TICKS.items():
        p.anim("destroydamage%d" % n, L, {"body": me.keys((0, 0), (L / 4, -20), (L / 2, 15), (L, -30)),
                                          "hip": [(0, (0, 0), 0), (L, (0, 30), 0)], **arm(L)})
    p.anim("exceeddestroydamage", 120, {"body": me.keys((0, 0), (20, -25), (100, -35), (120, -35)),
                                        "hip": [(0, (0, 0), 0), (120, (0, 30), 0)], **arm(120)})


def load(rel):
    with open(os.path.join(CONTENT, rel)) as f:
        return json.load(f)


def save(rel, doc):
    with open(os.path.join(CONTENT, rel), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    me.paint()  # the regions the puppet's atlas names, on the humanoid's own texture
    p = me.make_puppet()
    me.make_clips(p)
    victim_clips(p)
    mc.OUT = me.OUT
    p.save("finishtarget.json")

    for code, (n, move, always, boss, _, _, _) in KINDS.items():
        chara = {"type": "CChara_FinishTarget", "destroyAttack": DESTROYATTACK1 + n - 1}
        if move:
            chara["moveType"] = move
        if always:
            chara["destroyAttackAlways"] = True
        if boss:
            chara["boss"] = True
        mc.save_scene(code, [{"name": code, "layer": mc.CHARA_LAYER, "components": [
            chara, {"type": "CMotGfx2", "data": "puppets/enemy/finishtarget.json"}],
            "children": [mc.shadow_child()]}])

    # The targets' rows are made afresh; every other row is kept as it is.
    rows = [r for r in load("tables/chara.json") if r["m_Code"] not in KINDS]
    soldier = next(r for r in rows if r["m_Code"] == "enemy001a")
    for code, (_, _, _, _, name, _, life) in KINDS.items():
        rows.append(dict(soldier, m_Code=code, m_ResCode=code, m_NameJP=name, m_NameUS=name, m_GaugeNameJP=name,
                         m_GaugeNameUS=name, m_GaugeNameSP=name, m_GaugeNameGM=name, m_GaugeNameFR=name,
                         m_Hp=life, m_Atk=1, m_Id=max(x["m_Id"] for x in rows) + 1))
    # One row a line, as the tables are kept.
    with open(os.path.join(CONTENT, "tables/chara.json"), "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")

    # The finisher test field: the player, and the targets in a row to its right.
    stand = load("scenes/chara_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = "finish_testfield"
    save("scenes/finish_test.json", stand)
    markers = [{"name": "chara"},
               {"name": "Marker_Player", "position": [0.0, 0, 0], "components": [
                   {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]}]
    for i, (code, (_, _, _, _, _, (x, y), _)) in enumerate(KINDS.items()):
        markers.append({"name": "Marker_" + code, "position": [x, y, 0], "rotation": [0, 180, 0], "components": [
            {"type": "CCharaRequest", "code": code, "id": 200 + i, "no": 1, "lv": 1}]})
    save("scenes/finish_testfield.json", {"objects": [
        {"name": "finish_testfield", "children": markers},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [8, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [60, 1, 8]}]}]}]})

    # The staged field of the finishers 15 to 24 (the real boss fields come later): the locators of
    # finisher 21 (its victim's id and 100), the barriers "FieldLock_0" .. "FieldLock_3" the staged
    # finishers hide and show, and the objects "coll0" and "coll1" finisher 16 disables.
    wall = lambda name, x: {"name": name, "position": [x, 3, 0], "components": [
        {"type": "BoxCollider", "size": [0.2, 6, 8]}, {"type": "CFieldBlockView", "color": [0.75, 0.35, 0.25, 1]}]}
    save("scenes/finish_stagefield.json", {"objects": [
        {"name": "field", "components": [{"type": "CField", "m_CameraClipMin": [-80.0, -5.0, -100.0],
                                          "m_CameraClipMax": [80.0, 40.0, 100.0]}], "children": [
            {"name": "CharaEntryPoint", "position": [0, 0, 0]},
            {"name": "chara"},
            {"name": "Locator_100", "position": [-12, 0, 0], "components": [{"type": "CFieldLocator"}]},
            {"name": "Locator_200", "position": [6, 0, 0], "components": [{"type": "CFieldLocator"}]},
            wall("FieldLock_0", -30), wall("FieldLock_1", 30), wall("FieldLock_2", -40), wall("FieldLock_3", 40),
            {"name": "coll0", "position": [-2, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 8]}]},
            {"name": "coll1", "position": [2, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 8]}]},
        ]},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            {"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [160, 1, 8]}]}]}]})

if __name__ == "__main__":
    main()
