#!/usr/bin/env python3
"""Builds the puppet of boss 006, the rideable beast: a long body on two heavy legs facing +x, with
its front head ("front_head_top" its mouth), a gun head on the rear of its back ("back_head_top"
its muzzle), a two-link tail and the point "coll" on its back that the ride collider follows; every
clip its class plays (the damage mode's crawl holds the body low, the legs blown off), each a few
ticks past the latest tick its body reads; its texture, its model scene (the boss mark, finisher
20, the ride collider "coll" as a child with a floor collider, the blob shadow) and the rows of its
five codes, appended to the character table.

It also builds the beast's open ground ("boss_test_006a" .. "boss_test_006e" with
"boss_testfield_006a" ..): a floor whose top is at y 10.64883 (where the finisher stands the player)
from x -40 to 20, a ravine east of it and the cliff whose top holds the cinematic's first point
(34, 22); the field root holds the locators 0 to 11 of the damage mode's crawl, out along the floor
and back, clear of the cinematic's second point (5.5, 11.7); the barriers at x -19 and 19.

Writes content/puppets/boss/boss006.json and boss006.png, content/scenes/boss006.json and the
field scenes, with the puppet helpers of make_chara.py on a texture of its own. Standard library only:

    cd tools/charapuppet && python3 make_boss006.py
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss006.png"

HIDE = (120, 104, 84)
DARK = (78, 66, 54)
BELLY = (168, 150, 120)
STEEL = (110, 120, 136)

BACK, MID, FRONT = 1, 4, 7
# The figure drawn at this fraction of its layout: its back about 2.95 over its feet, within a
# double jump's reach.
S = 0.8


def sc(v):
    return tuple(round(x * S, 3) for x in v)
DESTROYATTACK1 = 97
FINISHER = 20
# The damage mode's crawl: the figure held this far down (layout units), the belly on the ground.
LOW = round(420 * S)
# The airborne clips hold the figure as it is: its origin stays at its feet.
GROUND_Y = 10.64883
CINEMA = ((34.0, 22.0), (5.5, 11.7))


def region(name, w, h, fill, **kw):
    mc.region(name, round(w * S), round(h * S), fill, **kw)


def paint_at(name, x, y, w, h, rgb):
    mc.paint(name, round(x * S), round(y * S), round(w * S), round(h * S), rgb)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    region("c_body", 640, 240, HIDE, pattern="round")
    paint_at("c_body", 140, 150, 400, 60, BELLY)             # the belly
    paint_at("c_body", 60, 30, 520, 14, DARK)                # the ridge of the back
    region("c_hip", 300, 200, DARK, pattern="round")
    region("c_head", 240, 170, HIDE, pattern="round")
    paint_at("c_head", 150, 40, 30, 20, (250, 190, 40))      # the eye
    paint_at("c_head", 120, 120, 110, 14, (40, 30, 26))      # the jaw
    region("c_turret", 170, 110, STEEL)
    paint_at("c_turret", 110, 40, 60, 30, (60, 64, 72))      # the muzzle
    region("c_thigh", 120, 230, DARK)
    region("c_leg", 96, 210, HIDE)
    region("c_foot", 160, 56, (60, 52, 44))
    region("c_tail1", 260, 90, HIDE)
    region("c_tail2", 220, 60, DARK)


def make_puppet():
    p = mc.Puppet()
    node = lambda name, parent, pos=(0, 0), img=None, pivot=None, prw=0: p.node(
        name, parent, sc(pos), img, sc(pivot) if pivot else None, prw)
    p.node("move")
    p.node("y", "move")
    node("hip", "y", (0, -480), "c_hip", (-150, -100), MID)
    node("body", "hip", (40, -40), "c_body", (-320, -130), MID + 1)
    # The ride surface: the collider's box (0.3 high) sits with its top on the back.
    node("coll", "body", (-20, -104))
    node("front_head", "body", (300, -30), "c_head", (-60, -100), MID + 2)
    node("front_head_top", "front_head", (160, 10))
    node("back_head", "body", (-220, -150), "c_turret", (-50, -60), MID + 2)
    node("back_head_top", "back_head", (120, -5))
    node("tail1", "hip", (-150, -20), "c_tail1", (-250, -45), MID - 1)
    node("tail2", "tail1", (-240, 0), "c_tail2", (-210, -30), MID - 1)
    for side, x, prw in (("l", -110, BACK), ("r", 110, FRONT)):
        node(side + "_thight", "hip", (x, 40), "c_thigh", (-60, -20), prw)
        node(side + "_leg", side + "_thight", (0, 200), "c_leg", (-48, -10), prw)
        node(side + "_foot", side + "_leg", (0, 190), "c_foot", (-70, -6), prw)
    return p


def legs(L, a, phase=0.0):
    """A stride of amplitude a over L ticks, the legs half a step apart."""
    return {"l_thight": swing(a, L, phase), "r_thight": swing(a, L, phase + 0.5),
            "l_leg": swing(a * 0.5, L, phase + 0.25), "r_leg": swing(a * 0.5, L, phase + 0.75)}


def low(L, d=LOW):
    """The crawl's figure: held down by d, the body rocking."""
    return {"y": hold(L, 0, (0, d)), "body": [(0, (0, 0), 0), (L / 2, (0, 6), 2), (L, (0, 0), 0)]}


