#!/usr/bin/env python3
"""Builds the look of each theme: ground materials and their pictures, the slab tile mesh, the
backdrop templates, the render settings (ambient light and fog) and the theme scenes.

    tools/content/looks.py assets

writes, under the given assets folder, resources/Materials/{Beach,City,Factory}/,
resources/Meshes/Themes/, resources/Templates/Backdrops/, resources/Settings/Render/,
textures/themes/ and scenes/{Beach,City,Factory}.json.

Ground. course.py draws every floor, slope and pit bottom as tiles of about SLAB_TILE metres
(the mesh Meshes/Themes/SlabTile: SLAB_TILE long, THICKNESS high, SLAB_TILE deep, its top face
sub-mesh 0 and the other faces sub-mesh 1), so a picture keeps its scale on a slab of any length.
The front face is what the side view shows most: its picture holds the detail (the wet edge of the
sand, the kerb of the street, the hazard band of the steel deck), the top face's the surface
(ripples, lane marks, tread plates). A theme's first material by resource path (Rock, Asphalt,
Rust) is the colour its advertisement card shows, so those three keep a tint of the theme's
colour over a grey picture; scenery materials are named "Scenery..." to sort after them.

Backdrop. Templates/Backdrops/<Theme> is the theme's sun and the scenery behind the course
(z 10 to 60): one segment template (Templates/Backdrops/<Theme>Segment, SEGMENT metres long)
repeated along x over the longest course, plus the far layer (sea, haze band) as single long
pieces. No colliders anywhere: the physics of a level is that of its course alone. Scenery neither
casts nor receives shadows (the shadow map covers the course, not the skyline).

Theme scene. assets/scenes/<Theme>.json names its render settings (Settings/Render/<Theme>: the
ambient colour and the fog, whose colour is the sky's horizon), instances the level rig with the
theme's sky (the camera's gradient) and with the rig's own sun switched off, the ads object and the
backdrop.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import SLAB_SIDES, SLAB_TILE, SLAB_TILE_MESH, THICKNESS, dumps  # noqa: E402
from pieces import mix, noise_table, r4, value_noise  # noqa: E402
from sprites import encode_png  # noqa: E402

TEXTURES = "textures/themes"  # relative to the assets root
MESHES = "Meshes/Themes"
BACKDROPS = "Templates/Backdrops"
SETTINGS = "Settings/Render"
THEMES = ["Beach", "City", "Factory"]

SEGMENT = 40.0  # metres of scenery in one segment template
# The longest course runs to 280 m; the segments cover from before the start to past that.
FIRST_SEGMENT_X = -40.0
SEGMENTS = 9


def clamp(v):
    return max(0.0, min(1.0, v))


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def fract(x):
    return x - math.floor(x)


class Output:
    """What the generator writes: path below the assets root -> bytes or a JSON document."""

    def __init__(self):
        self.files = {}

    def resource(self, path, document):
        self.files[f"resources/{path}.json"] = document
        return path

    def picture(self, name, width, height, shade):
        """An opaque picture; shade(u, h) gives (r, g, b) in 0..1 for u from the left edge and h
        from the bottom edge (as texture coordinates run), each in [0, 1)."""
        raw = bytearray()
        for row in range(height):
            raw.append(0)
            h = 1.0 - (row + 0.5) / height
            for column in range(width):
                r, g, b = shade((column + 0.5) / width, h)
                raw += bytes(round(clamp(c) * 255) for c in (r, g, b))
                raw.append(255)
        path = f"{TEXTURES}/{name}.png"
        self.files[path] = encode_png(width, height, raw)
        return path

    def material(self, theme, name, color, texture=None, shader=None):
        fields = {"color": r4(list(color) + [1.0] if len(color) == 3 else color)}
        if texture is not None:
            fields["mainTexture"] = texture
        if shader is not None:
            fields["shader"] = shader
        return self.resource(f"Materials/{theme}/{name}", {"type": "Material", "fields": fields})

    def write(self, root):
        for path, content in sorted(self.files.items()):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            if isinstance(content, bytes):
                with open(full, "wb") as f:
                    f.write(content)
            else:
                with open(full, "w") as f:
                    f.write(dumps(content))


# --- the slab tile ---------------------------------------------------------------------------------

def slab_tile_mesh():
    """A SLAB_TILE x THICKNESS x SLAB_TILE box centred on the origin. Top face: u along x, v along
    z, one picture over the whole face. Front and back: u along x, v up the thickness, so the
    picture's top rows run along the slab's top edge. Ends: u along z. Bottom as the top."""
    hx, hy, hz = SLAB_TILE / 2, THICKNESS / 2, SLAB_TILE / 2
    # (normal, corners counter-clockwise seen from outside, uv of each corner)
    faces = [
        ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)], [(0, 0), (0, 1), (1, 1), (1, 0)]),
        ((0, -1, 0), [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)],
         [(0, 0), (1, 0), (1, 1), (0, 1)]),
        ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)],
         [(0, 0), (0, 1), (1, 1), (1, 0)]),
        ((0, 0, 1), [(hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz), (-hx, -hy, hz)], [(0, 0), (0, 1), (1, 1), (1, 0)]),
        ((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)], [(0, 0), (0, 1), (1, 1), (1, 0)]),
        ((-1, 0, 0), [(-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz), (-hx, -hy, -hz)],
         [(0, 0), (0, 1), (1, 1), (1, 0)]),
    ]
    vertices, normals, uv, top, sides = [], [], [], [], []
    for index, (normal, corners, coords) in enumerate(faces):
        first = len(vertices)
        for corner, coord in zip(corners, coords):
            vertices.append(r4(corner))
            normals.append(list(normal))
            uv.append(r4(coord))
        # Clockwise seen from the front: corners are listed so that (a, b, c) turns that way.
        quad = [first, first + 1, first + 2, first, first + 2, first + 3]
        (top if index == 0 else sides).extend(quad)
    return {"type": "Mesh", "fields": {"vertices": vertices, "normals": normals, "uv": uv,
                                       "subMeshes": [top, sides]}}


# --- ground pictures -------------------------------------------------------------------------------

SAND_NOISE = noise_table(71)
ROCK_NOISE = noise_table(72)
ASPHALT_NOISE = noise_table(73)
CONCRETE_NOISE = noise_table(74)
STEEL_NOISE = noise_table(75)
RUST_NOISE = noise_table(76)

SAND = (0.93, 0.82, 0.56)
WET_SAND = (0.66, 0.54, 0.36)


def grain(table, u, v, scale=8):
    """Noise of two octaves, periodic over the picture."""
    return value_noise(table, fract(u), fract(v)) * 0.6 + value_noise(table, fract(u * scale), fract(v * scale)) * 0.4


def sand_top(u, v):
    # Ripples across the lane, bent by the noise; their lee sides a little darker.
    n = grain(SAND_NOISE, u, v)
    ripple = math.sin(2 * math.pi * (u * 10 + n * 1.2))
    colour = mix(SAND, (0.80, 0.68, 0.44), smooth(0.2, 1.0, ripple) * 0.45 + (1 - n) * 0.2)
    return mix(colour, (1.0, 0.95, 0.82), smooth(0.85, 1.0, -ripple) * 0.35)


def sand_side(u, h):
    # Dry sand along the top with its ripples' edge, banded layers below, and the wet dark sand
    # from a wavy line down.
    n = grain(SAND_NOISE, u, h * 0.25, 16)
    wet_line = 0.42 + 0.08 * math.sin(2 * math.pi * (u * 3 + n * 0.5))
    layer = 0.5 + 0.5 * math.sin(2 * math.pi * (h * 7 + n * 0.6))
    colour = mix(SAND, (0.84, 0.72, 0.48), layer * 0.35 + n * 0.15)
    if h > 0.9:
        colour = mix(colour, (1.0, 0.94, 0.78), smooth(0.9, 1.0, h) * 0.6)
    wet = smooth(wet_line + 0.04, wet_line - 0.04, h)
    colour = mix(colour, mix(WET_SAND, (0.55, 0.44, 0.30), n), wet)
    if wet > 0.5 and value_noise(SAND_NOISE, fract(u * 4), fract(h * 2)) > 0.82:
        colour = mix(colour, (0.95, 0.93, 0.88), 0.6)  # shells in the wet sand
    return colour


def rock(u, v):
    """Grey, for a tint: boulders with dark cracks between them."""
    n = grain(ROCK_NOISE, u, v, 6)
    cells = value_noise(ROCK_NOISE, fract(u * 3), fract(v * 3))
    crack = smooth(0.04, 0.0, abs(cells - 0.5))
    g = 0.62 + 0.38 * n - 0.35 * crack
    return (g, g, g)


def asphalt_top(u, v):
    """Grey, for a tint: asphalt with a dashed centre line and a solid line near the front edge."""
    n = grain(ASPHALT_NOISE, u, v, 12)
    g = 0.36 + 0.12 * n
    if value_noise(ASPHALT_NOISE, fract(u * 16), fract(v * 16)) > 0.8:
        g += 0.08  # chippings
    centre = abs(v - 0.5) < 0.025 and fract(u * 2) < 0.55
    edge = abs(v - 0.12) < 0.02
    if centre or edge:
        g = 0.95 - 0.08 * n
    return (g, g, g)


def asphalt_side(u, h):
    """Grey, for a tint: the road's dark top, a light kerb with joints every metre, the footing."""
    n = grain(ASPHALT_NOISE, u, h * 0.25, 12)
    if h > 0.93:
        g = 0.34 + 0.1 * n
    elif h > 0.7:
        joint = min(fract(u * 4), 1 - fract(u * 4)) < 0.012
        g = (0.45 if joint else 0.9 - 0.12 * n) - (0.12 if h < 0.73 else 0.0)
    else:
        g = 0.55 + 0.15 * n - 0.15 * smooth(0.7, 0.0, h) * (1 - n)
    return (g, g, g)


