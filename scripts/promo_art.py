#!/usr/bin/env python3
"""Writes the cross-promotion panel's frame, close-square corner and close button as sprite text
files in assets/sprites/ (run again after changing a colour or a size here)."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites")
T = 13       # a frame tile, in pixels; drawn 39 units wide, so 3 units a pixel
EDGE = 5     # the frame's width outside the picture (15 units)


def corner_tile(fill_letter, accent):
    """The top-left corner; the others are its mirror images."""
    rows = []
    r = 4.5  # the outer rounding
    for y in range(T):
        row = ""
        for x in range(T):
            dx, dy = max(0, r - x - 0.5), max(0, r - y - 0.5)
            d = math.hypot(dx, dy)
            if d > r:
                row += "."
            elif d > r - 1 or x == 0 or y == 0:
                row += "k"
            elif x >= EDGE - 1 and y >= EDGE - 1:
                row += "g" if (x == EDGE - 1 or y == EDGE - 1) else "w"
            elif x == 1 or y == 1:
                row += "l"
            else:
                row += fill_letter if accent and y < EDGE - 1 else "w"
        rows.append(row)
    return rows


def edge_tile():
    """The top edge; the others are it turned."""
    rows = []
    for y in range(T):
        c = "k" if y == 0 else "l" if y == 1 else "g" if y == EDGE - 1 else "w"
        rows.append(c * T)
    return rows


def flip_x(rows):
    return [r[::-1] for r in rows]


def flip_y(rows):
    return rows[::-1]


def transpose(rows):
    return ["".join(rows[y][x] for y in range(len(rows))) for x in range(len(rows[0]))]


def nine(corner, edge):
    tl, top = corner, edge
    left = transpose(top)
    middle = ["w" * T] * T
    return [tl, top, flip_x(tl), left, middle, flip_x(left), flip_y(tl), flip_y(top), flip_y(flip_x(tl))]


PALETTE = """palette
  k #1B1B3A
  l #FFFFFF
  w #E8EEF6
  g #8893A8
  r #E0413A
"""


def write(name, header, frames, origin=(0, 0)):
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        f.write(header)
        f.write("sprite %s\norigin %d %d\n\n" % (name, origin[0], origin[1]))
        f.write(PALETTE + "\n")
        for fr in frames:
            f.write("frame\n" + "\n".join(fr) + "\n\n")


plain = nine(corner_tile("w", False), edge_tile())
write("spr_xpframe",
      "# The cross-promotion panel's frame: nine tiles in reading order (corners, edges, the middle),\n"
      "# each drawn 39 units square; the outer 5 pixels lie outside the picture.\n", plain)
# The top-right corner under the close button: its top band in the button's red.
red_corner = flip_x(corner_tile("r", True))
write("spr_closebg",
      "# The panel frame's top-right corner where the close button sits: frames 0 and 1 as the frame's,\n"
      "# frame 2 the corner, red under the button.\n", [plain[0], plain[1], red_corner])

# The close button: a red disc with a white cross, drawn at the picture's scale with its origin at
# the picture's top-right corner, so it sits in the close square up and to the right of it.
S = 80
rows = []
c = (S - 1) / 2
for y in range(S):
    row = ""
    for x in range(S):
        d = math.hypot(x - c, y - c)
        u, v = (x - c + y - c) / math.sqrt(2), (x - c - (y - c)) / math.sqrt(2)
        cross = (abs(u) < 5 and abs(v) < 22) or (abs(v) < 5 and abs(u) < 22)
        if d > 38:
            row += "."
        elif d > 34:
            row += "k"
        elif cross:
            row += "l"
        elif d > 31:
            row += "w"
        else:
            row += "r"
    rows.append(row)
write("spr_xpclose",
      "# The panel's close button, drawn at the picture's scale; its origin is the picture's top-right\n"
      "# corner, so the button fills the close square above and to the right.\n", [rows], origin=(81, 81))
