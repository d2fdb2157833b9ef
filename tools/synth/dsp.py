"""Small signal toolkit for the sound synthesiser: buffers of floats at one sample rate.

Every sound is a plain list of floats in [-1, 1] at RATE samples per second, mono. Generators
return new lists; mixing adds one list into another at an offset (wrapping round for loops).
Randomness always comes from a random.Random the caller seeded, so the output is the same on
every run.
"""
import array
import math
import sys
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


def samples_for(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples_for(seconds)


def mix(into, sound, at_seconds=0.0, gain=1.0, wrap=False):
    """Adds `sound` into `into` starting at `at_seconds`. With `wrap`, what runs past the end comes
    back in at the start (seamless loops); otherwise it is cut."""
    start = samples_for(at_seconds)
    n = len(into)
    for i, value in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        into[j] += value * gain
    return into


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number (C4 = 60)."""
    semitone = _NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semitone


# --- envelopes -----------------------------------------------------------------------------------

def decay_env(seconds, tau, attack=0.002):
    """Linear attack of `attack` seconds, then exponential decay with time constant `tau`."""
    n = samples_for(seconds)
    a = max(1, samples_for(attack))
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        level = math.exp(-max(0.0, t - attack) / tau)
        out[i] = level * min(1.0, i / a)
    return out


def adsr(seconds, attack, decay, sustain, release):
    """Attack, decay to `sustain`, hold until `seconds`, then release (the buffer includes it)."""
    n = samples_for(seconds + release)
    hold_end = seconds
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        if t < attack:
            level = t / attack
        elif t < attack + decay:
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay
        else:
            level = sustain
        if t > hold_end:
            held = level
            level = held * max(0.0, 1.0 - (t - hold_end) / release)
        out[i] = level
    return out


def fade(sound, fade_in=0.0, fade_out=0.0):
    n = len(sound)
    fi = samples_for(fade_in)
    fo = samples_for(fade_out)
    for i in range(min(fi, n)):
        sound[i] *= i / fi
    for i in range(min(fo, n)):
        sound[n - 1 - i] *= i / fo
    return sound


def apply(sound, env):
    return [s * e for s, e in zip(sound, env)]


# --- oscillators ---------------------------------------------------------------------------------

def sine(freq, seconds, phase=0.0):
    n = samples_for(seconds)
    w = TWO_PI * freq / RATE
    return [math.sin(phase + w * i) for i in range(n)]


def sweep(freq_at, seconds, shape=math.sin):
    """An oscillator whose frequency follows `freq_at(t)` (Hz at t seconds)."""
    n = samples_for(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        out[i] = shape(phase)
        phase += TWO_PI * freq_at(i / RATE) / RATE
    return out


def partials(freq, seconds, table, attack=0.001):
    """Sum of decaying sines: `table` rows are (frequency ratio, amplitude, decay seconds)."""
    n = samples_for(seconds)
    out = [0.0] * n
    a = max(1, samples_for(attack))
    for ratio, amp, tau in table:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        w = TWO_PI * f / RATE
        k = math.exp(-1.0 / (tau * RATE))
        level = amp
        for i in range(n):
            out[i] += math.sin(w * i) * level * min(1.0, i / a)
            level *= k
    return out


class Wavetable:
    """One cycle of a band-limited waveform, made for one pitch (harmonics stop below Nyquist)."""

    SIZE = 2048

    def __init__(self, freq, harmonic_amp):
        top = max(1, int((RATE / 2 - 200) / freq))
        self.table = [0.0] * self.SIZE
        for h in range(1, top + 1):
            amp = harmonic_amp(h)
            if amp == 0.0:
                continue
            for i in range(self.SIZE):
                self.table[i] += amp * math.sin(TWO_PI * h * i / self.SIZE)
        peak = max(abs(v) for v in self.table) or 1.0
        self.table = [v / peak for v in self.table]
        self.freq = freq

    def play(self, seconds, vibrato_hz=0.0, vibrato_depth=0.0, vibrato_delay=0.0):
        n = samples_for(seconds)
        out = [0.0] * n
        size = self.SIZE
        table = self.table
        pos = 0.0
        base = self.freq * size / RATE
        for i in range(n):
            t = i / RATE
            step = base
            if vibrato_depth and t > vibrato_delay:
                depth = vibrato_depth * min(1.0, (t - vibrato_delay) / 0.15)
                step *= 1.0 + depth * math.sin(TWO_PI * vibrato_hz * t)
            k = int(pos)
            frac = pos - k
            out[i] = table[k % size] * (1.0 - frac) + table[(k + 1) % size] * frac
            pos += step
            if pos >= size:
                pos -= size
        return out


class Voices:
    """One wavetable per pitch, made on first use: a tune reuses a handful of notes many times."""

    def __init__(self, harmonic_amp):
        self.harmonic_amp = harmonic_amp
        self.tables = {}

    def table(self, midi):
        if midi not in self.tables:
            self.tables[midi] = Wavetable(midi_hz(midi), self.harmonic_amp)
        return self.tables[midi]


def saw_amp(h):
    return 1.0 / h


def square_amp(h):
    return 1.0 / h if h % 2 == 1 else 0.0


def triangle_amp(h):
    return ((-1.0) ** ((h - 1) // 2)) / (h * h) if h % 2 == 1 else 0.0


# --- noise and filters ---------------------------------------------------------------------------

def noise(rng, seconds):
    return [rng.random() * 2.0 - 1.0 for _ in range(samples_for(seconds))]


def lowpass(sound, cutoff):
    """One-pole low-pass; `cutoff` is Hz, or a function of the sample index giving Hz."""
    out = [0.0] * len(sound)
    y = 0.0
    fixed = not callable(cutoff)
    a = 1.0 - math.exp(-TWO_PI * cutoff / RATE) if fixed else 0.0
    for i, x in enumerate(sound):
        if not fixed:
            a = 1.0 - math.exp(-TWO_PI * cutoff(i) / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(sound, cutoff):
    low = lowpass(sound, cutoff)
    return [x - l for x, l in zip(sound, low)]


def bandpass(sound, center, q):
    """Two-pole resonant band-pass (constant 0 dB peak gain); `center` may be a function of the
    sample index."""
    out = [0.0] * len(sound)
    x1 = x2 = y1 = y2 = 0.0
    fixed = not callable(center)

    def coefficients(f):
        w0 = TWO_PI * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w0) / (2.0 * q)
        a0 = 1.0 + alpha
        return alpha / a0, -2.0 * math.cos(w0) / a0, (1.0 - alpha) / a0

    b0, a1, a2 = coefficients(center) if fixed else (0.0, 0.0, 0.0)
    for i, x in enumerate(sound):
        if not fixed and i % 32 == 0:
            b0, a1, a2 = coefficients(center(i))
        y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


# --- output --------------------------------------------------------------------------------------

def normalize(sound, peak):
    top = max((abs(v) for v in sound), default=0.0)
    if top == 0.0:
        return sound
    return [v * peak / top for v in sound]


def write_wav(path, sound):
    """16-bit mono WAV at RATE; values are clipped to [-1, 1]."""
    data = array.array("h", (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in sound))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())
    return len(data) / RATE


def crossfade_loop(sound, overlap):
    """Folds the last `overlap` seconds of `sound` over its start with a linear crossfade and
    returns the rest: the result's last sample runs straight into its first (for loops made of
    filtered noise, whose frequencies are not whole cycles of the loop)."""
    x = samples_for(overlap)
    body = len(sound) - x
    out = sound[:body]
    for i in range(x):
        w = i / x
        out[i] = sound[i] * w + sound[body + i] * (1.0 - w)
    return out
