#!/usr/bin/env python3
"""Builds the exceed test fields, where the player carries an exceed unit, starts with half the SP
gauge and has learned the exceed skills (charge, level 2, the exceed finisher and the burst):

- "exceed_test" with the field "exceed_testfield": the Kerberos-Leviathan unit (11005: the blade,
  or the chain with the lever down), a crystal block to the left of the player and two finisher
  targets to the right (a walker whose finisher 1 checks for exceed level 2, and a slasher);
- "exceed_decoy_test" with the field "exceed_decoyfield": the Decoy-Leviathan unit (11006: decoys
  with the lever down, else the chain) and two gun soldiers, one firing homing missiles and one
  bubbles, to bend into the decoys and to hook and pull.

Writes content/scenes/exceed_test.json, exceed_testfield.json, exceed_decoy_test.json and
exceed_decoyfield.json from the character test field's stand-in scene; with --check it writes
nothing and fails when a committed file differs from what it would write. Standard library only.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")

# Exceed charge, level 2, the exceed finisher and the burst (content/tables/skill.json).
SKILLS = [31, 32, 33, 34]
CRYSTAL_COLOR = [0.45, 0.95, 0.85, 1]


def load(rel):
    with open(os.path.join(CONTENT, rel)) as f:
        return json.load(f)


STALE = []


def save(rel, doc):
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    path = os.path.join(CONTENT, rel)
    if "--check" in sys.argv:
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(rel)
        return
    with open(path, "w") as f:
        f.write(text)


def marker(code, x, y, ident, side, face_left):
    req = {"type": "CCharaRequest", "code": code, "id": ident, "no": side}
    if side == 0:
        req["controlMode"] = 0
    else:
        req["lv"] = 1
    m = {"name": "Marker_%s_%d" % (code, ident), "position": [x, y, 0], "components": [req]}
    if face_left:
        m["rotation"] = [0, 180, 0]
    return m


def box(name, pos, size, layer=8):
    return {"name": name, "layer": layer, "position": pos, "components": [{"type": "BoxCollider", "size": size}]}


def crystal_block(x):
    # Four pieces round the solid core; the approach is the block's own trigger, wider than the core.
    pieces = []
    for i, (px, py) in enumerate(((-0.6, 0.6), (0.6, 0.6), (-0.6, 1.8), (0.6, 1.8))):
        p = box("piece%d" % i, [px, py, 0], [1.1, 1.1, 1.1])
        p["components"].append({"type": "CFieldBlockView", "color": CRYSTAL_COLOR})
        pieces.append(p)
    return {"name": "CrystalBlock_0", "layer": 0, "position": [x, 0, 0],
            "components": [{"type": "BoxCollider", "size": [5, 3, 8], "isTrigger": True},
                           {"type": "CFieldCrystalBreakBox", "m_Id": 0, "m_ExceedLv": 1}],
            "children": pieces + [box("crystalblock_col", [0, 1.2, 0], [2.4, 2.4, 8])]}


def field(name, markers, extra):
    return {"objects": [
        {"name": name, "children": [{"name": "chara"}] + markers + extra},
        {"name": "FieldGeometry", "components": [{"type": "CFieldBlockView"}], "children": [
            box("Floor", [4, -0.5, 0], [60, 1, 8])]}]}


def stand_in(field_name, unit):
    stand = load("scenes/chara_test.json")
    for o in stand["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CFieldCharaStandIn":
                c.clear()
                c.update({"type": "CFieldCharaStandIn", "field": field_name, "skills": SKILLS,
                          "exceed": {"unit": unit, "lv": 1, "sp": 500}})
    return stand


def main():
    save("scenes/exceed_test.json", stand_in("exceed_testfield", 11005))
    save("scenes/exceed_testfield.json", field("exceed_testfield", [
        marker("player_woman", 0.0, 0.0, 0, 0, False),
        marker("enemy_target_walker", 4.0, 0.0, 200, 1, True),
        marker("enemy_target_slasher", 16.0, 0.0, 201, 1, True),
    ], [crystal_block(-7.0)]))
    save("scenes/exceed_decoy_test.json", stand_in("exceed_decoyfield", 11006))
    save("scenes/exceed_decoyfield.json", field("exceed_decoyfield", [
        marker("player_woman", 0.0, 0.0, 0, 0, False),
        marker("enemy001d", 9.0, 0.0, 202, 1, True),
        marker("enemy001c", 12.0, 0.0, 203, 1, True),
    ], []))


if __name__ == "__main__":
    main()
    if STALE:
        sys.exit("make_exceed_field.py: out of date (run it again): " + ", ".join(STALE))
