#!/usr/bin/env python3
"""Builds the puppet of boss 013, the walking carrier, drawn facing -x (its front, where the player
meets it): an upright torso ("body") on two front legs ("front_foot_1_1", "front_foot_1_2") with
the neck, the head and its "mouth" on top and the blade arm ("weapon", its blade along the node's +x,
turned to point forward) before it; behind the torso the long hull ("bodycenter" at its middle) on
six step legs "body2_3_1" .. "body2_3_14" (named by their place along the hull), carrying two cannon
bases of twelve slots each: "cbase_1_0" .. "cbase_1_11" on top and "cbase_2_0" .. "cbase_2_11" along
its side, each run consecutive in the node array, slot 11 at the front (the first stage's slots meet the
player first; each stage's step leg is under its slots), and behind each slot column
its hull panel "body_2_1_0" .. "body_2_1_11". The atlases "break_canon_base_1" and
"break_canon_base_2" (a base whose turret is gone) and "body_2_1_2" (the torn panel of a lost slot)
are in the atlas bank for the turrets to swap in. The node "gauge" above the head carries the enemy
gauge.

Clips: every one the class plays, each 10 ticks past the latest tick its body reads: "stand", and
"stand" and "event" followed by each stage number 0, 2, 4, 6, 8, 10. An "event" clip is one walk:
the root moves 3 units forward, which the character takes on when its next clip starts, and the
stage's step leg lands at tick 25.

Writes content/puppets/boss/boss013.json and boss013.png and content/scenes/boss013.json, and
appends the row "boss013" to the character table. Standard library only.
"""
import json
import os

import make_chara as mc

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss013.png"

HULL = (84, 92, 104)
HULL_D = (58, 64, 74)
PANEL = (104, 112, 124)
RUST = (120, 70, 48)
GLOW = (250, 150, 60)
BLADE = (200, 206, 214)
BASE1 = (150, 120, 70)
BASE2 = (110, 130, 90)

# Priorities 0 to 8 (the puppets draw nine layers).
BACK, MID, FRONT = 1, 2, 8
STAGES = (0, 2, 4, 6, 8, 10)
# The step legs, by stage number / 2 (the walk of stage v lands leg STEP_LEGS[v // 2]).
STEP_LEGS = (1, 3, 6, 8, 11, 14)
SLOTS = 12
# Slot k sits SLOT_X0 + (11 - k) * SLOT_DX behind the torso (world units, toward +x): the last
# slots, the first stage's, nearest the front where the player comes from.
SLOT_X0, SLOT_DX = 1.2, 1.15
BASE1_Y, BASE2_Y = 2.7, 1.0
WALK = 3.0  # units forward a walk

# Finisher 5 (the one boss 004 offers too).
DESTROYATTACK1 = 97
FINISHER = 5


def u(x):
    """World units to layout pixels."""
    return round(x / mc.BASE_SCALE, 2)


def wp(x, y):
    """A world offset (x right, y up) as a layout offset (y down)."""
    return (u(x), -u(y))


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 512, 512
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 512 for _ in range(512)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("c13_hull", 160, 48, HULL)
    mc.paint("c13_hull", 6, 36, 148, 6, RUST)
    mc.region("c13_torso", 60, 120, HULL_D)
    mc.paint("c13_torso", 20, 30, 20, 26, GLOW)                  # the core in its chest
    mc.region("c13_head", 80, 56, HULL, pattern="round")
    mc.paint("c13_head", 8, 18, 14, 10, GLOW)                     # the eye, facing -x
    mc.region("c13_jaw", 50, 20, HULL_D)
    mc.paint("c13_jaw", 2, 4, 12, 10, (230, 60, 40))              # the maw
    mc.region("c13_neck", 24, 60, HULL_D)
    mc.region("c13_arm", 24, 70, HULL_D)
    mc.region("c13_blade", 160, 20, BLADE)
    mc.paint("c13_blade", 0, 8, 160, 3, (240, 244, 250))
    mc.region("c13_leg", 20, 60, HULL_D)
    mc.region("c13_foot", 36, 14, (44, 46, 52))
    mc.region("c13_fleg", 22, 70, HULL_D)
    mc.region("c13_ffoot", 40, 16, (44, 46, 52))
    mc.region("c13_panel", 22, 40, PANEL)
    mc.paint("c13_panel", 4, 6, 14, 3, HULL_D)
    mc.region("c13_panel_torn", 22, 40, (50, 40, 36))
    mc.paint("c13_panel_torn", 3, 10, 16, 18, (20, 16, 14))       # the hole
    mc.paint("c13_panel_torn", 6, 14, 4, 4, GLOW)                 # embers
    mc.region("c13_base1", 26, 18, BASE1)
    mc.region("c13_base1_broken", 26, 18, (70, 54, 36))
    mc.paint("c13_base1_broken", 6, 4, 14, 8, (24, 20, 18))
    mc.region("c13_base2", 26, 18, BASE2)
    mc.region("c13_base2_broken", 26, 18, (50, 58, 42))
    mc.paint("c13_base2_broken", 6, 4, 14, 8, (24, 20, 18))


