#!/usr/bin/env python3
"""Writes the weapon construction menu's two particle templates into content/templates/effects and
names them in the effect manager's template table (content/scenes/effectmanager.json):
UI_WEAPON_MAKE, the burst of gold sparks behind a newly built piece, and UI_WEAPON_UP, the rising
blue glow of a level-up. Standard library only:

    python3 tools/effectart/make_ui_effects.py
"""
from effect_templates import write_templates

FADE = [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]

# id in CEffectManager.eEFTID: template
EFFECTS = {
    169: {"name": "ui_weapon_make", "components": [{
        "type": "ParticleSystem", "loop": False, "duration": 0.1, "rateOverTime": 0, "bursts": [[0, 40]],
        "startLifetime": [0.6, 1.1], "startSpeed": [3, 6], "startSize": [0.3, 0.6], "shapeAngle": 180,
        "startColor": [1, 0.85, 0.35, 1], "colorOverLifetime": FADE, "texture": "effects/spark.png"}]},
    170: {"name": "ui_weapon_up", "components": [{
        "type": "ParticleSystem", "loop": False, "duration": 0.4, "rateOverTime": 50, "bursts": [[0, 12]],
        "startLifetime": [0.5, 0.9], "startSpeed": [1, 2.5], "startSize": [0.4, 0.8], "shapeAngle": 25,
        "startColor": [0.45, 0.75, 1, 0.9], "colorOverLifetime": FADE, "texture": "effects/glow.png"}]},
}


def main():
    write_templates(EFFECTS)


if __name__ == "__main__":
    main()
