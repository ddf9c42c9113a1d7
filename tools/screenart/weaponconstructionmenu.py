#!/usr/bin/env python3
"""Writes the weapon construction menu's content: the scene "weaponconstructionmenu" (the camera,
the canvas "menu" with its eleven panels, the row templates of the lists), the panels' animation
controller, the sprites (a category icon per equipment type, rank icons, the status icons
"tex_icon_st_" + code, and a flat picture "weapon_" + code for every row of the equipment table
with the placeholder last), the two items the menu's first tutorial gives (appended to the item
table, whose row order is save format) and the English texts of the menu's strings.

    python3 tools/screenart/weaponconstructionmenu.py [--out CONTENT_DIR] [--check]

The output is committed; a CTest check runs this with --check and fails when it differs."""
import colorsys
import copy
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
from pngrgba import write_png  # noqa: E402
from hudart import (T10, T20, base_layer, clip, copy_string_table, curve, disc, generator_main, image, layer,  # noqa: E402
                    minus, obj, patch_strings, polygon, rect, render, rounded_rect, rt, star, text, union)

SCENE = "weaponconstructionmenu"
SORTING = 20  # above the on-screen controller (10), below the common dialog (50)
GOLD = (1, 0.85, 0.3, 1)
PALE = (0.7, 0.85, 1, 1)
PANEL = (0.04, 0.07, 0.12, 0.9)
TL = (0, 1)
EQUIP_TYPES = 12  # one category icon per equipment type, the index is the type
RANKS = 10
# status icon codes: resistances and magazine, elements, added effects, item element none, and the
# empty code of an added parameter
STATUS_CODES = ["d", "e", "g", "h", "i", "j", "1", "2", "3", "5", "k", "4", "6", "7", "8", "9", "a", "b", "c", "0",
                ""]
STATS = ["hp", "atk", "def", "tec", "luc", "min"]


# ---------------------------------------------------------------------------------------------
# Sprites

def hue(seed, s=0.55, v=0.95):
    r, g, b = colorsys.hsv_to_rgb((seed * 0.6180339) % 1.0, s, v)
    return r, g, b


def tinted(w, h, shape, rgb):
    """The shape's coverage as alpha over a flat colour that darkens towards the bottom."""
    cov = render(w, h, shape)
    px = bytearray(w * h * 4)
    for j in range(h):
        k = 1.0 - 0.35 * j / h
        for i in range(w):
            o = (j * w + i) * 4
            px[o:o + 4] = bytes((int(rgb[0] * k * 255), int(rgb[1] * k * 255), int(rgb[2] * k * 255), cov[o + 3]))
    return px


def type_shape(t):
    """A flat outline of an equipment type (the index of the equipment table's type)."""
    if t == 4:  # sword
        return union(polygon([(-0.08, -0.55), (0.08, -0.55), (0.05, 0.9), (0, 0.98), (-0.05, 0.9)]),
                     rect(-0.35, -0.62, 0.35, -0.52), rect(-0.06, -0.95, 0.06, -0.62))
    if t == 5:  # gun
        return union(rect(-0.8, 0.05, 0.7, 0.35), rect(-0.7, -0.6, -0.35, 0.1), rect(0.7, 0.12, 0.9, 0.28))
    if t == 6:  # long sword
        return union(polygon([(-0.12, -0.4), (0.12, -0.4), (0.09, 0.9), (0, 0.99), (-0.09, 0.9)]),
                     rect(-0.45, -0.5, 0.45, -0.38), rect(-0.07, -0.98, 0.07, -0.5))
    if t == 7:  # bow
        return union(minus(disc(-0.35, 0, 0.95), disc(-0.5, 0, 0.9)), rect(0.4, -0.85, 0.45, 0.85))
    if t == 8:  # exceed unit
        return minus(star(6, 0.95, 0.55), disc(0, 0, 0.3))
    if t == 9:  # armour
        return polygon([(-0.75, 0.75), (-0.25, 0.9), (0.25, 0.9), (0.75, 0.75), (0.6, -0.3), (0, -0.95),
                        (-0.6, -0.3)])
    if t == 10:  # accessory
        return minus(disc(0, 0, 0.8), disc(0, 0, 0.5))
    if t == 11:  # shuriken
        return minus(star(4, 0.95, 0.3), disc(0, 0, 0.15))
    if t in (1, 2):  # head, body
        return union(disc(0, 0.5, 0.35), rounded_rect(0.6, 0.45, 0.25) if False else rect(-0.55, -0.95, 0.55, 0.05))
    if t == 3:  # avatar accessory
        return union(rect(-0.8, 0.05, 0.8, 0.25), disc(-0.4, -0.15, 0.3), disc(0.4, -0.15, 0.3))
    return rect(-0.3, -0.3, 0.3, 0.3)


