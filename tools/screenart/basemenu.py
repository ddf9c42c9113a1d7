#!/usr/bin/env python3
"""Writes the base menu's content: the scene "basemenu" (the hub's four panels, its buttons and the
camera that pans over the field), the five field scenes "basemenu_field_01" to "05" (one field,
copied), the panels' animation controllers and the English texts of the hub's strings.

    python3 tools/screenart/basemenu.py [--out CONTENT_DIR] [--check]

The output is committed; a CTest check runs this with --check and fails when it differs."""
import argparse
import filecmp
import json
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
from hudart import T15, base_layer, clip, curve, image, layer, obj, patch_strings, rt, text  # noqa: E402

SORTING = 20  # above the on-screen controller (10), below the common dialog (50)
BLUE = (0.7, 0.85, 1, 1)
GOLD = (1, 0.85, 0.3, 1)
PANEL = (0.04, 0.07, 0.12, 0.82)

BUTTONS = ["button_mission", "button_weapon", "button_skill", "button_online", "button_system"]
DIGITS = ["hud_num_%d" % d for d in range(10)] + ["hud_num_dot", "hud_num_colon"]


def canvas(name, controller, content, order=SORTING):
    return obj(name, [{"type": "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720], "match": 1.0},
                      {"type": "Animator", "controller": controller}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], content)])


def tile(name, label, pos, size, color=(0.12, 0.3, 0.55, 0.92), active=True):
    return obj(name, [rt(pos, size), image(color, "hud_panel"), {"type": "Button"}],
               [obj(label, [rt((0, 0), (size[0] - 20, 40)), text("", 0.8, align="center")])], active=active)


def time_block():
    # the 13 characters of "hhh:mm:ss.ttt", num12 the leftmost
    cw = 22
    x0 = -cw * 13 / 2 + cw / 2
    digits = [obj("num%d" % (12 - i), [rt((x0 + cw * i, -26), (cw - 2, 32)), image((1, 1, 1, 1), "hud_num_0")])
              for i in range(13)]
    return obj("time_base", [rt((0, 250), (360, 96), (0.5, 0.5))], [
        obj("time_panel", [rt(stretch=True), image(PANEL, "hud_panel")]),
        obj("time_obj", [rt((-150, 22), (28, 28)), image((1, 1, 1, 1), "hud_st_08")]),
        obj("time_sub_text", [rt((14, 22), (280, 28)), text("", 0.5, BLUE, "left")]),
        obj("time_text", [rt((0, 46), (340, 24)), text("", 0.42, BLUE, "center")]),
    ] + digits)


def main_panel():
    left = -360
    return [
        obj("gra_base_main", [rt((left, -10), (520, 300)), image((1, 1, 1, 0.55), "hud_panel")]),
        tile("button_mission", "title_text_0", (left, 50), (480, 110), (0.15, 0.38, 0.7, 0.95)),
        tile("button_weapon", "title_text_1", (left, -80), (480, 100)),
        tile("button_skill", "title_text_2", (200, 0), (300, 230)),
        tile("button_online", "title_text_ONLINE", (470, 150), (160, 60), active=False),
        tile("button_system", "title_text_3", (470, 0), (180, 230), (0.2, 0.25, 0.35, 0.92)),
        time_block(),
        obj("money", [rt((-24, -24), (360, 44), (1, 1)), image(PANEL, "hud_panel")], [
            obj("en_label", [rt((12, 0), (60, 40), (0, 0.5)), text("EN", 0.55, GOLD)]),
            obj("en_text", [rt((-12, 0), (260, 40), (1, 0.5)), text("000000000", 0.75, align="right")]),
        ]),
        obj("button_journal", [rt((24, 24), (220, 60), (0, 0)), image((0.2, 0.45, 0.5, 0.95), "hud_panel"),
                               {"type": "Button"}],
            [obj("button_journal_text", [rt(stretch=True), text("", 0.65, align="center")])]),
        obj("button_info_text", [rt((-24, 30), (500, 30), (1, 0)), text("", 0.45, align="right")]),
        obj("help_text", [rt((0, -300), (900, 36)), text("", 0.55, align="center")]),
    ]


