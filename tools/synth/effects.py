"""The game's sound effects, each a function of a seeded random generator returning samples.

Loops (footsteps, squeal) are built so that their last sample runs straight into their first.
"""
import math

from dsp import (RATE, TWO_PI, Wavetable, adsr, apply, bandpass, crossfade_loop, decay_env, fade, highpass, lowpass,
                 midi_hz, mix, noise, normalize, note, partials, samples_for, saw_amp, silence, sine, square_amp, sweep)


def barrel_hit(rng):
    """A wooden barrel knocking into something: a dull drop-pitched thump with wood resonances."""
    length = 0.5
    out = silence(length)
    body = sweep(lambda t: 95.0 * (1.0 + 0.6 * math.exp(-t / 0.02)), length)
    mix(out, apply(body, decay_env(length, 0.11, attack=0.001)), gain=0.9)
    wood = partials(1.0, length, [(210, 0.5, 0.09), (370, 0.35, 0.06), (590, 0.25, 0.04), (880, 0.12, 0.03)])
    mix(out, wood, gain=0.8)
    knock = bandpass(noise(rng, 0.08), 1200.0, 1.0)
    mix(out, apply(knock, decay_env(0.08, 0.012, attack=0.0005)), gain=1.6)
    return fade(normalize(out, 0.9), fade_out=0.05)


def coin(rng):
    """The pick-up blip: a short square note and a higher one that rings off."""
    del rng  # fully tonal
    out = silence(0.4)
    first = Wavetable(midi_hz(note("B5")), square_amp).play(0.075)
    mix(out, apply(first, adsr(0.07, 0.002, 0.02, 0.8, 0.005)), gain=0.5)
    second_freq = midi_hz(note("E6"))
    second = Wavetable(second_freq, square_amp).play(0.325)
    mix(out, apply(second, decay_env(0.325, 0.11)), at_seconds=0.075, gain=0.5)
    sparkle = sine(second_freq * 2.0, 0.325)
    mix(out, apply(sparkle, decay_env(0.325, 0.06)), at_seconds=0.075, gain=0.15)
    return fade(normalize(out, 0.85), fade_out=0.02)


BELL = [(1.0, 1.0, 0.5), (2.0, 0.45, 0.25), (3.01, 0.22, 0.15), (4.2, 0.12, 0.08), (5.43, 0.06, 0.05)]


def bell(freq, seconds, ring=1.0):
    return partials(freq, seconds, [(r, a, tau * ring) for r, a, tau in BELL], attack=0.002)


def checkpoint(rng):
    """Passing a checkpoint: a quick rising bell arpeggio that rings on its top note."""
    del rng
    length = 1.2
    out = silence(length)
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        start = 0.09 * i
        ring = 1.4 if i == 3 else 0.6
        mix(out, bell(midi_hz(note(name)), length - start, ring), at_seconds=start, gain=0.5)
    return fade(normalize(out, 0.85), fade_out=0.15)


def brass(freq, seconds, release=0.12):
    """A bright horn note: a saw whose brightness follows its loudness, with a late vibrato."""
    raw = Wavetable(freq, saw_amp).play(seconds + release, vibrato_hz=5.5, vibrato_depth=0.006, vibrato_delay=0.2)
    env = adsr(seconds, 0.03, 0.1, 0.75, release)
    filtered = lowpass(raw, lambda i: 700.0 + 3200.0 * env[min(i, len(env) - 1)])
    return apply(filtered, env)


def finish(rng):
    """The finish-line fanfare: a horn call up the C major chord, landing on a held chord with a
    drum hit and a cymbal."""
    length = 2.5
    out = silence(length)
    call = [("G4", 0.00, 0.11), ("C5", 0.13, 0.11), ("E5", 0.26, 0.11), ("G5", 0.39, 0.30), ("E5", 0.76, 0.11),
            ("G5", 0.89, 1.25)]
    for name, start, held in call:
        mix(out, brass(midi_hz(note(name)), held), at_seconds=start, gain=0.75)
    for name in ["C4", "E4", "G4", "C5"]:
        mix(out, brass(midi_hz(note(name)), 1.25, release=0.3), at_seconds=0.89, gain=0.22)
    drum = sweep(lambda t: 98.0 * (1.0 + 0.3 * math.exp(-t / 0.03)), 0.8)
    mix(out, apply(drum, decay_env(0.8, 0.18)), at_seconds=0.89, gain=0.7)
    cymbal = highpass(noise(rng, 1.4), 4000.0)
    mix(out, apply(cymbal, decay_env(1.4, 0.45)), at_seconds=0.89, gain=0.25)
    return fade(normalize(out, 0.9), fade_out=0.3)


def crack(rng, strength):
    """One bone snapping: a hard, bright noise burst with a ringing click."""
    length = rng.uniform(0.012, 0.03)
    burst = highpass(noise(rng, length), 1500.0)
    ring = bandpass(noise(rng, length), rng.uniform(1800.0, 3500.0), 4.0)
    sound = [b + 2.0 * r for b, r in zip(burst, ring)]
    return [s * strength for s in apply(sound, decay_env(length, rng.uniform(0.003, 0.008), attack=0.0003))]


