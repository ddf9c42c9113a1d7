#!/usr/bin/env python3
"""Writes the title screen's content: the scene "title" (its panels, texts and buttons at the paths
CTitle finds them), the panels' animation controllers, the title picture and the English texts of
the strings it shows that the table still holds as placeholders.

    python3 tools/screenart/title.py [--check]

The output is committed; with --check it writes into a scratch folder and fails when a committed
file differs."""
import argparse
import filecmp
import json
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from hudart import rt, obj, image, text, button, clip, curve, layer  # noqa: E402
from pngrgba import write_png  # noqa: E402

W, H = 1280, 720
GOLD = (1, 0.85, 0.3, 1)
PALE = (0.7, 0.85, 1, 1)
PANEL = (0.04, 0.07, 0.12, 0.9)


def panel_controller(name, open_len=0.25, close_len=0.2, loop=False, hold=None):
    """open, close (and loop) on the panel's "base"; hold makes "open" the whole showing: fade in,
    hold, fade out, so the panel's animation end closes the page."""
    if hold:
        opening = clip(name + "_open", hold, [curve("base", "alpha", [[0, 0], [0.25, 1], [hold - 0.25, 1], [hold, 0]])])
    else:
        opening = clip(name + "_open", open_len, [curve("base", "alpha", [[0, 0], [open_len, 1]])])
    clips = [clip(name + "_idle", 0.1, [curve("base", "alpha", [[0, 0]])]), opening,
             clip(name + "_close", close_len, [curve("base", "alpha", [[0, 1], [close_len, 0]])])]
    states = [{"name": "idle", "clip": name + "_idle"}, {"name": "open", "clip": name + "_open"},
              {"name": "close", "clip": name + "_close"}]
    triggers = [("open", "open"), ("close", "close")]
    if loop:
        # the press prompt breathes while it waits
        clips.append(clip(name + "_loop", 1.5, [curve("base", "alpha", [[0, 1], [1.5, 1]]),
                                                 curve("base/pressstart", "alpha", [[0, 1], [0.75, 0.35], [1.5, 1]])],
                          loop=True))
        states.append({"name": "loop", "clip": name + "_loop"})
        triggers.append(("loop", "loop"))
    return {"clips": clips, "layers": [layer("Base Layer", "idle", states, triggers)]}


def controllers():
    return {
        "title_main": panel_controller("title_main", open_len=0.75),
        "title_main_press": panel_controller("title_press", loop=True),
        "title_load": panel_controller("title_load"),
        "title_warning": panel_controller("title_warning", hold=5.0),
    }


def title_picture():
    """A dusk sky over a city skyline: the title's backdrop, 320 x 180, drawn stretched."""
    w, h = 320, 180
    px = bytearray(w * h * 4)
    # a fixed skyline: (x0, x1, height) blocks
    blocks, x = [], 0
    heights = [38, 62, 45, 80, 52, 95, 40, 70, 58, 110, 48, 66, 84, 44, 72, 56, 90, 50, 64, 42]
    widths = [18, 14, 22, 12, 20, 16, 24, 14, 18, 12, 22, 16, 14, 20, 12, 18, 16, 22, 14, 20]
    k = 0
    while x < w:
        bw = widths[k % len(widths)]
        blocks.append((x, x + bw, heights[k % len(heights)]))
        x += bw + 2
        k += 1
    for j in range(h):
        t = j / (h - 1)
        sky = (int(20 + 140 * t * t), int(24 + 60 * t), int(60 + 40 * (1 - t)))
        for i in range(w):
            r, g, b = sky
            # the sun sinking behind the city
            if math.hypot(i - 230, j - 118) < 22:
                r, g, b = 255, 170, 80
            top = h
            for x0, x1, bh in blocks:
                if x0 <= i < x1:
                    top = h - bh
            if j >= top:
                r, g, b = 8, 10, 18
                # lit windows on a fixed pattern
                if (i % 4 == 1) and (j % 6 == 2) and ((i * 7 + j * 3) % 5 == 0):
                    r, g, b = 230, 190, 90
            o = (j * w + i) * 4
            px[o:o + 4] = bytes((r, g, b, 255))
    return w, h, px


