#!/usr/bin/env python3
"""Writes the boss missions, free missions opened once the Gate Keeper (mission 3) has fallen,
and what they need: the field "field_101_001" (mission 101, the three-headed beast's den: a locked arena 32 wide
over the front lane and the back lane, the beast waiting in the background for its leap in),
"field_102_001" (mission 102, the jointed flyer's sky: open air over a floor, the locators of its
routes and its three bodies), "field_005_001" (mission 5, the hovering boss's hall: floor and
ceiling either side of y 9, its recovery point, lanes, locators 0 to 4 and cells 200 to 209, as in
its test field), their field rows and the appended mission rows. Their start scripts
are content/scripts/src/EV_START_101.evs.txt and EV_START_102.evs.txt. Run from anywhere:
    tools/missionfields/make_boss_missions.py [--check] [CONTENT_DIR]
Rows are appended once (a second run changes nothing); scenes are rewritten. With --check it writes
nothing and fails when a file differs from what it would write.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_missions as mm  # noqa: E402  (shares its --check and content folder)

sys.path.insert(0, os.path.join(mm.ROOT, "tools", "charapuppet"))
import make_boss_fields as bf  # noqa: E402

BEAST_MISSION, FLYER_MISSION = 101, 102
BEAST_FIELD, FLYER_FIELD = "field_101_001", "field_102_001"
# The hovering boss's mission: the boss marks its cells and recoveries only in mission 5.
HOVER_MISSION, HOVER_FIELD = 5, "field_005_001"
# Both open after the Gate Keeper, on a battle line of their own on the mission map.
OPEN_AFTER = 3
BATTLE_LINE = 2
BARRIER_X = 16.0


def lock(no, x):
    b = mm.box("FieldLock_%d" % no, [x, 4, 0], [0.4, 10, 8], active=False)
    b["components"].append(mm.view([0.75, 0.35, 0.25, 1]))
    return b


def root(script, children, clip_min, clip_max):
    return {"name": "field", "components": [{
        "type": "CField", "m_EventScripteTbl": [script], "m_CameraClipMin": clip_min, "m_CameraClipMax": clip_max}],
        "children": [{"name": "CharaEntryPoint", "position": [-6, 0, 0]}, {"name": "chara"}] + children}


def camera(clip_min, clip_max):
    cam = mm.camera()
    for c in cam["components"]:
        if c["type"] == "CCamera":
            for k in ("m_BaseLockClipMin", "m_ClipMin"):
                c[k] = list(clip_min)
            for k in ("m_BaseLockClipMax", "m_ClipMax"):
                c[k] = list(clip_max)
    return cam


def backdrop(z, top, bottom):
    up = mm.box("Backdrop", [0, 29.5, z], [240, 60, 1])
    up["components"].append(mm.view(top))
    down = mm.box("Ground", [0, -20.5, z], [240, 40, 1])
    down["components"].append(mm.view(bottom))
    return [up, down]


def beast_field():
    # The beast waits in the background lane (no entrance of its own: the start script asks for it).
    (bx, by, bz) = bf.FIELDS["001"][1]
    beast = {"name": "Spawn_boss001", "position": [bx, by, bz], "components": [{
        "type": "CCharaRequest", "code": "boss001a", "id": 100, "no": 1, "lv": 1, "missionTarget": True,
        "notZFix": True, "back": True}]}
    clip = ([-54.0, -5.0, -100.0], [54.0, 15.0, 100.0])
    # One deep floor under both lanes (the back lane at depth 12 to 16.5), walls at its ends; the
    # backdrop stands behind the back lane.
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView", "color": [0.42, 0.36, 0.3, 1]}],
                "children": [mm.box("Floor", [0, -0.5, 8], [120, 1, 44]),
                             mm.box("WallWest", [-60.5, 6, 8], [1, 12, 44]),
                             mm.box("WallEast", [60.5, 6, 8], [1, 12, 44])]}
    mm.save_scene(BEAST_FIELD, {"objects": [
        camera(*clip),
        root("EV_START_%03d" % BEAST_MISSION, [beast, lock(0, -BARRIER_X), lock(1, BARRIER_X)], *clip),
        geometry,
    ] + backdrop(31, [0.36, 0.3, 0.34, 1], [0.24, 0.2, 0.18, 1])})


def flyer_field():
    # The flyer (id 100) enters on its intro; its partners 101 and 102 wait inactive until it hands
    # over. The locators keep clear of the point of its defeat.
    flyer = lambda id, x, y, extra: {"name": "Spawn_boss002_%d" % id, "position": [x, y, 0], "components": [
        dict({"type": "CCharaRequest", "code": "boss002", "id": id, "no": 1, "lv": 1, "missionTarget": True}, **extra)]}
    children = [flyer(100, -22, 6, {"aiType": bf.NPCTYPE1, "defaultAct": bf.STARTUP1}),
                flyer(101, -24, 8, {"aiType": bf.TYPE2, "active": False}),
                flyer(102, -24, 4, {"aiType": bf.TYPE4, "active": False})]
    for id, (x, y) in sorted(bf.LOCATORS_002.items()):
        assert (x - bf.DEFEAT_002[0]) ** 2 + (y - bf.DEFEAT_002[1]) ** 2 > 1.0, "a locator on the defeat point"
        children.append({"name": "Locator_%d" % id, "position": [x, y, 0], "components": [{"type": "CFieldLocator"}]})
    clip = ([-80.0, -5.0, -100.0], [80.0, 40.0, 100.0])
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView", "color": [0.5, 0.52, 0.46, 1]}],
                "children": [mm.box("Floor", [0, -0.5, 0], [160, 1, 8]),
                             mm.box("WallWest", [-60.5, 6, 0], [1, 12, 8]),
                             mm.box("WallEast", [60.5, 6, 0], [1, 12, 8])]}
    mm.save_scene(FLYER_FIELD, {"objects": [
        camera(*clip),
        root("EV_START_%03d" % FLYER_MISSION, children, *clip),
        geometry,
    ] + backdrop(20, [0.5, 0.66, 0.86, 1], [0.36, 0.4, 0.3, 1])})


def hover_field():
    # Boss 003's arena: floor and ceiling either side of y 9, the boss entering on its STARTUP1, its
    # ten cells inactive until it throws them, its locators and barriers 16 either side of its
    # recovery point, as in its test field.
    children = [{"name": "Spawn_boss003", "position": [4, 8.6, 0.75], "components": [
        {"type": "CCharaRequest", "code": "boss003a", "id": 100, "no": 1, "lv": 1, "defaultAct": bf.STARTUP1,
         "missionTarget": True, "notZFix": True}]}]
    for i in range(10):
        children.append({"name": "Spawn_cell_%d" % (200 + i), "position": [-14 + 3 * i, 1, 0.75], "components": [
            {"type": "CCharaRequest", "code": "boss003cell", "id": 200 + i, "no": 1, "lv": 1, "active": False,
             "notZFix": True}]})
    for id, (x, y) in sorted(bf.LOCATORS_003.items()):
        children.append({"name": "Locator_%d" % id, "position": [x, y, 0.75], "components": [{"type": "CFieldLocator"}]})
    for no, x in ((0, bf.RECOVER_003[0] - 16.0), (1, bf.RECOVER_003[0] + 16.0)):
        b = mm.box("FieldLock_%d" % no, [x, 9, 0], [0.4, 18, 24], active=False)
        b["components"].append(mm.view([0.75, 0.35, 0.25, 1]))
        children.append(b)
    clip = ([-30.0, -2.0, -100.0], [20.0, 22.0, 100.0])
    r = root("EV_START_%03d" % HOVER_MISSION, children, *clip)
    r["children"][0]["position"] = [-10, 0, 0]
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView", "color": [0.4, 0.42, 0.5, 1]}],
                "children": [mm.box("Floor", [-5, -0.5, 6], [40, 1, 24]),
                             mm.box("Ceiling", [-5, 18.5, 6], [40, 1, 24])]}
    mm.save_scene(HOVER_FIELD, {"objects": [camera(*clip), r, geometry]
                                + backdrop(20, [0.3, 0.32, 0.42, 1], [0.22, 0.22, 0.26, 1])})


MISSIONS = [
    # id, type (free), field, condition mission, name, target, story, summary
    (BEAST_MISSION, 1, BEAST_FIELD, OPEN_AFTER, "The Three-Headed Beast", "Defeat the three-headed beast",
     "A beast with three heads has made the old quarry its den.", "Bring down the beast and its side heads."),
    (FLYER_MISSION, 1, FLYER_FIELD, OPEN_AFTER, "The Jointed Flyer", "Defeat the jointed flyer",
     "Something long and jointed circles above the ridge.", "Break the flyer's joints and bring it down."),
    (HOVER_MISSION, 1, HOVER_FIELD, OPEN_AFTER, "The Hovering Whip", "Defeat the hovering boss",
     "Something hangs between floor and ceiling in the old hall, and sows cells around it.",
     "Break its arms and bring it down before it recovers."),
]


def main():
    beast_field()
    flyer_field()
    hover_field()

    fields = mm.load("tables/field.json")
    # Appended in the order they came (the row index is saved).
    for code, name in ((BEAST_FIELD, "Beast's Den"), (FLYER_FIELD, "Flyer's Ridge"), (HOVER_FIELD, "Hovering Hall")):
        if not any(r["m_Code"] == code for r in fields):
            row = dict(fields[0], m_Code=code, m_FieldBgm=7, m_FieldBattleBgm=7)
            for l in mm.LANGS:
                row["m_Name" + l] = name
            fields.append(row)
    mm.save_table("tables/field.json", fields)

    missions = mm.load("tables/mission.json")
    for id, kind, field, cond, name, target, story, summary in MISSIONS:
        if any(r["m_Id"] == id for r in missions):
            continue
        base = next(r for r in missions if r["m_Id"] == 181)
        row = dict(base, m_Id=id, m_Type=kind, m_Rank=3, m_RespawnMax=3, m_BattleLine=BATTLE_LINE, m_StartField=field,
                   m_StartDemoNo=-1, m_CondMission=cond, m_CondMission2=-1, m_CondFlag=-1,
                   m_SaveDataIdx=len(missions))
        for l in mm.LANGS:
            row["m_Name" + l] = name
            row["m_TargetName" + l] = target
            row["m_StoryText" + l] = story
            row["m_Summary" + l] = summary
        missions.append(row)
    mm.save_table("tables/mission.json", missions)

    if mm.STALE:
        print("out of date (run tools/missionfields/make_boss_missions.py): " + ", ".join(mm.STALE))
        sys.exit(1)


if __name__ == "__main__":
    main()
