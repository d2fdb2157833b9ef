#!/usr/bin/env python3
"""Writes the theme catalogue: the three theme assets with their levels, and the pictures they show.

Each theme is a data asset under resources/Themes (its level count, its place in the catalogue, the
stars of the theme before it that unlock it, and its card picture) with one level asset per level
under resources/Themes/<Name>/<n>. The card pictures (a beach, a city skyline, a factory) go to
ui/themes/<Name>.png, and the game's mark (a barrel with a skull) to ui/logo_small.png (64 x 64) and
ui/logo_large.png (256 x 256), the icons of the reminder notifications. Run from the repository
root:

    tools/content/themes.py assets
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from sprites import Canvas, circle, coverage, polygon, rounded_box, segment, subtract  # noqa: E402

# name, index, stars of the theme before it that unlock it, and its levels as (target seconds, course).
# A level's course is tools/content/courses/<course>.json, its template Levels/<Theme>/<course>. A
# level gives up to three stars (one per difficulty finished): a theme opens once the player holds
# about half the stars of the one before it, which finishing most of its levels at the first two
# difficulties gives.
THEMES = [
    ("Beach", 0, 0, [(45.0, "Beach1"), (50.0, "Beach2"), (55.0, "Beach3"), (60.0, "Beach4"), (70.0, "Beach5"),
                     (75.0, "Beach6"), (80.0, "Beach7"), (90.0, "Beach8")]),
    ("City", 1, 12, [(55.0, "City1"), (60.0, "City2"), (65.0, "City3"), (75.0, "City4"), (85.0, "City5"),
                     (90.0, "City6"), (95.0, "City7"), (105.0, "City8")]),
    ("Factory", 2, 12, [(60.0, "Factory1"), (70.0, "Factory2"), (80.0, "Factory3"), (90.0, "Factory4"),
                        (100.0, "Factory5"), (105.0, "Factory6"), (110.0, "Factory7"), (120.0, "Factory8")]),
]
COURSES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "courses")


def course_coins(course):
    """The coins a course holds: a level's target is to collect all of them."""
    with open(os.path.join(COURSES, f"{course}.json")) as f:
        return sum(1 for piece in json.load(f)["pieces"] if piece["kind"] == "coin")


CARD = (480, 300)  # pixels of a card picture; the card shows it at about this size on a 1280 x 720 screen


# --- painting on a budget: every shape only visits the pixels of its bounding box

class Picture(Canvas):
    def fill_in(self, box, field, color):
        """Like Canvas.fill within box = (x0, y0, x1, y1), the shape's bounds plus a pixel."""
        x0, y0, x1, y1 = (max(0, int(box[0]) - 1), max(0, int(box[1]) - 1),
                          min(self.width, int(math.ceil(box[2])) + 1), min(self.height, int(math.ceil(box[3])) + 1))
        r, g, b, a = color
        for y in range(y0, y1):
            row = self.pixels[y]
            for x in range(x0, x1):
                c = coverage(field(x + 0.5, y + 0.5)) * a
                if c <= 0:
                    continue
                pr, pg, pb, pa = row[x]
                out_a = c + pa * (1 - c)
                row[x] = ((r * c + pr * pa * (1 - c)) / out_a, (g * c + pg * pa * (1 - c)) / out_a,
                          (b * c + pb * pa * (1 - c)) / out_a, out_a)

    def rect(self, x0, y0, x1, y1, color):
        self.fill_in((x0, y0, x1, y1), rounded_box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, 0),
                     color)

    def disc(self, cx, cy, r, color):
        self.fill_in((cx - r, cy - r, cx + r, cy + r), circle(cx, cy, r), color)

    def poly(self, points, color):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill_in((min(xs), min(ys), max(xs), max(ys)), polygon(points), color)

    def line(self, ax, ay, bx, by, r, color):
        self.fill_in((min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), segment(ax, ay, bx, by, r),
                     color)

    def gradient(self, y0, y1, top, bottom):
        """Opaque rows from y0 to y1, blending from `top` to `bottom`."""
        for y in range(max(0, y0), min(self.height, y1)):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (1.0,)
            self.pixels[y] = [c] * self.width


def shade(color, f):
    return (color[0] * f, color[1] * f, color[2] * f, color[3])


# --- the card pictures

