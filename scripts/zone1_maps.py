#!/usr/bin/env python3
# Writes the Sunny Meadow hole maps (levels/HoleN.tmj) from their layouts below: the tee, cup,
# hedges and pieces of each hole in room units. The maps stay plain Tiled maps; after editing one in
# Tiled, carry the change here too or stop regenerating that hole.
#   scripts/zone1_maps.py [hole1 hole1_0 ...]   (OUT=DIR to write elsewhere)
import json
import os
import sys

class Map:
    def __init__(self):
        self.layers = {}
        self.order = []
        self.nid = 1
        self.properties = {}  # the map's own: the hole's rules (levels/README.md)
    def _add(self, layer, obj):
        if layer not in self.layers:
            self.layers[layer] = []
            self.order.append(layer)
        obj["id"] = self.nid
        self.nid += 1
        self.layers[layer].append(obj)
        return obj["id"]
    @staticmethod
    def props(o, props):
        if props:
            o["properties"] = []
            for k, v in props.items():
                if isinstance(v, bool): t = "bool"
                elif isinstance(v, int): t = "int"
                elif isinstance(v, float): t = "float"
                elif isinstance(v, tuple): t, v = v  # ("object", id)
                else: t = "string"
                o["properties"].append({"name": k, "type": t, "value": v})
    def rect(self, kind, x, y, w, h, layer="pieces", rot=0, name="", **props):
        o = {"name": name, "type": kind, "x": x, "y": y, "width": w, "height": h, "rotation": rot, "visible": True}
        self.props(o, props)
        return self._add(layer, o)
    def wall(self, x, y, w, h, **props):
        return self.rect("walls", x, y, w, h, layer="walls", **props)
    def poly(self, kind, x, y, pts, layer="walls", **props):
        o = {"name": "", "type": kind, "x": x, "y": y, "width": 0, "height": 0, "rotation": 0, "visible": True,
             "polygon": [{"x": a, "y": b} for a, b in pts]}
        self.props(o, props)
        return self._add(layer, o)
    def ellipse(self, kind, x, y, w, h, layer="pieces", **props):
        o = {"name": "", "type": kind, "x": x, "y": y, "width": w, "height": h, "rotation": 0, "visible": True, "ellipse": True}
        self.props(o, props)
        return self._add(layer, o)
    def point(self, kind, x, y, layer="pieces", **props):
        o = {"name": "", "type": kind, "x": x, "y": y, "width": 0, "height": 0, "rotation": 0, "visible": True, "point": True}
        self.props(o, props)
        return self._add(layer, o)
    def route(self, x, y, pts, closed=True, layer="pieces"):
        o = {"name": "", "type": "route", "x": x, "y": y, "width": 0, "height": 0, "rotation": 0, "visible": True,
             ("polygon" if closed else "polyline"): [{"x": a, "y": b} for a, b in pts]}
        return self._add(layer, o)
    def border(self, t=10):
        self.wall(0, 0, 200, t); self.wall(0, 200 - t, 200, t)
        self.wall(0, t, t, 200 - 2 * t); self.wall(200 - t, t, t, 200 - 2 * t)
    def dump(self, path):
        layers = []
        for k, name in enumerate(self.order):
            layers.append({"id": k + 1, "name": name, "type": "objectgroup", "x": 0, "y": 0, "opacity": 1,
                           "visible": True, "draworder": "index", "objects": self.layers[name]})
        m = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
             "renderorder": "right-down", "width": 20, "height": 20, "tilewidth": 10, "tileheight": 10,
             "infinite": False, "nextlayerid": len(layers) + 1, "nextobjectid": self.nid, "tilesets": []}
        self.props(m, self.properties)
        m["layers"] = layers
        with open(path, "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")
OUT = os.environ.get("OUT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels") + "/")
HAVE_PAUSE = True  # every hole holds its pause menu

def finish(m, name, overlay="meadow", **rules):
    """Writes the hole; `rules` are the map's own properties beside its overlay art."""
    m.properties = {"overlay": overlay, **rules}
    if HAVE_PAUSE:
        m.point("pause", 0, 0)
    m.dump(OUT + name + ".tmj")

