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


def arrays_and_faces(out):
    # A 2 x 2 array of a circle turned 30 degrees; printed: ezdxf's centres of the four copies.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    doc.blocks.new("C").add_circle((0, 0), 2)
    msp = doc.modelspace()
    msp.add_blockref("C", (0, 0), dxfattribs={"rotation": 30}).grid(size=(2, 2), spacing=(20, 30))
    doc.saveas(out + "/minsert_turned.dxf")
    for ins in ezdxf.readfile(out + "/minsert_turned.dxf").modelspace():
        for one in ins.multi_insert():
            for v in one.virtual_entities():
                print("MINSERT", round(v.dxf.center.x, 9), round(v.dxf.center.y, 9))

    # 3D faces: a quad off the ground, a triangle (its last corner repeated), a quad whose first
    # and third edges are invisible, and one with every edge invisible. Printed: the edges ezdxf
    # draws, in plan.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    msp = doc.modelspace()
    msp.add_3dface([(0, 0, 0), (10, 0, 5), (10, 10, 5), (0, 10, 0)])
    msp.add_3dface([(20, 0, 1), (30, 0, 1), (25, 8, 3), (25, 8, 3)])
    msp.add_3dface([(40, 0, 0), (50, 0, 0), (50, 10, 0), (40, 10, 0)], dxfattribs={"invisible": 1 | 4})
    msp.add_3dface([(60, 0, 0), (70, 0, 0), (70, 10, 0), (60, 10, 0)], dxfattribs={"invisible": 15})
    doc.saveas(out + "/faces3d.dxf")
    for face in ezdxf.readfile(out + "/faces3d.dxf").modelspace():
        d = face.dxf
        points = [d.vtx0, d.vtx1, d.vtx2, d.vtx3, d.vtx0]
        shown = face.get_edges_visibility()
        print("FACE", all(shown), " ".join("%g %g %g %g" % (a.x, a.y, b.x, b.y)
                                             for a, b, v in zip(points, points[1:], shown) if v))


def colours_and_widths(out):
    # True colours on a layer and on entities (over a colour number too), a locked layer, widths
    # that taper along an LWPOLYLINE, a POLYLINE's vertex widths, and a TRACE. True colours need
    # R2004 at least.
    doc = ezdxf.new("R2018")
    doc.units = ezdxf.units.MM
    warm = doc.layers.add("Warm")
    warm.rgb = (200, 100, 50)
    doc.layers.add("Fixed").lock()
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Warm"})
    msp.add_line((0, 5), (10, 5), dxfattribs={"true_color": ezdxf.rgb2int((10, 200, 30))})
    msp.add_line((0, 10), (10, 10), dxfattribs={"color": 1, "true_color": ezdxf.rgb2int((0, 0, 160))})
    msp.add_line((0, 15), (10, 15), dxfattribs={"layer": "Fixed"})
    msp.add_lwpolyline([(0, 20, 1, 3, 0), (10, 20, 0.5, 0.5, 0), (20, 20, 0, 0, 0)], format="xyseb")
    msp.add_polyline2d([(0, 30, 0.5, 1.5), (10, 30, 4, 4), (20, 30)], format="xyse")
    msp.add_trace([(0, 40), (10, 40), (0, 45), (10, 45)])
    doc.saveas(out + "/colours_widths.dxf")
    for e in ezdxf.readfile(out + "/colours_widths.dxf").modelspace():
        if e.dxftype() == "LWPOLYLINE":
            print("LWPOLYLINE widths", [(round(s, 9), round(t, 9)) for _, _, s, t, _ in e.get_points("xyseb")])
        elif e.dxftype() == "POLYLINE":
            print("POLYLINE widths", [(v.dxf.start_width, v.dxf.end_width) for v in e.vertices])


def planes(out):
    # An LWPOLYLINE with a bulge seen from below in a block inserted turned; a circle and an arc
    # on tilted planes; an INSERT before its block (ENTITIES moved before BLOCKS) and one of a
    # block the file does not hold. Printed: ezdxf's arc of the polyline, and points of the
    # circle and the arc in plan.
    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    blk = doc.blocks.new("P")
    blk.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 5, 0, 0, 0)], format="xyseb",
                       dxfattribs={"extrusion": (0, 0, -1)})
    msp = doc.modelspace()
    msp.add_blockref("P", (50, 50), dxfattribs={"rotation": 30})
    msp.add_circle((10, 5, 2), 4, dxfattribs={"extrusion": (0, 0.6, 0.8)})
    msp.add_arc((-5, 20, 0), 6, 20, 160, dxfattribs={"extrusion": (0.5, 0, 0.8)})
    doc.saveas(out + "/planes.dxf")
    doc = ezdxf.readfile(out + "/planes.dxf")
    for e in list(doc.modelspace()):
        if e.dxftype() == "INSERT":
            for poly in e.virtual_entities():
                for part in poly.virtual_entities():
                    if part.dxftype() == "ARC":
                        c = part.ocs().to_wcs(part.dxf.center)
                        s, t = part.start_point, part.end_point
                        print("BLOCKARC", *(round(x, 9) for x in (c.x, c.y, part.dxf.radius, s.x, s.y, t.x, t.y)))
        else:
            ellipse = e.to_ellipse(replace=False)
            a, b = ellipse.dxf.start_param, ellipse.dxf.end_param
            if b < a:
                b += 2 * math.pi
            ps = [a + (b - a) * i / 8 for i in range(9)]
            print(e.dxftype(), [(round(v.x, 9), round(v.y, 9)) for v in ellipse.vertices(ps)])

    doc = ezdxf.new("R2000")
    doc.units = ezdxf.units.MM
    doc.blocks.new("L", base_point=(1, 1)).add_line((1, 1), (4, 1))
    msp = doc.modelspace()
    msp.add_blockref("L", (10, 0))
    msp.add_blockref("GONE", (20, 0))
    msp.add_line((0, 5), (3, 5))
    doc.saveas(out + "/late_block.dxf")
    text = open(out + "/late_block.dxf").read()
    blocks_at = text.index("  0\nSECTION\n  2\nBLOCKS\n")
    entities_at = text.index("  0\nSECTION\n  2\nENTITIES\n")
    entities_end = text.index("  0\nENDSEC\n", entities_at) + len("  0\nENDSEC\n")
    entities = text[entities_at:entities_end]
    text = text[:entities_at] + text[entities_end:]
    open(out + "/late_block.dxf", "w").write(text[:blocks_at] + entities + text[blocks_at:])
    for e in ezdxf.readfile(out + "/late_block.dxf").modelspace():
        if e.dxftype() == "INSERT" and e.block():
            for v in e.virtual_entities():
                print("LATE", v.dxf.start.x, v.dxf.start.y, v.dxf.end.x, v.dxf.end.y)


def main():
    out = sys.argv[1]
    ellipses(out)
    dimensions(out)
    others(out)
    arrays_and_faces(out)
    colours_and_widths(out)
    planes(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
