#!/usr/bin/env python3
"""Synthesises the game's built-in sounds: short effects, two music loops and a voice bank.

Everything is made from sines, noise and simple filters with a fixed seed, so a run writes the
same files every time. Output: content/sound/{se,bgm,voice}/*.wav and the player voice banks'
lines in content/sound/voice/<bank>/*.wav (mono, 16-bit, 22050 Hz).
Usage: tools/sndgen/sndgen.py [CONTENT_DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def secs(t):
    return int(t * RATE)


def env_ad(n, attack, decay_pow=1.0):
    """Linear attack over `attack` samples, then a power-law decay to 0 at n."""
    out = []
    for i in range(n):
        if i < attack:
            out.append(i / max(1, attack))
        else:
            out.append((1.0 - (i - attack) / max(1, n - attack)) ** decay_pow)
    return out


def sweep(f0, f1, t, amp=0.6, shape="sine"):
    n = secs(t)
    ph = 0.0
    out = []
    for i in range(n):
        f = f0 + (f1 - f0) * i / max(1, n - 1)
        ph += TAU * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(ph) >= 0 else -1.0
        elif shape == "saw":
            v = 2.0 * ((ph / TAU) % 1.0) - 1.0
        else:
            v = math.sin(ph)
        out.append(amp * v)
    return out


def noise(t, rng, amp=0.5):
    return [amp * (rng.random() * 2.0 - 1.0) for _ in range(secs(t))]


def lowpass(x, cutoff_start, cutoff_end=None):
    """One-pole low-pass whose cut-off glides from start to end."""
    cutoff_end = cutoff_start if cutoff_end is None else cutoff_end
    y, out = 0.0, []
    n = len(x)
    for i, v in enumerate(x):
        fc = cutoff_start + (cutoff_end - cutoff_start) * i / max(1, n - 1)
        a = 1.0 - math.exp(-TAU * fc / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def bandpass(x, f, q):
    """A resonator (biquad band-pass, constant peak gain)."""
    w = TAU * f / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for v in x:
        y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, v
        y2, y1 = y1, y
        out.append(y)
    return out


def mul(x, e):
    return [a * b for a, b in zip(x, e)]


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def cat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(t):
    return [0.0] * secs(t)


def tone(freqs, t, amp, attack=0.005, decay_pow=1.5):
    n = secs(t)
    e = env_ad(n, secs(attack), decay_pow)
    out = [0.0] * n
    for k, f in enumerate(freqs):
        a = amp / (k + 1)
        for i in range(n):
            out[i] += a * math.sin(TAU * f * i / RATE)
    return mul(out, e)


def normalise(x, peak):
    m = max((abs(v) for v in x), default=0.0)
    return x if m == 0.0 else [v * peak / m for v in x]


def vowel(f0, t, formants, rng, amp=0.6, glide=0.0):
    """A buzzing vowel: a saw at pitch f0 (gliding by `glide` of itself) through formant resonators."""
    n = secs(t)
    ph, src = 0.0, []
    for i in range(n):
        f = f0 * (1.0 + glide * i / max(1, n - 1)) * (1.0 + 0.01 * math.sin(TAU * 5.0 * i / RATE))
        ph += f / RATE
        src.append(2.0 * (ph % 1.0) - 1.0 + 0.05 * (rng.random() - 0.5))
    out = mix(*[[g * v for v in bandpass(src, fq, 8.0)] for fq, g in formants])
    e = env_ad(n, secs(0.03), 0.7)
    return normalise(mul(out, e), amp)


VOWELS = {
    "a": [(800, 1.0), (1200, 0.6), (2500, 0.2)],
    "e": [(400, 1.0), (2000, 0.5), (2600, 0.2)],
    "i": [(300, 1.0), (2300, 0.5), (3000, 0.2)],
    "o": [(500, 1.0), (900, 0.5), (2400, 0.1)],
    "u": [(350, 1.0), (800, 0.4), (2300, 0.1)],
}


def sound_effects(rng):
    se = {}
    se["ok"] = cat(tone([880, 1760], 0.06, 0.5), tone([1320, 2640], 0.09, 0.5))
    se["cancel"] = cat(tone([660, 1320], 0.06, 0.5), tone([440, 880], 0.09, 0.5))
    se["cursor"] = tone([1200, 2400], 0.04, 0.4, attack=0.001)
    n = noise(0.18, rng)
    se["slash1"] = normalise(mul(lowpass(n, 6000, 800), env_ad(len(n), secs(0.03), 2.0)), 0.7)
    n = noise(0.26, rng)
    se["slash2"] = normalise(mul(lowpass(n, 9000, 1200), env_ad(len(n), secs(0.05), 1.6)), 0.7)
    n = noise(0.4, rng)
    se["wind1"] = normalise(mul(lowpass(n, 500, 2500), env_ad(len(n), secs(0.2), 1.0)), 0.6)
    se["blow1"] = normalise(mix(mul(sweep(140, 60, 0.22, 0.9), env_ad(secs(0.22), secs(0.003), 2.0)),
                                mul(lowpass(noise(0.05, rng), 3000), env_ad(secs(0.05), 1, 2.0))), 0.85)
    se["shothit"] = normalise(mix(mul(noise(0.08, rng), env_ad(secs(0.08), 1, 3.0)),
                                  tone([300, 600], 0.15, 0.5)), 0.8)
    se["crt"] = normalise(mix(tone([1230, 2017, 3311, 4517], 0.45, 0.6, decay_pow=2.5),
                              mul(noise(0.03, rng), env_ad(secs(0.03), 1, 2.0))), 0.8)
    rf = [0.5 * math.sin(TAU * (2000 + 80 * math.sin(TAU * 12 * i / RATE)) * i / RATE) for i in range(secs(0.3))]
    se["reflect"] = normalise(mul(rf, env_ad(len(rf), secs(0.002), 1.8)), 0.7)
    gb = mix(*[cat(silence(0.03 * k), mul(lowpass(noise(0.12, rng), 7000), env_ad(secs(0.12), 1, 3.0)))
               for k in range(4)],
             tone([2900, 4100, 5300], 0.5, 0.4, decay_pow=3.0))
    se["gbreak"] = normalise(gb, 0.8)
    # A seamless loop: whole cycles of every partial in one second.
    cv = [0.3 * math.sin(TAU * 220 * i / RATE) + 0.2 * math.sin(TAU * 331 * i / RATE)
          + 0.15 * math.sin(TAU * 440 * i / RATE) * (0.5 + 0.5 * math.sin(TAU * 4 * i / RATE))
          for i in range(RATE)]
    se["converge"] = normalise(cv, 0.6)
    se["charge"] = normalise(mul(sweep(200, 1200, 0.6, 0.6, "saw"), env_ad(secs(0.6), secs(0.4), 0.5)), 0.6)
    se["lvup"] = cat(*[tone([f, 2 * f], 0.12, 0.5) for f in (523.25, 659.25, 783.99)],
                     tone([1046.5, 2093.0], 0.3, 0.5))
    for k, (lo, cut) in enumerate(((90, 1500), (110, 2200), (75, 1100)), start=1):
        se["foot%d" % k] = normalise(mix(mul(sweep(lo * 1.5, lo, 0.08, 0.7), env_ad(secs(0.08), 1, 2.0)),
                                         mul(lowpass(noise(0.04, rng), cut), env_ad(secs(0.04), 1, 2.0))), 0.6)
    se["jump"] = normalise(mul(sweep(250, 700, 0.15, 0.6, "square"), env_ad(secs(0.15), secs(0.005), 1.5)), 0.45)
    se["vempty"] = vowel(180, 0.45, VOWELS["o"], rng, glide=-0.3)
    se["vcharge"] = cat(vowel(200, 0.12, VOWELS["a"], rng), silence(0.04), vowel(230, 0.3, VOWELS["a"], rng, glide=0.25))
    # Added later, on a generator of their own, so the sounds above keep their bytes.
    rng2 = random.Random(1303)
    # The clash of two attacks: a hard metallic ring over a short noise crack.
    se["offset"] = normalise(mix(tone([1480, 2350, 3720, 5010], 0.4, 0.6, attack=0.001, decay_pow=2.2),
                                 mul(lowpass(noise(0.05, rng2), 8000), env_ad(secs(0.05), 1, 2.5)),
                                 mul(sweep(320, 180, 0.12, 0.5), env_ad(secs(0.12), 1, 2.0))), 0.8)
    # A parameter rising: a quick upward glide, then a bright chord.
    se["paramup"] = cat(normalise(mul(sweep(400, 1200, 0.18, 0.5), env_ad(secs(0.18), secs(0.01), 0.8)), 0.5),
                        tone([784.0, 1174.7, 1568.0], 0.28, 0.5, decay_pow=1.8))
    return se


def pickup_sounds():
    """Pickups: an item or coin taken, life given back, the skill capacity raised. Tones only."""
    se = {}
    # Two quick bright notes up.
    se["itemget"] = cat(tone([1318.5, 2637.0], 0.06, 0.45, decay_pow=1.2), tone([1760.0, 3520.0], 0.16, 0.45))
    # A warm rising glide into a soft major chord.
    se["liferecover"] = cat(normalise(mul(sweep(300, 600, 0.2, 0.4), env_ad(secs(0.2), secs(0.02), 0.6)), 0.4),
                            tone([523.25, 659.25, 783.99], 0.35, 0.4, decay_pow=2.0))
    # A glassy chime climbing a fifth: the crystal taken in.
    se["capacity"] = cat(tone([987.77, 1975.5, 2963.3], 0.08, 0.4, attack=0.002, decay_pow=1.4),
                         tone([1479.98, 2959.96, 4439.9], 0.3, 0.4, attack=0.002, decay_pow=2.4))
    return se


def enemy_sounds(rng):
    """The enemies' own: the slam's thud, the rapid gun, the defeat's blast and a growl."""
    se = {}
    se["down"] = normalise(mix(mul(sweep(90, 35, 0.35, 0.9), env_ad(secs(0.35), secs(0.004), 2.2)),
                               mul(lowpass(noise(0.2, rng), 1800, 300), env_ad(secs(0.2), 1, 2.5))), 0.85)
    se["shot"] = normalise(mix(mul(lowpass(noise(0.07, rng), 8000, 2000), env_ad(secs(0.07), 1, 3.0)),
                               mul(sweep(900, 200, 0.06, 0.5, "square"), env_ad(secs(0.06), 1, 2.5))), 0.6)
    n = noise(0.9, rng)
    se["explosion1"] = normalise(mix(mul(lowpass(n, 3000, 150), env_ad(len(n), secs(0.01), 1.4)),
                                     mul(sweep(70, 30, 0.9, 0.8), env_ad(secs(0.9), secs(0.01), 1.8))), 0.9)
    se["enemyvoice2"] = vowel(110, 0.4, VOWELS["o"], rng, glide=-0.2)
    return se


