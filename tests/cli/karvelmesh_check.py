#!/usr/bin/env python3
"""Runs karvel-mesh on the example model of the file format's documentation and
reads what it writes with independent readers: meshio for the MSH and VTU
files, xml.etree for the SVG picture. Also checks the command's exit statuses
and messages, exports two squares that share a densely and gradedly
subdivided side at scales from 1e-6 to 1e6: the same mesh at every scale, and
meshes the example with --mesh after its meshes are taken out of the file, and
turns a drawing (written by ezdxf) into a model with --import and back into a
drawing.

Usage: karvelmesh_check.py KARVEL_MESH FILE_FORMAT_MD
"""

import copy
import json
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import ezdxf
import meshio
import numpy

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    return subprocess.run([KARVEL_MESH, *args], capture_output=True, text=True)


def documented_example(markdown_path):
    with open(markdown_path, encoding="utf-8") as f:
        text = f.read()
    start = text.index("```json\n") + len("```json\n")
    return text[start:text.index("```\n", start)]


def expected_mesh(model):
    """The regions' meshes as coordinates, straight from the model file."""
    points = model["points"]
    regions = []
    for k, region in enumerate(model["regions"]):
        mesh = region["mesh"]
        if not mesh or not mesh["elements"]:
            continue
        nodes = [tuple(points[i]) for i in mesh["nodes"]]
        elements = [[nodes[i] for i in element] for element in mesh["elements"]]
        regions.append((k + 1, elements, region["segments"]))
    return regions


def expected_groups(model):
    """The physical groups as (dimension, tag, name, element count): a group
    per distinct name of the meshed regions' curves and per distinct name of
    those regions, in order of first use, after the unnamed ones' tags; an
    unnamed curve or region k is "segment_k" or "region_k" with tag k."""
    meshed = [(k, r) for k, r in enumerate(model["regions"])
              if r["mesh"] and r["mesh"]["elements"]]
    curves = []
    for _, region in meshed:
        loops = [region["segments"]] + [h["segments"] for h in region.get("holes", [])]
        curves += [s for loop in loops for s in loop if s not in curves]
    groups = []

    def number(dim, entities, count, prefix):
        named = {}
        for index, record, elements in entities:
            name = record.get("name")
            if name is None:
                groups.append([dim, index + 1, f"{prefix}{index + 1}", elements])
            elif name in named:
                named[name][3] += elements
            else:
                named[name] = [dim, count + 1 + len(named), name, elements]
                groups.append(named[name])

    segments = model["segments"]
    number(1, [(s, segments[s], len(segments[s]["subdivision"]) + 1) for s in curves],
           len(segments), "segment_")
    number(2, [(k, r, len(r["mesh"]["elements"])) for k, r in meshed], len(model["regions"]),
           "region_")
    return [tuple(g) for g in groups]


def element_coords(mesh_points, cells):
    return [[tuple(mesh_points[i][:2]) for i in cell] for cell in cells]


def check_command_line(folder, model_path):
    help_run = run("--help")
    check(help_run.returncode == 0 and "Usage" in help_run.stdout, "--help")
    for args in ([], [model_path], ["--bogus", model_path, "out.msh"],
                 [model_path, os.path.join(folder, "out.txt")]):
        check(run(*args).returncode == 2, f"bad arguments {args} exit with 2")

    broken = os.path.join(folder, "broken.karvel")
    with open(broken, "w", encoding="utf-8") as f:
        f.write('{"format": "karvel-model",\n "version": ')
    broken_run = run(broken, os.path.join(folder, "broken.msh"))
    check(broken_run.returncode == 1, "a damaged model exits with 1")
    check(broken_run.stderr.count("\n") == 1 and "line 2" in broken_run.stderr,
          f"one line naming the place: {broken_run.stderr!r}")
    check(not os.path.exists(os.path.join(folder, "broken.msh")), "nothing written")
    missing = os.path.join(folder, "missing.karvel")
    missing_run = run(missing, os.path.join(folder, "m.vtu"))
    check(missing_run.returncode == 1, "a missing model exits with 1")

    unmeshed = os.path.join(folder, "unmeshed.karvel")
    with open(unmeshed, "w", encoding="utf-8") as f:
        json.dump({"format": "karvel-model", "version": 1,
                   "grid": {"dx": 1.0, "dy": 1.0, "snap": False},
                   "points": [], "segments": [], "regions": []}, f)
    unwritable = os.path.join(folder, "no-such-folder", "out.msh")
    # Each failure on one line that names the file at fault once.
    for args, path in (([broken, "b.msh"], broken), ([missing, "m.vtu"], missing),
                       ([model_path, unwritable], unwritable),
                       ([unmeshed, os.path.join(folder, "u.msh")], unmeshed),
                       ([folder, "f.msh"], folder)):
        failed = run(*args)
        check(failed.returncode == 1 and failed.stderr.count("\n") == 1
              and failed.stderr.startswith("karvel-mesh: " + path)
              and failed.stderr.count(path) == 1, f"the path once: {failed.stderr!r}")


