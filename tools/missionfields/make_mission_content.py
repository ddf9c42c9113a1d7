#!/usr/bin/env python3
"""Writes the first mission's content: the fields "field_001_001" (the arena of the first fight) and
"field_001_002" (the dark tunnel where the mission ends), with their gas-crystal markers and the
arena's hidden collectible, the scene "mission_common" (the mission's
managers and the node the player and squad stand under, outside every field), the squad's model
scenes "npc001a" to "npc003c", and the table rows they need. Run from anywhere:
    tools/missionfields/make_mission_content.py [CONTENT_DIR]
Rows are appended once (a second run changes nothing); scenes are rewritten.
"""
import copy
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")


def load(rel):
    with open(os.path.join(CONTENT, rel), encoding="utf-8") as f:
        return json.load(f)


def save_scene(name, doc):
    with open(os.path.join(CONTENT, "scenes", name + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


STRENGTHENING_CORE = 104
SALVAGE_CACHE = 105

def save_table(rel, rows):
    # One row a line, as the tables are kept.
    with open(os.path.join(CONTENT, rel), "w", encoding="utf-8") as f:
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n]\n")


def box(name, pos, size, layer=8, **extra):
    o = {"name": name, "layer": layer, "position": pos,
         "components": [{"type": "BoxCollider", "size": size}]}
    o.update(extra)
    return o


def camera():
    # The test field's camera without its showcase driver, held inside this field's walls. Its view
    # is the game camera's own 11.4 degrees: a field with a start event keeps the authored view for
    # the whole mission (only a field without one has the camera's state set, which sets 11.4).
    src = load("scenes/field_000_000.json")
    cam = copy.deepcopy(next(o for o in src["objects"] if o["name"] == "FieldCamera"))
    cam["components"] = [c for c in cam["components"] if c["type"] != "CCameraShowcase"]
    for c in cam["components"]:
        if c["type"] == "Camera":
            c["fieldOfView"] = 11.4
        if c["type"] == "CCamera":
            c["m_BaseLockClipMin"] = [-54.0, -5.0, -100.0]
            c["m_BaseLockClipMax"] = [54.0, 15.0, 100.0]
            c["m_ClipMin"] = [-54.0, -5.0, -100.0]
            c["m_ClipMax"] = [54.0, 15.0, 100.0]
    return cam


def geometry():
    # A floor 120 wide (top at y 0) between two end walls; everything 8 deep.
    blocks = [
        box("Floor", [0, -0.5, 0], [120, 1, 8]),
        box("WallWest", [-60.5, 6, 0], [1, 12, 8]),
        box("WallEast", [60.5, 6, 0], [1, 12, 8]),
    ]
    return {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": blocks}


def back_wall():
    # A tunnel's far wall, just behind the floor, in a paler stone: under the darkness filter a
    # light shows the wall around it, where the camera's black backdrop would show nothing.
    wall = box("TunnelWall", [0, 6, 5], [120, 12, 1])
    wall["components"].append({"type": "CFieldBlockView", "color": [0.62, 0.6, 0.55, 1]})
    return wall


def sky():
    # The open arena's backdrop far behind the play plane: sky above the floor's top, earth below it.
    # The game camera clears to black (its background colour is set black when it is made), so
    # without them the open field would stand on black.
    sky = box("Sky", [0, 29.5, 7], [240, 60, 1])
    sky["components"].append({"type": "CFieldBlockView", "color": [0.5, 0.66, 0.86, 1]})
    earth = box("Earth", [0, -20.5, 7], [240, 40, 1])
    earth["components"].append({"type": "CFieldBlockView", "color": [0.36, 0.33, 0.27, 1]})
    return [sky, earth]


def barrier(n, x):
    return box("FieldLock_%d" % n, [x, 3, 0], [0.2, 6, 8], active=False)


def door():
    # A shutter behind the play plane (z 4.6, out of the characters' way), raised by EV_START_001 as
    # the barriers close: its clips "open" and "close" (content/clips/door_000_*.json) move it.
    return {"name": "door_000", "layer": 8, "position": [4, 2, 4.6],
            "components": [{"type": "BoxCollider", "size": [3, 4, 0.3]},
                           {"type": "CFieldBlockView", "color": [0.3, 0.4, 0.55, 1]},
                           {"type": "ClipPlayer", "clips": [{"name": "open", "file": "door_000_open"},
                                                            {"name": "close", "file": "door_000_close"}],
                            "defaultClip": "close"},
                           {"type": "CAnimObject"}]}


def attention():
    # Beside the player's way through the arena: a narrow passage ahead (caption 493). Far enough in
    # that the player comes within 8 units during the fight, with the HUD up; at the entry point it
    # would call while the start event still holds the HUD off, unseen.
    return {"name": "Attention_000", "position": [12, 1.5, 0],
            "components": [{"type": "CFieldAttentionObject", "m_Type": 0}]}


def field_root(scripts, children):
    return {"name": "field", "components": [{
        "type": "CField", "m_EventScripteTbl": scripts,
        "m_CameraClipMin": [-54.0, -5.0, -100.0], "m_CameraClipMax": [54.0, 15.0, 100.0]}],
        "children": children}


def point(n, x, width):
    # The corner map's point n of the field ("field#n" on its world map): the player's marker stands
    # there while the player is inside.
    return {"name": "MinMapPoint_%d" % n, "layer": 0, "position": [x, 2, 0],
            "components": [{"type": "BoxCollider", "size": [width, 6, 8], "isTrigger": True},
                           {"type": "CFieldMinMapPointBox", "m_Id": n}]}


def enemy(i, x):
    return {"name": "Spawn_Enemy_%d" % i, "position": [x, 0, 0], "rotation": [0, 180, 0],
            "components": [{"type": "CCharaRequest", "code": "enemy_test", "id": 100 + i, "no": 1,
                                        "missionTarget": True}]}


def crystal(n, size, pos, missions=()):
    req = {"type": "CItemGassCrystalRequest", "m_Size": size}
    if missions:
        req["m_MissionIdList"] = list(missions)
    return {"name": "GassCrystal_%d" % n, "position": pos, "components": [req]}


def main():
    locks = [barrier(0, -20), barrier(1, 25)]
    for l in locks:
        l["components"].append({"type": "CFieldBlockView", "color": [0.75, 0.35, 0.25, 1]})
    save_scene("field_001_001", {"objects": [
        camera(),
        field_root(["EV_START_001", "EV_JOB_001"], [
            {"name": "CharaEntryPoint", "position": [-30, 0, 0]},
            {"name": "chara"},
            enemy(0, 0), enemy(1, 8), enemy(2, 16),
            door(), attention(),
            # the way in and the arena's far half
            point(0, -36, 28), point(1, 30, 40),
            # A small crystal in the player's way in, a big one amid the arena's fight, and one
            # more at its far end for the second mission only; markers count in this order.
            {"name": "crystal", "children": [
                crystal(0, 0, [-12, 1, 0]), crystal(1, 1, [3, 1, 0]), crystal(2, 0, [21.5, 1, 0], [2])]},
            # The collectible hides a few steps from the entry point.
            {"name": "tekuteku", "children": [
                {"name": "TekuTeku_0", "position": [-24, 1, 0], "components": [{"type": "CItemTekuTekuRequest"}]}]},
        ] + locks),
        geometry(),
    ] + sky()})
    save_scene("field_001_002", {"objects": [
        camera(),
        field_root(["EV_START_001_002"], [
            {"name": "CharaEntryPoint", "position": [-30, 0, 0]},
            {"name": "chara"},
            point(0, 0, 80),
            # Out of reach overhead: a light in the dark.
            {"name": "crystal", "children": [crystal(0, 0, [-24, 3.5, 0])]},
        ]),
        geometry(),
        back_wall(),
    ]})
    # Outside the fields: the combat evaluation and the node the player and squad stand under, so
    # they outlive a field change.
    src = load("scenes/chara_field_000.json")
    manager = copy.deepcopy(next(c for c in src["objects"][0]["components"] if c["type"] == "CCharaManager"))
    save_scene("mission_common", {"objects": [
        {"name": "mission_common", "components": [{"type": "CCombatEvalManager"}]},
        {"name": "CharaManager", "components": [manager]},
        {"name": "chara"},
    ]})
    squad = load("scenes/squad001.json")
    for n in (1, 2, 3):
        for v in ("a", "c"):
            code = "npc%03d%s" % (n, v)
            doc = copy.deepcopy(squad)
            doc["objects"][0]["name"] = code
            save_scene(code, doc)

    charas = load("tables/chara.json")
    codes = {r["m_Code"] for r in charas}
    woman = next(r for r in charas if r["m_Code"] == "player_woman")
    man = next(r for r in charas if r["m_Code"] == "player_man")
    squad_row = next(r for r in charas if r["m_Code"] == "squad001")
    soldier = next(r for r in charas if r["m_Code"] == "enemy001a")
    new_rows = []
    # The model codes the mission requests for the player.
    for code, base in (("human001", woman), ("human000", man)):
        r = dict(base, m_Code=code, m_ResCode=code)
        new_rows.append(r)
    for n in (1, 2, 3):
        for v in ("a", "c"):
            code = "npc%03d%s" % (n, v)
            new_rows.append(dict(squad_row, m_Code=code, m_ResCode=code))
    # A soldier an idle player outlasts for more than 90 s: little life and a weak hand.
    # It drops scrap (the first gun's material) where the other soldiers drop hide.
    new_rows.append(dict(soldier, m_Code="enemy_test", m_ResCode="enemy001", m_Hp=60, m_Atk=1, m_Item2=100,
                         m_NameUS="Test Soldier", m_NameJP="Test Soldier"))
    for r in new_rows:
        if r["m_Code"] not in codes:
            r["m_Id"] = max(x["m_Id"] for x in charas) + 1
            charas.append(r)
    save_table("tables/chara.json", charas)

    # The first clear pays for a first visit to the workshop: two strengthening cores raise a new
    # piece two levels, and the salvage cache sells for what a first build and strengthening cost.
    items = load("tables/item.json")
    if not any(r["m_Id"] == SALVAGE_CACHE for r in items):
        cache = dict(next(r for r in items if r["m_Id"] == 103), m_Id=SALVAGE_CACHE, m_IconType=0,
                     m_RandomItemGroup=-1, m_Exp=10, m_BaseRank=3, m_SelMoney=600, m_Category=0,
                     m_ItemUseType=0)
        for lang in ("JP", "US", "SP", "GM", "FR", "PR"):
            cache["m_Name" + lang] = "Salvage Cache"
            cache["m_Comment" + lang] = "A sealed case of salvage from the first sortie; it sells well at the base."
        items.append(cache)
        save_table("tables/item.json", items)

    missions = load("tables/mission.json")
    missions[0]["m_TimeBonus"] = 1
    for difficulty in ("Easy", "Normal", "Hard"):
        missions[0]["m_Bonus%s1" % difficulty] = STRENGTHENING_CORE
        missions[0]["m_Bonus%s2" % difficulty] = STRENGTHENING_CORE
        missions[0]["m_Bonus%s3" % difficulty] = SALVAGE_CACHE
    save_table("tables/mission.json", missions)

    bonus = load("tables/mission_bonus.json")
    names = ["Area Evaluation", "Combat Evaluation", "Time Bonus", "No Damage", "First Attack",
             "All Finishers", "Air Attack", "Ground Attack", "Boost Splendidly", "Many Combos",
             "Many Skills", "Back Attack", "Offset Attack", "Brilliant Juggling", "Recovered Items",
             "Recovered Gas Crystal", "Used Throw", "Left Hand Attack", "Right Hand Attack",
             "No Exceed Unit", "Beanbag Shot", "Status Kill", "One Kill"]
    scores = [0, 0, 0, 3000, 500, 2000, 1000, 1000, 1500, 2000, 1500, 800, 1200, 1500, 500, 500,
              800, 600, 600, 1000, 1000, 800, 800]
    for kind in range(len(bonus), 23):
        bonus.append({"m_Score": scores[kind]})
    # the result screen shows a row's name by its bonus kind; the scores of older rows stay
    for kind, row in enumerate(bonus[:23]):
        for col in ("JP", "US", "SP", "GM", "FR", "PR"):
            row["m_Name" + col] = names[kind]
    save_table("tables/mission_bonus.json", bonus)

    strings = load("tables/string.json")
    texts = {307: "Time Limit", 311: "Remaining Time", 590: "You have ", 591: " credits",
             592: "Continue for ", 593: " credits?",
             # The pop-ups the pickups and the first respawn queue: a title, then its body.
             326: "Gas Crystals",
             327: "Gas crystals raise your skill capacity.\nCome close to one and it flies to you.",
             328: "Big Crystals",
             329: "A big crystal bursts into small ones.\nOne you have taken stays taken\nfor the rest of the mission.",
             330: "Items",
             331: "Beaten enemies drop items.\nCome close and they fly to you.",
             332: "Materials",
             333: "At the base, materials build\nand strengthen weapons.",
             334: "Money",
             335: "Beaten enemies drop money.\nAfter a moment it flies to you.",
             336: "Spending Money",
             337: "At the base, money pays for building\nand strengthening weapons.",
             # The hidden collectibles: the first find, then the last of them.
             346: "Hidden Creatures",
             347: "A small creature hides in each field.\nWalk through it to find it.",
             348: "Found Creatures",
             349: "A field whose creature you have found\nshows a mark beside its name.",
             350: "Every Creature Found",
             351: "You have found every creature\nhidden in the fields.",
             340: "Continues",
             341: "While continues are left, you get up\nagain after a defeat. With none left,\nthe mission fails.",
             # The endless waves' checkpoint: the tier follows the first title.
             594: "Checkpoint ",
             595: "Fight on into the next waves?",
             596: "Leave the Waves",
             597: "End the run here and take\nthe items you have collected?",
             # The attention markers' captions by the attention object's type.
             493: "Narrow Passage", 494: "Crystal Wall", 495: "Border"}
    for i, t in texts.items():
        row = strings[i]
        if row["m_StringUS"].startswith("["):
            for col in ("JP", "US", "SP", "GM", "FR", "PR"):
                row["m_String" + col] = t
    save_table("tables/string.json", strings)



if __name__ == "__main__":
    main()
