#!/usr/bin/env python3
"""Writes the mission select's content: the scene "missionselectmenu" (world map with the eight
battle-line icons, their lines, new marks, zone points and cursor; the list and detail panel with
its difficulty drop-down; the row template and the five zone templates), its animation
controllers, its sprites and the English texts of its strings.

    python3 tools/screenart/missionselectmenu.py [--check]

The output is committed; --check writes into a scratch folder and fails when the committed files
differ (a CTest runs it)."""
import argparse
import filecmp
import json
import math
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
from pngrgba import write_png  # noqa: E402
from hudart import (T10, T15, base_layer, clip, curve, disc, image, layer, minus, obj, polygon,  # noqa: E402
                    rect, render, rounded_rect, rt, star, text, union)

SCENE = "missionselectmenu"
MAP_W, MAP_H = 1920, 1200  # the map's scroll content; the screen is 1280 x 720
# Where each battle line sits on the map (from the top-left), so that the line's scroll position
# shows it: NY, WI, DUNGEON, DETH, CA, AK, NEST, ARIZ.
ICONS = [(1500, 800), (1700, 600), (1150, 1000), (1620, 1080), (1000, 600), (500, 350), (250, 560), (800, 1060)]
# Zone points by number; the zone-point table names 0, 3 and 7. Each lies near its battle line's
# icon, where the map shows it when the line is chosen: clear of the header (the map's top 96 as
# the line's scroll places it) and of the mission list on the left.
ZONE_POINTS = {0: (1380, 720), 3: (1640, 690), 7: (1240, 900), 12: (560, 430)}
ZONE_SIZES = [("s", 70), ("m", 100), ("l", 140), ("xs", 48), ("xl", 190)]
GOLD = (1, 0.85, 0.3, 1)
PALE = (0.7, 0.85, 1, 1)
PANEL = (0.04, 0.07, 0.12, 0.88)
SOLID = (0.04, 0.07, 0.12, 0.97)


# ---------------------------------------------------------------------------------------------
# Sprites

def map_picture(w=384, h=240):
    """Sea, a few land masses and a grid, in colour."""
    # a land mass under each battle line, and two more
    sizes = [(0.10, 0.09), (0.08, 0.10), (0.11, 0.07), (0.07, 0.06), (0.12, 0.11), (0.13, 0.10), (0.07, 0.12),
             (0.09, 0.06)]
    lands = [(x / MAP_W, y / MAP_H, rx, ry) for (x, y), (rx, ry) in zip(ICONS, sizes)]
    lands += [(0.62, 0.15, 0.10, 0.07), (0.10, 0.90, 0.08, 0.06)]
    px = bytearray(w * h * 4)
    for j in range(h):
        for i in range(w):
            u, v = i / w, j / h
            land = 0.0
            for cx, cy, rx, ry in lands:
                d = ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2
                wobble = 0.12 * math.sin(u * 40 + v * 23) * math.cos(v * 31 - u * 7)
                land = max(land, 1.0 - (d + wobble))
            if land > 0.0:
                k = min(1.0, land * 3)
                r, g, b = 0.16 + 0.10 * k, 0.24 + 0.14 * k, 0.20 + 0.04 * k
            else:
                r, g, b = 0.04, 0.09 + 0.05 * v, 0.18 + 0.08 * v
            if (i % 32 == 0) or (j % 32 == 0):
                r, g, b = r + 0.05, g + 0.08, b + 0.10
            o = (j * w + i) * 4
            px[o:o + 4] = bytes((int(min(1, r) * 255), int(min(1, g) * 255), int(min(1, b) * 255), 255))
    return px


def ring(r0, r1):
    return minus(disc(0, 0, r1), disc(0, 0, r0))


