#!/usr/bin/env python3
"""Builds the skin catalogue: every skin's data asset, the barrel models and the skin materials.

Four kinds, each listed cheapest first with its free default at the head:
  barrels   a model template each (Templates/Barrels/<name>), spawned on the player's barrel pivot
  skeletons a bone material each (Materials/Skins/Bones/<name>), copied into the rider's shared one
  runs      a clip of the rider's bones each (written by player.py under Animation/Rider/Runs/)
  hats      a model each in the rider's hat container (built by player.py), chosen by HatNumber
The shop's pictures (skinpictures.py) are drawn from the same tables. Run from the repository root:

    tools/content/skins.py assets/resources

writes Skins/, Materials/Skins/ and Templates/Barrels/ under the given resources folder.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import player  # noqa: E402
from course import dumps, visual  # noqa: E402

BARREL, SKELETON, RUN, HAT = 0, 1, 2, 3  # SkinType
FOLDERS = {BARREL: "Skins/Barrels/_BarrelAssets", SKELETON: "Skins/Skeleton/_SkeletonAssets",
           RUN: "Skins/Run/_RunAssets", HAT: "Skins/Hat/_HatAssets"}
PICTURE_FOLDERS = {BARREL: "barrels", SKELETON: "skeletons", RUN: "runs", HAT: "hats"}


def slug(name):
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


def sprite_path(kind, name):
    """The shop picture of a skin, relative to the assets root (skinpictures.py draws it)."""
    return "ui/skins/%s/%s.png" % (PICTURE_FOLDERS[kind], slug(name))


# --- barrel models -------------------------------------------------------------------------------
# A barrel model stands along its own y axis (the cylinder primitive's), its ends at y = +-L/2; the
# template root lays it along the barrel body's spin axis under the pivot it is spawned on, as the
# player's barrel look always was. Hoops and rims reach the physics radius exactly and the staves
# lie just inside it, so the model rolls on the ground where the body does. The ends face the
# camera through most of a run (the side shows at the finish skid), so each barrel's lid carries
# its emblem.

R = player.BARREL_RADIUS
L = player.BARREL_LENGTH
BODY_R = R - 0.015
LID_R = BODY_R - 0.06
LAYER = 0.004  # lid details stack this far apart above the end face (depth precision at 10 m)

PAINT = {  # barrel materials, Materials/Skins/Barrels/<name>: (r, g, b)
    "Oak": (0.55, 0.34, 0.16),
    "Dark Oak": (0.36, 0.2, 0.09),
    "Tar Wood": (0.27, 0.16, 0.09),
    "Black Iron": (0.25, 0.19, 0.15),  # hoops blackened warm, unlike the grey of a shadow on the sand
    "Iron": (0.3, 0.3, 0.33),
    "Dark Iron": (0.16, 0.16, 0.18),
    "Copper": (0.8, 0.44, 0.22),
    "Dark Copper": (0.52, 0.26, 0.12),
    "Brass": (0.86, 0.7, 0.32),
    "White Paint": (0.93, 0.92, 0.9),
    "Red Paint": (0.82, 0.12, 0.12),
    "Black Paint": (0.07, 0.07, 0.08),
    "Bone White": (0.95, 0.93, 0.86),
    "Steel": (0.7, 0.72, 0.76),
    "Drum Blue": (0.12, 0.34, 0.72),
    "Dark Drum Blue": (0.07, 0.2, 0.46),
    "Hazard Yellow": (0.96, 0.78, 0.08),
    "Toxic Green": (0.44, 0.78, 0.14),
    "Gold": (1.0, 0.76, 0.18),
    "Dark Gold": (0.78, 0.52, 0.08),
    "Pale Gold": (1.0, 0.93, 0.62),
}


def paint(name):
    return "Materials/Skins/Barrels/" + name


def disc(name, material, radius, layer, x=0.0, z=0.0, thickness=0.002):
    """A flat disc on the top end, `layer` steps above the end face."""
    return visual("Cylinder", paint(material), [radius * 2, thickness / 2, radius * 2],
                  position=[round(x, 4), round(L / 2 + layer * LAYER, 4), round(z, 4)], name=name)


def bar(name, material, length, width, layer, angle=0.0, x=0.0, z=0.0):
    """A flat strip on the top end along x turned by `angle` degrees about the axis."""
    return visual("Cube", paint(material), [length, 0.004, width],
                  position=[round(x, 4), round(L / 2 + layer * LAYER, 4), round(z, 4)],
                  rotation=[0, round(angle, 3), 0], name=name)


def band(name, material, y, height, radius=R):
    """A ring round the side: a hoop (at the physics radius) or a painted stripe (just above the body)."""
    return visual("Cylinder", paint(material), [radius * 2, height / 2, radius * 2], position=[0, round(y, 4), 0],
                  name=name)


def staves(material, count, width=0.014):
    """The joints between staves: thin strips along the side, just proud of the body."""
    out = []
    for i in range(count):
        a = 2 * math.pi * (i + 0.5) / count
        out.append(visual("Cube", paint(material), [0.01, L * 0.97, width],
                          position=[round(BODY_R * math.cos(a), 4), 0, round(BODY_R * math.sin(a), 4)],
                          rotation=[0, round(-math.degrees(a), 3), 0], name="Stave%d" % (i + 1)))
    return out


def ring_of(name, material, count, radius, size, layer):
    """Rivets or bolts round the lid."""
    return [disc("%s%d" % (name, i + 1), material, size, layer,
                 x=radius * math.cos(2 * math.pi * i / count), z=radius * math.sin(2 * math.pi * i / count),
                 thickness=0.006) for i in range(count)]


def rim(material, lid):
    """The end's chime: a rim of `material` round a lid of `lid`."""
    return [disc("Rim", material, BODY_R, 1), disc("Lid", lid, LID_R, 2)]