def hole1():
    m = Map(); m.border()
    m.wall(10, 128, 130, 12)      # lower hedge from the west, gap on the east
    m.wall(60, 64, 130, 12)       # upper hedge from the east, gap on the west
    m.point("ball", 30, 182); m.point("hole", 170, 25)
    finish(m, "Hole1")


def looks(m, rects, frame=5):
    for (x, y, w, h) in rects:
        m.wall(x, y, w, h, frame=frame)

def hole1_0():
    m = Map(); m.border()
    m.wall(85, 110, 105, 80)          # the inside of the L
    m.point("ball", 40, 178); m.point("hole", 165, 80)
    finish(m, "Hole1_0")

def hole1_1():
    m = Map(); m.border()
    m.rect("sand", 30, 80, 140, 40)   # the bunker, 20-unit channels each side
    m.point("ball", 100, 180); m.point("hole", 100, 28)
    finish(m, "Hole1_1")

def hole1_15():
    m = Map(); m.border()
    # Ramp pushing down (rotation 270 = Tiled 90 clockwise), across y 80..120.
    m.rect("ramp", 190, 80, 40, 180, rot=90)
    m.point("ball", 100, 178); m.point("hole", 100, 50)
    finish(m, "Hole1_15")

def hole1_2():
    m = Map(); m.border()
    # Belt running east; it ends in open floor, far enough from the east wall that a ball thrown
    # off it dies before it could bounce back on.
    m.rect("slide", 10, 90, 110, 20)
    m.point("ball", 100, 178); m.point("hole", 120, 35)
    finish(m, "Hole1_2")

def hole1_3():
    m = Map(); m.border()
    m.wall(55, 88, 90, 26)            # the central hedge
    # Each strip starts at the wall it pushes away from and ends in open floor past the hedge, so
    # nothing holds the ball against a wall.
    m.rect("rightslide", 10, 132, 110, 22)
    m.rect("leftside2", 80, 54, 110, 20)
    m.point("ball", 100, 180); m.point("hole", 100, 24)
    finish(m, "Hole1_3")

def hole3():
    m = Map(); m.border()
    # The tilted halves lie in bays open only toward the middle: a ball reaches a ramp's depth
    # only by rolling along its push, so it always rolls back out (a ball crawling across one
    # sideways would take minutes). Between the bays lies flat floor round the sand trap, wider
    # than the ball, so no ball is both on sand and on a ramp (it would never come to rest).
    m.wall(10, 95, 64, 10); m.wall(126, 95, 64, 10)      # the bays' roofs
    m.wall(10, 165, 64, 25); m.wall(126, 165, 64, 25)    # their floors, round the tee lane
    m.rect("ramp", 10, 105, 64, 60)                 # pushes east
    m.rect("ramp", 190, 165, 64, 60, rot=180)       # pushes west (Tiled 180 about its corner)
    m.rect("sand", 84, 112, 32, 18)                 # shallow: a firm straight putt still gets through
    m.point("ball", 100, 182); m.point("hole", 100, 74)
    finish(m, "Hole3")

def hole7():
    m = Map()
    # A bowl of four ramp arms round the flat centre cup; the tee lane enters it from the south.
    # Hedges fill the corners between the arms: each ramp meets flat floor only at its mouth, so
    # a ball reaches it only rolling along its push and always rolls back out (flat floor beside
    # a ramp let a ball crawl across it sideways for minutes). The hole's wall picture stands at
    # the room origin: the west half of the top hedge.
    m.rect("wall0", 0, 0, 100, 12, layer="walls", frame=5)
    for r in [(100, 0, 100, 12), (0, 12, 12, 154), (188, 12, 12, 154),
              (0, 166, 85, 34), (115, 166, 85, 34), (85, 192, 30, 8),
              (12, 12, 73, 24), (12, 36, 73, 22), (12, 58, 73, 22),
              (115, 12, 73, 24), (115, 36, 73, 22), (115, 58, 73, 22),
              (12, 110, 73, 28), (12, 138, 73, 28), (115, 110, 73, 28), (115, 138, 73, 28)]:
        m.wall(*r, frame=5)
    m.rect("ramp", 12, 80, 73, 30)                   # pushes east
    m.rect("ramp", 188, 110, 73, 30, rot=180)        # pushes west
    m.rect("ramp", 85, 166, 56, 30, rot=270)         # pushes north
    m.rect("ramp", 115, 12, 68, 30, rot=90)          # pushes south
    m.point("ball", 100, 182); m.point("hole", 100, 95)
    finish(m, "Hole7")

