#!/usr/bin/env python3
"""Draws the interface sprites: button and panel shapes, icons, the coin, stars and the bonus barrel.

Shapes are white where the game tints them (buttons, panels, icons); the coin, the stars and the
barrel carry their own colours. Every shape is a signed distance field sampled once per pixel and
smoothed over one pixel, so edges stay clean at any size the canvas draws them. Run from the
repository root:

    tools/content/sprites.py assets/ui
"""
import math
import os
import struct
import sys
import zlib


def encode_png(width, height, raw):
    """An RGBA PNG of filtered rows (`raw`: each row's filter byte, then its pixels)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) floats in 0..1, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
    with open(path, "wb") as f:
        f.write(encode_png(width, height, raw))


# --- distance fields: negative inside, in pixels

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    """A convex or concave polygon, exact distance with the even-odd sign."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def star_points(cx, cy, outer, inner, tips=5):
    pts = []
    for i in range(tips * 2):
        a = -math.pi / 2 + i * math.pi / tips
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def union(*fields):
    return lambda x, y: min(f(x, y) for f in fields)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def arc(cx, cy, r, thickness, start, end):
    """A ring segment from angle start to end (radians, counter-clockwise on screen is negative y)."""
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        span = (end - start) % (2 * math.pi)
        rel = (a - start) % (2 * math.pi)
        if rel <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - thickness
        ends = [(cx + r * math.cos(t), cy + r * math.sin(t)) for t in (start, end)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - thickness
    return d


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


# --- painting

class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, field, color):
        """Paints `color` (r, g, b, a) over what is there, where the field is inside."""
        r, g, b, a = color
        for y in range(self.height):
            row = self.pixels[y]
            for x in range(self.width):
                c = coverage(field(x + 0.5, y + 0.5)) * a
                if c <= 0:
                    continue
                pr, pg, pb, pa = row[x]
                out_a = c + pa * (1 - c)
                row[x] = ((r * c + pr * pa * (1 - c)) / out_a, (g * c + pg * pa * (1 - c)) / out_a,
                          (b * c + pb * pa * (1 - c)) / out_a, out_a)

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels)


WHITE = (1, 1, 1, 1)


def shape(width, height, field):
    c = Canvas(width, height)
    c.fill(field, WHITE)
    return c


