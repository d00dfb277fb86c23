"""Writes the test drawings of the DXF reader with ezdxf, an independent DXF
writer, and next to each drawing NAME.dxf a file NAME.json with what ezdxf
itself says the drawing holds, in world coordinates:

  paths     ezdxf's flattening of every curve (blocks resolved): polylines
            whose vertices lie on the true curves
  flat      the distance of these polylines from their curves that ezdxf
            aims at (its flattening tests a few points per chord, so a chord
            may stray a little farther)
  circles   [cx, cy, r] of every circle and circle arc, bulges included
  size      the diagonal of the box around all vertices

Usage: dxf_drawings.py OUTDIR
"""

import json
import math
import os
import sys

import ezdxf
from ezdxf import disassemble
from ezdxf.math import Vec3

FLATTENING = 1e-5


def polylines(doc, msp):
    doc.layers.add("outline")
    doc.layers.add("Wände")
    doc.layers.add("segment_3")
    msp.add_line((0, 0), (10, 2), dxfattribs={"layer": "outline"})
    # Bulges of both signs, one above 1 (more than half a turn).
    msp.add_lwpolyline([(0, 5, 0.5), (4, 5, -1.2), (6, 7, 0), (9, 7, 0), (9, 10, 0)],
                       format="xyb", dxfattribs={"layer": "Wände"})
    # Closed, with a bulge on the closing piece.
    msp.add_lwpolyline([(20, 0, 0), (30, 0, 0), (30, 8, 0), (20, 8, -0.4)], format="xyb",
                       close=True, dxfattribs={"layer": "segment_3"})
    msp.add_lwpolyline([(40, 0), (50, 0), (50, 5), (40, 5)], format="xy", close=True)
    msp.add_polyline2d([(0, 20, 0.3), (5, 22, 0), (8, 20, -0.7)], format="xyb", close=True)
    msp.add_polyline3d([(10, 20, 1), (14, 21, 2), (15, 25, 3)])


def circles(doc, msp):
    msp.add_circle((1, 2), 3.5)
    msp.add_arc((10, 0), 2, 30, 300)
    msp.add_arc((20, 0), 4, 300, 45)
    # Mirrored by their extrusion direction.
    msp.add_arc((5, 5), 1.5, 10, 100, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle((-5, 5), 2, dxfattribs={"extrusion": (0, 0, -1)})


def splines(doc, msp):
    msp.add_open_spline([(0, 0), (2, 4), (4, -1), (6, 3), (8, 0)], degree=2,
                        knots=[0, 0, 0, 0.3, 0.3, 1, 1, 1])
    msp.add_open_spline([(0, 10), (1, 14), (3, 9), (5, 15), (7, 8), (9, 13), (11, 10)],
                        degree=3, knots=[0, 0, 0, 0, 0.2, 0.45, 0.7, 1, 1, 1, 1])
    # Unclamped: the curve starts and ends away from its end control points.
    msp.add_open_spline([(20, 0), (22, 5), (25, -2), (28, 6), (31, 0), (33, 4)], degree=3,
                        knots=list(range(10)))
    msp.add_open_spline([(0, 20), (2, 25), (4, 18), (6, 26), (8, 19), (10, 24), (12, 21),
                         (14, 22)], degree=5)
    # A quarter circle of radius 5 and a rational cubic.
    msp.add_rational_spline([(25, 20), (30, 20), (30, 25)], [1, math.sqrt(0.5), 1], degree=2,
                            knots=[0, 0, 0, 1, 1, 1])
    msp.add_rational_spline([(35, 20), (37, 26), (40, 17), (43, 25), (45, 21)],
                            [1, 3, 0.5, 2, 1], degree=3)
    msp.add_open_spline([(0, 30), (3, 33), (6, 30), (9, 34)], degree=1)


def ellipses(doc, msp):
    msp.add_ellipse((0, 0), major_axis=(4, 3), ratio=0.4)
    msp.add_ellipse((15, 0), major_axis=(0, -3), ratio=0.7, start_param=0.5, end_param=4.0)
    msp.add_ellipse((30, 0), major_axis=(5, 0), ratio=0.5, start_param=5.5, end_param=1.2,
                    dxfattribs={"extrusion": (0, 0, -1)})


def blocks(doc, msp):
    doc.layers.add("parts")
    hole = doc.blocks.new("HOLE", base_point=(1, 1))
    hole.add_circle((1, 1), 0.75)
    hole.add_arc((1, 1), 1.25, 200, 340)
    hole.add_lwpolyline([(0, 3, 0.6), (2, 3, -0.3), (3, 4, 0)], format="xyb")
    plate = doc.blocks.new("PLATE")
    plate.add_lwpolyline([(0, 0), (12, 0), (12, 6), (0, 6)], format="xy", close=True)
    plate.add_blockref("HOLE", (3, 3), dxfattribs={"rotation": 15, "xscale": 0.5,
                                                   "yscale": 0.5})
    plate.add_blockref("HOLE", (9, 3), dxfattribs={"layer": "parts"})
    msp.add_blockref("PLATE", (100, 50), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2,
                                                    "layer": "parts"})
    msp.add_blockref("PLATE", (150, 50), dxfattribs={"rotation": -45, "xscale": -1.5,
                                                    "yscale": 1.5})
    # A non-uniform scale turns circles and arcs into ellipses.
    stretch = doc.blocks.new("STRETCH")
    stretch.add_circle((0, 0), 2)
    stretch.add_arc((0, 0), 3, 0, 120)
    stretch.add_line((-3, -3), (3, -3))
    msp.add_blockref("STRETCH", (200, 0), dxfattribs={"rotation": 20, "xscale": 3,
                                                     "yscale": 1})