def rank_shape(n):
    pips = n + 1
    cols = min(pips, 5)
    rows = (pips + 4) // 5

    def f(x, y):
        best = 0.0
        for k in range(pips):
            cx = -0.8 + 1.6 * ((k % 5) + 0.5) / max(cols, 1) if cols > 1 else 0.0
            cy = 0.0 if rows == 1 else (0.45 if k < 5 else -0.45)
            best = max(best, star(5, 0.3, 0.13)(x - cx, y - cy) if False else disc(cx, cy, 0.16)(x, y))
        return best
    return f


def glyph(code):
    """A status icon: a ring with a mark that differs by code."""
    ring = minus(disc(0, 0, 0.95), disc(0, 0, 0.78))
    if code == "":
        return union(ring, rect(-0.45, -0.1, 0.45, 0.1), rect(-0.1, -0.45, 0.1, 0.45))
    k = STATUS_CODES.index(code)
    return union(ring, star(3 + k % 5, 0.6, 0.25, rot=k * 0.4))


def equip_rows():
    return json.load(open(os.path.join(ROOT, "content", "tables", "equip.json"), encoding="utf-8"))


def write_sprites(out):
    os.makedirs(out, exist_ok=True)
    for t in range(EQUIP_TYPES):
        write_png(os.path.join(out, "wpn_cat_%d.png" % t), 32, 32, tinted(32, 32, type_shape(t), (1, 1, 1)))
    for n in range(RANKS):
        write_png(os.path.join(out, "wpn_rank_%d.png" % n), 48, 24, tinted(48, 24, rank_shape(n), GOLD))
    for code in STATUS_CODES:
        write_png(os.path.join(out, "tex_icon_st_%s.png" % code), 24, 24,
                  tinted(24, 24, glyph(code), hue(len(code) * 7 + STATUS_CODES.index(code))))
    for r in equip_rows():
        write_png(os.path.join(out, "weapon_%s.png" % r["m_Code"]), 96, 96,
                  tinted(96, 96, type_shape(r["m_Type"]), hue(r["m_Id"] % 97)))
    q = union(minus(disc(0, 0.35, 0.5), disc(0, 0.35, 0.3)), rect(-0.1, -0.35, 0.1, 0.1), disc(0, -0.7, 0.12))
    write_png(os.path.join(out, "weapon_noimage.png"), 96, 96, tinted(96, 96, minus(rect(-0.9, -0.9, 0.9, 0.9),
                                                                                   q), (0.35, 0.38, 0.45)))


def sprite_names():
    return {"categoryIconSprites": ["wpn_cat_%d" % t for t in range(EQUIP_TYPES)],
            "rankIconSprites": ["wpn_rank_%d" % n for n in range(RANKS)],
            "statusIconSprites": ["tex_icon_st_" + c for c in STATUS_CODES],
            "weaponImageSprites": ["weapon_" + r["m_Code"] for r in equip_rows()] + ["weapon_noimage"]}


# ---------------------------------------------------------------------------------------------
# The scene

def at(x, y, w, h, anchor=TL):
    """A rectangle placed from the top-left of its parent (x right, y down)."""
    return rt((x, -y), (w, h), anchor)


def label(name, x, y, w, h, s="", scale=0.5, color=(1, 1, 1, 1), align="left", active=True):
    return obj(name, [at(x, y, w, h), text(s, scale, color, align)], active=active)


def touch_image(color, sprite=None):
    c = image(color, sprite)
    c["raycastTarget"] = True
    return c


def button(name, x, y, w, h, label_name, color=(0.2, 0.45, 0.8, 1), active=True, extra=None):
    kids = [obj(label_name, [rt(stretch=True), text("", 0.55, align="center")])] + (extra or [])
    return obj(name, [at(x, y, w, h), touch_image(color, "hud_panel"), {"type": "Button"}], kids, active=active)