def check_soundness(folder, model, model_path):
    sound = run("--check", model_path)
    check(sound.returncode == 0 and sound.stdout == "sound\n", f"--check a sound model: {sound}")
    broken = copy.deepcopy(model)
    element = broken["regions"][0]["mesh"]["elements"][0]
    broken["regions"][0]["mesh"]["elements"][0] = [element[0]] * len(element)
    broken_path = os.path.join(folder, "repeated-node.karvel")
    with open(broken_path, "w", encoding="utf-8") as f:
        json.dump(broken, f)
    refused = run("--check", broken_path)
    check(refused.returncode == 1 and refused.stdout == "" and refused.stderr.count("\n") == 1
          and "/regions/0/mesh/elements/0" in refused.stderr, f"--check a broken model: {refused}")
    check(run("--check", "--info", model_path).returncode == 2, "--check takes no other option")


def check_info(model_path, model, regions):
    info = run("--info", model_path)
    check(info.returncode == 0, "--info alone succeeds")
    lines = info.stdout.splitlines()
    group_lines = [f'group "{name}": dimension {dim}, tag {tag}, {count} elements'
                   for dim, tag, name, count in expected_groups(model)]
    check(lines[len(regions):] == group_lines, f"a line per physical group: {info.stdout!r}")
    lines = lines[:len(regions)]
    # The square region: four quadrilaterals of a quarter each, all right
    # angles, all of the ideal shape.
    check(lines and lines[0] == "region 1: 4 elements, 9 nodes, angles 90.0 to 90.0 degrees, "
          "areas 0.25 to 0.25, 0 inverted or degenerate, quality 1.000 smallest, 1.000 mean, "
          "0 of 0 triangles under 30 degrees", f"square region info: {lines[:1]}")
    # The triangle (1, 0), (2, 0.5), (1, 1) cut into four similar triangles,
    # angles to a tenth of a degree; the radius ratio is twice the inscribed
    # radius over the circumscribed one.
    smallest = math.degrees(math.acos(0.6))
    largest = math.degrees(math.atan2(2.0, 1.0))
    sides = [math.dist(a, b) for a, b in (((1, 0), (2, 0.5)), ((2, 0.5), (1, 1)), ((1, 1), (1, 0)))]
    area = 0.5
    ratio = 2 * (area / (sum(sides) / 2)) / (math.prod(sides) / (4 * area))
    check(len(lines) > 1 and lines[1] ==
          f"region 2: 4 elements, 6 nodes, angles {smallest:.1f} to {largest:.1f} degrees, "
          f"areas 0.125 to 0.125, 0 inverted or degenerate, quality {ratio:.3f} smallest, "
          f"{ratio:.3f} mean, 0 of 4 triangles (0.0 %) under 30 degrees",
          f"triangle region info: {lines[1:]}")


