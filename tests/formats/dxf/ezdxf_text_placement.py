#!/usr/bin/python3
"""Opens a DXF file with ezdxf and prints where ezdxf lays the baseline of every text.

Usage: ezdxf_text_placement.py file.dxf
One line per TEXT in model space and per ATTRIB of its inserts, in file order: the baseline's
start x, y and end x, y in the drawing's coordinates (a text's plane may be seen from below). ezdxf measures with its monospaced font: the height is the capitals',
a third of it lies below the baseline, and a character is as wide as it is high.
Exits 2 when the file cannot be read.
"""
import math
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment
from ezdxf.tools.fonts import MonospaceFont
from ezdxf.tools.text import TextLine, unified_alignment


def baseline(e):
    line = TextLine(e.dxf.text, MonospaceFont(e.dxf.height, e.dxf.width))
    align, p1, p2 = e.get_placement()
    p2 = p1 if p2 is None else p2
    angle = e.dxf.rotation
    location = p1
    if align in (TextEntityAlignment.FIT, TextEntityAlignment.ALIGNED):
        line.stretch(align, p1, p2)
        location = p1.lerp(p2, 0.5)
        if not p1.isclose(p2):
            angle = (p2 - p1).angle_deg
    halign, valign = unified_alignment(e)
    scale = (-1 if e.is_backward else 1, -1 if e.is_upside_down else 1)
    start, end = line.baseline_vertices(location, halign, valign, math.radians(angle), scale)
    return e.ocs().points_to_wcs([start, end])


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as error:  # noqa: BLE001 - any failure to read is the answer
        print("READ", error)
        return 2
    texts = []
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            texts.append(e)
        elif e.dxftype() == "INSERT":
            texts.extend(e.attribs)
    for e in texts:
        start, end = list(baseline(e))
        print(repr(start.x), repr(start.y), repr(end.x), repr(end.y))
    return 0


if __name__ == "__main__":
    sys.exit(main())