def boss_sounds(rng):
    """The bosses': a deep roar, the heavy landing's thud and the defeat's great blast."""
    se = {}
    growl = mul(lowpass(noise(0.9, rng), 900, 200), env_ad(secs(0.9), secs(0.08), 1.3))
    se["enemyvoice4"] = normalise(mix(vowel(70, 0.9, VOWELS["o"], rng, amp=0.6, glide=-0.3), growl), 0.85)
    se["bosstakeon"] = normalise(mix(mul(sweep(60, 25, 0.6, 0.9), env_ad(secs(0.6), secs(0.003), 2.0)),
                                     mul(lowpass(noise(0.5, rng), 1200, 120), env_ad(secs(0.5), 1, 2.2))), 0.9)
    n = noise(1.6, rng)
    se["explosion2"] = normalise(mix(mul(lowpass(n, 4000, 90), env_ad(len(n), secs(0.01), 1.2)),
                                     mul(sweep(55, 22, 1.6, 0.9), env_ad(secs(1.6), secs(0.01), 1.5))), 0.95)
    return se


def serpent_sounds(rng):
    """The serpent's and the lancer's: a rasping howl and the hiss of an icy breath."""
    se = {}
    rasp = mul(bandpass(noise(1.1, rng), 700, 3.0), env_ad(secs(1.1), secs(0.12), 1.1))
    se["enemyvoice3"] = normalise(mix(vowel(110, 1.1, VOWELS["a"], rng, amp=0.6, glide=-0.4), rasp), 0.85)
    hiss = noise(1.8, rng)
    se["icebreath"] = normalise(mix(mul(bandpass(hiss, 5200, 1.2), env_ad(len(hiss), secs(0.15), 0.6)),
                                    mul(lowpass(noise(1.8, rng), 1800, 600), env_ad(secs(1.8), secs(0.2), 0.8))), 0.8)
    return se


