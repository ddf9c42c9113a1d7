#!/usr/bin/env python3
"""Writes the options screen's content: the scene "systemmenu" (its three volume sliders, the
control type drop-down, the default, back-to-title and exit buttons and the texts at the paths
CSystemMenu finds them) and its animation controller.

    python3 tools/screenart/systemmenu.py [--check]

The output is committed; --check compares."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from title import GOLD, PALE, PANEL, rt, obj, image, text, button, panel_controller, run  # noqa: E402

CURSOR_MARKS = 8


def controllers():
    return {"systemmenu": panel_controller("systemmenu", open_len=0.3, close_len=0.25)}


def label(name, pos, size=(300, 44), scale=0.6, color=PALE, align="right"):
    return obj(name, [rt(pos, size), text("", scale, color, align)])


def touch_image(color, sprite="hud_panel"):
    c = image(color, sprite)
    c["raycastTarget"] = True
    return c


def slider(name, y):
    """A 0..10 whole-number slider: a press or a drag along the track sets it."""
    return obj(name, [rt((110, y), (440, 36)), touch_image((0.08, 0.14, 0.26, 1)),
                      {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": True}],
               [obj("fill", [rt(stretch=True), image((0.25, 0.55, 0.9, 1), "hud_panel", fill="horizontal")]),
                obj("handle", [rt((0, 0), (18, 48), (0, 0.5), (0.5, 0.5)), image(GOLD, "hud_panel")])])


def dropdown(name, y, n, active=True):
    item = obj("item", [rt((0, 0), (300, 44), (0, 1)), touch_image((0.15, 0.3, 0.55, 1)), {"type": "Button"}],
               [obj("item_label", [rt(stretch=True), text("", 0.6, (1, 1, 1, 1), "center")])], active=False)
    lst = obj("list", [rt((0, -24), (300, 44 * n), (0.5, 0.5), (0.5, 1)),
                       image((0.05, 0.08, 0.14, 0.97), "hud_panel")], [item], active=False)
    return obj(name, [rt((40, y), (300, 44)), touch_image((0.12, 0.22, 0.4, 1)),
                      {"type": "Dropdown", "options": [""] * n}],
               [obj("label", [rt(stretch=True), text("", 0.6, (1, 1, 1, 1), "center")]), lst], active=active)


def base():
    kids = [obj("gra", [rt(stretch=True), image((0.05, 0.08, 0.14, 1))]),
            obj("gra_sm", [rt((0, 0), (1280, 720)), image((0.02, 0.03, 0.06, 0.85))]),
            obj("panel", [rt((0, 0), (1000, 620)), image(PANEL, "hud_panel")]),
            obj("title", [rt((0, 262), (900, 56)), text("", 1.0, GOLD, "center")]),
            label("se_volume_title_text", (-290, 170)), slider("se_slider", 170),
            label("bgm_volume_title_text", (-290, 100)), slider("bgm_slider", 100),
            label("voice_volume_title_text", (-290, 30)), slider("voice_slider", 30),
            label("language_title_text", (-290, -30)),
            label("vibration_title_text", (-290, -30)),
            label("controltype_title_text", (-290, -40)),
            obj("controltype_info_text", [rt((60, -110), (760, 60)), text("", 0.5, (1, 1, 1, 1), "center")]),
            button("button_default", (-300, -220), (260, 60), "button_default_text"),
            button("button_backtitle", (0, -220), (260, 60), "button_backtitle_text", (0.45, 0.2, 0.2, 1)),
            button("button_ok", (300, -220), (260, 60), "button_ok_text"),
            obj("button_info_text", [rt((0, -280), (900, 30)), text("", 0.45, PALE, "center")]),
            obj("help_text", [rt((0, 220), (900, 30)), text("", 0.45, PALE, "center")])]
    kids += [obj("cursor_%d" % i, [rt((-470, 170 - 70 * i), (16, 30)), image(GOLD, "hud_chip")])
             for i in range(CURSOR_MARKS)]
    # last, so an open list lies over the buttons below it
    kids += [dropdown("vibration_dropdown", -30, 2), dropdown("controltype_dropdown", -40, 2)]
    return obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)


def scene():
    root = obj("systemmenu", [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720],
                               "match": 1.0}, {"type": "CanvasGroup"},
                              {"type": "Animator", "controller": "systemmenu"}, {"type": "CSystemMenu"}], [base()])
    return {"systemmenu": {"objects": [root]}}


# every string the screen shows has its English text already
STRINGS = {}


if __name__ == "__main__":
    raise SystemExit(run("tools/screenart/systemmenu.py", scene, controllers, dict, STRINGS))
