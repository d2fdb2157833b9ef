#!/usr/bin/env python3
"""Draws the skin shop's pictures, one per skin, from the same tables the skins are built from.

  barrels   the model standing up, seen from a little above: its body, stripes, hoops and staves
            round the side and its lid's emblem on top, in the model's colours
  skeletons a small skeleton in the skin's bone colour (see-through or glowing where the skin is)
  runs      the rider in the run's stride, posed by the run's own clip, with two fainter poses of
            the same clip behind it for the motion
  hats      a skull wearing the hat ("None": the bare skull)

Every shape is a signed distance field sampled once per pixel within its bounding box and
smoothed over one pixel, as in sprites.py. Run from the repository root:

    tools/content/skinpictures.py assets/ui

writes skins/<kind>/<skin>.png under the given folder (256x256, clear background).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import player  # noqa: E402
import skins  # noqa: E402
import sprites  # noqa: E402

SIZE = 256


# --- painting: a straight-alpha canvas; each fill visits only its shape's bounding box

class Canvas:
    def __init__(self, size=SIZE):
        self.size = size
        self.r = [0.0] * (size * size)
        self.g = [0.0] * (size * size)
        self.b = [0.0] * (size * size)
        self.a = [0.0] * (size * size)

    def fill(self, field, colour, box, soft=1.0):
        """Paints `colour` ((r, g, b, a), or a function of (x, y) giving one) where `field` (pixels,
        negative inside) is inside, over the box (x0, y0, x1, y1); `soft`: the edge's width."""
        n = self.size
        x0, y0 = max(0, int(box[0]) - 2), max(0, int(box[1]) - 2)
        x1, y1 = min(n, int(math.ceil(box[2])) + 2), min(n, int(math.ceil(box[3])) + 2)
        shade = colour if callable(colour) else None
        cr, cg, cb, ca = (0, 0, 0, 0) if shade else colour
        R, G, B, A = self.r, self.g, self.b, self.a
        for y in range(y0, y1):
            py = y + 0.5
            row = y * n
            for x in range(x0, x1):
                d = field(x + 0.5, py)
                if d >= 0.5 * soft:
                    continue
                c = 0.5 - d / soft
                if shade:
                    cr, cg, cb, ca = shade(x + 0.5, py)
                c = (1.0 if c > 1.0 else c) * ca
                i = row + x
                pa = A[i]
                out = c + pa * (1 - c)
                if out <= 0:
                    continue
                k = pa * (1 - c)
                R[i] = (cr * c + R[i] * k) / out
                G[i] = (cg * c + G[i] * k) / out
                B[i] = (cb * c + B[i] * k) / out
                A[i] = out

    def save(self, path):
        n = self.size
        raw = bytearray()
        for y in range(n):
            raw.append(0)
            row = slice(y * n, y * n + n)
            for r, g, b, a in zip(self.r[row], self.g[row], self.b[row], self.a[row]):
                raw += bytes((round(min(1.0, r) * 255), round(min(1.0, g) * 255), round(min(1.0, b) * 255),
                              round(min(1.0, a) * 255)))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(sprites.encode_png(n, n, raw))


class View:
    """A canvas seen through a scale about a point: shapes drawn in its own pixels land at
    (ox + k x, oy + k y) of the canvas, edges still one canvas pixel wide."""

    def __init__(self, canvas, k, ox, oy):
        self.canvas, self.k, self.ox, self.oy = canvas, k, ox, oy

    def fill(self, field, colour, box, soft=1.0):
        k, ox, oy = self.k, self.ox, self.oy
        if callable(colour):
            shade = colour
            colour = lambda x, y: shade((x - ox) / k, (y - oy) / k)  # noqa: E731
        self.canvas.fill(lambda x, y: field((x - ox) / k, (y - oy) / k) * k, colour,
                         (ox + k * box[0], oy + k * box[1], ox + k * box[2], oy + k * box[3]), soft)