def panel(name, kids, group=True):
    comps = [rt(stretch=True)]
    if group:
        comps.append({"type": "CanvasGroup"})
    comps.append({"type": "Animator", "controller": "wpnconst_panel"})
    return obj(name, comps, [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


def box(x, y, w, h, color=PANEL):
    return obj("frame", [at(x, y, w, h), image(color, "hud_panel")])


def scroll_view(x, y, w, rows, row_h=40):
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "anchoredPosition": [0, 0], "size": [0, 0]}
    return obj("Scroll View", [at(x, y, w, rows * row_h), touch_image((0, 0, 0, 0.25)),
                               {"type": "ScrollRect", "vertical": True, "horizontal": False},
                               {"type": "PanuScrollList", "dir": "vertical", "visibleCountMax": rows}],
               [obj("Viewport", [rt(stretch=True)], [obj("Content", [content])])])


def dropdown(x, y, w=260, options=1):
    item = obj("item", [at(0, 0, w, 40), touch_image((0.15, 0.3, 0.55, 1), "hud_panel"), {"type": "Button"}],
               [obj("item_label", [rt(stretch=True), text("", 0.5, align="center")])], active=False)
    lst = obj("list", [at(0, 44, w, 40 * 11), image((0.05, 0.08, 0.14, 0.97), "hud_panel")], [item], active=False)
    return obj("category_dropdown", [at(x, y, w, 40), touch_image((0.2, 0.35, 0.6, 1), "hud_panel"),
                                     {"type": "Dropdown", "options": [""] * options, "value": 0}],
               [obj("label", [rt(stretch=True), text("", 0.5, align="center")]),
                obj("Arrow", [rt((-14, 0), (24, 36), (1, 0.5)), text("v", 0.5, align="center")], active=False),
                lst])


def common_panel():
    return panel("weapon_common", [
        obj("header", [at(0, 0, 1280, 64), image(PANEL)]),
        label("title", 24, 10, 600, 44, scale=0.85, color=GOLD),
        obj("money", [at(900, 10, 360, 44), image(PANEL, "hud_panel")], [
            obj("en_label", [rt((12, 0), (60, 40), (0, 0.5)), text("EN", 0.55, GOLD)]),
            obj("en_text", [rt((-12, 0), (260, 40), (1, 0.5)), text("", 0.7, align="right")]),
        ]),
        label("info_text", 24, 676, 900, 32, scale=0.5),
        label("button_info_text", 24, 640, 900, 28, scale=0.45, color=PALE),
        obj("gra_sm", [at(0, 64, 1280, 3), image((0.45, 0.75, 1, 0.8))]),
    ], group=False)


def top_panel():
    kids = [box(40, 90, 440, 520), label("list_title", 60, 100, 300, 36, scale=0.6, color=PALE)]
    buttons = []
    for n in range(6):
        buttons.append(button("button_%d" % n, 0, 60 + 72 * n, 400, 60, "button_text_%d" % n,
                              (0.12, 0.3, 0.55, 0.95), extra=[]))
    sm = obj("smOffset", [at(60, 90, 400, 520)], [obj("smScale", [rt(stretch=True)], [
        obj("element_base0", [rt(stretch=True)], [
            obj("ele_sm_offset", [at(0, 40, 400, 4), image((0.45, 0.75, 1, 0.6))]),
            obj("ele_0_sm_off", [at(0, 44, 400, 4), image((0.45, 0.75, 1, 0.6))])]),
        obj("ele_l_5", [at(-8, 420, 6, 60), image(GOLD)]),
        obj("ele_r_5", [at(402, 420, 6, 60), image(GOLD)])] + buttons)])
    kids += [sm,
             button("button_back", 1040, 560, 200, 60, "button_back_text", (0.45, 0.2, 0.2, 1), active=False),
             button("button_journal", 820, 560, 200, 60, "button_journal_text", (0.2, 0.45, 0.5, 1), active=False)]
    return panel("weapon_top", kids)


def equip_panel():
    kids = [box(30, 80, 560, 560)]
    for n in range(6):
        kids.append(label("list_title_%d" % n, 50, 88 + 60 * n if n else 88, 300, 30, scale=0.5, color=PALE,
                          active=n == 0))
    for n in range(9):
        y = 124 + 50 * n
        kids.append(obj("button_%d" % n, [at(46, y, 528, 44), touch_image((0.12, 0.22, 0.38, 1), "hud_panel"),
                                           {"type": "Button"}], [
            obj("icon_category_%d" % n, [rt((22, 0), (28, 28), (0, 0.5)), image((1, 1, 1, 1))]),
            obj("button_text_%d" % n, [rt((44, 0), (380, 40), (0, 0.5), (0, 0.5)), text("", 0.5)]),
            obj("icon_rank_%d" % n, [rt((-40, 0), (64, 24), (1, 0.5)), image((1, 1, 1, 1))]),
        ]))
    kids += [button("button_ok", 380, 576, 190, 56, "button_ok_text", active=False),
             button("button_back", 46, 576, 150, 56, "button_back_text", (0.45, 0.2, 0.2, 1), active=False),
             button("button_remove", 210, 576, 160, 56, "button_remove_text", (0.45, 0.35, 0.2, 1), active=False),
             button("button_slotchange", 380, 84, 190, 36, "button_slotchange_text", (0.2, 0.45, 0.5, 1),
                    active=False)]
    return panel("weapon_equip", kids)


def list_panel(name, kind):
    kids = [box(30, 80, 560, 560), label("list_info_0", 50, 88, 500, 28, scale=0.45, color=PALE),
            label("list_title_0", 50, 116, 300, 30, scale=0.55, color=GOLD), dropdown(310, 116),
            scroll_view(46, 164, 528, 8)]
    if kind == "item":
        kids += [label("stock_01", 420, 90, 60, 24, scale=0.45, align="right", active=False),
                 label("stock_slash", 482, 90, 16, 24, "/", scale=0.45, align="center", active=False),
                 label("stock_00", 500, 90, 60, 24, scale=0.45, active=False),
                 button("button_list", 210, 576, 160, 56, "button_list_text", (0.2, 0.45, 0.5, 1), active=False)]
    else:
        kids += [label("en0", 230, 486, 100, 28, scale=0.5, color=PALE),
                 label("en_text", 330, 486, 240, 28, scale=0.55, align="right")]
    kids += [button("button_ok", 380, 576, 190, 56, "button_ok_text", active=False),
             button("button_back", 46, 576, 150, 56, "button_back_text", (0.45, 0.2, 0.2, 1), active=False)]
    return panel(name, kids)


def status_panel():
    x0 = 870
    kids = [box(x0, 80, 390, 300), label("list_title_0", x0 + 14, 88, 120, 28, scale=0.5, color=PALE),
            button("button_st_0", x0 + 150, 86, 110, 32, "st_button_text_0", active=False),
            button("button_st_1", x0 + 268, 86, 110, 32, "st_button_text_1", active=False)]
    # page 0: the character's level and stats with change marks
    p0 = [label("lv_text", 0, 0, 50, 26), label("lv_no_text", 50, 0, 50, 26, align="right"),
          label("next_text", 150, 0, 70, 26), label("next_no_text", 220, 0, 100, 26, align="right")]
    for k, s in enumerate(STATS):
        y = 34 + 34 * k
        p0 += [label(s + "_text", 0, y, 70, 28), label(s + "_no_text", 70, y, 80, 28, align="right"),
               label(s + "_plus", 170, y, 120, 28)]
    # page 1: resistances and the magazine
    p1 = []
    for n in range(11):
        x, y = (n // 6) * 185, (n % 6) * 40
        p1 += [obj("status_icon_%d" % n, [at(x, y + 2, 24, 24), image((1, 1, 1, 1))]),
               label("statue_no_text_%d" % n, x + 30, y, 60, 28, align="right"),
               label("statue_plus_%d" % n, x + 100, y, 80, 28)]
    # page 2: a piece's stats
    p2 = []
    for k, s in enumerate(STATS):
        y = 34 * k
        p2 += [label(s + "_text_2", 0, y, 70, 28, s.upper()), label(s + "_no_text_2", 70, y, 80, 28, align="right"),
               label(s + "_plus_2", 170, y, 120, 28)]
    kids += [obj("status_0_base", [at(x0 + 16, 128, 360, 240)], p0),
             obj("status_1_base", [at(x0 + 16, 128, 360, 240)], p1),
             obj("status_2_base", [at(x0 + 16, 128, 360, 240)], p2),
             box(x0, 390, 390, 170), label("list_title_1", x0 + 14, 396, 300, 26, scale=0.5, color=PALE)]
    lines = []
    for n in range(5):
        lines.append(obj("button_%d" % n, [at(0, 28 * n, 360, 26), {"type": "CanvasGroup"},
                                           touch_image((0, 0, 0, 0.01)), {"type": "Button"}], [
            obj("mat_icon_%d" % n, [at(0, 1, 24, 24), image((1, 1, 1, 1))]),
            obj("material_text_%d" % n, [at(32, 0, 230, 26), text("", 0.45)]),
            label("mat_num_%d_1" % n, 262, 0, 44, 26, scale=0.45, align="right"),
            label("mat_num_%d_0" % n, 308, 0, 52, 26, scale=0.45)]))
    kids.append(obj("weapon_material_base", [at(x0 + 14, 424, 360, 140)], lines))
    return panel("weapon_list_status", kids)


def chara_bg_panel():
    # the stage the preview character stands on (the character itself is drawn by the camera)
    return panel("weapon_chara_bg", [
        obj("chara_base", [at(600, 80, 260, 480), {"type": "CanvasGroup"}],
            [obj("stage", [rt(stretch=True), image((0.12, 0.18, 0.3, 0.25), "hud_panel")])])])


def image_panel():
    x0 = 600
    lv = [label("lv_text", 0, 0, 110, 24, scale=0.45), label("lv_no_text_0", 110, 0, 40, 24, align="right"),
          label("lv_no_text_1", 156, 0, 40, 24, scale=0.45, color=PALE), label("exp_text", 220, 0, 60, 24),
          label("exp_no_text_0", 280, 0, 90, 24, align="right"), label("exp_no_text_1", 380, 0, 90, 24, color=PALE),
          obj("weapon_exp_gage", [at(0, 30, 640, 8), image((0.4, 0.85, 1, 1), fill="horizontal")])]
    # the build's pieces: material lines, completion, money; the build shows them under the picture
    build = []
    for n in range(5):
        y = 26 * n
        build += [obj("icon_%d" % n, [at(0, y + 8, 8, 8), image(GOLD)]),
                  label("list_text_%02d" % n, 14, y, 150, 22, scale=0.4),
                  label("list_no_%02d_01" % n, 166, y, 34, 22, scale=0.4, align="right"),
                  label("list_no_%02d_00" % n, 204, y, 34, 22, scale=0.4),
                  with_group(label("comp_%02d" % n, 238, y, 30, 22, scale=0.35, color=GOLD)),
                  obj("comp_gage_%02d" % n, [at(14, y + 21, 190, 3), image(PALE, fill="horizontal")]),
                  obj("comp_gage_add_%02d" % n, [at(14, y + 21, 190, 3), image(GOLD, fill="horizontal")])]
    for k, name in enumerate(["money_base", "money_material", "money_total"]):
        build += [label(name + "_text", 0, 136 + 24 * k, 110, 22, scale=0.4, color=PALE),
                  label(name + "_no", 110, 136 + 24 * k, 150, 22, scale=0.4, align="right")]
    kids = [label("list_title", x0 + 10, 86, 240, 26, scale=0.45, color=PALE),
            label("weapon_text_0", x0 + 10, 112, 240, 28, scale=0.5),
            obj("icon_category_0", [at(x0 + 10, 144, 28, 28), image((1, 1, 1, 1))], active=False),
            obj("icon_rank_0", [at(x0 + 44, 146, 64, 24), image((1, 1, 1, 1))], active=False),
            obj("weapon_image_base", [at(x0, 576, 660, 60)], [
                obj("weaponimage", [at(30, -380, 200, 200), image((1, 1, 1, 1))], active=False),
                label("noimage", 30, -290, 200, 24, scale=0.45, align="center", active=False),
                obj("lv_object_base", [at(10, 0, 640, 44)], lv)]),
            obj("build_info", [at(x0 + 2, 402, 266, 232), {"type": "CanvasGroup"}], build)]
    p = panel("weapon_list_image", kids)
    p["components"][-1]["controller"] = "wpnconst_image"
    return p


def with_group(o):
    """The object with a canvas group, so an animation can fade it."""
    o["components"].append({"type": "CanvasGroup"})
    return o


def direct_panel():
    return panel("weapon_direct", [
        obj("shade", [rt(stretch=True), image((0, 0, 0, 0.7))]),
        label("direct_text_00", 340, 120, 600, 40, scale=0.7, color=PALE, align="center"),
        label("direct_text_01", 340, 170, 600, 50, scale=1.0, color=GOLD, align="center"),
        label("weapon_text_0", 340, 560, 600, 40, scale=0.7, align="center"),
        obj("weaponimage", [at(490, 240, 300, 300), image((1, 1, 1, 1))], active=False),
        obj("weaponimage_add", [at(490, 240, 300, 300), image((1, 1, 1, 0.3))], active=False),
        label("noimage", 490, 380, 300, 30, scale=0.5, align="center", active=False),
        obj("icon_category_0", [at(360, 560, 32, 32), image((1, 1, 1, 1))]),
        obj("icon_rank_0", [at(860, 564, 64, 24), image((1, 1, 1, 1))])])


def dialog_panel():
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "anchoredPosition": [0, 0], "size": [0, 0]}
    return panel("weapon_dialog", [
        obj("shade", [rt(stretch=True), touch_image((0, 0, 0, 0.6))]),
        obj("frame", [at(290, 110, 700, 500), image(PANEL, "hud_panel")]),
        label("title", 310, 120, 200, 30, scale=0.5, color=PALE),
        label("title_text", 310, 150, 660, 40, scale=0.65, color=GOLD),
        obj("Scroll View", [at(310, 200, 660, 320), touch_image((0, 0, 0, 0.25)),
                            {"type": "ScrollRect", "vertical": True, "horizontal": False}],
            [obj("Viewport", [rt(stretch=True)], [obj("Content", [content])])]),
        obj("base_01", [at(290, 530, 700, 70)], [
            button("button_l", 20, 6, 200, 56, "button_l_text", (0.45, 0.2, 0.2, 1)),
            button("button_c", 250, 6, 200, 56, "button_c_text"),
            button("button_r", 480, 6, 200, 56, "button_r_text")])])


def row(name, size=(-12, 36), extra=None):
    comps = [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, 0], "size": list(size)},
             touch_image((0.12, 0.22, 0.38, 1), "hud_panel"), {"type": "Button"},
             {"type": "CWpnConstMenu_ScrollListItem_Inventory", "scrollSize": 40}]
    kids = [obj("category", [rt((18, 0), (26, 26), (0, 0.5)), image((1, 1, 1, 1))]),
            obj("name_text", [rt((38, 0), (300, 34), (0, 0.5), (0, 0.5)), text("", 0.45)]),
            obj("new_text", [rt((-330, 0), (50, 24), (1, 0.5)), text("", 0.4, (1, 0.4, 0.35, 1), "center")]),
            obj("equip_mark", [rt((-120, 0), (26, 26), (1, 0.5)), image(GOLD, "msn_main")]),
            obj("rank", [rt((-46, 0), (64, 24), (1, 0.5)), image((1, 1, 1, 1))])]
    return obj(name, comps, kids + (extra or []), active=False)


