#!/usr/bin/env python3
"""Writes character creation's content: the scene "charamakemenu" (its menu, drop-downs, head
buttons and cursors at the paths CCharaMakeMenu finds them), its animation controllers, the sixteen
flat head pictures (eight per sex) and the heads the preview wears: equipment rows 100 to 107 (sex
1) and 302 to 307 (sex 2, beside 300 and 301), whose part scenes and models
tools/charapuppet/make_chara.py writes, and the man's body 500.

    python3 tools/screenart/charamakemenu.py [--check]

The voice samples come from tools/sndgen. The output is committed; --check compares."""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from title import ROOT, GOLD, PALE, PANEL, rt, obj, image, text, button, panel_controller, run  # noqa: E402

HEADS1 = list(range(100, 108))
HEADS2 = list(range(300, 308))
SAMPLES = ["sound/voice/charamake/s%d_v%d_%d.wav" % (s, v, t) for s in (1, 2) for v in (0, 1) for t in range(4)]

SKIN = [(236, 196, 160), (220, 170, 130), (190, 140, 100), (150, 100, 70)]
HAIR = [(40, 30, 25), (120, 70, 30), (200, 170, 90), (90, 90, 100), (160, 40, 30), (30, 40, 90),
        (230, 230, 230), (70, 120, 60)]


def head_picture(sex, n):
    """A flat face, 64 x 64: skin and hair colour and the hair's cut by head number."""
    w = h = 64
    px = bytearray(w * h * 4)
    skin = SKIN[n % 4]
    hair = HAIR[n]
    for j in range(h):
        for i in range(w):
            x, y = (i + 0.5) / w * 2 - 1, 1 - (j + 0.5) / h * 2
            c = None
            face = (x / 0.55) ** 2 + ((y + 0.05) / 0.68) ** 2 <= 1
            top = (x / 0.62) ** 2 + ((y - 0.18) / 0.66) ** 2 <= 1 and y > 0.2 - 0.15 * (n % 3)
            long_hair = sex == 2 and abs(x) < 0.72 and -0.75 < y < 0.3 and not face
            if top or long_hair:
                c = hair
            elif face:
                c = skin
                if abs(y - 0.05) < 0.07 and 0.12 < abs(x) < 0.3:
                    c = (30, 30, 40)  # eyes
                if abs(y + 0.35) < 0.04 and abs(x) < 0.16:
                    c = (150, 60, 60)  # mouth
            elif y < -0.72 and abs(x) < 0.9:
                c = (40, 70, 110)  # collar
            if c:
                o = (j * w + i) * 4
                px[o:o + 4] = bytes((c[0], c[1], c[2], 255))
    return w, h, px


def sprites():
    out = {}
    for sex, tag in ((1, "m"), (2, "w")):
        for n in range(8):
            out["charamake_head_%s_%d" % (tag, n)] = head_picture(sex, n)
    return out


def controllers():
    return {"charamake_menu": panel_controller("charamake_menu", open_len=0.4, close_len=0.4),
            "charamake_ctype": panel_controller("charamake_ctype", open_len=0.4, close_len=0.4)}


def label(name, y):
    return obj(name, [rt((-530, y), (190, 44)), text("", 0.6, PALE, "right")])


def dropdown(name, cursor, y, n):
    """A drop-down whose list opens beside it, to the right, past the play button: its rows are
    copies of "item"."""
    item = obj("item", [rt((0, 0), (220, 44), (0, 1)), image((0.15, 0.3, 0.55, 1), "hud_panel"), {"type": "Button"}],
               [obj("item_label", [rt(stretch=True), text("", 0.6, (1, 1, 1, 1), "center")])], active=False)
    item["components"][1]["raycastTarget"] = True
    # clear of the voice row's play button (x -195..-105), which would draw over an open list
    lst = obj("list", [rt((340, 22), (220, 44 * n), (0.5, 0.5), (0.5, 1)),
                       image((0.05, 0.08, 0.14, 0.95), "hud_panel")], [item], active=False)
    look = image((0.12, 0.22, 0.4, 1), "hud_panel")
    look["raycastTarget"] = True
    return obj(name, [rt((-320, y), (220, 44)), look, {"type": "Dropdown", "options": [""] * n}],
               [obj("label", [rt(stretch=True), text("", 0.6, (1, 1, 1, 1), "center")]),
                obj(cursor, [rt((-122, 0), (16, 30)), image(GOLD, "hud_chip")], active=False), lst])


