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
from pieces import box_mesh, mix, noise_table, r4, value_noise  # noqa: E402
from sprites import encode_png  # noqa: E402

TEXTURES = "textures/themes"  # relative to the assets root
MESHES = "Meshes/Themes"
BACKDROPS = "Templates/Backdrops"
SETTINGS = "Settings/Render"
THEMES = ["Beach", "City", "Factory"]

# The scenery is what a frame pays for under the software rasteriser (each layer of it in view is
# drawn over the sky once more: about 3 ms of a 1280 x 720 frame at Low for a segment of five
# towers and a bridge), so a segment keeps few, large pieces that overlap little.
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


# --- scenery -----------------------------------------------------------------------------------------

def prop(name, shape, material, position, scale=(1, 1, 1), rotation=None):
    """A piece of scenery: a primitive by name or a mesh by resource path, one material, no
    collider, out of the shadow map."""
    mesh = {"mesh": {"$asset": shape}} if "/" in shape else {"primitive": shape}
    obj = {"name": name, "position": r4(position), "scale": r4(scale), "components": [
        {"type": "MeshFilter", "fields": mesh},
        {"type": "MeshRenderer", "fields": {"materials": [{"$asset": material}], "castShadows": False,
                                            "receiveShadows": False}}]}
    if rotation is not None:
        obj["rotation"] = r4(rotation)
    return obj


def group(name, children, position=(0, 0, 0), rotation=None):
    obj = {"name": name, "position": r4(position), "children": children}
    if rotation is not None:
        obj["rotation"] = r4(rotation)
    return obj


def segments(theme):
    """The segment template repeated along the course, end to end."""
    return [{"template": f"{BACKDROPS}/{theme}Segment", "name": f"Segment{i + 1}",
             "position": [FIRST_SEGMENT_X + i * SEGMENT, 0, 0]} for i in range(SEGMENTS)]


def long_plane(name, material, z0, z1, y):
    """A flat strip under the scenery from z0 to z1, as long as all the segments together."""
    length = SEGMENT * SEGMENTS
    return prop(name, "Plane", material, (FIRST_SEGMENT_X + length / 2, y, (z0 + z1) / 2),
                (length / 10, 1, (z1 - z0) / 10))


def sun(rotation, color, intensity, strength):
    return {"name": "Sun", "rotation": r4(rotation), "components": [
        {"type": "Light", "fields": {"type": 0, "color": r4(list(color) + [1.0]), "intensity": intensity,
                                     "shadows": True, "shadowStrength": strength}}]}


# Beach: dunes and palms along the shore, the sea to the horizon.
SEA_NOISE = noise_table(77)


def sea(u, v):
    n = grain(SEA_NOISE, u, v, 6)
    colour = mix((0.10, 0.42, 0.62), (0.22, 0.62, 0.78), n)
    crest = math.sin(2 * math.pi * (v * 8 + n * 0.7))
    return mix(colour, (0.92, 0.97, 1.0), smooth(0.9, 1.0, crest) * 0.5)


def palm(name, x, z, height, lean):
    top = height
    trunk = prop("Trunk", "Cylinder", "Materials/Beach/SceneryBark", (0, height / 2, 0), (0.45, height / 2, 0.45))
    fronds = [prop(f"Frond{i + 1}", "Sphere", "Materials/Beach/SceneryFrond",
                   (1.4 * math.cos(math.radians(a)), top - 0.3, 1.4 * math.sin(math.radians(a))),
                   (3.2, 0.35, 0.9), (0, -a, -18)) for i, a in enumerate((0, 72, 144, 216, 288))]
    nuts = prop("Nuts", "Sphere", "Materials/Beach/SceneryBark", (0, top - 0.5, 0), (0.8, 0.6, 0.8))
    return group(name, [trunk, group("Crown", fronds + [nuts])], (x, -1.0, z), (0, 0, lean))


def beach_segment():
    return group("BeachSegment", [
        prop("Dune1", "Sphere", "Materials/Beach/ScenerySand", (8, -1.6, 16), (26, 5.5, 9)),
        prop("Dune2", "Sphere", "Materials/Beach/ScenerySand", (28, -1.8, 12), (18, 4.0, 6)),
        palm("Palm1", 14, 13, 6.5, 8),
        palm("Palm2", 31, 18, 8.0, -6),
    ])


