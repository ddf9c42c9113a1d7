#!/usr/bin/env python3
"""Builds the puppet of boss 007, the scripted giant: a figure facing +x drawn at eight times the
common scale on the node "giant", whose hip stands about 23 above its feet, its long stilt legs
"l_leg" and "r_leg" sliding up behind the body to lift the feet "l_foot" and "r_foot" (the point
"l_foot_col" 5 over the left sole carries the stomp's spheres), the tentacle "l_tentacle" hanging
from the body with its tip "l_tentacle_top", the head with "left_eye", and the nodes "hip", "body"
and "head" where the core's hit zones sit. Every clip its class plays: the stand, the event poses
and steps, the stomps (each foot down on the tick its body strikes), the tentacle and the eye with
their loops. Its texture, its model scene (the boss mark, no finisher: the giant has no death, and
the child "EventShadowProjector", hidden until a stomp shows it, with the blob it lays on the
ground) and the row "boss007", appended to the character table.

Writes content/puppets/boss/boss007.json and boss007.png and content/scenes/boss007.json, with the
puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss007.png"

SKIN = (110, 104, 132)
DARK = (70, 64, 90)
PALE = (160, 150, 176)
EYE = (250, 210, 60)
FOOT = (92, 84, 110)
RIM = (84, 76, 100)

BACK, MID, FRONT = 1, 4, 7
# The figure's scale over the common one: a layout pixel is 0.0453 world units.
GIANT = 8
# Layout pixels: the hip over the soles, and the lift of a raised foot (18 world units, so the
# markers cast from 15 under it still find the ground).
HIP_Y = 500
LIFT = -400
# The left foot sideways where it comes down on a stomp on the target: the markers' strip (x + 2
# to x - 4) is centred 1 behind the boss's place.
L_LEG_X, R_LEG_X = -60, 70
L_STOMP_DX = 38
# The event pose: the left foot held over the shadow's place, 6.1 ahead of the boss.
EVENT_DX = round(6.1 / (mc.BASE_SCALE * GIANT)) - L_LEG_X


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 1024
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(1024)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    mc.region("g_leg", 64, 540, DARK, rim=RIM)
    mc.region("g_leg_f", 70, 540, SKIN, rim=RIM)
    mc.region("g_tentacle", 50, 560, PALE, rim=SKIN)
    mc.region("g_torso", 320, 300, SKIN, rim=RIM, pattern="round")
    mc.paint("g_torso", 150, 90, 120, 110, PALE)               # the chest, facing right
    mc.region("g_hip", 260, 160, DARK, rim=RIM, pattern="round")
    mc.region("g_head", 200, 160, SKIN, rim=RIM, pattern="round")
    mc.paint("g_head", 120, 110, 60, 12, (40, 30, 44))           # the mouth
    mc.region("g_eye", 44, 30, EYE, pattern="round")
    mc.region("g_foot", 124, 44, FOOT, rim=RIM, pattern="round")


def make_puppet():
    p = mc.Puppet()
    p.node("move")
    p.node("giant", "move")
    p.layout("giant")["scale"] = [GIANT, GIANT, 1]
    p.node("hip", "giant", (0, -HIP_Y), "g_hip", (-130, -60), MID)
    p.node("body", "hip", (0, -80), "g_torso", (-160, -290), MID + 1)
    p.node("head", "body", (40, -300), "g_head", (-100, -150), MID + 2)
    p.node("left_eye", "head", (50, -70), "g_eye", (-22, -15), MID + 3)
    # The tentacle hangs from the front of the body; its tip is the point that touches the ground.
    p.node("l_tentacle", "body", (150, -80), "g_tentacle", (-25, -10), FRONT + 1)
    p.node("l_tentacle_top", "l_tentacle", (0, 550))
    # The stilt legs reach from inside the body to the soles; the body hides their tops.
    for side, x, img, prw in (("l", L_LEG_X, "g_leg", BACK), ("r", R_LEG_X, "g_leg_f", FRONT)):
        p.node(side + "_leg", "hip", (x, 0), img, (-32, -40), prw)
        p.node(side + "_foot", side + "_leg", (0, HIP_Y), "g_foot", (-50, -34), prw)
    p.node("l_foot_col", "l_foot", (0, -110))
    return p


def leg(*ks):
    """Keys of a leg's offset: (time, dx, dy)."""
    return [(t, (dx, dy), 0) for t, dx, dy in ks]


