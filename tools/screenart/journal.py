#!/usr/bin/env python3
"""Writes the journal window: the scene "journal" (the common frame, the list and page panel with
its category drop-down, the row template), its two animation controllers, the entries' pictures
("journal_image_NNN"), the enemies' pictures ("journal_" + resource code), the journal table and
the English texts of the window's strings.

    python3 tools/screenart/journal.py [--out CONTENT_DIR] [--check]

The output is committed; a CTest check runs this into a scratch folder and compares."""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
from pngrgba import write_png  # noqa: E402
from hudart import (T10, T15, clip, copy_string_table, curve, disc, generator_main, image, layer,  # noqa: E402
                    minus, obj, polygon, rect, render, rt, star, text, union)

SCENE = "journal"
GOLD = (1, 0.85, 0.3, 1)
PALE = (0.7, 0.85, 1, 1)
SOLID = (0.04, 0.07, 0.12, 0.97)
TL = (0, 1)
NOIMAGE = 99

LANGS = ("JP", "US", "SP", "GM", "FR", "PR")


def row(rid, title, body, category, notice, place, cond, param, flag, image_id):
    r = {}
    for col in LANGS:
        r["m_Title" + col] = title
    for col in LANGS:
        r["m_Journal" + col] = body
    r.update({"m_Id": rid, "m_Category": category, "m_Notice": notice, "m_Place": place, "m_Cond": cond,
              "m_CondParam": param, "m_Flag": flag, "m_ImageId": image_id})
    return r


# category JOURNAL 0, ENEMY 1, HELP 2; place DEMO 0, BASEMENU 1, WEAPONMENU 2, SKILLTREEMENU 3,
# MISSIONMENU 4; cond NONE 0, MISSIONCLEAR 1 (a mission id), MISSIONCLEARNUM 2 (missions cleared)
JOURNAL = [
    row(0, "The Squad", "Four operators hold the last base.", 0, 0, 1, 0, 0, -1, 0),
    row(1, "Crawler", "A low creature that swarms in numbers.\nWeak to fire.", 1, 0, 1, 1, 1, -1, 1001),
    row(2, "Weapon\nConstruction", "Build weapons from materials in the base.", 2, 1, 2, 2, 2, -1, 0),
    row(3, "First Victory",
        "The first sortie is won and the base holds.\nEvery entry you unlock waits in the journal:\n"
        "open it from the Journal button of the base or of the mission select.", 0, 1, 1, 1, 1, -1, 1),
    row(4, "The Workshop",
        "Materials from the field become weapons here.\nTap a material to read about the enemy that drops it.",
        0, 0, 2, 0, 0, -1, NOIMAGE),
    row(5, "Reading the Journal",
        "Pick a category at the top of the list, choose an entry and tap OK to read it.\n"
        "A touch anywhere closes the page and returns to the same row.", 2, 0, 1, 0, 0, -1, 2),
    row(6, "Veteran Squad",
        "Two missions cleared, on any difficulty and of any kind.\nNew battle lines open as the squad grows.",
        0, 0, 4, 2, 2, -1, 3),
]

STRINGS = {
    469: "OK: read the entry",
    470: "Tap anywhere to close",
    524: "Strike",
    525: "Shot",
    526: "Fire",
    527: "Ice",
    528: "Lightning",
    529: "Light",
    530: "Status",
    531: "Drops",
    532: "First seen",
    533: "Weak to",
    534: "Resists",
    536: "    ATK",
    537: "    TEC",
    539: "    LUC",
    540: "    MIN",
    542: "    Credits",
    543: ",",
    550: "Materials",
    551: "Scrap comes from dismantling weapons, not from enemies.",
    552: "This item is found in missions, not dropped by enemies.",
    553: "The enemy that drops this has not been seen yet.",
}
# texts that replace what is there already: joined with spaces of their own
FORCED = {536, 537, 539, 540, 542, 543}


# ---------------------------------------------------------------------------------------------
# Pictures: a framed pictogram on a coloured ground

def picture(w, h, shape, top, bottom):
    mask = render(w, h, shape, samples=2)
    px = bytearray(w * h * 4)
    for j in range(h):
        v = j / (h - 1)
        ground = [top[k] * (1 - v) + bottom[k] * v for k in range(3)]
        for i in range(w):
            o = (j * w + i) * 4
            a = mask[o + 3] / 255.0
            edge = i < 3 or j < 3 or i >= w - 3 or j >= h - 3
            c = (0.85, 0.9, 1.0) if edge else [ground[k] * (1 - a) + 0.95 * a for k in range(3)]
            px[o:o + 4] = bytes((int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 255))
    return px