def check_msh(path, model, regions):
    mesh = meshio.read(path)
    all_coords = {tuple(p) for _, elements, _ in regions for e in elements for p in e}
    check(len(mesh.points) == len(all_coords), "each node once, the shared edge's too")
    check({tuple(p[:2]) for p in mesh.points} == all_coords, "the same nodes")

    groups = expected_groups(model)
    check({name: list(map(int, v)) for name, v in mesh.field_data.items()} ==
          {name: [tag, dim] for dim, tag, name, _ in groups}, f"physical groups: {mesh.field_data}")
    boundary = sorted({s for _, _, segments in regions for s in segments})
    group_of_curve = {s + 1: next(tag for dim, tag, name, _ in groups if dim == 1 and
                                  name == model["segments"][s].get("name", f"segment_{s + 1}"))
                      for s in boundary}
    group_of_region = {k: next(tag for dim, tag, name, _ in groups if dim == 2 and
                               name == model["regions"][k - 1].get("name", f"region_{k}"))
                       for k, _, _ in regions}

    surfaces = {}
    surface_nodes = {}
    lines_of = {}
    for block, tags, entities in zip(mesh.cells, mesh.cell_data["gmsh:physical"],
                                     mesh.cell_data["gmsh:geometrical"]):
        entity = int(entities[0])
        check(all(int(t) == int(tags[0]) for t in tags), "one physical tag per block")
        if block.type == "line":
            lines_of[entity] = element_coords(mesh.points, block.data)
            check(int(tags[0]) == group_of_curve[entity], f"curve {entity} in its group")
        else:
            surfaces.setdefault(entity, []).extend(element_coords(mesh.points, block.data))
            surface_nodes.setdefault(entity, set()).update(block.data.ravel().tolist())
            check(int(tags[0]) == group_of_region[entity], f"region {entity} in its group")
    # Each group's cell set holds exactly its entities' elements.
    for dim, tag, name, count in groups:
        members = sum(len(cell_set) for cell_set in mesh.cell_sets.get(name, []))
        check(members == count, f"group {name}: {members} elements in its cell set")
    # The curves named "interface" lie between two regions: their line
    # elements' nodes are nodes of both.
    interface = [line for b, ids in zip(mesh.cells, mesh.cell_sets.get("interface", []))
                 for line in b.data[ids].tolist()]
    interface_nodes = {n for line in interface for n in line}
    check(len(surface_nodes) == 2 and
          all(interface_nodes <= nodes for nodes in surface_nodes.values()),
          "both regions hold the interface's nodes")
    for k, elements, _ in regions:
        check(surfaces.get(k) == elements, f"region {k}'s elements, corner by corner")

    points = model["points"]
    for s in boundary:
        segment = model["segments"][s]
        chain = [points[segment["curve"]["points"][0]]]
        chain += [points[i] for i in segment["subdivision"]]
        chain.append(points[segment["curve"]["points"][-1]])
        edges = [[tuple(a), tuple(b)] for a, b in zip(chain, chain[1:])]
        check(lines_of.get(s + 1) == edges, f"segment {s + 1}'s boundary edges")
    return mesh


def check_vtu(path, msh):
    mesh = meshio.read(path)
    check(numpy.array_equal(mesh.points, msh.points), "VTU nodes are the MSH nodes")
    surface_cells = [(b.type, b.data.tolist()) for b in msh.cells if b.type != "line"]
    check([(b.type, b.data.tolist()) for b in mesh.cells] == surface_cells,
          "VTU cells are the MSH surface elements")
    for vtu_name, msh_name in (("region", "gmsh:geometrical"), ("group", "gmsh:physical")):
        msh_data = [t.tolist() for b, t in zip(msh.cells, msh.cell_data[msh_name])
                    if b.type != "line"]
        check([r.tolist() for r in mesh.cell_data[vtu_name]] == msh_data, f"VTU {vtu_name} data")
    region_groups = {name: [int(tag)] for name, (tag, dim) in msh.field_data.items() if dim == 2}
    check({name: v.tolist() for name, v in mesh.field_data.items()} == region_groups,
          f"VTU field data: {mesh.field_data}")


def check_svg(path, model):
    root = ElementTree.parse(path).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    check(root.tag == ns + "svg", "an SVG document")
    elements = sum(len(r["mesh"]["elements"]) for r in model["regions"] if r["mesh"])
    check(len(root.findall(ns + "polygon")) == len(model["regions"]) + elements,
          "a fill per region and an outline per element")
    check(len(root.findall(ns + "polyline")) == len(model["segments"]), "a line per segment")


def graded(parts, ratio):
    """Fractions along a side cut into parts that grow by a constant factor
    from the first to the last, the last `ratio` times the first."""
    growth = ratio ** (1.0 / (parts - 1))
    sizes = [growth ** k for k in range(parts)]
    total = sum(sizes)
    return [sum(sizes[:k]) / total for k in range(1, parts)]


