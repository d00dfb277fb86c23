#!/usr/bin/env python3
"""Runs karvel-mesh on the example model of the file format's documentation and
reads what it writes with independent readers: meshio for the MSH and VTU
files, xml.etree for the SVG picture. Also checks the command's exit statuses.

Usage: karvelmesh_check.py KARVEL_MESH FILE_FORMAT_MD
"""

import json
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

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
    missing_run = run(os.path.join(folder, "missing.karvel"), os.path.join(folder, "m.vtu"))
    check(missing_run.returncode == 1, "a missing model exits with 1")


def check_info(model_path, regions):
    info = run("--info", model_path)
    check(info.returncode == 0, "--info alone succeeds")
    lines = info.stdout.splitlines()
    check(len(lines) == len(regions), f"one line per meshed region: {info.stdout!r}")
    # The square region: four quadrilaterals of a quarter each, all right angles.
    check(lines and lines[0] == "region 1: 4 elements, 9 nodes, angles 90.0 to 90.0 degrees, "
          "areas 0.25 to 0.25", f"square region info: {lines[:1]}")
    # The triangle (1, 0), (2, 0.5), (1, 1) cut into four similar triangles.
    smallest = math.degrees(math.acos(0.6))
    largest = math.degrees(math.atan2(2.0, 1.0))
    numbers = lines[1].replace(",", " ").split() if len(lines) > 1 else []
    check(numbers[:6] == ["region", "2:", "4", "elements", "6", "nodes"], f"{lines[1:]}")
    check(abs(float(numbers[7]) - smallest) < 1e-12 and abs(float(numbers[9]) - largest) < 1e-12,
          f"triangle angles: {lines[1:]}")
    check(numbers[-3:] == ["0.125", "to", "0.125"], f"triangle areas: {lines[1:]}")


def check_msh(path, model, regions):
    mesh = meshio.read(path)
    all_coords = {tuple(p) for _, elements, _ in regions for e in elements for p in e}
    check(len(mesh.points) == len(all_coords), "each node once, the shared edge's too")
    check({tuple(p[:2]) for p in mesh.points} == all_coords, "the same nodes")

    expected_groups = {f"region_{k}": [k, 2] for k, _, _ in regions}
    boundary = sorted({s for _, _, segments in regions for s in segments})
    expected_groups.update({f"segment_{s + 1}": [s + 1, 1] for s in boundary})
    check({name: list(map(int, v)) for name, v in mesh.field_data.items()} == expected_groups,
          f"physical groups: {mesh.field_data}")

    physical = mesh.cell_data["gmsh:physical"]
    surfaces = {}
    lines_of = {}
    for block, tags in zip(mesh.cells, physical):
        tag = int(tags[0])
        check(all(int(t) == tag for t in tags), "one physical tag per block")
        if block.type == "line":
            lines_of[tag] = element_coords(mesh.points, block.data)
        else:
            surfaces.setdefault(tag, []).extend(element_coords(mesh.points, block.data))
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
    msh_regions = [t.tolist() for b, t in zip(msh.cells, msh.cell_data["gmsh:physical"])
                   if b.type != "line"]
    check([r.tolist() for r in mesh.cell_data["region"]] == msh_regions, "VTU region data")


def check_svg(path, model):
    root = ElementTree.parse(path).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    check(root.tag == ns + "svg", "an SVG document")
    elements = sum(len(r["mesh"]["elements"]) for r in model["regions"] if r["mesh"])
    check(len(root.findall(ns + "polygon")) == len(model["regions"]) + elements,
          "a fill per region and an outline per element")
    check(len(root.findall(ns + "polyline")) == len(model["segments"]), "a line per segment")


def main():
    example = documented_example(DOC)
    model = json.loads(example)
    regions = expected_mesh(model)
    with tempfile.TemporaryDirectory() as folder:
        model_path = os.path.join(folder, "example.karvel")
        with open(model_path, "w", encoding="utf-8") as f:
            f.write(example)
        check_command_line(folder, model_path)
        check_info(model_path, regions)
        outputs = {ext: os.path.join(folder, "example." + ext) for ext in ("msh", "vtu", "svg")}
        for out in outputs.values():
            result = run(model_path, out)
            check(result.returncode == 0 and result.stderr == "", f"writes {out}: {result.stderr}")
        msh = check_msh(outputs["msh"], model, regions)
        check_vtu(outputs["vtu"], msh)
        check_svg(outputs["svg"], model)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    KARVEL_MESH, DOC = sys.argv[1], sys.argv[2]
    sys.exit(main())
