#!/usr/bin/env python3
"""Builds the puppet of enemy 012, the minion of boss 005: a lean soldier on enemy 001's frame (the
left arm's "l_armu", "l_arml", "l_hand" and a short gun "l_weapon" with its muzzle "l_weapon_top"),
every clip its class plays (the idle "e_stand", the walk and its walking run "e_run", the roar
"startup1", the entrance out of the ground "startup2", the scripted poses, the lunge "attack1" and
its hold "attack1_2" to "attack1_4", the burst "e_shot1", the finisher's victim "destroydamage") and
the shared stand, turn, airborne and damage clips, its texture, its model scene and the rows of
"enemy012a" to "enemy012d".

Writes content/puppets/enemy/enemy012.json and enemy012.png and content/scenes/enemy012.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import os

import make_chara as mc
import make_enemy001 as e1
from enemy_rows import append_rows
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
TEX = "puppets/enemy/enemy012.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

SUIT = (96, 70, 60)
DARK = (56, 40, 36)
PLATE = (150, 120, 100)
METAL = (120, 124, 130)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    # enemy 001's region names: a lean soldier in a brown suit with a short gun.
    mc.region("e_torso", 52, 88, SUIT)
    mc.paint("e_torso", 10, 12, 32, 16, PLATE)
    mc.region("e_hip", 48, 28, DARK)
    mc.region("e_head", 46, 50, SUIT, pattern="round")
    mc.paint("e_head", 26, 16, 16, 8, (240, 200, 60))  # the goggles, facing right
    mc.region("e_crest", 20, 8, DARK)
    mc.region("e_uparm", 48, 18, SUIT)
    mc.region("e_forearm", 46, 16, PLATE)
    mc.region("e_fist", 18, 18, DARK)
    mc.region("e_weapon", 70, 16, METAL)
    mc.paint("e_weapon", 4, 4, 20, 8, DARK)
    mc.region("e_muzzle", 12, 10, (70, 70, 80))
    mc.region("e_arm_b", 16, 48, DARK)
    mc.region("e_hand_b", 14, 40, DARK)
    mc.region("e_thigh", 22, 62, SUIT)
    mc.region("e_thigh_b", 22, 62, DARK)
    mc.region("e_shin", 20, 60, PLATE)
    mc.region("e_shin_b", 20, 60, (100, 84, 72))
    mc.region("e_boot", 34, 14, (36, 30, 26))


def make_puppet():
    p = e1.make_puppet()
    # A short gun: its muzzle at the weapon's far end, not a blade's length out.
    for n in p.nodes:
        if n["name"] == "l_weapon":
            n["param"]["pos"] = [70, 0, 0]
            p.atlases["e_weapon"]["pivot"] = [-70, -8]
        if n["name"] == "l_weapon_top":
            n["param"]["pos"] = [6, 0, 0]
    return p


# The gun arm at rest, held low ahead; levelled for the burst.
ARMU, ARML = 60, -30
AIM_U, AIM_L = -2, 2


def make_clips(p):
    arm = lambda L, u=ARMU, l=ARML: {"l_armu": hold(L, u), "l_arml": hold(L, l)}
    walk = lambda L, a: {"l_thight": swing(a, L), "r_thight": swing(a, L, 0.5),
                         "l_leg": swing(a * 0.5, L, 0.25, -a * 0.3), "r_leg": swing(a * 0.5, L, 0.75, -a * 0.3),
                         "r_arm": swing(a * 0.6, L), "hip": [(0, (0, 0), 0), (L / 2, (0, -4), 0), (L, (0, 0), 0)]}
    for name in ("stand", "e_stand"):
        p.anim(name, 80, {"body": keys((0, 0), (40, 3), (80, 0)), "l_armu": keys((0, ARMU), (40, ARMU + 5), (80, ARMU)),
                          "l_arml": hold(80, ARML)})
    p.anim("walk", 48, {**walk(48, 18), **arm(48)})
    # Its run keeps a walk's pace: a hunched, quicker stride; the footfall every 20 ticks.
    p.anim("e_run", 40, {**walk(40, 26), "body": hold(40, 12), **arm(40, ARMU - 10)})
    p.anim("back", 48, {**walk(48, -14), "body": hold(48, -6), **arm(48)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)], **arm(12)})
    crouch = {"hip": [(0, (0, 0), 0), (6, (0, 16), 0)], "l_thight": keys((0, 0), (6, -40)),
              "r_thight": keys((0, 0), (6, -30)), "l_leg": keys((0, 0), (6, 60)), "r_leg": keys((0, 0), (6, 50))}
    p.anim("jumpsit", 8, {**crouch, **arm(8)})
    tuck = lambda L: {"l_thight": hold(L, -50), "r_thight": hold(L, -35), "l_leg": hold(L, 70),
                      "r_leg": hold(L, 60), "y": hold(L, 0, AIR)}
    p.anim("jump", 24, {**tuck(24), **arm(24, 20)})
    p.anim("fall", 30, {"l_thight": hold(30, -15), "r_thight": hold(30, 10), "y": hold(30, 0, AIR), **arm(30, 30)})
    p.anim("takeon", 12, {"hip": [(0, (0, 16), 0), (12, (0, 0), 0)], **arm(12)})
    # The roar: head thrown back, arms out; the voice at 26.
    p.anim("startup1", 60, {"head": keys((0, 0), (20, -25), (26, -30), (50, -30), (60, 0)),
                            "body": keys((0, 0), (26, -12), (50, -12), (60, 0)),
                            "l_armu": keys((0, ARMU), (26, -40), (50, -40), (60, ARMU)),
                            "r_arm": keys((0, 0), (26, -120), (50, -120), (60, 0))})
    # Out of the ground: the ground breaks at 7, it climbs out by 98 and stands at 125.
    p.anim("startup2", 140, {"y": [(0, (0, 320), 0), (7, (0, 300), 0), (65, (0, 140), 0), (98, (0, 0), 0), (140, (0, 0), 0)],
                             "body": keys((0, 30), (65, 20), (98, 10), (125, 0), (140, 0)),
                             "r_arm": keys((0, -150), (65, -120), (98, -40), (125, 0), (140, 0)), **arm(140)})
    # The scripted poses: held aloft, on the ground, falling.
    p.anim("event1_1", 30, {"y": [(0, (0, 0), 0), (30, AIR, 0)], **tuck(30), **arm(30, -30)})
    p.anim("event1_2", 40, {"y": hold(40, 0, AIR), "body": keys((0, 0), (20, -8), (40, 0)), **arm(40, -30)})
    p.anim("down", 40, {"hip": [(0, (0, 120), -90), (20, (0, 130), -90), (40, (0, 120), -90)], **arm(40, 10)})
    p.anim("fdamage", 20, {"body": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR), **arm(20, 20)})
    # The lunge: the arm drawn back, thrown ahead through 21 to 40, the run from 15, braking at 53.
    p.anim("attack1", 70, {"l_armu": keys((0, ARMU), (15, 110), (21, -10), (40, -10), (53, 20), (70, ARMU)),
                           "l_arml": keys((0, ARML), (15, -60), (21, 0), (40, 0), (70, ARML)),
                           "body": keys((0, 0), (15, -10), (21, 16), (53, 16), (70, 0)), **walk(70, 10)})
    # The hold: the victim gripped and shaken, then a hop back.
    p.anim("attack1_2", 16, {"l_armu": keys((0, -10), (16, 0)), "l_arml": keys((0, 0), (16, -20)), "body": hold(16, 10)})
    p.anim("attack1_3", 20, {"l_armu": keys((0, 0), (10, 8), (20, 0)), "l_arml": keys((0, -20), (10, -10), (20, -20)),
                             "body": keys((0, 10), (10, 14), (20, 10))})
    p.anim("attack1_4", 30, {**crouch, "l_armu": keys((0, 0), (30, ARMU)), "l_arml": keys((0, -20), (30, ARML))})
    # The burst: the gun levelled from 20, kicking every 4 ticks from 28 to 64.
    recoil = [(0, ARMU), (20, AIM_U)] + [(t, AIM_U - (4 if (t // 2) % 2 else 0)) for t in range(28, 65, 2)] + [(74, AIM_U), (84, ARMU)]
    p.anim("e_shot1", 84, {"l_armu": keys(*recoil), "l_arml": keys((0, ARML), (20, AIM_L), (74, AIM_L), (84, ARML)),
                           "body": keys((0, 0), (20, -4), (74, -4), (84, 0))})
    # The finisher's victim: reeling; the head gone at 38, on its knees by 76, blown apart at the end.
    p.anim("destroydamage", 100, {"body": keys((0, 0), (20, -20), (38, 20), (76, 35), (100, 40)),
                                  "hip": [(0, (0, 0), 0), (38, (0, 20), 0), (76, (0, 60), 0), (100, (0, 60), 0)],
                                  **arm(100, 100)})
    p.anim("damage", 20, {"body": keys((0, 0), (4, -18), (20, 0)), "head": keys((0, 0), (4, -12), (20, 0)), **arm(20)})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 18), (20, 0)), **arm(20)})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -25), (30, 0)), **arm(30, -20)})
    p.anim("downbound", 20, {"hip": [(0, (0, 110), -90), (8, (0, 100), -80), (20, (0, 130), -90)], **arm(20, 10)})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)], **arm(20)})
    p.anim("wakeup", 30, {"hip": [(0, (0, 130), -90), (30, (0, 0), 0)], **arm(30)})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 130), -90), (60, (0, 130), -90)], **arm(60, 10)})


ROWS = [("enemy012a", {"m_Hp": 300, "m_Atk": 12, "m_DefAtkElement": 0}),
        ("enemy012b", {"m_Hp": 320, "m_Atk": 12, "m_DefAtkElement": 3}),
        ("enemy012c", {"m_Hp": 360, "m_Atk": 14, "m_DefAtkElement": 0}),
        ("enemy012d", {"m_Hp": 360, "m_Atk": 14, "m_DefAtkElement": 2})]
# The finisher it offers (a state number): its victim clip keeps to that finisher's blows.
DESTROYATTACK = 97  # finisher 1


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy012.json")
    mc.write_png(os.path.join(OUT, "enemy012.png"))
    mc.save_scene("enemy012", [{"name": "enemy012", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy012", "destroyAttack": DESTROYATTACK},
        {"type": "CMotGfx2", "data": "puppets/enemy/enemy012.json"}],
        "children": [mc.shadow_child()]}])
    append_rows("enemy012", "ミニオン", "Minion", ROWS)


if __name__ == "__main__":
    main()
