#!/usr/bin/env python3
"""Writes the result screen's content: the scene "result", its two animation controllers, its
sprites, the rank icons and skill checks the mission menus share (rank_icon_S .. rank_icon_F, then
rank_icon_none; skill_check_off, skill_check_on) and the English texts of the screen's strings.
The screens' digits are the HUD's ten hud_num_ glyphs with hud_num_dot and hud_num_colon.

    python3 tools/screenart/result.py [--out CONTENT_DIR] [--check]

The output is committed; a CTest check runs this into a scratch folder and compares."""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
from pngrgba import read_png, write_png  # noqa: E402
from hudart import (RANK_LETTERS, T10, T15, T20, clip, copy_string_table, curve, generator_main,  # noqa: E402
                    image, layer, minus, obj, patch_string_table, polygon, render, rect, rounded_rect, rt, text, tl,
                    union)

# ten rows in view, the most a mission's bonuses usually give; more scroll under the finger
ROW_H = 32
VIEW_ROWS = 10

# ---------------------------------------------------------------------------------------------
# Sprites


def badge(w, h):
    """A rounded frame, white on transparent."""
    return render(w, h, minus(rounded_rect(0.95, 0.95, 0.3), rounded_rect(0.8, 0.8, 0.2)))


def stamp(dst, dw, dh, src, sw, sh):
    """Lays src centred over dst, keeping the larger alpha."""
    ox, oy = (dw - sw) // 2, (dh - sh) // 2
    for y in range(sh):
        for x in range(sw):
            dx, dy = x + ox, y + oy
            if 0 <= dx < dw and 0 <= dy < dh:
                s = (y * sw + x) * 4
                d = (dy * dw + dx) * 4
                dst[d + 3] = max(dst[d + 3], src[s + 3])


def write_sprites(sprites):
    os.makedirs(sprites, exist_ok=True)
    size = 44
    # rank icons: the rank letter inside a frame, the no-rank one a dash, last
    for r in RANK_LETTERS:
        px = badge(size, size)
        gw, gh, glyph = read_png(os.path.join(ROOT, "content", "ui", "sprites", "hud_rank_%s.png" % r))
        stamp(px, size, size, glyph, gw, gh)
        write_png(os.path.join(sprites, "rank_icon_%s.png" % r), size, size, px)
    none = badge(size, size)
    stamp(none, size, size, render(14, 4, rect(-1, -1, 1, 1), samples=1), 14, 4)
    write_png(os.path.join(sprites, "rank_icon_none.png"), size, size, none)
    # skill checks: an empty box, and the box with its tick
    box = minus(rounded_rect(0.9, 0.9, 0.2), rounded_rect(0.72, 0.72, 0.1))
    tick = polygon([(-0.62, 0.05), (-0.38, 0.28), (-0.12, 0.0), (0.5, 0.68), (0.72, 0.45), (-0.12, -0.5)])
    write_png(os.path.join(sprites, "skill_check_off.png"), 32, 32, render(32, 32, box))
    write_png(os.path.join(sprites, "skill_check_on.png"), 32, 32, render(32, 32, union(box, tick)))
    # the decorations behind the panel: slanted stripes fading to the right
    def stripes(x, y):
        band = 1.0 if math.fmod(abs(x * 3.0 + y * 2.0) + 10.0, 0.5) < 0.22 else 0.0
        return band * max(0.0, 1.0 - (x + 1.0) / 2.2)
    write_png(os.path.join(sprites, "result_gra.png"), 128, 64, render(128, 64, stripes, samples=2))


# ---------------------------------------------------------------------------------------------
# Animation controllers (seconds; 10 ticks = 0.1667 s)