def planks(material, count):
    out = []
    for i in range(1, count):
        z = -LID_R + 2 * LID_R * i / count
        out.append(bar("Plank%d" % i, material, 2 * math.sqrt(LID_R ** 2 - z ** 2) - 0.02, 0.012, 3, z=z))
    return out


def star(material, points, radius, layer):
    """A burst of `points` rays with a hub: reads as a star at shop and course size."""
    rays = [bar("Ray%d" % (i + 1), material, radius, radius * 0.22, layer, angle=90 + 360 * i / points,
                x=radius / 2 * math.cos(math.radians(-90 - 360 * i / points)),
                z=radius / 2 * math.sin(math.radians(-90 - 360 * i / points))) for i in range(points)]
    return rays + [disc("Hub", material, radius * 0.32, layer)]


def skull_and_bones(layer):
    bones = [bar("Bone1", "Bone White", 0.44, 0.055, layer, angle=40, z=0.1),
             bar("Bone2", "Bone White", 0.44, 0.055, layer, angle=-40, z=0.1)]
    knobs = [disc("Knob%d" % (i + 1), "Bone White", 0.04, layer, x=x, z=z)
             for i, (x, z) in enumerate([(0.17, -0.04), (-0.17, -0.04), (0.17, 0.24), (-0.17, 0.24)])]
    skull = [disc("Skull", "Bone White", 0.12, layer + 1, z=-0.06),
             bar("Jaw", "Bone White", 0.12, 0.08, layer + 1, z=0.06),
             disc("LeftEye", "Black Paint", 0.032, layer + 2, x=-0.045, z=-0.07),
             disc("RightEye", "Black Paint", 0.032, layer + 2, x=0.045, z=-0.07)]
    return bones + knobs + skull


def trefoil(layer):
    blades = [disc("Blade%d" % (i + 1), "Black Paint", 0.12, layer,
                   x=0.18 * math.cos(math.radians(90 + 120 * i)), z=0.18 * math.sin(math.radians(90 + 120 * i)))
              for i in range(3)]
    return blades + [disc("Gap", "Hazard Yellow", 0.085, layer + 1), disc("Core", "Black Paint", 0.05, layer + 2)]


def chimes(material, y, height):
    """The hoops at both ends."""
    return [band("ChimeUp", material, y, height), band("ChimeDown", material, -y, height)]


def end_details(parts):
    """The same details on the bottom end: mirrored through the barrel's middle."""
    mirrored = []
    for part in parts:
        copy = dict(part, name=part["name"] + "Below", position=list(part["position"]))
        copy["position"][1] = -copy["position"][1]
        mirrored.append(copy)
    return parts + mirrored


