"""Every command of the model: what it does, and its refusals, which raise
karvel.Error with the window's text and leave the model as it was."""

import math
import subprocess
import sys
import types
import warnings

import numpy
import pytest

import karvel
from conftest import corner_angles, polygon_area, signed_areas


def lines_through(model, corners):
    """A closed loop of lines through the corners."""
    return [model.add_line(a, b) for a, b in zip(corners, corners[1:] + corners[:1])]


@pytest.fixture
def scene():
    """A meshed triangle, circles that would make holes crossing it and inside
    one another, a circle, an arc, a line framing into the triangle's corner,
    a triangle apart from it and a curve that was deleted."""
    model = karvel.Model()
    s = types.SimpleNamespace(model=model)
    s.a, s.b, s.c = lines_through(model, [(0, 0), (2, 0), (2, 2)])
    s.triangle = model.create_region([s.a, s.b, s.c])
    model.subdivide([s.a, s.b, s.c], 2)
    model.mesh(s.triangle, "delaunay")
    s.crossing_hole = model.add_circle((1.9, 0.5), 0.3)
    s.nested_holes = [model.add_circle((1.4, 0.5), 0.3), model.add_circle((1.4, 0.5), 0.1)]
    s.circle = model.add_circle((5, 5), 1)
    s.arc = model.add_arc((10, 0), (11, 0), (10, 1))
    s.after_arc = model.add_line((11, 0), (12, 0))
    s.framing = model.add_line((2, 0), (3, -1))
    s.apart = lines_through(model, [(20, 0), (21, 0), (21, 1)])
    s.deleted = model.add_line((30, 0), (31, 0))
    model.delete(s.deleted)
    return s