def concrete(u, v):
    n = grain(CONCRETE_NOISE, u, v, 10)
    joint = min(fract(u * 2), 1 - fract(u * 2)) < 0.01 or min(fract(v * 2), 1 - fract(v * 2)) < 0.01
    stain = smooth(0.55, 0.8, value_noise(CONCRETE_NOISE, fract(u * 2), fract(v * 2)))
    c = mix((0.66, 0.66, 0.68), (0.48, 0.47, 0.46), stain * 0.7 + (1 - n) * 0.2)
    return mix(c, (0.3, 0.3, 0.32), 0.8) if joint else c


def steel_top(u, v):
    # Tread plates of 1 m with their seams and rivets, a raised diamond pattern between.
    n = grain(STEEL_NOISE, u, v, 12)
    base = mix((0.50, 0.54, 0.60), (0.60, 0.64, 0.70), n)
    du, dv = fract(u * 16), fract(v * 16)
    diamond = abs(du - 0.5) + abs(dv - 0.5) < 0.18 if (int(u * 16) + int(v * 16)) % 2 == 0 else False
    if diamond:
        base = mix(base, (0.78, 0.82, 0.88), 0.5)
    seam = min(fract(u * 4), 1 - fract(u * 4)) < 0.008 or min(fract(v * 4), 1 - fract(v * 4)) < 0.008
    if seam:
        return (0.22, 0.24, 0.27)
    # A rivet 6 cm in from each corner of a plate.
    pu, pv = fract(u * 4), fract(v * 4)
    for cu in (0.06, 0.94):
        for cv in (0.06, 0.94):
            if math.hypot(pu - cu, pv - cv) < 0.05:
                return mix(base, (0.85, 0.88, 0.92) if pu - cu + pv - cv < 0 else (0.25, 0.27, 0.3), 0.7)
    return base


