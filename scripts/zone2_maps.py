#!/usr/bin/env python3
# Writes the Twilight Labs hole maps (levels/HoleN.tmj) from their layouts below, in room units,
# with the map writer of the first zone's script. The maps stay plain Tiled maps; after editing one
# in Tiled, carry the change here too or stop regenerating that hole.
#   scripts/zone2_maps.py [hole11_0 hole18 ...]   (all of them without names; OUT=DIR elsewhere)
import sys

import zone1_maps
from zone1_maps import Map


def finish(m, name, **rules):
    zone1_maps.finish(m, name, overlay="lab", **rules)


def lab_border(m, frame, t=10):
    """The outer walls, each with the look `frame`."""
    m.wall(0, 0, 200, t, frame=frame); m.wall(0, 200 - t, 200, t, frame=frame)
    m.wall(0, t, t, 200 - 2 * t, frame=frame); m.wall(200 - t, t, t, 200 - 2 * t, frame=frame)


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


def pads(m, cloner, exit, rot=0):
    """A cloner and its exit, both turned the same way (0 faces down, 90 right, 180 up, 270 left),
    each placed at its centre in a wall, its face 5 units toward play."""
    e = m.point("clonee", *exit)
    m.layers["pieces"][-1]["rotation"] = (360 - rot) % 360
    m.point("cloner", *cloner, cex=("object", e))
    m.layers["pieces"][-1]["rotation"] = (360 - rot) % 360


def portal_pair(m, a, b, level=False, reverse=False, mirror=False, length=24):
    """A portal pair: `a` and `b` their reference points. Upright ones take a mover going east
    (west when mirrored), level ones a mover going up (down when mirrored)."""
    props = {"face": "level" if level else "upright", "reverse": 1.0 if reverse else 0.0, "length": float(length)}
    if mirror:
        props["scale_x"] = -1.0
    ia = m.point("portal", *a, **props)
    oa = m.layers["pieces"][-1]
    ib = m.point("portal", *b, partner=("object", ia), **props)
    ob = m.layers["pieces"][-1]
    m.props(oa, dict(props, partner=("object", ib)))
    for o in (oa, ob):
        o["rotation"] = 270 if level else 0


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
    strips(m, 0, 0, 200, 10, 7, **look); strips(m, 0, 190, 200, 10, 7, **look)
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
    m = Map(); lab_border(m, 5)
    look = {"frame": 5}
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
    m = Map(); lab_border(m, 2)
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


def hole13_1():
    m = Map()
    look = {"frame": 5}
    strips(m, 0, 0, 200, 10, 4, **look); strips(m, 0, 190, 200, 10, 4, **look)
    strips(m, 0, 10, 10, 180, 3, **look); strips(m, 190, 10, 10, 180, 3, **look)
    # Two lanes under the cup's green: the east one with the tee, the west one sealed.
    strips(m, 90, 60, 20, 130, 4, **look)
    strips(m, 10, 60, 80, 11, 2, **look)
    m.wall(110, 60, 40, 11, **look); m.wall(180, 60, 10, 11)
    key_gate(m, 150, 60)
    # The cloner in the east lane's roof; its exit in the west lane's roof, at the same place.
    pads(m, (128, 66), (48, 66))
    m.point("key", 48, 130)
    m.point("ball", 128, 182); m.point("hole", 95, 34)
    finish(m, "Hole13_1")


def hole13_15():
    m = Map(); lab_border(m, 5)
    look = {"frame": 5}
    m.wall(10, 60, 55, 11, **look); m.wall(135, 60, 55, 11, **look)
    plate_gate(m, 65, 60)
    # The plate pocket east of the middle, its exit pad in its west side.
    m.wall(118, 90, 40, 10, frame=7); m.wall(118, 121, 40, 10, frame=7)
    m.wall(149, 100, 9, 21, frame=6)
    m.wall(118, 100, 10, 21, **look); m.wall(100, 90, 18, 41, **look)
    m.point("plate", 138.5, 110.5)
    # The cloner in the west wall, facing the tee green.
    pads(m, (5, 150), (123, 110.5), rot=90)
    m.point("ball", 150, 182); m.point("hole", 100, 32)
    finish(m, "Hole13_15")


def hole14():
    m = Map(); lab_border(m, 5)
    look = {"frame": 5}
    # The sealed chamber in the west, the exit in its west wall; spikes above and below the
    # key's row.
    m.wall(90, 10, 10, 180, **look)
    m.wall(10, 100, 80, 10, **look); m.wall(10, 180, 80, 10, **look)
    m.wall(10, 10, 80, 90)  # the lab's plant above it
    m.rect("spikes", 10, 110, 80, 24); m.rect("spikes", 10, 166, 80, 14)
    m.rect("spikes", 40, 134, 16, 10)
    m.point("key", 60, 150)
    pads(m, (95, 150), (5, 150), rot=90)
    # The key gate to the cup's green.
    m.wall(100, 60, 30, 11, **look); m.wall(160, 60, 30, 11, **look)
    key_gate(m, 130, 60)
    m.point("ball", 150, 182); m.point("hole", 145, 32)
    finish(m, "Hole14")


def hole14_1():
    m = Map(); lab_border(m, 5)
    look = {"frame": 5}
    # The gate's wall: the sealed west chamber's roof, then the cloner's stretch over the tee
    # green, then the gate.
    m.wall(10, 60, 110, 11, **look)
    plate_gate(m, 120, 60)
    m.wall(90, 71, 10, 119, **look)
    # The clone leaves the exit onto a belt down the chamber, which throws it into the plate's
    # pocket on the chamber floor, far enough below for it to die there.
    m.rect("slide", 51, 76, 35, 21, rot=90)
    m.wall(20, 150, 10, 40, **look); m.wall(51, 150, 10, 40)
    m.point("plate", 40.5, 176)
    pads(m, (110, 66), (40.5, 66))
    m.point("ball", 150, 182); m.point("hole", 155, 32)
    finish(m, "Hole14_1")