def make_puppet():
    p = mc.Puppet()

    def part(name, parent, pos, img, w, h, fx=0.5, fy=0.5, prw=0):
        """A quad w x h world units, its node at pos (world offset from the parent) and the quad's
        point (fx, fy) of its width and height (from the top left) on the node."""
        p.node(name, parent, wp(*pos), img, None, prw)
        a = p.atlases[img]
        a["size"] = [u(w), u(h)]
        a["pivot"] = [-u(w) * fx, -u(h) * fy]
        return name

    def slot_x(k):
        return SLOT_X0 + SLOT_DX * (SLOTS - 1 - k) - 7.4

    def plain(name, parent, pos):
        return p.node(name, parent, wp(*pos))

    p.node("move")
    plain("y", "move", (0, 0))
    # The hull first: the slot nodes follow it, each base consecutive.
    part("hull", "y", (7.4, 2.6), "c13_hull", 14.8, 3.4, prw=MID)
    plain("bodycenter", "hull", (0, 0))
    for k in range(SLOTS):
        part("cbase_1_%d" % k, "hull", (slot_x(k), BASE1_Y - 2.6), "c13_base1", 1.0, 0.6,
             fy=0.7, prw=MID + 2)
    for k in range(SLOTS):
        part("cbase_2_%d" % k, "hull", (slot_x(k), BASE2_Y - 2.6), "c13_base2", 1.0, 0.6,
             fx=0.5, fy=0.5, prw=MID + 2)
    for k in range(SLOTS):
        part("body_2_1_%d" % k, "hull", (slot_x(k), 0.6), "c13_panel", 1.05, 2.4, prw=MID + 1)
    for n in STEP_LEGS:
        part("body2_3_%d" % n, "hull", (7.4 - n, -1.2), "c13_leg", 0.6, 1.8, fy=0.1, prw=BACK)
        part("foot_%d" % n, "body2_3_%d" % n, (0, -1.5), "c13_foot", 1.1, 0.4, prw=BACK)
    # The torso and its front legs.
    part("body", "y", (-2.2, 5.2), "c13_torso", 2.8, 6.0, prw=MID + 3)
    for name, x in (("front_foot_1_1", -3.4), ("front_foot_1_2", -1.2)):
        leg = part(name + "_leg", "body", (x + 2.2, -2.4), "c13_fleg", 0.8, 2.8, fy=0.05, prw=MID + 2)
        part(name, leg, (0, -2.6), "c13_ffoot", 1.4, 0.5, prw=MID + 2)
    plain("gauge", "body", (-1.0, 5.4))
    part("neck", "body", (-0.6, 2.6), "c13_neck", 0.9, 2.0, fy=0.8, prw=MID + 4)
    part("head", "neck", (-1.2, 1.2), "c13_head", 3.0, 2.0, prw=MID + 5)
    part("mouth", "head", (-0.8, -1.2), "c13_jaw", 1.8, 0.7, prw=MID + 6)
    # The blade arm: the shoulder before the chest, the blade along the weapon node's +x.
    part("arm", "body", (-1.0, -0.4), "c13_arm", 0.8, 2.2, fy=0.1, prw=FRONT)
    part("weapon", "arm", (0, -1.9), "c13_blade", 9.5, 1.0, fx=0.0, prw=FRONT)
    return p


