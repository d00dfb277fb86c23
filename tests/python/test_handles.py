"""Curve and region handles: valid while their entity is in the model, a
clear karvel.Error once a command removed or replaced it."""

import gc

import pytest

import karvel

CURVE_GONE = "The curve is no longer in the model."
REGION_GONE = "The region is no longer in the model."
CURVE_READINGS = ["kind", "points", "name", "length", "subdivisions", "index"]
REGION_READINGS = ["curves", "holes", "name", "generator", "element_count", "index"]


def triangle(model, corners=((0, 0), (2, 0), (2, 2))):
    sides = [model.add_line(a, b) for a, b in zip(corners, corners[1:] + corners[:1])]
    return sides, model.create_region(sides)


def assert_stale(handle, readings, message):
    assert not handle.valid
    assert "no longer in the model" in repr(handle)
    for reading in readings:
        with pytest.raises(karvel.Error, match=f"^{message}$"):
            getattr(handle, reading)


def delete_a_side(model, sides, region):
    model.delete(sides[0])
    return [sides[0]], [region]


def delete_the_region(model, sides, region):
    model.delete(region)
    return [], [region]


def intersect_a_side(model, sides, region):
    model.intersect(sides[0], model.add_line((1, -1), (1, 1)))
    return [sides[0]], [region]


def join_two_sides(model, sides, region):
    model.delete(sides[2])
    model.join(sides[0], sides[1])
    return sides, [region]


@pytest.mark.parametrize("command, gone", [
    (delete_a_side, "a deleted curve and the region it bounded"),
    (delete_the_region, "a deleted region, its curves kept"),
    (intersect_a_side, "a cut curve and the region it bounded"),
    (join_two_sides, "joined curves and their region"),
])
def test_a_handle_whose_entity_was_removed_or_replaced_raises(command, gone):
    model = karvel.Model()
    sides, region = triangle(model)
    stale_curves, stale_regions = command(model, sides, region)
    for curve in stale_curves:
        assert_stale(curve, CURVE_READINGS, CURVE_GONE)
    for stale in stale_regions:
        assert_stale(stale, REGION_READINGS, REGION_GONE)
    kept = [c for c in sides if c not in stale_curves]
    assert all(c.valid for c in kept) and set(kept) <= set(model.curves)
    with pytest.raises(karvel.Error, match=f"\n{CURVE_GONE}$" if stale_curves else
                       f"\n{REGION_GONE}$"):
        model.delete(stale_curves + stale_regions)


def test_handles_stay_valid_and_equal_through_commands_that_keep_the_entity():
    model = karvel.Model()
    sides, region = triangle(model)
    model.name(sides + [region], "steel")
    model.subdivide(sides, 3)
    model.mesh(region, "trilinear")
    assert model.curves == sides and model.regions == [region]
    assert region.curves == sides
    assert [c.index for c in sides] == [0, 1, 2]
    assert {c.name for c in sides} == {"steel"} and region.element_count == 9


def test_handles_compare_and_hash_by_their_entity():
    model = karvel.Model()
    sides, region = triangle(model)
    assert len({*sides, *model.curves, region, *model.regions}) == 4
    assert sides[0] != sides[1] and sides[0] != region
    model.delete(sides[0])
    assert sides[0] == sides[0] and sides[0] not in model.curves


def test_a_handle_of_another_model_is_refused_and_changes_nothing(saved):
    model = karvel.Model()
    sides, region = triangle(model)
    other = karvel.Model()
    other_sides, other_region = triangle(other, ((5, 0), (6, 0), (6, 1)))
    before = saved(model)
    for command in (lambda: model.delete(other_sides[0]), lambda: model.mesh(other_region,
                                                                             "delaunay"),
                    lambda: model.join(sides[0], other_sides[0]),
                    lambda: model.name([sides[0], other_region], "x")):
        with pytest.raises(karvel.Error, match="^The (curve|region) belongs to another model.$"):
            command()
    assert saved(model) == before


def test_an_opened_model_has_its_own_handles_and_leaves_the_saving_ones_valid(tmp_path):
    model = karvel.Model()
    sides, region = triangle(model)
    model.save(tmp_path / "triangle.karvel")
    opened = karvel.Model.open(tmp_path / "triangle.karvel")
    assert [c.points for c in opened.curves] == [c.points for c in sides]
    assert not set(opened.curves) & set(sides)
    assert all(c.valid for c in sides) and region.valid
    with pytest.raises(karvel.Error, match="another model"):
        opened.delete(sides[0])


def test_a_handle_keeps_its_model_alive():
    model = karvel.Model()
    sides, region = triangle(model)
    del model
    gc.collect()
    assert region.valid and region.curves == sides and sides[0].length == 2