def ongoing_panel():
    return [obj("ongoing", [rt((0, 250), (420, 96)), image((0.35, 0.06, 0.06, 0.85), "hud_panel")], [
        obj("time_sub_text", [rt((0, 18), (400, 36)), text("", 0.8, (1, 0.45, 0.35, 1), "center")]),
        obj("time_text", [rt((0, -20), (400, 28)), text("", 0.45, align="center")]),
    ])]


def rebellious_panel():
    return [
        obj("alarm_shade", [rt(stretch=True), image((0.5, 0, 0, 0.35))]),
        obj("alarm", [rt((0, 40), (1280, 200)), image((0.45, 0.02, 0.02, 0.9))], [
            obj("localize_text", [rt((0, 30), (1200, 80)), text("", 1.6, (1, 0.9, 0.85, 1), "center")]),
            obj("ele_text", [rt((0, -50), (1200, 40)), text("", 0.6, (1, 0.75, 0.7, 1), "center")]),
        ]),
    ]


def story_panel():
    return [obj("text", [rt((0, 0), (1000, 400)), text("", 0.7, align="center")])]


def camera():
    # the hub's own camera; the menu pans it between x 5 and 10
    cam = obj("BaseMenuCamera", [
        {"type": "Camera", "main": True, "fieldOfView": 11.4, "nearClip": 0.3, "farClip": 300, "depth": 0,
         "backgroundColor": [0, 0, 0, 1]},
        {"type": "AudioListener"},
        {"type": "AudioReverbZone", "preset": "Off"},
        {"type": "Blur", "blurSize": 1.0, "iterations": 1},
        {"type": "CMonoFilter"},
        {"type": "CCamera"},
    ])
    cam["position"] = [5, 4, -50]
    return cam


def scene():
    menu = {"type": "CBaseMenu", "buttons": BUTTONS, "journalButton": "button_journal",
            "backdropImage": "gra_base_main", "backdropSprite": "hud_panel", "digitSprites": DIGITS}
    root = obj("basemenu", [{"type": "CanvasGroup"}, menu], [
        canvas("base_main", "basemenu_main", main_panel()),
        canvas("base_Ongoing", "basemenu_ongoing", ongoing_panel()),
        canvas("base_rebellious", "basemenu_rebellious", rebellious_panel(), SORTING + 1),
        canvas("base_story", "basemenu_story", story_panel(), SORTING + 2),
    ])
    return {"objects": [root, camera()]}


def box(name, pos, size):
    return {"name": name, "layer": 8, "position": list(pos), "components": [{"type": "BoxCollider", "size": list(size)}]}


def field():
    # a hangar seen from the front: floor, back wall, pillars, a gantry and crates
    blocks = [box("Floor", (7.5, -0.5, 10), (60, 1, 40)),
              box("BackWall", (7.5, 6, 22), (60, 14, 1)),
              box("Gantry", (7.5, 7.5, 14), (40, 0.6, 2))]
    for i, x in enumerate((-6, 2, 10, 18)):
        blocks.append(box("Pillar%d" % i, (x, 3.5, 15), (0.8, 7, 0.8)))
    for i, (x, z, s) in enumerate(((0, 6, 1.6), (1.8, 5, 1.0), (12.5, 8, 2.2), (15, 4, 1.2), (8, 12, 3))):
        blocks.append(box("Crate%d" % i, (x, s / 2, z), (s, s, s)))
    return {"objects": [{"name": "field", "components": [{"type": "CFieldBlockView", "color": [0.55, 0.6, 0.62, 1]}],
                         "children": blocks}]}