def wood_barrel():
    hoops = [band("HoopUp", "Black Iron", 0.3, 0.05), band("HoopDown", "Black Iron", -0.3, 0.05)]
    return ("Oak", staves("Dark Oak", 14) + hoops + chimes("Black Iron", 0.46, 0.06),
            rim("Dark Oak", "Oak") + planks("Dark Oak", 5) + [disc("Bung", "Dark Oak", 0.045, 4, x=0.22)])


def iron_barrel():
    ribs = [band("Rib%d" % (i + 1), "Dark Iron", y, 0.04) for i, y in enumerate((-0.4, -0.2, 0.0, 0.2, 0.4))]
    return ("Iron", ribs, rim("Dark Iron", "Iron") + ring_of("Rivet", "Dark Iron", 10, LID_R - 0.05, 0.024, 3) +
            [disc("Boss", "Dark Iron", 0.09, 3), disc("Bolt", "Steel", 0.04, 4)])


def copper_barrel():
    hoops = [band("Hoop%d" % (i + 1), "Brass", y, 0.045) for i, y in enumerate((-0.44, -0.16, 0.16, 0.44))]
    return ("Copper", staves("Dark Copper", 12) + hoops,
            rim("Brass", "Copper") + [disc("Ring", "Brass", 0.24, 3), disc("Inner", "Copper", 0.2, 4),
                                      disc("Boss", "Brass", 0.07, 5)])


def striped_barrel():
    stripes = [band("Stripe%d" % (i + 1), "Red Paint", y, 0.11, BODY_R + 0.003)
               for i, y in enumerate((-0.33, -0.11, 0.11, 0.33))]
    lid = [bar("LidStripe%d" % i, "Red Paint", 2 * math.sqrt(LID_R ** 2 - z ** 2), 0.085, 3, z=z)
           for i, z in enumerate((-0.26, 0.0, 0.26))]
    return ("White Paint", stripes + chimes("Red Paint", 0.475, 0.05),
            rim("Red Paint", "White Paint") + lid)


def pirate_keg():
    hoops = [band("Hoop%d" % (i + 1), "Black Paint", y, 0.035) for i, y in enumerate((-0.44, -0.37, 0.37, 0.44))]
    return ("Tar Wood", staves("Black Paint", 10, 0.018) + hoops + [band("Belly", "Black Paint", 0.0, 0.08)],
            rim("Black Paint", "Tar Wood") + skull_and_bones(3))


def steel_drum():
    bungs = [disc("BungRing", "Steel", 0.075, 3, x=0.26), disc("Bung", "Dark Iron", 0.045, 4, x=0.26),
             disc("VentRing", "Steel", 0.045, 3, x=-0.28), disc("Vent", "Dark Iron", 0.025, 4, x=-0.28)]
    ribs = [band("RibUp", "Dark Drum Blue", 0.17, 0.035), band("RibDown", "Dark Drum Blue", -0.17, 0.035)]
    return ("Drum Blue", ribs + chimes("Steel", 0.48, 0.04), rim("Steel", "Drum Blue") + bungs)


def toxic_drum():
    hazard = [band("Hazard", "Hazard Yellow", 0.0, 0.3, BODY_R + 0.003), band("HazardUp", "Black Paint", 0.16, 0.03),
              band("HazardDown", "Black Paint", -0.16, 0.03)]
    return ("Toxic Green", hazard + chimes("Dark Iron", 0.48, 0.04), rim("Dark Iron", "Hazard Yellow") + trefoil(3))


def gold_barrel():
    hoops = [band("Hoop%d" % (i + 1), "Pale Gold", y, 0.05) for i, y in enumerate((-0.45, -0.3, 0.3, 0.45))]
    return ("Gold", staves("Dark Gold", 14) + hoops, rim("Pale Gold", "Gold") + star("Dark Gold", 5, 0.3, 3) +
            [disc("Gem", "Red Paint", 0.05, 4)])


# Name, price, model: the cheapest first, the free default at the head.
BARRELS = [
    ("Wood Barrel", 0, wood_barrel),
    # The first skin costs about what the tutorial pays at hard, so that a new player's first
    # visit to the shop can buy something.
    ("Iron Barrel", 15, iron_barrel),
    ("Copper Barrel", 250, copper_barrel),
    ("Striped Barrel", 400, striped_barrel),
    ("Pirate Keg", 600, pirate_keg),
    ("Steel Drum", 850, steel_drum),
    ("Toxic Drum", 1150, toxic_drum),
    ("Gold Barrel", 1500, gold_barrel),
]


