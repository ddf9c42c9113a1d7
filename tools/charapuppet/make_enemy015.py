#!/usr/bin/env python3
"""Builds the puppet of enemy 015, the scripted walker: a robed figure on enemy 001's frame (its
weapon arm empty-handed), every clip its class plays (the walk, the run with its start and its
ease-out, the seven event poses) and the base's turn, back and airborne clips, its texture, its
model scene and the rows of its codes "enemy015a" to "enemy015d" in the character table.

Writes content/puppets/enemy/enemy015.json and enemy015.png and content/scenes/enemy015.json, with
the puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import os

import make_chara as mc
import make_enemy001 as e1
from enemy_rows import append_rows
from make_enemy001 import hold, keys, swing

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "enemy")
TEX = "puppets/enemy/enemy015.png"
AIR = (0, round(1.35 / mc.BASE_SCALE, 3))

ROBE = (120, 96, 140)
DARK = (70, 56, 84)
SKIN = (220, 196, 170)
SASH = (210, 180, 90)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 256, 256
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 256 for _ in range(256)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    # enemy 001's region names, painted as a robed walker; the weapon regions stay empty slivers.
    mc.region("e_torso", 60, 92, ROBE)
    mc.paint("e_torso", 6, 40, 48, 8, SASH)
    mc.region("e_hip", 54, 30, ROBE)
    mc.region("e_head", 50, 52, SKIN, pattern="round")
    mc.paint("e_head", 30, 20, 8, 6, (40, 30, 30))     # an eye, facing right
    mc.region("e_crest", 30, 10, DARK)
    mc.region("e_uparm", 52, 20, ROBE)
    mc.region("e_forearm", 48, 18, ROBE)
    mc.region("e_fist", 18, 18, SKIN)
    mc.region("e_weapon", 4, 4, SKIN)
    mc.region("e_muzzle", 4, 4, SKIN)
    mc.region("e_arm_b", 18, 50, DARK)
    mc.region("e_hand_b", 16, 44, SKIN)
    mc.region("e_thigh", 24, 64, ROBE)
    mc.region("e_thigh_b", 24, 64, DARK)
    mc.region("e_shin", 22, 62, DARK)
    mc.region("e_shin_b", 22, 62, DARK)
    mc.region("e_boot", 38, 16, (60, 44, 36))


# The arm hangs at its side.
ARMU, ARML = 80, 10


def make_clips(p):
    arm = lambda L, u=ARMU, l=ARML: {"l_armu": hold(L, u), "l_arml": hold(L, l)}
    walk = lambda L, a: {"l_thight": swing(a, L), "r_thight": swing(a, L, 0.5),
                         "l_leg": swing(a * 0.5, L, 0.25, -a * 0.3), "r_leg": swing(a * 0.5, L, 0.75, -a * 0.3),
                         "r_arm": swing(a * 0.6, L), "l_armu": swing(a * 0.6, L, 0.5, ARMU),
                         "hip": [(0, (0, 0), 0), (L / 2, (0, -4), 0), (L, (0, 0), 0)]}
    p.anim("stand", 80, {"body": keys((0, 0), (40, 2), (80, 0)), **arm(80)})
    p.anim("walk", 48, walk(48, 18))
    p.anim("run_start", 16, {**walk(16, 26), "body": keys((0, 0), (16, 10))})
    # The run's smoke falls every 13 ticks; a stride is 32.
    p.anim("run", 32, {**walk(32, 34), "body": hold(32, 10)})
    p.anim("run_end", 24, {**walk(24, 12), "body": keys((0, 10), (12, -6), (24, 0))})
    p.anim("back", 48, {**walk(48, -14), "body": hold(48, -6)})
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
    # The event poses. EVENT1 floats: a rising prayer, then its loop.
    p.anim("event1_1", 40, {"y": [(0, (0, 0), 0), (40, AIR, 0)], "l_armu": keys((0, ARMU), (40, -80)),
                            "r_arm": keys((0, 0), (40, -150)), "head": keys((0, 0), (40, -15))})
    p.anim("event1_2", 40, {"y": [(0, AIR, 0), (20, (0, AIR[1] - 10), 0), (40, AIR, 0)],
                            "l_armu": hold(40, -80), "r_arm": hold(40, -150), "head": hold(40, -15)})
    # EVENT2: a bow, looped.
    p.anim("event2", 60, {"body": keys((0, 0), (20, 40), (40, 40), (60, 0)), "head": keys((0, 0), (20, 20), (60, 0)), **arm(60)})
    # EVENT3 and EVENT4: a look around, then the held pose "event3_1" (hands clasped).
    p.anim("event3", 40, {"head": keys((0, 0), (10, -20), (30, 20), (40, 0)), **arm(40)})
    p.anim("event3_1", 60, {"l_armu": hold(60, 40), "l_arml": hold(60, -60), "r_arm": hold(60, -30),
                            "body": keys((0, 0), (30, 2), (60, 0))})
    # EVENT5: a wave of the arm, looped.
    p.anim("event5", 60, {"l_armu": keys((0, ARMU), (15, -120), (30, -90), (45, -120), (60, ARMU)),
                          "l_arml": keys((0, ARML), (15, -20), (45, -20), (60, ARML))})
    # EVENT6: a startled step back before it turns to the player.
    p.anim("event6", 40, {"hip": [(0, (0, 0), 0), (10, (-20, 0), 0), (40, (0, 0), 0)],
                          "body": keys((0, 0), (10, -20), (40, 0)), **arm(40, -20)})


ROWS = [("enemy015a", {"m_Hp": 300}), ("enemy015b", {"m_Hp": 300}), ("enemy015c", {"m_Hp": 300}),
        ("enemy015d", {"m_Hp": 300})]


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = e1.make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("enemy015.json")
    mc.write_png(os.path.join(OUT, "enemy015.png"))
    # No finisher: nothing can hit it.
    mc.save_scene("enemy015", [{"name": "enemy015", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Enemy015"}, {"type": "CMotGfx2", "data": "puppets/enemy/enemy015.json"}],
        "children": [mc.shadow_child()]}])
    append_rows("enemy015", "ワンダラー", "Wanderer", ROWS)


if __name__ == "__main__":
    main()