def hole15():
    m = Map(); m.border()
    # The tee lane along the bottom, the sealed chamber of the cup along the top, the lab's plant
    # between them.
    m.wall(10, 64, 180, 66)
    portal_pair(m, (70, 160), (40, 37))
    m.point("ball", 30, 160); m.point("hole", 150, 37)
    finish(m, "Hole15")


def hole16():
    m = Map(); m.border()
    # Three sealed bays, stacked; the green pair lifts the ball from the bottom one to the middle
    # one going east, the lime pair from the middle to the cup's going west.
    m.wall(10, 122, 90, 10, frame=1); m.wall(100, 122, 90, 10, frame=1)
    m.wall(10, 64, 90, 10, frame=1); m.wall(100, 64, 90, 10, frame=1)
    m.wall(80, 102, 18, 20, frame=4); m.wall(122, 74, 18, 16, frame=4)
    # The tee and the green strip sit at opposite ends of the bottom bay, and the green exit and the
    # lime strip at opposite ends of the middle one: one putt cannot carry through both pairs. A wall
    # from the ceiling screens the cup from the lime exit.
    portal_pair(m, (172, 160), (30, 88))
    portal_pair(m, (170, 110), (160, 37), reverse=True, mirror=True)
    m.wall(100, 10, 8, 36)
    m.point("ball", 30, 176); m.point("hole", 55, 25)
    finish(m, "Hole16")


def hole17():
    m = Map()
    look = {"frame": 5}
    m.wall(0, 0, 200, 10, **look); m.wall(0, 190, 200, 10, **look); m.wall(0, 10, 10, 180, **look)
    m.wall(190, 10, 10, 180)
    # The tee lane up the middle, the level portal across it; the enclosed green in the upper
    # east, its partner on the green's floor below the cup.
    m.wall(10, 10, 76, 180); m.wall(114, 90, 76, 100)
    m.wall(86, 10, 24, 80, frame=3); m.wall(110, 80, 80, 10, frame=3)
    portal_pair(m, (100, 120), (150, 74), level=True)
    m.point("ball", 100, 182); m.point("hole", 150, 32)
    finish(m, "Hole17")


def hole19():
    m = Map()
    m.wall(0, 0, 200, 10, frame=3); m.wall(0, 190, 200, 10, frame=3)
    m.wall(0, 10, 10, 180); m.wall(190, 10, 10, 180)
    # The tee band along the bottom: four walls across it, each with a 15-unit doorway and its
    # beam; the beams pulse one after another, a wave the ball must pass.
    m.wall(10, 130, 180, 10, frame=3)
    # The first doorway darkens first: a ball rolling east with the dark passes all four.
    for x, ms in ((144, 0), (48, 45), (80, 30), (112, 15)):
        m.wall(x, 140, 8, 16)
        m.wall(x, 171, 8, 19)
        laser(m, x + 4, 171, 15, 100, 50, ms, up=True)
    # Past the wave the green level pair lifts the ball into the gallery; the lime pair there drops
    # it into the cup's nook.
    portal_pair(m, (172, 160), (172, 120), level=True)
    m.wall(10, 60, 110, 10, frame=3); m.wall(120, 60, 70, 10, frame=3)
    m.wall(70, 84, 30, 20, frame=4)
    portal_pair(m, (40, 100), (150, 44), level=True, reverse=True)
    m.point("ball", 25, 163); m.point("hole", 150, 22)
    finish(m, "Hole19")


def hole20():
    m = Map()
    # The closing lab: the sweeping beam rises from the floor once the ball moves. Climb the three
    # floors by the upright pair and the lime level pair, past the spike strips, before it catches you.
    m.wall(0, 0, 200, 10, frame=3); m.wall(0, 190, 200, 10, frame=3)
    m.wall(0, 10, 25, 180, frame=3); m.wall(175, 10, 25, 180, frame=3)
    m.wall(25, 128, 150, 10, frame=5); m.wall(25, 66, 150, 10, frame=4)
    laser(m, 25, 198, 150, 100, 50, 45)
    # The green pair lets the ball out into the middle floor heading east, away from the lime strip
    # behind it in the west end, so the climb into the lime strip is a putt of its own.
    portal_pair(m, (150, 164), (62, 108))
    portal_pair(m, (45, 88), (45, 56), level=True, reverse=True)
    # The top floor folds back on itself: east along the lower lane over its spike strip, round the
    # end of the long wall and west along the upper lane to the cup in its dead end.
    m.wall(25, 36, 125, 8)
    m.rect("spikes", 85, 60, 30, 6); m.rect("spikes", 85, 10, 30, 6)
    m.point("ball", 45, 176); m.point("hole", 55, 23)
    finish(m, "Hole20", hazard_restarts_hole=True, sweeping_laser=True)


HOLES = ["hole11_0", "hole11_1", "hole11_2", "hole11", "hole12", "hole13", "hole13_1", "hole13_15", "hole13_2",
         "hole14", "hole14_1", "hole15", "hole16", "hole17", "hole18", "hole18_1", "hole19", "hole20"]

if __name__ == "__main__":
    for f in sys.argv[1:] or HOLES:
        globals()[f]()
