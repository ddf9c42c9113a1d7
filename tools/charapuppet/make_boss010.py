#!/usr/bin/env python3
"""Builds the puppet of boss 010, the stationary tentacled creature that fills the left end of its
arena: a great body facing +x rooted at its spawn point, the head with the "mouth" (the ray's muzzle
and the spit's exit) and the eye "r_eye", the gauge point "gauge" over it, the left tentacle
"l_tentacle" behind the body in two segments (its elbow "l_tentacle2") ending in "l_tentacle_top",
and the right tentacle "r_tentacle" before it; every clip its class plays, each past the latest tick
its body reads; its texture, its model scene (the boss mark, its finisher, rooted where it stands)
and its row "boss010", appended to the character table.

The rising tentacle's clip ("attack4") lays the tip of the left tentacle on the ground at the fixed
field points the class marks (x 15.9, 4, 12.5 and 21.5 at ticks 95, 136, 177 and 218) for a boss
standing at x 0 facing +x, which is where its fields place it. The parts are painted at an eighth of
their size and drawn eight times larger.

Writes content/puppets/boss/boss010.json and boss010.png and content/scenes/boss010.json, and the
test field "boss_test_010" with "boss_testfield_010". Standard library only.
"""
import json
import math
import os

import make_chara as mc

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss010.png"
K = 8  # the parts drawn this many times their painted size

FLESH = (120, 78, 110)
DARK = (78, 48, 76)
BELLY = (170, 120, 140)
TENTACLE = (140, 90, 120)
TENTACLE_B = (96, 60, 88)

BACK, MID, FRONT = 1, 4, 7
DESTROYATTACK1 = 97
FINISHER = 5

# World places (x, y from the feet, facing +x) of the joints.
BODY = (-3.0, 5.0)
HEAD = (1.0, 4.2)
MOUTH = (3.6, 3.0)
EYE = (2.4, 5.6)
GAUGE = (-1.0, 11.5)
L_ROOT = (1.5, 7.5)
L_SEG = 11.0  # both segments of the left tentacle
R_ROOT = (3.0, 3.5)
R_LEN = 13.0

# Where the rising tentacle lays its tip, in order, and when.
RISE = ((95, 15.9), (136, 4.0), (177, 12.5), (218, 21.5))


def w2l(v):
    """A world offset (x right, y up) in layout units (x right, y down)."""
    return (round(v[0] / mc.BASE_SCALE, 3), round(-v[1] / mc.BASE_SCALE, 3))


def rel(a, b):
    return (a[0] - b[0], a[1] - b[1])


def region(name, w, h, fill, **kw):
    """A part of w x h world units, painted at 1 / K."""
    mc.region(name, max(4, round(w / mc.BASE_SCALE / K)), max(4, round(h / mc.BASE_SCALE / K)), fill, **kw)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    region("c_body", 10.0, 11.0, FLESH, pattern="round")
    region("c_head", 6.0, 5.0, FLESH, pattern="round")
    x0, y0, w, h = mc.REGIONS["c_head"]
    mc.paint("c_head", int(w * 0.55), int(h * 0.12), int(w * 0.14), int(h * 0.14), (250, 210, 60))  # the eye
    mc.paint("c_head", int(w * 0.55), int(h * 0.68), int(w * 0.42), int(h * 0.1), (40, 20, 30))  # the mouth
    region("c_belly", 6.0, 6.0, BELLY, pattern="round")
    region("c_tent", 1.6, L_SEG, TENTACLE_B)
    region("c_tent_f", 1.8, R_LEN, TENTACLE)
    region("c_tip", 1.4, 1.4, DARK, pattern="round")


