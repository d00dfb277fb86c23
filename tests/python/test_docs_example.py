"""The example of docs/python.md, run as a reader would run it: it writes five
meshes that meshio reads, and prints their element counts."""

import os
import pathlib
import re
import subprocess
import sys

import meshio

DOCS = pathlib.Path(__file__).resolve().parents[2] / "docs" / "python.md"


def documented_example():
    """The first Python code block of the page."""
    text = DOCS.read_text(encoding="utf-8")
    return re.search(r"```python\n(.*?)```\n", text, re.DOTALL).group(1)


def test_the_documented_example_writes_five_meshes_and_prints_their_sizes(tmp_path):
    script = tmp_path / "example.py"
    script.write_text(documented_example(), encoding="utf-8")
    run = subprocess.run([sys.executable, script.name], cwd=tmp_path, capture_output=True,
                         text=True, env=os.environ, check=True)
    printed = re.findall(r"^(\S+\.msh): (\d+) triangles, (\d+) nodes$", run.stdout, re.MULTILINE)
    assert len(printed) == 5 == len(run.stdout.splitlines())
    assert sorted(p.name for p in tmp_path.glob("*.msh")) == sorted(p for p, _, _ in printed)
    for path, triangles, nodes in printed:
        mesh = meshio.read(tmp_path / path)
        assert (len(mesh.cells_dict["triangle"]), len(mesh.points)) == (int(triangles), int(nodes))
        assert set(mesh.field_data) == {"clamped", "load", "hole", "plate", "segment_1",
                                        "segment_3"}
