"""The calm in-level tracks, one per theme, each a sixteen-bar piece in two eight-bar halves (A, then
B that turns back towards A) that loops without a seam: every note is mixed round the end of the
buffer back into its start, and the last bar's chord leads into the first.

- beach: F major, 96 beats a minute (40 s). Marimba tune, strummed plucks on the off-beats, a
  soft pad, a round bass, shaker and rim clicks.
- city: C minor, 88 beats a minute, swung (43.6 s). A breathy lead over seventh chords on an
  electric piano, a walking bass, brushed kit.
- factory: D minor, 104 beats a minute (36.9 s). A glockenspiel line over a sixteenth-note
  arpeggio and a low pad, pulsing eighth bass, a soft kick on every beat and metal clinks.
"""
import math

from dsp import (Voices, adsr, apply, bandpass, decay_env, highpass, lowpass, midi_hz, mix, noise, normalize,
                 note, partials, saw_amp, silence, sweep, triangle_amp)


def memo(make):
    """Keeps what `make` returns for each set of arguments: the tracks play the same few notes over
    and over, and the sounds are only read once made."""
    made = {}

    def get(*args):
        if args not in made:
            made[args] = make(*args)
        return made[args]

    return get


def notes(names):
    return [note(name) for name in names.split()]


def play_line(out, melody, beat, voice, gain, swing=0.0):
    """Mixes a melody given by bar as (note name or None, beats) with `voice(midi, seconds)`.
    `swing` delays every off-beat eighth by that fraction of a beat."""
    at_beats = 0.0
    for bar in melody:
        assert abs(sum(beats for _, beats in bar) - 4.0) < 1e-9, bar
        for name, beats in bar:
            if name is not None:
                offbeat = abs((at_beats % 1.0) - 0.5) < 1e-9
                start = (at_beats + (swing if offbeat else 0.0)) * beat
                mix(out, voice(note(name), beats * beat), at_seconds=start, gain=gain, wrap=True)
            at_beats += beats


@memo
def tones(freq, seconds, table):
    return partials(freq, seconds, list(table))


@memo
def kick(seconds=0.35, low=50.0):
    body = sweep(lambda t: low * (1.0 + 1.8 * math.exp(-t / 0.025)), seconds)
    return apply(body, decay_env(seconds, 0.08, attack=0.001))


# --- beach -----------------------------------------------------------------------------------------

BEACH_BPM = 96
BEACH_CHORDS = ["F3 A3 C4 F4", "D3 F3 A3 D4", "Bb2 D3 F3 Bb3", "C3 E3 G3 C4",
                "F3 A3 C4 F4", "A2 C3 E3 A3", "Bb2 D3 F3 Bb3", "C3 E3 G3 Bb3",
                "Bb2 D3 F3 Bb3", "C3 E3 G3 C4", "A2 C3 E3 A3", "D3 F3 A3 D4",
                "G2 Bb2 D3 G3", "C3 E3 G3 C4", "F3 A3 C4 F4", "C3 E3 G3 Bb3"]
BEACH_MELODY = [
    [("A4", .5), ("C5", .5), ("F5", 1), ("E5", .5), ("C5", .5), ("A4", 1)],
    [("D5", 1.5), ("F5", .5), ("A5", 1), ("F5", 1)],
    [("D5", .5), ("F5", .5), ("Bb5", 1), ("A5", .5), ("F5", .5), ("D5", 1)],
    [("E5", 1.5), ("G5", .5), ("C5", 2)],
    [("A4", .5), ("C5", .5), ("F5", 1), ("G5", .5), ("A5", .5), ("C6", 1)],
    [("A5", 1), ("G5", .5), ("E5", .5), ("C5", 1), ("E5", 1)],
    [("F5", .5), ("D5", .5), ("Bb4", 1), ("D5", .5), ("F5", .5), ("G5", 1)],
    [("E5", 3), (None, 1)],
    [("D6", 1), ("C6", .5), ("Bb5", .5), ("F5", 2)],
    [("E5", .5), ("G5", .5), ("C6", 1), ("Bb5", .5), ("G5", .5), ("E5", 1)],
    [("C6", 1.5), ("A5", .5), ("E5", 1), ("A5", 1)],
    [("F5", .5), ("E5", .5), ("D5", 1), ("A4", 1), ("D5", 1)],
    [("Bb4", .5), ("D5", .5), ("G5", 1), ("F5", .5), ("D5", .5), ("Bb4", 1)],
    [("C5", .5), ("E5", .5), ("G5", 1), ("Bb5", 1), ("G5", 1)],
    [("A5", 1.5), ("G5", .5), ("F5", 1), ("C5", 1)],
    [("E5", 1), ("G5", 1), (None, 2)],
]
MARIMBA = ((1.0, 1.0, 0.32), (3.93, 0.3, 0.05), (9.2, 0.08, 0.015))
STRING = ((1.0, 1.0, 0.12), (2.0, 0.5, 0.06), (3.0, 0.3, 0.04), (4.0, 0.15, 0.03))
RIM = ((1750.0, 0.6, 0.012), (820.0, 0.4, 0.02))