# --- shapes: (field, bounding box)

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, a, b):
    """Distance to an ellipse, to first order (the implicit function over its gradient)."""
    def d(x, y):
        dx, dy = (x - cx) / a, (y - cy) / b
        f = dx * dx + dy * dy - 1
        g = 2 * math.hypot(dx / a, dy / b)
        return f / g if g > 1e-9 else -min(a, b)
    return d, (cx - a, cy - b, cx + a, cy + b)


def capsule(ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    vv = vx * vx + vy * vy or 1e-9

    def d(x, y):
        px, py = x - ax, y - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / vv))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    """A rounded rectangle turned by `angle` radians."""
    ca, sa = math.cos(angle), math.sin(angle)

    def d(x, y):
        lx = (x - cx) * ca + (y - cy) * sa
        ly = -(x - cx) * sa + (y - cy) * ca
        qx, qy = abs(lx) - hw + r, abs(ly) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    e = abs(hw * ca) + abs(hh * sa), abs(hw * sa) + abs(hh * ca)
    return d, (cx - e[0], cy - e[1], cx + e[0], cy + e[1])


def polygon(points):
    d = sprites.polygon(points)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def ring(shape, width):
    field, b = shape
    return (lambda x, y: abs(field(x, y)) - width / 2), (b[0] - width, b[1] - width, b[2] + width, b[3] + width)


def grown(shape, by):
    field, b = shape
    return (lambda x, y: field(x, y) - by), (b[0] - by, b[1] - by, b[2] + by, b[3] + by)


def paint(canvas, shape, colour, soft=1.0):
    canvas.fill(shape[0], colour, shape[1], soft)


def rgba(rgb, a=1.0):
    return (rgb[0], rgb[1], rgb[2], a)


def scaled(rgb, k):
    return tuple(min(1.0, c * k) for c in rgb[:3])


def mixed(rgb, other, t):
    return tuple(a + (b - a) * t for a, b in zip(rgb[:3], other[:3]))


def shadow(canvas, cx, cy, a, b):
    paint(canvas, ellipse(cx, cy, a, b), (0, 0, 0, 0.28), soft=10)


# --- barrels: the model's own parts, projected ---------------------------------------------------

S = 168.0  # pixels per metre
TILT = 0.3  # how far the lid opens: its depth on screen, to its width
UPRIGHT = 0.95  # the side's height on screen, to its length
CX = SIZE / 2


