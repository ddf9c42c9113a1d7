#!/usr/bin/env python3
"""Builds the puppet of boss 009, the ridden beast: a long walker facing +x on four legs (the hind
legs "l_thigh" > "l_leg" > "l_foot" and the right ones under the rear "hip" with its armour
"hip2", the arms "l_arm" > "l_hand" and "r_arm" > "r_hand" under the front "body", their points
"l_hand_top" and "r_hand_top" at the claws), the head with its two horns "front_head" and
"back_head" (their points "front_head_top" and "back_head_top"), the tail "tail1" > "tail2", the
five mech mouths "bullet_0" .. "bullet_4" along its back, each turned the way its mech leaves, and
the two ride points "coll0" (on the shoulders) and "coll1" (on the rump) where its floors sit;
every clip its class plays (and "turn", which the core's turn plays), each a little past the latest tick its body reads ("shot1" runs past
180); its texture, its model scene (the boss mark, its finisher and the two floor children "coll0"
and "coll1") and the rows of its five codes, appended to the character table.

Writes content/puppets/boss/boss009.json and boss009.png and content/scenes/boss009.json, with the
puppet helpers of make_chara.py on a texture of its own. Standard library only.
"""
import json
import os

import make_chara as mc
from make_enemy001 import hold, keys

OUT = os.path.join(mc.HERE, "..", "..", "content", "puppets", "boss")
CONTENT = os.path.join(mc.HERE, "..", "..", "content")
TEX = "puppets/boss/boss009.png"

HIDE = (86, 98, 112)
DARK = (52, 58, 70)
BELLY = (150, 136, 110)
BONE = (210, 200, 170)
STEEL = (120, 130, 150)
GLOW = (250, 120, 60)

BACK, MID, FRONT = 1, 4, 7
# The figure drawn at this fraction of its layout: about 5.5 long, its back 3 over the ground.
S = 0.75


def sc(v):
    return tuple(round(x * S, 3) for x in v)


def region(name, w, h, fill, **kw):
    mc.region(name, round(w * S), round(h * S), fill, **kw)


def paint_at(name, x, y, w, h, rgb):
    mc.paint(name, round(x * S), round(y * S), round(w * S), round(h * S), rgb)


DESTROYATTACK1 = 97
DESTROYATTACK15 = 111
FINISHER = 23  # the finisher its field expects (placed at the origin there)


def paint():
    mc.TEX, mc.TEX_W, mc.TEX_H = TEX, 1024, 512
    mc.PIXELS[:] = [[(0, 0, 0, 0)] * 1024 for _ in range(512)]
    mc.REGIONS.clear()
    mc._shelf.update(x=0, y=0, h=0)
    region("c_torso", 440, 300, HIDE, pattern="round")
    paint_at("c_torso", 80, 190, 300, 90, BELLY)               # the belly
    region("c_hip", 340, 260, HIDE, pattern="round")
    region("c_plate", 300, 110, STEEL, pattern="round")
    region("c_head", 220, 170, HIDE, pattern="round")
    paint_at("c_head", 150, 50, 30, 20, GLOW)                  # the eye
    paint_at("c_head", 120, 120, 90, 14, (30, 28, 30))          # the mouth
    region("c_horn", 50, 120, BONE)
    region("c_arm", 100, 260, DARK)
    region("c_hand", 120, 220, HIDE)
    paint_at("c_hand", 20, 180, 80, 40, BONE)                  # the claws
    region("c_thigh", 120, 220, DARK)
    region("c_leg", 90, 210, HIDE)
    region("c_foot", 160, 60, (44, 46, 52))
    region("c_tail1", 240, 80, HIDE)
    region("c_tail2", 220, 56, DARK)
    region("c_tube", 40, 80, STEEL)


