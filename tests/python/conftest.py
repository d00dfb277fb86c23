"""What the tests of the Python module share: the saved text of a model, and
the exact geometry of mesh elements."""

import itertools

import numpy
import pytest


@pytest.fixture
def saved(tmp_path):
    """The text a model saves to a file: a model is unchanged when it saves the same."""
    count = itertools.count()

    def text(model):
        path = tmp_path / f"saved{next(count)}.karvel"
        model.save(path)
        return path.read_text(encoding="utf-8")

    return text


def signed_areas(nodes, elements):
    """The shoelace area of each element, positive when its corners run counter-clockwise."""
    x = nodes[elements, 0]
    y = nodes[elements, 1]
    return 0.5 * numpy.sum(x * numpy.roll(y, -1, axis=1) - numpy.roll(x, -1, axis=1) * y, axis=1)


def polygon_area(points):
    """The shoelace area of a closed polygon given without its first point repeated."""
    return float(signed_areas(numpy.asarray(points, dtype=float), numpy.arange(len(points))[None, :])[0])


def corner_angles(nodes, elements):
    """The inner angle in degrees at each corner of each element."""
    corners = nodes[elements]
    to_next = numpy.roll(corners, -1, axis=1) - corners
    to_previous = numpy.roll(corners, 1, axis=1) - corners
    cross = to_next[..., 0] * to_previous[..., 1] - to_next[..., 1] * to_previous[..., 0]
    dot = numpy.sum(to_next * to_previous, axis=2)
    return numpy.degrees(numpy.arctan2(cross, dot))
