#!/usr/bin/env python3
"""Writes the gimmick test fields: "field_000_001" (the volumes: minimap points, flag and event
boxes, squad-off, clip and zoom boxes, an arena, auto-move zones, a pit with its returns and a
gravity course), "field_000_002" (the hazards: craters, a lava vent, sparks, a
mine layer and a damage floor) and "field_000_003" (the objects used with X and the small field
objects: a crystal block, two switches and a door, treasure requests, attention objects, the
difficulty and mission filters, a crate pushed at its start and a floating floor that drains life),
the lid clip of the treasure box and the door's and switch's clips, the field rows, the test mission
900 that starts in the volumes' field (its exit leads to the yard, whose west exit leads to the
hazards), and the English texts of the prompts and attention labels. Run from anywhere:
    tools/missionfields/make_gimmick_fields.py [--check] [CONTENT_DIR]
Rows are appended once (a second run changes nothing); scenes and clips are rewritten. With --check
it writes nothing and fails when a file differs from what it would write.
"""
import copy
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = "--check" in sys.argv
ARGS = [a for a in sys.argv[1:] if a != "--check"]
CONTENT = ARGS[0] if ARGS else os.path.join(ROOT, "content")
STALE = []
MISSION = 900
START_FIELD = "field_000_001"
LANGS = ("JP", "US", "SP", "GM", "FR", "PR")


def load(rel):
    with open(os.path.join(CONTENT, rel), encoding="utf-8") as f:
        return json.load(f)


def write(rel, text):
    path = os.path.join(CONTENT, rel)
    if CHECK:
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            STALE.append(rel)
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def save(rel, doc):
    write(rel, json.dumps(doc, indent=1) + "\n")