def steel_side(u, h):
    # A hazard band of yellow and black along the top edge, riveted plates below it.
    n = grain(STEEL_NOISE, u, h * 0.25, 12)
    if h > 0.86:
        band = fract((u * 4 - h) * 2) < 0.5
        colour = (0.95, 0.76, 0.1) if band else (0.1, 0.1, 0.1)
        return mix(colour, (0.3, 0.3, 0.3), (1 - n) * 0.25)
    if h > 0.82:
        return (0.2, 0.22, 0.25)
    colour = mix((0.46, 0.50, 0.56), (0.58, 0.62, 0.68), n)
    colour = mix(colour, (0.55, 0.30, 0.16), smooth(0.25, 0.0, h) * smooth(0.4, 0.75, n))  # rust at the foot
    seam = min(fract(u * 4), 1 - fract(u * 4)) < 0.01
    if seam:
        return (0.2, 0.22, 0.25)
    # Rows of rivets under the band and at the foot, every 12.5 cm.
    for row in (0.74, 0.12):
        du = (fract(u * 32) - 0.5) / 32 * 4  # metres along the slab
        dh = h - row  # metres up the 1 m face
        d = math.hypot(du, dh)
        if d < 0.035:
            return mix(colour, (0.85, 0.88, 0.92) if du + dh < 0 else (0.25, 0.27, 0.3), 0.7)
    return colour


def rust(u, v):
    """Grey, for a tint: corroded plates, flaking in patches."""
    n = grain(RUST_NOISE, u, v, 9)
    patch = smooth(0.45, 0.7, value_noise(RUST_NOISE, fract(u * 3), fract(v * 3)))
    g = 0.55 + 0.3 * n - 0.25 * patch
    seam = min(fract(u * 2), 1 - fract(u * 2)) < 0.01
    return (0.25, 0.25, 0.25) if seam else (g, g, g)


def ground(out):
    """The ground materials of the three themes; returns nothing (course.py names them)."""
    out.resource(SLAB_TILE_MESH, slab_tile_mesh())
    out.material("Beach", "Sand", [1, 1, 1], out.picture("sand_top", 128, 128, sand_top))
    out.material("Beach", "SandSide", [1, 1, 1], out.picture("sand_side", 256, 64, sand_side))
    out.material("Beach", "Rock", [0.62, 0.58, 0.54], out.picture("rock", 128, 128, rock))
    out.material("City", "Asphalt", [0.86, 0.87, 0.9], out.picture("asphalt_top", 128, 128, asphalt_top))
    out.material("City", "AsphaltSide", [0.92, 0.9, 0.88], out.picture("asphalt_side", 256, 64, asphalt_side))
    out.material("City", "Concrete", [1, 1, 1], out.picture("concrete", 128, 128, concrete))
    out.material("Factory", "Steel", [1, 1, 1], out.picture("steel_top", 128, 128, steel_top))
    out.material("Factory", "SteelSide", [1, 1, 1], out.picture("steel_side", 256, 64, steel_side))
    out.material("Factory", "Rust", [0.86, 0.5, 0.3], out.picture("rust", 128, 128, rust))
    for top, side in SLAB_SIDES.items():
        missing = [m for m in (top, side) if f"resources/{m}.json" not in out.files]
        if missing:
            raise SystemExit(f"course.py draws slabs with {missing}, which looks.py does not write")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = Output()
    ground(out)
    out.write(sys.argv[1])


if __name__ == "__main__":
    main()