def beach(out):
    out.material("Beach", "ScenerySand", [0.94, 0.84, 0.6])
    out.material("Beach", "ScenerySandFar", [0.86, 0.78, 0.58])
    out.material("Beach", "SceneryBark", [0.55, 0.42, 0.28])
    out.material("Beach", "SceneryFrond", [0.25, 0.58, 0.25])
    out.material("Beach", "ScenerySea", [1, 1, 1], out.picture("sea", 64, 64, sea))
    return {
        "sky": [(0.0, (0.36, 0.62, 0.76)), (0.46, (0.84, 0.92, 0.97)), (0.7, (0.5, 0.74, 0.93)),
                (1.0, (0.22, 0.52, 0.86))],
        # Bright, yet short of washing the sand out: lit sand stays below white.
        "ambient": (0.44, 0.46, 0.52), "fog": 0.006,
        "sun": sun((55, -25, 0), (1.0, 0.95, 0.82), 0.9, 0.8),
        "far": [long_plane("Shore", "Materials/Beach/ScenerySand", 6, 26, -1.0),
                long_plane("Sea", "Materials/Beach/ScenerySea", 24, 160, -1.3)],
        "segment": beach_segment(),
    }


# City: towers with lit windows at dusk, lamp posts along the street, a bridge over the avenue.
WINDOW_NOISE = noise_table(78)


def windows(u, v):
    """16 m of facade: 8 windows across at 2 m, 4 storeys of 4 m; about half of them lit."""
    column, storey = int(u * 8), int(v * 4)
    lit = value_noise(WINDOW_NOISE, (column + 0.5) / 8, (storey + 0.5) / 4)
    wu, wv = fract(u * 8), fract(v * 4)
    wall = mix((0.16, 0.17, 0.24), (0.22, 0.22, 0.30), value_noise(WINDOW_NOISE, fract(u * 2), fract(v * 2)))
    if 0.2 < wu < 0.8 and 0.3 < wv < 0.8:
        if lit > 0.5:
            return mix((1.0, 0.78, 0.42), (1.0, 0.92, 0.7), (wv - 0.3) * 2)
        return (0.10, 0.12, 0.2)
    return wall


TOWERS = {"TowerA": (10, 16, 10), "TowerB": (14, 10, 12), "TowerC": (8, 24, 8)}


def lamp(name, x):
    return group(name, [prop("Pole", "Cylinder", "Materials/City/SceneryPole", (0, 2.5, 0), (0.18, 2.5, 0.18)),
                        prop("Arm", "Cube", "Materials/City/SceneryPole", (-0.6, 4.95, 0), (1.3, 0.12, 0.12)),
                        prop("Lamp", "Sphere", "Materials/City/SceneryLamp", (-1.15, 4.8, 0), (0.5, 0.3, 0.5))],
                 (x, -1.0, 10))


def city_segment():
    towers = [
        prop("Tower1", f"{MESHES}/TowerA", "Materials/City/SceneryWindows", (3, 7, 46)),
        prop("Tower2", f"{MESHES}/TowerC", "Materials/City/SceneryWindows", (24, 11, 58)),
        prop("Tower3", f"{MESHES}/TowerA", "Materials/City/SceneryWindows", (37, 7, 44)),
    ]
    bridge = group("Bridge", [
        prop("Deck", "Cube", "Materials/City/SceneryBridge", (0, 9, 0), (34, 1.4, 6)),
        prop("Rail", "Cube", "Materials/City/SceneryPole", (0, 10.2, -2.8), (34, 0.9, 0.2)),
        prop("Pier1", "Cylinder", "Materials/City/SceneryBridge", (-12, 4, 0), (2.2, 5, 2.2)),
        prop("Pier2", "Cylinder", "Materials/City/SceneryBridge", (12, 4, 0), (2.2, 5, 2.2)),
        prop("Lights", "Cube", "Materials/City/SceneryLamp", (0, 8.2, -3.05), (34, 0.12, 0.05)),
    ], (20, -4.5, 32))
    return group("CitySegment", towers + [bridge, lamp("Lamp1", 8), lamp("Lamp2", 28), lamp("Lamp3", 48)])