def bones_cracking(rng):
    """Bones breaking: four snaps, each with a crunch under it and a spatter of small crackles."""
    length = 1.4
    out = silence(length)
    for snap_at in [0.0, 0.33, 0.71, 1.02]:
        mix(out, crack(rng, 1.0), at_seconds=snap_at)
        crunch = lowpass(noise(rng, 0.12), 350.0)
        mix(out, apply(crunch, decay_env(0.12, 0.03, attack=0.001)), at_seconds=snap_at, gain=2.5)
        for _ in range(3 + int(rng.random() * 4)):
            mix(out, crack(rng, rng.uniform(0.2, 0.6)), at_seconds=snap_at + rng.uniform(0.01, 0.14))
    return fade(normalize(out, 0.9), fade_out=0.08)


BONE = [(1.0, 1.0, 0.05), (2.26, 0.6, 0.03), (3.87, 0.35, 0.02)]


def skeleton_hit(rng):
    """The rider taking a knock: a hollow bony clack and its bones rattling after it."""
    length = 0.6
    out = silence(length)
    mix(out, partials(720.0, length, BONE), gain=0.8)
    thud = sweep(lambda t: 140.0 * (1.0 + 0.4 * math.exp(-t / 0.015)), 0.3)
    mix(out, apply(thud, decay_env(0.3, 0.05, attack=0.001)), gain=0.7)
    click = highpass(noise(rng, 0.01), 2500.0)
    mix(out, apply(click, decay_env(0.01, 0.002, attack=0.0002)), gain=0.8)
    at = 0.05
    level = 0.45
    while at < 0.36:
        pitch = rng.uniform(0.8, 1.35)
        mix(out, partials(720.0 * pitch, 0.12, [(r, a, tau * 0.6) for r, a, tau in BONE]), at_seconds=at,
            gain=level)
        at += rng.uniform(0.03, 0.07)
        level *= 0.75
    return fade(normalize(out, 0.9), fade_out=0.05)


def splash(rng):
    """Something falling into water: a plop, a rush of spray closing down, and droplets."""
    length = 1.0
    out = silence(length)
    spray = lowpass(noise(rng, length), lambda i: 800.0 + 5200.0 * math.exp(-i / (0.2 * RATE)))
    mix(out, apply(spray, decay_env(length, 0.22, attack=0.01)), gain=1.4)
    plop = sweep(lambda t: 380.0 + 800.0 * min(1.0, t / 0.04), 0.12)
    mix(out, apply(plop, decay_env(0.12, 0.03, attack=0.002)), gain=0.6)
    for _ in range(14):
        at = rng.uniform(0.08, 0.8)
        f0 = rng.uniform(800.0, 2000.0)
        chirp_length = rng.uniform(0.015, 0.03)
        chirp = sweep(lambda t, f0=f0, d=chirp_length: f0 * (1.0 + 0.6 * t / d), chirp_length)
        mix(out, apply(chirp, decay_env(chirp_length, chirp_length / 3.0)), at_seconds=at,
            gain=0.25 * (1.0 - at / 1.0) * rng.uniform(0.5, 1.0))
    return fade(normalize(out, 0.85), fade_out=0.1)


def click(rng):
    """An interface button: a very short, soft tick."""
    length = 0.06
    out = silence(length)
    mix(out, apply(sine(1800.0, length), decay_env(length, 0.006, attack=0.0005)), gain=0.7)
    tick = highpass(noise(rng, 0.005), 3000.0)
    mix(out, apply(tick, decay_env(0.005, 0.0015, attack=0.0002)), gain=0.4)
    return fade(normalize(out, 0.7), fade_out=0.01)


def step(rng, weight):
    """One foot landing: a muffled thump with a short scuff."""
    length = 0.25
    out = silence(length)
    thump = lowpass(noise(rng, length), 700.0)
    mix(out, apply(thump, decay_env(length, 0.025, attack=0.002)), gain=2.5 * weight)
    body = sine(85.0 * rng.uniform(0.9, 1.1), length)
    mix(out, apply(body, decay_env(length, 0.04, attack=0.002)), gain=0.5 * weight)
    scuff = bandpass(noise(rng, 0.06), 2500.0, 1.5)
    mix(out, apply(scuff, decay_env(0.06, 0.015, attack=0.004)), at_seconds=0.01, gain=0.6 * weight)
    return fade(out, fade_out=0.05)


def footsteps(rng):
    """A running loop of two steps, left and right, 0.3 s apart (the game speeds it up with pitch)."""
    length = 0.6
    out = silence(length)
    mix(out, step(rng, 1.0), at_seconds=0.0, wrap=True)
    mix(out, step(rng, 0.85), at_seconds=0.3, wrap=True)
    return normalize(out, 0.85)