def write_sprites(out):
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "msn_map.png"), 384, 240, map_picture())
    hexagon = polygon([(math.cos(math.pi / 6 + k * math.pi / 3) * 0.9, math.sin(math.pi / 6 + k * math.pi / 3) * 0.9)
                       for k in range(6)])
    write_png(os.path.join(out, "msn_icon.png"), 64, 64, render(64, 64, minus(hexagon, disc(0, 0, 0.55))))
    write_png(os.path.join(out, "msn_icon_mark.png"), 32, 32,
              render(32, 32, union(disc(0, 0, 0.35), rect(-0.08, -0.9, 0.08, 0.9), rect(-0.9, -0.08, 0.9, 0.08))))
    write_png(os.path.join(out, "msn_cursor.png"), 96, 96,
              render(96, 96, minus(ring(0.78, 0.95), union(rect(-0.2, -1, 0.2, 1), rect(-1, -0.2, 1, 0.2)))))
    write_png(os.path.join(out, "msn_zone.png"), 64, 64,
              render(64, 64, lambda x, y: max(0.0, 1.0 - abs(math.hypot(x, y) - 0.7) * 5) + 0.25 * disc(0, 0, 0.7)(x, y)))
    write_png(os.path.join(out, "msn_new.png"), 48, 24, render(48, 24, rounded_rect(0.95, 0.4, 0.3)))
    write_png(os.path.join(out, "msn_main.png"), 24, 24, render(24, 24, star(5, 0.95, 0.4)))
    box = minus(rect(-0.8, -0.8, 0.8, 0.8), rect(-0.6, -0.6, 0.6, 0.6))
    tick = polygon([(-0.55, 0.05), (-0.2, -0.35), (0.6, 0.55), (0.45, 0.7), (-0.2, -0.05), (-0.4, 0.2)])
    write_png(os.path.join(out, "msn_check_off.png"), 24, 24, render(24, 24, box))
    write_png(os.path.join(out, "msn_check_on.png"), 24, 24, render(24, 24, union(box, tick)))
    write_png(os.path.join(out, "msn_rank_none.png"), 32, 32, render(32, 32, rect(-0.6, -0.12, 0.6, 0.12)))


# ---------------------------------------------------------------------------------------------
# Animation controllers. Clip times are seconds.

def controllers():
    out = {}
    clips, base = base_layer("msnsel", loop=False)
    new_path = "base/Scroll View/Viewport/Content/mission_select_map/new_base"
    clips += [clip("msnsel_new_idle", T10, []),
              clip("msnsel_newopen", T15, [curve(new_path, "scale", [[0, [1.6, 1.6, 1]], [T15, [1, 1, 1]]]),
                                           curve(new_path, "alpha", [[0, 0], [T15, 1]])])]
    out["msn_select"] = {"clips": clips, "layers": [
        base, layer("New", "idle", [{"name": "idle", "clip": "msnsel_new_idle"},
                                    {"name": "newopen", "clip": "msnsel_newopen"}], [("newopen", "newopen")])]}
    clips, base = base_layer("msndet", loop=False)
    out["msn_detail"] = {"clips": clips, "layers": [base]}
    out["msn_cursor"] = {"clips": [
        clip("msncur_open", T15, [curve("base", "scale", [[0, [1.8, 1.8, 1]], [T15, [1, 1, 1]]]),
                                  curve("base", "alpha", [[0, 0], [T15, 1]])]),
        clip("msncur_loop", 1.0, [curve("base", "scale", [[0, [1, 1, 1]], [0.5, [1.12, 1.12, 1]], [1.0, [1, 1, 1]]])],
             loop=True)],
        "layers": [layer("Base Layer", "loop", [{"name": "open", "clip": "msncur_open", "next": "loop"},
                                                {"name": "loop", "clip": "msncur_loop"}], [("open", "open")])]}
    out["msn_zone"] = {"clips": [
        clip("msnzone_idle", T10, [curve("base", "alpha", [[0, 0]])]),
        clip("msnzone_open", 0.5, [curve("base", "scale", [[0, [0.2, 0.2, 1]], [0.5, [1, 1, 1]]]),
                                   curve("base", "alpha", [[0, 0], [0.5, 1]])]),
        clip("msnzone_loop", 1.5, [curve("base", "alpha", [[0, 1], [0.75, 0.45], [1.5, 1]])], loop=True)],
        "layers": [layer("Base Layer", "idle", [{"name": "idle", "clip": "msnzone_idle"},
                                                {"name": "open", "clip": "msnzone_open", "next": "loop"},
                                                {"name": "loop", "clip": "msnzone_loop"}], [("open", "open")])]}
    return out