def head_grid():
    kids = []
    for n in range(8):
        x, y = (n % 4) * 110 - 443, 81.99998 - (n // 4) * 110
        face = obj("chara%d" % n, [rt((0, 0), (92, 92)), image((1, 1, 1, 1), "charamake_head_w_%d" % n)])
        kids.append(obj("chara_button%d" % n, [rt((x, y), (100, 100)), image((0.1, 0.16, 0.28, 1), "hud_panel"),
                                               {"type": "Button"}], [face]))
    return kids


def menu():
    select = [obj("chara_base", [rt(stretch=True), {"type": "CanvasGroup"}], head_grid()),
              obj("chara_cursor", [rt((-443, 82), (112, 112)), image((1, 0.85, 0.3, 0.55), "hud_panel")]),
              obj("chara_cursor2", [rt((-443, 82), (104, 104)), image((1, 1, 1, 0.2), "hud_panel")]),
              label("title_head", 160),
              label("title_gender", -100), dropdown("gender_dropdown", "gender_cursor", -100, 2),
              label("title_voice", -152), dropdown("voice_dropdown", "voice_cursor", -152, 2),
              button("play_button", (-150, -152), (90, 44), "play_text"),
              obj("play_cursor", [rt((-205, -152), (16, 30)), image(GOLD, "hud_chip")], active=False),
              label("title_controltype", -204), dropdown("controltype_dropdown", "controltype_cursor", -204, 2),
              label("title_difficult", -256), dropdown("difficult_dropdown", "difficult_cursor", -256, 3),
              button("button_ok", (-320, -312), (220, 50), "button_ok_text"),
              obj("ok_cursor", [rt((-440, -312), (16, 30)), image(GOLD, "hud_chip")], active=False)]
    # the voice button's label is the play mark itself
    select[8]["children"][0]["components"][1]["text"] = ">"
    kids = [obj("panel", [rt((-330, -10), (600, 680)), image(PANEL, "hud_panel")]),
            obj("title", [rt((-330, 300), (560, 50)), text("", 1.0, GOLD, "center")]),
            obj("select", [rt((0, 40), (1280, 720))], select),
            obj("help_text", [rt((0, 20), (1200, 30), (0.5, 0)), text("", 0.5, PALE, "center")]),
            obj("button_info_text", [rt((0, 50), (1200, 30), (0.5, 0)), text("", 0.5, PALE, "center")])]
    return obj("menu", [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720], "match": 1.0},
                        {"type": "CanvasGroup"}, {"type": "Animator", "controller": "charamake_menu"}],
               [obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], kids)])


def ctype_info():
    kids = [obj("panel", [rt((0, 0), (560, 90)), image(PANEL, "hud_panel")]),
            obj("controltype_info_text", [rt((0, 0), (530, 80)), text("", 0.5, (1, 1, 1, 1), "center")])]
    return obj("controltype_info", [{"type": "Canvas", "sortingOrder": 21, "referenceResolution": [1280, 720],
                                     "match": 1.0}, {"type": "Animator", "controller": "charamake_ctype"}],
               [obj("base", [rt((330, -290), (560, 90)), {"type": "CanvasGroup"}], kids)])