def rider_start(rng):
    """The rider coming on: a rising whoosh with a bone rattle, then a bright two-note ready chime."""
    length = 1.5
    out = silence(length)
    whoosh_length = 0.75
    whoosh = bandpass(noise(rng, whoosh_length), lambda i: 300.0 + 2700.0 * (i / (whoosh_length * RATE)) ** 2, 2.0)
    rise = [min(1.0, (i / (whoosh_length * RATE)) ** 1.5) for i in range(len(whoosh))]
    mix(out, fade(apply(whoosh, rise), fade_out=0.04), gain=1.6)
    for k in range(5):
        at = 0.15 + 0.1 * k + rng.uniform(-0.02, 0.02)
        mix(out, partials(720.0 * rng.uniform(0.9, 1.3), 0.1, [(r, a, tau * 0.5) for r, a, tau in BONE]),
            at_seconds=at, gain=0.12 + 0.05 * k)
    mix(out, bell(midi_hz(note("G5")), 0.7, ring=0.6), at_seconds=0.75, gain=0.45)
    mix(out, bell(midi_hz(note("C6")), 0.65, ring=1.0), at_seconds=0.85, gain=0.5)
    return fade(normalize(out, 0.85), fade_out=0.15)


def squeal(rng):
    """The barrel squealing as it turns hard: a rough, wavering high tone. Every frequency is a
    whole number of hertz, so the one-second loop joins without a seam."""
    del rng
    length = 1.0
    n = samples_for(length)
    out = [0.0] * n
    carrier, wobble_hz, wobble_depth = 1400.0, 7.0, 60.0
    for i in range(n):
        t = i / RATE
        # Phase of a tone whose frequency swings by wobble_depth at wobble_hz.
        phase = TWO_PI * carrier * t - (wobble_depth / wobble_hz) * math.cos(TWO_PI * wobble_hz * t)
        roughness = 1.0 + 0.3 * math.sin(TWO_PI * 31.0 * t)
        value = math.sin(phase) + 0.3 * math.sin(2.0 * phase) + 0.6 * math.sin(TWO_PI * 1403.0 * t)
        out[i] = value * roughness
    return normalize(out, 0.8)


# --- level objects ---------------------------------------------------------------------------------

def wood_impact(rng):
    """A wooden crate or plank knocking against something: a hollow knock with a short rattle."""
    length = 0.45
    out = silence(length)
    body = partials(1.0, length, [(160, 0.6, 0.07), (285, 0.5, 0.05), (470, 0.35, 0.035), (760, 0.2, 0.02)])
    mix(out, body, gain=0.9)
    knock = bandpass(noise(rng, 0.05), 900.0, 1.2)
    mix(out, apply(knock, decay_env(0.05, 0.01, attack=0.0005)), gain=1.8)
    for k in range(3):
        at = 0.06 + 0.05 * k + rng.uniform(0.0, 0.02)
        tap = bandpass(noise(rng, 0.03), rng.uniform(700.0, 1300.0), 2.0)
        mix(out, apply(tap, decay_env(0.03, 0.006, attack=0.0005)), at_seconds=at, gain=0.6 * 0.55 ** k)
    return fade(normalize(out, 0.9), fade_out=0.05)


def metal_impact(rng):
    """Something hitting a steel part: a bright clang with long, slightly beating partials."""
    length = 1.1
    out = silence(length)
    clang = partials(310.0, length, [(1.0, 0.7, 0.35), (2.32, 0.6, 0.25), (2.36, 0.4, 0.25), (4.11, 0.35, 0.12),
                                     (5.9, 0.2, 0.07), (8.3, 0.12, 0.04)])
    mix(out, clang, gain=0.8)
    hit = highpass(noise(rng, 0.03), 2000.0)
    mix(out, apply(hit, decay_env(0.03, 0.005, attack=0.0003)), gain=0.9)
    return fade(normalize(out, 0.85), fade_out=0.15)


def scrape(rng):
    """A board scraping over the ground, as a 1 s loop (the game sets its volume and pitch from the
    board's speed): rough filtered noise with a grainy, uneven grind."""
    length = 1.0
    raw = noise(rng, length + 0.15)
    grit = bandpass(raw, 1100.0, 0.9)
    grain = lowpass(noise(rng, length + 0.15), 18.0)  # slow unevenness of the pressure
    top = max(abs(g) for g in grain) or 1.0
    out = [s * (0.6 + 0.4 * g / top) for s, g in zip(grit, grain)]
    low = lowpass(raw, 260.0)
    out = [o + 0.8 * l for o, l in zip(out, low)]
    return normalize(crossfade_loop(out, 0.15), 0.8)


def stick_slip(rng, seconds, rate_at, center, q=6.0):
    """A creak: a train of clicks at `rate_at(t)` per second (wood catching and slipping) rung
    through a resonance at `center` Hz."""
    n = samples_for(seconds)
    pulses = [0.0] * n
    phase = 0.0
    for i in range(n):
        phase += rate_at(i / RATE) / RATE
        if phase >= 1.0:
            phase -= 1.0
            pulses[i] = rng.uniform(0.6, 1.0)
    rung = bandpass(pulses, center, q)
    body = bandpass(pulses, center * 0.42, q * 0.6)
    return [a + 0.7 * b for a, b in zip(rung, body)]


def creak(rng):
    """A wooden gate turning on its post: one slow creak that rises and sags."""
    length = 0.9
    sound = stick_slip(rng, length, lambda t: 55.0 + 70.0 * math.sin(math.pi * t / length), 850.0)
    env = [math.sin(math.pi * min(1.0, i / samples_for(length))) ** 0.7 for i in range(len(sound))]
    return fade(normalize(apply(sound, env), 0.85), fade_in=0.02, fade_out=0.05)