def barrel_picture(model):
    body, side, top = model()
    c = Canvas()
    half = skins.L / 2 * S * UPRIGHT
    cy = SIZE / 2 + 10
    y_top, y_bottom = cy - half, cy + half
    r_body = skins.BODY_R * S
    body_rgb = skins.PAINT[body]

    def side_light(x):
        """Lambert from the upper left over the front of a cylinder, with a soft highlight."""
        u = max(-1.0, min(1.0, (x - CX) / r_body))
        n = math.asin(u)
        lit = 0.5 + 0.55 * max(0.0, math.cos(n + 0.55)) + 0.25 * max(0.0, math.cos(n + 0.5)) ** 18
        return lit

    def side_colour(rgb):
        return lambda x, y: rgba(scaled(rgb, side_light(x)))

    def model_y(x, y):
        """The height along the barrel of the side's front point seen at pixel (x, y)."""
        u = (x - CX) / S
        z = math.sqrt(max(0.0, skins.BODY_R ** 2 - u * u))
        return (cy - y + S * TILT * z) / (S * UPRIGHT)

    shadow(c, CX + 6, y_bottom + r_body * TILT + 4, r_body * 1.15, r_body * TILT * 1.5)
    # The side: between the lid's and the bottom's ellipses.
    top_ellipse = ellipse(CX, y_top, r_body, r_body * TILT)
    bottom_ellipse = ellipse(CX, y_bottom, r_body, r_body * TILT)
    side_field = (lambda x, y: min(max(abs(x - CX) - r_body, y_top - y, y - y_bottom), bottom_ellipse[0](x, y)))
    paint(c, (side_field, (CX - r_body, y_top - 2, CX + r_body, y_bottom + r_body * TILT + 2)), side_colour(body_rgb))
    for part in side:
        material = part["components"][1]["fields"]["materials"][0]["$asset"].rsplit("/", 1)[1]
        rgb = skins.PAINT[material]
        sx, sy, sz = part["scale"]
        px, py, pz = part["position"]
        if part["name"].startswith("Stave"):
            if pz <= 0:
                continue  # round the back
            x = CX + px * S
            w = max(0.7, sz * S * (pz / skins.BODY_R) / 2)
            shift = S * TILT * pz
            paint(c, capsule(x, y_top + shift + 3, x, y_bottom + shift - 2, w), side_colour(scaled(rgb, 0.9)))
        else:  # a ring round the side: a hoop or a painted stripe
            r = sx / 2 * S
            lo, hi = py - sy, py + sy

            def ring_field(x, y, r=r, lo=lo, hi=hi):
                m = model_y(x, y)
                return max(abs(x - CX) - r, (max(lo - m, m - hi)) * S * UPRIGHT)
            grow = S * TILT * skins.R
            paint(c, (ring_field, (CX - r, cy - hi * S - 2, CX + r, cy - lo * S + grow + 2)), side_colour(rgb))
    # The lid: the body's end face, then its parts in order, all seen from a little above.
    lid_rgb = scaled(body_rgb, 1.12)
    paint(c, top_ellipse, rgba(lid_rgb))
    for part in top:
        if part["position"][1] < 0:
            continue  # the bottom end's
        material = part["components"][1]["fields"]["materials"][0]["$asset"].rsplit("/", 1)[1]
        rgb = scaled(skins.PAINT[material], 1.1)
        px, _, pz = part["position"]
        sx, _, sz = part["scale"]
        if part["components"][0]["fields"]["primitive"] == "Cylinder":
            paint(c, ellipse(CX + px * S, y_top + pz * S * TILT, sx / 2 * S, sx / 2 * S * TILT), rgba(rgb))
        else:
            paint(c, lid_bar(px, pz, sx, sz, part.get("rotation", [0, 0, 0])[1], y_top), rgba(rgb))
    # A thin dark line where the lid meets the side keeps the two apart on light barrels.
    paint(c, ring(top_ellipse, 1.6), rgba(scaled(body_rgb, 0.55), 0.8))
    return c


def lid_bar(px, pz, length, width, degrees, y_top):
    """A flat strip on the lid (model x, z; turned about the axis) in the lid's squashed view."""
    phi = math.radians(degrees)
    ux, uz = math.cos(phi), -math.sin(phi)  # the strip's length in the lid's plane
    vx, vz = math.sin(phi), math.cos(phi)

    def d(x, y):
        mx, mz = (x - CX) / S - px, (y - y_top) / (S * TILT) - pz
        lx, lz = mx * ux + mz * uz, mx * vx + mz * vz
        qx, qz = abs(lx) - length / 2, abs(lz) - width / 2
        return (math.hypot(max(qx, 0), max(qz, 0)) + min(max(qx, qz), 0)) * S * TILT * 1.4
    ex = (abs(ux) * length + abs(vx) * width) / 2 * S
    ez = (abs(uz) * length + abs(vz) * width) / 2 * S * TILT
    cx, cy = CX + px * S, y_top + pz * S * TILT
    return d, (cx - ex, cy - ez, cx + ex, cy + ez)


# --- skeletons -----------------------------------------------------------------------------------

def skeleton_picture(colour, shader):
    c = Canvas()
    rgb = colour[:3]
    alpha = colour[3]
    glow = shader == "Unlit"
    edge = scaled(rgb, 0.45) if not glow else scaled(rgb, 0.7)
    light = mixed(rgb, (1, 1, 1), 0.45)
    shadow(c, 128, 244, 64, 9)
    shapes = skeleton_shapes()
    if glow:
        for shape, _ in shapes:
            paint(c, grown(shape, 9), rgba(rgb, 0.12), soft=12)
    for shape, _ in shapes:  # outlines under every bone, so the joints read as one figure
        paint(c, grown(shape, 3), rgba(edge, min(1.0, alpha + 0.35)))
    for shape, kind in shapes:
        paint(c, shape, rgba(rgb, alpha))
    for shape, kind in shapes:
        if kind == "bone":  # a highlight down each long bone
            field, b = shape
            paint(c, (lambda x, y, f=field: f(x + 3, y + 1) + 4.5, b), rgba(light, 0.55 * alpha))
    for hole in skull_holes():
        paint(c, hole, rgba(scaled(rgb, 0.2) if not glow else (0.05, 0.2, 0.08), min(1.0, alpha + 0.4)))
    return c