def coons_grid(points, sides):
    """Bilinear (Coons) nodes of a quadrilateral from its four sides, each a
    list of point indices in loop order, corner to corner; new points are
    appended. Returns the node indices row by row from the first corner."""
    bottom, right, top, left = sides
    nu, nv = len(bottom) - 1, len(right) - 1
    grid = [[None] * (nu + 1) for _ in range(nv + 1)]
    # Each side gives its points but the last, which the next side starts at.
    for j in range(nu):
        grid[0][j], grid[nv][nu - j] = bottom[j], top[j]
    for i in range(nv):
        grid[i][nu], grid[nv - i][0] = right[i], left[i]
    xy = lambda n: numpy.array(points[n])
    c00, c0n, cnn, cn0 = xy(grid[0][0]), xy(grid[0][nu]), xy(grid[nv][nu]), xy(grid[nv][0])
    for i in range(1, nv):
        v = i / nv
        for j in range(1, nu):
            u = j / nu
            p = (xy(grid[0][j]) * (1 - v) + xy(grid[nv][j]) * v + xy(grid[i][0]) * (1 - u)
                 + xy(grid[i][nu]) * u - c00 * ((1 - u) * (1 - v)) - c0n * (u * (1 - v))
                 - cnn * (u * v) - cn0 * ((1 - u) * v))
            points.append([float(p[0]), float(p[1])])
            grid[i][j] = len(points) - 1
    return grid


def two_squares(scale, parts, ratio):
    """Two squares of side 0.5 that share the segment from (0.5, 0) to
    (0.5, 0.5), times scale, each segment with end points of its own, meshed
    by bilinear mapping. Segments 1 to 4 bound the left square, segments 5
    to 7 and 2 (backwards) the right one."""
    h = 0.5
    corners = [((0, 0), (h, 0)), ((h, 0), (h, h)), ((h, h), (0, h)), ((0, h), (0, 0)),
               ((h, 0), (2 * h, 0)), ((2 * h, 0), (2 * h, h)), ((2 * h, h), (h, h))]
    points, segments, chains = [], [], []

    def add(x, y):
        points.append([x * scale, y * scale])
        return len(points) - 1

    for (x0, y0), (x1, y1) in corners:
        start, end = add(x0, y0), add(x1, y1)
        inner = [add(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) for t in graded(parts, ratio)]
        segments.append({"curve": {"kind": "LINE", "points": [start, end]},
                         "polyline": [start, end], "subdivision": inner})
        chains.append([start] + inner + [end])
    regions = []
    for loop, orientations in (([0, 1, 2, 3], [True] * 4), ([4, 5, 6, 1], [True] * 3 + [False])):
        sides = [chains[s] if forward else chains[s][::-1] for s, forward in zip(loop, orientations)]
        grid = coons_grid(points, sides)
        nodes = [n for row in grid for n in row]
        at = lambda i, j: i * (parts + 1) + j
        elements = [[at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)]
                    for i in range(parts) for j in range(parts)]
        regions.append({"segments": loop, "orientations": orientations,
                        "polygon": [side[0] for side in sides],
                        "mesh": {"generator": 1, "nodes": nodes, "elements": elements}})
    return {"format": "karvel-model", "version": 1,
            "grid": {"dx": 1.0, "dy": 1.0, "snap": False},
            "points": points, "segments": segments, "regions": regions}