def hinge(rng):
    """A hinge creaking while it turns, as a 1 s loop (its volume and pitch follow the turn)."""
    length = 1.0
    sound = stick_slip(rng, length + 0.1, lambda t: 70.0 + 18.0 * math.sin(TWO_PI * 3.0 * t), 640.0, q=5.0)
    return normalize(crossfade_loop(sound, 0.1), 0.8)


def motor_hum(rng):
    """An electric motor running, as a 1 s loop: a 100 Hz hum with its harmonics, a gear whine and
    a little brush noise. Whole-hertz tones only, so the second holds whole cycles."""
    length = 1.0
    n = samples_for(length)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        throb = 1.0 + 0.15 * math.sin(TWO_PI * 4.0 * t)
        hum = (math.sin(TWO_PI * 100.0 * t) + 0.6 * math.sin(TWO_PI * 200.0 * t)
               + 0.35 * math.sin(TWO_PI * 300.0 * t) + 0.15 * math.sin(TWO_PI * 500.0 * t))
        whine = 0.12 * math.sin(TWO_PI * 1240.0 * t + 0.8 * math.sin(TWO_PI * 2.0 * t))
        out[i] = hum * throb + whine
    brush = crossfade_loop(bandpass(noise(rng, length + 0.1), 3000.0, 1.0), 0.1)
    out = [o + 0.25 * b for o, b in zip(out, brush)]
    return normalize(out, 0.7)


def factory_hum(rng):
    """The hall of a factory, as a 4 s loop: a deep mains drone, machines throbbing at two
    rates that beat against each other, and a hiss of air (the game sweeps its pitch)."""
    length = 4.0
    n = samples_for(length)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        drone = (math.sin(TWO_PI * 50.0 * t) + 0.7 * math.sin(TWO_PI * 100.0 * t)
                 + 0.4 * math.sin(TWO_PI * 150.0 * t) + 0.2 * math.sin(TWO_PI * 251.0 * t))
        throb = 0.75 + 0.25 * math.sin(TWO_PI * 1.5 * t) * math.sin(TWO_PI * 0.25 * t)
        press = 0.25 * math.sin(TWO_PI * 75.0 * t) * max(0.0, math.sin(TWO_PI * 2.0 * t)) ** 4
        out[i] = drone * throb + press
    air = crossfade_loop(lowpass(highpass(noise(rng, length + 0.2), 500.0), 2500.0), 0.2)
    out = [o + 0.5 * a for o, a in zip(out, air)]
    return normalize(out, 0.7)


def alarm(rng):
    """A warning alarm: two rounds of a two-tone siren, bright and buzzing."""
    del rng
    length = 1.6
    out = silence(length)
    tones = [(880.0, 0.0), (660.0, 0.2), (880.0, 0.4), (660.0, 0.6), (880.0, 0.8), (660.0, 1.0)]
    for freq, at in tones:
        tone = Wavetable(freq, lambda h: square_amp(h) * 0.85 ** (h - 1)).play(0.19)
        mix(out, apply(tone, adsr(0.18, 0.004, 0.03, 0.8, 0.01)), at_seconds=at, gain=0.6)
    return fade(normalize(out, 0.8), fade_out=0.3)


def pad_thump(rng):
    """A jump pad firing: a deep thump of the plate and a short spring twang."""
    length = 0.7
    out = silence(length)
    thump = sweep(lambda t: 60.0 * (1.0 + 1.5 * math.exp(-t / 0.025)), length)
    mix(out, apply(thump, decay_env(length, 0.09, attack=0.001)), gain=1.0)
    spring = sweep(lambda t: 190.0 * (1.0 + 0.35 * math.exp(-t / 0.12)) * (1.0 + 0.05 * math.sin(TWO_PI * 23 * t)),
                   length, shape=lambda p: math.sin(p) + 0.4 * math.sin(3 * p))
    mix(out, apply(spring, decay_env(length, 0.16, attack=0.004)), gain=0.35)
    slap = lowpass(noise(rng, 0.04), 1800.0)
    mix(out, apply(slap, decay_env(0.04, 0.008, attack=0.0005)), gain=1.2)
    return fade(normalize(out, 0.9), fade_out=0.08)


def magnet_hum(rng):
    """A strong electromagnet switched on, as a 1 s loop: a 60 Hz buzz rich in odd harmonics with
    a slow wobble, and a faint crackle. Whole-hertz tones only."""
    length = 1.0
    n = samples_for(length)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        wobble = 1.0 + 0.2 * math.sin(TWO_PI * 3.0 * t)
        buzz = sum(math.sin(TWO_PI * 60.0 * h * t) / h for h in (1, 2, 3, 5, 7, 9))
        out[i] = buzz * wobble + 0.15 * math.sin(TWO_PI * 840.0 * t) * wobble
    crackle = crossfade_loop(highpass(noise(rng, length + 0.1), 4000.0), 0.1)
    out = [o + 0.12 * c for o, c in zip(out, crackle)]
    return normalize(out, 0.7)


