#!/usr/bin/env python3
"""Builds the puppet of enemy 001, the armed humanoid: an armoured figure with a heavy gun-blade on
its left arm (the nodes "l_armu", "l_arml", "l_hand", "l_weapon", "l_weapon_top" along the arm's
own x axis), every clip its class and the damage reactions play, its texture and its model scene.

Writes content/puppets/enemy/enemy001.json and enemy001.png and content/scenes/enemy001.json,
with the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import math
import os

import make_chara as mc

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
TEX = "puppets/enemy/enemy001.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))  # airborne clips hold the figure a capsule's half down

ARMOUR = (70, 88, 74)
DARK = (44, 56, 48)
PLATE = (150, 160, 140)
METAL = (170, 175, 185)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("e_torso", 60, 92, ARMOUR)
    mc.paint("e_torso", 12, 14, 36, 20, PLATE)       # chest plate
    mc.paint("e_torso", 26, 40, 8, 44, DARK)          # spine of the armour
    mc.region("e_hip", 54, 30, DARK)
    mc.paint("e_hip", 6, 8, 42, 6, PLATE)             # belt
    mc.region("e_head", 50, 52, ARMOUR, pattern="round")
    mc.paint("e_head", 28, 18, 18, 10, (230, 40, 30))  # visor, facing right
    mc.region("e_crest", 30, 10, PLATE)
    mc.region("e_uparm", 52, 20, ARMOUR)
    mc.region("e_forearm", 48, 18, PLATE)
    mc.region("e_fist", 18, 18, DARK)
    mc.region("e_weapon", 150, 22, METAL)
    mc.paint("e_weapon", 4, 6, 30, 10, DARK)          # grip housing
    mc.paint("e_weapon", 120, 3, 26, 16, (110, 110, 120))
    mc.region("e_muzzle", 20, 14, (90, 90, 100))
    mc.region("e_arm_b", 18, 50, DARK)
    mc.region("e_hand_b", 16, 44, DARK)
    mc.region("e_thigh", 24, 64, ARMOUR)
    mc.region("e_thigh_b", 24, 64, DARK)
    mc.region("e_shin", 22, 62, PLATE)
    mc.region("e_shin_b", 22, 62, (110, 118, 104))
    mc.region("e_boot", 38, 16, (40, 36, 32))


BACK, MID, FRONT = 1, 4, 7


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("y", "move")
    p.node("hip", "y", (0, -150), "e_hip", (-27, -10), MID)
    p.node("body", "hip", (0, -6), "e_torso", (-30, -92), MID)
    p.node("neck", "body", (2, -90))
    p.node("head", "neck", (0, 0), "e_head", (-22, -48), MID + 1)
    p.node("crest", "head", (-4, -46), "e_crest", (-15, -6), MID + 2)
    # The off arm behind the torso.
    p.node("r_arm", "body", (-6, -84), "e_arm_b", (-9, -4), BACK)
    p.node("r_hand", "r_arm", (0, 46), "e_hand_b", (-8, -2), BACK)
    # The weapon arm in front, laid out along each node's x axis.
    p.node("l_armu", "body", (10, -82), "e_uparm", (-4, -10), FRONT)
    p.node("l_arml", "l_armu", (46, 0), "e_forearm", (-2, -9), FRONT)
    p.node("l_hand", "l_arml", (44, 0), "e_fist", (-9, -9), FRONT + 1)
    p.node("l_weapon", "l_hand", (150, 0), "e_weapon", (-150, -11), FRONT + 1)
    p.node("l_weapon_top", "l_weapon", (14, 0), "e_muzzle", (-10, -7), FRONT + 1)
    for side, x, prw, b in (("l", 10, FRONT - 2, ""), ("r", -10, BACK - 1, "_b")):
        p.node(side + "_thight", "hip", (x, 10), "e_thigh" + b, (-12, -4), prw)
        p.node(side + "_leg", side + "_thight", (0, 60), "e_shin" + b, (-11, -2), prw)
        p.node(side + "_foot", side + "_leg", (0, 58), "e_boot", (-14, -8), prw)
    return p


def swing(amp, length, phase=0.0, base=0.0, steps=4):
    keys = []
    for i in range(steps + 1):
        t = round(length * i / steps, 3)
        keys.append((t, (0, 0), round(base + amp * math.sin(2 * math.pi * (i / steps + phase)), 3)))
    return keys


def hold(length, rz=0.0, d=(0, 0)):
    return [(0, d, rz), (length, d, rz)]


def keys(*ks, d=(0, 0)):
    """Rotation keys (time, degrees) with one offset."""
    return [(t, d, r) for t, r in ks]


# Rest angles of the weapon arm: the upper arm hangs forward and down, the forearm bends ahead.
ARMU, ARML = 70, -40


def make_clips(p):
    arm = lambda L, u=ARMU, l=ARML: {"l_armu": hold(L, u), "l_arml": hold(L, l)}
    walk = lambda L, a: {"l_thight": swing(a, L), "r_thight": swing(a, L, 0.5),
                         "l_leg": swing(a * 0.5, L, 0.25, -a * 0.3), "r_leg": swing(a * 0.5, L, 0.75, -a * 0.3),
                         "r_arm": swing(a * 0.6, L), "hip": [(0, (0, 0), 0), (L / 2, (0, -4), 0), (L, (0, 0), 0)]}
    p.anim("stand", 80, {"body": [(0, (0, 0), 0), (40, (0, -2), 2), (80, (0, 0), 0)],
                         "l_armu": keys((0, ARMU), (40, ARMU + 4), (80, ARMU)), "l_arml": hold(80, ARML),
                         "r_arm": keys((0, -8), (40, -12), (80, -8))})
    p.anim("walk", 48, {**walk(48, 20), **arm(48)})
    p.anim("run", 32, {**walk(32, 34), "body": hold(32, 10), **arm(32, ARMU - 10)})
    p.anim("back", 48, {**walk(48, -16), "body": hold(48, -6), **arm(48)})
    p.anim("turn", 12, {"move": [(0, (0, 0), 0, 0), (12, (0, 0), 0, 180)], **arm(12)})
    crouch = {"hip": [(0, (0, 0), 0), (6, (0, 16), 0)], "l_thight": keys((0, 0), (6, -40)),
              "r_thight": keys((0, 0), (6, -30)), "l_leg": keys((0, 0), (6, 60)), "r_leg": keys((0, 0), (6, 50))}
    p.anim("jumpsit", 8, {**crouch, **arm(8)})
    tuck = lambda L: {"l_thight": hold(L, -50), "r_thight": hold(L, -35), "l_leg": hold(L, 70),
                      "r_leg": hold(L, 60), "y": hold(L, 0, AIR)}
    p.anim("jump", 24, {**tuck(24), **arm(24, 20)})
    p.anim("fall", 30, {"l_thight": hold(30, -15), "r_thight": hold(30, 10), "y": hold(30, 0, AIR), **arm(30, 30)})
    p.anim("takeon", 12, {"hip": [(0, (0, 16), 0), (12, (0, 0), 0)], "l_thight": keys((0, -40), (12, 0)),
                          "r_thight": keys((0, -30), (12, 0)), "l_leg": keys((0, 60), (12, 0)),
                          "r_leg": keys((0, 50), (12, 0)), **arm(12)})
    p.anim("escape", 30, {**tuck(30), "body": keys((0, 0), (30, 20)), **arm(30, 10)})
    p.anim("escape_1", 20, {"hip": [(0, (0, 12), 0), (20, (0, 0), 0)], **arm(20)})
    p.anim("event6", 40, {**tuck(40), **arm(40, 20)})
    # The taunts: the weapon raised and shaken.
    p.anim("startup1", 60, {"l_armu": keys((0, ARMU), (12, -60), (24, -70), (36, -60), (48, -70), (60, ARMU)),
                            "l_arml": keys((0, ARML), (12, -30), (48, -30), (60, ARML)),
                            "body": keys((0, 0), (24, -8), (48, -8), (60, 0))})
    p.anim("startup2", 50, {"l_armu": keys((0, ARMU), (18, 0), (36, 0), (50, ARMU)),
                            "head": keys((0, 0), (18, -10), (36, -10), (50, 0))})
    # The slam: the weapon climbs overhead, hangs, and comes down at 93.
    p.anim("attack1", 140, {"l_armu": keys((0, ARMU), (80, -110), (90, -115), (93, 40), (124, 40), (140, ARMU)),
                            "l_arml": keys((0, ARML), (80, -20), (93, 0), (124, 0), (140, ARML)),
                            "body": keys((0, 0), (80, -12), (93, 18), (124, 18), (140, 0)),
                            "hip": [(0, (0, 0), 0), (93, (0, 0), 0), (95, (0, 10), 0), (124, (0, 10), 0), (140, (0, 0), 0)]})
    p.anim("attack2", 40, {**crouch, "l_armu": keys((0, ARMU), (40, -120)), "l_arml": keys((0, ARML), (40, -20))})
    p.anim("attack2_2", 60, {**tuck(60), "l_armu": hold(60, -120), "l_arml": hold(60, -20), "body": hold(60, -10)})
    p.anim("attack2_3", 40, {"l_armu": keys((0, 40), (30, 40), (40, ARMU)), "l_arml": keys((0, 0), (30, 0), (40, ARML)),
                             "body": keys((0, 18), (30, 18), (40, 0)),
                             "hip": [(0, (0, 12), 0), (30, (0, 12), 0), (40, (0, 0), 0)]})
    # The shot: the weapon held level, kicking with each burst.
    recoil = [(0, ARMU)] + [(40, -6)] + [(t, -6 if (t // 4) % 2 else -10) for t in range(56, 121, 4)] + [(150, -6), (180, ARMU)]
    p.anim("shot1", 180, {"l_armu": keys(*recoil), "l_arml": keys((0, ARML), (40, 6), (150, 6), (180, ARML)),
                          "body": keys((0, 0), (40, -6), (150, -6), (180, 0))})
    p.anim("destroydamage", 110, {"body": keys((0, 0), (11, -20), (55, 15), (75, -25), (110, -30)),
                                  "l_armu": keys((0, ARMU), (55, 100), (110, 100)),
                                  "hip": [(0, (0, 0), 0), (110, (0, 30), 0)]})
    # The damage reactions.
    p.anim("damage", 20, {"body": keys((0, 0), (4, -18), (20, 0)), "head": keys((0, 0), (4, -12), (20, 0)), **arm(20)})
    p.anim("bdamage", 20, {"body": keys((0, 0), (4, 18), (20, 0)), **arm(20)})
    p.anim("reflectdamage", 30, {"body": keys((0, 0), (6, -25), (30, 0)), **arm(30, -20)})
    p.anim("fdamage", 20, {"body": keys((0, 0), (4, -25), (20, -15)), "y": hold(20, 0, AIR), **arm(20, 20)})
    p.anim("down", 40, {"hip": [(0, (0, 0), 0), (20, (0, 120), -90), (40, (0, 130), -90)], **arm(40, 10)})
    p.anim("downbound", 20, {"hip": [(0, (0, 110), -90), (8, (0, 100), -80), (20, (0, 130), -90)], **arm(20, 10)})
    p.anim("ukemi", 20, {"hip": [(0, (0, 0), 0), (10, (0, 20), 180), (20, (0, 0), 360)], **arm(20)})
    p.anim("wakeup", 30, {"hip": [(0, (0, 130), -90), (30, (0, 0), 0)], **arm(30)})
    p.anim("dead", 60, {"hip": [(0, (0, 0), 0), (30, (0, 130), -90), (60, (0, 130), -90)], **arm(60, 10)})


DESTROYATTACK1 = 97


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy001.json")
    mc.write_png(os.path.join(OUT, "enemy001.png"))
    mc.save_scene("enemy001", [{"name": "enemy001", "layer": mc.CHARA_LAYER, "components": [
        # Finished by the first finisher (97): its victim clip "destroydamage" breaks the weapon arm at 75
        # and ends at 110, inside the attacker's 140-tick clip.
        {"type": "CChara_Enemy001", "destroyAttack": DESTROYATTACK1},
        {"type": "CMotGfx2", "data": "puppets/enemy/enemy001.json"}],
        "children": [mc.shadow_child()]}])


if __name__ == "__main__":
    main()
