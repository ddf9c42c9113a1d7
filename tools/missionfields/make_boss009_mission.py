#!/usr/bin/env python3
"""Writes mission 11, the ridden beast's, a free mission opened once the Gate Keeper (mission 3) has
fallen, and what it needs: the field "field_008_005" (a locked arena from x -46 to 46 round the
origin, where the beast's defeat and the finisher 23 lay it out; the barriers stand 4 further out, so
the beast may step past 46 and jump back to the centre), its field row and the appended mission row.
Its lasers set game flag 517 in this mission. Its start script is
content/scripts/src/EV_START_011.evs.txt. Run from anywhere:
    tools/missionfields/make_boss009_mission.py [--check] [CONTENT_DIR]
Rows are appended once (a second run changes nothing); the scene is rewritten. With --check it writes
nothing and fails when a file differs from what it would write.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_missions as mm  # noqa: E402  (shares its --check and content folder)

MISSION = 11
FIELD = "field_008_005"
OPEN_AFTER = 3
BATTLE_LINE = 2
BARRIER_X = 50.0
# Its entrance: the roar where it stands (STARTUP1).
STARTUP1 = 53


def lock(no, x):
    b = mm.box("FieldLock_%d" % no, [x, 4, 0], [0.4, 10, 8], active=False)
    b["components"].append(mm.view([0.75, 0.35, 0.25, 1]))
    return b


def field():
    clip = ([-58.0, -5.0, -100.0], [58.0, 20.0, 100.0])
    cam = mm.camera()
    for c in cam["components"]:
        if c["type"] == "CCamera":
            for k in ("m_BaseLockClipMin", "m_ClipMin"):
                c[k] = list(clip[0])
            for k in ("m_BaseLockClipMax", "m_ClipMax"):
                c[k] = list(clip[1])
    beast = {"name": "Spawn_boss009", "position": [8, 0, 0], "components": [{
        "type": "CCharaRequest", "code": "boss009a", "id": 100, "no": 1, "lv": 1, "missionTarget": True}]}
    root = {"name": "field", "components": [{
        "type": "CField", "m_EventScripteTbl": ["EV_START_%03d" % MISSION], "m_CameraClipMin": clip[0],
        "m_CameraClipMax": clip[1]}],
        "children": [{"name": "CharaEntryPoint", "position": [-6, 0, 0]}, {"name": "chara"}, beast,
                     lock(0, -BARRIER_X), lock(1, BARRIER_X)]}
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView", "color": [0.4, 0.42, 0.46, 1]}],
                "children": [mm.box("Floor", [0, -0.5, 0], [120, 1, 8]),
                             mm.box("WallWest", [-60.5, 6, 0], [1, 12, 8]),
                             mm.box("WallEast", [60.5, 6, 0], [1, 12, 8])]}
    up = mm.box("Backdrop", [0, 29.5, 20], [240, 60, 1])
    up["components"].append(mm.view([0.42, 0.46, 0.56, 1]))
    down = mm.box("Ground", [0, -20.5, 20], [240, 40, 1])
    down["components"].append(mm.view([0.3, 0.3, 0.32, 1]))
    mm.save_scene(FIELD, {"objects": [cam, root, geometry, up, down]})


def main():
    field()
    fields = mm.load("tables/field.json")
    if not any(r["m_Code"] == FIELD for r in fields):
        row = dict(fields[0], m_Code=FIELD, m_FieldBgm=7, m_FieldBattleBgm=7)
        for l in mm.LANGS:
            row["m_Name" + l] = "Beast's Back"
        fields.append(row)
    mm.save_table("tables/field.json", fields)

    missions = mm.load("tables/mission.json")
    if not any(r["m_Id"] == MISSION for r in missions):
        base = next(r for r in missions if r["m_Id"] == 181)
        row = dict(base, m_Id=MISSION, m_Type=1, m_Rank=3, m_RespawnMax=3, m_BattleLine=BATTLE_LINE,
                   m_StartField=FIELD, m_StartDemoNo=-1, m_CondMission=OPEN_AFTER, m_CondMission2=-1,
                   m_CondFlag=-1, m_SaveDataIdx=len(missions))
        for l in mm.LANGS:
            row["m_Name" + l] = "The Ridden Beast"
            row["m_TargetName" + l] = "Defeat the ridden beast"
            row["m_StoryText" + l] = "A great beast walks the plain, a floor on its back for whoever dares."
            row["m_Summary" + l] = "Ride it or fight it from the ground, and bring it down."
        missions.append(row)
    mm.save_table("tables/mission.json", missions)

    if mm.STALE:
        print("out of date (run tools/missionfields/make_boss009_mission.py): " + ", ".join(mm.STALE))
        sys.exit(1)


if __name__ == "__main__":
    main()
