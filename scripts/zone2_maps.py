#!/usr/bin/env python3
# Writes the Twilight Labs hole maps (levels/HoleN.tmj) from their layouts below, in room units,
# with the map writer of the first zone's script. The maps stay plain Tiled maps; after editing one
# in Tiled, carry the change here too or stop regenerating that hole.
#   scripts/zone2_maps.py [hole11_0 hole18 ...]   (all of them without names; OUT=DIR elsewhere)
import sys

from zone1_maps import Map, finish


def walls(m, rects, **props):
    for r in rects:
        m.wall(*r, **props)


def strips(m, x, y, w, h, n, **props):
    """A wall laid as n pieces side by side along its longer side (each piece keeps its look)."""
    for k in range(n):
        if w >= h:
            a, b = x + w * k // n, x + w * (k + 1) // n
            m.wall(a, y, b - a, h, **props)
        else:
            a, b = y + h * k // n, y + h * (k + 1) // n
            m.wall(x, a, w, b - a, **props)


def laser(m, x, y, length, upto, swtch, ms, up=False):
    # Up (90) is Tiled's 270; the point is the beam's start.
    i = m.point("laser", x, y, scale_x=float(length), upto=float(upto), swtch=float(swtch), ms=float(ms))
    m.layers["pieces"][-1]["rotation"] = 270 if up else 0
    return i


def plate_gate(m, left, top):
    """A 70-unit plate gate in a horizontal wall whose gap starts at `left`."""
    m.point("gate2", left + 20, top + 15)


def key_gate(m, left, top):
    """A 30-unit key gate in a horizontal wall whose gap starts at `left`."""
    m.point("gate1", left, top + 15)


def hole11_0():
    m = Map(); m.border()
    # The gate's wall across the top third, a 70-unit gap in its middle.
    m.wall(10, 64, 55, 11); m.wall(135, 64, 55, 11)
    plate_gate(m, 65, 64)
    # The west bay holding the plate, open to the east.
    m.wall(10, 96, 60, 10); m.wall(10, 134, 60, 10)
    m.point("plate", 40, 120)
    m.point("ball", 130, 182); m.point("hole", 100, 34)
    finish(m, "Hole11_0")


def hole11_1():
    m = Map(); m.border()
    # A zig-zag between thick side walls: east along the bottom, west along the middle, east
    # along the top to the cup.
    m.wall(10, 10, 25, 180); m.wall(165, 10, 25, 180)
    m.wall(35, 128, 85, 12)
    m.wall(80, 64, 85, 12)
    # Spike beds on the outer bends: a putt straight round a corner runs onto them.
    m.rect("spikes", 135, 76, 30, 12)
    m.rect("spikes", 35, 114, 26, 14)
    m.rect("spikes", 35, 10, 14, 26)
    m.point("ball", 60, 180); m.point("hole", 130, 34)
    finish(m, "Hole11_1")


def hole11_2():
    m = Map()
    look = {"frame": 5}
    # The lab's outer walls and the gate's wall, in panels.
    strips(m, 0, 0, 200, 10, 6, **look); strips(m, 0, 190, 200, 10, 6, **look)
    strips(m, 0, 10, 10, 180, 6, **look); strips(m, 190, 10, 10, 180, 6, **look)
    strips(m, 10, 56, 75, 11, 3, **look); strips(m, 115, 56, 75, 11, 3, **look)
    # Pillars beside the belt's foot.
    m.wall(60, 178, 10, 12, **look); m.wall(130, 178, 10, 12, **look)
    key_gate(m, 85, 56)
    # The up-belt in the middle; it ends in open floor well below the gate, so a ball it throws
    # north dies on the green past the gate instead of coming back onto it.
    m.rect("slide", 88, 172, 62, 24, rot=90 * 3)
    m.point("key", 52, 150)
    m.point("key", 150, 118)
    m.point("ball", 30, 182); m.point("hole", 100, 30)
    finish(m, "Hole11_2")