def make_puppet():
    p = mc.Puppet()

    def node(name, parent, pos, img=None, pivot=None, prw=0):
        n = p.node(name, parent, pos, img, None, prw)
        if img:
            a = p.atlases[img]
            a["size"] = [a["size"][0] * K, a["size"][1] * K]
            a["pivot"] = list(pivot) if pivot else [-a["size"][0] / 2, -a["size"][1] / 2]
        return n

    p.node("move")
    node("body", "move", w2l(BODY), "c_body", None, MID)
    node("belly", "body", w2l(rel((-1.0, 3.5), BODY)), "c_belly", None, MID + 1)
    node("head", "body", w2l(rel(HEAD, BODY)), "c_head", None, MID + 2)
    node("mouth", "head", w2l(rel(MOUTH, HEAD)))
    node("r_eye", "head", w2l(rel(EYE, HEAD)))
    node("gauge", "body", w2l(rel(GAUGE, BODY)))
    # The left tentacle hangs from its root along its local +y (layout down), as its spheres run.
    seg = L_SEG / mc.BASE_SCALE
    node("l_tentacle", "body", w2l(rel(L_ROOT, BODY)), "c_tent", (-0.8 / mc.BASE_SCALE, 0), BACK)
    node("l_tentacle2", "l_tentacle", (0, round(seg, 3)), "c_tent", (-0.8 / mc.BASE_SCALE, 0), BACK)
    node("l_tentacle_top", "l_tentacle2", (0, round(seg, 3)), "c_tip", None, BACK + 1)
    node("r_tentacle", "body", w2l(rel(R_ROOT, BODY)), "c_tent_f", (-0.9 / mc.BASE_SCALE, 0), FRONT)
    return p


def seg_rz(theta):
    """The layout turn of a segment hanging at rest (world -90 degrees) to point at world angle theta:
    a positive layout turn turns clockwise in the world."""
    return -90.0 - theta


def reach(tx, ty=0.3):
    """The turns (upper, lower relative to upper) that put the left tentacle's tip on (tx, ty), the
    elbow up."""
    dx, dy = tx - L_ROOT[0], ty - L_ROOT[1]
    d = math.hypot(dx, dy)
    phi = math.degrees(math.atan2(dy, dx))
    alpha = math.degrees(math.acos(min(1.0, d / (2 * L_SEG))))
    t1, t2 = phi + alpha, phi - alpha
    r1 = seg_rz(t1)
    return round(r1, 3), round(t1 - t2, 3)


def pose(keys):
    """Tracks for the left tentacle from (time, (upper, lower)) keys."""
    return {"l_tentacle": [(t, (0, 0), a) for t, (a, _) in keys],
            "l_tentacle2": [(t, (0, 0), b) for t, (_, b) in keys]}


def hold(L, r):
    return [(0, (0, 0), r), (L, (0, 0), r)]


def keys(*ks):
    return [(t, (0, 0), r) for t, r in ks]


REST_L = (seg_rz(-75.0), 25.0)
REST_R = seg_rz(-70.0)


def rest(L):
    d = pose([(0, REST_L), (L, REST_L)])
    d["r_tentacle"] = hold(L, REST_R)
    return d


