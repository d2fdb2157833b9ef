"""What the level pieces' generators share: rounding for the JSON, tileable pictures from value
noise, boxes textured at their own size. A library of platforms.py, water.py and ambient.py (run
none of it on its own).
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


def box_mesh(size, center=(0, 0, 0), tile=1.0):
    """A box whose every face is mapped in metres / tile, so that a texture repeats on it at its
    own size whatever the box's shape: top and bottom by (x, z), front and back by (x, y), the
    ends by (z, y)."""
    hx, hy, hz = (s / 2 for s in size)
    cx, cy, cz = center
    # (normal, first corner, edge u, edge v) with cross(u, v) along the normal: outward faces
    faces = [((0, 1, 0), (-hx, hy, hz), (2 * hx, 0, 0), (0, 0, -2 * hz)),
             ((0, -1, 0), (-hx, -hy, -hz), (2 * hx, 0, 0), (0, 0, 2 * hz)),
             ((0, 0, -1), (-hx, hy, -hz), (2 * hx, 0, 0), (0, -2 * hy, 0)),
             ((0, 0, 1), (-hx, -hy, hz), (2 * hx, 0, 0), (0, 2 * hy, 0)),
             ((1, 0, 0), (hx, -hy, hz), (0, 0, -2 * hz), (0, 2 * hy, 0)),
             ((-1, 0, 0), (-hx, -hy, -hz), (0, 0, 2 * hz), (0, 2 * hy, 0))]
    vertices, normals, uv, triangles = [], [], [], []
    for normal, (px, py, pz), (ux, uy, uz), (vx, vy, vz) in faces:
        first = len(vertices)
        for a, b in ((0, 0), (1, 0), (1, 1), (0, 1)):
            x, y, z = px + a * ux + b * vx, py + a * uy + b * vy, pz + a * uz + b * vz
            vertices.append(r4([x + cx, y + cy, z + cz]))
            normals.append(list(normal))
            if normal[1] != 0:
                uv.append(r4([x / tile, z / tile]))
            elif normal[2] != 0:
                uv.append(r4([x / tile, y / tile]))
            else:
                uv.append(r4([z / tile, y / tile]))
        triangles += [first, first + 1, first + 2, first, first + 2, first + 3]
    return {"type": "Mesh", "fields": {"vertices": vertices, "normals": normals, "uv": uv, "triangles": triangles}}
