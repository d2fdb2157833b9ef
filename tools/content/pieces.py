"""What the level pieces' generators share: rounding for the JSON, tileable pictures from value
noise. A library of platforms.py, water.py and ambient.py (run none of it on its own).
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from sprites import encode_png  # noqa: E402


def r4(values):
    return [round(v, 4) for v in values]


def picture(size, shade):
    """A size x size RGBA PNG; shade(u, v) gives (r, g, b, a) in 0..1 for u, v in [0, 1)."""
    raw = bytearray()
    for row in range(size):
        raw.append(0)
        for column in range(size):
            r, g, b, a = shade((column + 0.5) / size, (row + 0.5) / size)
            raw += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b, a))
    return encode_png(size, size, raw)


def noise_table(seed, n=16):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(n)] for _ in range(n)]


def value_noise(table, u, v):
    """Smooth periodic noise in 0..1 (the table repeats, so the picture tiles)."""
    n = len(table)
    x, y = u * n, v * n
    x0, y0 = int(x) % n, int(y) % n
    x1, y1 = (x0 + 1) % n, (y0 + 1) % n
    fx, fy = x - int(x), y - int(y)
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = table[y0][x0] * (1 - fx) + table[y0][x1] * fx
    bottom = table[y1][x0] * (1 - fx) + table[y1][x1] * fx
    return top * (1 - fy) + bottom * fy


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))
