#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Lumaq developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the Selkarn picture of the picture button and the program's icon as PNG files.

Plain Python (zlib only): each shape is a set of ellipses, sampled 4 x 4 times per pixel so the
edges come out smooth in grey. Run from the repository root:
    python3 tools/make_images.py
It rewrites src/ui/images/selkarn.png (86 x 40, grey, on white) and src/ui/images/lumaq.png
(32 x 32, 16 colours), and the icon for desktops under src/app/desktop/icons/hicolor/: the same
32 x 32 picture, the drawing at 16, 48, 64, 128 and 256 pixels in full colour, and as SVG.
"""
import math
import struct
import zlib
from pathlib import Path

SUB = 4  # samples per pixel along each axis


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def within(shape, bound):
    return lambda x, y: shape(x, y) and bound(x, y)


def animal(shrink):
    """The resting Selkarn in picture coordinates (86 x 40): a seal-like body facing right."""
    k = shrink
    return union(
        ellipse(42, 25, 28 - k, 10.5 - k),          # body
        ellipse(60, 20, 11 - k, 9 - k, -25),        # shoulders and neck
        ellipse(71, 14.5, 8.5 - k, 7 - k),          # head
        ellipse(78.5, 16.5, 4.5 - k, 3.2 - k, 15),  # muzzle
        ellipse(14, 27, 7 - k, 3.2 - k, 35),        # upper hind flipper
        ellipse(13, 32, 7 - k, 3 - k, -20),         # lower hind flipper
        ellipse(52, 33, 7.5 - k, 2.6 - k, 25),      # fore flipper
    )


LAYERS = [  # painted in order: (shape, grey level 0..255)
    (animal(0.0), 60),                                      # outline
    (animal(1.3), 128),                                     # coat
    (within(ellipse(44, 32, 25, 5.5), animal(1.3)), 178),  # lighter belly
    (ellipse(52, 33, 7.5, 2.6, 25), 60),                    # fore flipper outline
    (ellipse(52, 33, 6.2, 1.5, 25), 110),                   # fore flipper face
    (ellipse(72.5, 13, 1.4, 1.4), 20),                      # eye
    (ellipse(82.2, 15.3, 1.2, 1.0), 30),                    # nose
    (within(ellipse(40, 17, 20, 3.5, -4), animal(1.3)), 105),  # darker back
]


def render(width, height, scale, background, sub=SUB):
    img = []
    for py in range(height):
        row = []
        for px in range(width):
            total = 0.0
            for sy in range(sub):
                for sx in range(sub):
                    x = (px + (sx + 0.5) / sub) / scale
                    y = (py + (sy + 0.5) / sub) / scale
                    grey = background
                    for shape, level in LAYERS:
                        if shape(x, y):
                            grey = level
                    total += grey
            row.append(total / (sub * sub))
        img.append(row)
    return img


def png(path, width, height, colour_type, bit_depth, rows, palette=None):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    out += chunk(b"IEND", b"")
    Path(path).write_bytes(out)


def picture(path):
    img = render(86, 40, 1.0, 255)
    rows = [[int(round(v)) for v in row] for row in img]
    for x in range(86):  # the bottom-left pixel must stay pure white: it marks the face colour
        rows[39][x] = 255
    png(path, 86, 40, 0, 8, rows)


def icon(path):
    # 16 colours: white, a water blue for the frame, and 14 greys for the animal.
    palette = [(255, 255, 255), (70, 120, 190)] + [(g, g, g) for g in range(0, 241, 240 // 13)][:14]
    size = 32
    img = render(size, size, 30 / 80.0, 255)
    shift = 7  # rows: centre the drawing vertically
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            border = px in (0, size - 1) or py in (0, size - 1)
            src = py - shift
            v = img[src][px - 1] if 0 <= src < size and px >= 1 else 255.0
            if border:
                row.append(1)
            elif v >= 250:
                row.append(0)
            else:
                greys = palette[2:]
                best = min(range(len(greys)), key=lambda i: abs(greys[i][0] - v))
                row.append(best + 2)
        rows.append(row)
    packed = [[(r[i] << 4) | r[i + 1] for i in range(0, size, 2)] for r in rows]
    png(path, size, size, 3, 4, packed, palette)


# The icon's layout, in units of its 32 x 32 original: a one-pixel frame, the drawing 30/80 of
# the picture's size, moved one unit right and seven down.
FRAME_BLUE = (70, 120, 190)
ICON_SCALE = 30 / 80.0
ICON_SHIFT = (1, 7)


def icon_rgb(path, size):
    """The icon drawn at size x size pixels in full colour, its frame scaled with it."""
    unit = size / 32.0
    frame = max(1, round(unit))
    img = render(size, size, ICON_SCALE * unit, 255, sub=SUB if size <= 64 else 2)
    dx, dy = round(ICON_SHIFT[0] * unit), round(ICON_SHIFT[1] * unit)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            if px < frame or py < frame or px >= size - frame or py >= size - frame:
                row.extend(FRAME_BLUE)
                continue
            sx, sy = px - dx, py - dy
            v = img[sy][sx] if 0 <= sy < size and 0 <= sx < size else 255.0
            g = int(round(v))
            row.extend((g, g, g))
        rows.append(row)
    png(path, size, size, 2, 8, rows)


def svg_ellipse(cx, cy, rx, ry, angle, fill):
    turn = f' transform="rotate({angle:g} {cx:g} {cy:g})"' if angle else ""
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}"{turn} fill="{fill}"/>'


def animal_svg(shrink, fill):
    k = shrink
    parts = [(42, 25, 28 - k, 10.5 - k, 0), (60, 20, 11 - k, 9 - k, -25), (71, 14.5, 8.5 - k, 7 - k, 0),
             (78.5, 16.5, 4.5 - k, 3.2 - k, 15), (14, 27, 7 - k, 3.2 - k, 35),
             (13, 32, 7 - k, 3 - k, -20), (52, 33, 7.5 - k, 2.6 - k, 25)]
    return "".join(svg_ellipse(*p, fill) for p in parts)


def icon_svg(path):
    """The same drawing as vector shapes: the layers of LAYERS in the same order."""
    grey = lambda level: f"#{level:02x}{level:02x}{level:02x}"
    blue = "#%02x%02x%02x" % FRAME_BLUE
    body = [
        animal_svg(0.0, grey(60)),
        animal_svg(1.3, grey(128)),
        f'<g clip-path="url(#coat)">{svg_ellipse(44, 32, 25, 5.5, 0, grey(178))}'
        f'{svg_ellipse(40, 17, 20, 3.5, -4, grey(105))}</g>',
        svg_ellipse(52, 33, 7.5, 2.6, 25, grey(60)),
        svg_ellipse(52, 33, 6.2, 1.5, 25, grey(110)),
        svg_ellipse(72.5, 13, 1.4, 1.4, 0, grey(20)),
        svg_ellipse(82.2, 15.3, 1.2, 1.0, 0, grey(30)),
    ]
    text = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
        '<title>Lumaq</title>\n'
        f'<defs><clipPath id="coat">{animal_svg(1.3, "#000")}</clipPath></defs>\n'
        f'<rect x="0.5" y="0.5" width="31" height="31" fill="#fff" stroke="{blue}"/>\n'
        f'<g transform="translate({ICON_SHIFT[0]} {ICON_SHIFT[1]}) scale({ICON_SCALE:g})">\n'
        + "\n".join(body) + "\n</g>\n</svg>\n")
    Path(path).write_text(text)


def main():
    root = Path(__file__).resolve().parent.parent
    out = root / "src" / "ui" / "images"
    out.mkdir(parents=True, exist_ok=True)
    picture(out / "selkarn.png")
    icon(out / "lumaq.png")
    hicolor = root / "src" / "app" / "desktop" / "icons" / "hicolor"
    for size in (16, 32, 48, 64, 128, 256):
        folder = hicolor / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        if size == 32:
            icon(folder / "lumaq.png")
        else:
            icon_rgb(folder / "lumaq.png", size)
    folder = hicolor / "scalable" / "apps"
    folder.mkdir(parents=True, exist_ok=True)
    icon_svg(folder / "lumaq.svg")


if __name__ == "__main__":
    main()