def counted_parts():
    return [obj("button_l", [rt((-330, 0), (30, 30), (1, 0.5)), touch_image((0.3, 0.3, 0.4, 1), "hud_panel"),
                             {"type": "Button"}], [obj("t", [rt(stretch=True), text("-", 0.5, align="center")])]),
            obj("num_text_1", [rt((-290, 0), (36, 30), (1, 0.5)), text("", 0.45, align="right")]),
            obj("num_slash", [rt((-265, 0), (12, 30), (1, 0.5)), text("/", 0.45, align="center")]),
            # right of the slash (its box ends at -265), not under it
            obj("num_text_2", [rt((-229, 0), (36, 30), (1, 0.5)), text("", 0.45)]),
            obj("button_r", [rt((-195, 0), (30, 30), (1, 0.5)), touch_image((0.3, 0.3, 0.4, 1), "hud_panel"),
                             {"type": "Button"}], [obj("t", [rt(stretch=True), text("+", 0.5, align="center")])]),
            # left of the six digits and the "@", which reach about 60 units left of -105
            obj("price_icon", [rt((-172, 0), (12, 12), (1, 0.5)), image(GOLD)]),
            obj("price_text", [rt((-105, 0), (80, 30), (1, 0.5)), text("", 0.45, align="right")])]