def turn_yaw(L):
    return [(0, (0, 0), 0, 0), (L, (0, 0), 0, 180)]


def make_clips(p):
    breath = lambda L: {"body": [(0, (0, 0), 0), (L / 2, (0, 8), 1), (L, (0, 0), 0)],
                        "tail1": keys((0, 0), (L / 2, 6), (L, 0)), "tail2": keys((0, 0), (L / 2, 10), (L, 0))}
    p.anim("stand", 80, breath(80))
    for name, L, a in (("run_start", 20, 12), ("run", 40, 26), ("run_end", 20, 12),
                       ("back_start", 20, 10), ("back", 40, 20), ("back_end", 20, 10)):
        clip = legs(L, a)
        clip.update({"tail1": swing(8, L), "hip": [(0, (0, 0), 0), (L / 2, (0, -10), 0), (L, (0, 0), 0)]})
        p.anim(name, L, clip)
    p.anim("turn", 40, dict(legs(40, 10), move=turn_yaw(40)))
    p.anim("fall", 30, {"l_thight": hold(30, 20), "r_thight": hold(30, -10), "tail1": hold(30, 20)})
    p.anim("sjump_takeon", 30, {"hip": [(0, (0, 60), 0), (30, (0, 0), 0)], "l_leg": keys((0, 30), (30, 0)),
                                "r_leg": keys((0, 30), (30, 0))})
    p.anim("wakeup", 60, {"y": [(0, (0, LOW), 0), (40, (0, LOW - 40), 0), (60, (0, LOW), 0)],
                          "front_head": keys((0, 0), (35, 25), (50, 25), (60, 0))})
    p.anim("jumpsit", 15, {"hip": [(0, (0, 0), 0), (15, (0, 60), 0)]})
    p.anim("jump", 40, {"l_thight": hold(40, 30), "r_thight": hold(40, -20), "tail1": hold(40, -15)})
    # The slide: low and long, the front leg out.
    p.anim("sliding", 50, {"hip": [(0, (0, 0), 0), (5, (0, 70), 0), (40, (0, 70), 0), (50, (0, 0), 0)],
                           "r_thight": keys((0, 0), (5, -45), (40, -45), (50, 0)),
                           "l_thight": keys((0, 0), (5, 35), (40, 35), (50, 0))})
    # The left-leg stomp at 29.
    p.anim("attack1", 50, {"l_thight": keys((0, 0), (20, -50), (29, 0), (50, 0)),
                           "l_leg": keys((0, 0), (20, 40), (29, 0), (50, 0)), "body": keys((0, 0), (20, -6), (29, 3), (50, 0))})
    # The double stamp: up on the hind legs, down at 31..33 and again at 71.
    rear = [(0, (0, 0), 0), (25, (0, -40), 0), (31, (0, 0), 0), (60, (0, -30), 0), (71, (0, 0), 0), (90, (0, 0), 0)]
    p.anim("attack2", 90, {"hip": rear, "body": keys((0, 0), (25, 18), (31, 0), (60, 14), (71, 0), (90, 0)),
                           "r_thight": keys((0, 0), (25, -40), (31, 0), (60, -30), (71, 0), (90, 0))})
    # The full-body slam at 51.
    p.anim("attack3", 70, {"y": [(0, (0, 0), 0), (35, (0, -120), 0), (51, (0, 60), 0), (60, (0, 60), 0), (70, (0, 0), 0)],
                           "l_thight": keys((0, 0), (35, 20), (51, -20), (70, 0)),
                           "r_thight": keys((0, 0), (35, -20), (51, 20), (70, 0))})
    p.anim("upattack1", 20, {"hip": [(0, (0, 0), 0), (20, (0, 50), 0)]})
    p.anim("upattack1_1", 30, {"l_thight": hold(30, -60), "l_leg": hold(30, 20), "r_thight": hold(30, 20)})
    p.anim("upattack1_2", 30, {"hip": [(0, (0, 50), 0), (30, (0, 0), 0)]})
    # The barrages: both heads firing from 40 to 166.
    for name, L in (("shot1", 176), ("shot2", 176)):
        p.anim(name, L, {"front_head": keys((0, 0), (40, -8), (166, -8), (L, 0)),
                         "back_head": keys((0, 0), (40, 6), (166, 6), (L, 0)),
                         "body": [(0, (0, 0), 0), (40, (0, 10), 0), (166, (0, 10), 0), (L, (0, 0), 0)]})
    p.anim("shot3", 70, {"front_head": keys((0, 0), (40, 30), (52, 30), (70, 0)),
                         "back_head": keys((0, 0), (40, 40), (52, 40), (70, 0))})
    # The crawl of the damage mode.
    p.anim("dmg_stand", 80, low(80))
    for name, L in (("dmg_run_start", 20), ("dmg_run", 40), ("dmg_run_end", 20)):
        clip = low(L)
        clip.update({"front_head": swing(6, L), "tail1": swing(10, L)})
        p.anim(name, L, clip)
    p.anim("dmg_turn", 40, dict(low(40), move=turn_yaw(40)))
    p.anim("fdamage", 40, {"y": [(0, (0, 0), 0), (40, (0, LOW), 0)], "body": keys((0, 0), (20, 20), (40, 0)),
                           "front_head": keys((0, 0), (20, 30), (40, 0))})
    p.anim("downbound", 30, {"y": hold(30, 0, (0, LOW)), "body": keys((0, 0), (10, -10), (30, 0))})
    p.anim("down", 60, {"y": hold(60, 0, (0, LOW)), "front_head": keys((0, -10), (60, -10))})
    # The event poses: the entrance, the roar (the slam at 58, the howl at 153) and the drop in.
    p.anim("event1", 80, dict(breath(80), front_head=keys((0, 0), (40, 12), (80, 0))))
    p.anim("event2", 170, {"hip": [(0, (0, 0), 0), (45, (0, -40), 0), (58, (0, 0), 0), (170, (0, 0), 0)],
                           "front_head": keys((0, 0), (58, 0), (140, 35), (160, 35), (170, 0))})
    p.anim("event3", 40, {"hip": [(0, (0, 70), 0), (40, (0, 0), 0)]})
    # The cinematic death: the howl at 35, the climb up and the leap (174 ticks to the leap's end).
    p.anim("destroydamage", 80, dict(low(80), front_head=keys((0, 0), (35, 35), (80, 35))))
    p.anim("destroydamage_1", 94, dict(low(94), front_head=keys((0, 35), (94, 0))))
    p.anim("destroydamage_2", 60, dict(low(60), body=keys((0, 0), (30, -20), (60, -20))))
    p.anim("destroydamage_3", 60, dict(low(60), front_head=keys((0, 0), (30, 40), (60, 0))))
    # The short death: a stagger, then thrown back up and down (about 63 ticks of flight).
    p.anim("destroydamage2", 60, {"body": keys((0, 0), (20, -15), (40, 10), (60, 0)),
                                  "front_head": keys((0, 0), (30, 30), (60, 0))})
    p.anim("destroydamage2_1", 70, {"body": keys((0, 0), (30, 40), (70, 60)), "tail1": keys((0, 0), (70, 40))})


