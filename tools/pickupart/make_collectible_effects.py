#!/usr/bin/env python3
"""Writes the hidden collectible's two particle templates into content/templates/effects and names
them in the effect manager's template table (content/scenes/effectmanager.json): TEKUTEKU, the
burst of little stars when the player finds it, and TEKUTEKU_HIDE, the slow green shimmer that
shows where it hides in a saved game that has cleared the game. Standard library only:

    python3 tools/pickupart/make_collectible_effects.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
FADE = [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]

# id in CEffectManager.eEFTID: template
EFFECTS = {
    154: {"name": "tekuteku", "components": [{
        "type": "ParticleSystem", "loop": False, "duration": 0.05, "rateOverTime": 0, "bursts": [[0, 24]],
        "startLifetime": [0.5, 0.9], "startSpeed": [2, 4], "startSize": [0.2, 0.4], "shapeAngle": 180,
        "startColor": [0.7, 1, 0.45, 1], "colorOverLifetime": FADE, "texture": "effects/spark.png"}]},
    172: {"name": "tekuteku_hide", "components": [{
        "type": "ParticleSystem", "loop": True, "duration": 0.5, "rateOverTime": 6, "bursts": [],
        "startLifetime": [0.8, 1.2], "startSpeed": [0.2, 0.5], "startSize": [0.5, 0.8], "shapeAngle": 180,
        "startColor": [0.5, 1, 0.6, 0.5], "colorOverLifetime": FADE, "texture": "effects/glow.png"}]},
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