def beach():
    w, h = CARD
    p = Picture(w, h)
    p.gradient(0, 190, (0.36, 0.66, 0.95), (0.78, 0.9, 0.98))
    p.disc(370, 70, 34, (1.0, 0.93, 0.55, 1))
    p.disc(370, 70, 44, (1.0, 0.95, 0.7, 0.35))
    for cx, cy, s in ((110, 60, 1.0), (235, 95, 0.7)):  # clouds
        for dx, dy, r in ((-22, 4, 16), (0, -6, 22), (24, 3, 17)):
            p.disc(cx + dx * s, cy + dy * s, r * s, (1, 1, 1, 0.9))
    p.gradient(180, 232, (0.1, 0.45, 0.75), (0.2, 0.62, 0.82))
    for y, x0, x1 in ((192, 40, 120), (204, 210, 300), (216, 90, 160), (198, 330, 420), (222, 360, 440)):
        p.line(x0, y, x1, y, 1.5, (0.85, 0.95, 1.0, 0.7))
    # The shore: wet sand, then dry sand rising to the right.
    shore = [(0, 236), (120, 228), (260, 232), (400, 222), (480, 214), (480, 300), (0, 300)]
    p.poly([(x, y - 6) for x, y in shore[:5]] + shore[5:], (0.9, 0.78, 0.55, 1))
    p.poly(shore, (0.97, 0.87, 0.62, 1))
    for x, y in ((60, 270), (150, 284), (300, 262), (420, 280), (230, 292)):
        p.disc(x, y, 2.5, (0.85, 0.72, 0.5, 1))
    # The palm: a bent trunk of rings and a crown of fronds.
    trunk = [(96, 262), (104, 220), (116, 180), (132, 144), (150, 112)]
    for i in range(len(trunk) - 1):
        (ax, ay), (bx, by) = trunk[i], trunk[i + 1]
        p.line(ax, ay, bx, by, 9 - i, (0.52, 0.34, 0.18, 1))
    for (ax, ay), (bx, by) in zip(trunk, trunk[1:]):
        p.line((ax + bx) / 2 - 7, (ay + by) / 2, (ax + bx) / 2 + 7, (ay + by) / 2 + 2, 1.2, (0.38, 0.24, 0.12, 1))
    top = (150, 110)
    for angle, length in ((-170, 78), (-140, 70), (-100, 60), (-60, 68), (-20, 80), (15, 66), (160, 64)):
        a = math.radians(angle)
        tip = (top[0] + math.cos(a) * length, top[1] + math.sin(a) * length * 0.7 + length * 0.35)
        mid = (top[0] + math.cos(a) * length * 0.5, top[1] + math.sin(a) * length * 0.5 - 6)
        nx, ny = -math.sin(a) * 9, math.cos(a) * 9
        p.poly([top, (mid[0] + nx, mid[1] + ny), tip, (mid[0] - nx, mid[1] - ny)], (0.16, 0.6, 0.26, 1))
        p.line(top[0], top[1], mid[0], mid[1], 1.2, (0.1, 0.42, 0.18, 1))
    p.disc(146, 116, 7, (0.45, 0.3, 0.15, 1))
    p.disc(156, 118, 6, (0.4, 0.26, 0.12, 1))
    return p


def city():
    w, h = CARD
    p = Picture(w, h)
    p.gradient(0, h, (0.16, 0.12, 0.36), (0.98, 0.55, 0.35))
    p.fill_in((64, 44, 116, 96), subtract(circle(90, 70, 26), circle(102, 62, 22)), (1.0, 0.97, 0.85, 1))  # the moon
    for x, y in ((200, 40), (260, 80), (330, 30), (420, 60), (30, 120), (150, 20), (450, 110)):
        p.disc(x, y, 1.6, (1, 1, 1, 0.85))
    # Two rows of towers: the far one pale, the near one dark with lit windows.
    far = [(0, 170), (40, 150), (70, 185), (120, 130), (165, 160), (210, 120), (250, 150), (300, 110), (350, 160),
           (390, 140), (440, 175), (480, 150)]
    for (x0, top), (x1, _) in zip(far, far[1:] + [(500, 0)]):
        p.rect(x0, top, x1 - 6, h, (0.36, 0.26, 0.5, 1))
    near = [(0, 40, 200), (46, 58, 150), (110, 44, 225), (160, 70, 118), (236, 50, 180), (292, 34, 135),
            (332, 62, 205), (400, 40, 160), (446, 40, 215)]
    for x, width, top in near:
        body = (0.12, 0.1, 0.22, 1)
        p.rect(x, top, x + width, h, body)
        if width > 60:  # a spire on the tallest
            p.line(x + width / 2, top, x + width / 2, top - 26, 2, body)
        for wy in range(int(top) + 10, h - 12, 16):
            for wx in range(int(x) + 7, int(x + width) - 9, 12):
                lit = (wx * 7 + wy * 13) % 5 != 0
                color = (1.0, 0.85, 0.4, 1) if lit else (0.2, 0.18, 0.32, 1)
                p.rect(wx, wy, wx + 6, wy + 8, color)
    p.rect(0, 282, w, h, (0.08, 0.07, 0.14, 1))
    return p