def hovering_boss_sounds(rng):
    """The hovering boss's cry: a high warbling vowel over a crackle of static, rising at its end."""
    se = {}
    t = 0.8
    cry = vowel(240, t, VOWELS["i"], rng, amp=0.5, glide=0.45)
    crackle = mul(bandpass(noise(t, rng), 4200, 3.0), env_ad(secs(t), secs(0.05), 1.4))
    se["enemyvoice5"] = normalise(mul(mix(cry, crackle), env_ad(secs(t), secs(0.04), 1.1)), 0.8)
    return se


def strider_sounds(rng):
    """The rideable beast's cry: a low, long bellow with the grind of its plates under it."""
    se = {}
    t = 1.2
    bellow = vowel(65, t, VOWELS["o"], rng, amp=0.65, glide=-0.25)
    grind = mul(bandpass(noise(t, rng), 420, 2.5), env_ad(secs(t), secs(0.2), 0.9))
    se["enemyvoice6"] = normalise(mul(mix(bellow, grind), env_ad(secs(t), secs(0.08), 1.0)), 0.85)
    return se


def breath_sounds(rng):
    """Boss 005's shining breath: a bright, widening hiss over a glassy shimmer."""
    se = {}
    hiss = mul(bandpass(noise(1.4, rng), 5200, 1.5), env_ad(secs(1.4), secs(0.25), 1.1))
    shimmer = mul(mix(tone([1568, 2093, 3136], 1.4, 0.25, attack=0.2, decay_pow=1.0)), env_ad(secs(1.4), secs(0.3), 1.2))
    se["shinebreath"] = normalise(mix(hiss, shimmer), 0.7)
    return se


