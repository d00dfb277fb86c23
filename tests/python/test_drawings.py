"""DXF drawings in and out of a scripted model, against ezdxf as the independent side."""

import math
import warnings

import ezdxf
import pytest

import karvel


def write_drawing(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (4, 0), dxfattribs={"layer": "bottom"})
    msp.add_circle((2, 2), 0.5)
    msp.add_arc((2, 2), 1.5, 0, 90)
    msp.add_text("label")
    doc.saveas(path)


def test_an_imported_drawing_gives_its_curves_named_by_layer_and_tells_what_it_skipped(tmp_path):
    path = tmp_path / "drawing.dxf"
    write_drawing(path)
    model = karvel.Model()
    with pytest.warns(UserWarning, match="skipped: 1 TEXT"):
        curves = model.import_dxf(path)
    assert len(curves) == 3 and set(model.curves) == set(curves)
    assert sorted(c.name for c in curves if c.name) == ["bottom"]
    lengths = sorted(c.length for c in curves)
    assert lengths == pytest.approx(sorted([4.0, math.pi, 0.75 * math.pi]), rel=1e-12)


def test_export_drawing_reads_back_in_ezdxf_with_the_same_geometry(tmp_path):
    model = karvel.Model()
    model.add_line((0, 0), (3, 4))
    model.add_circle((1, 1), 2.0)
    path = tmp_path / "out.dxf"
    model.export_drawing(path)
    msp = ezdxf.readfile(path).modelspace()
    (line,) = msp.query("LINE")
    assert (line.dxf.start.x, line.dxf.start.y, line.dxf.end.x, line.dxf.end.y) == (0, 0, 3, 4)
    (circle,) = msp.query("CIRCLE")
    assert (circle.dxf.center.x, circle.dxf.center.y, circle.dxf.radius) == (1, 1, 2.0)


def test_a_damaged_drawing_raises_and_adds_nothing(tmp_path):
    path = tmp_path / "damaged.dxf"
    path.write_text("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n")
    model = karvel.Model()
    model.add_line((0, 0), (1, 0))
    with pytest.raises(karvel.Error, match="Cannot import the drawing"):
        model.import_dxf(path)
    assert len(model.curves) == 1