def city(out):
    out.material("City", "SceneryWindows", [1, 1, 1], out.picture("windows", 128, 128, windows), shader="Unlit")
    out.material("City", "SceneryLamp", [1.0, 0.86, 0.55], shader="Unlit")
    out.material("City", "SceneryPole", [0.22, 0.23, 0.27])
    out.material("City", "SceneryBridge", [0.48, 0.44, 0.46])
    out.material("City", "SceneryStreet", [0.26, 0.25, 0.3])
    for name, size in TOWERS.items():
        out.resource(f"{MESHES}/{name}", box_mesh(size, tile=16.0))
    return {
        "sky": [(0.0, (0.24, 0.21, 0.28)), (0.3, (0.56, 0.38, 0.4)), (0.46, (0.99, 0.62, 0.38)),
                (0.6, (0.84, 0.47, 0.5)), (0.8, (0.42, 0.28, 0.5)), (1.0, (0.16, 0.14, 0.34))],
        "ambient": (0.44, 0.38, 0.5), "fog": 0.012,
        "sun": sun((14, -55, 0), (1.0, 0.66, 0.42), 1.0, 0.7),
        "far": [long_plane("Street", "Materials/City/SceneryStreet", 6, 80, -1.0)],
        "segment": city_segment(),
    }


# Factory: chimneys with smoke, gantries, tanks and pipes in a haze.
def chimney(name, x, z, height):
    smoke = {"name": "Smoke", "position": [0, height + 0.5, 0], "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "fields": {"emissionRateOverTime": 2.5, "startLifetime": 7, "startSize": 3.5,
                                              "startSpeed": 1.6, "shapeAngle": 14, "maxParticles": 24,
                                              "startColor": [0.62, 0.62, 0.6, 0.45], "randomSeed": round(x * 7)}}]}
    return group(name, [
        prop("Stack", "Cylinder", "Materials/Factory/SceneryBrick", (0, height / 2, 0), (2.4, height / 2, 2.4)),
        prop("Band", "Cylinder", "Materials/Factory/SceneryBand", (0, height - 2.5, 0), (2.6, 0.5, 2.6)),
        smoke], (x, -1.0, z))


def gantry(name, x, z):
    return group(name, [
        prop("LegFront", "Cube", "Materials/Factory/SceneryGirder", (-6, 5, 0), (0.6, 12, 0.6)),
        prop("LegBack", "Cube", "Materials/Factory/SceneryGirder", (6, 5, 0), (0.6, 12, 0.6)),
        prop("Beam", "Cube", "Materials/Factory/SceneryGirder", (0, 11, 0), (14, 0.9, 0.9)),
        prop("Brace", "Cube", "Materials/Factory/SceneryGirder", (0, 8.5, 0), (13, 0.3, 0.3), (0, 0, 20)),
        prop("Trolley", "Cube", "Materials/Factory/SceneryHazard", (2, 10.1, 0), (1.6, 1.0, 1.4)),
        prop("Cable", "Cube", "Materials/Factory/SceneryPipe", (2, 8.1, 0), (0.08, 3.2, 0.08)),
    ], (x, -1.0, z))


def tank(name, x, z, radius, height):
    return group(name, [
        prop("Shell", "Cylinder", "Materials/Factory/SceneryTank", (0, height / 2, 0), (radius * 2, height / 2, radius * 2)),
        prop("Dome", "Sphere", "Materials/Factory/SceneryTank", (0, height, 0), (radius * 2, radius * 0.8, radius * 2)),
        prop("Ring", "Cylinder", "Materials/Factory/SceneryGirder", (0, height * 0.7, 0),
             (radius * 2 + 0.2, 0.15, radius * 2 + 0.2)),
    ], (x, -1.0, z))


