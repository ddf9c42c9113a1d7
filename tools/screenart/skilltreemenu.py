#!/usr/bin/env python3
"""Writes the skill tree's content: the scene "skilltreemenu" (the overlay panels with the status,
the five policy brains, the button bar and the node buttons; the board's canvas with the drag
scroller, the scroll content, the node content, the node manager and its node template; the fixed
camera, the camera that draws the board's lines and the board's cursor marker), the panels'
animation controllers, the skill category icons and the English texts of the skill tree's strings.

    python3 tools/screenart/skilltreemenu.py [--out CONTENT_DIR] [--check]

The output is committed; a CTest check runs this with --check and fails when it differs."""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from hudart import (clip, copy_string_table, curve, disc, generator_main, image, layer, minus, obj,  # noqa: E402
                    patch_strings, polygon, rect, render, rt, star, text, union)
from pngrgba import write_png  # noqa: E402

SCENE = "skilltreemenu"
SORTING = 20  # above the on-screen controller (10), below the common dialog (50)
GOLD = (1, 0.85, 0.3, 1)
PALE = (0.7, 0.85, 1, 1)
PANEL = (0.04, 0.07, 0.12, 0.9)
# the panels that stand over the board are solid and take the touches there, so no node shows
# through them or is touched under them
SOLID = (0.04, 0.07, 0.12, 1)
BACKDROP = (0.03, 0.05, 0.1, 1)
LINE_LAYER = 11
STATUS_CODES = ["d", "e", "g", "h", "i", "j", "1", "2", "3", "5"]
# category colours of the nodes, for the icons
CATEGORY_RGB = [(1, 1, 1), (0.29, 0.47, 1), (0.29, 0.47, 1), (1, 0.27, 0.27), (0.29, 0.8, 0.29),
                (0.98, 0.94, 0.15), (0.98, 0.72, 0.15), (0.7, 0.29, 0.8)]


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def touch_image(color, sprite="hud_panel"):
    c = image(color, sprite)
    c["raycastTarget"] = True
    return c


def button(name, pos, size, label_name, color=(0.2, 0.45, 0.8, 1), anchor=(0.5, 0.5), scale=0.6):
    kids = [obj(label_name, [rt(stretch=True), text("", scale, align="center")])] if label_name else []
    return obj(name, [rt(pos, size, anchor), touch_image(color), {"type": "Button"}], kids)


def label(name, pos, size=(160, 28), scale=0.5, color=(1, 1, 1, 1), align="left", anchor=(0.5, 0.5)):
    return obj(name, [rt(pos, size, anchor), text("", scale, color, align)])