# ---------------------------------------------------------------------------------------------
# The scene

TL = (0, 1)


def at(x, y, w, h, anchor=TL):
    """A rectangle placed from the top-left of its parent (x right, y down)."""
    return rt((x, -y), (w, h), anchor)


def label(name, x, y, w, h, s="", scale=0.55, color=(1, 1, 1, 1), align="left", active=True):
    return obj(name, [at(x, y, w, h), text(s, scale, color, align)], active=active)


def touch_image(color, sprite=None):
    c = image(color, sprite)
    c["raycastTarget"] = True
    return c


def button(name, x, y, w, h, label_name, color=(0.2, 0.45, 0.8, 1), anchor=TL):
    return obj(name, [at(x, y, w, h, anchor), touch_image(color, "hud_panel"), {"type": "Button"}],
               [obj(label_name, [rt(stretch=True), text("", 0.6, align="center")])])


def map_content():
    icons, marks, lines = [], [], []
    for n, (x, y) in enumerate(ICONS):
        icons.append(obj("map_icon_%02d" % n, [at(x - 40, y - 40, 80, 80), touch_image((0.35, 0.8, 1, 1), "msn_icon"),
                                               {"type": "Button"}],
                         [obj("icon_image_%02d" % n, [rt((0, 0), (34, 34)), image((1, 0.95, 0.7, 1), "msn_icon_mark")]),
                          obj("icon_label", [rt((0, -52), (160, 24)), text("%d" % (n + 1), 0.5, PALE, "center")])]))
        marks.append(obj("new_%02d" % n, [at(x + 36, y - 84, 56, 26), image((1, 0.3, 0.25, 1), "msn_new")],
                         [obj("new_text", [rt(stretch=True), text("", 0.42, align="center")])]))
    for n in range(1, len(ICONS)):
        (x0, y0), (x1, y1) = ICONS[n - 1], ICONS[n]
        length = math.hypot(x1 - x0, y1 - y0)
        angle = -math.degrees(math.atan2(y1 - y0, x1 - x0))
        line = obj("map_line_%02d" % n, [rt(((x0 + x1) / 2, -(y0 + y1) / 2), (length - 70, 5), TL, (0.5, 0.5)),
                                         image((0.45, 0.75, 1, 0.55))])
        line["rotation"] = [0, 0, round(angle, 4)]
        lines.append(line)
    points = [obj("zone_point%d" % no, [at(x, y, 0, 0)]) for no, (x, y) in sorted(ZONE_POINTS.items())]
    mp = obj("mission_select_map", [rt(stretch=True)],
             [obj("map_bg", [rt(stretch=True), image((1, 1, 1, 1), "msn_map")]),
              obj("zone_point_base", [rt(stretch=True)], points)] + lines + icons +
             [obj("new_base", [rt(stretch=True), {"type": "CanvasGroup"}], marks)])
    # centred on its pivot: the screen puts it where the chosen icon is
    cursor = obj("mission_cursor", [rt((0, 0), (120, 120), TL, (0.5, 0.5)),
                                    {"type": "Animator", "controller": "msn_cursor"}],
                 [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}, image((1, 0.85, 0.3, 1), "msn_cursor")])])
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
               "anchoredPosition": [0, 0], "size": [MAP_W, MAP_H]}
    return obj("Scroll View", [rt(stretch=True), touch_image((0, 0, 0, 0)),
                               {"type": "ScrollRect", "horizontal": True, "vertical": True}],
               [obj("Viewport", [rt(stretch=True)], [obj("Content", [content], [mp, cursor])])])