# The five variants, the ids following the table's last.
ROWS = [("boss006a", 1200), ("boss006b", 1400), ("boss006c", 1600), ("boss006d", 1800), ("boss006e", 2000)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place (and only its life follows the list)."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for code, hp in ROWS:
        if code in codes:
            next(r for r in rows if r["m_Code"] == code)["m_Hp"] = hp
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="boss006", m_NameJP="ストライダー", m_NameUS="Strider",
                         m_GaugeNameJP="ストライダー", m_GaugeNameUS="Strider", m_GaugeNameSP="Strider",
                         m_GaugeNameGM="Strider", m_GaugeNameFR="Strider", m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def ride_child():
    """The ride collider: a thin floor on the back, carried by the class to the node "coll"."""
    return {"name": "coll", "layer": 23, "position": [0, 2.8, 0], "components": [
        {"type": "BoxCollider", "size": [3.0, 0.3, 3]}, {"type": "CFieldFloatColl", "m_CameraOffsetY": -3.0}]}


# ---------------------------------------------------------------- the open ground

EVENT3 = 80
# The crawl's loop: out east along the floor and back west (ids 0 to 11).
LOCATORS = [-12.0, -7.0, -2.0, 3.0, 8.0, 13.0, 10.0, 5.0, 0.0, -5.0, -10.0, -15.0]
WALL = 19.0


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, doc):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def barrier(no, x):
    return {"name": "FieldLock_%d" % no, "layer": 8, "position": [x, GROUND_Y + 4, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 10, 8]}, {"type": "CFieldBlockView", "color": [0.75, 0.35, 0.25, 1]}]}


