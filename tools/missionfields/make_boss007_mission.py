#!/usr/bin/env python3
"""Writes mission 105 "The Scripted Giant", a free mission opened once the Gate Keeper (mission 3)
has fallen, and what it needs: the field "field_105_001" (open ground under the giant, id 100, that
stands 10 east of the player's entry), its field row and the appended mission row. Its start script,
content/scripts/src/EV_START_105.evs.txt, requests the giant's moves in turn and clears the mission:
the giant has no defeat. Run from anywhere:
    tools/missionfields/make_boss007_mission.py [--check] [CONTENT_DIR]
Rows are appended once (a second run changes nothing); the scene is rewritten. With --check it
writes nothing and fails when a file differs from what it would write.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_missions as mm  # noqa: E402  (shares its --check and content folder)
import make_boss_missions as bm  # noqa: E402

MISSION = 105
FIELD = "field_105_001"
OPEN_AFTER = bm.OPEN_AFTER
BATTLE_LINE = bm.BATTLE_LINE


def field():
    giant = {"name": "Spawn_boss007", "position": [4, 0, 0], "components": [{
        "type": "CCharaRequest", "code": "boss007", "id": 100, "no": 1, "lv": 1}]}
    clip = ([-54.0, -5.0, -100.0], [54.0, 30.0, 100.0])
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView", "color": [0.44, 0.4, 0.34, 1]}],
                "children": [mm.box("Floor", [0, -0.5, 0], [120, 1, 8]),
                             mm.box("WallWest", [-60.5, 6, 0], [1, 12, 8]),
                             mm.box("WallEast", [60.5, 6, 0], [1, 12, 8])]}
    root = bm.root("EV_START_%03d" % MISSION, [giant], *clip)
    root["components"][0]["m_EventScripteTbl"] = ["EV_START_%03d" % MISSION]
    mm.save_scene(FIELD, {"objects": [bm.camera(*clip), root, geometry] +
                          bm.backdrop(24, [0.42, 0.4, 0.5, 1], [0.3, 0.27, 0.24, 1])})


ROW = (MISSION, 1, FIELD, OPEN_AFTER, "The Scripted Giant", "Survive the giant's stomps",
       "A giant has waded out of the mist and stamps at everything below it.",
       "Keep clear of its feet until it gives up the chase.")


def main():
    field()

    fields = mm.load("tables/field.json")
    if not any(r["m_Code"] == FIELD for r in fields):
        row = dict(fields[0], m_Code=FIELD, m_FieldBgm=7, m_FieldBattleBgm=7)
        for l in mm.LANGS:
            row["m_Name" + l] = "Giant's Wade"
        fields.append(row)
    mm.save_table("tables/field.json", fields)

    missions = mm.load("tables/mission.json")
    id, kind, fld, cond, name, target, story, summary = ROW
    if not any(r["m_Id"] == id for r in missions):
        base = next(r for r in missions if r["m_Id"] == 181)
        row = dict(base, m_Id=id, m_Type=kind, m_Rank=3, m_RespawnMax=3, m_BattleLine=BATTLE_LINE, m_StartField=fld,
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
        print("out of date (run tools/missionfields/make_boss007_mission.py): " + ", ".join(mm.STALE))
        sys.exit(1)


if __name__ == "__main__":
    main()