def templates():
    return obj("templates", [rt(stretch=True)], [
        row("row_sale", extra=counted_parts()),
        row("row_item", extra=counted_parts()),
        row("row_dialog", extra=counted_parts()),
        obj("row_weapon_dialog", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                   "anchoredPosition": [0, 0], "size": [-12, 36]}, image((0.12, 0.22, 0.38, 1), "hud_panel")], [
            obj("category", [rt((18, 0), (26, 26), (0, 0.5)), image((1, 1, 1, 1))]),
            obj("text", [rt((38, 0), (480, 34), (0, 0.5), (0, 0.5)), text("", 0.45)]),
            obj("rank", [rt((-46, 0), (64, 24), (1, 0.5)), image((1, 1, 1, 1))])], active=False),
        row("row_large_0", (-12, 72)),
        row("row_large_1", (-12, 72))], active=False)


def camera():
    # the menu's camera: the preview character stands on layer 11 in front of it
    cam = obj("WpnConstCamera", [
        {"type": "Camera", "main": True, "fieldOfView": 11.4, "nearClip": 0.3, "farClip": 300, "depth": 0,
         "backgroundColor": [0.03, 0.05, 0.09, 1]},
        {"type": "AudioListener"},
        {"type": "CCamera"},
    ])
    cam["position"] = [0, 0, -36]
    return cam


