#!/usr/bin/env python3
"""Writes the projectile templates (content/templates/shots/) and the projectile manager scene
(content/scenes/shotmanager.json). Every slot is a glow with a trigger sphere that meets the field,
tinted by its element, a trail child ("locus") that can be switched off and a burst on hit
("on_hit"). Kinds that live until their effects end carry parts that outlast their hit windows.
Run from the repository root: python3 tools/shotart/gen_shots.py"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "effectart"))
from effect_templates import write_templates  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
FAMILIES = ["bullet", "inductor", "shotgun", "ray", "mech", "breath", "mine", "grenade", "bubble", "ricochet",
            "charge", "chargeray", "ricochetray", "inductorray"]
ELEMENTS = ["", "_fire", "_ice", "_elec", "_shine"]
# Glow colours by element: none, fire, ice, electric, shine.
TINT = [[1.0, 0.95, 0.6, 1], [1.0, 0.45, 0.15, 1], [0.45, 0.85, 1.0, 1], [0.95, 0.9, 0.3, 1], [0.75, 0.4, 1.0, 1]]
SINGLES = {70: "arrow", 71: "lave", 72: "decoy", 73: "geyser", 74: "enemy011_weapon", 75: "paramuparrow",
           81: "sonic", 82: "shuriken1", 83: "shuriken2", 84: "shuriken3", 85: "shuriken4"}
# Size of the glow and the trigger radius by family.
SIZE = {"bullet": (0.45, 0.2), "inductor": (0.6, 0.25), "shotgun": (0.8, 0.3), "ray": (0.7, 0.3), "mech": (0.7, 0.3),
        "breath": (1.2, 0.4), "mine": (0.8, 0.3), "grenade": (0.7, 0.3), "bubble": (0.9, 0.35),
        "ricochet": (0.5, 0.2), "charge": (1.8, 0.6), "chargeray": (1.2, 0.5), "ricochetray": (0.6, 0.25),
        "inductorray": (0.9, 0.3), "chargeray_long": (1.4, 0.5), "arrow": (0.5, 0.2), "lave": (0.8, 0.35),
        "decoy": (1.4, 0.5), "geyser": (1.5, 0.5), "enemy011_weapon": (0.7, 0.3), "paramuparrow": (0.6, 0.2),
        "sonic": (2.4, 0.6), "shuriken1": (0.9, 0.35), "shuriken2": (0.9, 0.35), "shuriken3": (0.9, 0.35),
        "shuriken4": (0.9, 0.35)}
# Kinds that live until their parts end: the length of those parts in seconds, past their windows.
LIFE0 = {"ray": 0.35, "chargeray": 1.4, "chargeray_long": 2.8, "geyser": 0.8, "inductorray": 2.2}


def glow(color, size, loop=True, duration=1.0):
    return {"type": "ParticleSystem", "loop": loop, "duration": duration, "rateOverTime": 40,
            "startLifetime": [0.12, 0.18], "startSpeed": [0, 0], "startSize": [size, size * 1.15],
            "startColor": color, "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]],
            "texture": "effects/glow.png"}


def trail(color, size):
    return {"name": "locus", "components": [
        {"type": "ParticleSystem", "loop": True, "duration": 1.0, "rateOverTime": 50, "simulationSpace": "world",
         "startLifetime": [0.2, 0.3], "startSpeed": [0, 0], "startSize": [size * 0.6, size * 0.7],
         "startColor": [color[0], color[1], color[2], 0.6], "sizeOverLifetime": [[0, 1], [1, 0.2]],
         "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "texture": "effects/glow.png"}]}


def on_hit(color):
    return {"name": "on_hit", "components": [
        {"type": "CEffectHitTrigger", "m_Type": 0},
        {"type": "ParticleSystem", "loop": False, "duration": 0.1, "rateOverTime": 0, "bursts": [[0, 8]],
         "startLifetime": [0.15, 0.3], "startSpeed": [2, 4], "startSize": [0.2, 0.35], "shapeAngle": 180,
         "startColor": color, "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]],
         "texture": "effects/spark.png"}]}


def template(name, family, element):
    color = TINT[element]
    size, radius = SIZE[family]
    life0 = LIFE0.get(family)
    comps = [{"type": "SphereCollider", "radius": radius, "isTrigger": True},
             {"type": "RigidBody", "isKinematic": True, "useGravity": False}]
    children = []
    if life0 is not None:
        # The beam's parts end a little after its window closes; their end closes the projectile.
        comps.append(glow(color, size, False, life0))
        if family == "ray" or family.startswith("chargeray"):
            # Glows along the beam's 8 units.
            for k, x in enumerate([1.0, 3.0, 5.0, 7.0]):
                children.append({"name": "beam_%d" % k, "position": [x, 0, 0], "components": [
                    {"type": "ParticleSystem", "loop": False, "duration": life0, "rateOverTime": 60,
                     "shapeRadius": 1.0, "startLifetime": [0.1, 0.2], "startSpeed": [0, 0],
                     "startSize": [size * 0.8, size], "startColor": color,
                     "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "texture": "effects/glow.png"}]})
        if family == "geyser":
            children.append({"name": "column", "position": [0, 1.5, 0], "components": [
                {"type": "ParticleSystem", "loop": False, "duration": life0, "rateOverTime": 90,
                 "shapeRadius": 0.5, "shapeAngle": 10, "startLifetime": [0.2, 0.35], "startSpeed": [1, 3],
                 "startSize": [0.6, 1.0], "startColor": [0.55, 0.8, 1.0, 0.9],
                 "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "texture": "effects/smoke.png"}]})
        if family == "inductorray":
            # The gravity beam's head runs out along the beam and is still moving past tick 60.
            children.append({"name": "senkou_head", "components": [
                {"type": "AnimationPlayer", "length": life0, "loop": False,
                 "position": [[0, 0, 0, 0], [1.2, 6, 0, 0], [life0, 7, 0, 0]]},
                glow(color, size * 1.4, False, life0)]})
    else:
        comps.append(glow(color, size))
        children.append(trail(color, size))
    if family == "grenade":
        # The thrown grenade: a box and a body the physics moves; the projectile switches them as it needs.
        comps = [{"type": "BoxCollider", "size": [0.35, 0.35, 0.35], "isTrigger": False},
                 {"type": "RigidBody", "mass": 1, "useGravity": True}, glow(color, size)]
        children.append(trail(color, size))
    children.append(on_hit(color))
    return {"name": name, "layer": 19, "components": comps, "children": children}


def main():
    out = os.path.join(ROOT, "templates", "shots")
    os.makedirs(out, exist_ok=True)
    slots = [None] * 86
    for i, family in enumerate(FAMILIES):
        base = 65 if family == "inductorray" else i * 5
        for e, suffix in enumerate(ELEMENTS):
            slots[base + e] = (family + suffix, family, e)
    for e, suffix in enumerate(ELEMENTS):
        slots[76 + e] = ("chargeray_long" + suffix, "chargeray_long", e)
    for idx, name in SINGLES.items():
        slots[idx] = (name, name, 0)
    names = []
    for slot in slots:
        name, family, element = slot
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(template(name, family, element), f, indent=1)
            f.write("\n")
        names.append("shots/" + name)
    scene = {"objects": [{"name": "shotmanager", "components": [
        {"type": "CShotManager", "m_GeyserGenerateTime": 6, "m_GeyserGenerateOffsetX": 2,
         "m_ShotBaseTemplate": names}]}]}
    with open(os.path.join(ROOT, "scenes", "shotmanager.json"), "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()


# ---- the guns' effects: muzzle flashes, shotgun blasts, the shell case and the pile's spark.
def effects():
    made = {}
    for e, suffix in enumerate(ELEMENTS):
        color = TINT[e]
        name = "muzul" + (suffix or "_normal")
        flash = {"name": name, "components": [
            {"type": "ParticleSystem", "loop": False, "duration": 0.05, "rateOverTime": 0, "bursts": [[0, 3]],
             "startLifetime": [0.06, 0.1], "startSpeed": [0, 0], "startSize": [0.9, 1.2], "startColor": color,
             "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "texture": "effects/glow.png"}]}
        name = "shotgun" + (suffix or "")
        blast = {"name": name, "components": [
            {"type": "ParticleSystem", "loop": False, "duration": 0.05, "rateOverTime": 0, "bursts": [[0, 18]],
             "startLifetime": [0.12, 0.25], "startSpeed": [6, 10], "startSize": [0.3, 0.6], "shapeAngle": 25,
             "startColor": color, "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]],
             "texture": "effects/spark.png"}]}
        made[76 + e] = flash
        made[91 + e] = blast
    shell = {"name": "bullet_case", "layer": 12, "components": [
        {"type": "BoxCollider", "size": [0.08, 0.16, 0.08]}, {"type": "RigidBody", "mass": 0.05, "useGravity": True},
        {"type": "ParticleSystem", "loop": True, "duration": 1.0, "rateOverTime": 20, "startLifetime": [0.1, 0.1],
         "startSpeed": [0, 0], "startSize": [0.15, 0.15], "startColor": [1, 0.8, 0.35, 1],
         "texture": "effects/glow.png"}]}
    made[151] = shell
    spark = {"name": "hit_offset", "components": [
        {"type": "ParticleSystem", "loop": False, "duration": 0.05, "rateOverTime": 0, "bursts": [[0, 12]],
         "startLifetime": [0.1, 0.25], "startSpeed": [3, 6], "startSize": [0.2, 0.4], "shapeAngle": 35,
         "startColor": [1, 0.95, 0.7, 1], "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]],
         "texture": "effects/spark.png"}]}
    made[7] = spark
    write_templates(made)


effects()
