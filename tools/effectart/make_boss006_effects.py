#!/usr/bin/env python3
"""Writes the particle template of the rideable beast into content/templates/effects and names it in
the effect manager's template table (content/scenes/effectmanager.json): the dust and embers that
rise round its hip while it waits at its entrance. Standard library only:

    python3 tools/effectart/make_boss006_effects.py
"""
from effect_templates import write_templates
from make_exceed_effects import burst


def emitting(t, seconds):
    """A template that keeps emitting for seconds and then ends by itself."""
    t["components"][0]["duration"] = seconds
    return t


# id in CEffectManager.eEFTID: template.
EFFECTS = {
    161: emitting(burst("boss6_startup", 0, [0.6, 1.1], [1, 2.5], [0.5, 1.1], [1, 0.7, 0.35, 0.8], angle=40,
                        rate=30, texture="effects/glow.png"), 3.0),
}


def main():
    write_templates(EFFECTS)


if __name__ == "__main__":
    main()
