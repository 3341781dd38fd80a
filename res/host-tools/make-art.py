#!/usr/bin/env python3
"""Draws Tarnby's pictures and writes them into res/ (or the folder given).

Everything is computed from shapes in this file, with the standard library
only, so the same script always writes the same bytes:

  Tarnby.ico      the program icon: 16x16 and 32x32, each at 4 and 8 bits
                  per pixel, classic bitmaps with a 1-bit transparency mask
  tarnby-16.png   the same picture for desktop icon themes, at every size
  tarnby-32.png   the hicolor theme asks of an application icon
  tarnby-48.png
  tarnby-64.png
  tarnby-128.png
  tarnby-256.png
  tarnby-logo.bmp the logo of the product panel: 168x92, 24 bits per pixel,
                  uncompressed, rows bottom-up, 3780 pixels per metre

The picture: a globe with its grid, and a magnifying glass over its lower
right, the one looking things up on the other. The logo puts it beside the
name, drawn in strokes, over a pale sky.
"""
import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 6  # samples per pixel side when drawing the shapes


# ---------------------------------------------------------------------------
# The picture, as a colour (r, g, b, a) at a point of the unit square (y down).

def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


GLOBE_CENTRE = (0.42, 0.42)
GLOBE_RADIUS = 0.38
LENS_CENTRE = (0.66, 0.66)
LENS_RADIUS = 0.19


def _globe(x, y, classic, line):
    """Colour of the globe at (x, y), or None outside it. classic: in the
    sixteen colours only, without shading."""
    dx, dy = x - GLOBE_CENTRE[0], y - GLOBE_CENTRE[1]
    d = math.hypot(dx, dy)
    if d > GLOBE_RADIUS:
        return None
    if d > GLOBE_RADIUS - 0.045:
        return (0, 0, 128) if classic else (16, 40, 110)  # rim
    # Ocean, lit from the upper left.
    light = max(0.0, min(1.0, 0.5 - (dx + dy) / (2.2 * GLOBE_RADIUS)))
    colour = (0, 0, 255) if classic else _mix((20, 70, 170), (90, 170, 240), light)
    u, v = dx / GLOBE_RADIUS, dy / GLOBE_RADIUS
    # Meridians: the central one and an ellipse on each side.
    on_grid = abs(u) < line * 0.6
    for k in (0.55,):
        if abs(v) < 1 and abs(abs(u) - k * math.sqrt(max(0.0, 1 - v * v))) < line * 0.6:
            on_grid = True
    # Parallels: the equator and one above and below.
    for p in (-0.5, 0.0, 0.5):
        if abs(v - p) < line * 0.5:
            on_grid = True
    if on_grid:
        colour = (0, 255, 255) if classic else _mix(colour, (225, 240, 255), 0.75)
    return colour


def _magnifier(x, y, classic):
    """Colour of the magnifying glass at (x, y), 'lens' inside the glass, or None."""
    dx, dy = x - LENS_CENTRE[0], y - LENS_CENTRE[1]
    d = math.hypot(dx, dy)
    if LENS_RADIUS - 0.06 <= d <= LENS_RADIUS:
        if classic:
            return (0, 0, 0) if dx + dy > 0 else (128, 128, 128)
        return (70, 70, 78) if dx + dy > 0 else (150, 150, 160)  # rim, shaded
    if d < LENS_RADIUS - 0.06:
        return "lens"
    # Handle: a thick bar from the rim outward to the lower right corner.
    t = (dx + dy) / 2
    across = abs(dx - dy) / math.sqrt(2)
    along = t * math.sqrt(2)
    if LENS_RADIUS - 0.02 < along < 0.48 and across < 0.055:
        if classic:
            return (128, 0, 0)
        return (120, 60, 20) if across < 0.03 else (80, 40, 10)
    return None


def picture(x, y, classic, size):
    glass = _magnifier(x, y, classic)
    # Grid lines at least a pixel wide, so small sizes keep them whole.
    globe = _globe(x, y, classic, max(0.06, 2.6 / (GLOBE_RADIUS * 2 * size) * 0.5))
    if glass == "lens":
        if classic:
            return (192, 192, 192, 255) if globe is not None else (255, 255, 255, 255)
        behind = globe if globe is not None else (255, 255, 255)
        return _mix(behind, (235, 250, 255), 0.55) + (255,)
    if glass is not None:
        return glass + (255,)
    if globe is not None:
        return globe + (255,)
    return (0, 0, 0, 0)