def soldier():
    return union(disc(0, 0.42, 0.16), polygon([(-0.3, 0.2), (0.3, 0.2), (0.22, -0.35), (-0.22, -0.35)]),
                 rect(-0.2, -0.7, -0.06, -0.35), rect(0.06, -0.7, 0.2, -0.35))


IMAGES = {
    0: (lambda: union(*[lambda x, y, k=k: soldier()((x - k * 0.45) / 0.6, (y + 0.05) / 0.6) for k in (-1.5, -0.5, 0.5, 1.5)]),
        (0.15, 0.25, 0.45), (0.05, 0.08, 0.15)),
    1: (lambda: star(5, 0.55, 0.22), (0.45, 0.3, 0.1), (0.12, 0.06, 0.02)),
    2: (lambda: minus(rect(-0.55, -0.4, 0.55, 0.4), rect(-0.45, -0.3, 0.45, 0.3)), (0.1, 0.35, 0.3),
        (0.02, 0.1, 0.08)),
    3: (lambda: union(star(5, 0.32, 0.13, math.pi / 2), lambda x, y: star(5, 0.22, 0.09)(x + 0.5, y + 0.1),
                      lambda x, y: star(5, 0.22, 0.09)(x - 0.5, y + 0.1)), (0.35, 0.1, 0.35), (0.08, 0.02, 0.1)),
    1001: (lambda: union(disc(0, -0.1, 0.35), disc(-0.35, -0.3, 0.15), disc(0.35, -0.3, 0.15)), (0.4, 0.1, 0.1),
           (0.1, 0.02, 0.02)),
}


def enemy_shape(code):
    """A silhouette per kind of enemy, chosen from the code."""
    if code.startswith("boss"):
        return union(disc(0, 0.1, 0.45), rect(-0.6, -0.6, 0.6, -0.2), polygon([(-0.4, 0.4), (-0.2, 0.7), (0, 0.45)]),
                     polygon([(0.4, 0.4), (0.2, 0.7), (0, 0.45)]))
    if "flyer" in code or code == "enemy002":
        return union(disc(0, 0, 0.25), polygon([(-0.8, 0.1), (-0.2, 0.05), (-0.2, -0.05)]),
                     polygon([(0.8, 0.1), (0.2, 0.05), (0.2, -0.05)]))
    if code == "enemy003":
        return union(polygon([(-0.6, -0.3), (0.5, -0.2), (0.6, 0.1), (-0.4, 0.2)]), disc(0.55, 0.15, 0.15))
    return soldier()


def enemy_codes():
    rows = json.loads(open(os.path.join(ROOT, "content", "tables", "chara.json"), encoding="utf-8").read())
    codes = []
    for r in rows:
        if r.get("m_FirstAppMission", 0) > 0 and r["m_ResCode"] not in codes:
            codes.append(r["m_ResCode"])
    return codes


def image_names():
    return ["journal_image_%03d" % i for i in sorted(IMAGES)]


def write_sprites(out):
    os.makedirs(out, exist_ok=True)
    for n in sorted(IMAGES):
        shape, top, bottom = IMAGES[n]
        write_png(os.path.join(out, "journal_image_%03d.png" % n), 160, 120, picture(160, 120, shape(), top, bottom))
    for code in enemy_codes():
        write_png(os.path.join(out, "journal_%s.png" % code), 160, 120,
                  picture(160, 120, enemy_shape(code), (0.3, 0.12, 0.1), (0.06, 0.03, 0.03)))


# ---------------------------------------------------------------------------------------------
# Animation controllers. Clip times are seconds.

