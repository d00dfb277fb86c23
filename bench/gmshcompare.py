#!/usr/bin/env python3
"""Meshes the quality shapes with Gmsh's frontal-Delaunay algorithm on the
very boundary nodes that Karvel's generators are given, and prints each
shape's triangle count, smallest angle and mean radius ratio: the figures
that Quality Triangles is measured against.

The boundary nodes follow the formulas of tests/support/qualityshapes.h and
of the graded line subdivision (model/meshsegment.cpp). Every boundary edge
is a Gmsh line held at its two end nodes, so Gmsh adds none; sizes come from
the boundary spacing (each node the mean length of its two edges). Gmsh is a
measuring stick here, not a part of the product: run this by hand.

usage: bench/gmshcompare.py [path/to/gmsh]
"""

import math
import os
import subprocess
import sys
import tempfile


def graded_fractions(n, ratio):
    r = 1.0 / ratio
    a = 2.0 * r / ((r + 1.0) * n)
    b = a * (1.0 - r) / (2.0 * r * (n - 1))
    return [a * i + b * i * (i - 1) for i in range(1, n)]


def polygon(corners, spacing, ratio=1.0):
    loop = []
    for c, start in enumerate(corners):
        end = corners[(c + 1) % len(corners)]
        parts = max(1, round(math.dist(start, end) / spacing))
        loop.append(start)
        if parts >= 2:
            loop.extend((start[0] * (1 - v) + end[0] * v, start[1] * (1 - v) + end[1] * v)
                        for v in graded_fractions(parts, ratio))
    return loop


def circle(centre, radius, n, clockwise=False):
    sign = -2.0 if clockwise else 2.0
    return [(centre[0] + radius * math.cos(sign * math.pi * i / n),
             centre[1] + radius * math.sin(sign * math.pi * i / n)) for i in range(n)]


def shapes():
    """The shapes of qualityshapes::all(), each a list of loops."""
    return [
        ("disk 64", [circle((0, 0), 1.0, 64)]),
        ("disk 256", [circle((0, 0), 1.0, 256)]),
        ("disk 1024", [circle((0, 0), 1.0, 1024)]),
        ("L", [polygon([(0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2)], 0.1)]),
        ("notched rectangle", [polygon([(0, 0), (4, 0), (4, 2), (2.5, 2), (2.5, 1), (1.5, 1),
                                        (1.5, 2), (0, 2)], 0.1)]),
        ("square graded 5", [polygon([(0, 0), (1, 0), (1, 1), (0, 1)], 0.05, 5.0)]),
        ("strip 1:20", [polygon([(0, 0), (20, 0), (20, 1), (0, 1)], 0.1)]),
        ("plate with hole", [polygon([(-2, -2), (2, -2), (2, 2), (-2, 2)], 0.2),
                             circle((0, 0), 1.0, 32, clockwise=True)]),
    ]


def geo_text(loops):
    lines = ["Mesh.Algorithm = 6;", "Mesh.MeshSizeFromCurvature = 0;",
             "Mesh.MeshSizeExtendFromBoundary = 1;", "Mesh.MeshSizeFromPoints = 1;"]
    point = 0
    curve_loops = []
    for loop in loops:
        n = len(loop)
        first = point + 1
        for i, (x, y) in enumerate(loop):
            size = (math.dist(loop[i - 1], loop[i]) + math.dist(loop[i], loop[(i + 1) % n])) / 2
            lines.append(f"Point({first + i}) = {{{x!r}, {y!r}, 0, {size!r}}};")
        for i in range(n):
            lines.append(f"Line({first + i}) = {{{first + i}, {first + (i + 1) % n}}};")
        lines.append(f"Transfinite Curve{{{first}:{first + n - 1}}} = 2;")
        curve_loops.append(len(curve_loops) + 1)
        lines.append(f"Curve Loop({curve_loops[-1]}) = {{{first}:{first + n - 1}}};")
        point += n
    lines.append(f"Plane Surface(1) = {{{', '.join(map(str, curve_loops))}}};")
    return "\n".join(lines) + "\n"


def read_msh2(path):
    """Node coordinates and the three-node triangles of an ASCII .msh 2 file."""
    nodes, triangles = {}, []
    with open(path) as msh:
        text = msh.read().split("\n")
    i = text.index("$Nodes")
    for line in text[i + 2:i + 2 + int(text[i + 1])]:
        tag, x, y, _ = line.split()
        nodes[int(tag)] = (float(x), float(y))
    i = text.index("$Elements")
    for line in text[i + 2:i + 2 + int(text[i + 1])]:
        fields = list(map(int, line.split()))
        if fields[1] == 2:
            triangles.append([nodes[v] for v in fields[3 + fields[2]:]])
    return triangles


def smallest_angle(a, b, c):
    angles = []
    for p, q, r in ((a, b, c), (b, c, a), (c, a, b)):
        u = (q[0] - p[0], q[1] - p[1])
        v = (r[0] - p[0], r[1] - p[1])
        angles.append(math.degrees(math.atan2(abs(u[0] * v[1] - u[1] * v[0]),
                                              u[0] * v[0] + u[1] * v[1])))
    return min(angles)


def radius_ratio(a, b, c):
    ab, bc, ca = math.dist(a, b), math.dist(b, c), math.dist(c, a)
    area = abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2
    return 16 * area * area / ((ab + bc + ca) * ab * bc * ca)


def main():
    gmsh = sys.argv[1] if len(sys.argv) > 1 else "/usr/bin/gmsh"
    print(f"{'shape':<18} {'triangles':>9} {'min angle':>9} {'mean rr':>8}")
    with tempfile.TemporaryDirectory() as folder:
        for name, loops in shapes():
            geo = os.path.join(folder, "shape.geo")
            msh = os.path.join(folder, "shape.msh")
            with open(geo, "w") as out:
                out.write(geo_text(loops))
            subprocess.run([gmsh, geo, "-2", "-format", "msh2", "-o", msh],
                           check=True, stdout=subprocess.DEVNULL)
            triangles = read_msh2(msh)
            angle = min(smallest_angle(*t) for t in triangles)
            mean = sum(radius_ratio(*t) for t in triangles) / len(triangles)
            print(f"{name:<18} {len(triangles):>9} {angle:>9.2f} {mean:>8.4f}")


if __name__ == "__main__":
    main()
