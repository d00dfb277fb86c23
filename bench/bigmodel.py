#!/usr/bin/env python3
"""Writes a large model file, in the layout Karvel writes, for measuring what
opening one costs (for example with `/usr/bin/time -v karvel-mesh --info FILE`).

  bigmodel.py polyline N FILE   one polyline segment of N vertices zigzagging on a grid:
                                a file dominated by its point table
  bigmodel.py quads N FILE      a square region of N x N quadrilaterals
                                (bilinear mapping): a file dominated by its
                                mesh elements
  bigmodel.py triangles N FILE  the same square in 2 N x N triangles
                                (Delaunay generator code)
"""

import math
import sys

HEADER = '{\n  "format": "karvel-model",\n  "version": 1,\n  "grid": {"dx": 1.0, "dy": 1.0, "snap": false},\n'


def number(x):
    """The shortest round-trip form with a digit after the point, as Karvel writes it."""
    text = repr(float(x))
    assert "e" not in text, text
    return text


def write_points(out, points):
    out.write('  "points": [\n')
    last = len(points) - 1
    for k, (x, y) in enumerate(points):
        out.write("    [%s, %s]%s\n" % (number(x), number(y), "," if k < last else ""))
    out.write("  ],\n")


def index_list(ids):
    return "[" + ", ".join(str(i) for i in ids) + "]"


def write_segments(out, segments):
    """segments: (kind, curve point ids, polyline ids, subdivision ids)."""
    out.write('  "segments": [\n')
    for k, (kind, curve, polyline, sdv) in enumerate(segments):
        out.write("    {\n")
        out.write('      "curve": {"kind": "%s", "points": %s},\n' % (kind, index_list(curve)))
        out.write('      "polyline": %s,\n' % index_list(polyline))
        out.write('      "subdivision": %s\n' % index_list(sdv))
        out.write("    }%s\n" % ("," if k < len(segments) - 1 else ""))


def polyline_model(n, out):
    # A zigzag of n vertices over rows of 2,000 points half a unit apart:
    # short coordinates, as in a traced or imported drawing.
    row = 2000
    points = []
    for k in range(n):
        i, j = k % row, k // row
        x = i if j % 2 == 0 else row - 1 - i
        points.append((0.5 * x, float(j)))
    out.write(HEADER)
    write_points(out, points)
    ids = list(range(n))
    write_segments(out, [("POLYLINE", ids, ids, [])])
    out.write("  ],\n")
    out.write('  "regions": []\n}\n')


def square_mesh_model(n, triangles, out):
    # Corners 0-3 counter-clockwise from the origin, then the subdivision
    # points of each side from its start, then the interior nodes.
    corners = [(0, 0), (n, 0), (n, n), (0, n)]
    points = list(corners)
    id_of = {p: k for k, p in enumerate(corners)}
    segments = []
    for side in range(4):
        (x0, y0), (x1, y1) = corners[side], corners[(side + 1) % 4]
        dx, dy = (x1 - x0) // n, (y1 - y0) // n
        sdv = []
        for s in range(1, n):
            p = (x0 + s * dx, y0 + s * dy)
            id_of[p] = len(points)
            points.append(p)
            sdv.append(id_of[p])
        segments.append(("LINE", [side, (side + 1) % 4], [side, (side + 1) % 4], sdv))
    for j in range(1, n):
        for i in range(1, n):
            id_of[(i, j)] = len(points)
            points.append((i, j))

    out.write(HEADER)
    write_points(out, points)
    write_segments(out, segments)
    out.write("  ],\n")
    out.write('  "regions": [\n    {\n')
    out.write('      "segments": [0, 1, 2, 3],\n')
    out.write('      "orientations": [true, true, true, true],\n')
    out.write('      "polygon": [0, 1, 2, 3],\n')
    out.write('      "mesh": {\n')
    out.write('        "generator": %d,\n' % (3 if triangles else 1))
    nodes = [id_of[(i, j)] for j in range(n + 1) for i in range(n + 1)]
    out.write('        "nodes": %s,\n' % index_list(nodes))
    out.write('        "elements": [\n')

    def node(i, j):
        return j * (n + 1) + i

    elements = []
    for j in range(n):
        for i in range(n):
            a, b, c, d = node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)
            if triangles:
                elements += [(a, b, c), (a, c, d)]
            else:
                elements.append((a, b, c, d))
    last = len(elements) - 1
    for k, e in enumerate(elements):
        out.write("          %s%s\n" % (index_list(e), "," if k < last else ""))
    out.write("        ]\n      }\n    }\n  ]\n}\n")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("polyline", "quads", "triangles"):
        sys.exit(__doc__)
    kind, n, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(path, "w", buffering=1 << 20) as out:
        if kind == "polyline":
            polyline_model(n, out)
        else:
            square_mesh_model(n, kind == "triangles", out)


if __name__ == "__main__":
    main()