def ground():
    """The floor (top at the finisher's y), the ravine east of it and the cliff of the cinematic."""
    box = lambda name, x0, x1, top, depth=1.0: {"name": name, "layer": 8,
                                                "position": [(x0 + x1) / 2, top - depth / 2, 8],
                                                "components": [{"type": "BoxCollider", "size": [x1 - x0, depth, 40]}]}
    (cx, cy), _ = CINEMA
    return {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
        box("Floor", -40.0, 20.0, GROUND_Y), box("Ravine", 20.0, 30.0, 6.0),
        box("Cliff", 30.0, 42.0, cy, cy - 6.0)]}


def field_children(code, extra=()):
    for x in LOCATORS:
        for px, py in CINEMA:
            assert (x - px) ** 2 + (GROUND_Y - py) ** 2 > 1.0, "a locator on a fixed point of the cinematic"
    children = [{"name": "CharaEntryPoint", "position": [-8, GROUND_Y, 0]}, {"name": "chara"},
                {"name": "Marker_Player", "position": [-8, GROUND_Y, 0], "components": [
                    {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
                {"name": "Spawn_boss006", "position": [1, GROUND_Y + 6, 0], "components": [
                    {"type": "CCharaRequest", "code": code, "id": 100, "no": 1, "lv": 1, "defaultAct": EVENT3,
                     "missionTarget": True}]}, *extra]
    for i, x in enumerate(LOCATORS):
        children.append({"name": "Locator_%d" % i, "position": [x, GROUND_Y, 0],
                         "components": [{"type": "CFieldLocator"}]})
    return children


def field_root(name, children):
    return {"name": name, "components": [{"type": "CField", "m_CameraClipMin": [-45.0, 5.0, -100.0],
                                          "m_CameraClipMax": [50.0, 45.0, 100.0]}], "children": children}


def save_fields():
    for v in "abcde":
        field = "boss_testfield_006" + v
        stand = load("scenes/finish_test.json")
        for o in stand["objects"]:
            for c in o.get("components", []):
                if c["type"] == "CFieldCharaStandIn":
                    c["field"] = field
                    c["lock"] = {"barriers": [0, 1], "zone": [-WALL + 1, WALL - 1], "ticks": 60 * 60 * 30,
                                 "camClip": True}
                    c["respawns"] = 3
        save("scenes/boss_test_006%s.json" % v, stand)
        children = field_children("boss006" + v, (barrier(0, -WALL), barrier(1, WALL)))
        save("scenes/%s.json" % field, {"objects": [field_root("field", children), ground()]})


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss006.json")
    mc.write_png(os.path.join(OUT, "boss006.png"))
    mc.save_scene("boss006", [{"name": "boss006", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss006", "boss": True, "destroyAttack": DESTROYATTACK1 + FINISHER - 1,
         "destroyAttackAlways": True},
        {"type": "CMotGfx2", "data": "puppets/boss/boss006.json"}],
        "children": [ride_child(), mc.shadow_child()]}])
    save_rows()
    save_fields()


if __name__ == "__main__":
    main()