# --- hazards, breakables and props ----------------------------------------------------------------

def saw_whine(rng):
    """A circular saw running free, as a 1 s loop: a high blade whine with its harmonics, the teeth
    buzzing at 60 Hz through it, and a hiss of cut air. Whole-hertz tones only."""
    length = 1.0
    n = samples_for(length)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        teeth = 0.7 + 0.3 * math.sin(TWO_PI * 60.0 * t)
        whine = (math.sin(TWO_PI * 1850.0 * t) + 0.45 * math.sin(TWO_PI * 3700.0 * t)
                 + 0.25 * math.sin(TWO_PI * 2777.0 * t) + 0.12 * math.sin(TWO_PI * 5551.0 * t))
        body = 0.5 * math.sin(TWO_PI * 120.0 * t) + 0.25 * math.sin(TWO_PI * 240.0 * t)
        out[i] = whine * teeth * 0.6 + body
    air = crossfade_loop(bandpass(noise(rng, length + 0.1), 4200.0, 0.8), 0.1)
    out = [o + 0.35 * a for o, a in zip(out, air)]
    return normalize(out, 0.75)


def wrench_throw(rng):
    """The wrench thrower firing: a latch snapping, the spring arm's deep thunk and the wrench
    whooshing away as it tumbles."""
    length = 0.6
    out = silence(length)
    latch = highpass(noise(rng, 0.012), 2500.0)
    mix(out, apply(latch, decay_env(0.012, 0.003, attack=0.0003)), gain=0.9)
    mix(out, partials(1.0, 0.25, [(1450, 0.4, 0.03), (2310, 0.25, 0.02)]), gain=0.6)
    thunk = sweep(lambda t: 85.0 * (1.0 + 0.8 * math.exp(-t / 0.02)), 0.35)
    mix(out, apply(thunk, decay_env(0.35, 0.06, attack=0.001)), at_seconds=0.01, gain=1.0)
    whoosh_length = 0.45
    whoosh = bandpass(noise(rng, whoosh_length),
                      lambda i: 500.0 + 1800.0 * math.sin(math.pi * min(1.0, i / (whoosh_length * RATE))), 1.5)
    # The tumbling wrench chops the air about 14 times a second.
    env = [math.sin(math.pi * i / len(whoosh)) * (0.6 + 0.4 * abs(math.sin(TWO_PI * 7.0 * i / RATE)))
           for i in range(len(whoosh))]
    mix(out, apply(whoosh, env), at_seconds=0.06, gain=1.3)
    return fade(normalize(out, 0.85), fade_out=0.06)


def spike_roll(rng):
    """A heavy spiked ball rolling, as a 1 s loop: a low rumble and its spikes biting the ground
    eight times a second. The game sets the volume from the ball's speed, up to 1 at full speed,
    so the file itself is quiet."""
    length = 1.0
    rumble = crossfade_loop(lowpass(noise(rng, length + 0.1), 180.0), 0.1)
    out = [3.0 * v for v in rumble]
    for k in range(8):
        at = k / 8.0 + rng.uniform(-0.008, 0.008)
        bite = bandpass(noise(rng, 0.06), rng.uniform(600.0, 900.0), 2.0)
        mix(out, apply(bite, decay_env(0.06, 0.012, attack=0.001)), at_seconds=at % length, gain=0.9, wrap=True)
        knock = sweep(lambda t: 70.0 * (1.0 + 0.5 * math.exp(-t / 0.01)), 0.08)
        mix(out, apply(knock, decay_env(0.08, 0.02, attack=0.001)), at_seconds=at % length, gain=0.5, wrap=True)
    return normalize(out, 0.25)


def heavy_thud(rng):
    """A heavy steel ball striking: a deep thud with the short ring of its spikes."""
    length = 0.7
    out = silence(length)
    thud = sweep(lambda t: 55.0 * (1.0 + 1.2 * math.exp(-t / 0.015)), length)
    mix(out, apply(thud, decay_env(length, 0.08, attack=0.001)), gain=1.0)
    punch = lowpass(noise(rng, 0.05), 900.0)
    mix(out, apply(punch, decay_env(0.05, 0.01, attack=0.0005)), gain=1.6)
    ring = partials(520.0, length, [(1.0, 0.3, 0.12), (2.73, 0.2, 0.08), (5.1, 0.1, 0.04)])
    mix(out, ring, gain=0.5)
    return fade(normalize(out, 0.9), fade_out=0.08)


def wall_grind(rng):
    """A steel wall sliding in its slot, as a 1 s loop: a grinding scrape over the rumble of its
    drive, juddering a little. Whole-hertz hum, folded noise."""
    length = 1.0
    n = samples_for(length)
    grit = bandpass(noise(rng, length + 0.1), 1600.0, 1.4)
    judder = lowpass(noise(rng, length + 0.1), 12.0)
    top = max(abs(j) for j in judder) or 1.0
    scrape_ = [g * (0.55 + 0.45 * j / top) for g, j in zip(grit, judder)]
    low = lowpass(noise(rng, length + 0.1), 200.0)
    noisy = crossfade_loop([s + 1.5 * l for s, l in zip(scrape_, low)], 0.1)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        out[i] = noisy[i] + 0.25 * (math.sin(TWO_PI * 55.0 * t) + 0.5 * math.sin(TWO_PI * 110.0 * t)) * (
            1.0 + 0.3 * math.sin(TWO_PI * 6.0 * t))
    return normalize(out, 0.8)


