#!/usr/bin/env python3
"""Writes the tentacled creature's mission (106, "The Tentacled Creature"), a free mission opened once
the Gate Keeper (mission 3) has fallen, as the boss missions 101 and 102 are, and what it needs: the
field "field_106_001" (the creature's hollow: the creature at x 0 facing +x at the west end of a
locked arena from x -4 to 26, the floor under every point its rising tentacle marks, its five
captives hidden behind it, the camera far back so the creature and its reach are seen), its field
row and the appended mission row. Its start script is content/scripts/src/EV_START_106.evs.txt. Run
from anywhere:
    tools/missionfields/make_boss010_mission.py [--check] [CONTENT_DIR]
Rows are appended once (a second run changes nothing); the scene is rewritten. With --check it writes
nothing and fails when a file differs from what it would write.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_missions as mm  # noqa: E402  (shares its --check and content folder)
import make_boss_missions as bm  # noqa: E402

sys.path.insert(0, os.path.join(mm.ROOT, "tools", "charapuppet"))
import make_boss010 as b10  # noqa: E402

MISSION = 106
FIELD = "field_106_001"
OPEN_AFTER = 3
BATTLE_LINE = 2


def field():
    # The creature waits for the start script's roar; its captives wait hidden behind it.
    markers = [m for m in b10.arena_markers(18.0) if m["name"] != "Marker_Player"]
    for m in markers:
        for c in m["components"]:
            c.pop("defaultAct", None)
    lo, hi = b10.ARENA
    clip = ([-30.0, -5.0, -100.0], [50.0, 30.0, 100.0])
    cam = bm.camera(*clip)
    for c in cam["components"]:
        if c["type"] == "CCamera":
            c["m_FieldCameraOffset"] = list(b10.CAMERA)
    geometry = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView", "color": [0.34, 0.3, 0.36, 1]}],
                "children": [mm.box("Floor", [(lo + hi) / 2, -0.5, 0], [hi - lo + 30, 1, 8]),
                             mm.box("WallWest", [lo - 15.5, 10, 0], [1, 20, 8]),
                             mm.box("WallEast", [hi + 15.5, 10, 0], [1, 20, 8])]}
    mm.save_scene(FIELD, {"objects": [
        cam,
        bm.root("EV_START_%03d" % MISSION, markers + [lock(0, lo), lock(1, hi)], *clip),
        geometry,
    ] + bm.backdrop(20, [0.3, 0.26, 0.34, 1], [0.2, 0.18, 0.2, 1])})


def lock(no, x):
    b = mm.box("FieldLock_%d" % no, [x, 6, 0], [0.4, 14, 8], active=False)
    b["components"].append(mm.view([0.75, 0.35, 0.25, 1]))
    return b


def main():
    field()
    fields = mm.load("tables/field.json")
    # Appended once (the row index is saved).
    if not any(r["m_Code"] == FIELD for r in fields):
        row = dict(fields[0], m_Code=FIELD, m_FieldBgm=7, m_FieldBattleBgm=7)
        for l in mm.LANGS:
            row["m_Name" + l] = "Creature's Hollow"
        fields.append(row)
    mm.save_table("tables/field.json", fields)

    missions = mm.load("tables/mission.json")
    if not any(r["m_Id"] == MISSION for r in missions):
        base = next(r for r in missions if r["m_Id"] == 181)
        row = dict(base, m_Id=MISSION, m_Type=1, m_Rank=3, m_RespawnMax=3, m_BattleLine=BATTLE_LINE,
                   m_StartField=FIELD, m_StartDemoNo=-1, m_CondMission=OPEN_AFTER, m_CondMission2=-1, m_CondFlag=-1,
                   m_SaveDataIdx=len(missions))
        for l in mm.LANGS:
            row["m_Name" + l] = "The Tentacled Creature"
            row["m_TargetName" + l] = "Defeat the tentacled creature"
            row["m_StoryText" + l] = "Something vast has rooted itself in the hollow, and the missing scouts are inside it."
            row["m_Summary" + l] = "Weather its ray and tentacles, and bring the creature down."
        missions.append(row)
    mm.save_table("tables/mission.json", missions)

    if mm.STALE:
        print("out of date (run tools/missionfields/make_boss010_mission.py): " + ", ".join(mm.STALE))
        sys.exit(1)


if __name__ == "__main__":
    main()
