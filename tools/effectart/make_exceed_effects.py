#!/usr/bin/env python3
"""Writes the particle templates of exceed mode, the finishers, the defence moves and the weapon
sets' moves into content/templates/effects and names them in the effect manager's template table
(content/scenes/effectmanager.json): the exceed start, idle and end bursts, the exceed slashes,
the exceed blade's thrust, the unit attack's flash and the pair attack's second glow, the exceed finisher's slash, the
critical and break hits, the burn's flames, the skill-get ring, the skill smoke, the boss landing's
smoke, a boss's slash, the beast boss's claw and bite, the masked boss's smoke and face glow, and the whirlwind of the long sword and the shuriken (a loop whose ending
part bursts when the move tells it to end). Standard library only:

    python3 tools/effectart/make_exceed_effects.py
"""
from effect_templates import write_templates

FADE = [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]


def burst(name, count, life, speed, size, color, angle=180, texture="effects/spark.png", loop=False, rate=0,
          additive=True, grow=None):
    ps = {"type": "ParticleSystem", "loop": loop, "duration": 0.5 if loop else 0.05, "rateOverTime": rate,
          "bursts": [] if loop else [[0, count]], "startLifetime": life, "startSpeed": speed, "startSize": size,
          "shapeAngle": angle, "startColor": color, "colorOverLifetime": FADE, "texture": texture}
    if not additive:
        ps["additive"] = False
    if grow:
        ps["sizeOverLifetime"] = [[0, grow[0]], [1, grow[1]]]
    return {"name": name, "components": [ps]}


def with_end(t, end):
    """A looping template with an ending part: the part stays hidden until the effect's trigger."""
    t["children"] = [{"name": "end", "components": [{"type": "CEffectHitTrigger", "m_Type": 0}] + end["components"]}]
    return t


# id in CEffectManager.eEFTID: template. Every particle system takes a draw of the game's random
# source when made: a template for an effect the recorded fights make (the critical and break hits)
# moves those replays, whose goldens are regenerated with it.
EFFECTS = {
    6: burst("hit_critical", 24, [0.12, 0.25], [5, 10], [0.3, 0.6], [1, 0.95, 0.6, 1], texture="effects/ring.png"),
    8: burst("hit_break", 16, [0.4, 0.7], [3, 7], [0.25, 0.45], [0.85, 0.8, 0.75, 1], angle=70,
             texture="effects/debris.png", additive=False),
    29: burst("exceed_atk2_1", 0, [0.25, 0.35], [0, 0.5], [0.9, 1.2], [0.6, 0.8, 1, 0.8], texture="effects/glow.png",
              loop=True, rate=20),
    32: burst("burn", 0, [0.3, 0.5], [0.6, 1.2], [0.25, 0.45], [1, 0.5, 0.15, 0.85], angle=20, loop=True, rate=16,
              texture="effects/glow.png"),
    47: burst("smoke_skill", 12, [0.6, 1.0], [1, 2.2], [0.7, 1.2], [0.8, 0.8, 0.85, 0.8], angle=85,
              texture="effects/smoke.png", additive=False, grow=(0.6, 2.0)),
    68: burst("skillget", 30, [0.5, 0.8], [1.5, 3], [0.3, 0.5], [1, 0.85, 0.35, 1], texture="effects/ring.png"),
    14: burst("exceedstart", 36, [0.3, 0.6], [2, 5], [0.3, 0.6], [0.55, 0.9, 1, 1], texture="effects/ring.png"),
    15: burst("exceedend", 20, [0.2, 0.4], [1, 3], [0.2, 0.4], [0.55, 0.9, 1, 0.8], texture="effects/glow.png"),
    # The exceed slash that the strikes queue 3 ticks before their window (and the crystal break's
    # blade): a flat streak along the swing; the second is the one seen facing the other way.
    16: burst("exceed_blade", 18, [0.1, 0.2], [7, 11], [0.35, 0.7], [0.6, 0.95, 1, 1], angle=12),
    171: burst("exceed_blade2", 18, [0.1, 0.2], [7, 11], [0.35, 0.7], [0.7, 0.9, 1, 1], angle=12),
    17: burst("exceed_thrust", 10, [0.1, 0.2], [8, 12], [0.4, 0.8], [0.6, 0.95, 1, 1], angle=8),
    27: burst("exceedattack1", 16, [0.15, 0.3], [3, 6], [0.4, 0.8], [0.6, 0.95, 1, 1], texture="effects/glow.png"),
    31: burst("exceeddestroy", 40, [0.4, 0.8], [1, 4], [0.3, 0.6], [0.7, 0.9, 1, 1], texture="effects/ring.png"),
    # The three-headed beast's claw swipe and bite: torn streaks and a snap of sparks.
    4: burst("hit_claw", 20, [0.12, 0.25], [6, 11], [0.4, 0.8], [1, 0.85, 0.7, 1], angle=30),
    5: burst("hit_bite", 16, [0.1, 0.2], [3, 7], [0.3, 0.6], [1, 0.95, 0.8, 1], texture="effects/ring.png"),
    48: burst("smoke_boss", 30, [0.5, 1.0], [1, 3], [0.8, 1.6], [0.75, 0.72, 0.68, 0.8], angle=80,
              texture="effects/smoke.png"),
    153: burst("exceedidle", 0, [0.4, 0.7], [0.5, 1.5], [0.15, 0.3], [0.55, 0.9, 1, 0.7], texture="effects/glow.png",
               loop=True, rate=24),
    162: burst("boss5_attack", 30, [0.2, 0.4], [6, 12], [0.4, 0.9], [1, 0.6, 0.4, 1], angle=25),
    # The masked boss's dark smoke trailing from its hem and the faint glow round its face, both
    # for as long as it lives.
    163: burst("boss5_smoke", 0, [0.6, 1.0], [0.3, 0.9], [0.8, 1.5], [0.35, 0.25, 0.5, 0.6], angle=40,
               texture="effects/smoke.png", loop=True, rate=14, additive=False, grow=(0.8, 1.8)),
    164: burst("boss5_face", 0, [0.3, 0.5], [0, 0.3], [0.6, 0.9], [1, 0.35, 0.4, 0.5], texture="effects/glow.png",
               loop=True, rate=10),
    168: with_end(burst("circlewind", 0, [0.25, 0.45], [3, 5], [0.6, 1.1], [0.85, 0.95, 1, 0.55],
                        texture="effects/ring.png", loop=True, rate=40),
                  burst("circlewind_end", 18, [0.2, 0.4], [5, 8], [0.5, 0.9], [0.9, 0.97, 1, 0.7],
                        texture="effects/smoke.png", additive=False)),
}


def main():
    write_templates(EFFECTS)


if __name__ == "__main__":
    main()