def scene():
    menu = {"type": "CWpnConstMenu", "rowTemplates": ["templates/row_sale", "templates/row_item",
                                                      "templates/row_dialog", "templates/row_large_0",
                                                      "templates/row_large_1"]}
    menu.update(sprite_names())
    canvas = obj("menu", [{"type": "Canvas", "sortingOrder": SORTING, "referenceResolution": [1280, 720],
                           "match": 1.0}], [
        chara_bg_panel(), common_panel(), top_panel(), equip_panel(), list_panel("weapon_list_buy", "buy"),
        list_panel("weapon_list_item", "item"), list_panel("weapon_list_strong", "strong"), status_panel(),
        image_panel(), direct_panel(), dialog_panel()])
    root = obj(SCENE, [menu], [canvas, templates()])
    # the floor the preview character stands on (not drawn)
    floor = {"name": "PreviewFloor", "layer": 8, "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}
    return {"objects": [root, camera(), floor]}


def controllers():
    clips, base = base_layer("wpnconst", loop=False)
    out = {"wpnconst_panel": {"clips": clips, "layers": [base]}}
    # the image panel: the build's material part fades in and out, and each page's "Full" mark
    # flashes when the page is complete and goes when it is not
    info = "base/build_info"
    image_clips = list(clips) + [
        clip("wpnconst_add_idle", T10, [curve(info, "alpha", [[0, 0]])]),
        clip("wpnconst_add_open", T20, [curve(info, "alpha", [[0, 0], [T20, 1]])]),
        clip("wpnconst_add_close", T10, [curve(info, "alpha", [[0, 1], [T10, 0]])])]
    layers = [base, layer("Add", "idle", [{"name": "idle", "clip": "wpnconst_add_idle"},
                                          {"name": "add_open", "clip": "wpnconst_add_open"},
                                          {"name": "add_close", "clip": "wpnconst_add_close"}],
                          [("add_open", "add_open"), ("add_close", "add_close")])]
    for n in range(5):
        mark = "%s/comp_%02d" % (info, n)
        image_clips += [clip("wpnconst_comp%d_rest" % n, T10, [curve(mark, "alpha", [[0, 0]])]),
                        clip("wpnconst_comp%d" % n, T20, [curve(mark, "alpha", [[0, 0], [T20, 1]]),
                                                          curve(mark, "scale", [[0, [1.6, 1.6, 1]], [T20, [1, 1, 1]]])])]
        layers.append(layer("Comp %d" % n, "rest", [{"name": "rest", "clip": "wpnconst_comp%d_rest" % n},
                                                     {"name": "comp", "clip": "wpnconst_comp%d" % n}],
                            [("comp%d" % n, "comp"), ("comp%d_rest" % n, "rest")]))
    out["wpnconst_image"] = {"clips": image_clips, "layers": layers}
    return out


# ---------------------------------------------------------------------------------------------
# Tables and texts

def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


GIFTS = [(25, "Hard Shell", "A tough shell plate. A building material."),
         (15, "Iron Ore", "Plain ore. A building material.")]


def patch_items(out):
    """Appends the tutorial's two gift items (rows are save positions: the table only grows at its end)."""
    src = os.path.join(ROOT, "content", "tables", "item.json")
    rows = json.load(open(src, encoding="utf-8"))
    have = {r["m_Id"] for r in rows}
    model = next(r for r in rows if r["m_Id"] == 100)
    for item_id, name, comment in GIFTS:
        if item_id in have:
            continue
        r = copy.deepcopy(model)
        r["m_Id"] = item_id
        for col in ("m_NameJP", "m_NameUS", "m_NameSP", "m_NameGM", "m_NameFR", "m_NamePR"):
            r[col] = name
        for col in ("m_CommentJP", "m_CommentUS", "m_CommentSP", "m_CommentGM", "m_CommentFR", "m_CommentPR"):
            r[col] = comment
        rows.append(r)
    dst = os.path.join(out, "tables", "item.json")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(dst, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


STRINGS = {
    67: "All",
    68: "Avatar Body",
    69: "Avatar Accessory",
    70: "Sword",
    71: "Gun",
    72: "Long Sword",
    73: "Bow",
    74: "Exceed Unit",
    75: "Armor",
    76: "Accessory",
    79: "Materials",
    80: "Effects",
    81: "Weapon Set ",
    93: "All",
    94: "Strengthening",
    95: "Materials",
    111: "Cannot Leave",
    112: "Weapon set 1 cannot be used as it is.\nEquip a usable pair of weapons.",
    113: "Cannot Equip",
    114: "A sword in the left hand needs\nsword mastery level 5.",
    115: "A gun in the right hand needs\ngun mastery level 5.",
    116: "No Space",
    117: "The equipment stock is full.\nDismantle or sell something first.",
    119: "Cannot Remove",
    120: "The avatar body cannot be removed.",
    121: "Remove Exceed Unit",
    122: "Remove the exceed unit?",
    372: "Weapon Construction",
    373: "Here you build, strengthen and dismantle weapons,\nsell materials and equip your character.",
    374: "A Gift",
    375: "Take these materials to start with.\n(Hard Shell and Iron Ore were added.)",
    376: "Building Weapons",
    377: "Choose a weapon from the list to build it from materials.",
    378: "Materials",
    379: "The materials you choose decide the weapon's element and effect.",
    380: "Strengthening",
    381: "Use items to give equipment experience and raise its level.",
    382: "Dismantling",
    383: "Dismantle weapons you do not need into materials.",
    384: "Selling Materials",
    385: "Sell the materials you do not need for money.",
    386: "Equipment",
    387: "Choose a slot, then a piece from your stock to equip it.\nThe preview shows the result.",
    388: "Two Weapon Sets",
    389: "You can now switch between two weapon sets with Change Slot.",
    453: "Choose what to do",
    464: "Choose a slot: OK to change it, Remove to take it off",
    465: "Choose a slot: OK to change it, Remove to take it off, Change Slot for the other set",
    466: "Choose a piece to equip",
    618: "Shuriken",
    694: "Base",
    695: "Materials",
    696: "Weapon List",
    698: "Total",
    699: "Full",
}


BUILD_STRINGS = {
    78: "Material List",
    82: "Selected",
    83: "{0} material:",
    84: "choose {0} units.",
    85: "Build with these materials? Price ",
    86: "Not Enough Money",
    87: "You cannot pay for this build.\nChoose plain materials to lower the price.",
    88: "Owned:",
    118: "The equipment stock is full.\nDismantle something before building.",
    248: "Fire: the weapon may take the fire element.",
    249: "Ice: the weapon may take the ice element.",
    250: "Electric: the weapon may take the electric element.",
    251: "Shine: the weapon may take the shine element.",
    252: "Burn: the weapon may inflict burns.",
    253: "Freeze: the weapon may freeze its target.",
    254: "Paralysis: the weapon may paralyse its target.",
    255: "Poison: the weapon may poison its target.",
    256: "Death: the weapon may fell its target at once.",
    257: "Blind: the weapon may blind its target.",
    258: "Sleep: the weapon may put its target to sleep.",
    259: "Confusion: the weapon may confuse its target.",
    260: "Vampire: the weapon may drain life.",
    261: "ATK Down: the weapon may weaken attacks.",
    262: "TEC Down: the weapon may weaken technique.",
    263: "DEF Down: the weapon may weaken defence.",
    454: "Choose equipment to build; touch a material to see who drops it",
    456: "Choose the units of this material: - and + change the count",
    457: "Build it?",
    458: "Press to continue",
    103: "Sell Materials",
    104: "Sell these {0} units?",
    105: "Sold",
    106: "Received {0} EN",
    107: "for {0} units.",
    108: "Choose the materials to sell: - and + change the count",
    463: "Choose materials and counts, then OK to sell",
    89: "Strengthen",
    90: "Strengthen with these items? Price ",
    91: "Strengthen with Materials",
    92: "The chosen materials are used up as well. Strengthen? Price ",
    459: "Choose a piece to strengthen",
    460: "Choose items and counts, then OK to strengthen",
    461: "Press to continue",
    609: "Parameters Added",
    610: "were added to the piece.",
    # a slot of the table no screen used; the sale's warning at the money limit
    814: "Money stops at 99,999,999: {0} EN of this sale would be lost.",
}
STRINGS.update(BUILD_STRINGS)


def generate(out):
    write_sprites(os.path.join(out, "ui", "sprites"))
    write_json(os.path.join(out, "scenes", SCENE + ".json"), scene())
    for name, ctl in controllers().items():
        write_json(os.path.join(out, "ui", "anim", name + ".json"), ctl)
    patch_items(out)
    patch_strings(copy_string_table(out), STRINGS)


if __name__ == "__main__":
    raise SystemExit(generator_main(generate, "screenart/weaponconstructionmenu.py"))