def beach(rng):
    beat = 60.0 / BEACH_BPM
    bar = 4 * beat
    out = silence(len(BEACH_CHORDS) * bar)

    def marimba(midi, seconds):
        return tones(midi_hz(midi), min(1.2, seconds + 0.6), MARIMBA)

    play_line(out, BEACH_MELODY, beat, marimba, 0.5)
    # The second time through the tune an octave-down echo thickens the B half.
    play_line(out, [[(None, 4)]] * 8 + BEACH_MELODY[8:], beat,
              lambda m, s: tones(midi_hz(m - 12), min(1.0, s + 0.4), MARIMBA), 0.18)

    pad_voices = Voices(triangle_amp)
    bass_voices = Voices(lambda h: triangle_amp(h) if h < 4 else 0.0)
    for i, chord in enumerate(BEACH_CHORDS):
        start = i * bar
        pitches = notes(chord)
        for midi in pitches[1:]:
            tone = pad_voices.table(midi + 12).play(bar + 0.3, vibrato_hz=4.0, vibrato_depth=0.003)
            mix(out, apply(tone, adsr(bar, 0.5, 0.5, 0.7, 0.3)), at_seconds=start, gain=0.045, wrap=True)
        # Strummed plucks on the off-beats, the strings a few milliseconds apart.
        for offbeat in (0.5, 1.5, 2.5, 3.5):
            for k, midi in enumerate(pitches):
                string = tones(midi_hz(midi + 12), 0.35, STRING)
                mix(out, string, at_seconds=start + offbeat * beat + 0.012 * k, gain=0.05, wrap=True)
        root = pitches[0] - 12 if pitches[0] >= note("C3") else pitches[0]
        for at_beat, offset, beats in ((0, 0, 1.5), (1.5, 0, 0.5), (2, 7, 1.5), (3.5, 12, 0.5)):
            held = beats * beat * 0.9
            tone = bass_voices.table(root + offset).play(held + 0.05)
            mix(out, apply(tone, adsr(held, 0.01, 0.15, 0.6, 0.05)), at_seconds=start + at_beat * beat,
                gain=0.32, wrap=True)
        # Shaker on every eighth (accents on the beat), rim clicks on two and four, a soft kick.
        for eighth in range(8):
            shake = bandpass(noise(rng, 0.07), 6500.0, 1.2)
            env = decay_env(0.07, 0.018, attack=0.006)
            mix(out, apply(shake, env), at_seconds=start + eighth * beat / 2, gain=0.16 if eighth % 2 else 0.1,
                wrap=True)
        for at_beat in (1, 3):
            rim = tones(1.0, 0.08, RIM)
            mix(out, rim, at_seconds=start + at_beat * beat, gain=0.22, wrap=True)
        for at_beat in (0, 2.5):
            mix(out, kick(0.3, 55.0), at_seconds=start + at_beat * beat, gain=0.3, wrap=True)
    out = lowpass(out, 7500.0)
    return normalize(out, 0.75)


# --- city ------------------------------------------------------------------------------------------