NO_LONGER = "The curve is no longer in the model."
REFUSALS = [
    ("line of one point", lambda s: s.model.add_line((1, 1), (1, 1)),
     "Cannot add the curve:\nThe points do not make a LINE curve."),
    ("line to infinity", lambda s: s.model.add_line((0, 0), (math.inf, 0)),
     "Cannot add the curve:\nPoint 1 is not a finite point."),
    ("polyline of one point", lambda s: s.model.add_polyline([(0, 0)]),
     "Cannot add the curve:\nPOLYLINE takes at least 2 points, not 1."),
    ("polyline without extent", lambda s: s.model.add_polyline([(0, 0), (1e-12, 0)]),
     "Cannot add the curve:\nIt has no extent, or a coordinate or its length is not finite."),
    ("quad bezier of one point", lambda s: s.model.add_quad_bezier((1, 1), (1, 1), (1, 1)),
     "Cannot add the curve:\nThe points do not make a QUADBEZIER curve."),
    ("cubic bezier of one point", lambda s: s.model.add_cubic_bezier(*[(2, 1)] * 4),
     "Cannot add the curve:\nThe points do not make a CUBICBEZIER curve."),
    ("circle through its centre", lambda s: s.model.add_circle((1, 1), (1, 1)),
     "Cannot add the curve:\nThe points do not make a CIRCLE curve."),
    ("arc from its centre", lambda s: s.model.add_arc((1, 1), (1, 1), (2, 2)),
     "Cannot add the curve:\nThe points do not make a CIRCLEARC curve."),
    ("delete a deleted curve", lambda s: s.model.delete([s.a, s.deleted]),
     "Cannot delete:\n" + NO_LONGER),
    ("intersect a curve with itself", lambda s: s.model.intersect(s.a, s.a),
     "You need to select exactly two segments to intersect"),
    ("intersect a deleted curve", lambda s: s.model.intersect(s.a, s.deleted),
     "Cannot intersect:\n" + NO_LONGER),
    ("join a curve with itself", lambda s: s.model.join(s.a, s.a),
     "Cannot join segments:\nTwo segments must be selected."),
    ("join a closed curve", lambda s: s.model.join(s.circle, s.after_arc),
     "Cannot join segments:\nOne segment is a closed loop."),
    ("join curves apart", lambda s: s.model.join(s.a, s.after_arc),
     "Cannot join segments:\nSelected segments do not touch at a common point."),
    ("join where a third curve meets", lambda s: s.model.join(s.a, s.b),
     "Cannot join segments:\nThere is another segment framing into the joining point."),
    ("region of nothing", lambda s: s.model.create_region([]),
     "Cannot create patch:\nNo segment is selected."),
    ("region of an open chain", lambda s: s.model.create_region([s.a, s.b]),
     "Cannot create patch:\nThe selected segments do not close off a region."),
    ("region of two loops apart", lambda s: s.model.create_region([s.a, s.b, s.c] + s.apart),
     "Cannot create patch:\nThe selected segments form more than one outer loop."),
    ("region whose hole crosses it",
     lambda s: s.model.create_region([s.a, s.b, s.c, s.crossing_hole]),
     "Cannot create patch:\nA hole crosses or touches another loop of the region."),
    ("region with a hole in a hole",
     lambda s: s.model.create_region([s.a, s.b, s.c] + s.nested_holes),
     "Cannot create patch:\nA hole lies inside another hole."),
    ("region of a deleted curve", lambda s: s.model.create_region([s.a, s.b, s.c, s.deleted]),
     "Cannot create patch:\n" + NO_LONGER),
    ("name of an export's group", lambda s: s.model.name(s.a, "segment_3"),
     "Cannot name:\nThe names segment_<k> and region_<k> are those the exports give to "
     "unnamed curves and regions."),
    ("name with a quote", lambda s: s.model.name([s.a, s.triangle], 'a"b'),
     'Cannot name:\nA name cannot hold a double quote (") or a backslash (\\).'),
    ("name too long", lambda s: s.model.name(s.triangle, "x" * 65),
     "Cannot name:\nA name has at most 64 characters."),
    ("name over two lines", lambda s: s.model.name(s.a, "x\ny"),
     "Cannot name:\nA name cannot hold a line break, a tab or another control character."),
    ("name of nothing", lambda s: s.model.name([], "x"),
     "Cannot name:\nNo curve or region is selected."),
    ("name of a deleted curve", lambda s: s.model.name([s.a, s.deleted], "x"),
     "Cannot name:\n" + NO_LONGER),
    ("subdivide into -1 parts", lambda s: s.model.subdivide(s.a, -1),
     "Cannot subdivide:\nThe number of parts must be from 0 to 10000."),
    ("subdivide into too many parts", lambda s: s.model.subdivide(s.a, 10001),
     "Cannot subdivide:\nThe number of parts must be from 0 to 10000."),
    ("subdivide at ratio 0", lambda s: s.model.subdivide([s.a, s.b], 3, 0),
     "Cannot subdivide:\nThe ratio must be a number greater than 0."),
    ("subdivide at ratio nan", lambda s: s.model.subdivide(s.a, 3, math.nan),
     "Cannot subdivide:\nThe ratio must be a number greater than 0."),
    ("subdivide by size 0", lambda s: s.model.subdivide(s.a, element_size=0),
     "Cannot subdivide:\nThe element size must be a number greater than 0."),
    ("subdivide by a tiny size", lambda s: s.model.subdivide(s.a, element_size=1e-9),
     "Cannot subdivide:\nAn element size of 0.000000001 makes more than 10000 parts on a "
     "curve."),
    ("subdivide a deleted curve", lambda s: s.model.subdivide([s.a, s.deleted], 3),
     "Cannot subdivide:\n" + NO_LONGER),
    ("bilinear mapping of a triangle", lambda s: s.model.mesh(s.triangle, "bilinear"),
     "Cannot mesh region:\nBilinear mapping needs four boundary curves, with equal "
     "subdivisions on opposite sides."),
    ("minimum angle above 33",
     lambda s: s.model.mesh(s.triangle, "quality_triangles", minimum_angle=40),
     "Cannot mesh region:\nThe minimum angle must be above 0 and at most 33.0 degrees."),
    ("negative element size",
     lambda s: s.model.mesh(s.triangle, "quadrilaterals", element_size=-1),
     "Cannot mesh region:\nThe element size must be a finite number, 0 or more (0 takes it "
     "from the boundary spacing)."),
    ("export to an unknown format", lambda s: s.model.export("mesh.txt"),
     "Cannot export the mesh:\nmesh.txt: the file name must end in .msh, .vtu or .svg."),
    ("save into a missing folder", lambda s: s.model.save("/nonexistent/model.karvel"),
     "Cannot save the model:\n/nonexistent/model.karvel: No such file or directory."),
]


@pytest.mark.parametrize("action, message", [c[1:] for c in REFUSALS],
                         ids=[c[0] for c in REFUSALS])