def controllers():
    common = [
        clip("jnl_common_idle", T10, [curve("base", "alpha", [[0, 0]])]),
        clip("jnl_common_open", T15, [curve("base", "alpha", [[0, 0], [T15, 1]])]),
        clip("jnl_common_close", T10, [curve("base", "alpha", [[0, 1], [T10, 0]])]),
    ]
    common_states = [{"name": n, "clip": "jnl_common_" + n} for n in ("idle", "open", "close")]

    def page(show_list):
        return [curve("base/list_area", "active", [[0, 1 if show_list else 0]]),
                curve("base/detail_area", "active", [[0, 0 if show_list else 1]])]

    detail = [
        clip("jnl_detail_idle", T10, [curve("base", "alpha", [[0, 0]])]),
        # the list page from nothing, and back to nothing
        clip("jnl_detail_list_open", T15, page(True) + [
            curve("base", "alpha", [[0, 0], [T15, 1]]),
            curve("base", "scale", [[0, [1.0, 0.8, 1.0]], [T15, [1, 1, 1]]])]),
        clip("jnl_detail_list_close", T10, page(True) + [curve("base", "alpha", [[0, 1], [T10, 0]])]),
        # a page on its own (a notice, an enemy from a material)
        clip("jnl_detail_open", T15, page(False) + [
            curve("base", "alpha", [[0, 0], [T15, 1]]),
            curve("base", "scale", [[0, [1.0, 0.8, 1.0]], [T15, [1, 1, 1]]])]),
        clip("jnl_detail_close", T10, page(False) + [curve("base", "alpha", [[0, 1], [T10, 0]])]),
        # from the list to a page, and back
        clip("jnl_detail_list_close_02", T15, page(False) + [
            curve("base/detail_area", "alpha", [[0, 0], [T15, 1]])]),
        clip("jnl_detail_detail_close_02", T15, page(True) + [
            curve("base/list_area", "alpha", [[0, 0], [T15, 1]])]),
    ]
    names = ("idle", "list_open", "list_close", "open", "close", "list_close_02", "detail_close_02")
    detail_states = [{"name": n, "clip": "jnl_detail_" + n} for n in names]
    return {
        "journal_common": {"clips": common, "layers": [layer("Base Layer", "idle", common_states,
                                                             [("open", "open"), ("close", "close")])]},
        "journal_detail": {"clips": detail, "layers": [layer("Base Layer", "idle", detail_states,
                                                             [(n, n) for n in names[1:]])]},
    }


# ---------------------------------------------------------------------------------------------
# The scene

def at(x, y, w, h, anchor=TL):
    """A rectangle placed from the top-left of its parent (x right, y down)."""
    return rt((x, -y), (w, h), anchor)


def label(name, x, y, w, h, scale=0.55, color=(1, 1, 1, 1), align="left", valign="middle"):
    return obj(name, [at(x, y, w, h), text("", scale, color, align, valign)])


def touch_image(color, sprite=None):
    c = image(color, sprite)
    c["raycastTarget"] = True
    return c


def button(name, x, y, w, h, label_name, color=(0.2, 0.45, 0.8, 1)):
    return obj(name, [at(x, y, w, h), touch_image(color, "hud_panel"), {"type": "Button"}],
               [obj(label_name, [rt(stretch=True), text("", 0.6, align="center")])])


def dropdown(x, y, w=260):
    item = obj("item", [at(0, 0, w, 44), touch_image((0.15, 0.3, 0.55, 1), "hud_panel"), {"type": "Button"}],
               [obj("item_label", [rt(stretch=True), text("", 0.55, align="center")])], active=False)
    lst = obj("list", [at(0, 46, w, 44 * 4), image((0.05, 0.08, 0.14, 0.97), "hud_panel")], [item], active=False)
    return obj("category_dropdown", [at(x, y, w, 44), touch_image((0.2, 0.35, 0.6, 1), "hud_panel"),
                                     {"type": "Dropdown", "options": ["", "", "", ""]}],
               [obj("label", [rt(stretch=True), text("", 0.55, align="center")]),
                obj("Arrow", [rt((-14, 0), (24, 40), (1, 0.5)), text("v", 0.5, align="center")], active=False),
                lst])


def common_panel():
    return obj("journal_common", [rt(stretch=True), {"type": "CanvasGroup"},
                                  {"type": "Animator", "controller": "journal_common"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   # takes the touches meant for the menu below while the window is open
                   obj("shade", [rt(stretch=True), touch_image((0, 0, 0, 0.7))]),
                   obj("frame", [at(40, 24, 1200, 672), image(SOLID, "hud_panel")]),
                   obj("header", [at(40, 24, 1200, 64), image((0.1, 0.2, 0.35, 1), "hud_panel")]),
                   label("title", 70, 34, 600, 44, scale=0.85, color=GOLD),
               ])])