def make_puppet():
    p = mc.Puppet()
    node = lambda name, parent, pos=(0, 0), img=None, pivot=None, prw=0: p.node(
        name, parent, sc(pos), img, sc(pivot) if pivot else None, prw)
    p.node("move")
    p.node("y", "move")
    # The rear under the rump, the front body ahead of it.
    node("hip", "y", (-160, -520), "c_hip", (-170, -130), MID)
    node("hip2", "hip", (0, -110), "c_plate", (-150, -55), MID + 1)
    node("body", "hip", (300, -40), "c_torso", (-220, -160), MID + 1)
    node("head", "body", (260, -60), "c_head", (-60, -90), MID + 2)
    node("front_head", "head", (70, -80), "c_horn", (-25, -110), MID + 3)
    node("front_head_top", "front_head", (0, -100))
    node("back_head", "head", (-20, -90), "c_horn", (-25, -110), MID + 1)
    node("back_head_top", "back_head", (0, -100))
    # The mech mouths along the back, fanned from forward up to back over the rump.
    for i, x in enumerate((-160, -80, 0, 80, 160)):
        node("bullet_%d" % i, "body", (x - 120, -150), "c_tube", (-20, -70), BACK)
    # The ride points: the shoulders and the rump.
    node("coll0", "body", (-20, -165))
    node("coll1", "hip", (-40, -170))
    # The arms from the shoulders, the claws at the hand tops.
    for side, prw in (("l", BACK), ("r", FRONT)):
        node(side + "_arm", "body", (140, 60), "c_arm", (-50, -20), prw)
        node(side + "_hand", side + "_arm", (0, 240), "c_hand", (-60, -10), prw)
        node(side + "_hand_top", side + "_hand", (0, 200))
    for side, prw in (("l", BACK - 1), ("r", FRONT - 1)):
        node(side + "_thigh", "hip", (-40, 60), "c_thigh", (-60, -20), prw)
        node(side + "_leg", side + "_thigh", (0, 200), "c_leg", (-45, -10), prw)
        node(side + "_foot", side + "_leg", (10, 200), "c_foot", (-70, -20), prw)
    node("tail1", "hip", (-160, -40), "c_tail1", (-230, -40), BACK)
    node("tail2", "tail1", (-220, 0), "c_tail2", (-210, -28), BACK)
    return p


# The rest turn of each mech mouth (degrees from the facing): forward up to back over the rump.
BULLET_ROT = (60, 75, 90, 105, 120)


def bullets(L):
    return {"bullet_%d" % i: hold(L, r) for i, r in enumerate(BULLET_ROT)}


def pose(L, **tracks):
    out = bullets(L)
    out.update({k: v for k, v in tracks.items()})
    return out


def arms(lk, rk):
    return {"l_arm": keys(*lk), "r_arm": keys(*rk)}


def legs(L, a, phase=0.5):
    """A walking swing of the four legs over L ticks, the hind pair against the front."""
    h = L / 2
    sw = lambda s: [(0, (0, 0), s * a), (h, (0, 0), -s * a), (L, (0, 0), s * a)]
    return {"l_thigh": sw(1), "r_thigh": sw(-1), "l_arm": sw(-1), "r_arm": sw(1)}


def lift(L, t0, t1, d, y="hip"):
    """The rump (or another node) dropped d at t0 and back by t1."""
    return {y: [(0, (0, 0), 0), (t0, (0, d), 0), (t1, (0, 0), 0), (L, (0, 0), 0)]}


