#!/usr/bin/env python3
"""Writes the mission-failed screen: the scene "missionfaild", its animation controller and the
English texts of its strings.

    python3 tools/screenart/missionfaild.py [--out CONTENT_DIR] [--check]

The output is committed; a CTest check runs this into a scratch folder and compares."""
import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "hudart"))
from hudart import (T10, T20, check_output, clip, curve, image, layer, obj, patch_strings,  # noqa: E402
                    rt, text)

STRINGS = {
    368: "Mission Failed",
    369: "A failed mission can be tried again from the mission select.\nThe items found in it are lost.",
    370: "Counter-attacks",
    371: "The enemy's counter-attack goes on while you are away.\nClear missions to hold it back.",
}


def controller():
    t_open = 0.75
    clips = [
        clip("missionfaild_idle", T10, [curve("base", "alpha", [[0, 0]])]),
        clip("missionfaild_open", t_open, [
            curve("base", "alpha", [[0, 0], [T20, 1]]),
            curve("base/band", "scale", [[0, [1.0, 0.0, 1.0]], [T20, [1.0, 0.0, 1.0]], [0.5, [1, 1, 1]]]),
            curve("base/title_text", "scale", [[0, [1.6, 1.6, 1]], [T20, [1.6, 1.6, 1]], [t_open, [1, 1, 1]]]),
            curve("base/title_text", "alpha", [[0, 0], [T20, 0], [t_open, 1]]),
        ]),
    ]
    states = [{"name": "idle", "clip": "missionfaild_idle"}, {"name": "open", "clip": "missionfaild_open"}]
    return {"clips": clips, "layers": [layer("Base Layer", "idle", states, [("open", "open")])]}


def scene():
    red = (1.0, 0.32, 0.28, 1)
    base = obj("base", [rt(stretch=True), {"type": "CanvasGroup"}], [
        obj("backdrop", [rt(stretch=True), image((0.03, 0.02, 0.03, 1))]),
        obj("band", [rt((0, 40), (1280, 150)), image((0.35, 0.04, 0.04, 0.85))]),
        obj("title_text", [rt((0, 40), (1200, 120)), text("", 2.0, red, "center")]),
        obj("button_info_text", [rt((0, -220), (900, 40)), text("", 0.6, (0.85, 0.85, 0.9, 1), "center")]),
    ])
    # below the dialog (order 50) that asks for a retry and shows the hints
    root = obj("missionfaild", [{"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720],
                                 "match": 1.0},
                                {"type": "Animator", "controller": "missionfaild"}, {"type": "CMissionFaild"}],
               [base])
    return {"objects": [root]}


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


def generate(out):
    src_content = os.path.join(ROOT, "content")
    write_json(os.path.join(out, "scenes", "missionfaild.json"), scene())
    write_json(os.path.join(out, "ui", "anim", "missionfaild.json"), controller())
    strings = os.path.join(out, "tables", "string.json")
    if out != src_content:
        os.makedirs(os.path.dirname(strings), exist_ok=True)
        open(strings, "w", encoding="utf-8").write(open(os.path.join(src_content, "tables", "string.json"),
                                                        encoding="utf-8").read())
    patch_strings(strings, STRINGS)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "content"))
    ap.add_argument("--check", action="store_true",
                    help="write into a scratch folder and fail when the committed files differ")
    args = ap.parse_args()
    if args.check:
        return check_output(generate, "tools/screenart/missionfaild.py")
    generate(args.out)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