def msh_entities(path):
    """The $Entities section: point places, and each curve's bounding points."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rows = text[text.index("$Entities\n"):text.index("$EndEntities")].splitlines()[1:]
    counts = [int(n) for n in rows[0].split()]
    places = {}
    bounds = {}
    for row in rows[1:1 + counts[0]]:
        words = row.split()
        places[int(words[0])] = (float(words[1]), float(words[2]))
    for row in rows[1 + counts[0]:1 + counts[0] + counts[1]]:
        words = row.split()
        bounds[int(words[0])] = [int(w) for w in words[10:]]
    return places, bounds


def edge(a, b):
    return (min(a, b), max(a, b))


def check_sound_squares(msh, entities, scale, parts):
    """Every node once and on its entity; quadrilaterals with positive areas
    that fill both squares; every line element an edge of one quadrilateral
    of each square its segment bounds; every other edge inside one square."""
    side = 0.5 * scale
    corners, sdv, inner = 6, 7 * (parts - 1), 2 * (parts - 1) ** 2
    check(len(msh.points) == corners + sdv + inner, f"node count {len(msh.points)}")
    dim_tags = msh.point_data["gmsh:dim_tags"]
    quads_of = {}
    lines_of = {}
    for block, tags in zip(msh.cells, msh.cell_data["gmsh:physical"]):
        (lines_of if block.type == "line" else quads_of)[int(tags[0])] = block.data
    area = 0.0
    owners = {}
    for region, quads in quads_of.items():
        corner = msh.points[quads][:, :, :2]
        rolled = numpy.roll(corner, -1, axis=1)
        areas = 0.5 * numpy.sum(corner[:, :, 0] * rolled[:, :, 1] - rolled[:, :, 0] * corner[:, :, 1],
                                axis=1)
        check(bool(numpy.all(areas > 0)), f"region {region}: every area positive")
        area += float(numpy.sum(areas))
        check(all(len(set(q)) == 4 for q in quads.tolist()), "no element repeats a node")
        for q in quads.tolist():
            for k in range(4):
                owners.setdefault(edge(q[k], q[(k + 1) % 4]), []).append(region)
    check(abs(area - 2 * side * side) <= 1e-9 * side * side, f"areas sum to the squares': {area}")

    places, bounds = entities
    check(len(places) == corners, f"a point entity per corner: {len(places)}")
    regions_of_segment = {1: [1], 2: [1, 2], 3: [1], 4: [1], 5: [2], 6: [2], 7: [2]}
    line_edges = set()
    for segment, lines in lines_of.items():
        check(len(lines) == parts, f"segment {segment}: {len(lines)} line elements")
        chain = [lines[0][0]] + [b for _, b in lines.tolist()]
        check(all(a == b for (_, a), (b, _) in zip(lines.tolist(), lines.tolist()[1:])),
              f"segment {segment}: line elements in a chain")
        ends = [chain[0], chain[-1]]
        check([tuple(t) for t in dim_tags[ends]] == [(0, abs(p)) for p in bounds[segment]]
              and bounds[segment][1] < 0, f"segment {segment} bounded by its corner points")
        check(all(numpy.array_equal(msh.points[n][:2], places[abs(p)])
                  for n, p in zip(ends, bounds[segment])), "point entities at the corners")
        check(all(tuple(t) == (1, segment) for t in dim_tags[chain[1:-1]]),
              f"segment {segment}: its inner nodes on its curve")
        for a, b in lines.tolist():
            line_edges.add(edge(a, b))
            check(owners.get(edge(a, b)) == regions_of_segment[segment],
                  f"segment {segment}: line element {a}-{b} of {owners.get(edge(a, b))}")
    inner_edges = [regions for e, regions in owners.items() if e not in line_edges]
    check(all(len(r) == 2 and r[0] == r[1] for r in inner_edges), "inner edges in one region")
    interior = numpy.unique(numpy.concatenate([q.ravel() for q in quads_of.values()]))
    check(sum(1 for t in dim_tags[interior] if t[0] == 2) == inner, "interior nodes on surfaces")


def check_region_figures(msh, info, scale):
    """The smallest and largest element area of each region, to six
    significant digits, and the smallest and mean scaled Jacobian of its
    quadrilaterals (the smallest sine of their corners), at any scale."""
    for line in info:
        region = int(line.split()[1].rstrip(":"))
        quads = numpy.concatenate([b.data for b, g in zip(msh.cells, msh.cell_data["gmsh:geometrical"])
                                   if b.type != "line" and int(g[0]) == region])
        corner = msh.points[quads][:, :, :2]
        rolled = numpy.roll(corner, -1, axis=1)
        areas = 0.5 * numpy.sum(corner[:, :, 0] * rolled[:, :, 1] - rolled[:, :, 0] * corner[:, :, 1],
                                axis=1)
        words = line.split(", ")[3].split()
        check(words[0] == "areas" and words[1] == f"{areas.min():.6g}"
              and words[3] == f"{areas.max():.6g}", f"scale {scale}: {line}")
        to_next = rolled - corner
        to_previous = numpy.roll(corner, 1, axis=1) - corner
        sines = ((to_next[:, :, 0] * to_previous[:, :, 1] - to_next[:, :, 1] * to_previous[:, :, 0])
                 / (numpy.linalg.norm(to_next, axis=2) * numpy.linalg.norm(to_previous, axis=2)))
        jacobians = sines.min(axis=1)
        check(f"quality {jacobians.min():.3f} smallest, {jacobians.mean():.3f} mean, "
              "0 of 0 triangles under 30 degrees" in line, f"scale {scale}: {line}")


def check_scale_sweep(folder, parts=99, ratio=9.99):
    reference = None
    for scale in (1e-6, 1e-3, 1.0, 1e3, 1e6):
        model_path = os.path.join(folder, f"squares-{scale}.karvel")
        with open(model_path, "w", encoding="utf-8") as f:
            json.dump(two_squares(scale, parts, ratio), f)
        msh_path, vtu_path = model_path + ".msh", model_path + ".vtu"
        results = [run("--info", model_path, msh_path), run(model_path, vtu_path)]
        if not all(r.returncode == 0 for r in results):
            check(False, f"scale {scale}: {[r.stderr for r in results]}")
            continue
        info = results[0].stdout.splitlines()[:2]
        check(all(", 0 inverted or degenerate, " in line for line in info), f"scale {scale}: {info}")
        msh = meshio.read(msh_path)
        check_region_figures(msh, info, scale)
        check_sound_squares(msh, msh_entities(msh_path), scale, parts)
        vtu = meshio.read(vtu_path)
        check(numpy.array_equal(vtu.points, msh.points), f"scale {scale}: VTU nodes")
        check([c for b in vtu.cells for c in b.data.tolist()] ==
              [c for b in msh.cells if b.type != "line" for c in b.data.tolist()],
              f"scale {scale}: VTU cells")
        topology = [(b.type, b.data.tolist()) for b in msh.cells]
        if reference is None:
            reference = (scale, msh.points, topology)
            continue
        check(topology == reference[2], f"scale {scale}: the same elements as at {reference[0]}")
        check(numpy.allclose(msh.points / scale, reference[1] / reference[0], rtol=0, atol=1e-12),
              f"scale {scale}: the same nodes, scaled")


def plate_with_inclusion():
    """A square plate from (0, 0) to (4, 4) with a square hole from (1, 1) to
    (3, 3), and a region that fills the hole; both meshed by hand into
    triangles on their corners. Segments 1 to 4 bound the plate (its left
    edge, 4, named "clamped"), 5 to 8, named "interface", (run backwards,
    clockwise) its hole and (forwards) the inclusion."""
    points = [[0.0, 0.0], [4.0, 0.0], [4.0, 4.0], [0.0, 4.0],
              [1.0, 1.0], [3.0, 1.0], [3.0, 3.0], [1.0, 3.0]]
    ends = [(0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4)]
    segments = [{"curve": {"kind": "LINE", "points": [a, b]}, "polyline": [a, b],
                 "subdivision": []} for a, b in ends]
    segments[3]["name"] = "clamped"
    for hole_side in segments[4:]:
        hole_side["name"] = "interface"
    frame = [[0, 1, 5], [0, 5, 4], [1, 2, 6], [1, 6, 5],
             [2, 3, 7], [2, 7, 6], [3, 0, 4], [3, 4, 7]]
    plate = {"name": "plate", "segments": [0, 1, 2, 3], "orientations": [True] * 4, "polygon": [0, 1, 2, 3],
             "holes": [{"segments": [4, 7, 6, 5], "orientations": [False] * 4,
                        "polygon": [5, 4, 7, 6]}],
             "mesh": {"generator": 0, "nodes": list(range(8)), "elements": frame}}
    inclusion = {"name": "inclusion", "segments": [4, 5, 6, 7], "orientations": [True] * 4, "polygon": [4, 5, 6, 7],
                 "holes": [],
                 "mesh": {"generator": 0, "nodes": [4, 5, 6, 7], "elements": [[0, 1, 2], [0, 2, 3]]}}
    return {"format": "karvel-model", "version": 2,
            "grid": {"dx": 1.0, "dy": 1.0, "snap": False},
            "points": points, "segments": segments, "regions": [plate, inclusion]}


def check_inclusion(folder):
    """The plate and the region in its hole export as one conforming mesh: the
    hole's corners are one node each, used by the elements of both regions,
    and the hole's curves are boundary curves of both."""
    model = plate_with_inclusion()
    model_path = os.path.join(folder, "inclusion.karvel")
    with open(model_path, "w", encoding="utf-8") as f:
        json.dump(model, f)
    msh_path, vtu_path = model_path + ".msh", model_path + ".vtu"
    results = [run(model_path, out) for out in (msh_path, vtu_path)]
    if not all(r.returncode == 0 and r.stderr == "" for r in results):
        check(False, f"inclusion: {[r.stderr for r in results]}")
        return
    points = model["points"]
    regions = []
    for k, region in enumerate(model["regions"]):
        nodes = [tuple(points[i]) for i in region["mesh"]["nodes"]]
        elements = [[nodes[i] for i in e] for e in region["mesh"]["elements"]]
        loops = region["segments"] + [s for hole in region["holes"] for s in hole["segments"]]
        regions.append((k + 1, elements, loops))
    msh = check_msh(msh_path, model, regions)
    # Both regions are triangles: the VTU reader gives them as one block.
    vtu = meshio.read(vtu_path)
    check(numpy.array_equal(vtu.points, msh.points), "inclusion: VTU nodes")
    check([c for b in vtu.cells for c in b.data.tolist()] ==
          [c for b in msh.cells if b.type != "line" for c in b.data.tolist()],
          "inclusion: VTU cells")
    check([r for b in vtu.cell_data["region"] for r in b.tolist()] == [1] * 8 + [2] * 2,
          f"inclusion: VTU region data {vtu.cell_data['region']}")
    hole_corners = {(1.0, 1.0), (3.0, 1.0), (3.0, 3.0), (1.0, 3.0)}
    used_by = {}
    for block, tags in zip(msh.cells, msh.cell_data["gmsh:geometrical"]):
        if block.type == "line":
            continue
        for cell, tag in zip(block.data.tolist(), tags.tolist()):
            for node in cell:
                used_by.setdefault(tuple(msh.points[node][:2]), set()).add(int(tag))
    check(all(used_by.get(c) == {1, 2} for c in hole_corners),
          f"inclusion: the hole's corners are nodes of both regions: {used_by}")
    check(len(msh.points) == 8, f"inclusion: 8 nodes, {len(msh.points)}")