def hole11():
    m = Map()
    look = {"frame": 5}
    m.wall(0, 0, 200, 10, **look); m.wall(0, 190, 200, 10, **look)
    m.wall(0, 10, 10, 180, **look); m.wall(190, 10, 10, 180, **look)
    # The gate's wall with its gap to the east.
    m.wall(10, 60, 100, 11, **look); m.wall(180, 60, 10, 11, **look)
    plate_gate(m, 110, 60)
    # The neck up from the tee green, lined with spikes, and beyond it the plate in a west bay.
    m.wall(10, 118, 62, 14); m.wall(128, 118, 62, 14)
    m.rect("spikes", 72, 118, 10, 14); m.rect("spikes", 118, 118, 10, 14)
    m.wall(10, 82, 50, 10, **look)
    m.point("plate", 32, 105)
    m.point("ball", 100, 182); m.point("hole", 145, 32)
    finish(m, "Hole11")


def hole12():
    m = Map(); m.border()
    # Two plate gates in series, both held by the one plate.
    m.wall(10, 130, 55, 11, frame=0); m.wall(135, 130, 55, 11, frame=0)
    plate_gate(m, 65, 130)
    m.wall(10, 70, 55, 11, frame=1); m.wall(135, 70, 55, 11, frame=1)
    plate_gate(m, 65, 70)
    m.point("plate", 40, 166)
    m.point("ball", 150, 182); m.point("hole", 100, 36)
    finish(m, "Hole12")


def hole13():
    m = Map()
    m.wall(0, 0, 200, 10, frame=2); m.wall(0, 190, 200, 10, frame=2)
    m.wall(0, 10, 10, 180, frame=2); m.wall(190, 10, 10, 180, frame=2)
    # The bench across the middle, open at the east end.
    m.wall(10, 100, 124, 12, frame=3)
    # Side slides under the fans: the lower throws the ball east to the gap, the upper west to
    # the cup. Each starts at the wall it pushes away from and ends in open floor.
    m.rect("rightslide", 10, 128, 110, 26)
    m.rect("leftslide", 84, 58, 106, 26)
    m.point("blade2", 65, 141)
    m.point("blade2", 137, 71)
    # The sand ring round the cup, a clear square about it.
    for r in [(22, 16, 44, 8), (22, 48, 44, 8), (22, 24, 8, 24), (58, 24, 8, 24)]:
        m.rect("sand", *r)
    m.point("ball", 40, 180); m.point("hole", 44, 36)
    finish(m, "Hole13")


def hole13_2():
    m = Map(); m.border()
    # The corridor, and the glass box round the cup: its back pane is the one invisible piece.
    m.wall(10, 10, 60, 180); m.wall(130, 10, 60, 180)
    m.wall(70, 18, 60, 8, visible=False)
    m.point("ball", 100, 182); m.point("hole", 100, 46)
    finish(m, "Hole13_2")


def hole18():
    m = Map(); m.border()
    # The beams span the whole lab between the emitter walls.
    m.wall(10, 10, 15, 180); m.wall(175, 10, 15, 180)
    laser(m, 25, 130, 150, 100, 50, 0)
    laser(m, 25, 70, 150, 100, 50, 50)
    m.point("ball", 100, 182); m.point("hole", 100, 34)
    finish(m, "Hole18")


def hole18_1():
    m = Map(); m.border()
    # The east lane with the beams, up to the far bay with the key; the west lane back down to
    # the cup behind its key gate.
    m.wall(95, 44, 12, 146)
    laser(m, 107, 132, 83, 100, 20, 0)
    laser(m, 107, 82, 83, 100, 20, 0)
    m.wall(10, 100, 25, 11); m.wall(65, 100, 30, 11)
    key_gate(m, 35, 100)
    m.point("key", 150, 26)
    m.point("ball", 150, 182); m.point("hole", 50, 156)
    finish(m, "Hole18_1")


HOLES = ["hole11_0", "hole11_1", "hole11_2", "hole11", "hole12", "hole13", "hole13_2", "hole18", "hole18_1"]

if __name__ == "__main__":
    for f in sys.argv[1:] or HOLES:
        globals()[f]()