def stairs_drop(rng):
    """A set of stair slabs letting go: the latch's clunk, then the slabs sliding down their
    guides with a falling hydraulic hiss."""
    length = 0.9
    out = silence(length)
    clunk = sweep(lambda t: 110.0 * (1.0 + 0.6 * math.exp(-t / 0.01)), 0.25)
    mix(out, apply(clunk, decay_env(0.25, 0.04, attack=0.001)), gain=1.0)
    mix(out, partials(1.0, 0.3, [(740, 0.35, 0.05), (1230, 0.2, 0.03)]), gain=0.6)
    hiss_length = 0.8
    hiss = bandpass(noise(rng, hiss_length), lambda i: 2600.0 - 1800.0 * i / (hiss_length * RATE), 1.2)
    env = [min(1.0, i / (0.05 * RATE)) * math.exp(-i / (0.35 * RATE)) for i in range(len(hiss))]
    mix(out, apply(hiss, env), at_seconds=0.04, gain=0.9)
    return fade(normalize(out, 0.85), fade_out=0.1)


def lift_up(rng):
    """The fork-lift's motor taking the load at the bottom: a short rising electric whine (short,
    since the lift starts it again at every physics step it spends below its turn)."""
    length = 0.2
    out = silence(length)
    whine = sweep(lambda t: 160.0 + 500.0 * t, length, shape=lambda p: math.sin(p) + 0.5 * math.sin(2 * p)
                  + 0.3 * math.sin(3 * p))
    mix(out, apply(whine, adsr(length - 0.08, 0.03, 0.05, 0.8, 0.08)), gain=0.7)
    brush = bandpass(noise(rng, length), 3000.0, 1.0)
    mix(out, apply(brush, decay_env(length, 0.15, attack=0.02)), gain=0.3)
    return fade(normalize(out, 0.8), fade_out=0.04)


def lift_down(rng):
    """The fork-lift letting go at the top: a valve's clack and a falling hiss of oil."""
    length = 0.2
    out = silence(length)
    clack = highpass(noise(rng, 0.01), 1800.0)
    mix(out, apply(clack, decay_env(0.01, 0.003, attack=0.0003)), gain=1.0)
    hiss = bandpass(noise(rng, length), lambda i: 3000.0 - 2000.0 * i / (length * RATE), 1.5)
    mix(out, apply(hiss, decay_env(length, 0.12, attack=0.01)), gain=1.0)
    return fade(normalize(out, 0.8), fade_out=0.04)


def robot_buzz(rng):
    """A hovering robot, as a 1 s loop: its rotor chopping the air 40 times a second over a
    motor drone, with a servo whine wavering in it. Whole-hertz tones only."""
    length = 1.0
    n = samples_for(length)
    air = crossfade_loop(bandpass(noise(rng, length + 0.1), 900.0, 0.9), 0.1)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        chop = 0.45 + 0.55 * max(0.0, math.sin(TWO_PI * 40.0 * t)) ** 2
        drone = math.sin(TWO_PI * 120.0 * t) + 0.5 * math.sin(TWO_PI * 240.0 * t) + 0.3 * math.sin(TWO_PI * 360.0 * t)
        servo = 0.2 * math.sin(TWO_PI * 950.0 * t + 3.0 * math.sin(TWO_PI * 2.0 * t))
        out[i] = 1.2 * air[i] * chop + 0.35 * drone * chop + servo
    return normalize(out, 0.7)


def buzzer_zap(rng):
    """A live buzzer, as a 1 s loop: a harsh 100 Hz electric buzz crackling with sparks, and a
    few sharper zaps. Whole-hertz tones only."""
    length = 1.0
    n = samples_for(length)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        buzz = sum(math.sin(TWO_PI * 100.0 * h * t) * 0.8 ** h for h in range(1, 12))
        out[i] = 0.35 * buzz * (1.0 + 0.25 * math.sin(TWO_PI * 5.0 * t))
    for _ in range(18):
        at = rng.uniform(0.0, length)
        spark_length = rng.uniform(0.004, 0.015)
        spark = highpass(noise(rng, spark_length), 3000.0)
        mix(out, apply(spark, decay_env(spark_length, spark_length / 3.0, attack=0.0002)), at_seconds=at,
            gain=rng.uniform(0.4, 1.0), wrap=True)
    for at in (0.18, 0.63):
        zap_length = 0.09
        zap = bandpass(noise(rng, zap_length), lambda i: 5000.0 - 3500.0 * i / (zap_length * RATE), 3.0)
        mix(out, apply(zap, decay_env(zap_length, 0.03, attack=0.001)), at_seconds=at, gain=2.0, wrap=True)
    return normalize(out, 0.75)