def full(name, comps, children=None, active=True):
    return obj(name, [rt(stretch=True)] + comps, children, active)


def title_main():
    bg = [full("gra", [image((1, 1, 1, 1), "title_bg")], active=False),
          full("gra_sm", [image((1, 1, 1, 1), "title_bg")])]
    logo = [obj("logo", [rt((0, 170), (1000, 110)), text("SQUAD ACTION", 2.6, GOLD, "center")]),
            obj("logo_sub", [rt((0, 95), (1000, 40)), text("a game of cut-out fighters", 0.8, PALE, "center")]),
            obj("button_info_text", [rt((0, 24), (1200, 32), (0.5, 0)), text("", 0.55, PALE, "center")])]
    return obj("title_main", [rt(stretch=True), {"type": "Animator", "controller": "title_main", "updateMode": "unscaled"}],
               [full("base", [{"type": "CanvasGroup"}], bg + logo, active=False)])


def menu_button(i, label_name, y):
    b = button("Button%d" % i, (0, 0), (420, 64), label_name)
    return obj("menubase%d" % i, [rt((0, y), (420, 64))], [b])


def title_press():
    press_button = obj("Button", [rt(stretch=True), image((1, 1, 1, 0)), {"type": "Button"}])
    prompt = obj("pressstart", [rt((0, -170), (800, 60)), text("", 1.0, (1, 1, 1, 1), "center")], [press_button])
    menus = [menu_button(0, "menu0", -90), menu_button(1, "menu1", -170), menu_button(2, "menu2", -250)]
    return obj("title_main_press", [rt(stretch=True), {"type": "CanvasGroup"},
                                    {"type": "Animator", "controller": "title_main_press", "updateMode": "unscaled"}],
               [full("base", [{"type": "CanvasGroup"}], [prompt] + menus, active=False)])


def slot(i, y):
    kids = [obj("mission_name%d" % i, [rt((24, 14), (560, 36), (0, 0.5)), text("", 0.75, (1, 1, 1, 1))]),
            obj("time%d" % i, [rt((24, -22), (400, 30), (0, 0.5)), text("", 0.55, PALE)]),
            obj("lv%d" % i, [rt((-24, -22), (200, 30), (1, 0.5)), text("", 0.55, GOLD, "right")])]
    b = obj("Button%d" % i, [rt(stretch=True), image((0.12, 0.22, 0.4, 1), "hud_panel"), {"type": "Button"}], kids)
    return obj("slot%d" % i, [rt((0, y), (760, 100))], [b])


def title_load():
    # the menu stays behind the slots: a dark backdrop keeps its buttons from showing through
    kids = [full("dim", [image((0.0, 0.0, 0.0, 0.8))]),
            obj("panel", [rt((0, -10), (840, 560)), image(PANEL, "hud_panel")]),
            obj("info", [rt((0, 230), (780, 40)), text("", 0.65, PALE, "center")]),
            slot(0, 130), slot(1, 10), slot(2, -110),
            button("Button", (0, -220), (260, 56), "back_text", (0.45, 0.2, 0.2, 1))]
    return obj("title_load", [rt(stretch=True), {"type": "CanvasGroup"},
                              {"type": "Animator", "controller": "title_load", "updateMode": "unscaled"}],
               [full("base", [{"type": "CanvasGroup"}], kids, active=False)])


def warning():
    kids = [full("bg_00_warning", [image((0, 0, 0, 1))], active=False),
            full("bg_00_sm_warning", [image((0.02, 0.03, 0.06, 0.92))]),
            obj("warning_icon", [rt((0, 80), (900, 70)), text("! WARNING !", 1.4, (1, 0.35, 0.3, 1), "center")]),
            obj("warning_text", [rt((0, -10), (1000, 90)), text("", 0.8, (1, 1, 1, 1), "center")])]
    return obj("warning", [rt(stretch=True), {"type": "Animator", "controller": "title_warning",
                                              "updateMode": "unscaled"}],
               [full("base", [{"type": "CanvasGroup"}], kids, active=False)])