def make_clips(p):
    stand = pose([(0, REST_L), (40, (REST_L[0] + 4, REST_L[1] - 6)), (80, REST_L)])
    stand["r_tentacle"] = keys((0, REST_R), (40, REST_R - 5), (80, REST_R))
    stand["body"] = [(0, (0, 0), 0), (40, (0, -25), 1), (80, (0, 0), 0)]
    p.anim("stand", 80, stand)
    # The roar: the head thrown back from 60 to 90, the tentacles raised.
    roar = pose([(0, REST_L), (60, (seg_rz(-20.0), 40.0)), (90, (seg_rz(-20.0), 40.0)), (100, REST_L)])
    roar["r_tentacle"] = keys((0, REST_R), (60, seg_rz(-20.0)), (90, seg_rz(-20.0)), (100, REST_R))
    roar["head"] = keys((0, 0), (60, -18), (90, -18), (100, 0))
    p.anim("startup1", 100, roar)
    # The phase change: reeling from 0, shaken from 40, slumped to 300, the second roar at 350.
    hurt = pose([(0, REST_L), (40, (seg_rz(-95.0), 10.0)), (300, (seg_rz(-95.0), 10.0)),
                 (350, (seg_rz(-20.0), 40.0)), (370, (seg_rz(-20.0), 40.0)), (380, REST_L)])
    hurt["r_tentacle"] = keys((0, REST_R), (40, seg_rz(-95.0)), (300, seg_rz(-95.0)), (350, seg_rz(-30.0)),
                              (380, REST_R))
    hurt["head"] = keys((0, 0), (40, 20), (300, 20), (350, -18), (370, -18), (380, 0))
    hurt["body"] = [(0, (0, 0), 0), (40, (0, 60), 3), (300, (0, 60), 3), (350, (0, 0), -2), (380, (0, 0), 0)]
    p.anim("damage", 380, hurt)
    # The ray: the mouth lowered to the ground ahead while it charges (30 to 121), raised along the
    # arena while the ray burns (121 to 271).
    ray = rest(290)
    ray["head"] = keys((0, 0), (30, 6), (121, 8), (271, 2), (290, 0))
    ray["mouth"] = keys((0, 0), (30, 10), (121, 12), (271, 4), (290, 0))
    p.anim("attack1", 290, ray)
    # The slam: the left tentacle raised (roar at 25), held, and brought down along the ground from
    # 141 to 157.
    up = (seg_rz(70.0), 30.0)
    down = (seg_rz(-42.0), -42.0)
    slam = pose([(0, REST_L), (25, up), (135, up), (150, down), (175, down), (190, REST_L)])
    slam["r_tentacle"] = hold(190, REST_R)
    p.anim("attack2", 190, slam)
    # The sweep: the right tentacle drawn back and swept forward through 92 to 101, at the height
    # of the target: the ground, over 5 (attack3_2) and over 11 (attack3_1).
    for name, angle in (("attack3", -12.0), ("attack3_2", 18.0), ("attack3_1", 42.0)):
        sw = pose([(0, REST_L), (125, REST_L)])
        sw["r_tentacle"] = keys((0, REST_R), (80, seg_rz(110.0)), (92, seg_rz(angle + 30.0)),
                                (101, seg_rz(angle - 20.0)), (112, seg_rz(angle - 20.0)), (125, REST_R))
        p.anim(name, 125, sw)
    # The rising tentacle: raised to 80, then its tip laid on each marked point and held there a few
    # ticks either side of the geyser.
    rise = [(0, REST_L), (70, (seg_rz(60.0), 20.0))]
    for t, x in RISE:
        a = reach(x)
        rise += [(t - 8, a), (t + 4, a)]
    rise += [(235, REST_L), (245, REST_L)]
    r4 = pose(rise)
    r4["r_tentacle"] = hold(245, REST_R)
    p.anim("attack4", 245, r4)
    # The spit: the head back and thrust forward at 81, the mouth open until 130.
    spit = rest(150)
    spit["head"] = keys((0, 0), (70, -15), (81, 10), (130, 10), (150, 0))
    p.anim("attack5", 150, spit)
    # The defeat: convulsions at every blast tick, slumped from 261, the last blast at the end.
    dd = pose([(0, REST_L), (60, (seg_rz(-20.0), 40.0)), (154, (seg_rz(-60.0), 20.0)),
               (261, (seg_rz(-100.0), 5.0)), (340, (seg_rz(-100.0), 5.0))])
    dd["r_tentacle"] = keys((0, REST_R), (60, seg_rz(-20.0)), (261, seg_rz(-100.0)), (340, seg_rz(-100.0)))
    heads = [(0, 0), (60, -18)]
    for i, t in enumerate((154, 194, 227, 246, 261, 273, 287, 300, 312, 323)):
        heads.append((t, 12 if i % 2 == 0 else 4))
    heads.append((340, 20))
    dd["head"] = keys(*heads)
    dd["body"] = [(0, (0, 0), 0), (261, (0, 80), 4), (340, (0, 140), 6)]
    p.anim("destroydamage", 340, dd)


ROWS = [("boss010", 3200)]