def creature_sounds(rng):
    """The creatures': the scuttle of many legs, a hissing cry and a wing beat."""
    se = {}
    taps = []
    for k in range(4):
        tap = mul(bandpass(noise(0.03, rng), 2400 + 300 * k, 4.0), env_ad(secs(0.03), 1, 2.0))
        taps += [tap, silence(0.025)]
    se["spiderstep"] = normalise(cat(*taps), 0.5)
    hiss = mul(lowpass(noise(0.5, rng), 7000, 2500), env_ad(secs(0.5), secs(0.03), 1.6))
    se["enemyvoice1"] = normalise(mix(hiss, vowel(180, 0.5, VOWELS["a"], rng, amp=0.4, glide=0.3)), 0.7)
    # A wing beat: two soft whooshes of low noise.
    whoosh = lambda: mul(lowpass(noise(0.12, rng), 900, 300), env_ad(secs(0.12), secs(0.03), 1.4))
    se["flap"] = normalise(cat(whoosh(), silence(0.04), whoosh()), 0.45)
    return se


def mine_sounds(rng):
    """The agile humanoid's mines as they leave its claw: an electric crackle over a falling buzz."""
    se = {}
    t = 0.45
    buzz = mul(sweep(220, 110, t, amp=0.35, shape="square"), env_ad(secs(t), secs(0.01), 1.2))
    crackle = mul(bandpass(noise(t, rng), 3200, 2.0), env_ad(secs(t), secs(0.005), 2.5))
    se["paralysis"] = normalise(mix(buzz, crackle), 0.6)
    return se