def test_a_refused_command_raises_the_windows_text_and_changes_nothing(scene, saved, action,
                                                                       message):
    before = saved(scene.model)
    with pytest.raises(karvel.Error) as refusal:
        action(scene)
    assert str(refusal.value) == message
    assert saved(scene.model) == before


def test_a_region_with_a_hole_refuses_the_transfinite_mappings(saved):
    model = karvel.Model()
    sides = lines_through(model, [(0, 0), (4, 0), (4, 4), (0, 4)])
    plate = model.create_region(sides + [model.add_circle((2, 2), 1)])
    model.subdivide(model.curves, 4)
    before = saved(model)
    for generator in ("bilinear", "trilinear"):
        with pytest.raises(karvel.Error, match="^Cannot mesh region:\nTransfinite meshing needs "
                                               "a region without holes.$"):
            model.mesh(plate, generator)
        assert saved(model) == before


def test_meshing_stops_at_the_first_region_the_generator_does_not_suit():
    model = karvel.Model()
    square = model.create_region(lines_through(model, [(0, 0), (1, 0), (1, 1), (0, 1)]))
    triangle = model.create_region(lines_through(model, [(2, 0), (3, 0), (3, 1)]))
    model.subdivide(model.curves, 2)
    with pytest.raises(karvel.Error, match="^Cannot mesh region:\nBilinear mapping needs"):
        model.mesh([triangle, square], "bilinear")
    assert (square.generator, square.element_count) == ("bilinear", 4)
    assert (triangle.generator, triangle.element_count) == (None, 0)


def test_an_export_needs_a_meshed_region(tmp_path, saved):
    model = karvel.Model()
    model.create_region(lines_through(model, [(0, 0), (1, 0), (1, 1)]))
    with pytest.raises(karvel.Error, match="^Cannot export the mesh:\nThe model has no meshed "
                                           "region.$"):
        model.export(tmp_path / "mesh.msh")
    assert not (tmp_path / "mesh.msh").exists()


@pytest.mark.parametrize("text, message", [
    ("", "Cannot open the model:\n{path}: No such file or directory."),
    ("hello", "Cannot open the model:\n{path} is not a Karvel model file."),
    ("{}", 'Cannot open the model:\nAt /: the member "format" is missing.'),
])
def test_open_refuses_a_missing_or_damaged_file(tmp_path, text, message):
    path = tmp_path / "model.karvel"
    if text:
        path.write_text(text)
    with pytest.raises(karvel.Error) as refusal:
        karvel.Model.open(path)
    assert str(refusal.value) == message.format(path=path)


@pytest.mark.parametrize("call", [
    lambda m, c: m.mesh(m.regions, "paving"),
    lambda m, c: m.subdivide(c, 3, element_size=0.5),
    lambda m, c: m.subdivide(c),
    lambda m, c: m.create_region(m.regions),
    lambda m, c: m.mesh(c, "delaunay"),
    lambda m, c: m.delete("curve"),
    lambda m, c: m.name([c, 3], "x"),
    lambda m, c: m.delete(x for x in [c[0], 3]),
    lambda m, c: m.add_circle((0, 0), -1),
], ids=["unknown generator", "count and size", "neither count nor size", "region of regions",
        "mesh of curves", "delete a text", "name a number", "generator with a number",
        "negative radius"])
def test_a_misused_command_raises_a_python_error_and_changes_nothing(call, saved):
    model = karvel.Model()
    curves = lines_through(model, [(0, 0), (1, 0), (1, 1)])
    model.create_region(curves)
    before = saved(model)
    with pytest.raises((TypeError, ValueError)):
        call(model, curves)
    assert saved(model) == before


@pytest.mark.parametrize("given", [lambda sides: sides[0], lambda sides: sides[:1],
                                   lambda sides: tuple(sides[:1]),
                                   lambda sides: (s for s in sides[:1])])
def test_a_command_takes_one_entity_or_any_iterable_of_them(given, saved):
    one, many = karvel.Model(), karvel.Model()
    for model in (one, many):
        lines_through(model, [(0, 0), (1, 0), (1, 1)])
    one.name(one.curves[0], "wall")
    many.name(given(many.curves), "wall")
    assert saved(many) == saved(one)