def render(size, classic=False, samples=SUPERSAMPLE):
    """Rows of (r, g, b, a) pixels. Shaded pictures average their samples;
    classic ones take the colour most samples have, so it stays one of the
    sixteen."""
    rows = []
    n = samples
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            votes = {}
            opaque = 0
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = picture((px + (sx + 0.5) / n) / size,
                                         (py + (sy + 0.5) / n) / size, classic, size)
                    if a:
                        opaque += 1
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        votes[(r, g, b)] = votes.get((r, g, b), 0) + 1
            if opaque * 2 < n * n:
                row.append((0, 0, 0, 0))
            elif classic:
                row.append(max(sorted(votes), key=lambda c: votes[c]) + (255,))
            else:
                row.append(tuple(int(round(c / opaque)) for c in acc) + (255,))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# Palettes and the icon file.

# The sixteen colours every 4-bit display has.
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette_256():
    """The sixteen, a 6x6x6 colour cube and 24 greys."""
    colours = list(PALETTE_16)
    steps = (0, 51, 102, 153, 204, 255)
    colours += [(r, g, b) for r in steps for g in steps for b in steps]
    colours += [(8 + 10 * i,) * 3 for i in range(24)]
    return colours


def nearest(colour, palette):
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = (p[0] - colour[0]) ** 2 + (p[1] - colour[1]) ** 2 + (p[2] - colour[2]) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def _padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def icon_image(pixels, bits):
    """One icon image: header, palette, colour bits and mask, rows bottom-up."""
    size = len(pixels)
    palette = PALETTE_16 if bits == 4 else palette_256()
    xor_rows, and_rows = [], []
    for row in reversed(pixels):
        indices = [nearest(p, palette) if p[3] else 0 for p in row]
        if bits == 4:
            packed = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        else:
            packed = bytes(indices)
        xor_rows.append(_padded(packed))
        mask = 0
        for p in row:
            mask = (mask << 1) | (0 if p[3] else 1)  # 1: transparent
        and_rows.append(_padded(mask.to_bytes(size // 8, "big")))
    bitmap = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(bitmap), 0, 0,
                         len(palette), 0)
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + quads + bitmap


def write_ico(path, images):
    """images: list of (size, bits, image bytes)."""
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, bits, image in images:
        entries += struct.pack("<BBBBHHII", size, size, 16 if bits == 4 else 0, 0, 1, bits,
                               len(image), offset + len(data))
        data += image
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + data)


def write_png(path, pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# The logo: the icon's picture beside the name, in letters made of strokes.

LOGO_WIDTH, LOGO_HEIGHT = 168, 92
LOGO_SUPERSAMPLE = 4
PIXELS_PER_METRE = 3780  # 96 pixels per inch


def _arc(cx, cy, rx, ry, start, end, steps=12):
    """Points of an elliptic arc, angles in degrees counter-clockwise with y
    pointing down. Rounded, so the letters do not depend on the last bit of
    the platform's sine."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        points.append((round(cx + rx * math.cos(a), 6), round(cy - ry * math.sin(a), 6)))
    return points


# Each letter: its advance width and its strokes, polylines in a box one unit
# high (y down).
GLYPHS = {
    "T": (0.7, [[(0, 0), (0.7, 0)], [(0.35, 0), (0.35, 1)]]),
    "A": (0.7, [[(0, 1), (0.35, 0), (0.7, 1)], [(0.14, 0.6), (0.56, 0.6)]]),
    "R": (0.65, [[(0, 1), (0, 0), (0.38, 0)] + _arc(0.38, 0.25, 0.25, 0.25, 90, -90) + [(0, 0.5)],
                 [(0.3, 0.5), (0.65, 1)]]),
    "N": (0.7, [[(0, 1), (0, 0), (0.7, 1), (0.7, 0)]]),
    "B": (0.65, [[(0, 0.5), (0.36, 0.5)] + _arc(0.36, 0.25, 0.25, 0.25, -90, 90) + [(0, 0), (0, 1),
                                                                                     (0.4, 1)]
                 + _arc(0.4, 0.75, 0.25, 0.25, -90, 90) + [(0.36, 0.5)]]),
    "Y": (0.7, [[(0, 0), (0.35, 0.5), (0.7, 0)], [(0.35, 0.5), (0.35, 1)]]),
    "W": (0.9, [[(0, 0), (0.2, 1), (0.45, 0.35), (0.7, 1), (0.9, 0)]]),
    "H": (0.7, [[(0, 0), (0, 1)], [(0.7, 0), (0.7, 1)], [(0, 0.5), (0.7, 0.5)]]),
    "O": (0.7, [_arc(0.35, 0.5, 0.35, 0.5, 0, 360, 24)]),
    "I": (0.0, [[(0, 0), (0, 1)]]),
    "S": (0.65, [_arc(0.33, 0.25, 0.31, 0.25, 30, 270) + _arc(0.33, 0.75, 0.31, 0.25, 90, -150)]),
}


def _segments(text, left, top, height, gap):
    """Line segments of a word set in GLYPHS, and their bounding box."""
    segments = []
    x = left
    for ch in text:
        advance, strokes = GLYPHS[ch]
        for line in strokes:
            pts = [(x + px * height, top + py * height) for px, py in line]
            segments += list(zip(pts, pts[1:]))
        x += advance * height + gap
    return segments, (left, top, x - gap, top + height)


def _distance(px, py, segment):
    (ax, ay), (bx, by) = segment
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


ICON_BOX = (5, 15, 62)  # left, top, side
NAME = _segments("TARNBY", 74, 22, 19, 2.6) + (3.3, (20, 45, 105))
SUBTITLE = _segments("WHOIS", 75, 60, 11, 2.6) + (2.0, (40, 110, 190))
ACCENT = (74, 48, 163, 51)  # a bar between the two words
ACCENT_COLOUR = (235, 140, 30)


def _ink(x, y, word):
    segments, (x0, y0, x1, y1), thickness, colour = word
    half = thickness / 2
    if not (x0 - half <= x <= x1 + half and y0 - half <= y <= y1 + half):
        return None
    for segment in segments:
        if _distance(x, y, segment) <= half:
            return colour
    return None


def logo_colour(x, y):
    """Colour (r, g, b) of the logo at pixel coordinates (x, y), y down."""
    left, top, side = ICON_BOX
    if left <= x < left + side and top <= y < top + side:
        r, g, b, a = picture((x - left) / side, (y - top) / side, False, side)
        if a:
            return (r, g, b)
    for word in (NAME, SUBTITLE):
        colour = _ink(x, y, word)
        if colour is not None:
            return colour
    if ACCENT[0] <= x < ACCENT[2] and ACCENT[1] <= y < ACCENT[3]:
        return ACCENT_COLOUR
    # A pale sky, lighter at the top.
    return _mix((250, 252, 255), (205, 222, 244), y / LOGO_HEIGHT)


def render_logo():
    """Rows of (r, g, b) pixels, top row first, each the average of its samples."""
    n = LOGO_SUPERSAMPLE
    rows = []
    for py in range(LOGO_HEIGHT):
        row = []
        for px in range(LOGO_WIDTH):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    colour = logo_colour(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    for i in range(3):
                        acc[i] += colour[i]
            row.append(tuple(int(round(c / (n * n))) for c in acc))
        rows.append(row)
    return rows


def write_bmp(path, pixels):
    """A 24-bit uncompressed bitmap file, rows bottom-up, blue-green-red."""
    height, width = len(pixels), len(pixels[0])
    bits = b"".join(_padded(bytes(c for r, g, b in row for c in (b, g, r)))
                    for row in reversed(pixels))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits),
                       PIXELS_PER_METRE, PIXELS_PER_METRE, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + bits)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    os.makedirs(out, exist_ok=True)
    small, large = render(16), render(32)
    write_ico(os.path.join(out, "Tarnby.ico"), [
        (16, 4, icon_image(render(16, classic=True), 4)),
        (16, 8, icon_image(small, 8)),
        (32, 4, icon_image(render(32, classic=True), 4)),
        (32, 8, icon_image(large, 8)),
    ])
    write_png(os.path.join(out, "tarnby-16.png"), small)
    write_png(os.path.join(out, "tarnby-32.png"), large)
    # Large pixels need fewer samples each for the same smooth edge, and the
    # 256 px picture would otherwise take the better part of a minute.
    for size, samples in ((48, SUPERSAMPLE), (64, SUPERSAMPLE), (128, 3), (256, 3)):
        write_png(os.path.join(out, "tarnby-%d.png" % size), render(size, samples=samples))
    write_bmp(os.path.join(out, "tarnby-logo.bmp"), render_logo())


if __name__ == "__main__":
    main()