def glass_shards(rng, out, at, count, level):
    """Pieces of glass tinkling down after `at`: short bright rings at random pitches."""
    for _ in range(count):
        when = at + rng.uniform(0.0, 0.5) ** 1.5
        freq = rng.uniform(2800.0, 6500.0)
        mix(out, partials(freq, 0.12, [(1.0, 1.0, 0.02), (1.47, 0.5, 0.012)]), at_seconds=when,
            gain=level * rng.uniform(0.3, 1.0))


def glass_crash(rng):
    """A lamp post crashing down: the steel pole's clang on the road and its lamp shattering."""
    length = 0.95
    out = silence(length)
    clang = partials(240.0, length, [(1.0, 0.7, 0.2), (2.41, 0.55, 0.14), (3.9, 0.35, 0.08), (6.2, 0.2, 0.04)])
    mix(out, clang, gain=0.7)
    thud = sweep(lambda t: 80.0 * (1.0 + 0.8 * math.exp(-t / 0.015)), 0.3)
    mix(out, apply(thud, decay_env(0.3, 0.05, attack=0.001)), gain=0.8)
    burst = highpass(noise(rng, 0.2), 3500.0)
    mix(out, apply(burst, decay_env(0.2, 0.05, attack=0.001)), at_seconds=0.01, gain=0.9)
    glass_shards(rng, out, 0.02, 26, 0.35)
    return fade(normalize(out, 0.85), fade_out=0.1)


def bucket_clatter(rng):
    """A tin bucket landing and falling apart: clangs of thin metal bouncing and rattling."""
    length = 0.95
    out = silence(length)
    at, level = 0.0, 1.0
    while at < 0.75:
        base = 430.0 * rng.uniform(0.85, 1.2)
        tin = partials(base, 0.3, [(1.0, 0.6, 0.06), (2.14, 0.5, 0.045), (3.57, 0.35, 0.03), (5.3, 0.2, 0.02)])
        mix(out, tin, at_seconds=at, gain=level)
        tap = highpass(noise(rng, 0.01), 2000.0)
        mix(out, apply(tap, decay_env(0.01, 0.003, attack=0.0003)), at_seconds=at, gain=0.6 * level)
        at += rng.uniform(0.06, 0.16) * (1.0 - 0.4 * at)
        level *= 0.72
    return fade(normalize(out, 0.85), fade_out=0.08)


def splinters(rng, out, at, spread, count, level):
    """Wood splitting: a spatter of hard, dry cracks through the mid-range."""
    for _ in range(count):
        when = at + rng.uniform(0.0, spread)
        crack_length = rng.uniform(0.01, 0.035)
        snap = bandpass(noise(rng, crack_length), rng.uniform(900.0, 2600.0), 2.5)
        mix(out, apply(snap, decay_env(crack_length, crack_length / 4.0, attack=0.0004)), at_seconds=when,
            gain=level * rng.uniform(0.4, 1.0))


def crate_break(rng):
    """A crate smashing: a hollow crunch, its boards splitting and the pieces knocking down."""
    length = 0.85
    out = silence(length)
    crunch = lowpass(noise(rng, 0.15), 700.0)
    mix(out, apply(crunch, decay_env(0.15, 0.04, attack=0.001)), gain=2.2)
    mix(out, partials(1.0, 0.4, [(150, 0.6, 0.06), (270, 0.45, 0.045), (450, 0.3, 0.03)]), gain=0.8)
    splinters(rng, out, 0.0, 0.18, 14, 0.9)
    for k in range(4):
        at = 0.22 + 0.12 * k + rng.uniform(0.0, 0.05)
        knock = partials(1.0, 0.15, [(rng.uniform(220, 420), 0.5, 0.03), (rng.uniform(600, 900), 0.3, 0.02)])
        mix(out, knock, at_seconds=at, gain=0.5 * 0.7 ** k)
    return fade(normalize(out, 0.85), fade_out=0.08)


def tower_fall(rng):
    """A water tower's stilts giving way: splintering timber, then the crash of its fall."""
    length = 1.4
    out = silence(length)
    groan = stick_slip(rng, 0.45, lambda t: 40.0 + 60.0 * t / 0.45, 420.0, q=5.0)
    mix(out, apply(groan, [math.sin(math.pi * i / len(groan)) for i in range(len(groan))]), gain=0.9)
    splinters(rng, out, 0.15, 0.3, 16, 0.7)
    crash_at = 0.45
    boom = sweep(lambda t: 48.0 * (1.0 + 1.0 * math.exp(-t / 0.03)), 0.9)
    mix(out, apply(boom, decay_env(0.9, 0.18, attack=0.002)), at_seconds=crash_at, gain=1.0)
    rubble = lowpass(noise(rng, 0.9), lambda i: 300.0 + 2500.0 * math.exp(-i / (0.08 * RATE)))
    mix(out, apply(rubble, decay_env(0.9, 0.22, attack=0.002)), at_seconds=crash_at, gain=1.8)
    splinters(rng, out, crash_at, 0.5, 12, 0.45)
    return fade(normalize(out, 0.9), fade_out=0.15)