def make_clips(p):
    tail = lambda L: {"tail1": [(0, (0, 0), 0), (L / 2, (0, 0), 8), (L, (0, 0), 0)],
                      "tail2": [(0, (0, 0), 0), (L / 2, (0, 0), 12), (L, (0, 0), 0)]}
    # The stance breathes: the back rises and falls, which the riders ride.
    stand = pose(80, body=[(0, (0, 0), 0), (40, (0, -10), 2), (80, (0, 0), 0)],
                 hip=[(0, (0, 0), 0), (40, (0, -8), 0), (80, (0, 0), 0)])
    stand.update(tail(80))
    p.anim("stand", 80, stand)
    run = pose(40, **legs(40, 18))
    run.update(lift(40, 10, 20, -14))
    run.update(tail(40))
    p.anim("run_start", 20, pose(20, **legs(20, 10)))
    p.anim("run", 40, run)
    p.anim("run_end", 20, pose(20, **legs(20, 6)))
    p.anim("back", 40, pose(40, **legs(40, -12)))
    # The turn of the core's TURN (the AI's lever back): the root's yaw carries the facing round,
    # folded in at the clip's end.
    turn = pose(50, **legs(50, 10))
    turn["move"] = [(0, (0, 0), 0, 0), (50, (0, 0), 0, 180)]
    p.anim("turn", 50, turn)
    low = lambda L, d: pose(L, **lift(L, 4, L - 4, d))
    p.anim("sjump_takeon", 30, low(30, 60))
    p.anim("sjump_takeon2", 30, low(30, 50))
    p.anim("takeon", 30, low(30, 70))
    p.anim("jumpsit", 15, pose(15, hip=[(0, (0, 0), 0), (15, (0, 50), 0)]))
    p.anim("jumpsit2", 15, pose(15, hip=[(0, (0, 0), 0), (15, (0, 60), 0)]))
    p.anim("jump", 92, pose(92, **arms(((0, 30), (92, 40)), ((0, 30), (92, 40)))))
    p.anim("fall", 60, pose(60, **arms(((0, 40), (60, 50)), ((0, 40), (60, 50)))))
    # The break reaction: down on its belly at 80, up over "wakeup" with the stomp at 116.
    p.anim("damage", 130, pose(130, body=keys((0, 0), (40, -20), (80, 10), (130, 10)),
                               hip=[(0, (0, 0), 0), (80, (0, 150), 0), (130, (0, 150), 0)],
                               head=keys((0, 0), (40, -30), (80, 15), (130, 15))))
    p.anim("wakeup", 140, pose(140, hip=[(0, (0, 150), 0), (90, (0, 0), 0), (110, (0, -60), 0), (116, (0, 0), 0),
                                         (140, (0, 0), 0)],
                               body=keys((0, 10), (90, -20), (116, 5), (140, 0))))
    # The roar: head up from 40 to 70.
    roar = pose(90, head=keys((0, 0), (40, -35), (70, -35), (90, 0)), body=keys((0, 0), (40, -10), (70, -10), (90, 0)))
    p.anim("startup1", 90, roar)
    p.anim("startup2", 120, pose(120, body=keys((0, 0), (60, -6), (120, 0)), head=keys((0, 0), (60, -15), (120, 0))))
    # The combo: four claw blows, right 52, left 79, right 108, left 135.
    blows = {"r_arm": keys((0, 0), (40, -80), (52, 60), (70, 0), (100, -80), (108, 60), (125, 0), (160, 0)),
             "l_arm": keys((0, 0), (65, -80), (79, 60), (95, 0), (125, -80), (135, 60), (150, 0), (160, 0)),
             "body": keys((0, 0), (52, 8), (79, 8), (108, 8), (135, 8), (160, 0))}
    p.anim("attack1", 160, pose(160, **blows))
    # The hammer knuckle: raised by 54, the leap 64 to 91, the slam at 91.
    p.anim("attack2", 110, pose(110, r_arm=keys((0, 0), (54, -150), (85, 40), (110, 0)),
                                body=keys((0, 0), (54, -20), (91, 15), (110, 0)),
                                hip=[(0, (0, 0), 0), (54, (0, 40), 0), (70, (0, -90), 0), (91, (0, 0), 0),
                                     (110, (0, 0), 0)]))
    # The head attack: the right claw swept up over the back at 32.
    p.anim("attack3", 50, pose(50, r_arm=keys((0, 0), (25, 40), (32, -170), (50, 0)),
                               body=keys((0, 0), (32, -15), (50, 0))))
    # The stomp: up on the hind legs, down at 51.
    p.anim("attack4", 70, pose(70, body=keys((0, 0), (40, -30), (51, 5), (70, 0)),
                               **arms(((0, 0), (40, -60), (51, 10), (70, 0)), ((0, 0), (40, -60), (51, 10), (70, 0)))))
    # The back attack: the tail swung round at 40.
    p.anim("attack5", 60, pose(60, tail1=keys((0, 0), (30, -40), (40, 60), (60, 0)),
                               tail2=keys((0, 0), (30, -20), (40, 40), (60, 0)),
                               r_arm=keys((0, 0), (40, 120), (60, 0))))
    two = lambda: {"r_arm": keys((0, 0), (48, -90), (55, 50), (70, 0), (95, 0)),
                   "l_arm": keys((0, 0), (72, -90), (78, 50), (90, 0), (95, 0))}
    p.anim("upattack1", 95, pose(95, **two()))
    p.anim("downattack1", 95, pose(95, **two(), body=keys((0, 0), (55, 10), (78, 10), (95, 0))))
    # The laser: the left claw raised from 76, the beam at 180.
    p.anim("shot1", 200, pose(200, l_arm=keys((0, 0), (76, -90), (180, -90), (200, 0)),
                              body=keys((0, 0), (76, -8), (180, -8), (200, 0))))
    p.anim("shot2", 75, pose(75, body=keys((0, 0), (45, 12), (60, 12), (75, 0))))
    # The geyser line: the left claw down on the ground at 71.
    p.anim("shot3", 90, pose(90, l_arm=keys((0, 0), (60, -120), (71, 70), (90, 0)),
                             body=keys((0, 0), (60, -10), (71, 12), (90, 0))))
    p.anim("backstep", 45, pose(45, hip=[(0, (0, 0), 0), (5, (0, 40), 0), (15, (0, -60), 0), (30, (0, 0), 0),
                                         (45, (0, 0), 0)]))
    # The defeat: down on its side, the pieces off from 249, the last blast at 471.
    p.anim("destroydamage", 480, pose(480, body=keys((0, 0), (35, 10), (145, -15), (230, 20), (480, 20)),
                                      hip=[(0, (0, 0), 0), (145, (0, 60), 0), (230, (0, 160), 0),
                                           (480, (0, 160), 0)],
                                      head=keys((0, 0), (145, 20), (480, 20))))


