#!/usr/bin/python3
"""Writes a DXF file with ezdxf holding entities seen from below (extrusion 0, 0, -1) and prints
where ezdxf places their points in world coordinates.

Usage: ezdxf_mirrored.py file.dxf
The file holds a block B of one line from (5, 5) to (6, 5) with base point (5, 5), an INSERT of it
at (10, 0) turned 90 degrees, and an LWPOLYLINE of a half circle from (0, 0) to (10, 0) (bulge 1)
and a line to (10, 10); both with the extrusion (0, 0, -1). Printed: "LINE" and the start and end
of the line the INSERT makes, "LWPOLYLINE" and its vertices, "BOW" and the point halfway along its
arc. Exits 2 when ezdxf cannot write or read the file.
"""
import sys

import ezdxf
from ezdxf import path


def main():
    name = sys.argv[1]
    try:
        doc = ezdxf.new("R2000")
        doc.units = ezdxf.units.MM
        block = doc.blocks.new("B", base_point=(5, 5))
        block.add_line((5, 5), (6, 5))
        space = doc.modelspace()
        space.add_blockref("B", (10, 0), dxfattribs={"rotation": 90, "extrusion": (0, 0, -1)})
        space.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, 0), (10, 10, 0, 0, 0)], format="xyseb",
                             dxfattribs={"extrusion": (0, 0, -1)})
        doc.saveas(name)
        doc = ezdxf.readfile(name)
    except Exception as error:  # noqa: BLE001 - any failure is the answer
        print("WRITE", error)
        return 2
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            for part in e.virtual_entities():
                if part.dxftype() == "LINE":
                    s, t = part.dxf.start, part.dxf.end
                    print("LINE", repr(s.x), repr(s.y), repr(t.x), repr(t.y))
        elif e.dxftype() == "LWPOLYLINE":
            print("LWPOLYLINE", " ".join(repr(c) for v in e.vertices_in_wcs() for c in (v.x, v.y)))
            # The lowest point of the outline, the bow's farthest from its chord.
            low = min(path.make_path(e).flattening(0.001), key=lambda v: v.y)
            print("BOW", repr(low.x), repr(low.y))
    return 0


if __name__ == "__main__":
    sys.exit(main())
