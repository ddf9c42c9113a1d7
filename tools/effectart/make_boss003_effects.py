#!/usr/bin/env python3
"""Writes the particle templates of the hovering boss into content/templates/effects and names them
in the effect manager's template table (content/scenes/effectmanager.json): its entrance's
swirl, the glow it keeps on its head once awake, the crackling aura of its body charge, the
thunder gathering on its body and the healing light of its recovery. Standard library only:

    python3 tools/effectart/make_boss003_effects.py
"""
from effect_templates import write_templates
from make_exceed_effects import burst


def emitting(t, seconds):
    """A template that keeps emitting for seconds and then ends by itself."""
    t["components"][0]["duration"] = seconds
    return t


# id in CEffectManager.eEFTID: template.
EFFECTS = {
    155: burst("boss3_startup", 60, [0.8, 1.4], [1.5, 4], [0.4, 0.9], [0.55, 0.9, 1, 0.9], texture="effects/ring.png"),
    156: emitting(burst("boss3_attack", 0, [0.2, 0.4], [1, 3], [0.6, 1.2], [0.6, 0.9, 1, 0.8], rate=40,
                        texture="effects/glow.png"), 2.0),
    157: emitting(burst("boss3_thunder", 0, [0.1, 0.25], [4, 8], [0.3, 0.7], [0.8, 0.95, 1, 1], rate=60), 1.8),
    158: emitting(burst("boss3_recover", 0, [0.6, 1.0], [0.5, 1.5], [0.5, 1.0], [0.5, 1, 0.6, 0.85], angle=30,
                        rate=30, texture="effects/glow.png"), 1.2),
    # Kept on its head for the whole fight: a soft loop that the clean-ups leave alone.
    159: burst("boss3_body", 0, [0.4, 0.7], [0.2, 0.6], [0.8, 1.4], [0.5, 0.85, 1, 0.5], texture="effects/glow.png",
               loop=True, rate=12),
}


def main():
    write_templates(EFFECTS)


if __name__ == "__main__":
    main()
