#!/usr/bin/env python3
"""Writes the hidden collectible's two particle templates into content/templates/effects and names
them in the effect manager's template table (content/scenes/effectmanager.json): TEKUTEKU, the
burst of little stars when the player finds it, and TEKUTEKU_HIDE, the slow green shimmer that
shows where it hides in a saved game that has cleared the game. Standard library only:

    python3 tools/pickupart/make_collectible_effects.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "effectart"))
from effect_templates import write_templates  # noqa: E402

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
    write_templates(EFFECTS)


if __name__ == "__main__":
    main()