def save_table(rel, rows):
    # One row a line, as the tables are kept.
    write(rel, "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def box(name, pos, size, layer=8, **extra):
    o = {"name": name, "layer": layer, "position": pos,
         "components": [{"type": "BoxCollider", "size": size}]}
    o.update(extra)
    return o


def trigger(name, pos, size, comp, **extra):
    o = {"name": name, "layer": 0, "position": pos,
         "components": [{"type": "BoxCollider", "size": size, "isTrigger": True}, comp]}
    o.update(extra)
    return o


def view(color):
    return {"type": "CFieldBlockView", "color": color}


def clip(name, length, positions):
    # A transform clip: local positions keyed by seconds, [t, x, y, z].
    save("clips/%s.json" % name, {"length": length, "position": [[t] + p for t, p in positions]})


def camera():
    src = load("scenes/field_000_000.json")
    cam = copy.deepcopy(next(o for o in src["objects"] if o["name"] == "FieldCamera"))
    cam["components"] = [c for c in cam["components"] if c["type"] != "CCameraShowcase"]
    for c in cam["components"]:
        if c["type"] == "CCamera":
            for k in ("m_BaseLockClipMin", "m_ClipMin"):
                c[k] = [-44.0, -5.0, -100.0]
            for k in ("m_BaseLockClipMax", "m_ClipMax"):
                c[k] = [44.0, 15.0, 100.0]
    return cam


def crystal_block():
    # Four pieces round the solid core; the approach volume is the block's own trigger.
    pieces = []
    for i, (x, y) in enumerate(((-0.6, 0.6), (0.6, 0.6), (-0.6, 1.8), (0.6, 1.8))):
        pieces.append(box("piece%d" % i, [x, y, 0], [1.1, 1.1, 1.1], components_extra=None))
    for p in pieces:
        p.pop("components_extra", None)
        p["components"].append(view([0.45, 0.95, 0.85, 1]))
    core = box("crystalblock_col", [0, 1.2, 0], [2.4, 2.4, 8])
    # Exceed level 2: the yard's mission raises the level to 1 and fits the first exceed unit, so the
    # block still refuses the walk's player (the break itself is shown in the exceed test field).
    return {"name": "CrystalBlock_0", "layer": 0, "position": [36, 0, 0],
            "components": [{"type": "BoxCollider", "size": [5, 3, 8], "isTrigger": True},
                           {"type": "CFieldCrystalBreakBox", "m_Id": 0, "m_ExceedLv": 2}],
            "children": pieces + [core]}


def switch(n, x, door):
    # The lever stands on the front face, where it cannot block the way.
    lever = box("lever", [0, 1, -3.8], [0.3, 1, 0.3])
    lever["components"].append({"type": "ClipPlayer", "clips": ["map_obj_switch_on"]})
    return {"name": "Switch_%d" % n, "layer": 0, "position": [x, 0, 0],
            "components": [{"type": "BoxCollider", "size": [2, 3, 8], "isTrigger": True},
                           {"type": "CFieldSwitch", "m_Id": n, "m_LinkDoorId": door}, view([0.9, 0.8, 0.2, 1])],
            "children": [lever]}


def door(n, x):
    # The door's own box blocks the way until the switch turns it off; its leaf on the front face
    # rises out of the way.
    leaf = box("leaf", [0, 0, -3.8], [0.8, 6, 0.5])
    leaf["components"].append({"type": "ClipPlayer", "clips": ["map_object_door_open"]})
    return {"name": "map_object_door_%d" % n, "layer": 8, "position": [x, 3, 0],
            "components": [{"type": "BoxCollider", "size": [0.6, 6, 8]}, view([0.5, 0.4, 0.3, 1])],
            "children": [leaf]}


def request(name, x, kind, id_, item, mission=0, element=0):
    return {"name": name, "position": [x, 0, 0],
            "components": [{"type": "CFieldTreasureBoxRequest", "m_Type": kind, "m_Id": id_,
                            "m_MissionId": mission, "m_ItemId": item, "m_Element": element}]}


def marker(name, x, comps, y=0.5):
    # On the front face, so the walk passes it.
    return {"name": name, "layer": 8, "position": [x, y, -3.4],
            "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}, view([0.8, 0.8, 0.3, 1])] + comps}


def field_000_003():
    # From west to east: switch 0 and its door, switch 1 (no door), the treasure, the filters, the
    # crate, the draining mat (a floating floor the walk steps on), and the crystal block that
    # closes the yard.
    children = [
        {"name": "CharaEntryPoint", "position": [-40, 0, 0]},
        {"name": "chara"},
        trigger("Exit_Hazards", [-47, 2, 0], [2, 4, 8],
                {"type": "CFieldChange", "m_FieldName": "field_000_002", "m_ChangeCharaPos": [-40, 0, 0]}),
        crystal_block(),
        switch(0, -34, 0),
        door(0, -30),
        switch(1, -26, 1),
        request("Treasure_Box12", -20, 0, 12, 1),
        request("Treasure_Rare300", -16, 1, 300, 2),
        request("Treasure_Objective13", -12, 2, 13, 3, MISSION),
        request("Treasure_Inactive14", -8, 3, 14, 4),
        request("Treasure_Kind7", -6, 7, 15, 1),
        {"name": "Attention_Trachea", "position": [20, 1, 0],
         "components": [{"type": "CFieldAttentionObject", "m_Type": 0}]},
        {"name": "Attention_CrystalWall", "position": [34, 3, 0],
         "components": [{"type": "CFieldAttentionObject", "m_Type": 1}]},
        {"name": "Attention_Border", "position": [40, 1, 0],
         "components": [{"type": "CFieldAttentionObject", "m_Type": 2}]},
        marker("HardOnly", 0, [{"type": "CFieldDifficultObject", "m_DifficultTbl": [2]}]),
        marker("Mission900Only", 2, [{"type": "CFieldObjectMissionActive", "m_MissionId": MISSION,
                                       "m_NotFlag": 521}]),
        marker("ListNull", 4, [{"type": "CFieldObjectMissionActiveList", "m_MissionIdTbl": None}]),
        marker("ListEmpty", 6, [{"type": "CFieldObjectMissionActiveList", "m_MissionIdTbl": []}]),
        {"name": "Crate", "layer": 8, "position": [10, 1, -3],
         "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "RigidBody", "mass": 2},
                        view([0.6, 0.45, 0.25, 1]),
                        {"type": "CFieldRigidBodyStartAddForce", "m_AddForceMin": [1, 2, 0],
                         "m_AddForceMax": [3, 4, 0]}]},
        {"name": "DrainFloor", "layer": 23, "position": [20, 0.1, 0],
         "components": [{"type": "BoxCollider", "size": [4, 0.2, 8]},
                        {"type": "CFieldFloatColl", "m_AbsorbDamage": True, "m_CameraOffsetY": 1.5},
                        view([0.7, 0.3, 0.5, 1])]},
    ]
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
        box("Floor", [0, -0.5, 0], [100, 1, 8]),
        box("WallWest", [-50.5, 6, 0], [1, 12, 8]),
        box("WallEast", [50.5, 6, 0], [1, 12, 8]),
    ]}
    save("scenes/field_000_003.json", {"objects": [
        camera(),
        {"name": "field", "components": [{"type": "CField", "m_EventScripteTbl": [],
                                          "m_CameraClipMin": [-44.0, -5.0, -100.0],
                                          "m_CameraClipMax": [44.0, 15.0, 100.0]}],
         "children": children},
        geometry,
    ]})