def map_panel():
    header = [
        obj("header", [at(0, 0, 1280, 96), image(PANEL)]),
        label("title", 24, 8, 400, 40, scale=0.9),
        label("mission_title_01", 24, 52, 160, 32, scale=0.5, color=PALE),
        label("mission_title_text", 140, 50, 420, 36, scale=0.7, color=GOLD),
        label("mission_title_02", 600, 52, 200, 32, scale=0.5, color=PALE),
        label("late_no", 780, 50, 140, 36, scale=0.7, color=GOLD),
        button("button_back", 1060, 630, 190, 64, "button_back_text", (0.45, 0.2, 0.2, 1)),
        button("button_journal", 850, 630, 190, 64, "button_journal_text"),
        label("help_text", 24, 660, 700, 30, scale=0.5),
        label("button_info_text", 24, 690, 700, 26, scale=0.45, color=PALE),
    ]
    return obj("mission_select", [rt(stretch=True), {"type": "CanvasGroup"},
                                   {"type": "Animator", "controller": "msn_select"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [map_content()] + header)])


def dropdown(x, y):
    options = ["Easy", "Normal", "Hard"]
    item = obj("item", [at(0, 0, 220, 44), touch_image((0.15, 0.3, 0.55, 1), "hud_panel"), {"type": "Button"}],
               [obj("item_label", [rt(stretch=True), text("", 0.55, align="center")])], active=False)
    # opens upward: the drop-down sits at the bottom of the panel
    lst = obj("list", [at(0, -(44 * len(options) + 4), 220, 44 * len(options)),
                       image((0.05, 0.08, 0.14, 0.95), "hud_panel")], [item],
              active=False)
    return obj("mode_dropdown", [at(x, y, 220, 44), touch_image((0.2, 0.35, 0.6, 1), "hud_panel"),
                                 {"type": "Dropdown", "options": options, "value": 1}],
               [obj("label", [rt(stretch=True), text("", 0.55, align="center")]),
                obj("arrow", [rt((-14, 0), (24, 40), (1, 0.5)), text("v", 0.5, align="center")]), lst])


# The list and detail panels open below the screen's header (its title and location row end at
# 56), which stays in sight above them.
TOP = 56