def barrel_template(name, model):
    body, side, top = model()
    children = [dict(visual("Cylinder", paint(body), [BODY_R * 2, L / 2, BODY_R * 2], name="Body"))]
    # The skin helper sits on the body's renderer: slot 0 is the barrel's base material.
    children[0]["components"].append({"type": "barrelSkin"})
    children += side + end_details(top)
    # Laid along the pivot's z (the spin axis), the pivot's own half turn taken back.
    return {"object": {"name": name, "rotation": [90, 180, 0], "children": children}}


# --- skeletons: the bone material each skin copies into the rider's shared one -------------------
# Name, price, colour (r, g, b, a), shader.
SKELETONS = [
    ("Default Skin", 0, (0.93, 0.91, 0.84, 1), "Lit"),
    ("Charred Bones", 300, (0.17, 0.15, 0.14, 1), "Lit"),
    ("Mossy Bones", 450, (0.52, 0.68, 0.34, 1), "Lit"),
    ("Frost Bones", 600, (0.68, 0.87, 1.0, 1), "Lit"),
    ("Ruby Bones", 800, (0.78, 0.1, 0.2, 1), "Lit"),
    ("Ghost Bones", 1000, (0.82, 0.94, 1.0, 0.45), "Transparent"),
    ("Gilded Bones", 1200, (1.0, 0.77, 0.22, 1), "Lit"),
    ("Neon Bones", 1600, (0.3, 1.0, 0.48, 1), "Unlit"),
]

# --- runs and hats: the clips and models are the rider's (player.py); their prices are here -------
RUNS = [("Default Run", 0), ("Sprint", 400), ("Zombie Shuffle", 700), ("Moonwalk", 1000), ("Robot Walk", 1400)]
HATS = [("None", 0), ("Pirate Hat", 15), ("Top Hat", 300), ("Viking Helmet", 600), ("Wizard Hat", 1000),
        ("Crown", 2000)]


def hat_number(name):
    return player.HATS.index(name) if name in player.HATS else -1


def skin(kind, name, price, **fields):
    out = {"skinType": kind, "price": price, "sprite": sprite_path(kind, name)}
    out.update(fields)
    return {"type": "SkinItem", "fields": out}


def material(colour, shader="Lit"):
    fields = {"color": [round(c, 3) for c in colour]}
    if shader != "Lit":
        fields["shader"] = shader
    return {"type": "Material", "fields": fields}


def catalogue():
    """Resource path -> document, for everything this script writes."""
    files = {}
    for name, rgb in PAINT.items():
        files[paint(name)] = material(rgb + (1,))
    for name, price, model in BARRELS:
        files["Templates/Barrels/" + name] = barrel_template(name, model)
        files[FOLDERS[BARREL] + "/" + name] = skin(BARREL, name, price,
                                                   Object3d={"$template": "Templates/Barrels/" + name},
                                                   color=list(PAINT[model()[0]]) + [1])
    for name, price, colour, shader in SKELETONS:
        files["Materials/Skins/Bones/" + name] = material(colour, shader)
        files[FOLDERS[SKELETON] + "/" + name] = skin(SKELETON, name, price, mat="Materials/Skins/Bones/" + name,
                                                     color=list(colour))
    for name, price in RUNS:
        files[FOLDERS[RUN] + "/" + name] = skin(RUN, name, price, clip=player.RUN_CLIPS + name)
    for name, price in HATS:
        files[FOLDERS[HAT] + "/" + name] = skin(HAT, name, price, HatNumber=hat_number(name))
    return files


def check():
    for kind, items in ((BARREL, BARRELS), (SKELETON, SKELETONS), (RUN, RUNS), (HAT, HATS)):
        prices = [item[1] for item in items]
        assert prices[0] == 0 and all(a < b for a, b in zip(prices, prices[1:])), "prices rise in kind %d" % kind
    assert sorted(player.HATS) == sorted(name for name, _ in HATS if name != "None"), "every hat is modelled"
    assert sorted(player.RUNS) == sorted(name for name, _ in RUNS), "every run has its clip"


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    check()
    for path, document in catalogue().items():
        target = os.path.join(sys.argv[1], path + ".json")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as f:
            f.write(dumps(document))


if __name__ == "__main__":
    main()