def factory_segment():
    # The pipes run the segment's whole length, so that the segments join into unbroken runs.
    pipes = [prop("PipeLow", "Cylinder", "Materials/Factory/SceneryPipe", (SEGMENT / 2, 0.2, 14),
                  (0.7, SEGMENT / 2, 0.7), (0, 0, 90)),
             prop("PipeHigh", "Cylinder", "Materials/Factory/SceneryRustPipe", (SEGMENT / 2, 9.5, 20),
                  (1.1, SEGMENT / 2, 1.1), (0, 0, 90))]
    supports = [prop(f"Support{i + 1}", "Cube", "Materials/Factory/SceneryGirder", (x, 4, 20), (0.5, 10, 0.5))
                for i, x in enumerate((5, 25))]
    return group("FactorySegment", pipes + supports + [
        chimney("Chimney1", 12, 48, 22),
        tank("Tank1", 30, 34, 3.5, 9),
        gantry("Gantry1", 18, 28),
    ])


def factory(out):
    out.material("Factory", "SceneryBrick", [0.52, 0.3, 0.24])
    out.material("Factory", "SceneryBand", [0.88, 0.86, 0.8])
    out.material("Factory", "SceneryGirder", [0.36, 0.38, 0.4])
    out.material("Factory", "SceneryHazard", [0.95, 0.74, 0.12])
    out.material("Factory", "SceneryPipe", [0.5, 0.55, 0.55])
    out.material("Factory", "SceneryRustPipe", [0.6, 0.36, 0.22])
    out.material("Factory", "SceneryTank", [0.56, 0.62, 0.56])
    out.material("Factory", "SceneryHall", [0.3, 0.32, 0.33])
    out.material("Factory", "SceneryFloor", [0.3, 0.3, 0.3])
    return {
        "sky": [(0.0, (0.34, 0.34, 0.32)), (0.46, (0.68, 0.68, 0.6)), (0.75, (0.52, 0.55, 0.52)),
                (1.0, (0.36, 0.4, 0.42))],
        "ambient": (0.42, 0.43, 0.4), "fog": 0.016,
        "sun": sun((42, 18, 0), (0.9, 0.88, 0.78), 0.75, 0.55),
        "far": [long_plane("Floor", "Materials/Factory/SceneryFloor", 6, 80, -1.0)],
        "segment": factory_segment(),
    }


LOOKS = {"Beach": beach, "City": city, "Factory": factory}


def horizon(sky):
    """The sky's colour at the horizon: its stop nearest the middle of the screen."""
    return min(sky, key=lambda stop: abs(stop[0] - 0.46))[1]


def theme_scene(theme, look):
    gradient = [{"position": p, "color": r4(list(c) + [1.0])} for p, c in look["sky"]]
    rig = {"template": "Templates/LevelRig", "overrides": [
        {"path": "Main Camera", "components": [{"type": "Camera", "fields": {
            "clearFlags": 3, "backgroundGradient": gradient,
            "backgroundColor": r4(list(horizon(look["sky"])) + [1.0])}}]},
        # The theme's own sun is the backdrop's; the rig's would be found first.
        {"path": "Sun", "components": [{"type": "Light", "enabled": False}]}]}
    return {"renderSettings": {"$asset": f"{SETTINGS}/{theme}"},
            "objects": [rig, {"template": "Templates/Ads"}, {"template": f"{BACKDROPS}/{theme}"}]}


def backdrops(out):
    for theme, make in LOOKS.items():
        look = make(out)
        out.resource(f"{BACKDROPS}/{theme}Segment", {"object": look["segment"]})
        out.resource(f"{BACKDROPS}/{theme}", {"object": group(
            "Backdrop", [look["sun"], group("Far", look["far"]), group("Segments", segments(theme))])})
        out.resource(f"{SETTINGS}/{theme}", {"type": "RenderSettings", "fields": {
            "ambientColor": r4(list(look["ambient"]) + [1.0]),
            "fogColor": r4(list(horizon(look["sky"])) + [1.0]), "fogDensity": look["fog"]}})
        out.files[f"scenes/{theme}.json"] = theme_scene(theme, look)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = Output()
    ground(out)
    backdrops(out)
    out.write(sys.argv[1])


if __name__ == "__main__":
    main()