def detail_panel():
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "anchoredPosition": [0, 0], "size": [0, 0]}
    list_area = obj("list_area", [rt(stretch=True), {"type": "CanvasGroup"}], [
        label("list_title_3", 80, 104, 300, 32, scale=0.55, color=PALE),
        obj("Scroll View", [at(80, 196, 640, 8 * 54), touch_image((0, 0, 0, 0.3)),
                            {"type": "ScrollRect", "vertical": True, "horizontal": False},
                            {"type": "CanvasGroup"},
                            {"type": "PanuScrollList", "dir": "vertical", "visibleCountMax": 8}],
            [obj("Viewport", [rt(stretch=True)], [obj("Content", [content])])]),
        button("button_ok", 760, 560, 200, 64, "button_ok_text"),
        # last, so its open list lies over the rows
        dropdown(80, 144),
    ])
    detail_area = obj("detail_area", [rt(stretch=True), {"type": "CanvasGroup"}], [
        label("list_title_0", 80, 104, 200, 30, scale=0.5, color=PALE),
        label("list_info_0", 80, 134, 1100, 44, scale=0.8, color=GOLD),
        label("list_title_2", 80, 190, 200, 30, scale=0.5, color=PALE),
        obj("image_frame", [at(80, 222, 480, 360), image((0, 0, 0, 0.5))]),
        obj("image", [at(80, 222, 480, 360), image((1, 1, 1, 1))]),
        label("nodata", 80, 222, 480, 360, scale=0.7, color=PALE, align="center"),
        label("list_title_1", 600, 190, 200, 30, scale=0.5, color=PALE),
        label("detail_text", 600, 222, 600, 440, scale=0.48, valign="top"),
    ], active=False)
    return obj("journal_detail", [rt(stretch=True), {"type": "CanvasGroup"},
                                  {"type": "Animator", "controller": "journal_detail"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
                   detail_area, list_area,
                   button("button_close", 1000, 560, 200, 64, "button_close_text", (0.45, 0.2, 0.2, 1)),
                   obj("button_info_text", [at(80, 640, 900, 30), text("", 0.45, PALE), {"type": "CanvasGroup"}]),
               ])])


def templates():
    r = obj("row_journal", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "anchoredPosition": [0, 0], "size": [-12, 50]},
                            touch_image((0.12, 0.22, 0.38, 1), "hud_panel"), {"type": "Button"},
                            {"type": "CGIndJournalMenu_ScrollListItem_Journal", "scrollSize": 54}],
            [obj("text", [rt((16, 0), (-32, 48), (0, 0.5), (0, 0.5)), text("", 0.5)])], active=False)
    return obj("templates", [rt(stretch=True)], [r], active=False)


def scene():
    menu = {"type": "CGIndJournalMenu", "rowTemplate": "templates/row_journal",
            "imageSprites": image_names(), "enemySprites": ["journal_" + c for c in enemy_codes()]}
    # over the hub menus (order 20), under the dialog (order 50)
    root = obj(SCENE, [{"type": "Canvas", "sortingOrder": 40, "referenceResolution": [1280, 720], "match": 1.0},
                       menu], [common_panel(), detail_panel(), templates()])
    return {"objects": [root]}


# ---------------------------------------------------------------------------------------------

def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


def write_table(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in JOURNAL) + "\n]\n")


def patch_strings(path):
    rows = json.loads(open(path, encoding="utf-8").read())
    for idx, english in sorted(STRINGS.items()):
        for col in ("m_StringJP", "m_StringUS", "m_StringSP", "m_StringGM", "m_StringFR", "m_StringPR"):
            if idx in FORCED or rows[idx][col].startswith("["):
                rows[idx][col] = english
    out = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    open(path, "w", encoding="utf-8").write(out)


def generate(out):
    write_sprites(os.path.join(out, "ui", "sprites"))
    for name, ctl in controllers().items():
        write_json(os.path.join(out, "ui", "anim", name + ".json"), ctl)
    write_json(os.path.join(out, "scenes", SCENE + ".json"), scene())
    write_table(os.path.join(out, "tables", "journal.json"))
    patch_strings(copy_string_table(out))


if __name__ == "__main__":
    raise SystemExit(generator_main(generate, "screenart/journal.py"))