def panel(name, controller, kids, group=True, sorting=None):
    comps = [rt(stretch=True)]
    if controller:
        comps.append({"type": "Animator", "controller": controller})
    if group:
        comps.append({"type": "CanvasGroup"})
    return obj(name, comps, [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


# ---------------------------------------------------------------------------------------------
# Panels

def common():
    return panel("skill_common", "skilltree_common", [
        obj("title_bg", [rt((24, -20), (420, 50), (0, 1)), touch_image(SOLID, None)]),
        label("title", (40, -24), (400, 44), 0.8, GOLD, anchor=(0, 1))], group=False)


def status():
    x0 = 20
    kids = [obj("status_bg", [rt((x0, -84), (380, 560), (0, 1)), touch_image(SOLID, None)]),
            label("list_title_0", (x0 + 12, -92), (200, 28), 0.55, GOLD, anchor=(0, 1))]
    stats = ["lv", "next", "hp", "atk", "def", "tec", "luc", "min"]
    for i, s in enumerate(stats):
        y = -124 - 26 * i
        kids.append(label(s + "_text", (x0 + 16, y), (80, 26), 0.45, PALE, anchor=(0, 1)))
        kids.append(label(s + "_no_text", (x0 + 96, y), (90, 26), 0.45, align="right", anchor=(0, 1)))
        if i >= 2:
            kids.append(label(s + "_plus", (x0 + 190, y), (80, 26), 0.4, anchor=(0, 1)))
    for i in range(10):
        col, row = i % 2, i // 2
        x, y = x0 + 16 + 180 * col, -340 - 26 * row
        kids.append(obj("status_icon_%d" % i, [rt((x, y), (22, 22), (0, 1)), image((1, 1, 1, 1))]))
        kids.append(label("statue_no_text_%d" % i, (x + 26, y), (60, 24), 0.42, anchor=(0, 1)))
        kids.append(label("statue_plus_%d" % i, (x + 88, y), (70, 24), 0.38, anchor=(0, 1)))
    arrows = [button("Button_left", (x0 + 170, -482), (36, 30), "", anchor=(0, 1)),
              button("Button_right", (x0 + 290, -482), (36, 30), "", anchor=(0, 1)),
              button("Button_left2", (x0 + 170, -572), (36, 30), "", anchor=(0, 1)),
              button("Button_right2", (x0 + 330, -572), (36, 30), "", anchor=(0, 1))]
    for a, mark in zip(arrows, ["<", ">", "<", ">"]):
        a["children"] = [obj("mark", [rt(stretch=True), text(mark, 0.6, align="center")])]
    kids += [label("list_title_1", (x0 + 12, -484), (150, 28), 0.5, GOLD, anchor=(0, 1)),
             label("skill_slot_no0", (x0 + 216, -484), (60, 28), 0.6, align="center", anchor=(0, 1)),
             label("skill_slot_no1", (x0 + 250, -484), (10, 28), 0.5, anchor=(0, 1)),
             label("list_title_2", (x0 + 12, -518), (150, 28), 0.5, GOLD, anchor=(0, 1)),
             label("skill_capa_no0", (x0 + 170, -518), (60, 28), 0.6, align="right", anchor=(0, 1)),
             obj("capa_slash", [rt((x0 + 232, -518), (16, 28), (0, 1)), text("/", 0.6, align="center")]),
             label("skill_capa_no1", (x0 + 250, -518), (100, 28), 0.6, anchor=(0, 1)),
             label("list_title_3", (x0 + 12, -552), (360, 26), 0.45, GOLD, anchor=(0, 1)),
             label("skill_wap_left", (x0 + 12, -604), (60, 24), 0.42, PALE, anchor=(0, 1)),
             obj("skill_wap_left_icon", [rt((x0 + 64, -604), (22, 22), (0, 1)), image((1, 1, 1, 1))]),
             label("skill_wap_left_wep", (x0 + 90, -604), (100, 24), 0.42, anchor=(0, 1)),
             label("skill_wap_right", (x0 + 196, -604), (60, 24), 0.42, PALE, anchor=(0, 1)),
             obj("skill_wap_right_icon", [rt((x0 + 250, -604), (22, 22), (0, 1)), image((1, 1, 1, 1))]),
             label("skill_wap_right_wep", (x0 + 276, -604), (100, 24), 0.42, anchor=(0, 1)),
             obj("help_bg", [rt((-20, 70), (840, 64), (1, 0)), touch_image(SOLID, None)]),
             obj("info_text", [rt((-30, 70), (820, 64), (1, 0)), text("", 0.48, align="center")]),
             obj("info_text_skilltree", [rt((-30, 70), (820, 64), (1, 0)), text("", 0.48, align="center")]),
             obj("button_info_text", [rt((-30, 136), (820, 24), (1, 0)), text("", 0.4, PALE, "center")]),
             obj("status_2_base", [rt(stretch=True)], arrows)]
    return panel("skill_status", "skilltree_status", kids)


def mode():
    # the policy page stands on a backdrop over the whole view: the board is not shown behind it
    kids = [obj("mode_bg", [rt(stretch=True), touch_image(BACKDROP, None)])]
    for n in range(5):
        x = 470 + 150 * n - 640 + 120
        kids.append(obj("frame_add_%02d" % n, [rt((x, 40), (140, 190)), image(GOLD, "hud_panel")]))
        kids.append(obj("frame_blink_%02d" % n, [rt((x, 40), (140, 190)), image((1, 1, 1, 0.5), "hud_panel")]))
        kids.append(obj("brain_button_%02d" % n, [rt((x, 40), (128, 178)), touch_image((0.1, 0.2, 0.36, 1)),
                                                   {"type": "Button"}], [
            obj("brain", [rt((0, 24), (90, 90)), image((0.55, 0.7, 0.95, 1), "skill_brain")]),
            obj("brain_add_%02d" % n, [rt((0, 24), (90, 90)), image(GOLD, "skill_brain")]),
            obj("frame_text_%02d" % n, [rt((0, -56), (124, 40)), text("", 0.5, align="center")])]))
    return panel("skill_mode", "skilltree_mode", kids)


def button_bar():
    names = [("button_zoomin", "button_zoomin_text"), ("button_zoomout", "button_zoomout_text"),
             ("button_copy", "button_copy_text"), ("button_removelink", "button_removelink_text"),
             ("button_journal", "button_journal_text")]
    # a strip along the bottom under the buttons, so the board ends above them
    strip = obj("button_bg", [rt((0, 0), (0, 76), (0.5, 0)), touch_image(SOLID, None)])
    r = strip["components"][0]
    r["anchorMin"], r["anchorMax"], r["pivot"] = [0, 0], [1, 0], [0.5, 0]
    kids = [button(n, (430 + 130 * i, 16), (120, 44), t, anchor=(0, 0), scale=0.45) for i, (n, t) in enumerate(names)]
    kids.append(button("button_back", (-20, 16), (150, 44), "button_back_text", (0.45, 0.2, 0.2, 1), anchor=(1, 0)))
    # anchored at the bottom corners, the buttons sit by their left (right) bottom corner
    kids.insert(0, strip)
    for k in kids[1:]:
        r = k["components"][0]
        r["pivot"] = [r["anchorMin"][0], 0]
    return panel("skill_button", "skilltree_button", kids)


def node_button():
    names = ["button0", "button1", "button2", "button3"]
    # right of the status panel, below the middle of the view where the chosen node glides
    kids = [obj("node_button_bg", [rt((210, -150), (760, 170)), touch_image(SOLID, None)])]
    kids += [button(n, (-60 + 180 * i, -190), (170, 52), n + "_text", scale=0.55) for i, n in enumerate(names)]
    kids.append(obj("add_window", [rt((210, -110), (360, 44)), image((0.1, 0.16, 0.3, 1), "hud_panel")], [
        label("atk", (-150, 0), (80, 36), 0.5, PALE), label("atk_no", (-70, 0), (70, 36), 0.5),
        label("tec", (20, 0), (80, 36), 0.5, PALE), label("tec_no", (100, 0), (70, 36), 0.5)]))
    return panel("skill_node_button", "skilltree_node_button", kids)


def chip():
    kids = [obj("chip", [rt((0, 70), (260, 48)), image((0.98, 0.72, 0.15, 0.95), "hud_panel")], [
        obj("chip_text", [rt(stretch=True), text("NEW SKILL", 0.55, (0.1, 0.08, 0, 1), "center")])])]
    return panel("skill_chip_open", "skilltree_chip", kids, group=False)


def node_template():
    """A node: the frame ("node", coloured by the board), the category icon, the name, the link
    marker and the linked-boost count."""
    kids = [obj("node", [rt((0, 0), (206, 54)), image((1, 1, 1, 1), "hud_panel")]),
            obj("node_inner", [rt((0, 0), (196, 44)), image((0.05, 0.07, 0.12, 0.9), "hud_panel")]),
            obj("icon", [rt((-80, 0), (30, 30)), image((1, 1, 1, 1))]),
            obj("name", [rt((18, 0), (160, 40)), text("", 0.5, align="left")]),
            obj("link", [rt((96, 22), (20, 20)), image((0.9, 0.9, 0.9, 1), "skill_link")], active=False),
            obj("point_bg", [rt((96, -20), (34, 24)), image((0.9, 0.25, 0.25, 1), "hud_panel")], active=False),
            obj("point", [rt((96, -20), (34, 24)), text("", 0.42, align="center")], active=False)]
    return obj("node_template", [rt((0, 0), (230, 80)), touch_image((0, 0, 0, 0), None), {"type": "Button"},
                                 {"type": "CSkillTreeNode"}], kids, active=False)


def content():
    node_content = obj("nodeContent", [rt((0, 0), (0, 0)), {"type": "CanvasGroup"}])
    view_bg = image((0, 0, 0, 0))
    view_bg["raycastTarget"] = True
    view = obj("Scroll View", [rt(stretch=True), view_bg, {"type": "CPanuScroller", "mode": "spring"}], [
        obj("Viewport", [rt(stretch=True)], [
            obj("Content", [rt((0, 0), (0, 0))], [node_content])])])
    return panel("skill_content", None, [view])


def manager():
    """The board's node manager, beside the canvases so that it wakes with the scene (the board is
    built before its panel shows), with the node template it copies."""
    m = obj("CSkillTreeNodeManager", [{
        "type": "CSkillTreeNodeManager", "nodeTemplate": "CSkillTreeNodeManager/node_template",
        "skillTypeIconSprites": ["skill_icon_%d" % c for c in range(8)]}], [node_template()])
    m["layer"] = LINE_LAYER
    return m


def cameras():
    cam = obj("SkillTreeCamera", [
        {"type": "Camera", "main": True, "fieldOfView": 30, "nearClip": 0.3, "farClip": 1000, "depth": 0,
         "backgroundColor": [0.03, 0.05, 0.1, 1]},
        {"type": "AudioListener"},
        {"type": "CCamera"},
    ])
    cam["position"] = [0, 0, -30]
    lines = obj("LineCamera", [{"type": "Camera", "orthographic": True, "orthographicSize": 360, "nearClip": 0.1,
                                "farClip": 20000, "depth": 1, "clearMode": "depth",
                                "cullingMask": 1 << LINE_LAYER}])
    lines["position"] = [640, 360, -30]
    return [cam, lines]


def board_cursor():
    """The board's cursor marker (its puppet from tools/puppetart/skilltreecursor.py), drawn by the
    line camera; the screen places and scales it in the middle of the view."""
    c = obj("board_cursor", [{"type": "CMotGfx", "data": "puppets/skilltree/cursor.edit.json"},
                             {"type": "CSkillTreeCursor"}], active=False)
    c["layer"] = LINE_LAYER
    return c


def canvas(name, order, kids):
    return obj(name, [{"type": "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720], "match": 1.0}],
               kids)


def scene():
    root = obj(SCENE, [{"type": "CSkillTreeMenu",
                        "statusIconSprites": ["tex_icon_st_" + c for c in STATUS_CODES],
                        "weaponCategoryIconSprites": ["wpn_cat_%d" % t for t in range(12)]}],
               cameras() + [manager(), board_cursor(), canvas("canvas_world", SORTING, [content(), chip()]),
                            canvas("canvas_overlay", SORTING + 1,
                                   [mode(), common(), status(), button_bar(), node_button()])])
    return {"objects": [root]}


# ---------------------------------------------------------------------------------------------
# Animation controllers

def fade_clip(name, length, a0, a1, path="base"):
    return clip(name, length, [curve(path, "alpha", [[0, a0], [length, a1]])])


def panel_controller(prefix, extra_open2=False, wait=False):
    clips = [fade_clip(prefix + "_idle", 0.1, 0, 0), fade_clip(prefix + "_open", 0.25, 0, 1),
             fade_clip(prefix + "_close", 0.2, 1, 0)]
    states = [{"name": "idle", "clip": prefix + "_idle"}, {"name": "open", "clip": prefix + "_open"},
              {"name": "close", "clip": prefix + "_close"}]
    triggers = [("open", "open"), ("close", "close")]
    if extra_open2:
        clips.append(fade_clip(prefix + "_open2", 0.2, 0, 1))
        states.append({"name": "open2", "clip": prefix + "_open2"})
        triggers.append(("open2", "open2"))
    if wait:
        clips.append(fade_clip(prefix + "_wait", 0.1, 0, 0))
        states.append({"name": "wait", "clip": prefix + "_wait"})
        triggers.append(("wait", "wait"))
    return {"clips": clips, "layers": [layer("Base Layer", "idle", states, triggers)]}


def controllers():
    return {"skilltree_common": panel_controller("skilltree_common"),
            "skilltree_status": panel_controller("skilltree_status"),
            "skilltree_mode": panel_controller("skilltree_mode", extra_open2=True, wait=True),
            "skilltree_button": panel_controller("skilltree_button"),
            "skilltree_node_button": panel_controller("skilltree_node_button"),
            "skilltree_chip": panel_controller("skilltree_chip")}


# ---------------------------------------------------------------------------------------------
# Sprites

def tinted(w, h, shape, rgb):
    cov = render(w, h, shape)
    px = bytearray(w * h * 4)
    for j in range(h):
        k = 1.0 - 0.3 * j / h
        for i in range(w):
            o = (j * w + i) * 4
            px[o:o + 4] = bytes((int(rgb[0] * k * 255), int(rgb[1] * k * 255), int(rgb[2] * k * 255), cov[o + 3]))
    return px


def category_shape(c):
    ring = minus(disc(0, 0, 0.95), disc(0, 0, 0.75))
    marks = [rect(-0.3, -0.3, 0.3, 0.3),                                      # none
             polygon([(0, 0.6), (0.5, -0.1), (0.2, -0.1), (0.2, -0.6), (-0.2, -0.6), (-0.2, -0.1), (-0.5, -0.1)]),
             union(rect(-0.45, -0.12, 0.45, 0.12), rect(-0.12, -0.45, 0.12, 0.45)),  # base
             polygon([(-0.1, -0.6), (0.1, -0.6), (0.06, 0.6), (0, 0.68), (-0.06, 0.6)]),  # attack
             disc(0, 0, 0.4),                                                  # passive
             union(rect(-0.45, -0.1, 0.45, 0.1), rect(-0.1, -0.45, 0.1, 0.45)),  # status plus
             star(4, 0.6, 0.22),                                               # status boost
             polygon([(0, 0.6), (0.45, 0.35), (0.35, -0.3), (0, -0.6), (-0.35, -0.3), (-0.45, 0.35)])]  # resist
    return union(ring, marks[c])


def write_sprites(out):
    os.makedirs(out, exist_ok=True)
    for c in range(8):
        write_png(os.path.join(out, "skill_icon_%d.png" % c), 32, 32, tinted(32, 32, category_shape(c), CATEGORY_RGB[c]))
    brain = union(disc(-0.25, 0.1, 0.55), disc(0.25, 0.1, 0.55), disc(0, -0.25, 0.45))
    write_png(os.path.join(out, "skill_brain.png"), 64, 64, tinted(64, 64, minus(brain, rect(-0.03, -0.7, 0.03, 0.7)),
                                                                  (1, 1, 1)))
    link = union(minus(disc(-0.3, 0, 0.6), disc(-0.3, 0, 0.35)), minus(disc(0.3, 0, 0.6), disc(0.3, 0, 0.35)))
    write_png(os.path.join(out, "skill_link.png"), 24, 24, tinted(24, 24, link, (1, 1, 1)))


# ---------------------------------------------------------------------------------------------
# Strings

STRINGS = {
    133: "Weapon Set",
    134: "No.",
    140: "Balance: every stat grows evenly with each level.",
    141: "Attack: ATK and MIN grow fastest; HP grows less.",
    142: "Technique: TEC and LUC grow fastest; HP grows less.",
    143: "Defense: HP grows the most, and DEF keeps pace.",
    144: "Special: every stat grows slowly.",
    145: "Clear {0}.",
    146: "Clear one of: {0}.",
    147: "To learn:",
    148: "To level up:",
    149: "Condition unknown.",
    150: ", ",
    151: "Sword attacks",
    152: "Gun attacks",
    153: "Long sword attacks",
    154: "Bow attacks",
    155: "used",
    156: "Remove Link",
    157: "Remove this boost skill's link?",
    158: "Remove All Links",
    159: "Remove every link to this attack skill?",
    160: "Lv",
    390: "Skill Custom",
    391: "Choose a level policy here, and set skills on the skill tree.",
    392: "Level Policy",
    393: "The policy decides how your stats grow with each level.\nThe stats are rebuilt at once.",
    394: "Status",
    395: "The status panel shows the stats of the chosen policy and preset\nand the skill capacity they use.",
    396: "Boost Skills",
    397: "A boost skill raises the ATK or TEC of the attack skill it is linked to.",
    398: "Linking",
    399: "Switch a boost skill on to link it, then drag the board\nuntil the attack skill is under the line and tap it.",
    400: "Linked",
    401: "The attack skill now shows how many boosts feed it.",
    402: "Links per Preset",
    403: "Each preset keeps its own links.",
    404: "Removing Links",
    405: "Remove Link on the bar clears every link of this preset.",
    445: "Choose a level policy",
    446: "Drag to move, tap a skill",
    447: "Drag to move, Style for the level policy",
    448: "Choose a level policy",
    449: "Drag to move, tap a skill; the weapon set arrows change the link targets",
    450: "Drag to move, Style for the level policy; the weapon set arrows change the link targets",
    554: "Remove All Links",
    555: "Remove every link of this preset?",
    556: "Copy Preset",
    557: "Copy to which preset?",
    558: "Attack Skills",
    559: "Copy the attack skills?",
    560: "Boost Skills",
    561: "Copy the boost skills and their links?",
    562: "Other Skills",
    563: "Copy the other skills?",
    564: "Copy preset",
    565: "to",
    566: "preset",
    567: " will be copied.",
    568: "The attack skills",
    569: "the boost skills",
    570: "the other skills",
    571: "Every skill",
    572: ",",
    573: "Copied",
    574: "The preset was copied.",
    577: "Skill Presets",
    578: "The arrows beside the preset number switch between five presets.",
    799: "Skill Set",
    800: "Style",
    801: "Zoom Out",
    802: "Zoom In",
    803: "Copy",
}


def generate(out):
    write_sprites(os.path.join(out, "ui", "sprites"))
    write_json(os.path.join(out, "scenes", SCENE + ".json"), scene())
    for name, ctl in controllers().items():
        write_json(os.path.join(out, "ui", "anim", name + ".json"), ctl)
    patch_strings(copy_string_table(out), STRINGS)


if __name__ == "__main__":
    raise SystemExit(generator_main(generate, "screenart/skilltreemenu.py"))