def test_intersect_cuts_both_curves_at_their_crossing_and_returns_the_pieces():
    model = karvel.Model()
    horizontal = model.add_line((0, 0), (4, 0))
    vertical = model.add_line((1, -1), (1, 3))
    pieces = model.intersect(horizontal, vertical)
    assert model.curves == pieces
    assert sorted(p.points for p in pieces) == [
        [(0, 0), (1, 0)], [(1, -1), (1, 0)], [(1, 0), (1, 3)], [(1, 0), (4, 0)]]
    assert not horizontal.valid and not vertical.valid


def test_intersect_of_curves_that_do_not_meet_keeps_them():
    model = karvel.Model()
    first = model.add_line((0, 0), (1, 0))
    second = model.add_circle((5, 5), 1)
    assert model.intersect(first, second) == [first, second]
    assert first.valid and second.valid


@pytest.mark.parametrize("names, joined_name", [(("wall", "wall"), "wall"),
                                                (("wall", "inlet"), ""), (("", ""), "")])
def test_join_merges_two_curves_end_to_end(names, joined_name):
    model = karvel.Model()
    first = model.add_line((0, 0), (1, 0))
    second = model.add_line((3, 0), (1, 0))
    for curve, name in zip((first, second), names):
        model.name(curve, name)
    joined = model.join(first, second)
    assert model.curves == [joined]
    assert joined.length == pytest.approx(3)
    assert {joined.points[0], joined.points[-1]} == {(0, 0), (3, 0)}
    assert joined.name == joined_name


def test_create_region_takes_the_enclosing_loop_as_outer_and_the_others_as_holes():
    model = karvel.Model()
    hole = model.add_circle((2, 1), 0.5)
    sides = lines_through(model, [(0, 0), (4, 0), (4, 2), (0, 2)])
    plate = model.create_region([hole] + sides[::-1])
    assert model.regions == [plate]
    assert set(plate.curves) == set(sides) and len(plate.curves) == 4
    assert plate.holes == [[hole]]
    assert (plate.name, plate.generator, plate.element_count, plate.index) == ("", None, 0, 0)


def test_name_names_curves_and_regions_and_an_empty_name_removes_it():
    model = karvel.Model()
    sides = lines_through(model, [(0, 0), (1, 0), (1, 1)])
    region = model.create_region(sides)
    model.name([sides[0], region], "  steel ")
    assert [sides[0].name, sides[1].name, region.name] == ["steel", "", "steel"]
    model.name(region, "")
    assert region.name == ""


def boundary_edge_lengths(model, curve):
    arrays = model.mesh_arrays()
    edges = arrays.nodes[arrays.lines[arrays.line_curves == curve.index]]
    return numpy.hypot(*(edges[:, 1] - edges[:, 0]).T)


@pytest.mark.parametrize("count, ratio", [(1, 1.0), (4, 1.0), (4, 3.0), (5, 0.25)])
def test_subdivide_grades_the_parts_linearly_from_the_first_to_ratio_times_it(count, ratio):
    model = karvel.Model()
    bottom, *others = lines_through(model, [(0, 0), (6, 0), (6, 2), (0, 2)])
    square = model.create_region([bottom] + others)
    model.subdivide(bottom, count, ratio)
    model.subdivide(others, 1)
    model.mesh(square, "delaunay")
    sizes = boundary_edge_lengths(model, bottom)
    assert bottom.subdivisions == count
    grading = 1 + (ratio - 1) * numpy.arange(count) / max(count - 1, 1)
    assert sizes == pytest.approx(6 * grading / grading.sum(), rel=1e-9)


@pytest.mark.parametrize("points, how, parts", [
    ([(0, 0), (10, 0)], {"element_size": 3}, 3),       # 10/3 is nearer 3 than 10/4
    ([(0, 0), (10, 0)], {"element_size": 2.5}, 4),
    ([(0, 0), (1, 0), (1, 1)], {"count": 1}, 2),       # a corner is always a subdivision point
    ([(0, 0), (3, 0), (3, 1)], {"count": 4}, 4),       # shared out by length: 3 and 1
])
def test_subdivide_by_count_or_size_gives_the_number_of_parts(points, how, parts):
    model = karvel.Model()
    (curve,) = model.add_polyline(points)
    model.subdivide(curve, **how)
    assert curve.subdivisions == parts


SQUARE = [(0, 0), (2, 0), (2, 2), (0, 2)]
TRIANGLE = [(0, 0), (2, 0), (0, 2)]


