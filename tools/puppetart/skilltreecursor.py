#!/usr/bin/env python3
"""Writes the skill board's cursor puppet (content/puppets/skilltree/cursor.edit.json and its
picture): a gold frame with bright corners, a little larger than a node's frame, that breathes in
the looping animation "cursor_loop" (60 ticks). The skill tree scene (tools/screenart/
skilltreemenu.py) carries it on the object "board_cursor". Run from anywhere:
python3 tools/puppetart/skilltreecursor.py (--check compares with what is committed instead of
writing)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "demoart"))
from make_demo import CONTENT, Canvas, atlas, keys_of, node, puppet, write_json, write_picture  # noqa: E402

PDIR = "puppets/skilltree"
# a node's frame is 206 x 54 board units; the cursor stands 12 beyond it on every side
W, H = 232, 80
EDGE = 3
CORNER = 22
GOLD = (255, 217, 77, 255)
PALE = (255, 240, 190, 255)
LOOP = 60


def picture():
    c = Canvas(W, H)
    # the frame: a thin gold line all round
    c.rect(0, 0, W, EDGE, GOLD)
    c.rect(0, H - EDGE, W, H, GOLD)
    c.rect(0, 0, EDGE, H, GOLD)
    c.rect(W - EDGE, 0, W, H, GOLD)
    # brighter, thicker corners
    for x0, y0 in ((0, 0), (W - CORNER, 0), (0, H - CORNER), (W - CORNER, H - CORNER)):
        hx = 0 if x0 == 0 else W - 2 * EDGE
        hy = 0 if y0 == 0 else H - 2 * EDGE
        c.rect(x0, hy, x0 + CORNER, hy + 2 * EDGE, PALE)
        c.rect(hx, y0, hx + 2 * EDGE, y0 + CORNER, PALE)
    return c


def make(files):
    tex = f"{PDIR}/cursor.png"
    write_picture(tex, picture(), files)
    bank = {"texture": tex, "atlases": [dict(atlas("cursor_frame", (0, 0, W, H), (W, H)), pivot=[-W / 2, -H / 2])]}
    root = {"type": "NULL", "name": "cursor", "param": {"pos": [0, 0, 0]}}
    frame = node("frame", "cursor_frame", parent="cursor")
    anim = {"name": "cursor_loop", "loopTime": 0, "headers": [
        keys_of(root, [(0, {"scale": [1, 1, 1]}), (LOOP // 2, {"scale": [1.04, 1.08, 1]}), (LOOP, {"scale": [1, 1, 1]})]),
        keys_of(frame, [(0, {"color": [1, 1, 1, 1]}), (LOOP // 2, {"color": [1, 1, 1, 0.55]}),
                        (LOOP, {"color": [1, 1, 1, 1]})])]}
    write_json(f"{PDIR}/cursor.edit.json", puppet([root, frame], [bank], [anim]), files)


def main():
    files = {}
    make(files)
    check = "--check" in sys.argv
    bad = []
    for rel, data in sorted(files.items()):
        path = os.path.join(CONTENT, rel)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "wb").write(data)
    if bad:
        print("differs from the generator: " + ", ".join(bad))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