CITY_BPM = 88
CITY_SWING = 0.16  # of a beat: the off-beat eighths lag, a relaxed shuffle
CITY_CHORDS = ["C3 Eb3 G3 Bb3 D4", "F2 Ab3 C4 Eb4 G4", "Bb2 Ab3 D4 F4", "Eb3 G3 Bb3 D4",
               "Ab2 G3 C4 Eb4", "D3 F3 Ab3 C4", "G2 F3 B3 D4", "C3 Eb3 G3 Bb3 D4",
               "Ab2 G3 C4 Eb4", "Bb2 Ab3 D4 F4", "G2 F3 Bb3 D4", "C3 Bb3 Eb4 G4",
               "F2 Eb3 Ab3 C4", "Bb2 Ab3 D4 F4", "Eb3 G3 Bb3 D4", "G2 F3 B3 Eb4"]
CITY_MELODY = [
    [("G5", 1.5), ("Eb5", .5), ("D5", 1), ("C5", 1)],
    [("Ab5", 1.5), ("G5", .5), ("F5", 1), ("C5", 1)],
    [("D5", .5), ("F5", .5), ("Ab5", 1), ("G5", 1), ("F5", 1)],
    [("G5", 3), (None, 1)],
    [("C6", 1), ("Bb5", .5), ("Ab5", .5), ("G5", 1), ("Eb5", 1)],
    [("F5", 1.5), ("Ab5", .5), ("C6", 1), ("Ab5", 1)],
    [("B4", .5), ("D5", .5), ("F5", 1), ("Eb5", 1), ("D5", 1)],
    [("C5", 3), (None, 1)],
    [("Eb5", .5), ("G5", .5), ("C6", 2), ("Bb5", 1)],
    [("Ab5", 1.5), ("F5", .5), ("D5", 1), ("F5", 1)],
    [("Bb5", 1), ("G5", 1), ("D5", 1), ("F5", 1)],
    [("Eb5", 3), (None, 1)],
    [("C5", .5), ("Eb5", .5), ("Ab5", 1), ("G5", 1), ("F5", 1)],
    [("D5", .5), ("F5", .5), ("Bb5", 1), ("Ab5", 1), ("F5", 1)],
    [("G5", 1.5), ("F5", .5), ("Eb5", 1), ("D5", 1)],
    [("B4", 1), ("D5", 1), ("G5", 1), (None, 1)],
]
# The walking bass: four notes a bar, as semitones above the chord's root.
CITY_WALK = [[0, 7, 10, 11], [0, 3, 7, 6], [0, 7, 10, 9], [0, 4, 7, 5], [0, 7, 3, 7], [0, 3, 6, 3], [0, 5, 7, 6],
             [0, 7, 10, 7], [0, 4, 7, 3], [0, 7, 10, 9], [0, 3, 7, 6], [0, 7, 10, 9], [0, 3, 7, 4], [0, 7, 5, 4],
             [0, 4, 7, 9], [0, 4, 7, 6]]


@memo
def epiano(midi, seconds, release=0.25):
    """A soft electric piano: a sine with a bell-like tine and a gentle tremolo."""
    freq = midi_hz(midi)
    tone = partials(freq, seconds + release, [(1.0, 1.0, 1.4), (2.0, 0.25, 0.5), (3.0, 0.08, 0.25),
                                              (14.0, 0.04, 0.015)], attack=0.004)
    env = adsr(seconds, 0.004, 0.4, 0.85, release)
    return [t * e * (1.0 + 0.12 * math.sin(2.0 * math.pi * 4.5 * i / 22050.0)) for i, (t, e) in
            enumerate(zip(tone, env))]