def explosion(rng):
    """A tank exploding: a sharp crack, a deep boom rolling off and debris raining down. It fades
    out within 1.5 s, the time the wreck is left in the scene."""
    length = 1.5
    out = silence(length)
    crack_ = highpass(noise(rng, 0.03), 1500.0)
    mix(out, apply(crack_, decay_env(0.03, 0.008, attack=0.0003)), gain=1.2)
    boom = sweep(lambda t: 38.0 * (1.0 + 2.0 * math.exp(-t / 0.04)), length)
    mix(out, apply(boom, decay_env(length, 0.3, attack=0.002)), gain=1.0)
    blast = lowpass(noise(rng, length), lambda i: 200.0 + 5000.0 * math.exp(-i / (0.12 * RATE)))
    mix(out, apply(blast, decay_env(length, 0.35, attack=0.003)), gain=2.4)
    for _ in range(22):
        at = rng.uniform(0.15, 1.2)
        bit = bandpass(noise(rng, 0.03), rng.uniform(800.0, 3000.0), 3.0)
        mix(out, apply(bit, decay_env(0.03, 0.007, attack=0.0005)), at_seconds=at,
            gain=0.5 * rng.uniform(0.3, 1.0) * (1.3 - at / 1.2))
    return fade(normalize(out, 0.92), fade_out=0.35)


def balloon_pop(rng):
    """A balloon bursting: a sharp, dry crack and the flap of its torn skin."""
    length = 0.3
    out = silence(length)
    bang = noise(rng, 0.04)
    mix(out, apply(bang, decay_env(0.04, 0.006, attack=0.0002)), gain=1.0)
    body = sweep(lambda t: 180.0 * (1.0 + 1.5 * math.exp(-t / 0.005)), 0.1)
    mix(out, apply(body, decay_env(0.1, 0.015, attack=0.0005)), gain=0.5)
    flap = bandpass(noise(rng, 0.12), 1200.0, 1.5)
    env = [math.exp(-i / (0.03 * RATE)) * (0.5 + 0.5 * math.sin(TWO_PI * 45.0 * i / RATE)) for i in range(len(flap))]
    mix(out, apply(flap, env), at_seconds=0.02, gain=0.6)
    return fade(normalize(out, 0.9), fade_out=0.03)


def balloon_leak(rng):
    """A balloon leaking as it whirls away: a rubbery squeal that wavers and sinks over a hiss of
    escaping air, dying out as it empties."""
    length = 1.6
    out = silence(length)
    squeal_ = sweep(lambda t: (620.0 - 220.0 * t / length) * (1.0 + 0.06 * math.sin(TWO_PI * 9.0 * t)
                                                             + 0.03 * math.sin(TWO_PI * 23.0 * t)),
                    length, shape=lambda p: math.sin(p) + 0.5 * math.sin(2 * p) + 0.35 * math.sin(3 * p)
                    + 0.2 * math.sin(5 * p))
    env = [min(1.0, i / (0.04 * RATE)) * (1.0 - i / samples_for(length)) ** 0.6 for i in range(len(squeal_))]
    mix(out, apply(squeal_, env), gain=0.6)
    hiss = highpass(noise(rng, length), 2500.0)
    mix(out, apply(hiss, env), gain=0.35)
    return fade(normalize(out, 0.8), fade_out=0.15)


def fan_whir(rng):
    """A wall fan turning, as a 1 s loop: air rushing through its grille, pulsing as the five
    blades pass 20 times a second, over a faint motor hum. Whole-hertz tones only."""
    length = 1.0
    n = samples_for(length)
    air = crossfade_loop(lowpass(bandpass(noise(rng, length + 0.1), 700.0, 0.6), 2200.0), 0.1)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        pulse = 0.7 + 0.3 * math.sin(TWO_PI * 20.0 * t)
        hum = 0.12 * (math.sin(TWO_PI * 100.0 * t) + 0.4 * math.sin(TWO_PI * 200.0 * t))
        out[i] = air[i] * pulse * 2.0 + hum
    return normalize(out, 0.7)


EFFECTS = {
    "barrel_hit": barrel_hit,
    "coin": coin,
    "checkpoint": checkpoint,
    "finish": finish,
    "bones_cracking": bones_cracking,
    "skeleton_hit": skeleton_hit,
    "splash": splash,
    "click": click,
    "footsteps": footsteps,
    "rider_start": rider_start,
    "squeal": squeal,
    "wood_impact": wood_impact,
    "metal_impact": metal_impact,
    "scrape": scrape,
    "creak": creak,
    "hinge": hinge,
    "motor_hum": motor_hum,
    "factory_hum": factory_hum,
    "alarm": alarm,
    "pad_thump": pad_thump,
    "magnet_hum": magnet_hum,
    "saw_whine": saw_whine,
    "wrench_throw": wrench_throw,
    "spike_roll": spike_roll,
    "heavy_thud": heavy_thud,
    "wall_grind": wall_grind,
    "stairs_drop": stairs_drop,
    "lift_up": lift_up,
    "lift_down": lift_down,
    "robot_buzz": robot_buzz,
    "buzzer_zap": buzzer_zap,
    "glass_crash": glass_crash,
    "bucket_clatter": bucket_clatter,
    "crate_break": crate_break,
    "tower_fall": tower_fall,
    "explosion": explosion,
    "balloon_pop": balloon_pop,
    "balloon_leak": balloon_leak,
    "fan_whir": fan_whir,
}
