"""Reads a DXF file with ezdxf, an independent reader, audits it, and prints
its model-space entities as JSON:

  {"errors": [audit errors], "entities": [{"type", "layer", ...}, ...]}

with "pts" for LINE and LWPOLYLINE (and "closed"), "center" and "radius" for
CIRCLE and ARC (and "start", "end" in degrees), "degree", "pts" and "knots"
for SPLINE.

Usage: dxf_readback.py FILE
"""

import json
import sys

import ezdxf


def xy(v):
    return [v[0], v[1]]


def describe(e):
    kind = e.dxftype()
    item = {"type": kind, "layer": e.dxf.layer}
    if kind == "LINE":
        item["pts"] = [xy(e.dxf.start), xy(e.dxf.end)]
    elif kind == "LWPOLYLINE":
        item["pts"] = [xy(p) for p in e.get_points("xy")]
        item["closed"] = e.closed
    elif kind in ("CIRCLE", "ARC"):
        item["center"] = xy(e.dxf.center)
        item["radius"] = e.dxf.radius
        if kind == "ARC":
            item["start"] = e.dxf.start_angle
            item["end"] = e.dxf.end_angle
    elif kind == "SPLINE":
        item["degree"] = e.dxf.degree
        item["pts"] = [xy(p) for p in e.control_points]
        item["knots"] = list(e.knots)
    return item


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print(json.dumps({"errors": [str(err.message) for err in auditor.errors],
                      "entities": [describe(e) for e in doc.modelspace()]}))


if __name__ == "__main__":
    main(sys.argv[1])