def city(rng):
    beat = 60.0 / CITY_BPM
    bar = 4 * beat
    out = silence(len(CITY_CHORDS) * bar)

    lead_voices = Voices(lambda h: {1: 1.0, 2: 0.3, 3: 0.12, 4: 0.04}.get(h, 0.0))

    def breathy(midi, seconds):
        held = seconds * 0.92
        tone = lead_voices.table(midi).play(held + 0.15, vibrato_hz=4.8, vibrato_depth=0.005, vibrato_delay=0.3)
        breath = bandpass(noise(rng, held + 0.15), midi_hz(midi) * 2.0, 3.0)
        mixed = [t + 0.25 * b for t, b in zip(tone, breath)]
        return apply(mixed, adsr(held, 0.06, 0.2, 0.8, 0.15))

    play_line(out, CITY_MELODY, beat, breathy, 0.3, swing=CITY_SWING)

    bass_voices = Voices(lambda h: triangle_amp(h) if h < 6 else 0.0)
    for i, chord in enumerate(CITY_CHORDS):
        start = i * bar
        pitches = notes(chord)
        # Chords on one and on the pushed "and" of two, held into the next.
        for at_beat, beats in ((0.0, 1.5), (1.5 + CITY_SWING, 2.5 - CITY_SWING)):
            for k, midi in enumerate(pitches[1:]):
                mix(out, epiano(midi, beats * beat * 0.95), at_seconds=start + at_beat * beat + 0.006 * k,
                    gain=0.09, wrap=True)
        root = pitches[0]
        for b, offset in enumerate(CITY_WALK[i]):
            held = beat * 0.85
            tone = bass_voices.table(root + offset - (12 if root + offset > note("C3") else 0)).play(held + 0.05)
            mix(out, apply(tone, adsr(held, 0.008, 0.2, 0.55, 0.05)), at_seconds=start + b * beat, gain=0.34,
                wrap=True)
        # Brushed kit: kick on one and the "and" of three, a brush on two and four, swung hats.
        for at_beat in (0.0, 2.5 + CITY_SWING):
            mix(out, kick(0.3, 48.0), at_seconds=start + at_beat * beat, gain=0.32, wrap=True)
        for at_beat in (1, 3):
            brush = lowpass(bandpass(noise(rng, 0.25), 2500.0, 0.6), 5000.0)
            mix(out, apply(brush, decay_env(0.25, 0.07, attack=0.01)), at_seconds=start + at_beat * beat,
                gain=0.3, wrap=True)
        for eighth in range(8):
            hat = highpass(noise(rng, 0.05), 7000.0)
            swing = CITY_SWING if eighth % 2 else 0.0
            mix(out, apply(hat, decay_env(0.05, 0.01, attack=0.0005)),
                at_seconds=start + (eighth / 2 + swing) * beat, gain=0.07 if eighth % 2 else 0.1, wrap=True)
    # A faint hiss of the night under it all, and the top rounded off.
    hiss = lowpass(highpass(noise(rng, len(out) / 22050.0), 3000.0), 6000.0)
    out = [o + 0.004 * h for o, h in zip(out, hiss)]
    out = lowpass(out, 6000.0)
    return normalize(out, 0.72)


# --- factory ---------------------------------------------------------------------------------------

FACTORY_BPM = 104
FACTORY_CHORDS = ["D3 F3 A3", "Bb2 D3 F3", "F3 A3 C4", "C3 E3 G3",
                  "D3 F3 A3", "Bb2 D3 F3", "G2 Bb2 D3", "A2 C#3 E3",
                  "Bb2 D3 F3", "C3 E3 G3", "D3 F3 A3", "D3 F3 A3",
                  "G2 Bb2 D3", "Bb2 D3 F3", "A2 C#3 E3", "A2 C#3 G3"]
FACTORY_MELODY = [
    [("A5", 2), ("F5", 1), ("D5", 1)],
    [("D5", 1), ("F5", 1), ("Bb5", 2)],
    [("A5", 1), ("C6", 1), ("A5", 1), ("F5", 1)],
    [("G5", 2), ("E5", 2)],
    [("A5", 1), ("D6", 1), ("C6", 1), ("A5", 1)],
    [("Bb5", 2), ("F5", 1), ("D5", 1)],
    [("G5", 1), ("Bb5", 1), ("D6", 1), ("Bb5", 1)],
    [("C#6", 2), ("A5", 2)],
    [("D6", 1.5), ("C6", .5), ("Bb5", 1), ("F5", 1)],
    [("E5", 1), ("G5", 1), ("C6", 2)],
    [("D6", 1), ("A5", 1), ("F5", 1), ("A5", 1)],
    [("D5", 3), (None, 1)],
    [("Bb5", 1), ("A5", 1), ("G5", 1), ("D5", 1)],
    [("F5", 1), ("Bb5", 1), ("D6", 2)],
    [("C#6", 1), ("E6", 1), ("A5", 2)],
    [("G5", 1), ("E5", 1), ("C#5", 1), (None, 1)],
]
GLOCK = ((1.0, 1.0, 0.55), (2.76, 0.3, 0.18), (5.4, 0.12, 0.07))
CLINK = ((1.0, 0.6, 0.09), (2.71, 0.5, 0.06), (4.93, 0.3, 0.04), (7.3, 0.15, 0.02))
ARP = [0, 2, 1, 2, 3, 2, 1, 2]  # indices into (root, third, fifth, octave), twice a bar


