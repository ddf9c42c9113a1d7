#!/usr/bin/env python3
"""Writes the particle templates of exceed mode and the finishers into content/templates/effects and
names them in the effect manager's template table (content/scenes/effectmanager.json): the exceed
start, idle and end bursts, the exceed blade's thrust, the unit attack's
flash, the exceed finisher's slash, the boss landing's smoke and a boss's slash. Standard library only:

    python3 tools/effectart/make_exceed_effects.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
FADE = [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]


def burst(name, count, life, speed, size, color, angle=180, texture="effects/spark.png", loop=False, rate=0):
    ps = {"type": "ParticleSystem", "loop": loop, "duration": 0.5 if loop else 0.05, "rateOverTime": rate,
          "bursts": [] if loop else [[0, count]], "startLifetime": life, "startSpeed": speed, "startSize": size,
          "shapeAngle": angle, "startColor": color, "colorOverLifetime": FADE, "texture": texture}
    return {"name": name, "components": [ps]}


# id in CEffectManager.eEFTID: template. Every particle system takes a draw of the game's random
# source when made, so templates for the critical and break hits, which the recorded fights make,
# would move every replay; they are left to a change that regenerates those goldens.
EFFECTS = {
    14: burst("exceedstart", 36, [0.3, 0.6], [2, 5], [0.3, 0.6], [0.55, 0.9, 1, 1], texture="effects/ring.png"),
    15: burst("exceedend", 20, [0.2, 0.4], [1, 3], [0.2, 0.4], [0.55, 0.9, 1, 0.8], texture="effects/glow.png"),
    17: burst("exceed_thrust", 10, [0.1, 0.2], [8, 12], [0.4, 0.8], [0.6, 0.95, 1, 1], angle=8),
    27: burst("exceedattack1", 16, [0.15, 0.3], [3, 6], [0.4, 0.8], [0.6, 0.95, 1, 1], texture="effects/glow.png"),
    31: burst("exceeddestroy", 40, [0.4, 0.8], [1, 4], [0.3, 0.6], [0.7, 0.9, 1, 1], texture="effects/ring.png"),
    48: burst("smoke_boss", 30, [0.5, 1.0], [1, 3], [0.8, 1.6], [0.75, 0.72, 0.68, 0.8], angle=80,
              texture="effects/smoke.png"),
    153: burst("exceedidle", 0, [0.4, 0.7], [0.5, 1.5], [0.15, 0.3], [0.55, 0.9, 1, 0.7], texture="effects/glow.png",
               loop=True, rate=24),
    162: burst("boss5_attack", 30, [0.2, 0.4], [6, 12], [0.4, 0.9], [1, 0.6, 0.4, 1], angle=25),
}


def main():
    out = os.path.join(ROOT, "templates", "effects")
    for t in EFFECTS.values():
        with open(os.path.join(out, t["name"] + ".json"), "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
    path = os.path.join(ROOT, "scenes", "effectmanager.json")
    with open(path) as f:
        scene = json.load(f)
    for comp in scene["objects"][0]["components"]:
        if comp["type"] == "CEffectManager":
            for slot, t in EFFECTS.items():
                comp["m_Template"][str(slot)] = "effects/" + t["name"]
            comp["m_Template"] = dict(sorted(comp["m_Template"].items(), key=lambda kv: int(kv[0])))
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