def write_model(folder, name, model):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(model, f)
    return path


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def check_batch_meshing(folder, model, model_path, exported_msh):
    """--mesh remakes the example's meshes from the subdivisions and generators
    in the file: the export equals the one of the meshes stored by hand."""
    out = os.path.join(folder, "meshed.msh")
    remeshed = run("--mesh", model_path, out)
    check(remeshed.returncode == 0 and remeshed.stderr == "", f"--mesh: {remeshed.stderr!r}")
    check(os.path.exists(out) and read_bytes(out) == read_bytes(exported_msh),
          "--mesh remakes the stored meshes")

    # The triangle's mesh taken out: --generator trilinear makes it again,
    # without it the region is left unmeshed and a line tells so.
    without_triangle = copy.deepcopy(model)
    without_triangle["regions"][1]["mesh"] = None
    path = write_model(folder, "without-triangle.karvel", without_triangle)
    out = os.path.join(folder, "fallback.msh")
    fallback = run("--mesh", "--generator", "trilinear", path, out)
    check(fallback.returncode == 0 and fallback.stderr == "", f"--generator: {fallback.stderr!r}")
    check(os.path.exists(out) and read_bytes(out) == read_bytes(exported_msh),
          "--generator trilinear meshes the triangle as the window did")
    out = os.path.join(folder, "left.msh")
    left = run("--mesh", path, out)
    check(left.returncode == 0 and left.stderr ==
          f"karvel-mesh: {path}: Region 2 has no generator: left unmeshed.\n",
          f"a region left unmeshed is told: {left.stderr!r}")
    if os.path.exists(out):
        cells = {block.type: len(block.data) for block in meshio.read(out).cells}
        check(cells.get("quad") == 4 and "triangle" not in cells, f"only the square: {cells}")
    else:
        check(False, "--mesh writes the meshed square")

    # A generator that does not suit the region stops the command.
    out = os.path.join(folder, "refused.msh")
    refused = run("--mesh", "--generator", "bilinear", path, out)
    check(refused.returncode == 1 and refused.stderr.count("\n") == 1
          and "Cannot mesh region 2: Bilinear" in refused.stderr,
          f"a refused region: {refused.stderr!r}")
    check(not os.path.exists(out), "nothing written after a refusal")

    # No meshes at all and no generator: nothing to export.
    bare = copy.deepcopy(model)
    for region in bare["regions"]:
        region["mesh"] = None
    path = write_model(folder, "bare.karvel", bare)
    bare_run = run("--mesh", path, os.path.join(folder, "bare.msh"))
    check(bare_run.returncode == 1 and bare_run.stderr.count("\n") == 3,
          f"two regions left, then no meshed region: {bare_run.stderr!r}")

    for args in (["--generator", "delaunay", model_path, out], ["--mesh", model_path],
                 ["--mesh", "--generator", "best", model_path, out],
                 ["--mesh", "--check", model_path], ["--mesh", "--generator"]):
        check(run(*args).returncode == 2, f"bad arguments {args} exit with 2")


