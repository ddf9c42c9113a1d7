#!/usr/bin/env python3
"""Writes the particle templates of the ridden beast into content/templates/effects and names them
in the effect manager's template table (content/scenes/effectmanager.json): the charge that gathers
round it while it stands charging (BOSS9_STARTUP) and the thin sight line a laser shows before it
fires (LASERSITE). Standard library only:

    python3 tools/effectart/make_boss009_effects.py
"""
from effect_templates import write_templates
from make_exceed_effects import burst


def emitting(t, seconds):
    """A template that keeps emitting for seconds and then ends by itself."""
    t["components"][0]["duration"] = seconds
    return t


# id in CEffectManager.eEFTID: template.
EFFECTS = {
    # Sparks drawn in toward its body over the six seconds of its charge.
    166: emitting(burst("boss9_startup", 0, [0.5, 0.9], [-3, -1.5], [0.3, 0.7], [1, 0.6, 0.3, 0.9], rate=30,
                        texture="effects/glow.png", grow=(1.4, 0.4)), 6.0),
    173: emitting(burst("lasersite", 0, [0.1, 0.2], [6, 9], [0.08, 0.14], [1, 0.3, 0.2, 0.9], angle=2, rate=40,
                        texture="effects/glow.png"), 1.0),
}


def main():
    write_templates(EFFECTS)


if __name__ == "__main__":
    main()