def hole8():
    m = Map()
    m.rect("wall0", 0, 0, 200, 10, layer="walls", frame=5)  # the wall picture at the origin
    m.wall(0, 190, 200, 10, frame=5)
    m.wall(0, 10, 10, 180); m.wall(190, 10, 10, 180)
    # The block west and south of the belts, in strips.
    for k in range(14):
        m.wall(10 + k * 10, 24, 10, 83, frame=5)
        m.wall(10 + k * 10, 107, 10, 83, frame=5)
    m.rect("slide", 150, 160, 100, 40, rot=270)      # up the east lane
    # West along the top corridor over the block, from x 146 to 60. Over the east lane only a
    # strip along the top wall pushes west: a ball it reaches (its mask 4 units round its centre)
    # rolls clear of the block's top, so it is carried into the corridor instead of being held
    # against the block's east face.
    m.rect("slide", 146, 24, 86, 14, rot=180)
    m.rect("slide", 190, 18, 44, 8, rot=180)
    m.point("ball", 170, 182); m.point("hole", 29, 17)
    finish(m, "Hole8", cup_nudge_x=1)

def hole8_1():
    m = Map()
    m.wall(0, 0, 200, 10, frame=5); m.wall(0, 190, 200, 10, frame=5)
    m.wall(0, 10, 10, 180, frame=5); m.wall(190, 10, 10, 180, frame=5)
    m.wall(50, 62, 42, 18, frame=5); m.wall(92, 62, 42, 18, frame=5)
    m.point("ball", 100, 182); m.point("hole", 92, 36)
    finish(m, "Hole8_1")

def hole8_2():
    m = Map()
    for r in [(0, 0, 200, 10), (0, 190, 200, 10), (0, 10, 10, 180), (190, 10, 10, 180),
              (10, 10, 58, 60), (132, 10, 58, 60), (10, 70, 58, 72), (132, 70, 58, 72), (68, 10, 64, 6)]:
        m.wall(*r, frame=5)
    # Inward slides with flat floor between them: a ball thrown across dies in the gap instead
    # of being passed from one push to the other.
    m.rect("rightslide", 68, 112, 22, 30)
    m.rect("leftside2", 110, 112, 22, 30)
    # The sand collar: a 10-unit ring round a clear square about the cup, wide enough that a
    # dropped ball lies on no sand (sand under the cup would go on sounding under a ball in it).
    for r in [(76, 18, 48, 10), (76, 56, 48, 10), (76, 28, 10, 28), (114, 28, 10, 28)]:
        m.rect("sand", *r)
    m.point("ball", 100, 178); m.point("hole", 100, 42)
    finish(m, "Hole8_2")

def hole1_4():
    m = Map(); m.border()
    m.wall(10, 120, 45, 10); m.wall(145, 120, 45, 10)   # shoulders that make the side banks
    # Ten pins in a triangle, its point toward the tee, 30 units before the cup.
    for row in range(4):
        for k in range(row + 1):
            m.point("pin", 100 - row * 6 + k * 12, 90 - row * 9)
    m.point("ball", 100, 180); m.point("hole", 100, 32)
    finish(m, "Hole1_4")

def hole2():
    m = Map(); m.border()
    m.wall(10, 86, 75, 11); m.wall(115, 86, 75, 11)     # the gate's wall across the middle
    m.point("gate1", 85, 101)                            # bar over x 85..115, y 86..97
    m.wall(10, 118, 48, 10)                              # the roof of the west bay
    m.point("key", 40, 142)
    m.point("ball", 99, 182); m.point("hole", 100, 50)
    finish(m, "Hole2", tee_nudge_x=1, clone_nudge_x=1)