def gun_sounds(rng):
    """The guns': the empty click, the bolt and charged shots, lasers, missiles, bubbles, the bounce,
    the gravity beam, the shotgun and the weapon's return to the hand; the star's lightning storm."""
    se = {}
    se["shotempty"] = normalise(mul(bandpass(noise(0.03, rng), 3500, 4), env_ad(secs(0.03), 1, 3.0)), 0.45)
    se["chargeshot"] = normalise(mix(mul(sweep(300, 90, 0.3, 0.8, "saw"), env_ad(secs(0.3), secs(0.005), 1.6)),
                                     mul(lowpass(noise(0.2, rng), 5000, 500), env_ad(secs(0.2), 1, 2.0))), 0.8)
    se["engun"] = normalise(mul(sweep(1400, 500, 0.12, 0.6, "square"), env_ad(secs(0.12), 1, 2.0)), 0.5)
    se["laser"] = normalise(mul(sweep(2200, 700, 0.2, 0.6, "saw"), env_ad(secs(0.2), 1, 1.4)), 0.5)
    se["chargelaser"] = normalise(mix(mul(sweep(180, 60, 1.0, 0.7, "saw"), env_ad(secs(1.0), secs(0.02), 1.2)),
                                      mul(lowpass(noise(1.0, rng), 3000, 600), env_ad(secs(1.0), secs(0.02), 1.0))),
                                  0.75)
    se["missile"] = normalise(mul(lowpass(noise(0.5, rng), 2500, 800), env_ad(secs(0.5), secs(0.03), 1.0)), 0.6)
    se["bubble"] = normalise(mul(sweep(300, 900, 0.08, 0.6), env_ad(secs(0.08), secs(0.005), 1.5)), 0.45)
    se["ricochet"] = normalise(mul(sweep(3200, 1800, 0.25, 0.5), env_ad(secs(0.25), 1, 2.2)), 0.45)
    se["gravitygun"] = normalise(mul(sweep(80, 400, 0.8, 0.7, "saw"), env_ad(secs(0.8), secs(0.05), 0.8)), 0.6)
    n = noise(0.35, rng)
    se["shotgun"] = normalise(mix(mul(lowpass(n, 6000, 400), env_ad(len(n), 1, 2.0)),
                                  mul(sweep(120, 45, 0.25, 0.8), env_ad(secs(0.25), 1, 2.0))), 0.9)
    se["equip"] = normalise(tone([1318.5, 1975.5], 0.15, 0.4, attack=0.002, decay_pow=2.5), 0.4)
    # Last, so the draws above keep their bytes. The star's lightning storm: sharp cracks, each
    # higher, over a falling rumble.
    crack = mix(*[cat(silence(0.045 * k), mul(bandpass(noise(0.05, rng), 3000 + 700 * k, 2), env_ad(secs(0.05), 1, 3.0)))
                  for k in range(6)])
    se["thunderbreath"] = normalise(mix(crack, mul(lowpass(noise(0.7, rng), 900, 120), env_ad(secs(0.7), secs(0.01), 1.3))),
                                    0.85)
    return se


def loop_hum(freqs, t, amp):
    """A seamless loop: each partial rounded to whole cycles in t seconds."""
    n = secs(t)
    out = [0.0] * n
    for k, f in enumerate(freqs):
        f = round(f * t) / t
        for i in range(n):
            out[i] += amp / (k + 1) * math.sin(TAU * f * i / RATE)
    return out