def skeleton_shapes():
    """A standing skeleton, front on: (shape, kind) from back to front."""
    out = []
    limbs = [((101, 90), (88, 126), (80, 160)), ((155, 90), (168, 126), (176, 160)),   # arms
             ((115, 160), (111, 199), (108, 234)), ((141, 160), (145, 199), (148, 234))]  # legs
    for (ax, ay), (bx, by), (hx, hy) in limbs:
        thick = 7.5 if ay > 140 else 6
        out += [(capsule(ax, ay, bx, by, thick), "bone"), (capsule(bx, by, hx, hy, thick - 1), "bone"),
                (circle(bx, by, thick + 1.5), "joint")]
    for hx, hy, sign in ((80, 160, -1), (176, 160, 1)):
        out.append((circle(hx + sign * 1, hy + 5, 7), "joint"))
    out += [(box(106, 238, 11, 5, 4), "joint"), (box(150, 238, 11, 5, 4), "joint")]
    out.append((capsule(128, 74, 128, 152, 5.5), "spine"))
    for i, (w, y) in enumerate(((27, 98), (29, 110), (27, 122), (22, 133))):
        out.append((ring(ellipse(128, y, w, 7), 5), "rib"))
    out += [(box(128, 90, 27, 4.5, 4), "joint"),   # the shoulders' bar
            (ellipse(128, 157, 24, 12), "joint"),  # the pelvis
            (circle(128, 47, 27), "skull"), (box(128, 71, 14, 8, 6), "skull")]
    return out


def skull_holes():
    return [ellipse(118, 48, 7.5, 8.5), ellipse(138, 48, 7.5, 8.5), polygon([(128, 55), (124, 63), (132, 63)]),
            box(121, 72, 1.2, 4), box(128, 72, 1.2, 4), box(135, 72, 1.2, 4)]


# --- runs: the rider posed by the run's own clip ---------------------------------------------------