def hole4():
    m = Map(); m.border()
    m.wall(10, 40, 12, 11); m.wall(52, 40, 138, 11)     # the top-west wall with its gate
    m.point("gate1", 22, 55)                             # bar over x 22..52, y 40..51
    m.wall(62, 51, 10, 99)                               # between the belt lane and the green
    m.rect("slide", 10, 165, 100, 52, rot=270)           # up the west lane, y 65..165
    m.point("key", 36, 110)
    m.point("ball", 130, 180); m.point("hole", 150, 23)
    finish(m, "Hole4", cup_nudge_y=1)

def hole5():
    m = Map(); m.border()
    m.wall(10, 94, 56, 12); m.wall(134, 94, 56, 12)     # the neck, x 66..134
    m.wall(10, 140, 38, 10); m.wall(152, 140, 38, 10)   # shoulders round the tee green
    # The cup's pen: its south hedge has two mouths, each with a mole that may stand in it.
    m.wall(50, 10, 10, 56); m.wall(140, 10, 10, 56)
    m.wall(60, 56, 19, 10); m.wall(93, 56, 14, 10); m.wall(121, 56, 19, 10)
    row = [m.point("mole", x, 100) for x in (75, 100, 125)]
    # The four extra moles: one in each mouth, one on each side of the cup.
    extra = [m.point("mole", x, y) for (x, y) in ((86, 61), (114, 61), (74, 30), (126, 30))]
    names = ["first", "second", "third", "fourth", "fifth", "sixth", "seventh"]
    m.point("molehandler", 0, 0, **{n: ("object", i) for n, i in zip(names, row + extra)})
    m.point("ball", 100, 182); m.point("hole", 100, 30)
    finish(m, "Hole5")

def hole6():
    m = Map(); m.border()
    # Sand medians between the cart lanes (y 140, 100, 60): a soft putt stops between two lanes.
    m.rect("sand", 10, 112, 180, 16)
    m.rect("sand", 10, 72, 180, 16)
    m.point("golfcartstart", 0, 0)
    m.point("ball", 100, 182); m.point("hole", 99, 22)
    finish(m, "Hole6", cup_nudge_x=1, cart_lanes=True)

def hole9():
    m = Map()
    m.rect("wall0", 0, 0, 200, 10, layer="walls", frame=5)  # the wall picture at the origin
    m.wall(0, 190, 200, 10, frame=5)
    m.wall(0, 10, 10, 180, frame=5); m.wall(190, 10, 10, 180, frame=5)
    # The windmill's base across the hole, the tunnel under its sails at x 90..110.
    m.wall(10, 88, 80, 32, frame=5); m.wall(110, 88, 80, 32, frame=5)
    m.wall(10, 56, 48, 10, frame=5); m.wall(142, 56, 48, 10, frame=5)  # the upper green's shoulders
    m.wall(10, 148, 52, 10, frame=5)          # a hedge stub off the tee's west side
    m.rect("ramp", 90, 126, 44, 20, rot=270)        # up through the tunnel, y 82..126
    # Pins across the cup's front, screening the line out of the tunnel.
    for x in (88, 96, 104, 112):
        m.point("pin", x, 52)
    m.point("blade", 100, 96)
    m.point("ball", 60, 180); m.point("hole", 99, 26)
    finish(m, "Hole9", cup_nudge_x=1)

def hole10():
    m = Map()
    m.wall(0, 0, 200, 10, frame=5); m.wall(0, 190, 200, 10, frame=5)
    m.wall(0, 10, 10, 180, frame=5); m.wall(190, 10, 10, 180, frame=5)
    # The island holding the cup, its mouth to the south; the big cart laps it.
    m.wall(62, 62, 76, 10, frame=5); m.wall(62, 72, 10, 54, frame=5); m.wall(128, 72, 10, 54, frame=5)
    m.rect("sand", 72, 110, 56, 14)                 # the mouth's sand takes a firm putt's pace
    m.wall(78, 158, 44, 10)                         # a hedge screening the mouth from the tee
    m.rect("sand", 150, 166, 40, 24)                # a bunker by the tee
    r = m.route(0, 0, [(30, 40), (170, 40), (170, 150), (30, 150)], closed=False)
    m.point("bigcart", 30, 150, route=("object", r))
    m.point("ball", 100, 182); m.point("hole", 100, 88)
    finish(m, "Hole10")
if __name__ == "__main__":
    for f in sys.argv[1:] or ["hole1"]:
        globals()[f]()