def factory(rng):
    beat = 60.0 / FACTORY_BPM
    bar = 4 * beat
    out = silence(len(FACTORY_CHORDS) * bar)

    play_line(out, FACTORY_MELODY, beat, lambda m, s: tones(midi_hz(m), min(1.6, s + 0.8), GLOCK), 0.32)

    arp_voices = Voices(saw_amp)
    pad_voices = Voices(lambda h: saw_amp(h) if h < 8 else 0.0)
    bass_voices = Voices(lambda h: triangle_amp(h) if h < 6 else 0.0)
    sixteenth = beat / 4

    @memo
    def arp(midi, bright):
        pluck = lowpass(arp_voices.table(midi).play(sixteenth * 1.6), bright)
        return apply(pluck, decay_env(sixteenth * 1.6, 0.05, attack=0.002))

    @memo
    def pad(midi):
        raw = pad_voices.table(midi).play(bar + 0.4, vibrato_hz=0.3, vibrato_depth=0.002)
        opened = lowpass(raw, lambda j: 350.0 + 250.0 * math.sin(math.pi * min(1.0, j / (bar * 22050.0))))
        return apply(opened, adsr(bar, 0.4, 0.4, 0.8, 0.4))
    for i, chord in enumerate(FACTORY_CHORDS):
        start = i * bar
        pitches = notes(chord)
        arp_notes = [pitches[0] + 12, pitches[1] + 12, pitches[2] + 12, pitches[0] + 24]
        # The machine's arpeggio: filtered saw plucks on every sixteenth, brighter on the beat.
        for k in range(16):
            midi = arp_notes[ARP[k % 8]]
            mix(out, arp(midi, 1400.0 if k % 4 == 0 else 900.0), at_seconds=start + k * sixteenth,
                gain=0.07 if k % 4 else 0.1, wrap=True)
        # A low, slowly opening pad.
        for midi in pitches:
            mix(out, pad(midi), at_seconds=start, gain=0.06, wrap=True)
        # Pulsing eighth bass, on the root, up to the fifth on the last two.
        for e in range(8):
            midi = pitches[0] - 12 + (7 if e >= 6 else 0)
            held = beat / 2 * 0.7
            tone = bass_voices.table(midi).play(held + 0.03)
            mix(out, apply(tone, adsr(held, 0.005, 0.08, 0.5, 0.03)), at_seconds=start + e * beat / 2,
                gain=0.3 if e % 2 == 0 else 0.22, wrap=True)
        # A soft kick on every beat, a metal clink on the "and" of four, a steam hiss before each half.
        for b in range(4):
            mix(out, kick(0.3, 52.0), at_seconds=start + b * beat, gain=0.28, wrap=True)
        mix(out, partials(rng.uniform(1150.0, 1250.0), 0.3, list(CLINK)), at_seconds=start + 3.5 * beat, gain=0.14,
            wrap=True)
        if i % 2 == 1:
            mix(out, tones(980.0, 0.25, CLINK), at_seconds=start + 1.5 * beat, gain=0.08, wrap=True)
        if i % 8 == 7:
            steam = highpass(noise(rng, beat * 1.5), 2500.0)
            rise = [min(1.0, j / (beat * 22050.0)) for j in range(len(steam))]
            mix(out, apply(apply(steam, rise), decay_env(beat * 1.5, 0.6, attack=0.01)),
                at_seconds=start + 2.5 * beat, gain=0.08, wrap=True)
    out = lowpass(out, 7000.0)
    return normalize(out, 0.72)


TRACKS = {"beach": beach, "city": city, "factory": factory}