# The five variants, the ids following the table's last.
ROWS = [("boss009a", 1600), ("boss009b", 1900), ("boss009c", 2200), ("boss009d", 2500), ("boss009e", 2800)]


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
        rows.append(dict(base, m_Code=code, m_ResCode="boss009", m_NameJP="ライドビースト", m_NameUS="Ridden Beast",
                         m_GaugeNameJP="ライドビースト", m_GaugeNameUS="Ridden Beast", m_GaugeNameSP="Ridden Beast",
                         m_GaugeNameGM="Ridden Beast", m_GaugeNameFR="Ridden Beast", m_Hp=hp, m_FirstAppMission=0,
                         m_Id=max(x["m_Id"] for x in rows) + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


def ride_child(name, y):
    """A floor on its back: a thin box on the floating-floor layer, moved to its node every frame."""
    return {"name": name, "layer": 23, "position": [0, y, 0],
            "components": [{"type": "BoxCollider", "size": [2.2, 0.2, 3]}, {"type": "CFieldFloatColl"}]}


def main():
    os.makedirs(OUT, exist_ok=True)
    paint()
    p = make_puppet()
    make_clips(p)
    mc.OUT = OUT
    p.save("boss009.json")
    mc.write_png(os.path.join(OUT, "boss009.png"))
    mc.save_scene("boss009", [{"name": "boss009", "layer": mc.CHARA_LAYER, "components": [
        {"type": "CChara_Boss009", "boss": True, "destroyAttack": DESTROYATTACK15 + FINISHER - 15},
        {"type": "CMotGfx2", "data": "puppets/boss/boss009.json"}],
        "children": [ride_child("coll0", 3.0), ride_child("coll1", 2.9), mc.shadow_child()]}])
    save_rows()


if __name__ == "__main__":
    main()