def field_000_002():
    # The hazards, west to east: two craters (one breathing down from the ceiling), a lava vent
    # that starts its column at once, a spark emitter, a mine layer with a 90-tick delay (its mine
    # floats at the height of the player's body) and a
    # damage floor 6 wide that a soldier walks over; the exit back to the yard at the west end.
    def battery(name, x, kind, delay, time_max, next_, y=0.0, rot=None):
        o = {"name": name, "layer": 0, "position": [x, y, 0],
             "components": [{"type": "CFieldBatteryObject", "m_Type": kind, "m_DelayTime": delay,
                             "m_TimeMax": time_max, "m_NextTime": next_}]}
        if rot is not None:
            o["rotation"] = rot
        return o
    children = [
        {"name": "CharaEntryPoint", "position": [-40, 0, 0]},
        {"name": "chara"},
        trigger("Exit_Yard", [-47, 2, 0], [2, 4, 8],
                {"type": "CFieldChange", "m_FieldName": "field_000_003", "m_ChangeCharaPos": [-44, 0, 0]}),
        battery("Crater_0", -30, 1, 30, 90, 30),
        battery("Crater_Ceiling", -22, 1, 30, 90, 30, y=8.0, rot=[0, 0, 180]),
        battery("Lava_0", -12, 2, 30, 120, 0),
        battery("Spark_0", -2, 3, 20, 60, 40, y=1.0),
        # A floating mine is spent by its first touch of the field: it is laid in the air.
        battery("Mine_0", 8, 4, 90, 1, 0, y=1.0),
        trigger("DamageFloor_0", [20, 0.5, 0], [6, 1, 8], {"type": "CFieldDamageFloor"}),
        {"name": "Spawn_Enemy_0", "position": [26, 0, 0], "rotation": [0, 180, 0],
         "components": [{"type": "CCharaRequest", "code": "enemy_test", "id": 100, "no": 1}]},
    ]
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
        box("Floor", [0, -0.5, 0], [100, 1, 8]),
        box("Ceiling", [-22, 9, 0], [6, 1, 8]),
        box("WallWest", [-50.5, 6, 0], [1, 12, 8]),
        box("WallEast", [50.5, 6, 0], [1, 12, 8]),
    ]}
    save("scenes/field_000_002.json", {"objects": [
        camera(),
        {"name": "field", "components": [{"type": "CField", "m_EventScripteTbl": [],
                                          "m_CameraClipMin": [-44.0, -5.0, -100.0],
                                          "m_CameraClipMax": [44.0, 15.0, 100.0]}],
         "children": children},
        geometry,
    ]})