def factory():
    w, h = CARD
    p = Picture(w, h)
    p.gradient(0, h, (0.55, 0.6, 0.68), (0.95, 0.72, 0.45))
    p.disc(380, 150, 40, (1.0, 0.8, 0.45, 0.8))
    # Smoke from the chimneys, drifting to the right.
    for cx, base in ((92, 70), (172, 40), (330, 86)):
        for i in range(6):
            r = 12 + i * 5
            p.disc(cx + i * 18, base - i * 10, r, (0.72, 0.72, 0.75, 0.55 - i * 0.07))
    wall = (0.36, 0.32, 0.34, 1)
    for x, top, width in ((80, 76, 26), (160, 46, 26), (318, 92, 24)):  # chimneys with red bands
        p.poly([(x, top), (x + width, top), (x + width + 5, 240), (x - 5, 240)], (0.55, 0.3, 0.25, 1))
        for band in (top + 12, top + 40):
            p.rect(x - 1, band, x + width + 1, band + 9, (0.88, 0.86, 0.82, 1))
        p.rect(x - 3, top - 6, x + width + 3, top + 2, (0.3, 0.2, 0.18, 1))
    # The hall: a saw-tooth roof over a long wall with windows, a tank beside it.
    roof = [(30, 200)]
    for i in range(6):
        x = 30 + i * 50
        roof += [(x, 160), (x + 50, 200)]
    p.poly(roof + [(330, 270), (30, 270)], wall)
    for i in range(6):
        x = 30 + i * 50
        p.poly([(x + 4, 168), (x + 40, 196), (x + 4, 196)], (0.75, 0.82, 0.9, 1))
    for i in range(9):
        p.rect(44 + i * 31, 214, 62 + i * 31, 240, (1.0, 0.78, 0.35, 1))
    p.rect(350, 180, 450, 270, (0.42, 0.44, 0.48, 1))
    p.disc(400, 182, 50, (0.42, 0.44, 0.48, 1))
    p.rect(350, 198, 450, 204, (0.3, 0.32, 0.36, 1))
    p.rect(350, 236, 450, 242, (0.3, 0.32, 0.36, 1))
    p.line(330, 230, 350, 230, 5, (0.3, 0.3, 0.34, 1))
    p.rect(0, 268, w, h, (0.25, 0.23, 0.24, 1))
    for x in range(0, w, 40):
        p.rect(x, 278, x + 22, 282, (0.95, 0.75, 0.2, 1))
    return p


PICTURES = {"Beach": beach, "City": city, "Factory": factory}


# --- the game's mark

def logo(size):
    """A barrel standing upright with a white skull on its staves; drawn for `size` pixels a side."""
    s = size / 256.0
    p = Picture(size, size)

    def box(cx, cy, hw, hh, r, color):
        p.fill_in(((cx - hw) * s, (cy - hh) * s, (cx + hw) * s, (cy + hh) * s),
                  rounded_box(cx * s, cy * s, hw * s, hh * s, r * s), color)

    box(128, 128, 104, 122, 48, (0.3, 0.16, 0.06, 1))
    box(128, 128, 94, 114, 42, (0.66, 0.38, 0.16, 1))
    for x in (78, 178):
        p.line(x * s, 24 * s, x * s, 232 * s, max(1.0, 3 * s), (0.5, 0.27, 0.1, 1))
    for y in (46, 210):
        box(128, y, 104, 10, 4, (0.25, 0.26, 0.3, 1))
    # The skull: cranium and jaw, eyes, nose and teeth cut out in the barrel's dark.
    bone = (0.97, 0.95, 0.88, 1)
    p.fill_in((64 * s, 66 * s, 192 * s, 178 * s), circle(128 * s, 118 * s, 56 * s), bone)
    box(128, 166, 34, 22, 10, bone)
    hole = (0.22, 0.1, 0.04, 1)
    p.disc(104 * s, 118 * s, 17 * s, hole)
    p.disc(152 * s, 118 * s, 17 * s, hole)
    p.poly([(128 * s, 136 * s), (118 * s, 154 * s), (138 * s, 154 * s)], hole)
    if size >= 128:
        for x in (114, 128, 142):
            p.line(x * s, 164 * s, x * s, 184 * s, 2.5 * s, hole)
    return p


# --- writing

def level_asset(theme, seconds, course):
    return json.dumps({"type": "LevelItem", "fields": {"TargetTime": seconds, "TargetCoins": course_coins(course),
                                                      "LevelObject": {"$template": f"Levels/{theme}/{course}"}}}) + "\n"


def theme_asset(name, index, stars, levels):
    fields = json.dumps({"NumberOfLevels": len(levels), "index": index, "StarsNeededToUnlock": stars,
                         "sprite": f"ui/themes/{name}.png"})
    return '{\n  "type": "ThemeItem",\n  "fields": ' + fields + "\n}\n"


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    assets = sys.argv[1]
    themes = os.path.join(assets, "resources", "Themes")
    pictures = os.path.join(assets, "ui", "themes")
    os.makedirs(pictures, exist_ok=True)
    for name, index, stars, levels in THEMES:
        os.makedirs(os.path.join(themes, name), exist_ok=True)
        with open(os.path.join(themes, f"{name}.json"), "w") as f:
            f.write(theme_asset(name, index, stars, levels))
        for n, level in enumerate(levels):
            with open(os.path.join(themes, name, f"{n}.json"), "w") as f:
                f.write(level_asset(name, *level))
        PICTURES[name]().save(os.path.join(pictures, f"{name}.png"))
    logo(64).save(os.path.join(assets, "ui", "logo_small.png"))
    logo(256).save(os.path.join(assets, "ui", "logo_large.png"))


if __name__ == "__main__":
    main()
