"""A whole model scripted without undo, its mesh arrays against the exported
files read by meshio, and the save/open round trip."""

import math

import meshio
import numpy
import pytest

import karvel
from conftest import polygon_area, signed_areas

PLATE = [(0, 0), (6, 0), (6, 3), (0, 3)]


def plate_with_an_inclusion():
    """A plate with a round hole and the inclusion that fills it, named, each
    meshed by its own generator."""
    model = karvel.Model()
    sides = [model.add_line(a, b) for a, b in zip(PLATE, PLATE[1:] + PLATE[:1])]
    rim = model.add_circle((2, 1.5), 0.8)
    plate = model.create_region(sides + [rim])
    inclusion = model.create_region(rim)
    model.name(sides[3], "clamped")
    model.name(sides[1], "load")
    model.name(rim, "interface")
    model.name(plate, "steel")
    model.subdivide(sides, element_size=0.5)
    model.subdivide(sides[1], 6, 2.0)
    model.subdivide(rim, 24)
    model.mesh(plate, "quality_triangles", minimum_angle=25)
    model.mesh(inclusion, "quadrilaterals")
    return model


@pytest.fixture(scope="module")
def scripted():
    return plate_with_an_inclusion()


def test_the_arrays_hold_the_exported_msh_file_node_for_node(scripted, tmp_path):
    arrays = scripted.mesh_arrays()
    scripted.export(tmp_path / "plate.msh")
    mesh = meshio.read(tmp_path / "plate.msh")

    assert arrays.nodes.dtype == numpy.float64
    assert numpy.array_equal(mesh.points[:, :2], arrays.nodes)
    assert not mesh.points[:, 2].any()

    name_of_tag = {(int(dim), int(tag)): name for name, (tag, dim) in mesh.field_data.items()}
    expected = {"line": (arrays.lines, arrays.line_curves, arrays.curve_groups, 1),
                "triangle": (arrays.triangles, arrays.triangle_regions, arrays.region_groups, 2),
                "quad": (arrays.quadrilaterals, arrays.quadrilateral_regions,
                         arrays.region_groups, 2)}
    for kind, (elements, owners, groups, dim) in expected.items():
        blocks = [k for k, block in enumerate(mesh.cells) if block.type == kind]
        assert numpy.array_equal(numpy.concatenate([mesh.cells[k].data for k in blocks]),
                                 elements)
        # meshio's entity tags are the indices plus 1
        entities = numpy.concatenate([mesh.cell_data["gmsh:geometrical"][k] for k in blocks])
        assert numpy.array_equal(entities - 1, owners)
        group_of_owner = {int(i): name for name, members in groups.items() for i in members}
        physical = numpy.concatenate([mesh.cell_data["gmsh:physical"][k] for k in blocks])
        assert [name_of_tag[dim, int(t)] for t in physical] == [group_of_owner[o] for o in owners]
    assert list(arrays.region_groups) == ["steel", "region_2"]
    assert list(arrays.curve_groups) == ["segment_1", "load", "segment_3", "clamped",
                                         "interface"]


def test_the_vtu_export_holds_the_same_mesh(scripted, tmp_path):
    arrays = scripted.mesh_arrays()
    scripted.export(tmp_path / "plate.vtu")
    mesh = meshio.read(tmp_path / "plate.vtu")
    assert numpy.array_equal(mesh.points[:, :2], arrays.nodes)
    cells = {block.type: block.data for block in mesh.cells}
    assert numpy.array_equal(cells["triangle"], arrays.triangles)
    assert numpy.array_equal(cells["quad"], arrays.quadrilaterals)


def test_the_regions_fill_the_plate_and_share_the_interface_nodes(scripted):
    arrays = scripted.mesh_arrays()
    plate, inclusion = scripted.regions
    rim = plate.holes[0][0]
    # The rim's nodes in order round the circle, from the boundary edges.
    rim_nodes = arrays.lines[arrays.line_curves == rim.index][:, 0]
    rim_area = polygon_area(arrays.nodes[rim_nodes])
    assert rim_area == pytest.approx(24 / 2 * 0.8**2 * math.sin(2 * math.pi / 24), rel=1e-12)

    areas = {region.index: 0.0 for region in scripted.regions}
    for elements, owners in ((arrays.triangles, arrays.triangle_regions),
                             (arrays.quadrilaterals, arrays.quadrilateral_regions)):
        element_areas = signed_areas(arrays.nodes, elements)
        assert (element_areas > 0).all()
        for region in areas:
            areas[region] += element_areas[owners == region].sum()
    assert areas[plate.index] == pytest.approx(polygon_area(PLATE) - rim_area, rel=1e-12)
    assert areas[inclusion.index] == pytest.approx(rim_area, rel=1e-12)

    plate_nodes = set(arrays.triangles[arrays.triangle_regions == plate.index].ravel())
    inclusion_nodes = set(arrays.quadrilaterals.ravel())
    assert plate_nodes & inclusion_nodes == set(rim_nodes)
    assert len(arrays.nodes) == len(plate_nodes | inclusion_nodes)


def test_a_model_without_meshes_has_empty_arrays_of_the_right_shapes():
    model = karvel.Model()
    model.add_circle((0, 0), 1)
    arrays = model.mesh_arrays()
    assert [a.shape for a in arrays[:7]] == [(0, 2), (0, 3), (0,), (0, 4), (0,), (0, 2), (0,)]
    assert arrays.region_groups == {} and arrays.curve_groups == {}


def test_save_and_open_give_back_the_same_model(scripted, tmp_path):
    scripted.save(tmp_path / "first.karvel")
    opened = karvel.Model.open(tmp_path / "first.karvel")
    opened.save(tmp_path / "second.karvel")
    assert (tmp_path / "second.karvel").read_bytes() == (tmp_path / "first.karvel").read_bytes()

    def summary(model):
        return ([(c.kind, c.points, c.name, c.subdivisions) for c in model.curves],
                [([c.index for c in r.curves], [[c.index for c in h] for h in r.holes], r.name,
                  r.generator, r.element_count) for r in model.regions])

    assert summary(opened) == summary(scripted)
    for mine, theirs in zip(opened.mesh_arrays(), scripted.mesh_arrays()):
        if isinstance(mine, dict):
            assert mine.keys() == theirs.keys()
            assert all(numpy.array_equal(mine[k], theirs[k]) for k in mine)
        else:
            assert numpy.array_equal(mine, theirs)


def test_a_script_builds_the_same_model_each_time(scripted, saved):
    assert saved(plate_with_an_inclusion()) == saved(scripted)
