#!/usr/bin/env python3
"""Writes the fields of the missions after the first: "field_001_003" (mission 2, the tunnel with the
gate at its east end, the flying serpent with its riders and the lance quadruped on the way), "field_001_004" (mission 100, the salvage yard with its three data chips),
"field_005_005" (mission 3, the Gate Keeper's plaza, and mission 181, the special operation there),
"field_001_005" (mission 103, the beast pens, opened by the salvage run), and the rows they need:
their field rows, the Gate Keeper's character row, mission 103's row and the missions' start fields. Each field names the scripts of content/scripts/src/ its missions run. Run from anywhere:
    tools/missionfields/make_missions.py [--check] [CONTENT_DIR]
Rows are appended once (a second run changes nothing); scenes are rewritten. With --check it writes
nothing and fails when a file differs from what it would write.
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
LANGS = ("JP", "US", "SP", "GM", "FR", "PR")

# Flags 512..611 are cleared at every mission start: the gate's box sets one.
GATE_FLAG = 520
# Treasure ids past 255 are cleared at every mission start too: the chips are 256 to 258.
CHIP_ITEM = 300
CHIP_IDS = (256, 257, 258)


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


def save_scene(name, doc):
    write(os.path.join("scenes", name + ".json"), json.dumps(doc, indent=1) + "\n")


def save_table(rel, rows):
    # One row a line, as the tables are kept.
    write(rel, "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def box(name, pos, size, layer=8, **extra):
    o = {"name": name, "layer": layer, "position": pos,
         "components": [{"type": "BoxCollider", "size": size}]}
    o.update(extra)
    return o


def trigger(name, pos, size, comp):
    return {"name": name, "layer": 0, "position": pos,
            "components": [{"type": "BoxCollider", "size": size, "isTrigger": True}, comp]}


def view(color):
    return {"type": "CFieldBlockView", "color": color}


def camera():
    # The test field's camera without its showcase driver, held inside these fields' walls. Its view
    # is the game camera's own 11.4 degrees: a field with a start event keeps the authored view for
    # the whole mission.
    src = load("scenes/field_000_000.json")
    cam = copy.deepcopy(next(o for o in src["objects"] if o["name"] == "FieldCamera"))
    cam["components"] = [c for c in cam["components"] if c["type"] != "CCameraShowcase"]
    for c in cam["components"]:
        if c["type"] == "Camera":
            c["fieldOfView"] = 11.4
        if c["type"] == "CCamera":
            for k in ("m_BaseLockClipMin", "m_ClipMin"):
                c[k] = [-54.0, -5.0, -100.0]
            for k in ("m_BaseLockClipMax", "m_ClipMax"):
                c[k] = [54.0, 15.0, 100.0]
    return cam


def geometry(color=None):
    # A floor 120 wide (top at y 0) between two end walls; everything 8 deep.
    blocks = [box("Floor", [0, -0.5, 0], [120, 1, 8]),
              box("WallWest", [-60.5, 6, 0], [1, 12, 8]),
              box("WallEast", [60.5, 6, 0], [1, 12, 8])]
    root = {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": blocks}
    if color:
        root["components"][0]["color"] = color
    return root


def backdrop(top, bottom):
    # Far behind the play plane, so the field does not stand on the camera's black: above the floor's
    # top and below it.
    up = box("Backdrop", [0, 29.5, 7], [240, 60, 1])
    up["components"].append(view(top))
    down = box("Ground", [0, -20.5, 7], [240, 40, 1])
    down["components"].append(view(bottom))
    return [up, down]


def field_root(scripts, children):
    return {"name": "field", "components": [{
        "type": "CField", "m_EventScripteTbl": scripts,
        "m_CameraClipMin": [-54.0, -5.0, -100.0], "m_CameraClipMax": [54.0, 15.0, 100.0]}],
        "children": [{"name": "CharaEntryPoint", "position": [-50, 0, 0]}, {"name": "chara"}] + children}


def enemy(i, code, x, missions=None, y=0, **more):
    req = {"type": "CCharaRequest", "code": code, "id": 100 + i, "no": 1, "missionTarget": True}
    if missions:
        req["adventMissionIdTbl"] = list(missions)
    req.update(more)
    return {"name": "Spawn_Enemy_%d" % i, "position": [x, y, 0], "rotation": [0, 180, 0], "components": [req]}


def home(marker, radius):
    """marker with a home area of that radius around it in its spawn request."""
    marker["components"][0].update(activeRange=True, activeRangeRadius=radius)
    return marker


def crystal(n, size, pos):
    return {"name": "GassCrystal_%d" % n, "position": pos,
            "components": [{"type": "CItemGassCrystalRequest", "m_Size": size}]}


def tekuteku(x, y=1):
    return {"name": "tekuteku", "children": [
        {"name": "TekuTeku_0", "position": [x, y, 0], "components": [{"type": "CItemTekuTekuRequest"}]}]}


def attention(n, x, kind):
    return {"name": "Attention_%03d" % n, "position": [x, 1.5, 0],
            "components": [{"type": "CFieldAttentionObject", "m_Type": kind}]}


def field_001_003():
    # Mission 2: the tunnel walked east against the clock, past its soldiers, a flying serpent with
    # two soldiers riding it (the ids just above its own) and a lance quadruped, to the gate.
    gate = {"name": "Gate", "layer": 8, "position": [56, 3, 4.6],
            "components": [{"type": "BoxCollider", "size": [4, 6, 0.3]}, view([0.55, 0.5, 0.3, 1])]}
    save_scene("field_001_003", {"objects": [
        camera(),
        field_root(["EV_START_002"], [
            enemy(0, "enemy001a", -10), enemy(1, "enemy001b", 10), enemy(2, "enemy001a", 30),
            enemy(3, "enemy010a", 4, y=4.5), enemy(4, "enemy001a", 4, y=4.5, aiType=5, ride=True),
            enemy(5, "enemy001a", 4, y=4.5, aiType=5, ride=True), enemy(6, "enemy011a", 40),
            gate,
            # Reaching the gate: the player inside its box sets the flag the start event waits for.
            trigger("FLAGBOX_GATE", [55, 2, 0], [4, 4, 8],
                    {"type": "CFieldFlagOnOffBox", "m_OnFlagTbl": [GATE_FLAG]}),
            attention(0, -30, 0), attention(1, 46, 2),
            {"name": "crystal", "children": [crystal(0, 0, [-36, 1, 0]), crystal(1, 1, [20, 1, 0])]},
            tekuteku(-42, 2.5),
        ]),
        geometry([0.45, 0.42, 0.4, 1]),
    ] + backdrop([0.3, 0.28, 0.26, 1], [0.2, 0.18, 0.17, 1])})


def field_001_004():
    # Mission 100: the salvage yard, its data chips lying along the way among soldiers and the yard's
    # scavengers: a tailed creature, an agile humanoid, a winged flyer, a guarding gunner, a bubble
    # shooter, a tentacle, a minion and a walker.
    chips = [{"name": "DataChip_%d" % n, "position": [x, 0.5, 0],
              "components": [{"type": "CFieldTreasureBoxRequest", "m_Type": 2, "m_Id": i,
                              "m_MissionId": 100, "m_ItemId": CHIP_ITEM}]}
             for n, (i, x) in enumerate(zip(CHIP_IDS, (-20, 8, 40)))]
    save_scene("field_001_004", {"objects": [
        camera(),
        field_root(["EV_START_100"], [
            enemy(0, "enemy001a", -4), enemy(1, "enemy001c", 24),
            enemy(2, "enemy002a", -12), enemy(3, "enemy004a", 14), enemy(4, "enemy003a", 30, y=3),
            enemy(5, "enemy005a", 34),
            # Past the last chip a walker pacing its patch, which nothing can hit; near the entry a
            # bubble shooter, a tentacle rooted in the ground and a minion.
            home(enemy(6, "enemy015a", 44), 3.0),
            enemy(7, "enemy013a", -36), enemy(8, "enemy014a", -30), enemy(9, "enemy012a", -26),
            {"name": "treasure", "children": chips},
            attention(0, 30, 0),
            {"name": "crystal", "children": [crystal(0, 0, [-32, 1, 0]), crystal(1, 0, [16, 1, 0])]},
            tekuteku(48),
        ]),
        geometry([0.5, 0.47, 0.38, 1]),
    ] + backdrop([0.62, 0.6, 0.52, 1], [0.36, 0.33, 0.27, 1])})


def field_005_005():
    # Missions 3 and 181 in the gate plaza's arena between the barriers 2 and 3: the Gate Keeper with
    # two guards, or the special operation's four soldiers; each mission's requests appear only in
    # it. The wave mission's own field from tier 16 on, with its pool and its barriers 0 and 1.
    arena = [box("FieldLock_2", [-48, 3, 0], [0.2, 6, 8], active=False),
             box("FieldLock_3", [0, 3, 0], [0.2, 6, 8], active=False)]
    for l in arena:
        l["components"].append(view([0.75, 0.35, 0.25, 1]))
    save_scene("field_005_005", {"objects": [
        camera(),
        field_root(["EV_START_003", "EV_START_181"] + wave_scripts_of("field_005_005"), [
            enemy(0, "enemy001k", -30, [3]), enemy(1, "enemy001b", -22, [3]), enemy(2, "enemy001c", -14, [3]),
            enemy(3, "enemy001a", -30, [181]), enemy(4, "enemy001b", -22, [181]),
            enemy(5, "enemy001c", -14, [181]), enemy(6, "enemy001d", -6, [181]),
            attention(0, -34, 0),
            {"name": "crystal", "children": [crystal(0, 0, [-44, 1, 0]), crystal(1, 1, [-25, 1, 0])]},
            tekuteku(20),
        ] + arena + wave_pool() + wave_locks()),
        geometry([0.5, 0.5, 0.52, 1]),
    ] + backdrop([0.5, 0.66, 0.86, 1], [0.36, 0.33, 0.27, 1])})


# Mission 103, opened once the salvage run is cleared: the heavy beasts penned along the field.
BEAST_MISSION = 103
BEAST_FIELD = "field_001_005"


def field_001_005():
    # The pens from west to east: the quadruped beast, the two-headed crawler, the ball roller and
    # the tentacled burrower; the mission is cleared when none is left.
    save_scene(BEAST_FIELD, {"objects": [
        camera(),
        field_root(["EV_START_%03d" % BEAST_MISSION], [
            enemy(0, "enemy006a", -30), enemy(1, "enemy007a", -40), enemy(2, "enemy008a", -57),
            enemy(3, "enemy009a", -20),
            attention(0, -40, 0),
            {"name": "crystal", "children": [crystal(0, 0, [-44, 1, 0]), crystal(1, 1, [0, 1, 0]),
                                             crystal(2, 0, [22, 1, 0])]},
        ]),
        geometry([0.46, 0.4, 0.36, 1]),
    ] + backdrop([0.58, 0.52, 0.46, 1], [0.32, 0.27, 0.22, 1])})


# The wave mission's start field by tier (the mission row's own field from tier 16 on).
WAVE_FIELDS = ["field_008_100", "field_001_100", "field_004_100", "field_003_100", "field_005_100",
               "field_006_100", "field_007_100", "field_008_101", "field_002_100", "field_001_100",
               "field_003_100", "field_005_100", "field_004_100", "field_006_100", "field_007_100",
               "field_008_101"]
WAVE_OWN_FIELD = "field_005_005"
WAVE_FIELD_NAMES = {"field_001_100": "Proving Ground I", "field_002_100": "Proving Ground II",
                    "field_003_100": "Proving Ground III", "field_004_100": "Proving Ground IV",
                    "field_005_100": "Proving Ground V", "field_006_100": "Proving Ground VI",
                    "field_007_100": "Proving Ground VII", "field_008_100": "Proving Ground",
                    "field_008_101": "Proving Ground VIII"}
# Tiers past 16 keep to the row's own field; its tier script is named for each up to this one.
WAVE_LAST_TIER = 99
WAVE_KINDS = ("enemy001a", "enemy001b", "enemy001c")
WAVES_PER_TIER = 20
WAVE_POOL = 3


def wave_field(tier):
    return WAVE_FIELDS[tier] if tier < len(WAVE_FIELDS) else WAVE_OWN_FIELD


def wave_script_name(tier):
    a, b = (int(x) for x in wave_field(tier).split("_")[1:])
    return "EV_START_180_%04d_%04d_%03d" % (a, b, tier)


def wave_script(tier):
    # One tier: twenty waves of the three soldier kinds, each placed around the player by the wave
    # command and fought to the last, the combat evaluation counting the wave; a checkpoint after
    # every second wave, where the player may leave with the special items found; then on to the
    # next tier's field.
    nxt = wave_field(min(tier + 1, len(WAVE_FIELDS)))
    lines = ["# The endless waves, tier %d (waves %d to %d): generated by tools/missionfields/make_missions.py."
             % (tier, tier * WAVES_PER_TIER + 1, (tier + 1) * WAVES_PER_TIER),
             "# Twenty waves of soldiers placed around the player in the arena, a checkpoint after every",
             "# second wave (go on, or leave for the base with the special items), then the next tier's field.",
             "charapos 0 -6 0 0", "wait 60",
             "fieldlock 0 0 true true", "fieldlock 1 1 true true",
             'extra 5 "" ""', "control true"]
    for w in range(1, WAVES_PER_TIER + 1):
        counts = (min(2 + w // 6, 3), min(w // 2, 2), min(w // 5, 2))
        lines.append('enemyrandom "%s" "%s" "%s" %d %d %d 3' % (WAVE_KINDS + counts))
        lines += ["enemywait 0", "wait 30", "indicator 1 0 0", "wait 100"]
        if w % 2 == 0:
            lines.append("checkpoint")
    lines.append('fieldchange "%s"' % nxt)
    return "\n".join(lines) + "\n"


def wave_pool():
    # Each kind's pool of inactive soldiers, which the wave command takes from; a beaten one goes
    # back to its place, inactive, and can be placed again.
    objs = []
    for k, code in enumerate(WAVE_KINDS):
        for n in range(WAVE_POOL):
            i = k * WAVE_POOL + n
            objs.append({"name": "Spawn_Wave_%d" % i, "position": [-15 + 3.5 * i, 0, 0], "rotation": [0, 180, 0],
                         "components": [{"type": "CCharaRequest", "code": code, "id": 200 + i, "no": 1,
                                         "missionTarget": True, "active": False, "deadNotDestory": True,
                                         "adventMissionIdTbl": [180]}]})
    return objs


def wave_locks():
    # The arena's barriers, closed by the wave script: the waves are placed within them.
    locks = [box("FieldLock_0", [-20, 3, 0], [0.2, 6, 8], active=False),
             box("FieldLock_1", [20, 3, 0], [0.2, 6, 8], active=False)]
    for l in locks:
        l["components"].append(view([0.75, 0.35, 0.25, 1]))
    return locks


def wave_scripts_of(code):
    out = []
    for tier in range(WAVE_LAST_TIER + 1):
        if wave_field(tier) != code:
            continue
        name = wave_script_name(tier)
        base = wave_script_name(min(tier, len(WAVE_FIELDS)))
        out.append(name if name == base else {"name": name, "file": base})
    return out


def wave_fields():
    for tier in range(len(WAVE_FIELDS) + 1):
        write(os.path.join("scripts", "src", wave_script_name(tier) + ".evs.txt"), wave_script(tier))
    for code in sorted(set(WAVE_FIELDS)):
        # Each arena hides its collectible just above the floor by the west barrier, where a player who
        # walks up to that barrier finds it, and marks the east barrier for the player who comes near.
        save_scene(code, {"objects": [
            camera(),
            field_root(wave_scripts_of(code), wave_pool() + wave_locks() + [tekuteku(-17, 2.5), attention(0, 18, 2)]),
            geometry([0.42, 0.4, 0.48, 1]),
        ] + backdrop([0.55, 0.45, 0.6, 1], [0.3, 0.27, 0.3, 1])})


def main():
    field_001_003()
    field_001_004()
    field_005_005()
    field_001_005()
    wave_fields()

    fields = load("tables/field.json")
    # Appended in the order they came (the row index is saved).
    rows = [("field_001_003", "Tunnel Gate", 4, 3), ("field_001_004", "Salvage Yard", 2, 7)]
    rows += [(c, WAVE_FIELD_NAMES[c], 7, 7) for c in sorted(WAVE_FIELD_NAMES)]
    rows += [(BEAST_FIELD, "Beast Pens", 2, 7)]
    for code, name, bgm, battle in rows:
        if not any(r["m_Code"] == code for r in fields):
            row = dict(fields[0], m_Code=code, m_FieldBgm=bgm, m_FieldBattleBgm=battle)
            for l in LANGS:
                row["m_Name" + l] = name
            fields.append(row)
    save_table("tables/field.json", fields)

    charas = load("tables/chara.json")
    if not any(r["m_Code"] == "enemy001k" for r in charas):
        soldier = next(r for r in charas if r["m_Code"] == "enemy001a")
        # A heavy soldier who holds the gate: an idle player does not outlast it.
        row = dict(soldier, m_Code="enemy001k", m_ResCode="enemy001", m_Hp=360, m_Atk=60, m_Def=8,
                   m_Exp=60, m_Money=40, m_Id=max(x["m_Id"] for x in charas) + 1)
        for l in ("JP", "US"):
            row["m_Name" + l] = "Gate Keeper"
        for l in ("JP", "US", "SP", "GM", "FR"):
            row["m_GaugeName" + l] = "Gate Keeper"
        charas.append(row)
    save_table("tables/chara.json", charas)

    missions = load("tables/mission.json")
    if not any(r["m_Id"] == BEAST_MISSION for r in missions):
        base = next(r for r in missions if r["m_Id"] == 100)
        # A free mission the hub offers once the salvage run is cleared; appended (the row index is
        # its save slot).
        row = dict(base, m_Id=BEAST_MISSION, m_Rank=2, m_CondMission=100, m_CondMission2=-1, m_CondFlag=-1,
                   m_StartDemoNo=-1, m_SaveDataIdx=len(missions))
        for l in LANGS:
            row["m_Name" + l] = "The Beast Pens"
            row["m_TargetName" + l] = "Defeat every enemy"
            row["m_StoryText" + l] = "The yard's beasts have broken their pens."
            row["m_Summary" + l] = "Put down the four heavy beasts in their pens."
        missions.append(row)
    starts = {2: "field_001_003", 100: "field_001_004", 3: "field_005_005", 181: "field_005_005",
              BEAST_MISSION: BEAST_FIELD}
    for r in missions:
        if r["m_Id"] in starts:
            r["m_StartField"] = starts[r["m_Id"]]
    save_table("tables/mission.json", missions)

    if STALE:
        print("out of date (run tools/missionfields/make_missions.py): " + ", ".join(STALE))
        sys.exit(1)


if __name__ == "__main__":
    main()