def field_000_001():
    # The volumes, west to east on a floor 100 wide: minimap point 1, the flag box, the event box
    # with its marker and the one its flag opens, an event box of another mission, two squad-off
    # boxes that overlap, a clip box, minimap point 2, an auto-move flight at 0 degrees, the arena
    # (its barriers, the event box that closes it, its two soldiers standing idle until then, a
    # battle zoom over it and a second zoom that overlaps its east end and turns with the player),
    # the pit with its two return volumes, the gravity course (90 at the pillar's foot turns the
    # player onto its face; 360 past its top turns it upright onto the pillar, east of the 90 box so
    # the player does not fall back into it), an auto-move lift, and the exit to the yard.
    children = [
        {"name": "CharaEntryPoint", "position": [-44, 0, 0]},
        {"name": "chara"},
        trigger("MinMapPoint_1", [-41, 2, 0], [2, 4, 8], {"type": "CFieldMinMapPointBox", "m_Id": 1}),
        trigger("FLAGBOX_0", [-37, 2, 0], [2, 4, 8],
                {"type": "CFieldFlagOnOffBox", "m_OnFlagTbl": [517, 519], "m_OffFlagTbl": [518, 519]}),
        trigger("EV_TEST_001", [-33, 2, 0], [2, 4, 8],
                {"type": "CFieldEventBox", "m_bFlagInd": True, "m_FlagId": 1}),
        trigger("EV_TEST_002", [-29, 2, 0], [2, 4, 8],
                {"type": "CFieldEventBox", "m_NotPlayedEvent": True, "m_FlagTbl": [520]}),
        trigger("EV_TEST_099", [-26, 2, 0], [2, 4, 8], {"type": "CFieldEventBox", "m_MissionId": 99}),
        trigger("SquadOff_0", [-22, 2, 0], [6, 4, 8], {"type": "CFieldSquadOffBox"}),
        trigger("SquadOff_1", [-17, 2, 0], [6, 4, 8], {"type": "CFieldSquadOffBox"}),
        trigger("CameraClip_0", [-11, 3, 0], [4, 6, 8], {"type": "CFieldCameraClipBox",
                                                        "m_CameraClipMin": [-30.0, -2.0, -100.0],
                                                        "m_CameraClipMax": [30.0, 10.0, 100.0]}),
        trigger("MinMapPoint_2", [-7, 2, 0], [2, 4, 8], {"type": "CFieldMinMapPointBox", "m_Id": 2}),
        trigger("AutoMove_Move", [-4, 1.5, 0], [1.5, 3, 8], {"type": "CFieldAutoMoveBox", "m_Type": 0}),
        {"name": "FieldLock_0", "active": False, "layer": 8, "position": [2, 3, 0],
         "components": [{"type": "BoxCollider", "size": [0.2, 6, 8]}, view([0.75, 0.35, 0.25, 1])]},
        {"name": "FieldLock_1", "active": False, "layer": 8, "position": [18, 3, 0],
         "components": [{"type": "BoxCollider", "size": [0.2, 6, 8]}, view([0.75, 0.35, 0.25, 1])]},
        trigger("EV_TEST_003", [5, 2, 0], [2, 4, 8], {"type": "CFieldEventBox"}),
        trigger("Zoom_Arena", [10, 3, 0], [16, 6, 8], {"type": "CFieldCameraZoomBox", "m_bBattle": True,
                                                       "m_Zoom": [0.0, 1.0, -3.0]}),
        trigger("Zoom_Turn", [17, 3, 0], [8, 6, 8], {"type": "CFieldCameraZoomBox", "m_bEnableRev": True,
                                                     "m_Zoom": [0.0, 0.5, -1.5], "m_ZoomRev": [1.0, 0.5, -1.5]}),
        {"name": "Spawn_Enemy_0", "position": [11.5, 0, 0], "rotation": [0, 180, 0],
         "components": [{"type": "CCharaRequest", "code": "enemy_test", "id": 100, "no": 1, "ai": False,
                                        "missionTarget": True}]},
        {"name": "Spawn_Enemy_1", "position": [12.5, 0, 0], "rotation": [0, 180, 0],
         "components": [{"type": "CCharaRequest", "code": "enemy_test", "id": 101, "no": 1, "ai": False,
                                        "missionTarget": True}]},
        trigger("Return_Footing", [24.5, -4, 0], [5, 2, 8], {"type": "CFieldReturnLastTakeOnPos"}),
        trigger("Return_Fixed", [29.5, -4, 0], [5, 2, 8], {"type": "CFieldReturnLastTakeOnPos",
                                                         "m_bUseReturnPos": True, "m_ReturnPos": [33, 0, 0]}),
        trigger("Gravity_90", [35.5, 1.5, 0], [2, 3, 8], {"type": "CFieldGravityChangeBox", "m_TargetRollZ": 90}),
        trigger("Gravity_360", [42, 8, 0], [3, 4, 8], {"type": "CFieldGravityChangeBox", "m_TargetRollZ": 360}),
        trigger("AutoMove_Float", [45.5, 2.5, 0], [1.5, 5, 8], {"type": "CFieldAutoMoveBox", "m_Type": 1}),
        trigger("Exit_Yard", [48.5, 2, 0], [2, 4, 8],
                {"type": "CFieldChange", "m_FieldName": "field_000_003", "m_ChangeCharaPos": [-40, 0, 0]}),
    ]
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
        # The pit from 22 to 32.
        box("Floor", [-14, -0.5, 0], [72, 1, 8]),
        box("FloorEast", [41, -0.5, 0], [18, 1, 8]),
        box("PitBottom", [27, -8.5, 0], [10, 1, 8]),
        box("Pillar", [38, 3, 0], [2, 6, 8]),
        box("WallWest", [-50.5, 6, 0], [1, 12, 8]),
        box("WallEast", [50.5, 6, 0], [1, 12, 8]),
    ]}
    save("scenes/field_000_001.json", {"objects": [
        camera(),
        {"name": "field", "components": [{"type": "CField",
                                          "m_EventScripteTbl": ["EV_TEST_001", "EV_TEST_002", "EV_TEST_003"],
                                          "m_CameraClipMin": [-44.0, -5.0, -100.0],
                                          "m_CameraClipMax": [44.0, 15.0, 100.0]}],
         "children": children},
        geometry,
    ]})


