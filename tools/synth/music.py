"""The in-level theme: a bouncy sixteen-bar tune in C major at 120 beats a minute (32 s).

Lead (a soft square with vibrato), off-beat chord plucks, a walking triangle bass and a light drum
kit. Every note is mixed round the end of the buffer back into its start, so the loop is seamless.
"""
import math

from dsp import (Voices, adsr, apply, bandpass, decay_env, highpass, lowpass, midi_hz, mix, noise, normalize,
                 note, partials, silence, square_amp, sweep, triangle_amp)

BPM = 120
BEAT = 60.0 / BPM
BAR = 4 * BEAT

# One chord per half bar (root, quality); the tune walks I-V-vi-IV, then round the subdominant.
CHORDS = [
    ("C", ""), ("C", ""), ("G", ""), ("G", ""), ("A", "m"), ("A", "m"), ("F", ""), ("F", ""),
    ("C", ""), ("C", ""), ("G", ""), ("G", ""), ("F", ""), ("G", ""), ("C", ""), ("C", ""),
    ("F", ""), ("F", ""), ("C", ""), ("C", ""), ("D", "m"), ("D", "m"), ("G", ""), ("G", ""),
    ("A", "m"), ("A", "m"), ("F", ""), ("F", ""), ("D", "7"), ("G", ""), ("G", ""), ("G", "7"),
]

# Melody by bar: (note or None for a rest, beats).
MELODY = [
    [("E5", .5), ("G5", .5), ("C6", 1), ("G5", .5), ("E5", .5), ("G5", 1)],
    [("D5", .5), ("G5", .5), ("B5", 1), ("A5", .5), ("G5", .5), ("D5", 1)],
    [("C5", .5), ("E5", .5), ("A5", 1), ("G5", .5), ("E5", .5), ("C5", 1)],
    [("F5", .5), ("A5", .5), ("C6", .5), ("A5", .5), ("G5", 2)],
    [("E5", .5), ("G5", .5), ("C6", 1), ("D6", .5), ("C6", .5), ("G5", 1)],
    [("B5", .5), ("A5", .5), ("G5", .5), ("A5", .5), ("B5", 1), ("D6", 1)],
    [("C6", .5), ("A5", .5), ("F5", 1), ("D5", .5), ("G5", .5), ("B5", 1)],
    [("C6", 2), (None, 1), ("G5", .5), ("E5", .5)],
    [("A5", 1), ("C6", .5), ("A5", .5), ("F5", 1), ("A5", 1)],
    [("G5", 1), ("E5", .5), ("G5", .5), ("C6", 2)],
    [("F5", .5), ("E5", .5), ("D5", .5), ("F5", .5), ("A5", 1), ("F5", 1)],
    [("G5", .5), ("A5", .5), ("B5", .5), ("D6", .5), ("B5", 1), ("G5", 1)],
    [("A5", .5), ("B5", .5), ("C6", 1), ("B5", .5), ("A5", .5), ("E5", 1)],
    [("F5", .5), ("G5", .5), ("A5", 1), ("C6", 1), ("A5", 1)],
    [("F#5", .5), ("A5", .5), ("C6", 1), ("B5", .5), ("A5", .5), ("G5", 1)],
    [("D5", .5), ("E5", .5), ("F5", .5), ("G5", .5), ("A5", .5), ("B5", .5), ("D6", 1)],
]

INTERVALS = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10]}


def chord_notes(root, quality, octave):
    base = note(root + str(octave))
    return [base + step for step in INTERVALS[quality]]


def lead(out):
    voices = Voices(lambda h: square_amp(h) * (0.8 ** (h - 1)))  # a square with its top softened
    at = 0.0
    for bar in MELODY:
        for name, beats in bar:
            seconds = beats * BEAT
            if name is not None:
                held = seconds * 0.85
                tone = voices.table(note(name)).play(held + 0.08, vibrato_hz=5.0, vibrato_depth=0.004,
                                                     vibrato_delay=0.25)
                mix(out, apply(tone, adsr(held, 0.01, 0.08, 0.6, 0.08)), at_seconds=at, gain=0.3, wrap=True)
            at += seconds


def plucks(out):
    """Off-beat chord stabs, two per half bar."""
    for half, (root, quality) in enumerate(CHORDS):
        for offbeat in (0.5, 1.5):
            at = half * 2 * BEAT + offbeat * BEAT
            for midi in chord_notes(root, quality, 4):
                tone = partials(midi_hz(midi), 0.3, [(1.0, 1.0, 0.09), (2.0, 0.35, 0.05), (3.0, 0.12, 0.03)])
                mix(out, tone, at_seconds=at, gain=0.1, wrap=True)


def bass(out):
    """Root, fifth, octave, fifth on the beats of each chord."""
    voices = Voices(triangle_amp)
    for half, (root, _quality) in enumerate(CHORDS):
        base = note(root + "2")
        for beat, offset in enumerate((0, 7) if half % 2 == 0 else (12, 7)):
            at = (half * 2 + beat) * BEAT
            held = BEAT * 0.8
            tone = voices.table(base + offset).play(held + 0.05)
            mix(out, apply(tone, adsr(held, 0.005, 0.1, 0.7, 0.05)), at_seconds=at, gain=0.3, wrap=True)


def drums(out, rng):
    kick_sound = sweep(lambda t: 55.0 * (1.0 + 2.0 * math.exp(-t / 0.02)), 0.3)
    kick_sound = apply(kick_sound, decay_env(0.3, 0.08, attack=0.001))
    bars = len(MELODY)
    for bar in range(bars):
        start = bar * BAR
        for beat in range(4):
            at = start + beat * BEAT
            if beat in (0, 2):
                mix(out, kick_sound, at_seconds=at, gain=0.35, wrap=True)
            else:
                snare = bandpass(noise(rng, 0.2), 1800.0, 0.8)
                body = partials(190.0, 0.2, [(1.0, 1.0, 0.04)])
                hit = [s * 1.4 + b * 0.4 for s, b in zip(apply(snare, decay_env(0.2, 0.05, attack=0.001)), body)]
                mix(out, hit, at_seconds=at, gain=0.25, wrap=True)
            for eighth in (0.0, 0.5):
                hat = highpass(noise(rng, 0.05), 6000.0)
                accent = 1.0 if eighth == 0.0 else 0.6
                mix(out, apply(hat, decay_env(0.05, 0.012, attack=0.0005)), at_seconds=at + eighth * BEAT,
                    gain=0.12 * accent, wrap=True)
        if bar % 8 == 7:
            # A snare run into the next section.
            for k in range(4):
                snare = bandpass(noise(rng, 0.1), 2000.0, 0.8)
                mix(out, apply(snare, decay_env(0.1, 0.03, attack=0.001)), at_seconds=start + 3 * BEAT + k * BEAT / 4,
                    gain=0.12 + 0.04 * k, wrap=True)


def theme(rng):
    length = len(MELODY) * BAR
    out = silence(length)
    lead(out)
    plucks(out)
    bass(out)
    drums(out, rng)
    # A touch of warmth: round off the very top.
    out = lowpass(out, 7000.0)
    return normalize(out, 0.75)


MUSIC = {"theme": theme}