def make_clips(p):
    sway = lambda L: {"body": keys((0, 0), (L // 2, 2), (L, 0)), "l_tentacle": keys((0, 150), (L // 2, 140), (L, 150))}
    p.anim("stand", 80, sway(80))
    # The event pose: the left foot held high over the place 6.1 ahead, the tentacle raised.
    event1 = sway(120)
    event1["l_leg"] = leg((0, EVENT_DX, LIFT), (60, EVENT_DX, LIFT + 20), (120, EVENT_DX, LIFT))
    p.anim("event1", 120, event1)
    # The stamp from the waiting pose: the foot down on the event place at 121, then held.
    stamp = sway(150)
    stamp["l_leg"] = leg((0, EVENT_DX, LIFT), (105, EVENT_DX, LIFT - 30), (121, EVENT_DX, 0), (150, EVENT_DX, 0))
    p.anim("stanp_wait", 150, stamp)
    # The steps: a foot from high down by 15, held.
    for name, side in (("event3", "l_leg"), ("event4", "r_leg")):
        step = sway(60)
        step[side] = leg((0, 0, LIFT), (15, 0, 0), (60, 0, 0))
        p.anim(name, 60, step)
    # The stomp on the target: raised, down on 96, held, raised again by 200.
    a2 = sway(200)
    a2["l_leg"] = leg((0, L_STOMP_DX, LIFT), (80, L_STOMP_DX, LIFT - 20), (96, L_STOMP_DX, 0), (130, L_STOMP_DX, 0),
                      (200, L_STOMP_DX, LIFT))
    p.anim("attack2", 200, a2)
    # The stomps in place: down on 75 and held.
    for name, side in (("attack3", "r_leg"), ("attack4", "l_leg")):
        s = sway(100)
        s[side] = leg((0, 0, LIFT), (60, 0, LIFT - 20), (75, 0, 0), (100, 0, 0))
        p.anim(name, 100, s)
    # The tentacle: from raised down to the ground at 15, then its loop swaying there.
    p.anim("attack5", 40, {"l_tentacle": [(0, (0, 0), 150), (15, (0, 90), 0), (40, (0, 90), 0)]})
    p.anim("attack5_1", 60, {"l_tentacle": [(0, (0, 90), 0), (30, (0, 90), 8), (60, (0, 90), 0)]})
    # The eye: the head bowed to the ground, then its loop.
    p.anim("attack6", 40, {"head": keys((0, 0), (20, 25), (40, 25)), "body": keys((0, 0), (20, 10), (40, 10))})
    p.anim("attack6_1", 60, {"head": keys((0, 25), (30, 30), (60, 25)), "body": hold(60, 10)})
    # The single stomp: down on 75, held to 120, raised again by 200.
    a7 = sway(200)
    a7["l_leg"] = leg((0, L_STOMP_DX, LIFT), (60, L_STOMP_DX, LIFT - 20), (75, L_STOMP_DX, 0), (120, L_STOMP_DX, 0),
                      (200, L_STOMP_DX, LIFT))
    p.anim("attack7", 200, a7)


def shadow_child():
    # Hidden until a stomp shows it; the boss moves its height, its blob lies on the ground below.
    return {"name": "EventShadowProjector", "position": [0, 15, -0.01], "active": False,
            "components": [{"type": "CEventShadowProjector"}],
            "children": [{"name": "blob", "components": [{"type": "CMotGfx2", "data": "puppets/chara/shadow.json"}]}]}


ROWS = [("boss007", 3000)]


def save_rows():
    """Rows the table lacks are appended once, with the next ids: the order of the rows is the
    save format, so a row once written keeps its place."""
    path = os.path.join(CONTENT, "tables", "chara.json")
    rows = json.load(open(path, encoding="utf-8"))
    codes = {r["m_Code"] for r in rows}
    base = next(r for r in rows if r["m_Code"] == "boss001")
    for code, hp in ROWS:
        if code in codes:
            continue
        rows.append(dict(base, m_Code=code, m_ResCode="boss007", m_NameJP="ジャイアント", m_NameUS="Giant",
                         m_GaugeNameJP="ジャイアント", m_GaugeNameUS="Giant", m_GaugeNameSP="Giant",
                         m_GaugeNameGM="Giant", m_GaugeNameFR="Giant", m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss007.json")
    mc.write_png(os.path.join(OUT, "boss007.png"))
    mc.save_scene("boss007", [{"name": "boss007", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss007", "boss": True},
        {"type": "CMotGfx2", "data": "puppets/boss/boss007.json"}],
        "children": [shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