def defence_sounds(rng):
    """The boost's rush, the respawn's shock and revival cry, exceed mode's rise, hum and fall, the
    finisher's heavy blow, the long swing, and the exceed and finisher shouts."""
    se = {}
    n = noise(0.35, rng)
    se["boost"] = normalise(mix(mul(lowpass(n, 400, 5000), env_ad(len(n), secs(0.04), 1.3)),
                                mul(sweep(180, 520, 0.3, 0.4, "saw"), env_ad(secs(0.3), secs(0.02), 1.6))), 0.7)
    buzz = [math.copysign(1.0, math.sin(TAU * 60 * i / RATE)) * (rng.random() * 2.0 - 1.0) for i in range(secs(0.4))]
    se["shock"] = normalise(mul(bandpass(buzz, 2400, 2.0), env_ad(len(buzz), secs(0.002), 1.4)), 0.65)
    se["vrevival"] = normalise(cat(vowel(260, 0.12, VOWELS["a"], rng, glide=0.3),
                                   vowel(340, 0.28, VOWELS["a"], rng, glide=0.15)), 0.7)
    se["exceedstart"] = normalise(mix(mul(sweep(220, 880, 0.7, 0.5, "saw"), env_ad(secs(0.7), secs(0.3), 0.8)),
                                      tone([440, 660, 880], 0.7, 0.4, attack=0.25, decay_pow=1.2)), 0.7)
    se["exceedend"] = normalise(mul(sweep(880, 180, 0.5, 0.5, "saw"), env_ad(secs(0.5), secs(0.01), 1.2)), 0.6)
    se["exceedloop"] = normalise(loop_hum([110, 220, 331, 440.5], 1.0, 0.5), 0.35)
    n = noise(0.8, rng)
    se["destoryatk"] = normalise(mix(mul(lowpass(n, 9000, 200), env_ad(len(n), secs(0.01), 1.5)),
                                     mul(sweep(120, 40, 0.8, 0.9), env_ad(secs(0.8), secs(0.003), 1.8))), 0.85)
    n = noise(0.6, rng)
    se["wind2"] = normalise(mul(lowpass(n, 400, 4000), env_ad(len(n), secs(0.3), 1.0)), 0.6)
    for name, f0, syl in (("vexceed", 300, "ae"), ("vexceed2", 320, "aa"), ("vexceedend", 240, "u"),
                          ("vdestoryatk", 280, "ao")):
        parts = [vowel(f0 * (1.0 + 0.1 * k), 0.16 if k < len(syl) - 1 else 0.3, VOWELS[v], rng, glide=0.1)
                 for k, v in enumerate(syl)]
        se[name] = normalise(cat(*parts), 0.75)
    return se