def skipped(doc, msp):
    doc.header["$INSUNITS"] = 6
    msp.add_line((0, 0), (5, 5))
    msp.add_line((7, 7), (7, 7))
    msp.add_text("a note")
    msp.add_text("another note")
    msp.add_mtext("a longer note")
    msp.add_point((3, 4))
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
    doc.layout("Layout1").add_line((0, 0), (1, 1))


def bracket(doc, msp):
    """A plate of 80 by 50 mm with corners rounded to radius 5 and two holes
    of radius 8."""
    doc.header["$INSUNITS"] = 4
    doc.layers.add("bracket")
    quarter = math.tan(math.pi / 8)
    msp.add_lwpolyline([(5, 0, 0), (75, 0, quarter), (80, 5, 0), (80, 45, quarter), (75, 50, 0),
                        (5, 50, quarter), (0, 45, 0), (0, 5, quarter)], format="xyb", close=True,
                       dxfattribs={"layer": "bracket"})
    msp.add_circle((20, 25), 8, dxfattribs={"layer": "bracket"})
    msp.add_circle((60, 25), 8, dxfattribs={"layer": "bracket"})
    msp.add_text("BRACKET 1", dxfattribs={"insert": (30, 42)})


DRAWINGS = [polylines, circles, splines, ellipses, blocks, skipped, bracket]


def wcs_circle(entity):
    centre = entity.ocs().to_wcs(entity.dxf.center)
    return [centre.x, centre.y, entity.dxf.radius]


CURVES = ("LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE")


def is_point(entity):
    return entity.dxftype() == "LINE" and Vec3(entity.dxf.start).isclose(entity.dxf.end)


def truth(msp):
    entities = []
    for entity in disassemble.recursive_decompose(msp):
        if entity.dxftype() in ("LWPOLYLINE", "POLYLINE"):
            entities.extend(entity.virtual_entities())
        else:
            entities.append(entity)
    curves = [e for e in entities if e.dxftype() in CURVES and not is_point(e)]
    circles = [wcs_circle(e) for e in curves if e.dxftype() in ("CIRCLE", "ARC")]
    paths = [[[v.x, v.y] for v in primitive.vertices()]
             for primitive in disassemble.to_primitives(curves, FLATTENING)]
    xs = [p[0] for path in paths for p in path] or [0.0]
    ys = [p[1] for path in paths for p in path] or [0.0]
    size = math.hypot(max(xs) - min(xs), max(ys) - min(ys))
    return {"paths": paths, "flat": FLATTENING, "circles": circles, "size": size}


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    for make in DRAWINGS:
        doc = ezdxf.new("R2010", setup=False)
        msp = doc.modelspace()
        make(doc, msp)
        doc.saveas(os.path.join(outdir, make.__name__ + ".dxf"))
        with open(os.path.join(outdir, make.__name__ + ".json"), "w") as out:
            json.dump(truth(msp), out)


if __name__ == "__main__":
    main(sys.argv[1])