NOTICES = ("This game is built on SDL2, OpenGL through libepoxy, GLM, Bullet Physics,\n"
           "OpenAL Soft, libsndfile, kissfft, nlohmann-json, stb_image and FreeType.\n"
           "Each is used under its own licence.")


def license_panel():
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "anchoredPosition": [0, 0], "size": [0, 300]}
    view_bg = image((0.08, 0.1, 0.14, 1), "hud_panel")
    view_bg["raycastTarget"] = True
    view = obj("Scroll View", [rt((0, 20), (900, 300)), view_bg, {"type": "ScrollRect", "vertical": True,
                                                                  "horizontal": False}],
               [obj("content", [content], [obj("notice", [rt(stretch=True), text(NOTICES, 0.6, (1, 1, 1, 1), "center")])])])
    close = obj("close", [rt((0, -210), (260, 56))], [button("Button", (0, 0), (260, 56), "close_text")])
    close["children"][0]["children"][0]["components"][1]["text"] = "OK"
    kids = [obj("panel", [rt((0, 0), (960, 520)), image(PANEL, "hud_panel")]), view, close]
    return obj("license", [rt(stretch=True)], [full("base", [{"type": "CanvasGroup"}], kids, active=False)])


def scene():
    canvas = obj("canvas", [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [W, H], "match": 1.0}],
                 [title_main(), title_press(), title_load(), warning(), license_panel()])
    return {"objects": [obj("title", [{"type": "CTitle"}], [canvas])]}


# English texts the title shows, written over the table's placeholders only.
STRINGS = {
    6: "Do not turn off the power while saving.",
}


def patch_strings(path, strings):
    rows = json.loads(open(path, encoding="utf-8").read())
    for idx, english in sorted(strings.items()):
        row = rows[idx]
        for col in ("m_StringJP", "m_StringUS", "m_StringSP", "m_StringGM", "m_StringFR", "m_StringPR"):
            if row[col].startswith("["):
                row[col] = english
    out = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    open(path, "w", encoding="utf-8").write(out)


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def generate(out, make_scene, make_controllers, make_sprites, strings):
    """Writes a screen's scene, controllers, sprites and strings under out (a content folder)."""
    for name, data in make_scene().items():
        write_json(os.path.join(out, "scenes", name + ".json"), data)
    for name, ctl in make_controllers().items():
        write_json(os.path.join(out, "ui", "anim", name + ".json"), ctl)
    os.makedirs(os.path.join(out, "ui", "sprites"), exist_ok=True)
    for name, (w, h, px) in make_sprites().items():
        write_png(os.path.join(out, "ui", "sprites", name + ".png"), w, h, px)
    src = os.path.join(ROOT, "content", "tables", "string.json")
    dst = os.path.join(out, "tables", "string.json")
    if os.path.abspath(dst) != os.path.abspath(src):
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        open(dst, "w", encoding="utf-8").write(open(src, encoding="utf-8").read())
    patch_strings(dst, strings)


def run(tool, *gen_args):
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if not args.check:
        generate(os.path.join(ROOT, "content"), *gen_args)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        generate(tmp, *gen_args)
        stale = []
        for dirpath, _, files in os.walk(tmp):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), tmp)
                committed = os.path.join(ROOT, "content", rel)
                if not os.path.exists(committed) or not filecmp.cmp(os.path.join(dirpath, f), committed, shallow=False):
                    stale.append(rel)
        for rel in sorted(stale):
            print("%s: content/%s differs from what it writes" % (tool, rel))
        return 1 if stale else 0


if __name__ == "__main__":
    raise SystemExit(run("tools/screenart/title.py", lambda: {"title": scene()}, controllers,
                         lambda: {"title_bg": title_picture()}, STRINGS))
