#!/usr/bin/env python3
"""Writes the ending's puppets and scenes: the credits ("staffroll", the puppet on its child
"credit" with the animation "credit_staff" and the thank-you lines of Spanish, German and French),
the coming-soon screen ("comingsoon", animation "coming_open"), the closing demo 1037 with the end
picture ("demo12_theend", "_gm", "_fr") and the test scene "ending_test", whose demo only asks for
the staff roll. Run from anywhere: python3 tools/puppetart/staffroll.py (--check compares with what
is committed instead of writing). The scripts demo1037 and ending_test are in content/scripts/src."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "demoart"))
from make_demo import Canvas, CONTENT, FOV, STAGE_Z, atlas, keys_of, node, puppet, write_json, write_picture  # noqa: E402

PDIR = "puppets/ending"
QUEUE = 10
CENTRED = 5  # CENTERING | KERNING
GOLD = [1, 0.85, 0.3, 1]
PALE = [0.7, 0.85, 1, 1]

# The credits from the top; each line a font node under the rolling node. (name, text, size, colour)
CREDITS = [
    ("staff_title", "STAFF", 40, GOLD),
    ("staff_0", "Game design and programming", 24, PALE),
    ("staff_1", "The development team", 32, None),
    ("staff_2", "Pictures, puppets and sound", 24, PALE),
    ("staff_3", "Made by our own generators", 32, None),
    ("staff_4", "Built on", 24, PALE),
    ("staff_5", "SDL2  OpenGL  GLM  Bullet Physics", 28, None),
    ("staff_6", "OpenAL Soft  libsndfile  kissfft", 28, None),
    ("staff_7", "nlohmann-json  stb_image  FreeType", 28, None),
    ("sptanks", "Special thanks", 24, PALE),
    ("sptanks_sp", "Agradecimientos especiales", 24, PALE),
    ("sptanks_de", "Besonderer Dank", 24, PALE),
    ("sptanks_fr", "Remerciements", 24, PALE),
    ("sptanks_1", "Everyone who played", 32, None),
    ("sptanks_sp_1", "A todos los jugadores", 28, None),
    ("sptanks_de_1", "An alle Spieler", 28, None),
    ("sptanks_fr_1", "Pour tous les joueurs", 28, None),
    ("thankyou", "Thank you for playing", 40, GOLD),
    ("thankyou_sp", "Muchas gracias", 32, GOLD),
    ("thankyou_de", "Vielen Dank", 32, GOLD),
    ("thankyou_fr", "Merci beaucoup", 32, GOLD),
]
# The language lines stand below their English line and are shown by the staff roll by language.
LANGUAGE_LINES = {"sptanks_sp", "sptanks_de", "sptanks_fr", "sptanks_sp_1", "sptanks_de_1", "sptanks_fr_1",
                  "thankyou_sp", "thankyou_de", "thankyou_fr"}
CREDIT_TICKS = 600  # the roll, 10 seconds; the ending music runs 12


def font_node(name, pos, prw, parent=None):
    n = {"type": "FONT", "name": name, "param": {"pos": list(pos), "prw": prw}}
    if parent:
        n["parentName"] = parent
    return n


def font(name, string, size, color=None):
    f = {"nodeName": name, "fontId": 0, "flag": CENTRED, "buffNum": max(8, len(string)), "string": string,
         "yOffset": size}
    if color:
        f["color"] = color
    return f


def backdrop_picture(top, bottom):
    c = Canvas(64, 36)
    c.vgradient(top, bottom)
    return c


def backdrop(name, tex_name):
    """A full-screen quad of the 64 x 36 picture."""
    return (node(name, name, pos=(-640, -360, 0), prw=0),
            {"texture": tex_name, "atlases": [atlas(name, (0, 0, 64, 36), (64, 36), [1280, 720])]})


def credits(files):
    tex = f"{PDIR}/credit_bg.png"
    write_picture(tex, backdrop_picture((4, 6, 16, 255), (12, 18, 40, 255)), files)
    bg, bank = backdrop("credit_bg", tex)
    roll = {"type": "NULL", "name": "roll", "param": {"pos": [0, 0, 0]}}
    nodes = [bg, roll]
    fonts = []
    y = 0
    for name, string, size, color in CREDITS:
        y += 8 if name in LANGUAGE_LINES else (64 if size >= 40 or name in ("staff_2", "staff_4", "sptanks") else 12)
        nodes.append(font_node(name, (0, y, 0), 2, parent="roll"))
        fonts.append(font(name, string, size, color))
        y += size
    # from below the picture until the last line stands a little above the middle
    end = -(y - 40)
    anim = {"name": "credit_staff", "loopTime": 0, "headers": [
        {"nodeName": "roll", "keyframes": [{"time": 0, "param": {"pos": [0, 380, 0]}},
                                           {"time": CREDIT_TICKS, "param": {"pos": [0, end, 0]}}]}]}
    write_json(f"{PDIR}/credit.edit.json", puppet(nodes, [bank], [anim], fonts), files)


def coming_soon(files):
    tex = f"{PDIR}/coming_bg.png"
    write_picture(tex, backdrop_picture((0, 0, 0, 255), (20, 14, 4, 255)), files)
    bg, bank = backdrop("coming_bg", tex)
    title = font_node("coming_text", (0, -40, 0), 2)
    note = font_node("coming_note", (0, 20, 0), 2)

    def fade(n):
        return {"nodeName": n["name"], "keyframes": [
            {"time": t, "param": {"prw": 2, "color": [1, 1, 1, a]}} for t, a in ((0, 0), (40, 1), (150, 1), (190, 0))]}
    anim = {"name": "coming_open", "loopTime": 0, "headers": [fade(title), fade(note),
                                                              keys_of(bg, [(0, {}), (190, {})])]}
    write_json(f"{PDIR}/coming.edit.json", puppet(
        [bg, title, note], [bank], [anim],
        [font("coming_text", "COMING SOON", 48, GOLD), font("coming_note", "The squad will return", 28, PALE)]), files)


def the_end(files):
    tex = f"{PDIR}/theend_bg.png"
    write_picture(tex, backdrop_picture((0, 0, 0, 255), (6, 8, 18, 255)), files)
    bg, bank = backdrop("theend_bg", tex)
    nodes = [bg] + [font_node(n, (0, -20, 0), 2) for n in ("demo12_theend", "demo12_theend_gm", "demo12_theend_fr")]
    fonts = [font("demo12_theend", "THE END", 56, GOLD), font("demo12_theend_gm", "ENDE", 56, GOLD),
             font("demo12_theend_fr", "FIN", 56, GOLD)]
    write_json(f"{PDIR}/theend.edit.json", puppet(nodes, [bank], [], fonts), files)


def camera(name):
    return {"name": name, "components": [
        {"type": "Camera", "main": True, "fieldOfView": FOV, "nearClip": 0.1, "farClip": 100, "depth": 0,
         "backgroundColor": [0, 0, 0, 1]},
        {"type": "CCamera"}, {"type": "AudioListener"}]}


def scenes(files):
    at = [0, 0, STAGE_Z]
    # the cameras go with their scenes when the screens unload them
    write_json("scenes/staffroll.json", {"objects": [
        camera("StaffRollCamera"),
        {"name": "staffroll", "components": [{"type": "CStaffRoll"}], "children": [
            {"name": "credit", "position": at, "components": [
                {"type": "CMotGfx", "data": f"{PDIR}/credit.edit.json", "queue": QUEUE}]}]}]}, files)
    # opened from the command line before the game has started up: the screen is shown once it has
    write_json("scenes/comingsoon.json", {"objects": [
        camera("ComingSoonCamera"),
        {"name": "comingsoon", "active": False, "position": at, "components": [
            {"type": "CMotGfx", "data": f"{PDIR}/coming.edit.json", "queue": QUEUE}, {"type": "CComingSoom"}]},
        {"name": "comingsoon_start", "components": [{"type": "CShowAfterStartUp", "target": "comingsoon"}]}]},
        files)
    # the closing demo: the end picture, then the title (its script, demo1037)
    write_json("scenes/demo1037.json", {"objects": [
        camera("DemoCamera"),
        {"name": "demo", "position": at, "components": [
            {"type": "CDemo", "script": "demo1037"},
            {"type": "CMotGfx", "data": f"{PDIR}/theend.edit.json", "queue": QUEUE}, {"type": "CEndingLocalize"}]}]},
        files)
    # a developer's way to the staff roll: its start script only asks for it
    write_json("scenes/ending_test.json", {"objects": [{"name": "ending_test", "components": [{"type": "CEndingTest"}]}]},
               files)


def make(files):
    credits(files)
    coming_soon(files)
    the_end(files)
    scenes(files)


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
