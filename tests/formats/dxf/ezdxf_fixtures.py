#!/usr/bin/python3
"""Writes the DXF fixtures of tests/data/dxf that ezdxf makes, and prints where ezdxf places the
points the tests compare with (kept in the tests as numbers).

Usage: ezdxf_fixtures.py folder
"""
import math
import sys

import ezdxf


def ellipses(out):
    # Partial ellipses seen from below; printed: ezdxf's points at nine parameters of each.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    msp = doc.modelspace()
    a = msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                         dxfattribs={"extrusion": (0, 0, -1)})
    b = msp.add_ellipse((30, 5), major_axis=(6, 8), ratio=0.4, start_param=0.3, end_param=2.5,
                         dxfattribs={"extrusion": (0, 0, -1)})
    doc.saveas(out + "/ellipse_below.dxf")
    for e in (a, b):
        s, t = e.dxf.start_param, e.dxf.end_param
        ps = [s + (t - s) * i / 8 for i in range(9)]
        print([(round(v.x, 9), round(v.y, 9)) for v in e.vertices(ps)])


def dimensions(out):
    # Four dimensions ezdxf draws into blocks of their own, numbers as MTEXT with two decimals.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    doc.dimstyles.get("Standard").dxf.dimdec = 2
    doc.dimstyles.get("Standard").dxf.dimtxt = 100
    doc.dimstyles.get("Standard").dxf.dimasz = 100
    doc.dimstyles.get("Standard").dxf.dimdsep = ord(".")
    msp = doc.modelspace()
    msp.add_linear_dim(base=(2000, 1000), p1=(0, 0), p2=(4000, 0)).render()
    msp.add_aligned_dim(p1=(0, 3000), p2=(3000, 5000), distance=500).render()
    msp.add_radius_dim(center=(8000, 0), radius=1000, angle=45).render()
    msp.add_diameter_dim(center=(8000, 4000), radius=1000, angle=30).render()
    doc.saveas(out + "/dimensions.dxf")


def others(out):
    # A layer of dashes in a LibreCAD-like R2007 file: the entities name their line type ByLayer and
    # their layer in another case; a block's line ByBlock, inserted with a dashed line type.
    doc = ezdxf.new("R2007", setup=["linetypes"])
    doc.units = ezdxf.units.MM
    doc.layers.add("Dashed", linetype="dashed")
    blk = doc.blocks.new("Part")
    blk.add_line((0, 0), (10, 0), dxfattribs={"linetype": "ByBlock"})
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Dashed", "linetype": "ByLayer"})
    msp.add_line((0, 10), (100, 10), dxfattribs={"layer": "DASHED"})
    msp.add_blockref("PART", (0, 20), dxfattribs={"layer": "0", "linetype": "Dashed"})
    msp.add_line((0, 30), (100, 30), dxfattribs={"layer": "0", "linetype": "ByLayer"})
    doc.saveas(out + "/bylayer_linetype.dxf")

    # Arcs and circles of a block placed mirrored: by a negative scale, seen from below, and nested.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    blk = doc.blocks.new("R", base_point=(0, 0))
    blk.add_arc((5, 2), 3, 10, 100)
    blk.add_circle((-4, 1), 2)
    nest = doc.blocks.new("N")
    nest.add_blockref("R", (0, 0), dxfattribs={"xscale": -1})
    msp = doc.modelspace()
    msp.add_blockref("R", (20, 0), dxfattribs={"xscale": -1, "rotation": 30})
    msp.add_blockref("R", (40, 0), dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_blockref("N", (60, 0), dxfattribs={"yscale": 2, "xscale": 2})
    doc.saveas(out + "/mirrored_arcs.dxf")
    doc = ezdxf.readfile(out + "/mirrored_arcs.dxf")

    def walk(e):
        for v in e.virtual_entities():
            if v.dxftype() == "INSERT":
                yield from walk(v)
            else:
                yield v
    for ins in doc.modelspace():
        for v in walk(ins):
            ocs = v.ocs()
            c = ocs.to_wcs(v.dxf.center)
            if v.dxftype() == "ARC":
                s, t = v.start_point, v.end_point  # WCS
                print("ARC", ins.dxf.name, *(round(x, 9) for x in (c.x, c.y, v.dxf.radius, s.x, s.y, t.x, t.y)))
            else:
                print("CIRCLE", ins.dxf.name, *(round(x, 9) for x in (c.x, c.y, v.dxf.radius)))

    # Two lines, and the file breaks off before its end.
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_line((0, 5), (10, 5))
    doc.saveas(out + "/no_eof.dxf")
    text = open(out + "/no_eof.dxf").read()
    assert text.rstrip().endswith("0\nEOF")
    # Everything up to the final group 0 EOF, its code's padding blanks included.
    open(out + "/no_eof.dxf", "w").write(text[: text.rstrip().rfind("0\nEOF")].rstrip(" "))


def main():
    out = sys.argv[1]
    ellipses(out)
    dimensions(out)
    others(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
