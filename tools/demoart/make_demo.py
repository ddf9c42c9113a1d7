#!/usr/bin/env python3
"""Writes the first mission's start demo: the scene "demo0002", its editable puppets (stage,
two backgrounds, the name plate, the recording mark), the portrait templates "advchara000" and
"advchara001", and their pictures. Run from anywhere: python3 tools/demoart/make_demo.py
(--check compares with what is committed instead of writing)."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
from pngrgba import write_png  # noqa: E402

CONTENT = os.path.join(ROOT, "content")
# The demo camera stands at the origin; a layout of 720 pixels fills the picture's
# height at this distance (puppets are 0.005666 units a pixel).
FOV = 11.4  # the game camera's own field of view (CCamera.DEFAULT_FOV)
STAGE_Z = round(720 * 0.005666 / 2 / math.tan(math.radians(FOV / 2)), 3)
BG_DEPTH = 0.5
# Render queues of the puppets (each batch of a puppet takes the next queue after its base), so
# that the backgrounds lie under the stage, the stage under the portraits, and the plate on top.
QUEUE_STAGE = 10
QUEUE_PORTRAIT = 20
QUEUE_FRONT = 40


class Canvas:
    def __init__(self, w, h, rgba=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(rgba) * (w * h))

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            a = c[3] / 255.0
            if a >= 1.0 or self.px[i + 3] == 0:
                self.px[i:i + 4] = bytes(c)
            else:
                for k in range(3):
                    self.px[i + k] = int(self.px[i + k] * (1 - a) + c[k] * a)
                self.px[i + 3] = max(self.px[i + 3], c[3])

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            for x in range(int(cx - rx), int(cx + rx) + 1):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, c)

    def vgradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(4))
            for x in range(self.w):
                self.px[(y * self.w + x) * 4:(y * self.w + x) * 4 + 4] = bytes(c)


def uv_of(x, y, w, h, tw, th):
    u0, v0, u1, v1 = x / tw, y / th, (x + w) / tw, (y + h) / th
    return [[u0, v0], [u1, v0], [u0, v1], [u1, v1]]


def atlas(name, region, tex, size=None):
    x, y, w, h = region
    return {"name": name, "size": size or [w, h], "uv": uv_of(x, y, w, h, tex[0], tex[1])}


def skyline(c, seed, base, colour, lit):
    # blocks of ruined towers with a few lit windows, the same every run
    x, k = 0, seed
    while x < c.w:
        k = (k * 1103515245 + 12345) & 0x7FFFFFFF
        bw = 20 + k % 36
        bh = 40 + (k >> 8) % 120
        c.rect(x, base - bh, x + bw, c.h, colour)
        for wy in range(base - bh + 6, c.h - 8, 9):
            for wx in range(x + 3, x + bw - 3, 6):
                k = (k * 1103515245 + 12345) & 0x7FFFFFFF
                if k % 9 == 0:
                    c.rect(wx, wy, wx + 3, wy + 4, lit)
        x += bw + (k >> 4) % 8


def backgrounds():
    # demo_bg0: the ruined city at night; demo_bg1: the same city in the evening
    out = []
    for no, (top, bottom, build, lit) in enumerate([
            ((8, 12, 30, 255), (30, 40, 70, 255), (14, 16, 26, 255), (200, 190, 120, 255)),
            ((90, 40, 60, 255), (230, 140, 70, 255), (40, 24, 36, 255), (255, 220, 150, 255))]):
        c = Canvas(512, 288)
        c.vgradient(top, bottom)
        if no == 0:
            c.ellipse(400, 60, 18, 18, (230, 230, 210, 255))
        else:
            c.ellipse(120, 200, 40, 40, (255, 210, 120, 255))
        skyline(c, 7 + no, 240, build, lit)
        out.append(c)
    return out


def face(c, ox, hair, skin, eye):
    # a head 160 x 160 at (ox, 0): hair, face, eyes, a closed mouth line
    c.ellipse(ox + 80, 86, 62, 70, hair)
    c.ellipse(ox + 80, 96, 50, 58, skin)
    c.rect(ox + 28, 30, ox + 132, 62, hair)
    c.ellipse(ox + 60, 92, 7, 5, eye)
    c.ellipse(ox + 100, 92, 7, 5, eye)
    c.rect(ox + 68, 128, ox + 92, 131, (120, 60, 60, 255))
    c.rect(ox + 40, 150, ox + 120, 160, (40, 60, 90, 255))


def portraits():
    # one picture per portrait: head at (0, 0, 160, 160), open mouth at (0, 164, 48, 24)
    out = []
    for hair, skin, eye in [((40, 70, 150, 255), (240, 200, 170, 255), (30, 40, 80, 255)),
                            ((120, 120, 124, 255), (220, 180, 150, 255), (50, 40, 30, 255))]:
        c = Canvas(160, 192)
        face(c, 0, hair, skin, eye)
        c.ellipse(24, 176, 22, 11, (90, 20, 30, 255))
        c.ellipse(24, 181, 12, 5, (200, 90, 100, 255))
        out.append(c)
    return out


def plate_picture():
    c = Canvas(128, 32)
    c.rect(0, 0, 128, 32, (10, 20, 40, 220))
    c.rect(0, 0, 6, 32, (90, 170, 255, 255))
    c.rect(0, 30, 128, 32, (90, 170, 255, 255))
    return c


def rec_picture():
    c = Canvas(32, 32)
    c.ellipse(15.5, 15.5, 12, 12, (230, 30, 30, 255))
    return c


def stage_picture():
    # the squad's silhouettes on a rooftop: three figures, 64 x 64 each, and the roof edge
    c = Canvas(256, 96)
    for i, h in enumerate([56, 50, 60]):
        x = 20 + i * 70
        c.ellipse(x + 20, 64 - h + 8, 8, 8, (70, 80, 110, 255))
        c.rect(x + 10, 64 - h + 16, x + 30, 64, (70, 80, 110, 255))
        c.rect(x + 12, 64 - h + 18, x + 14, 62, (150, 170, 210, 255))
    c.rect(0, 64, 256, 96, (40, 38, 50, 255))
    c.rect(0, 64, 256, 66, (120, 120, 140, 255))
    return c


def node(name, atlas_name=None, parent=None, pos=(0, 0, 0), prw=0, flag=0, color=None, scale=None, **extra):
    n = {"type": "PRIM", "name": name, "param": {"pos": list(pos), "prw": prw}}
    if atlas_name:
        n["param"]["atlasName"] = atlas_name
    if flag:
        n["param"]["flag"] = flag
    if color:
        n["param"]["color"] = color
    if scale:
        n["param"]["scale"] = scale
    if parent:
        n["parentName"] = parent
    n.update(extra)
    return n


def keys_of(n, frames):
    """A header for node n: each key (time, {param}) takes the node's atlas, priority, flag and
    scale unless it gives its own (a key holds a whole parameter set, not a change)."""
    base = {k: v for k, v in n["param"].items() if k in ("atlasName", "prw", "flag", "scale")}
    return {"nodeName": n["name"], "keyframes": [{"time": t, "param": {**base, **p}} for t, p in frames]}


def puppet(nodes, banks, animations=(), fonts=()):
    d = {"form": "editable", "nodes": nodes, "atlasBanks": banks, "animations": list(animations)}
    if fonts:
        d["fontOptions"] = list(fonts)
    return d


def write_json(path, doc, files):
    files[path] = (json.dumps(doc, indent=2, ensure_ascii=False) + "\n").encode("utf-8")


def write_picture(path, c, files):
    tmp = os.path.join(ROOT, "build", "demoart.tmp.png")
    os.makedirs(os.path.dirname(tmp), exist_ok=True)
    write_png(tmp, c.w, c.h, bytes(c.px))
    files[path] = open(tmp, "rb").read()
    os.remove(tmp)


def make(files):
    pdir = "puppets/demo"
    # backgrounds: one quad of 1280 x 720 layout pixels each
    for no, c in enumerate(backgrounds()):
        tex = f"{pdir}/demo_bg{no}.png"
        write_picture(tex, c, files)
        write_json(f"{pdir}/demo_bg{no}.edit.json", puppet(
            [node("bg", "bg", pos=(-640, -360, 0), prw=0)],
            [{"texture": tex, "atlases": [atlas("bg", (0, 0, 512, 288), (512, 288), [1280, 720])]}]), files)

    # the stage: the squad on a rooftop, drifting in over the demo's first seconds
    write_picture(f"{pdir}/stage.png", stage_picture(), files)
    squad = node("squad", "squad", pos=(-200, 60, 0), prw=1)
    write_json(f"{pdir}/stage.edit.json", puppet(
        [squad],
        [{"texture": f"{pdir}/stage.png", "atlases": [atlas("squad", (0, 0, 256, 96), (256, 96), [768, 288])]}],
        [{"name": "stage_pan", "loopTime": 0, "headers": [
            keys_of(squad, [(0, dict(pos=[-120, 0, 0], color=[1, 1, 1, 0])),
                            (30, dict(pos=[-40, 0, 0], color=[1, 1, 1, 1])),
                            (240, dict(pos=[0, 0, 0], color=[1, 1, 1, 1]))])]}]), files)

    # portraits: head and an open mouth drawn over it while the voice is heard; the first one's mouth
    # is a 2 x 1 grid (six vertices: its lower row drops to open it), the second's a plain quad
    for no, c in enumerate(portraits()):
        name = f"advchara00{no}"
        tex = f"{pdir}/{name}.png"
        write_picture(tex, c, files)
        grid = no == 0
        vtx = [[0, 0, 0]] * (6 if grid else 4)
        mouth_pos = (56, 114, 0)
        mouth = node("mouth", "mouth", parent="head", pos=mouth_pos, prw=4, flag=["DISPOFF"],
                     divW=2 if grid else 1, divH=1)
        mouth["param"]["vertexParam"] = vtx
        head = node("head", "head", pos=(-600, -40, 0), prw=3, scale=[1.6, 1.6, 1])
        doc = puppet(
            [head, mouth],
            [{"texture": tex, "atlases": [atlas("head", (0, 0, 160, 160), (160, 192)),
                                          atlas("mouth", (0, 164, 48, 24), (160, 192))]}],
            [{"name": "idle", "loopTime": 0, "headers": [
                keys_of(head, [(0, dict(pos=[0, 0, 0])), (60, dict(pos=[0, -4, 0])), (120, dict(pos=[0, 0, 0]))]),
                keys_of(mouth, [(0, dict(vertexParam=vtx)), (120, dict(vertexParam=vtx))])]}])
        write_json(f"{pdir}/{name}.edit.json", doc, files)
        write_json(f"templates/{name}.json", {
            "name": name, "position": [0, 0, STAGE_Z - 0.05],
            "components": [{"type": "CMotGfx", "data": f"{pdir}/{name}.edit.json", "queue": QUEUE_PORTRAIT}]},
                   files)

    # the name plate: a bar with the speaker's name and post, opening and closing sideways, clear of
    # the caption line below it
    write_picture(f"{pdir}/nameplate.png", plate_picture(), files)
    plate_nodes = [node("plate", "plate", pos=(-330, 80, 0), prw=6),
                   {"type": "FONT", "name": "name_text", "parentName": "plate", "param": {"pos": [30, 8, 0], "prw": 7}},
                   {"type": "FONT", "name": "job_text", "parentName": "plate", "param": {"pos": [30, 52, 0], "prw": 7}}]
    fonts = [{"nodeName": "name_text", "fontId": 0, "buffNum": 32, "string": "", "yOffset": 32},
             {"nodeName": "job_text", "fontId": 0, "buffNum": 32, "string": "", "yOffset": 20,
              "color": [0.6, 0.8, 1, 1]}]

    def plate_anim(name, frames):
        return {"name": name, "loopTime": 0, "headers": [
            keys_of(plate_nodes[0], [(t, dict(scale=[sx, 1, 1], color=[1, 1, 1, a])) for t, sx, a in frames])]}
    write_json(f"{pdir}/nameplate.edit.json", puppet(
        plate_nodes,
        [{"texture": f"{pdir}/nameplate.png", "atlases": [atlas("plate", (0, 0, 128, 32), (128, 32), [440, 96])]}],
        [plate_anim("name_open", [(0, 0.05, 0), (12, 1, 1)]),
         plate_anim("name_loop", [(0, 1, 1), (30, 1, 0.85), (60, 1, 1)]),
         plate_anim("name_close", [(0, 1, 1), (12, 0.05, 0)])], fonts), files)

    # the recording mark in the upper left corner, blinking
    write_picture(f"{pdir}/rec.png", rec_picture(), files)
    rec = node("rec", "rec", pos=(-620, -340, 0), prw=6)
    write_json(f"{pdir}/rec.edit.json", puppet(
        [rec,
         {"type": "FONT", "name": "rec_text", "parentName": "rec", "param": {"pos": [40, -2, 0], "prw": 6}}],
        [{"texture": f"{pdir}/rec.png", "atlases": [atlas("rec", (0, 0, 32, 32), (32, 32))]}],
        [{"name": "rec_loop", "loopTime": 0, "headers": [
            keys_of(rec, [(0, dict(color=[1, 1, 1, 1])), (30, dict(color=[1, 1, 1, 0.15])),
                          (60, dict(color=[1, 1, 1, 1]))])]}],
        [{"nodeName": "rec_text", "fontId": 0, "buffNum": 4, "string": "REC", "yOffset": 20}]), files)

    at = [0, 0, STAGE_Z]
    write_json("scenes/demo0002.json", {"objects": [
        {"name": "DemoCamera", "components": [
            {"type": "Camera", "main": True, "fieldOfView": FOV, "nearClip": 0.1, "farClip": 100, "depth": 0,
             "backgroundColor": [0, 0, 0, 1]},
            {"type": "CCamera"}, {"type": "AudioListener"}]},
        {"name": "demo", "position": at, "components": [
            {"type": "CDemo", "script": "demo0002", "skipBgmFade": True, "advChara": ["advchara000", "advchara001"]},
            {"type": "CMotGfx", "data": f"{pdir}/stage.edit.json", "queue": QUEUE_STAGE}],
         "children": [
            {"name": f"demo_bg{no}", "active": no == 0, "position": [0, 0, BG_DEPTH],
             "scale": [s, s, 1], "components": [{"type": "CMotGfx", "data": f"{pdir}/demo_bg{no}.edit.json", "draw": True}]}
            for no, s in enumerate([round((STAGE_Z + BG_DEPTH) / STAGE_Z, 4)] * 2)]},
        {"name": "NamePlate", "position": [0, 0, STAGE_Z - 0.1], "components": [
            {"type": "CDemoNamePlate"}, {"type": "CMotGfx", "data": f"{pdir}/nameplate.edit.json", "queue": QUEUE_FRONT}]},
        {"name": "RecIndicator", "position": [0, 0, STAGE_Z - 0.1], "components": [
            {"type": "CDemoRecIndicator"}, {"type": "CMotGfx", "data": f"{pdir}/rec.edit.json", "queue": QUEUE_FRONT}]}]}, files)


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