def main():
    clip("map_obj_container_huta", 0.5, [[0, [0, 0, 0]], [0.5, [0, 0.6, -0.3]]])
    clip("map_obj_switch_on", 0.3, [[0, [0, 1, -3.8]], [0.3, [0, 0.6, -3.8]]])
    clip("map_object_door_open", 1.5, [[0, [0, 0, -3.8]], [1.5, [0, 5.5, -3.8]]])
    field_000_001()
    field_000_003()
    field_000_002()
    # The crystal's fragment flies as debris: a body of its own that hits the field only.
    frag = load("templates/effects/mapobjcrystalfragment.json")
    frag["layer"] = 10
    frag["components"] = [c for c in frag["components"] if c["type"] not in ("SphereCollider", "RigidBody")]
    frag["components"] += [{"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "mass": 1}]
    save("templates/effects/mapobjcrystalfragment.json", frag)

    fields = load("tables/field.json")
    # Appended in the order they came (the row index is saved).
    for code, name in (("field_000_003", "Gimmick Yard"), ("field_000_002", "Hazard Yard"),
                       ("field_000_001", "Volume Yard")):
        if not any(r["m_Code"] == code for r in fields):
            row = dict(fields[0], m_Code=code, m_FieldBgm=-1, m_FieldBattleBgm=-1)
            for l in LANGS:
                row["m_Name" + l] = name
            fields.append(row)
    save_table("tables/field.json", fields)

    missions = load("tables/mission.json")
    if not any(r["m_Id"] == MISSION for r in missions):
        base = next(r for r in missions if r["m_Type"] == 1)
        # A test yard, neither a key nor a free mission: it counts toward no clear and no rank, and
        # the hub never offers it (it needs itself cleared); --mission plays it.
        row = dict(base, m_Id=MISSION, m_Type=-1, m_StartField=START_FIELD, m_StartDemoNo=-1, m_ExceedLv=1,
                   m_CondMission=MISSION, m_SaveDataIdx=len(missions))
        for l in LANGS:
            row["m_Name" + l] = "Gimmick Yard"
            row["m_TargetName" + l] = "Try every gimmick"
            row["m_StoryText" + l] = "A yard of field objects."
            row["m_Summary" + l] = "Break, open and search."
        missions.append(row)
    # It starts in the volumes' field, whose exit leads to the yard.
    next(r for r in missions if r["m_Id"] == MISSION)["m_StartField"] = START_FIELD
    save_table("tables/mission.json", missions)

    strings = load("tables/string.json")
    texts = {303: "The exceed unit is needed to break this crystal.",
             304: "The exceed unit is not strong enough to break this crystal.",
             493: "Caution: this floor drains life",
             494: "A crystal wall blocks the way",
             495: "Border ahead",
             496: "Gravity turns to {0} degrees",
             497: "Caution: crater",
             498: "Caution: lava",
             499: "Something is here"}
    # Our own earlier texts give way too: the gravity label takes the target angle.
    earlier = {496: "Gravity turns here"}
    for i, t in texts.items():
        row = strings[i]
        if row["m_StringUS"].startswith("[") or row["m_StringUS"] == earlier.get(i):
            for l in LANGS:
                row["m_String" + l] = t
    save_table("tables/string.json", strings)
    if STALE:
        sys.exit("not what make_gimmick_fields.py writes; run it: " + ", ".join(STALE))


if __name__ == "__main__":
    main()