def detail_panel():
    lx, dx = 40, 560
    kids = [
        obj("shade", [at(0, TOP, 1280, 720 - TOP), touch_image((0, 0, 0, 0.8))]),
        obj("list_panel", [at(lx - 16, 24, 500, 620 - TOP + 40), image(SOLID)]),
        obj("detail_panel", [at(dx - 16, 24, 712, 620 - TOP + 40), image(SOLID)]),
        label("location_title_00", lx, 36, 200, 28, scale=0.5, color=PALE),
        label("location_text_00", lx + 130, 34, 330, 32, scale=0.65, color=GOLD),
        label("mission_list_title", lx, 74, 300, 28, scale=0.5, color=PALE),
        obj("Scroll View", [at(lx - 4, 108, 476, 8 * 50), touch_image((0, 0, 0, 0.25)),
                            {"type": "ScrollRect", "vertical": True, "horizontal": False},
                            {"type": "PanuScrollList", "dir": "vertical", "visibleCountMax": 8}],
            [obj("Viewport", [rt(stretch=True)], [obj("Content", [{
                "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                "anchoredPosition": [0, 0], "size": [0, 0]}])])]),
        label("derail_title", dx, 36, 200, 28, scale=0.5, color=PALE),
        label("detail_title_00", dx, 66, 160, 30, scale=0.55, color=GOLD),
        label("detail_title_text_00", dx + 110, 64, 560, 34, scale=0.7),
        label("detail_title_01", dx, 104, 160, 28, scale=0.5, color=PALE),
        label("target_text_00", dx + 150, 104, 520, 28, scale=0.5),
        label("detail_title_02", dx, 136, 160, 28, scale=0.5, color=PALE),
        label("difficulty_text_00", dx + 150, 136, 180, 28, scale=0.5),
        label("detail_title_03", dx + 350, 136, 140, 28, scale=0.5, color=PALE),
        label("continue_text_00", dx + 500, 136, 80, 28, scale=0.5),
        label("detail_title_04", dx, 172, 200, 28, scale=0.5, color=PALE),
        obj("detail_line_01_0", [at(dx, 200, 660, 2), image((0.45, 0.75, 1, 0.8))]),
    ]
    for line in range(2):
        y = 208 + 32 * line
        kids.append(label("skillbonus_text_%02d" % (line * 2), dx, y, 250, 28, scale=0.45))
        kids.append(label("skillbonus_text_%02d" % (line * 2 + 1), dx + 250, y, 290, 28, scale=0.45))
        for k in range(4):
            kids.append(obj("skill_check_%02d" % (line * 4 + k), [at(dx + 550 + 28 * k, y + 2, 24, 24),
                                                                 image((1, 1, 1, 1), "msn_check_off")]))
    kids += [
        label("detail_title_05", dx, 276, 200, 28, scale=0.5, color=PALE),
        label("bonus_text_00", dx + 150, 276, 520, 26, scale=0.45),
        label("bonus_text_01", dx + 150, 302, 520, 26, scale=0.45),
        label("bonus_text_02", dx + 150, 328, 520, 26, scale=0.45),
        label("detail_title_06", dx, 362, 200, 28, scale=0.5, color=PALE),
        obj("summary_text_00", [at(dx, 392, 660, 80), text("", 0.45, valign="top")]),
        label("detail_title_07", dx, 480, 200, 28, scale=0.5, color=PALE),
        label("score_text_00", dx + 150, 476, 260, 34, scale=0.7, color=GOLD),
        label("detail_title_08", dx + 400, 480, 160, 28, scale=0.5, color=PALE),
        obj("rank_image", [at(dx + 560, 466, 48, 52), image((1, 0.85, 0.3, 1), "msn_rank_none")]),
        button("button_back", dx, 560, 200, 64, "button_back_text", (0.45, 0.2, 0.2, 1)),
        button("button_ok", dx + 460, 560, 200, 64, "button_ok_text"),
        label("help_text", lx, 660, 700, 30, scale=0.5),
        label("button_info_text", lx, 690, 700, 26, scale=0.45, color=PALE),
        # last, so its open list lies over the panel
        dropdown(dx + 230, 560),
    ]
    for k in kids[1:]:
        if k["name"] in ("help_text", "button_info_text"):
            continue
        k["components"][0]["anchoredPosition"][1] -= TOP
    return obj("mission_detail", [rt(stretch=True), {"type": "CanvasGroup"},
                                   {"type": "Animator", "controller": "msn_detail"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


def templates():
    row = obj("row_mission", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "anchoredPosition": [0, 0], "size": [-12, 46]},
                              touch_image((0.12, 0.22, 0.38, 1), "hud_panel"), {"type": "Button"},
                              {"type": "CMissionSelectMenu_ScrollListItem_Mission", "scrollSize": 50}],
              [obj("main_icon", [rt((16, 0), (22, 22), (0, 0.5)), image(GOLD, "msn_main")]),
               obj("name_text", [rt((36, 0), (320, 40), (0, 0.5), (0, 0.5)), text("", 0.55)]),
               obj("new_text", [rt((-70, 0), (56, 26), (1, 0.5)), text("", 0.42, (1, 0.4, 0.35, 1), "center")]),
               obj("rank", [rt((-24, 0), (30, 34), (1, 0.5)), image(GOLD, "hud_rank_S")])], active=False)
    zones = []
    for name, size in ZONE_SIZES:
        zones.append(obj("zone_" + name, [rt((0, 0), (size, size)), {"type": "Animator", "controller": "msn_zone"}],
                         [obj("base", [rt(stretch=True), {"type": "CanvasGroup"},
                                       image((1, 0.3, 0.25, 0.85), "msn_zone")])], active=False))
    return obj("templates", [rt(stretch=True)], [row] + zones, active=False)


def scene():
    ranks = ["hud_rank_" + r for r in "SABCDEF"]
    menu = {"type": "CMissionSelectMenu", "rowTemplate": "templates/row_mission",
            "rankIconSprites": ranks, "rankSprites": ranks + ["msn_rank_none"],
            "skillCheckSprites": ["msn_check_off", "msn_check_on"],
            "zoneTemplates": ["templates/zone_" + n for n, _ in ZONE_SIZES]}
    root = obj(SCENE, [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720], "match": 1.0},
                       {"type": "CanvasGroup"}, menu],
               [obj("backdrop", [rt(stretch=True), image((0.02, 0.04, 0.08, 1))]),
                map_panel(),
                obj("gra", [at(0, 96, 1280, 4), image((1, 0.85, 0.3, 0.8))], active=False),
                obj("gra_sm", [at(0, 96, 1280, 2), image((0.45, 0.75, 1, 0.8))]),
                detail_panel(), templates()])
    return {"objects": [root]}


# ---------------------------------------------------------------------------------------------
# English texts of the screen's strings (the format texts fill {0} with a rank letter)

STRINGS = {
    289: "Tap a battle line to see its missions.",
    290: "Pick a mission, choose the difficulty and tap OK.",
    291: "Start Mission",
    292: "Start this mission?",
    295: "Rank {0} or better: learn",
    296: "Rank {0} or better: level up",
    297: "Rank {0}: learn",
    298: "Rank {0}: level up",
    364: "Mission Select",
    365: "Tap a battle line on the map to list its missions. Missions marked NEW have just opened.",
    467: "Back: return to the base",
    468: "Back: return to the map",
    600: "Checkpoint",
    601: "Choose the checkpoint to start from.",
}


def patch_strings(path):
    rows = json.loads(open(path, encoding="utf-8").read())
    for idx, english in sorted(STRINGS.items()):
        for col in ("m_StringJP", "m_StringUS", "m_StringSP", "m_StringGM", "m_StringFR", "m_StringPR"):
            rows[idx][col] = english
    out = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    open(path, "w", encoding="utf-8").write(out)


def generate(out):
    write_sprites(os.path.join(out, "ui", "sprites"))
    os.makedirs(os.path.join(out, "ui", "anim"), exist_ok=True)
    for name, ctl in controllers().items():
        with open(os.path.join(out, "ui", "anim", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(ctl, f, indent=2)
            f.write("\n")
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    with open(os.path.join(out, "scenes", SCENE + ".json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    src = os.path.join(ROOT, "content", "tables", "string.json")
    strings = os.path.join(out, "tables", "string.json")
    if os.path.abspath(strings) != os.path.abspath(src):
        os.makedirs(os.path.dirname(strings), exist_ok=True)
        open(strings, "w", encoding="utf-8").write(open(src, encoding="utf-8").read())
    patch_strings(strings)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true",
                    help="write into a scratch folder and fail when the committed files differ")
    args = ap.parse_args()
    if not args.check:
        generate(os.path.join(ROOT, "content"))
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        generate(tmp)
        stale = []
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), tmp)
                committed = os.path.join(ROOT, "content", rel)
                if not os.path.exists(committed) or not filecmp.cmp(os.path.join(dirpath, f), committed, shallow=False):
                    stale.append(rel)
        for rel in sorted(stale):
            print("missionselectmenu: content/%s differs from what tools/screenart/missionselectmenu.py writes" % rel)
        return 1 if stale else 0


if __name__ == "__main__":
    raise SystemExit(main())
