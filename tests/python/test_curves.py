"""Curves of every kind from their defining points."""

import math

import numpy
import pytest

import karvel


def bezier_length(control, samples=200_000):
    """The length of the Bezier curve of the control points, from dense sampling
    of its Bernstein form."""
    t = numpy.linspace(0.0, 1.0, samples)[:, None]
    n = len(control) - 1
    points = sum(math.comb(n, k) * t**k * (1 - t) ** (n - k) * numpy.asarray(p, float)
                 for k, p in enumerate(control))
    return float(numpy.sum(numpy.hypot(*numpy.diff(points, axis=0).T)))


def inscribed(length):
    """A Bezier curve measures the polyline that stands for it, inscribed in the
    curve: no longer than the curve, and within 0.5 % of it."""
    return lambda measured: length * 0.995 <= measured <= length


def exactly(length):
    return lambda measured: measured == pytest.approx(length, rel=1e-12)


QUAD = [(0, 0), (1, 2), (3, 0)]
CUBIC = [(0, 0), (1, 2), (2, -2), (3, 0)]
# kind, how to add it, its defining points as the curve keeps them, its length
CURVES = [
    ("line", lambda m: m.add_line((1, 1), (4, 5)), [(1, 1), (4, 5)], exactly(5)),
    ("polyline", lambda m: m.add_polyline([(0, 0), (3, 0), (3, 4), (0, 4)]),
     [(0, 0), (3, 0), (3, 4), (0, 4)], exactly(10)),
    ("quad_bezier", lambda m: m.add_quad_bezier(*QUAD), QUAD, inscribed(bezier_length(QUAD))),
    ("cubic_bezier", lambda m: m.add_cubic_bezier(*CUBIC), CUBIC,
     inscribed(bezier_length(CUBIC))),
    ("circle", lambda m: m.add_circle((1, 2), 3), [(1, 2), (4, 2)], exactly(6 * math.pi)),
    ("circle", lambda m: m.add_circle((1, 2), (1, 5)), [(1, 2), (1, 5)], exactly(6 * math.pi)),
    # The end only gives the arc's direction: the arc ends on its circle.
    ("arc", lambda m: m.add_arc((0, 0), (2, 0), (0, 5)), [(0, 0), (2, 0), (0, 2)],
     exactly(math.pi)),
    ("arc", lambda m: m.add_arc((0, 0), (0, 1), (0, -3)), [(0, 0), (0, 1), (0, -1)],
     exactly(math.pi)),
]


def as_list(added):
    return added if isinstance(added, list) else [added]


@pytest.mark.parametrize("kind, add, points, length", CURVES)
def test_every_kind_keeps_its_points_and_measures_its_length(kind, add, points, length):
    model = karvel.Model()
    (curve,) = as_list(add(model))
    assert model.curves == [curve]
    assert curve.kind == kind
    assert curve.points == [pytest.approx(p, abs=1e-12) for p in points]
    assert length(curve.length)
    assert (curve.name, curve.subdivisions, curve.index) == ("", 1, 0)


def test_points_may_be_any_sequence_of_two_numbers(saved):
    as_tuples = karvel.Model()
    as_tuples.add_polyline([(0.0, 0.0), (2.0, 0.0), (2.0, 1.5)])
    as_tuples.add_arc((0.0, 0.0), (1.0, 0.0), (0.0, 1.0))
    others = karvel.Model()
    others.add_polyline(numpy.array([[0, 0], [2, 0], [2, 1.5]]))
    others.add_arc([0, 0], numpy.array([1.0, 0.0]), (numpy.float32(0), numpy.int64(1)))
    assert saved(others) == saved(as_tuples)


@pytest.mark.parametrize("point", [(1, 2, 3), (1,), "xy", 5, (1, "a"), None])
def test_a_point_that_is_not_two_numbers_is_a_type_error(point, saved):
    model = karvel.Model()
    before = saved(model)
    with pytest.raises(TypeError):
        model.add_line((0, 0), point)
    assert saved(model) == before


def test_a_curve_that_crosses_itself_comes_in_pieces_cut_at_the_crossing():
    model = karvel.Model()
    # A bow tie: its second edge crosses its fourth at (1, 1).
    pieces = model.add_polyline([(0, 0), (2, 2), (2, 0), (0, 2)])
    assert model.curves == pieces
    assert [p.points for p in pieces] == [
        [(0, 0), (1, 1)], [(1, 1), (2, 2), (2, 0), (1, 1)], [(1, 1), (0, 2)]]
    assert sum(p.length for p in pieces) == pytest.approx(4 * math.sqrt(2) + 2)


def test_a_cubic_bezier_with_a_loop_is_cut_where_it_crosses_itself():
    model = karvel.Model()
    control = [(0, 0), (3, 3), (-1, 3), (2, 0)]
    pieces = model.add_cubic_bezier(*control)
    assert len(pieces) == 3
    for before, after in zip(pieces, pieces[1:]):
        assert before.points[-1] == after.points[0]
    loop = pieces[1]
    assert loop.points[0] == loop.points[-1]
    assert inscribed(bezier_length(control))(sum(p.length for p in pieces))