def controllers():
    base = "base"
    rank = "base/rank_base"
    eff = "base/eff"
    clips = [
        clip("result_idle", T10, [curve(base, "alpha", [[0, 0]]), curve(rank, "alpha", [[0, 0]])]),
        clip("result_open", 0.5, [curve(base, "alpha", [[0, 0], [T20, 1]]),
                                  curve(base, "position", [[0, [0, -40]], [0.5, [0, 0]]]),
                                  curve(rank, "alpha", [[0, 0]])]),
        clip("result_rank", 0.5, [curve(base, "alpha", [[0, 1]]),
                                  curve(rank, "alpha", [[0, 0], [T10, 1]]),
                                  curve(rank, "scale", [[0, [2.6, 2.6, 1]], [T15, [0.9, 0.9, 1]],
                                                        [0.5, [1, 1, 1]]])]),
        clip("result_eff_off", T10, [curve(eff, "alpha", [[0, 0]])]),
        clip("result_eff", T20, [curve(eff, "alpha", [[0, 0.9], [T20, 0]]),
                                 curve(eff, "scale", [[0, [1, 1, 1]], [T20, [1.05, 1.6, 1]]])]),
    ]
    mission = {"clips": clips, "layers": [
        layer("Base Layer", "idle", [{"name": "idle", "clip": "result_idle"},
                                     {"name": "open", "clip": "result_open"},
                                     {"name": "rank", "clip": "result_rank"}],
              [("open", "open"), ("rank", "rank")]),
        # the row highlight plays beside the panel's own states
        layer("Effect", "off", [{"name": "off", "clip": "result_eff_off"}, {"name": "eff", "clip": "result_eff"}],
              [("eff", "eff")]),
    ]}
    comp = {"clips": [
        clip("skillcomp_idle", T10, [curve(base, "alpha", [[0, 0]])]),
        clip("skillcomp_open", 1.5, [curve(base, "alpha", [[0, 0], [T15, 1], [1.25, 1], [1.5, 0]]),
                                     curve(base, "scale", [[0, [1.3, 0.3, 1]], [T15, [1, 1, 1]]])]),
    ], "layers": [layer("Base Layer", "idle", [{"name": "idle", "clip": "skillcomp_idle"},
                                               {"name": "open", "clip": "skillcomp_open"}], [("open", "open")])]}
    return {"result_mission": mission, "result_skillcomp": comp}


# ---------------------------------------------------------------------------------------------
# The scene

BLUE = (0.7, 0.85, 1, 1)
GOLD = (1, 0.85, 0.3, 1)
WHITE = (1, 1, 1, 1)


def top_stretch(y, h, left=0, right=0):
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [(left - right) / 2, -y], "size": [-(left + right), h]}


def bonus_row():
    return obj("bonus_row", [top_stretch(0, ROW_H)], [
        obj("bonusbg", [rt(stretch=True), image((0.1, 0.16, 0.26, 0.85), "hud_panel")], [
            obj("bonus_text_0", [rt((16, 0), (420, ROW_H - 4), (0, 0.5)), text("", 0.6, WHITE)]),
            obj("point_text_0", [rt((-16, 0), (220, ROW_H - 4), (1, 0.5)), text("", 0.6, GOLD, "right")]),
        ])], active=False)