def controllers():
    out = {}
    clips, base = base_layer("basemenu_main", loop=False, length_open=T15 * 2)
    out["basemenu_main"] = {"clips": clips, "layers": [base]}
    clips, base = base_layer("basemenu_ongoing")
    # the ongoing panel breathes while it waits
    clips[-1] = clip("basemenu_ongoing_loop", 1.6, [curve("base", "alpha", [[0, 1], [0.8, 0.55], [1.6, 1]])], loop=True)
    out["basemenu_ongoing"] = {"clips": clips, "layers": [base]}
    clips, base = base_layer("basemenu_rebellious", loop=False, length_open=T15)
    out["basemenu_rebellious"] = {"clips": clips, "layers": [base]}
    out["basemenu_story"] = {"clips": [clip("basemenu_story_idle", T15, [])],
                             "layers": [layer("Base Layer", "idle", [{"name": "idle", "clip": "basemenu_story_idle"}],
                                              [])]}
    return out


# English texts of the hub's strings (a written text is left alone).
STRINGS = {
    352: "Walking Tour",
    353: "All story missions are cleared.\nFree missions stay open for you to play.",
    354: "New Weapons",
    355: "New weapons can be built.\nOpen Weapon Construction to see them.",
    356: "The Base",
    357: "From the base you choose missions,\nbuild weapons and set skills.",
    358: "Counter-Attack",
    359: "The enemy is preparing a counter-attack.\nThe clock shows the time left.",
    360: "Counter-Attack Clock",
    361: "The clock runs only while you are at the base.",
    362: "When the Clock Runs Out",
    363: "The counter-attack mission then starts at once.",
    406: "New Weapon Types",
    407: "Clearing missions unlocks new weapon types.",
    408: "Building Weapons",
    409: "Build them from materials in Weapon Construction.",
    410: "Dual Swords",
    411: "Sword mastery lets you wield a sword in each hand.",
    412: "Dual Sword Sets",
    413: "Equip two swords to fight with both.",
    414: "Dual Guns",
    415: "Gun mastery lets you fire a gun in each hand.",
    416: "Dual Gun Sets",
    417: "Equip two guns to fight with both.",
    418: "Prepare for Battle",
    419: "The counter-attack is less than a minute away.",
    420: "Get Ready",
    421: "Equip your best weapons now.",
    422: "Counter-Attack Imminent",
    423: "Choosing a mission now starts the counter-attack.",
    451: "Tap an item",
    598: "Free Missions Cleared",
    599: "Every free mission is cleared.\nThe endless waves await.",
    620: "Shuriken",
    621: "A new weapon type, the shuriken, is ready.",
    622: "Shuriken Sets",
    623: "Equip shuriken in Weapon Construction.",
    676: "COUNTER-ATTACK",
    680: "Enemy forces are closing in on the base",
    700: "until the enemy counter-attack",
    703: "The enemy counter-attack has begun",
}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def generate(out):
    write_json(os.path.join(out, "scenes", "basemenu.json"), scene())
    for n in range(1, 6):
        write_json(os.path.join(out, "scenes", "basemenu_field_%02d.json" % n), field())
    for name, ctl in controllers().items():
        write_json(os.path.join(out, "ui", "anim", name + ".json"), ctl)
    strings = os.path.join(out, "tables", "string.json")
    committed = os.path.join(ROOT, "content", "tables", "string.json")
    if os.path.abspath(strings) != os.path.abspath(committed):
        os.makedirs(os.path.dirname(strings), exist_ok=True)
        open(strings, "w", encoding="utf-8").write(open(committed, encoding="utf-8").read())
    patch_strings(strings, STRINGS)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "content"))
    ap.add_argument("--check", action="store_true",
                    help="write into a scratch folder and fail when the committed files differ")
    args = ap.parse_args()
    if not args.check:
        generate(args.out)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        generate(tmp)
        stale = []
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), tmp)
                committed = os.path.join(ROOT, "content", rel)
                if not os.path.exists(committed) or not filecmp.cmp(os.path.join(tmp, rel), committed, shallow=False):
                    stale.append(rel)
        for rel in sorted(stale):
            print("basemenu: content/%s differs from what tools/screenart/basemenu.py writes" % rel)
        return 1 if stale else 0


if __name__ == "__main__":
    raise SystemExit(main())