def sprites():
    out = {}
    # Button and panel shapes, white for tinting.
    out["button.png"] = shape(320, 128, rounded_box(160, 64, 158, 62, 44))
    out["button_wide.png"] = shape(512, 128, rounded_box(256, 64, 254, 62, 44))
    out["panel.png"] = shape(512, 384, rounded_box(256, 192, 254, 190, 56))
    out["round.png"] = shape(128, 128, circle(64, 64, 62))
    # Icons, white on clear.
    out["icon_pause.png"] = shape(128, 128, union(rounded_box(44, 64, 13, 40, 6), rounded_box(84, 64, 13, 40, 6)))
    out["icon_play.png"] = shape(128, 128, polygon([(40, 22), (40, 106), (106, 64)]))
    out["icon_zoom.png"] = shape(128, 128, union(subtract(circle(54, 54, 36), circle(54, 54, 24)),
                                                 segment(80, 80, 110, 110, 10)))
    # The slow-motion clock: a ring with two hands.
    out["icon_slow.png"] = shape(128, 128, union(subtract(circle(64, 64, 52), circle(64, 64, 41)),
                                                 segment(64, 64, 64, 34, 6), segment(64, 64, 86, 76, 6)))
    out["icon_brake.png"] = shape(128, 128, subtract(
        polygon([(64 + 58 * math.cos(math.pi / 8 + i * math.pi / 4), 64 + 58 * math.sin(math.pi / 8 + i * math.pi / 4))
                 for i in range(8)]),
        rounded_box(64, 64, 34, 9, 4)))
    out["icon_camera.png"] = shape(128, 128, subtract(union(rounded_box(64, 70, 52, 36, 10),
                                                            rounded_box(64, 32, 20, 10, 4)),
                                                      subtract(circle(64, 70, 24), circle(64, 70, 14))))
    out["icon_restart.png"] = shape(128, 128, union(arc(64, 66, 38, 9, -math.pi * 0.35, math.pi * 1.45),
                                                    polygon([(78, 8), (78, 52), (108, 30)])))
    out["icon_home.png"] = shape(128, 128, union(polygon([(64, 14), (118, 62), (10, 62)]),
                                                 subtract(rounded_box(64, 86, 36, 30, 4), rounded_box(64, 98, 11, 20, 3))))
    out["icon_skip.png"] = shape(128, 128, union(polygon([(20, 24), (20, 104), (64, 64)]),
                                                 polygon([(62, 24), (62, 104), (106, 64)])))
    out["icon_arrow.png"] = shape(128, 128, union(rounded_box(50, 64, 36, 12, 6),
                                                  polygon([(70, 26), (70, 102), (116, 64)])))
    # The HUD's music and sound switches: two beamed notes and a speaker, each struck out when off.
    notes = union(circle(40, 96, 16), circle(92, 84, 16), segment(52, 96, 52, 30, 5), segment(104, 84, 104, 18, 5),
                  polygon([(48, 26), (108, 14), (108, 32), (48, 44)]))
    speaker = polygon([(14, 48), (40, 48), (68, 20), (68, 108), (40, 80), (14, 80)])
    out["icon_music.png"] = shape(128, 128, notes)
    out["icon_music_off.png"] = shape(128, 128, union(notes, segment(14, 14, 114, 114, 7)))
    out["icon_sound.png"] = shape(128, 128, union(speaker, arc(68, 64, 22, 8, -0.8, 0.8), arc(68, 64, 42, 8, -0.8, 0.8)))
    out["icon_sound_off.png"] = shape(128, 128, union(speaker, segment(84, 44, 114, 84, 7), segment(84, 84, 114, 44, 7)))
    # The coin: gold with a rim and a raised centre.
    coin = Canvas(128, 128)
    coin.fill(circle(64, 64, 62), (0.85, 0.55, 0.05, 1))
    coin.fill(circle(64, 64, 54), (1.0, 0.78, 0.15, 1))
    coin.fill(subtract(circle(64, 64, 40), circle(64, 64, 33)), (0.88, 0.6, 0.08, 1))
    coin.fill(circle(52, 50, 12), (1.0, 0.92, 0.55, 0.8))
    out["coin.png"] = coin
    # Three stars in a row, lit and unlit: the result panel draws the lit row over the unlit one
    # and fills it as far as the difficulty reached.
    for name, fill, rim in (("stars.png", (1.0, 0.82, 0.1, 1), (0.8, 0.5, 0.02, 1)),
                            ("stars_empty.png", (0.25, 0.25, 0.3, 0.9), (0.15, 0.15, 0.18, 0.9))):
        row = Canvas(384, 128)
        for i in range(3):
            cx = 64 + i * 128
            row.fill(polygon(star_points(cx, 68, 60, 26)), rim)
            row.fill(polygon(star_points(cx, 68, 50, 21)), fill)
        out[name] = row
    # The bonus barrel: staves, hoops and a highlight.
    barrel = Canvas(160, 200)
    barrel.fill(rounded_box(80, 100, 66, 94, 40), (0.45, 0.24, 0.1, 1))
    barrel.fill(rounded_box(80, 100, 58, 88, 34), (0.62, 0.36, 0.16, 1))
    for x in (52, 80, 108):
        barrel.fill(segment(x, 20, x, 180, 2), (0.5, 0.28, 0.12, 1))
    for y in (46, 154):
        barrel.fill(rounded_box(80, y, 64, 7, 3), (0.32, 0.32, 0.36, 1))
    barrel.fill(rounded_box(56, 100, 6, 60, 6), (0.85, 0.6, 0.35, 0.5))
    out["barrel.png"] = barrel
    return out


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, canvas in sprites().items():
        canvas.save(os.path.join(sys.argv[1], name))


if __name__ == "__main__":
    main()
