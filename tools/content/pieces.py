"""What the level pieces' generators share: rounding for the JSON, tileable pictures from value
noise, boxes textured at their own size, references and box colliders, and a family's folders with
the writer of all it makes (Family). A library of platforms.py, water.py and ambient.py (run none
of it on its own).
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import write  # noqa: E402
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


def ref(path, component=None):
    """A reference to an object of the template by its path (and to one of its components)."""
    target = {"$ref": path}
    if component:
        target["component"] = component
    return target


def box_collider(size, center=(0, 0, 0), trigger=False):
    fields = {"size": r4(size)}
    if any(center):
        fields["center"] = r4(center)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


class Family:
    """One family of level pieces: the folders it owns, its tables of materials, meshes and
    pictures, the parts of its pieces that name them, and the writer of all it makes."""

    def __init__(self, templates, materials, meshes, textures, material_fields, mesh_documents, pictures):
        self.templates, self.materials, self.meshes, self.textures = templates, materials, meshes, textures
        self.material_fields, self.mesh_documents, self.pictures = material_fields, mesh_documents, pictures

    def material(self, name):
        assert name in self.material_fields, name
        return f"{self.materials}/{name}"

    def mesh(self, name):
        assert name in self.mesh_documents, name
        return f"{self.meshes}/{name}"

    def renderer(self, mat):
        return {"type": "MeshRenderer", "fields": {"materials": [{"$asset": self.material(mat)}]}}

    def shape(self, name, mat, scale=None, position=None, rotation=None, primitive="Cube", mesh_name=None,
              children=None, components=()):
        """A child that only shows."""
        filter_fields = {"mesh": {"$asset": self.mesh(mesh_name)}} if mesh_name else {"primitive": primitive}
        obj = {"name": name, "components": [{"type": "MeshFilter", "fields": filter_fields}, self.renderer(mat)]}
        obj["components"] += list(components)
        if position is not None:
            obj["position"] = r4(position)
        if rotation is not None:
            obj["rotation"] = r4(rotation)
        if scale is not None:
            obj["scale"] = r4(scale)
        if children:
            obj["children"] = children
        return obj

    def main(self, pieces, usage):
        """The generator's command: `<generator>.py assets/resources` writes the family's
        templates (pieces() gives them as (name, root) pairs), materials, meshes and pictures."""
        if len(sys.argv) != 2:
            raise SystemExit(usage)
        resources = sys.argv[1]
        assets = os.path.dirname(os.path.normpath(resources))
        for name, root in pieces():
            write(os.path.join(resources, self.templates, name + ".json"), {"object": root})
        for name, fields in self.material_fields.items():
            write(os.path.join(resources, self.materials, name + ".json"), {"type": "Material", "fields": fields})
        for name, document in self.mesh_documents.items():
            write(os.path.join(resources, self.meshes, name + ".json"), document)
        folder = os.path.join(assets, self.textures)
        os.makedirs(folder, exist_ok=True)
        for file, (size, shade) in self.pictures.items():
            with open(os.path.join(folder, file), "wb") as f:
                f.write(picture(size, shade))