def backdrop():
    return obj("bg", [{"type": "Canvas", "sortingOrder": 1, "referenceResolution": [1280, 720], "match": 1.0}], [
        obj("gra_01", [rt(stretch=True), image((0.05, 0.08, 0.14, 1))], active=False),
        obj("gra_01_sm", [rt((330, 0), (620, 720)), image((0.1, 0.14, 0.22, 0.35), "hud_panel")]),
        obj("bg_01", [rt(stretch=True), image((0.02, 0.03, 0.06, 1))], active=False),
        # Under the previews' feet: the GUI camera (30 degrees, 10.4 in front, 2.2 to their left) shows
        # (102.2, 0, 0) 284 to the right of the picture's centre, at its height.
        obj("bg_01_sm", [rt((284, 0), (420, 40)), image((0, 0, 0, 0.35), "hud_panel")]),
        obj("shadow", [rt((284, 0), (300, 30)), image((0, 0, 0, 0.5), "hud_panel")], active=False)])


def head_scenes():
    """The man's body 500, which character creation gives a man, a copy of the uniform 700. The
    preview's heads (equipment 100-107 and 300-307) come from tools/charapuppet/make_chara.py."""
    out = {}
    body = json.load(open(os.path.join(ROOT, "content", "scenes", "body_700.json"), encoding="utf-8"))
    body["objects"][0]["name"] = "body_500"
    out["body_500"] = body
    return out


def scene():
    comp = {"type": "CCharaMakeMenu", "voices": SAMPLES,
            "heads1": ["charamake_head_m_%d" % n for n in range(8)],
            "heads2": ["charamake_head_w_%d" % n for n in range(8)]}
    # The preview's models stand on the GUI layer (11), which only this camera draws; the menu's
    # canvases lie over it.
    camera = {"name": "GUICamera", "position": [100, 0, -10.4],
              "components": [{"type": "Camera", "fieldOfView": 30, "nearClip": 0.3, "farClip": 1000, "depth": 2,
                              "cullingMask": 1 << 11, "backgroundColor": [0.05, 0.06, 0.1, 1]},
                             {"type": "AudioListener"}, {"type": "CCameraGUI3D"}]}
    # The previews stand at (102.2, 0, 0) on a floor of their own: with nothing under them the
    # take-on check finds no floor and they fall out of the camera's view, drifting apart.
    floor = {"name": "PreviewFloor", "layer": 8, "position": [102.2, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [6, 1, 8]}]}
    out = {"charamakemenu": {"objects": [obj("charamakemenu", [comp], [backdrop(), menu(), ctype_info()]), camera,
                                         floor]}}
    out.update(head_scenes())
    return out


def patch_equip(out):
    """Appends the new heads' rows (rows are save positions: the table only grows at its end)."""
    src = os.path.join(ROOT, "content", "tables", "equip.json")
    rows = json.load(open(src, encoding="utf-8"))
    have = {r["m_Id"] for r in rows}
    model = {1: next(r for r in rows if r["m_Id"] == 300), 2: next(r for r in rows if r["m_Id"] == 301)}
    for sex, ids in ((1, HEADS1), (2, HEADS2)):
        for n, i in enumerate(ids):
            if i in have:
                continue
            r = copy.deepcopy(model[sex])
            r["m_Id"] = i
            r["m_Code"] = "head_%d" % i
            r["m_Sex"] = sex
            for col in ("m_NameJP", "m_NameUS", "m_NameSP", "m_NameGM", "m_NameFR", "m_NamePR"):
                r[col] = "Head %s%d" % ("AB"[sex - 1], n + 1)
            rows.append(r)
    if 500 not in have:
        r = copy.deepcopy(next(r for r in rows if r["m_Id"] == 700))
        r["m_Id"], r["m_Code"], r["m_Sex"] = 500, "body_500", 1
        rows.append(r)
    dst = os.path.join(out, "tables", "equip.json")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(dst, "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n")


STRINGS = {
    430: "A New Start",
    431: "The war is over. You may choose your look and voice once more;\nyour skills and equipment stay.",
    581: "Type A: the stick moves, buttons attack and jump.",
    582: "Type B: the buttons sit closer to the stick.",
}


if __name__ == "__main__":
    import title

    def gen_scene():
        return scene()

    orig_generate = title.generate

    def generate(out, *args):
        orig_generate(out, *args)
        patch_equip(out)

    title.generate = generate
    raise SystemExit(run("tools/screenart/charamakemenu.py", gen_scene, controllers, sprites, STRINGS))