def rotation(euler):
    """The matrix of Euler degrees [x, y, z] applied about z, then x, then y (the engine's order)."""
    x, y, z = (math.radians(v) for v in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def sample(keys, t):
    """A curve's value at time t: linear between keys (Euler angles interpolate as numbers here)."""
    if t <= keys[0]["time"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if t <= b["time"]:
            f = (t - a["time"]) / ((b["time"] - a["time"]) or 1)
            return [u + (v - u) * f for u, v in zip(a["value"], b["value"])]
    return keys[-1]["value"]


def pose(clip, t):
    """Rider-space joint positions and rotations of every bone at clip time t."""
    curves = {curve["path"]: curve for curve in clip["fields"]["curves"]}
    out = {}
    for name, parent, position, shape in player.BONES:
        curve = curves.get(player.bone_path(name), {})
        local = rotation(sample(curve["rotationKeys"], t)) if curve.get("rotationKeys") else rotation([0, 0, 0])
        if curve.get("positionKeys"):
            position = sample(curve["positionKeys"], t)
        if parent is None:
            out[name] = (tuple(position), local)
        else:
            p, m = out[parent]
            out[name] = (tuple(a + b for a, b in zip(p, apply(m, position))), mul(m, local))
    return out


# Where in its loop each run is shown (a fraction of the loop): the moment that tells it apart. A
# stride at full reach by default; the moonwalk with its front knee bent and heel up.
RUN_MOMENTS = {"Moonwalk": 0.02}


def run_picture(clip, moment=0.25):
    c = Canvas()
    scale, base_x, base_y = 86.0, 124.0, 166.0  # the rider's feet on the barrel's top

    # The barrel under the rider, seen end on as in a level.
    wood = skins.PAINT["Oak"]
    bx, by, br = base_x + 2, base_y + 40, 40
    shadow(c, bx + 4, by + br - 2, br * 1.1, 6)
    paint(c, circle(bx, by, br), rgba(scaled(wood, 0.7)))
    paint(c, circle(bx, by, br - 5), rgba(wood))
    paint(c, ring(circle(bx, by, br - 13), 3), rgba(scaled(wood, 0.72)))
    length = clip["fields"]["length"]
    # Two fainter poses from a little earlier in the loop trail behind the clear one.
    moments = [(moment - 0.2, -30, 0.2), (moment - 0.1, -15, 0.35), (moment, 0, 1.0)]
    bone = skins.SKELETONS[0][2][:3]
    for i, (phase, shift, alpha) in enumerate(moments):
        faint = alpha < 1
        joints = pose(clip, (phase % 1.0) * length)

        def to_screen(p, shift=shift):
            return base_x + shift + p[2] * scale, base_y - p[1] * scale

        for side in ("Left", "Right"):  # the far side first, darker
            far = side == "Left"
            rgb = scaled(bone, 0.72) if far else bone
            chains = [("UpLeg", "Leg", "Foot"), ("Arm", "ForeArm", None)]
            for a, b, end in chains:
                pa, ma = joints[player.B + side + a]
                pb, mb = joints[player.B + side + b]
                tip = apply(mb, (0, -0.42 if end else -0.28, 0))
                pc = tuple(u + v for u, v in zip(pb, tip))
                limb(c, [to_screen(pa), to_screen(pb), to_screen(pc)], 4.6 if end else 3.8, rgb, alpha, faint)
                if end:
                    pf, mf = joints[player.B + side + end]
                    toe = tuple(u + v for u, v in zip(pf, apply(mf, (0, -0.03, 0.16))))
                    limb(c, [to_screen(pf), to_screen(toe)], 3.8, rgb, alpha, faint)
            if far:
                torso(c, joints, to_screen, scale / 100, bone, alpha, faint)
    return c


def limb(c, points, width, rgb, alpha, faint):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        if not faint:
            paint(c, capsule(ax, ay, bx, by, width + 2.2), rgba(scaled(rgb, 0.45), alpha))
        paint(c, capsule(ax, ay, bx, by, width), rgba(rgb, alpha))


def torso(c, joints, to_screen, u, rgb, alpha, faint):
    """The spine, chest, pelvis and skull; `u`: the picture's pixels per centimetre."""
    hips = to_screen(joints[player.B + "Hips"][0])
    chest_p, chest_m = joints[player.B + "Spine1"]
    neck = to_screen(joints[player.B + "Neck"][0])
    head_p, head_m = joints[player.B + "Head"]
    head = to_screen(tuple(u + v for u, v in zip(head_p, apply(head_m, (0, 0.1, 0)))))
    chest = to_screen(tuple(u + v for u, v in zip(chest_p, apply(chest_m, (0, 0.1, 0.02)))))
    edge = rgba(scaled(rgb, 0.45), alpha)
    shapes = [capsule(hips[0], hips[1], neck[0], neck[1], 4.5 * u), ellipse(chest[0], chest[1], 13 * u, 17 * u),
              ellipse(hips[0], hips[1] + 2 * u, 12 * u, 8 * u), circle(head[0], head[1], 14 * u)]
    if not faint:
        for shape in shapes:
            paint(c, grown(shape, 2.2), edge)
    for shape in shapes:
        paint(c, shape, rgba(rgb, alpha))
    if not faint:
        for i in range(3):  # ribs across the chest, and the skull's eye socket facing forward
            paint(c, box(chest[0] + 2 * u, chest[1] + (i * 8 - 9) * u, 9 * u, 1.3, 1), rgba(scaled(rgb, 0.55)))
        paint(c, circle(head[0] + 6 * u, head[1] - u, 3.6 * u), rgba(scaled(rgb, 0.2)))


# --- hats: a skull wearing each hat, drawn from the side (facing right) ---------------------------

def hat_rgb(name):
    return player.HAT_MATERIALS[name]


def hat_picture(name):
    canvas = Canvas()
    # Drawn on a taller sheet than the picture (the tallest hats rise 110 pixels above the skull)
    # and scaled into it.
    c = View(canvas, 0.84, SIZE / 2 * (1 - 0.84), 8 + 24 * 0.84)
    bone = skins.SKELETONS[0][2][:3]
    edge = scaled(bone, 0.45)
    hx, hy, hr = 128, 150, 58  # the skull
    shadow(c, 128, 238, 60, 8)
    for shape in (circle(hx, hy, hr), box(hx + 8, hy + 52, 30, 20, 12), capsule(hx - 6, hy + 60, hx - 10, hy + 92, 12)):
        paint(c, grown(shape, 3.5), rgba(edge))
    paint(c, capsule(hx - 6, hy + 60, hx - 10, hy + 92, 12), rgba(scaled(bone, 0.85)))  # the neck
    paint(c, box(hx + 8, hy + 52, 30, 20, 12), rgba(bone))  # the jaw
    paint(c, circle(hx, hy, hr), rgba(bone))
    paint(c, circle(hx - 16, hy - 18, 22), rgba(mixed(bone, (1, 1, 1), 0.5), 0.5))
    paint(c, ellipse(hx + 26, hy + 4, 14, 16), rgba(scaled(bone, 0.2)))  # the eye socket
    paint(c, polygon([(hx + 50, hy + 20), (hx + 42, hy + 36), (hx + 54, hy + 36)]), rgba(scaled(bone, 0.25)))
    for i in range(4):
        paint(c, box(hx + 14 + i * 9, hy + 58, 1.5, 7), rgba(scaled(bone, 0.45)))
    HAT_DRAWINGS.get(name, no_hat)(c, hx, hy - hr)
    return canvas


def outlined(c, shapes, rgb, width=3.0):
    for shape in shapes:
        paint(c, grown(shape, width), rgba(scaled(rgb, 0.4)))
    for shape in shapes:
        paint(c, shape, rgba(rgb))


def no_hat(c, x, top):
    """The bare skull, with a struck-through circle where a hat would sit."""
    grey = (0.55, 0.57, 0.62, 0.9)
    paint(c, ring(circle(x, top - 38, 30), 7), grey)
    paint(c, box(x, top - 38, 30, 3.5, 2, angle=math.radians(-45)), grey)


def pirate(c, x, top):
    black, gold, white = hat_rgb("Pirate Black"), hat_rgb("Braid Gold"), hat_rgb("Skull White")
    outlined(c, [ellipse(x, top + 14, 96, 16)], black)
    outlined(c, [ellipse(x, top, 58, 40)], black)
    for sign in (-1, 1):
        flap = polygon([(x + sign * 40, top + 14), (x + sign * 100, top - 40), (x + sign * 104, top - 28),
                        (x + sign * 64, top + 18)])
        outlined(c, [flap], black)
        paint(c, capsule(x + sign * 98, top - 38, x + sign * 46, top + 6, 3), rgba(gold))
    paint(c, circle(x + 4, top - 8, 13), rgba(white))
    paint(c, box(x + 4, top + 6, 8, 4, 2), rgba(white))
    for dx in (-4, 12):
        paint(c, circle(x + dx, top - 9, 3.5), rgba(black))


def top_hat(c, x, top):
    black, red = hat_rgb("Felt Black"), hat_rgb("Ribbon Red")
    outlined(c, [ellipse(x, top + 12, 92, 13), box(x, top - 48, 52, 60, 6)], black)
    paint(c, box(x, top - 4, 52, 11, 2), rgba(red))
    paint(c, box(x - 30, top - 54, 7, 44, 4), rgba(mixed(black, (1, 1, 1), 0.18)))


def viking(c, x, top):
    steel, bronze, horn = hat_rgb("Helmet Steel"), hat_rgb("Helmet Bronze"), hat_rgb("Horn")
    for sign in (-1, 1):
        curve = polygon([(x + sign * 48, top + 10), (x + sign * 92, top - 20), (x + sign * 106, top - 74),
                         (x + sign * 96, top - 76), (x + sign * 74, top - 34), (x + sign * 40, top - 14)])
        outlined(c, [curve], horn)
    dome_field, dome_box = ellipse(x, top + 30, 66, 66)
    rim = top + 42
    dome = (lambda px, py: max(dome_field(px, py), py - rim)), (dome_box[0], dome_box[1], dome_box[2], rim)
    outlined(c, [dome], steel)
    paint(c, box(x, top + 40, 70, 9, 3), rgba(bronze))
    paint(c, box(x, top - 2, 7, 46, 3), rgba(bronze))
    paint(c, box(x + 56, top + 56, 7, 18, 3), rgba(bronze))
    for i in range(5):
        paint(c, circle(x - 48 + i * 24, top + 40, 3.2), rgba(scaled(bronze, 0.6)))
    paint(c, ellipse(x - 26, top - 6, 14, 22), rgba(mixed(steel, (1, 1, 1), 0.5), 0.6))


def crown(c, x, top):
    gold, red, blue = hat_rgb("Crown Gold"), hat_rgb("Jewel Red"), hat_rgb("Jewel Blue")
    points = [(x - 64, top + 20)]
    for i in range(4):
        px = x - 64 + i * 32
        points += [(px, top - 26), (px + 16, top - 2)]
    points += [(x + 64, top - 26), (x + 64, top + 20)]
    outlined(c, [polygon(points), box(x, top + 12, 66, 13, 4)], gold)
    for i in range(5):
        paint(c, circle(x - 64 + i * 32, top - 30, 6), rgba(gold))
        paint(c, ring(circle(x - 64 + i * 32, top - 30, 6), 2), rgba(scaled(gold, 0.55)))
    for i, jewel in enumerate((red, blue, red)):
        paint(c, ellipse(x - 36 + i * 36, top + 12, 9, 7), rgba(jewel))
        paint(c, circle(x - 38 + i * 36, top + 10, 2.5), (1, 1, 1, 0.7))


def wizard(c, x, top):
    blue, yellow = hat_rgb("Wizard Blue"), hat_rgb("Star Yellow")
    cone = polygon([(x - 54, top + 10), (x + 54, top + 10), (x + 8, top - 80), (x - 40, top - 108), (x - 10, top - 74)])
    outlined(c, [ellipse(x, top + 14, 96, 15), cone], blue)
    for sx, sy, r in ((x - 4, top - 22, 11), (x + 22, top - 2, 7), (x - 24, top - 52, 7)):
        paint(c, polygon(star(sx, sy, r)), rgba(yellow))
    paint(c, circle(x - 40, top - 108, 8), rgba(yellow))


def star(cx, cy, r):
    return [(cx + (r if i % 2 == 0 else r * 0.45) * math.cos(-math.pi / 2 + i * math.pi / 5),
             cy + (r if i % 2 == 0 else r * 0.45) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]


HAT_DRAWINGS = {"Pirate Hat": pirate, "Top Hat": top_hat, "Viking Helmet": viking, "Crown": crown, "Wizard Hat": wizard}


def pictures():
    """Resource path under the assets root -> canvas, for every skin."""
    out = {}
    for name, _, model in skins.BARRELS:
        out[skins.sprite_path(skins.BARREL, name)] = barrel_picture(model)
    for name, _, colour, shader in skins.SKELETONS:
        out[skins.sprite_path(skins.SKELETON, name)] = skeleton_picture(colour, shader)
    for name, _ in skins.RUNS:
        out[skins.sprite_path(skins.RUN, name)] = run_picture(player.RUNS[name](), RUN_MOMENTS.get(name, 0.25))
    for name, _ in skins.HATS:
        out[skins.sprite_path(skins.HAT, name)] = hat_picture(name)
    return out


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    for path, canvas in pictures().items():
        # The paths are the catalogue's, relative to the assets root: "ui/skins/...".
        canvas.save(os.path.join(sys.argv[1], os.path.relpath(path, "ui")))


if __name__ == "__main__":
    main()