def save_rows():
    """A row the table lacks is appended once, with the next id: the order of the rows is the save
    format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for code, hp in ROWS:
        if code in codes:
            continue
        # No ordinary hit makes it flinch (armour -1): its one damage reaction is the phase change.
        rows.append(dict(base, m_Code=code, m_ResCode="boss010", m_NameJP="テンタクルビースト",
                         m_NameUS="Tentacle Beast", m_GaugeNameJP="テンタクルビースト", m_GaugeNameUS="Tentacle Beast",
                         m_GaugeNameSP="Tentacle Beast", m_GaugeNameGM="Tentacle Beast",
                         m_GaugeNameFR="Tentacle Beast", m_Hp=hp, m_Spa=-1, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, doc):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


# The arena: the creature at x 0 facing +x, the barriers at -4 and 26, the floor under every point
# its rising tentacle marks.
ARENA = (-4.0, 26.0)
BOSS_ID = 100
CAMERA = (0.0, 4.0, -58.0)
# Its five captives, hidden until it spits them: the tailed creature, whose entrance by falling
# keeps the flight the spit gives it.
CAPTIVES = ("enemy002a", "enemy002b", "enemy002c", "enemy002a", "enemy002b")
EVENT3, STARTUP1 = 80, 53


def barrier(no, x):
    return {"name": "FieldLock_%d" % no, "layer": 8, "position": [x, 6, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 14, 8]}, {"type": "CFieldBlockView", "color": [0.75, 0.35, 0.25, 1]}]}


def arena_markers(player_x):
    """The spawns of the player, the creature and its captives (waiting behind it)."""
    return [{"name": "Marker_Player", "position": [player_x, 0, 0], "components": [
                {"type": "CCharaRequest", "code": "player_woman", "id": 0, "no": 0, "controlMode": 0}]},
            {"name": "Spawn_boss010", "position": [0, 0, 0], "components": [
                {"type": "CCharaRequest", "code": "boss010", "id": BOSS_ID, "no": 1, "lv": 1,
                 "defaultAct": STARTUP1, "missionTarget": True}]},
            *({"name": "Spawn_captive_%d" % (BOSS_ID + i), "position": [-2.0 + 0.5 * i, 0, 0], "components": [
                {"type": "CCharaRequest", "code": code, "id": BOSS_ID + i, "no": 1, "lv": 1, "active": False,
                 "missionTarget": True}]} for i, code in enumerate(CAPTIVES, 1))]


def floor():
    lo, hi = ARENA
    return {"name": "Floor", "layer": 8, "position": [(lo + hi) / 2, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [hi - lo + 30, 1, 40]}]}


def make_test_field():
    field = "boss_testfield_010"
    stand = load("scenes/finish_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            # Far back and raised: the creature and the reach of its tentacles in one picture.
            if c["type"] == "CCamera":
                c["m_FieldCameraOffset"] = list(CAMERA)
            if c["type"] == "CFieldCharaStandIn":
                c["field"] = field
                c["lock"] = {"barriers": [0, 1], "zone": [ARENA[0] + 1, ARENA[1] - 1], "ticks": 60 * 60 * 30,
                             "camClip": True}
                c["respawns"] = 3
    save("scenes/boss_test_010.json", stand)
    markers = [{"name": "chara"}, *arena_markers(18.0), barrier(0, ARENA[0]), barrier(1, ARENA[1])]
    save("scenes/%s.json" % field, {"objects": [
        {"name": field, "children": markers},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [floor()]}]})


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss010.json")
    mc.write_png(os.path.join(OUT, "boss010.png"))
    mc.save_scene("boss010", [{"name": "boss010", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss010", "boss": True, "destroyAttack": DESTROYATTACK1 + FINISHER - 1,
         "notDamageNockBack": True, "notFloatDamage": True, "notTDown": True},
        {"type": "CMotGfx2", "data": "puppets/boss/boss010.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()
    make_test_field()


if __name__ == "__main__":
    main()