def hud_sounds(rng):
    """The screen noise's: a burst of static, and a warbling interference under it."""
    se = {}
    n = noise(0.6, rng)
    crackle = [x * (1.0 if (i // 400) % 3 else 0.35) for i, x in enumerate(n)]
    se["noise"] = normalise(mul(bandpass(crackle, 2500, 0.7), env_ad(len(crackle), secs(0.01), 0.8)), 0.6)
    wob = [0.4 * math.sin(TAU * (700 + 260 * math.sin(TAU * 9 * i / RATE)) * i / RATE) for i in range(secs(0.8))]
    se["noise2"] = normalise(mix(mul(wob, env_ad(len(wob), secs(0.05), 1.0)),
                                 mul(lowpass(noise(0.8, rng), 1200), env_ad(secs(0.8), secs(0.05), 1.2))), 0.5)
    return se


def weapon_menu_sounds(rng):
    """The weapon construction menu's: a dialog opening, a piece built (a hammer strike and a rising
    chime), a piece dismantled (a falling clatter) and a level-up (an arpeggio up)."""
    se = {}
    se["winopen"] = normalise(mul(sweep(500, 1100, 0.12, 0.4), env_ad(secs(0.12), secs(0.005), 1.5)), 0.45)
    strike = mul(bandpass(noise(0.25, rng), 1800, 1.2), env_ad(secs(0.25), secs(0.002), 3.0))
    se["make"] = normalise(mix(strike, cat(silence(0.08), tone([1046.5, 1568.0], 0.2, 0.4),
                                           tone([1318.5, 1975.5], 0.35, 0.4))), 0.6)
    clatter = mul(lowpass(noise(0.4, rng), 2500, 600), env_ad(secs(0.4), secs(0.005), 1.5))
    se["dismantle"] = normalise(mix(clatter, mul(sweep(700, 250, 0.3, 0.3), env_ad(secs(0.3), secs(0.005), 2.0))), 0.55)
    se["wpnlvup"] = normalise(cat(*[tone([f, 2 * f], 0.09, 0.45) for f in (523.3, 659.3, 784.0)],
                                  tone([1046.5, 2093.0], 0.3, 0.45)), 0.55)
    return se


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def music(bass, arp, bpm, bars, hats, rng):
    """A loop of bars of 4 beats: a bass note a beat, eight arpeggio notes a bar, optional hats."""
    beat = 60.0 / bpm
    total = secs(beat * 4 * bars)
    out = [0.0] * total

    def put(part, at):
        for i, v in enumerate(part):
            if at + i < total:
                out[at + i] += v

    for b in range(bars * 4):
        f = note_hz(bass[b % len(bass)])
        put(tone([f, 2 * f, 3 * f], beat * 0.95, 0.35, attack=0.01, decay_pow=0.8), secs(b * beat))
    for k in range(bars * 8):
        f = note_hz(arp[k % len(arp)])
        put(tone([f, 2 * f], beat * 0.5, 0.18, attack=0.003, decay_pow=2.0), secs(k * beat / 2))
    if hats:
        for k in range(bars * 8):
            h = mul(lowpass(noise(0.04, rng), 9000), env_ad(secs(0.04), 1, 4.0))
            put([v * (0.12 if k % 2 else 0.2) for v in h], secs(k * beat / 2))
    return normalise(out, 0.7)


def voice_bank(rng):
    """Twenty short lines of syllables with quiet gaps between them."""
    bank = []
    names = "aeiou"
    for k in range(20):
        f0 = 150 + 10 * (k % 7)
        parts = []
        for s in range(2 + k % 3):
            v = names[(k + s * 2) % 5]
            parts.append(vowel(f0 * (1.0 + 0.06 * s), 0.12 + 0.04 * ((k + s) % 3), VOWELS[v], rng,
                               glide=0.1 if s % 2 else -0.1))
            parts.append(silence(0.12 + 0.03 * (s % 2)))
        bank.append(cat(*parts))
    return bank


# The player voice banks: (bank scene, pitch). pl00_* are the man's voices 1 and 2, pl01_* the woman's.
VOICE_BANKS = [("pl00_01", 125.0), ("pl01_01", 225.0), ("pl00_02", 140.0), ("pl01_02", 250.0)]

# One line per voice id, in id order: (name, syllables of (vowel, seconds, glide), loudness).
VOICE_LINES = [
    ("atk_w1", [("a", 0.12, -0.15)], 0.55),
    ("atk_w2", [("e", 0.12, -0.15)], 0.55),
    ("atk_w3", [("u", 0.13, -0.2)], 0.55),
    ("atk_m1", [("a", 0.18, -0.2)], 0.7),
    ("atk_m2", [("o", 0.18, -0.25)], 0.7),
    ("atk_m3", [("e", 0.1, 0.1), ("a", 0.16, -0.25)], 0.7),
    ("atk_s1", [("a", 0.3, -0.3)], 0.85),
    ("atk_s2", [("o", 0.12, 0.15), ("a", 0.26, -0.35)], 0.85),
    ("atk_s3", [("e", 0.1, 0.2), ("i", 0.1, 0.0), ("a", 0.28, -0.35)], 0.85),
    ("dmg_w1", [("u", 0.12, -0.3)], 0.5),
    ("dmg_w2", [("o", 0.12, -0.3)], 0.5),
    ("dmg_s1", [("a", 0.26, -0.45)], 0.75),
    ("dmg_s2", [("u", 0.08, 0.3), ("a", 0.24, -0.45)], 0.75),
    ("jump", [("u", 0.1, 0.25)], 0.5),
    ("down", [("a", 0.2, -0.2), ("u", 0.3, -0.5)], 0.6),
    ("wakeup", [("o", 0.1, 0.2), ("i", 0.14, 0.1)], 0.55),
    ("exceed", [("o", 0.16, 0.1), ("a", 0.22, 0.2)], 0.8),
    ("exceed2", [("i", 0.12, 0.2), ("a", 0.3, 0.15)], 0.85),
    ("exceedatk", [("e", 0.1, 0.2), ("a", 0.3, -0.3)], 0.9),
    ("exdestroyattack", [("o", 0.14, 0.1), ("a", 0.12, 0.0), ("a", 0.34, -0.4)], 0.9),
]


def player_voices(rng):
    """Each bank's lines as {bank scene: [(line name, samples)]}: short shouts and grunts."""
    banks = {}
    for bank, f0 in VOICE_BANKS:
        lines = []
        for name, syllables, loud in VOICE_LINES:
            parts = []
            for k, (v, t, glide) in enumerate(syllables):
                body = vowel(f0 * (1.0 + 0.08 * k), t, VOWELS[v], rng, glide=glide)
                parts.append(mul(body, env_ad(len(body), secs(0.015), 0.7)))
                parts.append(silence(0.03))
            lines.append((name, normalise(cat(*parts), loud)))
        banks[bank] = lines
    return banks


# Character creation's samples: per sex (1 man, 2 woman) two voices, each four tones of one short
# line ("charamake/s<sex>_v<voice>_<tone>"): a greeting, a shout, a laugh and a grunt.
CHARAMAKE_VOICES = {1: (118.0, 148.0), 2: (205.0, 250.0)}
CHARAMAKE_TONES = [
    [("e", 0.12, 0.1), ("o", 0.2, -0.1)],
    [("a", 0.28, -0.3)],
    [("a", 0.09, 0.1), ("a", 0.09, 0.1), ("a", 0.12, -0.2)],
    [("u", 0.2, -0.35)],
]


def charamake_voices(rng):
    out = {}
    for sex, pitches in CHARAMAKE_VOICES.items():
        for v, f0 in enumerate(pitches):
            for t, syllables in enumerate(CHARAMAKE_TONES):
                parts = []
                for k, (vw, secs_, glide) in enumerate(syllables):
                    body = vowel(f0 * (1.0 + 0.05 * k), secs_, VOWELS[vw], rng, glide=glide)
                    parts.append(mul(body, env_ad(len(body), secs(0.015), 0.7)))
                    parts.append(silence(0.04))
                out["s%d_v%d_%d" % (sex, v, t)] = normalise(cat(*parts), 0.7)
    return out


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    out = os.path.join(root, "sound")
    rng = random.Random(1302)
    for name, samples in sound_effects(rng).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    # A generator of their own, so the sounds above and below keep their bytes.
    for name, samples in enemy_sounds(random.Random(2024)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in creature_sounds(random.Random(2025)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in mine_sounds(random.Random(2026)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in boss_sounds(random.Random(2028)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in serpent_sounds(random.Random(2029)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in hovering_boss_sounds(random.Random(3003)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in breath_sounds(random.Random(5005)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in strider_sounds(random.Random(6006)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in gun_sounds(random.Random(2607)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in defence_sounds(random.Random(2727)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in hud_sounds(random.Random(3502)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in pickup_sounds().items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    for name, samples in weapon_menu_sounds(random.Random(4404)).items():
        write(os.path.join(out, "se", name + ".wav"), samples)
    # Field music in A minor; a brighter battle loop in C major with hats.
    write(os.path.join(out, "bgm", "field.wav"),
          music([-24, -24, -19, -21, -26, -26, -22, -20], [0, 3, 7, 12, 7, 3, -2, 3], 100, 4, False, rng))
    write(os.path.join(out, "bgm", "battle.wav"),
          music([-21, -21, -16, -14, -19, -19, -17, -16], [3, 7, 10, 15, 10, 7, 5, 7], 140, 4, True, rng))
    # The ending music (ENDING 13), slow and in F major, with a generator of its own so the files
    # above and below keep their bytes: 4 bars at 80 a minute, 12 seconds, played once.
    write(os.path.join(out, "bgm", "ending.wav"),
          music([-28, -28, -23, -21, -25, -25, -26, -28], [8, 12, 15, 20, 15, 12, 10, 12], 80, 4, False,
                random.Random(1313)))
    for k, samples in enumerate(voice_bank(rng)):
        write(os.path.join(out, "voice", "v%02d.wav" % k), samples)
    # The player voice banks name these clips; their own generator keeps the bytes above.
    for bank, lines in player_voices(random.Random(4141)).items():
        for name, samples in lines:
            write(os.path.join(out, "voice", bank, name + ".wav"), samples)
    for name, samples in charamake_voices(random.Random(1301)).items():
        write(os.path.join(out, "voice", "charamake", name + ".wav"), samples)


if __name__ == "__main__":
    main()