# The blade's rest: pointing forward (-x) and a little down. Rotations are in degrees about z; on
# the blade, which points -x, more turns its tip up.
BLADE_REST = 175
BLADE_UP = 240    # raised over the head
BLADE_DOWN = 160  # its tip on the ground ahead


def k(*ks, d=(0, 0)):
    return [(t, d, r) for t, r in ks]


def at(*ks):
    """Offset keys (time, (x, y) world) with no rotation."""
    return [(t, wp(x, y), 0) for t, (x, y) in ks]


def blade(*ks):
    return {"weapon": k(*ks)}


def make_clips(p):
    def anim(name, length, tracks):
        tracks = dict(tracks)
        tracks.setdefault("weapon", k((0, BLADE_REST), (length, BLADE_REST)))
        p.anim(name, length, tracks)

    idle = {"body": at((0, (0, 0)), (40, (0, 0.08)), (80, (0, 0))), "head": k((0, 0), (40, 3), (80, 0)),
            "hull": at((0, (0, 0)), (40, (0, 0.05)), (80, (0, 0)))}
    anim("stand", 80, idle)
    for v in STAGES:
        anim("stand%d" % v, 80, idle)
        # One walk: the root 3 units forward; the stage's leg lifts and lands at 25.
        leg = "body2_3_%d" % STEP_LEGS[v // 2]
        anim("event%d" % v, 60, {
            "move": [(0, (0, 0), 0), (60, wp(-WALK, 0), 0)],
            leg: at((0, (0, 0)), (12, (-0.6, 0.7)), (25, (0, 0)), (60, (0, 0))),
            "front_foot_1_1_leg": at((0, (0, 0)), (30, (-0.5, 0.4)), (45, (0, 0)), (60, (0, 0))),
            "hull": at((0, (0, 0)), (25, (0, -0.15)), (40, (0, 0)), (60, (0, 0)))})
    # The intro howl: head up from 80, the cry at 98.
    anim("startup1", 120, {"head": k((0, 0), (80, -25), (98, -30), (112, -30), (120, 0)),
                           "mouth": at((0, (0, 0)), (98, (0, -0.5)), (112, (0, -0.5)), (120, (0, 0)))})
    # The body half opens: rearing up, the front foot down at 151.
    anim("startup2", 170, {"body": k((0, 0), (100, 12), (140, 12), (151, 0), (170, 0)),
                           "front_foot_1_2_leg": at((0, (0, 0)), (120, (0, 1.0)), (151, (0, 0)), (170, (0, 0))),
                           "head": k((0, 0), (135, -20), (151, 0), (170, 0))})
    # The break: reeling, the blade slammed down at 92.
    anim("damage", 120, {"body": k((0, 0), (20, 18), (80, 10), (92, -6), (120, 0)),
                         "weapon": k((0, BLADE_REST), (60, BLADE_UP), (92, BLADE_DOWN), (120, BLADE_REST)),
                         "head": k((0, 0), (20, 20), (92, -10), (120, 0))})
    anim("wakeup", 60, {"body": k((0, -6), (60, 0)), "head": k((0, -10), (60, 0))})
    # The slash: raised to 55, down through the window 60-71, the impact at 70.
    anim("attack1", 85, blade((0, BLADE_REST), (50, BLADE_UP), (58, BLADE_UP), (70, BLADE_DOWN), (85, BLADE_DOWN)))
    # The combo's rising cut from 105 (the clip from its start): 112-124.
    anim("attack3", 35, blade((0, BLADE_DOWN), (7, BLADE_DOWN), (19, BLADE_UP + 20), (35, BLADE_REST)))
    # The thrust: drawn back, out through 61-68.
    anim("attack2", 80, {"arm": at((0, (0, 0)), (50, (1.2, 0)), (61, (-2.0, -0.6)), (68, (-2.0, -0.6)), (80, (0, 0))),
                         "weapon": k((0, BLADE_REST), (50, BLADE_REST), (61, 172), (80, BLADE_REST))})
    # The power-up: the chest glows open at 110.
    anim("attack4", 120, {"body": k((0, 0), (90, 10), (110, -8), (120, 0)), "head": k((0, 0), (110, -30), (120, 0))})
    # The slash combo: five blows down at 70, 91, 112, 133, 154.
    combo = [(0, BLADE_REST)]
    for hit in (70, 91, 112, 133, 154):
        combo += [(hit - 12, BLADE_UP), (hit, BLADE_DOWN)]
    combo.append((165, BLADE_REST))
    anim("attack5", 165, blade(*combo))
    # The geyser: the blade into the ground at 17, the front foot stamped at 124.
    anim("attack6", 135, {"weapon": k((0, BLADE_REST), (17, BLADE_DOWN), (110, BLADE_DOWN), (135, BLADE_REST)),
                          "front_foot_1_1_leg": at((0, (0, 0)), (100, (0, 1.4)), (124, (0, 0)), (135, (0, 0)))})
    # The wind breath: the jaw open from 56 to 120.
    anim("attack7", 130, {"head": k((0, 0), (50, 12), (56, 15), (120, 15), (130, 0)),
                          "mouth": at((0, (0, 0)), (56, (0, -0.6)), (120, (0, -0.6)), (130, (0, 0)))})
    # The barrage from the hull, 63 to 135.
    anim("shot1", 145, {"hull": at((0, (0, 0)), (60, (0, 0.2)), (63, (0, -0.1)), (135, (0, 0.05)), (145, (0, 0))),
                        "head": k((0, 0), (63, -20), (70, -20), (145, 0))})
    # The laser: the maw glows from 37, fires at 119.
    anim("shot2", 135, {"head": k((0, 0), (37, -6), (110, -6), (119, 6), (125, 6), (135, 0)),
                        "mouth": at((0, (0, 0)), (37, (0, -0.4)), (125, (0, -0.4)), (135, (0, 0)))})
    # The howl, 68 to 96.
    anim("shot3", 110, {"head": k((0, 0), (60, -28), (96, -28), (110, 0)),
                        "mouth": at((0, (0, 0)), (68, (0, -0.6)), (96, (0, -0.6)), (110, (0, 0)))})
    # The destruction: sagging from 145, the head blown off at 321, down at the end.
    anim("destroydamage", 420, {"body": k((0, 0), (145, 14), (321, 22), (400, 30), (420, 30)),
                                "hull": at((0, (0, 0)), (145, (0, -0.3)), (400, (0, -1.0)), (420, (0, -1.0))),
                                "weapon": k((0, BLADE_REST), (145, BLADE_DOWN), (420, BLADE_DOWN)),
                                "head": k((0, 0), (145, 20), (321, 30), (420, 30))})


def add_swap_atlases(p):
    """The pictures the turrets swap in, each the size and place of the one it replaces."""
    for name, region, like in (("break_canon_base_1", "c13_base1_broken", "c13_base1"),
                               ("break_canon_base_2", "c13_base2_broken", "c13_base2"),
                               ("body_2_1_2", "c13_panel_torn", "c13_panel")):
        a = mc.atlas(region, list(p.atlases[like]["pivot"]))
        a["name"] = name
        a["size"] = list(p.atlases[like]["size"])
        p.atlases[name] = a


# Code, life and attack (a fight of a few minutes that a first-level player lives through).
ROW = ("boss013", 2400, 14)


def save_rows():
    """The row is appended once, with the next id: the order of the rows is the save format. A row
    already there keeps its place and takes the life and attack above."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    code, hp, atk = ROW
    for r in rows:
        if r["m_Code"] == code:
            r.update(m_Hp=hp, m_Atk=atk)
    if code not in {r["m_Code"] for r in rows}:
        base = next(r for r in rows if r["m_Code"] == "boss001")
        rows.append(dict(base, m_Code=code, m_ResCode="boss013", m_NameJP="キャリアー", m_NameUS="Carrier",
                         m_GaugeNameJP="キャリアー", m_GaugeNameUS="Carrier", m_GaugeNameSP="Carrier",
                         m_GaugeNameGM="Carrier", m_GaugeNameFR="Carrier", m_Hp=hp, m_Atk=atk, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    add_swap_atlases(p)
    make_clips(p)
    mc.OUT = OUT
    p.save("boss013.json")
    mc.write_png(os.path.join(OUT, "boss013.png"))
    mc.save_scene("boss013", [{"name": "boss013", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss013", "boss": True, "destroyAttack": DESTROYATTACK1 + FINISHER - 1},
        {"type": "CMotGfx2", "data": "puppets/boss/boss013.json"}],
        "children": [mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
