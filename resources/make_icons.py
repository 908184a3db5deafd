#!/usr/bin/env python3
"""Writes the module's four window icons: 16 x 16 pixels, 16 colours, one image each.

Every icon shows a patch of green board with two white and two black discs:

    icon105.ico  white top left and bottom right, black top right and bottom left
    icon106.ico  white top and bottom, black left and right
    icon107.ico  black top left and bottom right, white top right and bottom left
    icon109.ico  black top and bottom, white left and right

The output is byte for byte the same on every run, so the checked-in files can be
compared with a fresh run (--check).

Usage: make_icons.py [--output DIR] [--check]
"""

import argparse
import pathlib
import struct
import sys

SIZE = 16
BITS_PER_PIXEL = 4
COLOURS = 16

# The classic 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, BOARD_GREEN, LIGHT_GREY, DARK_GREY, WHITE = 0, 2, 7, 8, 15

# A disc is the round 6-pixel blob of the pixels whose centres lie within this squared
# radius of the disc's centre; its outer ring of pixels takes the rim colour.
DISC_RADIUS_SQUARED = 9.0
DISC_COLOURS = {"white": (WHITE, LIGHT_GREY), "black": (BLACK, DARK_GREY)}

# Disc centres in pixel coordinates: x to the right, y downwards, the picture spanning
# 0..16 with pixel centres at +0.5, so (8, 8) is its middle.
TOP_LEFT, TOP_RIGHT = (4, 4), (12, 4)
BOTTOM_LEFT, BOTTOM_RIGHT = (4, 12), (12, 12)
TOP, BOTTOM = (8, 3), (8, 13)
LEFT, RIGHT = (3, 8), (13, 8)

ICONS = {
    105: {"white": [TOP_LEFT, BOTTOM_RIGHT], "black": [TOP_RIGHT, BOTTOM_LEFT]},
    106: {"white": [TOP, BOTTOM], "black": [LEFT, RIGHT]},
    107: {"black": [TOP_LEFT, BOTTOM_RIGHT], "white": [TOP_RIGHT, BOTTOM_LEFT]},
    109: {"black": [TOP, BOTTOM], "white": [LEFT, RIGHT]},
}


def inside(centre, x, y):
    dx = x + 0.5 - centre[0]
    dy = y + 0.5 - centre[1]
    return dx * dx + dy * dy <= DISC_RADIUS_SQUARED


def draw(discs):
    """Returns the picture as SIZE rows of SIZE palette indices, top row first."""
    pixels = [[BOARD_GREEN] * SIZE for _ in range(SIZE)]
    for colour, centres in discs.items():
        fill, rim = DISC_COLOURS[colour]
        for centre in centres:
            for y in range(SIZE):
                for x in range(SIZE):
                    if not inside(centre, x, y):
                        continue
                    neighbours = [(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]
                    on_rim = any(not inside(centre, nx, ny) for nx, ny in neighbours)
                    pixels[y][x] = rim if on_rim else fill
    return pixels


def icon_file(pixels):
    """Packs the picture into an .ico file with one 16 x 16, 4-bit image."""
    xor_row_bytes = SIZE * BITS_PER_PIXEL // 8  # 8, already a multiple of 4
    and_row_bytes = 4  # 16 one-bit pixels, padded to 32 bits
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_mask = b""
    for row in reversed(pixels):  # bitmaps are stored bottom row first
        xor_mask += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
    and_mask = bytes(and_row_bytes * SIZE)  # every pixel opaque
    image_bytes = 40 + len(palette) + len(xor_mask) + len(and_mask)
    header = struct.pack(
        "<IiiHHIIiiII",
        40,  # size of this header
        SIZE,  # width
        2 * SIZE,  # height of the colour and the mask bitmaps together
        1,  # planes
        BITS_PER_PIXEL,
        0,  # no compression
        len(xor_mask) + len(and_mask),
        0,
        0,
        COLOURS,
        0,
    )
    assert len(xor_mask) == xor_row_bytes * SIZE
    directory = struct.pack("<HHH", 0, 1, 1)  # reserved, type icon, one image
    offset = len(directory) + 16
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, COLOURS, 0, 1, BITS_PER_PIXEL, image_bytes, offset)
    return directory + entry + header + palette + xor_mask + and_mask


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = pathlib.Path(__file__).resolve().parent
    parser.add_argument("--output", type=pathlib.Path, default=here,
                        help="folder to write the icons to (default: next to this script)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a file in the folder differs")
    arguments = parser.parse_args()

    stale = []
    for group, discs in ICONS.items():
        path = arguments.output / f"icon{group}.ico"
        data = icon_file(draw(discs))
        if arguments.check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(path)
        else:
            path.write_bytes(data)
    if stale:
        for path in stale:
            print(f"{path} is missing or differs from what make_icons.py writes", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