def mission_result():
    view_h = ROW_H * VIEW_ROWS
    view = obj("Scroll View", [tl(60, 200, 660, view_h), image((0.03, 0.05, 0.09, 0.7), "hud_panel"),
                               {"type": "ScrollRect", "vertical": True, "horizontal": False}], [
        obj("Viewport", [rt(stretch=True)], [obj("Content", [top_stretch(0, 0)])])])
    eff = obj("eff", [tl(60, 200, 660, ROW_H), image((1, 0.95, 0.6, 0.0), "hud_panel")])
    rank_imgs = [obj(name, [rt(off, (150, 240)), image(col)]) for name, off, col in
                 (("rank_r", (-5, 3), (1, 0.25, 0.25, 0.8)), ("rank_g", (4, -2), (0.25, 1, 0.4, 0.8)),
                  ("rank_b", (0, 0), (0.4, 0.6, 1, 0.95)))]
    ok = obj("button_ok", [rt((-150, 80), (240, 64), (1, 0)), image((0.2, 0.45, 0.8, 1), "hud_panel"),
                           {"type": "Button"}],
             [obj("button_ok_text", [rt(stretch=True), text("", 0.8, WHITE, "center")])])
    kids = [
        obj("title", [tl(60, 40, 800, 60), text("", 1.1, WHITE)]),
        obj("mission_lable", [tl(60, 110, 200, 36), text("", 0.55, BLUE)]),
        obj("mission_title", [tl(200, 104, 900, 44), text("", 0.85, WHITE)]),
        obj("bonus_lable", [tl(60, 164, 300, 32), text("", 0.55, BLUE)]),
        view,
        eff,
        obj("totalscore_lable", [tl(60, 540, 300, 36), text("", 0.6, BLUE)]),
        obj("totalscore_text", [tl(360, 530, 360, 56), text("", 1.1, GOLD, "right")]),
        obj("rank_lable", [tl(820, 164, 300, 32), text("", 0.55, BLUE)]),
        obj("rank_base", [tl(820, 200, 360, 320), {"type": "CanvasGroup"}], rank_imgs),
        ok,
        obj("button_info_text", [rt((-150, 150), (400, 30), (1, 0)), text("", 0.5, BLUE, "center")]),
    ]
    return obj("mission_result", [rt(stretch=True), {"type": "Animator", "controller": "result_mission"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


def skill_comp():
    kids = [obj("bg", [rt(stretch=True), image((0.05, 0.09, 0.16, 0.92), "hud_panel")]),
            obj("text_01", [rt((0, 26), (840, 50)), text("", 0.9, GOLD, "center")]),
            obj("text_02", [rt((0, -26), (840, 44)), text("", 0.7, WHITE, "center")])]
    return obj("skill_comp", [rt((0, 0), (900, 150)), {"type": "Animator", "controller": "result_skillcomp"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


def scene():
    backdrop = obj("backdrop", [rt(stretch=True), image((0.05, 0.07, 0.11, 1))])
    gra_sm = obj("gra_00_sm", [rt((0, 0), (760, 200), (1, 0)), image((0.25, 0.4, 0.6, 0.2), "result_gra")])
    gra = obj("gra_00", [rt((0, 0), (1280, 720)), image((0.25, 0.4, 0.6, 0.35), "result_gra")], active=False)
    result = {
        "type": "CResult",
        "rankSprites": ["hud_rank_" + r for r in RANK_LETTERS],
        "okButton": "mission_result/base/button_ok",
        "gra00Sm": "gra_00_sm",
        "gra00": "gra_00",
        "bonusRowTemplate": "bonus_row",
        "rowHeight": ROW_H,
    }
    # above the on-screen controller (order 10), below the common dialog (50)
    root = obj("result", [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720], "match": 1.0},
                          {"type": "CanvasGroup"}, result],
               [backdrop, gra_sm, gra, mission_result(), skill_comp(), bonus_row()])
    return {"objects": [root]}


# ---------------------------------------------------------------------------------------------
# English texts of the screen's strings (a written text is left alone)

STRINGS = {
    184: "Clear Bonus",
    185: "You received {0}.",
    657: "Mission Result",
    658: "Mission",
    659: "Bonus",
    660: "Total Score",
    661: "Rank",
    667: "Skill Complete",
    668: "Every skill of this mission has been learned.",
}


def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def generate(out):
    write_sprites(os.path.join(out, "ui", "sprites"))
    for name, ctl in controllers().items():
        dump(os.path.join(out, "ui", "anim", name + ".json"), ctl)
    dump(os.path.join(out, "scenes", "result.json"), scene())
    patch_string_table(copy_string_table(out), STRINGS)


def main():
    return generator_main(generate, "screenart/result.py")


if __name__ == "__main__":
    raise SystemExit(main())