def check_drawings(folder, model_path):
    drawing = ezdxf.new("R2000")
    drawing.modelspace().add_line((0, 0), (2, 1), dxfattribs={"layer": "edge"})
    drawing.modelspace().add_text("note")
    drawing_path = os.path.join(folder, "in.dxf")
    drawing.saveas(drawing_path)
    imported_path = os.path.join(folder, "imported.karvel")
    result = run("--import", drawing_path, imported_path)
    check(result.returncode == 0 and "1 curve imported" in result.stdout
          and "skipped: 1 TEXT" in result.stdout, f"--import: {result.stdout} {result.stderr}")
    with open(imported_path, encoding="utf-8") as f:
        imported = json.load(f)
    (segment,) = imported["segments"]
    check(segment.get("name") == "edge", f"--import keeps the layer as a name: {segment}")

    out_path = os.path.join(folder, "out.dxf")
    result = run(imported_path, out_path)
    check(result.returncode == 0, f"writes a drawing: {result.stderr}")
    (line,) = ezdxf.readfile(out_path).modelspace().query("LINE")
    check((line.dxf.start.x, line.dxf.start.y, line.dxf.end.x, line.dxf.end.y) == (0, 0, 2, 1)
          and line.dxf.layer == "edge", "the drawing holds the line on its layer")

    damaged = os.path.join(folder, "damaged.dxf")
    with open(damaged, "w", encoding="utf-8") as f:
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n")
    result = run("--import", damaged, os.path.join(folder, "never.karvel"))
    check(result.returncode == 1 and result.stderr.startswith("karvel-mesh: " + damaged)
          and not os.path.exists(os.path.join(folder, "never.karvel")),
          f"--import refuses a damaged drawing: {result.stderr}")
    check(run("--import", model_path).returncode == 2, "--import needs an output")


def main():
    example = documented_example(DOC)
    model = json.loads(example)
    regions = expected_mesh(model)
    with tempfile.TemporaryDirectory() as folder:
        model_path = os.path.join(folder, "example.karvel")
        with open(model_path, "w", encoding="utf-8") as f:
            f.write(example)
        check_command_line(folder, model_path)
        check_info(model_path, model, regions)
        check_soundness(folder, model, model_path)
        outputs = {ext: os.path.join(folder, "example." + ext) for ext in ("msh", "vtu", "svg")}
        for out in outputs.values():
            result = run(model_path, out)
            check(result.returncode == 0 and result.stderr == "", f"writes {out}: {result.stderr}")
        msh = check_msh(outputs["msh"], model, regions)
        check_vtu(outputs["vtu"], msh)
        check_svg(outputs["svg"], model)
        check_batch_meshing(folder, model, model_path, outputs["msh"])
        check_scale_sweep(folder)
        check_inclusion(folder)
        check_drawings(folder, model_path)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    KARVEL_MESH, DOC = sys.argv[1], sys.argv[2]
    sys.exit(main())
