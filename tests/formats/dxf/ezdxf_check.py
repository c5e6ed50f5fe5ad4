#!/usr/bin/python3
"""Opens a DXF file with ezdxf, audits it and lists its model-space entities.

Usage: ezdxf_check.py file.dxf
Prints "AUDIT <errors>", "UNITS <$INSUNITS or -1>", "LAYEROFF <name>" for every layer switched off,
"LAYERLOCKED <name>" and "LAYERFROZEN <name>" for every layer locked or frozen, and then one line per entity: kind, layer and its defining numbers, each followed by a line
"PEN <thickness> <lineweight> <start width> <end width>" (widths of polylines, 0 for the rest).
Exits 2 when the file cannot be read.
"""
import sys

import ezdxf


def numbers(e):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        return [d.start.x, d.start.y, d.end.x, d.end.y]
    if t in ("CIRCLE", "ARC"):
        out = [d.center.x, d.center.y, d.radius]
        if t == "ARC":
            out += [d.start_angle, d.end_angle]
        return out
    if t == "POINT":
        return [d.location.x, d.location.y]
    if t == "POLYLINE":
        points = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        # A closed polyline ends where it starts, whether its flag or its last vertex says so.
        if e.is_closed and points and points[-1] != points[0]:
            points.append(points[0])
        return [c for p in points for c in p]
    return []


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as error:  # noqa: BLE001 - any failure to read is the answer
        print("READ", error)
        return 2
    auditor = doc.audit()
    print("AUDIT", len(auditor.errors))
    print("UNITS", doc.header.get("$INSUNITS", -1))
    for layer in doc.layers:
        if layer.is_off():
            print("LAYEROFF", layer.dxf.name)
        if layer.is_locked():
            print("LAYERLOCKED", layer.dxf.name)
        if layer.is_frozen():
            print("LAYERFROZEN", layer.dxf.name)
    for e in doc.modelspace():
        print(e.dxftype(), e.dxf.layer, " ".join(repr(float(v)) for v in numbers(e)))
        widths = (0.0, 0.0)
        if e.dxftype() == "POLYLINE":
            widths = (e.dxf.get("default_start_width", 0.0), e.dxf.get("default_end_width", 0.0))
        print("PEN", repr(float(e.dxf.get("thickness", 0.0))), e.dxf.get("lineweight", -1),
              *(repr(float(w)) for w in widths))
    return 0


if __name__ == "__main__":
    sys.exit(main())