@pytest.mark.parametrize("generator, corners, parts, triangles, quadrilaterals", [
    ("bilinear", SQUARE, 3, 0, 9),
    ("trilinear", TRIANGLE, 3, 9, 0),
    ("delaunay", SQUARE, 4, None, 0),
    ("quality_triangles", SQUARE, 4, None, 0),
    ("quadrilaterals", SQUARE, 4, 0, None),
])
def test_every_generator_fills_its_region_with_its_elements(generator, corners, parts,
                                                             triangles, quadrilaterals):
    model = karvel.Model()
    region = model.create_region(lines_through(model, corners))
    model.subdivide(model.curves, parts)
    model.mesh(region, generator)
    arrays = model.mesh_arrays()
    counts = (len(arrays.triangles), len(arrays.quadrilaterals))
    assert counts[0] == triangles if triangles is not None else counts[0] > 0
    assert counts[1] == quadrilaterals if quadrilaterals is not None else counts[1] > 0
    assert region.generator == generator and region.element_count == sum(counts)
    areas = numpy.concatenate([signed_areas(arrays.nodes, arrays.triangles),
                               signed_areas(arrays.nodes, arrays.quadrilaterals)])
    assert (areas > 0).all()
    assert areas.sum() == pytest.approx(polygon_area(corners), rel=1e-12)
    assert (corner_angles(arrays.nodes, arrays.quadrilaterals) < 180).all()


@pytest.mark.parametrize("minimum_angle", [20, 30, 33])
def test_quality_triangles_keep_the_minimum_angle(minimum_angle):
    model = karvel.Model()
    region = model.create_region(lines_through(model, [(0, 0), (5, 0), (5, 1), (1, 1), (1, 3),
                                                       (0, 3)]))
    model.subdivide(model.curves, element_size=0.4)
    model.mesh(region, "quality_triangles", minimum_angle=minimum_angle)
    arrays = model.mesh_arrays()
    assert corner_angles(arrays.nodes, arrays.triangles).min() >= minimum_angle - 1e-9


@pytest.mark.parametrize("element_size", [0.1, 0.25])
def test_an_element_size_sizes_the_quality_triangles_inside_a_coarse_boundary(element_size):
    model = karvel.Model()
    region = model.create_region(lines_through(model, SQUARE))
    model.subdivide(model.curves, 2)
    model.mesh(region, "quality_triangles", element_size=element_size)
    arrays = model.mesh_arrays()
    corners = arrays.nodes[arrays.triangles]
    edges = numpy.hypot(*(numpy.roll(corners, -1, axis=1) - corners).transpose(2, 0, 1))
    # The boundary's edges are 1 long; most edges are of the size asked.
    assert numpy.median(edges) == pytest.approx(element_size, rel=0.25)


def test_a_loop_of_an_odd_number_of_edges_gives_the_quadrilaterals_one_triangle_and_a_warning():
    model = karvel.Model()
    sides = lines_through(model, SQUARE)
    region = model.create_region(sides)
    model.subdivide(sides[:3], 4)
    model.subdivide(sides[3], 3)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        model.mesh(region, "quadrilaterals")
    assert [w.category for w in caught] == [karvel.MeshWarning]
    assert "triangle" in str(caught[0].message)
    arrays = model.mesh_arrays()
    assert len(arrays.triangles) == 1 and len(arrays.quadrilaterals) > 0


def test_meshing_leaves_the_interpreters_floating_point_arithmetic_as_it_was():
    # The triangulation library unmasks the x87 traps for its exact
    # arithmetic. Were they left so, numpy's long double division by zero
    # would stop the interpreter with SIGFPE; were the flag it raises left
    # for the next meshing, the library would stop there. It runs apart, so
    # that such a stop fails this test alone.
    script = """
import karvel, numpy
model = karvel.Model()
sides = [model.add_line(a, b) for a, b in [((0, 0), (1, 0)), ((1, 0), (0, 1)), ((0, 1), (0, 0))]]
region = model.create_region(sides)
model.subdivide(sides, 3)
for generator in ("delaunay", "quality_triangles"):
    model.mesh(region, generator)
    with numpy.errstate(all="ignore"):
        print(numpy.longdouble(1) / numpy.longdouble(0))
"""
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert (run.returncode, run.stdout.split()) == (0, ["inf", "inf"])
