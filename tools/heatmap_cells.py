#!/usr/bin/env python3
"""Compares two heat maps that tools/heatmap.gp drew, by what they draw.

usage: heatmap_cells.py PICTURE OTHER

Reads the colour at the middle of each of the 1,200 cells, and at 50 points
up the colour key, which the script places at fixed points of the picture
whatever the fonts; two drawings are the same when every one of those
colours is, within a few steps of rounding. The text (the title and the
key's words) is left out: gnuplot's versions set it in other fonts. Prints
what differs, and exits 1 when anything does, 2 when a picture cannot be
read.
"""
import struct
import sys
import zlib

# Where tools/heatmap.gp puts the plot and the colour key, as shares of the
# picture from its bottom left corner, and the axes' ranges.
PLOT_LEFT, PLOT_RIGHT, PLOT_BOTTOM, PLOT_TOP = 0.09, 0.78, 0.10, 0.86
KEY_LEFT, KEY_WIDTH, KEY_BOTTOM, KEY_HEIGHT = 0.82, 0.025, 0.40, 0.46
S_RANGE, T_RANGE = (1.5, 13.5), (2.5, 502.5)
# How far left of a cell's middle, in IS values, the script marks a value
# beyond its colours.
MARK_SHIFT = 0.28
TOLERANCE = 4


def pixels(path):
    """The width, height and rows of RGB triples of an 8-bit PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path} is no 8-bit RGB or RGBA PNG without interlacing")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + guess) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def cell_point(s, t):
    """Where the middle of the cell (s, t) lies, as shares of the picture."""
    x = PLOT_LEFT + (s - S_RANGE[0]) / (S_RANGE[1] - S_RANGE[0]) * (PLOT_RIGHT - PLOT_LEFT)
    y = PLOT_BOTTOM + (t - T_RANGE[0]) / (T_RANGE[1] - T_RANGE[0]) * (PLOT_TOP - PLOT_BOTTOM)
    return x, y


def samples(path):
    """The colour of each cell, named by its (s, t), and of the key's points."""
    width, height, rows = pixels(path)

    def at(x_share, y_share):
        return rows[round((1 - y_share) * height)][round(x_share * width)]

    colours = {}
    for s in range(2, 14):
        for t in range(5, 505, 5):
            colours[f"cell IS{s}_t{t}"] = at(*cell_point(s, t))
    for k in range(50):
        colours[f"key point {k + 1} of 50"] = at(KEY_LEFT + KEY_WIDTH / 2, KEY_BOTTOM + (k + 0.5) / 50 * KEY_HEIGHT)
    return colours


def main():
    if len(sys.argv) != 3 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    try:
        first, second = samples(sys.argv[1]), samples(sys.argv[2])
    except (OSError, ValueError, TypeError, zlib.error) as error:
        print(error, file=sys.stderr)
        return 2
    differ = [name for name in first if max(abs(a - b) for a, b in zip(first[name], second[name])) > TOLERANCE]
    for name in differ[:20]:
        print(f"{name}: {first[name]} in {sys.argv[1]}, {second[name]} in {sys.argv[2]}")
    if differ:
        print(f"{len(differ)} of {len(first)} colours differ")
        return 1
    print(f"the {len(first)} colours of the cells and the key are the same in both")
    return 0


if __name__ == "__main__":
    sys.exit(main())
