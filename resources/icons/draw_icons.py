#!/usr/bin/env python3
"""Draws the program's tool-box and tool-bar pictures as SVG files in this folder.

Every picture is line art on a 24 x 24 grid in one style: dark ink for the geometry a tool
makes, grey dashes for construction, red dots for the points the user locates, blue for
fills and selection, copper for board features, green dashes for clip paths. Files are named
by the bitmap id the tool tables give (tool-bar pictures by their command id). Run it again
after changing a drawing; the SVG files are the resources.
"""
import math
import os

INK = "#1f2d3d"
CONS = "#8a9399"
PT = "#d0021b"
BLUE = "#2f7bd1"
FILLC = "#a9cdf2"
COPPER = "#c46a1b"
COPPERF = "#f0b27a"
GREEN = "#1e8a4c"
RED = "#d0021b"
PAPER = "#ffffff"
W = 1.6


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def line(x1, y1, x2, y2, c=INK, w=W, dash=False):
    d = ' stroke-dasharray="2,1.6"' if dash else ""
    return f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{c}" stroke-width="{f(w)}"{d}/>'


def cons(x1, y1, x2, y2):
    return line(x1, y1, x2, y2, CONS, 1.1, True)


def poly(pts, closed=False, c=INK, w=W, fill="none", dash=False):
    tag = "polygon" if closed else "polyline"
    d = ' stroke-dasharray="2,1.6"' if dash else ""
    p = " ".join(f"{f(x)},{f(y)}" for x, y in pts)
    return f'<{tag} points="{p}" fill="{fill}" stroke="{c}" stroke-width="{f(w)}"{d}/>'


def circle(cx, cy, r, c=INK, w=W, fill="none", dash=False):
    d = ' stroke-dasharray="2,1.6"' if dash else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}" stroke="{c}" stroke-width="{f(w)}"{d}/>'


def ellipse(cx, cy, rx, ry, c=INK, w=W, fill="none", dash=False, rot=0):
    d = ' stroke-dasharray="2,1.6"' if dash else ""
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}" stroke="{c}" stroke-width="{f(w)}"{d}{t}/>'


def rect(x, y, w_, h, c=INK, w=W, fill="none", dash=False, r=0, rot=0):
    d = ' stroke-dasharray="2,1.6"' if dash else ""
    rr = f' rx="{f(r)}" ry="{f(r)}"' if r else ""
    t = f' transform="rotate({f(rot)} {f(x + w_ / 2)} {f(y + h / 2)})"' if rot else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w_)}" height="{f(h)}"{rr} fill="{fill}" stroke="{c}" stroke-width="{f(w)}"{d}{t}/>'


def path(d, c=INK, w=W, fill="none", dash=False):
    ds = ' stroke-dasharray="2,1.6"' if dash else ""
    return f'<path d="{d}" fill="{fill}" stroke="{c}" stroke-width="{f(w)}"{ds}/>'


def dot(x, y, c=PT, r=1.5):
    return f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{c}" stroke="none"/>'


def centre(x, y):
    return line(x - 2, y, x + 2, y, PT, 1.1) + line(x, y - 2, x, y + 2, PT, 1.1)


def xmark(x, y, c=PT, s=2.2):
    return line(x - s, y - s, x + s, y + s, c, 1.5) + line(x - s, y + s, x + s, y - s, c, 1.5)


def text(x, y, s, size=7, c=INK, bold=True, anchor="middle"):
    wgt = "bold" if bold else "normal"
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="DejaVu Sans, Arial, sans-serif" font-size="{f(size)}" '
            f'font-weight="{wgt}" fill="{c}" text-anchor="{anchor}">{s}</text>')


def arcpath(cx, cy, r, a0, a1, c=INK, w=W, dash=False):
    """Arc from a0 to a1 degrees, anticlockwise as seen (y up)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1))
    sweep = (a1 - a0) % 360
    large = 1 if sweep > 180 else 0
    return path(f"M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 {large} 0 {f(x1)},{f(y1)}", c, w, dash=dash)


def on(cx, cy, r, a):
    return cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))


def arrowhead(x, y, ang, c=INK, s=3.2):
    """A filled head at (x, y) pointing along ang degrees (y up)."""
    a = math.radians(ang)
    bx, by = x - s * math.cos(a), y + s * math.sin(a)
    px, py = -math.sin(a) * s * 0.55, -math.cos(a) * s * 0.55
    return poly([(x, y), (bx + px, by + py), (bx - px, by - py)], True, c, 0.6, fill=c)


def arrow(x1, y1, x2, y2, c=INK, w=W):
    ang = math.degrees(math.atan2(y1 - y2, x2 - x1))
    return line(x1, y1, x2, y2, c, w) + arrowhead(x2, y2, ang, c)


def dbl_arrow(x1, y1, x2, y2, c=INK, w=1.2):
    ang = math.degrees(math.atan2(y1 - y2, x2 - x1))
    return line(x1, y1, x2, y2, c, w) + arrowhead(x2, y2, ang, c, 2.6) + arrowhead(x1, y1, ang + 180, c, 2.6)


def radius_label(x, y):
    return text(x, y, "R", 6.5, BLUE)


def pointer(x=4, y=3, s=1.0, c=INK, fill=PAPER):
    pts = [(0, 0), (0, 14), (3.6, 10.6), (6.2, 16), (8.4, 15), (5.8, 9.8), (10.4, 9.6)]
    return poly([(x + px * s, y + py * s) for px, py in pts], True, c, 1.2, fill=fill)


def magnifier(inner="", cx=10, cy=10, r=6.2):
    return (circle(cx, cy, r, INK, 1.8, fill=PAPER) + inner +
            line(cx + r * 0.72, cy + r * 0.72, 21, 21, INK, 3.2))


def padlock(x=14, y=13):
    return (path(f"M{f(x + 1.8)},{f(y + 3)} v-2 a2.7,2.7 0 0 1 5.4,0 v2", INK, 1.4) +
            rect(x, y + 3, 9, 7, INK, 1.2, fill="#f2c94c", r=1))


def page(x=5, y=3, w_=14, h=18, fold=4, fill=PAPER, c=INK):
    return poly([(x, y), (x + w_ - fold, y), (x + w_, y + fold), (x + w_, y + h), (x, y + h)], True, c, 1.3, fill=fill) + \
        poly([(x + w_ - fold, y), (x + w_ - fold, y + fold), (x + w_, y + fold)], False, c, 1.0)


def hexagon(cx=12, cy=12, r=8, rot=0):
    return [on(cx, cy, r, rot + 60 * k) for k in range(6)]


def star(cx=12, cy=12.5, r1=9.5, r2=4, n=5):
    pts = []
    for k in range(2 * n):
        r = r1 if k % 2 == 0 else r2
        pts.append(on(cx, cy, r, 90 + k * 180 / n))
    return pts


def redx(x=17, y=17):
    return circle(x, y, 4.6, RED, 1.0, fill=PAPER) + line(x - 2.3, y - 2.3, x + 2.3, y + 2.3, RED, 1.8) + \
        line(x - 2.3, y + 2.3, x + 2.3, y - 2.3, RED, 1.8)


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
            'stroke-linecap="round" stroke-linejoin="round">' + body + "</svg>\n")


ICONS = {}


def icon(*ids):
    def register(fn):
        for i in ids:
            ICONS[i] = fn
        return fn
    return register


# --- Blank and empty buttons: nothing drawn -------------------------------------------------
@icon(4132)
def blank():
    return ""


# --- Selection ------------------------------------------------------------------------------
@icon(6021)
def select():
    return pointer(7, 3, 1.1)


@icon(6022)
def select_lasso():
    return path("M6,8 C3,3 14,1 18,4 C22,7 20,13 14,13 C10,13 8,11 10,9", BLUE, 1.3, dash=True) + pointer(11, 10, 0.75)


@icon(6023)
def select_clip():
    return poly([(3, 5), (13, 3), (19, 8), (15, 13), (5, 12)], True, GREEN, 1.3, dash=True) + pointer(11, 10, 0.75)


@icon(6024)
def select_char_frame():
    return rect(2.5, 2.5, 13, 14, BLUE, 1.1, dash=True) + text(9, 14, "A", 12) + pointer(13, 10, 0.72)


# --- Lines ----------------------------------------------------------------------------------
@icon(6041)
def line_single():
    return line(4, 19, 20, 5) + dot(4, 19) + dot(20, 5)


@icon(6042)
def line_series():
    return poly([(3, 19), (8, 7), (15, 16), (21, 4)]) + "".join(dot(x, y) for x, y in [(3, 19), (8, 7), (15, 16), (21, 4)])


@icon(6043)
def line_angle_length():
    return cons(4, 19, 21, 19) + arcpath(4, 19, 8, 0, 45, BLUE, 1.1) + line(4, 19, 18, 5) + dot(4, 19) + \
        line(16.2, 3.2, 19.8, 6.8, BLUE, 1.1)


@icon(6044)
def line_angle_to_line():
    return line(2, 18, 22, 14, INK, 1.3) + arcpath(9, 16.6, 6, -11, 50, BLUE, 1.1) + line(9, 16.6, 17, 5) + dot(9, 16.6)


@icon(6045)
def line_divide_angle():
    return poly([(21, 4), (4, 19), (22, 19)], False, INK, 1.3) + line(4, 19, 21, 12, INK, W) + \
        cons(4, 19, 20, 8) + cons(4, 19, 21, 16) + dot(4, 19)


@icon(6046)
def line_chamfer():
    return poly([(4, 4), (4, 12)]) + poly([(12, 20), (20, 20)]) + cons(4, 12, 4, 20) + cons(4, 20, 12, 20) + \
        line(4, 12, 12, 20, BLUE, 2.0) + dot(4, 12) + dot(12, 20)


def base_circle(cx=9, cy=13, r=6.5):
    return circle(cx, cy, r, INK, 1.4)


@icon(6047)
def tangent_from_point():
    t = on(9, 13, 6.5, 60)
    return base_circle() + line(21, 3, t[0] - (21 - t[0]) * 0.4, t[1] - (3 - t[1]) * 0.4) + dot(21, 3)


@icon(6048)
def tangent_on_circle():
    t = on(9, 13, 6.5, 45)
    return base_circle() + line(t[0] - 6, t[1] - 6, t[0] + 7, t[1] + 7) + dot(*t)


@icon(6049)
def tangent_two_circles():
    return circle(7, 15, 4.5, INK, 1.4) + circle(17, 10, 3, INK, 1.4) + line(2, 9.6, 22, 5.3)


@icon(6050)
def tangent_angle_length():
    t = on(9, 14, 6, 90)
    return circle(9, 14, 6, INK, 1.4) + line(t[0], t[1], 21, t[1]) + dot(*t) + arcpath(21, t[1], 5, 180, 230, BLUE, 1.1)


@icon(6051)
def normal_from_point():
    return base_circle() + line(21, 3, 9, 13) + dot(21, 3) + centre(9, 13)


@icon(6052)
def normal_from_point_on():
    return line(2, 19, 22, 19, INK, 1.4) + line(11, 19, 11, 4) + dot(11, 19) + poly([(11, 15.5), (14.5, 15.5), (14.5, 19)], False, BLUE, 1.0)


@icon(6053)
def normal_angle_length():
    p = on(9, 14, 6, 45)
    q = on(9, 14, 15, 45)
    return circle(9, 14, 6, INK, 1.4) + line(p[0], p[1], q[0], q[1]) + dot(*p) + cons(9, 14, p[0], p[1]) + \
        line(q[0] - 1.6, q[1] - 1.6, q[0] + 1.6, q[1] + 1.6, BLUE, 1.1)


@icon(6054)
def single_point():
    return circle(12, 12, 5, CONS, 1.0, dash=True) + line(12, 3, 12, 21, CONS, 1.0) + line(3, 12, 21, 12, CONS, 1.0) + dot(12, 12, PT, 2.4)


# --- Circles --------------------------------------------------------------------------------
def C(extra, cx=12, cy=12, r=8):
    return circle(cx, cy, r) + extra


@icon(6061)
def circle_centre_point():
    p = on(12, 12, 8, 30)
    return C(cons(12, 12, *p) + centre(12, 12) + dot(*p))


@icon(6062)
def circle_centre_radius():
    p = on(12, 12, 8, 30)
    return C(line(12, 12, *p, BLUE, 1.1) + centre(12, 12) + radius_label(13.5, 19))


@icon(6063)
def circle_diameter():
    a, b = on(12, 12, 8, 150), on(12, 12, 8, 330)
    return C(cons(*a, *b) + dot(*a) + dot(*b))


@icon(6064)
def circle_two_points_centre():
    a, b = on(12, 12, 8, 160), on(12, 12, 8, 40)
    return C(dot(*a) + dot(*b) + centre(12, 12) + cons(12, 12, *b))


@icon(6065)
def circle_radius_two_points():
    a, b = on(12, 12, 8, 160), on(12, 12, 8, 40)
    return C(dot(*a) + dot(*b) + radius_label(12, 16))


@icon(6066)
def circle_three_points():
    return C("".join(dot(*on(12, 12, 8, a)) for a in (100, 220, 340)))


@icon(6067)
def circle_tan_line_centre():
    return circle(12, 11, 7) + line(2, 18, 22, 18, INK, 1.3) + dot(12, 18) + centre(12, 11)


@icon(6068)
def circle_radius_tan_line():
    return circle(12, 11, 7) + line(2, 18, 22, 18, INK, 1.3) + dot(12, 18) + radius_label(12, 13.5)


def vee():
    return line(2, 4, 12, 21, INK, 1.3) + line(22, 4, 12, 21, INK, 1.3)


@icon(6069)
def circle_tan_two_centre():
    return vee() + circle(12, 10.5, 5.2) + centre(12, 10.5)


@icon(6070)
def circle_radius_tan_two():
    return vee() + circle(12, 10.5, 5.2) + radius_label(12, 13)


@icon(6071)
def circle_tan_three():
    return poly([(2, 20), (12, 2.5), (22, 20)], True, INK, 1.3) + circle(12, 14.2, 5.6)


@icon(6072)
def circle_tan_line_point_centre():
    return line(2, 19, 22, 19, INK, 1.3) + circle(12, 12, 7) + dot(*on(12, 12, 7, 120)) + centre(12, 12)


@icon(6073)
def circle_radius_tan_line_point():
    return line(2, 19, 22, 19, INK, 1.3) + circle(12, 12, 7) + dot(*on(12, 12, 7, 120)) + radius_label(12, 14.5)


@icon(6074)
def circle_between_lines():
    return line(2, 4, 22, 4, INK, 1.3) + line(2, 20, 22, 20, INK, 1.3) + circle(12, 12, 8) + dot(12, 4) + dot(12, 20)


# --- Arcs -----------------------------------------------------------------------------------
def A(extra, cx=12, cy=14, r=8, a0=0, a1=180):
    return arcpath(cx, cy, r, a0, a1) + extra


@icon(6081)
def arc_centre_start_end():
    s, e = on(12, 15, 8, 10), on(12, 15, 8, 150)
    return A(cons(12, 15, *s) + cons(12, 15, *e) + centre(12, 15) + dot(*s) + dot(*e), 12, 15, 8, 10, 150)


@icon(6082)
def arc_angle_centre_point():
    s = on(12, 16, 8, 0)
    return A(cons(12, 16, *s) + cons(12, 16, *on(12, 16, 8, 120)) + arcpath(12, 16, 3, 0, 120, BLUE, 1.1) +
             centre(12, 16) + dot(*s), 12, 16, 8, 0, 120)


@icon(6083)
def arc_semicircle():
    return A(cons(3, 16, 21, 16) + dot(3, 16) + dot(21, 16), 12, 16, 9, 0, 180)


@icon(6084)
def arc_two_points_centre():
    s, e = on(12, 16, 8, 20), on(12, 16, 8, 160)
    return A(dot(*s) + dot(*e) + centre(12, 16) + cons(12, 16, *s), 12, 16, 8, 20, 160)


@icon(6085)
def arc_radius_two_points():
    s, e = on(12, 16, 8, 20), on(12, 16, 8, 160)
    return A(dot(*s) + dot(*e) + radius_label(12, 18), 12, 16, 8, 20, 160)


@icon(6086)
def arc_three_points():
    return A("".join(dot(*on(12, 16, 8, a)) for a in (15, 90, 165)), 12, 16, 8, 15, 165)


@icon(6087)
def arc_tan_line_centre():
    return line(2, 19, 22, 19, INK, 1.3) + arcpath(12, 12, 7, 180, 360 + 40) + dot(12, 19) + centre(12, 12)


@icon(6088)
def arc_radius_tan_line():
    return line(2, 19, 22, 19, INK, 1.3) + arcpath(12, 12, 7, 200, 360) + dot(12, 19) + radius_label(12, 12)


@icon(6089)
def arc_tan_two_centre():
    return vee() + arcpath(12, 10.5, 5.2, 200, 340) + arcpath(12, 10.5, 5.2, 340, 380, CONS, 1.0, True) + centre(12, 10.5)


@icon(6090)
def arc_radius_tan_two():
    return vee() + arcpath(12, 10.5, 5.2, 200, 340) + radius_label(12, 10)


@icon(6091)
def arc_tan_three():
    return poly([(2, 20), (12, 2.5), (22, 20)], True, INK, 1.3) + arcpath(12, 14.2, 5.6, 150, 390)


@icon(6092)
def arc_tan_line_point_centre():
    return line(2, 19, 22, 19, INK, 1.3) + arcpath(12, 12, 7, 120, 270) + dot(*on(12, 12, 7, 120)) + centre(12, 12)


@icon(6093)
def arc_radius_tan_line_point():
    return line(2, 19, 22, 19, INK, 1.3) + arcpath(12, 12, 7, 120, 270) + dot(*on(12, 12, 7, 120)) + radius_label(13, 13)


@icon(6094)
def arc_between_lines():
    return line(2, 4, 22, 4, INK, 1.3) + line(2, 20, 22, 20, INK, 1.3) + arcpath(12, 12, 8, 90, 270) + dot(12, 4) + dot(12, 20)


@icon(6095)
def arc_fillet():
    return line(4, 3, 4, 12, INK, 1.4) + line(12, 20, 21, 20, INK, 1.4) + cons(4, 12, 4, 20) + cons(4, 20, 12, 20) + \
        arcpath(12, 12, 8, 180, 270, BLUE, 2.0)


# --- Ellipses -------------------------------------------------------------------------------
def nodes(pts):
    return "".join(rect(x - 1.2, y - 1.2, 2.4, 2.4, BLUE, 0.9, fill=PAPER) for x, y in pts)


@icon(6101)
def ellipse_centre():
    return ellipse(12, 12, 9.5, 6) + centre(12, 12) + dot(21.5, 12)


@icon(6102)
def ellipse_centre_axes():
    return ellipse(12, 12, 9.5, 6) + cons(2.5, 12, 21.5, 12) + cons(12, 6, 12, 18) + dot(21.5, 12) + dot(12, 6)


@icon(6103)
def ellipse_in_rect():
    return rect(2.5, 5, 19, 14, CONS, 1.0, dash=True) + ellipse(12, 12, 9.5, 7)


@icon(6104)
def ellipse_in_parallelogram():
    return poly([(6, 4), (22, 4), (18, 20), (2, 20)], True, CONS, 1.0, dash=True) + ellipse(12, 12, 9.6, 6.4, rot=-28)


# --- Rectangles, polygons, stars ------------------------------------------------------------
@icon(6121)
def rect_horizontal():
    return rect(3, 6, 18, 12) + dot(3, 18) + dot(21, 6)


@icon(6122)
def rect_any_angle():
    return rect(4, 7, 16, 10, rot=-25) + dot(*(4.5, 16.5))


@icon(6123)
def triangle():
    return poly([(3, 20), (12, 4), (21, 20)], True) + dot(3, 20) + dot(12, 4) + dot(21, 20)


@icon(6124)
def parallelogram():
    return poly([(7, 5), (22, 5), (17, 19), (2, 19)], True) + dot(2, 19) + dot(7, 5) + dot(22, 5)


@icon(6125)
def ebezier_centre():
    return ellipse(12, 12, 9.5, 6.5) + nodes([(2.5, 12), (21.5, 12), (12, 5.5), (12, 18.5)]) + centre(12, 12)


@icon(6126)
def ebezier_in_rect():
    return rect(2.5, 5, 19, 14, CONS, 1.0, dash=True) + ellipse(12, 12, 9.5, 7) + nodes([(2.5, 12), (21.5, 12), (12, 5), (12, 19)])


@icon(6127)
def ebezier_in_parallelogram():
    return poly([(6, 4), (22, 4), (18, 20), (2, 20)], True, CONS, 1.0, dash=True) + ellipse(12, 12, 9.6, 6.4, rot=-28) + \
        nodes([(20.4, 7.5), (3.6, 16.5)])


@icon(6128)
def polygon_vertex():
    pts = hexagon()
    return poly(pts, True) + centre(12, 12) + cons(12, 12, *pts[0]) + dot(*pts[0])


@icon(6129)
def polygon_inner():
    pts = hexagon()
    m = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2)
    return circle(12, 12, 6.93, CONS, 1.0, dash=True) + poly(pts, True) + centre(12, 12) + line(12, 12, *m, BLUE, 1.1)


@icon(6130)
def polygon_outer():
    pts = hexagon(r=7.5)
    return circle(12, 12, 7.5, CONS, 1.0, dash=True) + poly(pts, True) + centre(12, 12) + line(12, 12, *pts[1], BLUE, 1.1)


@icon(6131)
def polygon_side_centre():
    pts = hexagon(rot=30)
    return poly(pts, True) + centre(12, 12) + line(*pts[3], *pts[4], BLUE, 2.2)


@icon(6132)
def polygon_on_side():
    pts = hexagon(12, 11, 8, 30)
    return poly(pts, True) + line(*pts[4], *pts[5], BLUE, 2.2) + dot(*pts[4]) + dot(*pts[5])


@icon(6133)
def star_tool():
    return poly(star(), True, INK, 1.4, fill="#fde68a")


# --- Curves, polylines, paths ---------------------------------------------------------------
@icon(6141)
def bezier_open():
    return path("M3,18 C6,2 14,22 21,5") + dot(3, 18) + dot(21, 5)


@icon(6142)
def bezier_closed():
    return path("M12,3 C20,3 22,10 18,15 C14,20 6,22 4,15 C2,8 6,3 12,3 Z") + dot(12, 3)


@icon(6143)
def bezier_tangents():
    return path("M3,18 C6,2 14,22 21,5") + line(3, 18, 6, 8, BLUE, 1.0) + line(21, 5, 18, 14, BLUE, 1.0) + \
        dot(3, 18) + dot(21, 5) + dot(6, 8, BLUE, 1.2) + dot(18, 14, BLUE, 1.2)


@icon(6144)
def polyline_open():
    pts = [(3, 18), (7, 6), (12, 14), (16, 5), (21, 16)]
    return poly(pts) + "".join(dot(*p, PT, 1.2) for p in pts)


@icon(6145)
def polyline_closed():
    pts = [(4, 17), (6, 5), (13, 9), (20, 4), (19, 19)]
    return poly(pts, True) + "".join(dot(*p, PT, 1.2) for p in pts)


@icon(6146)
def compound_path():
    return path("M3,19 L3,9 A6,6 0 0 1 15,9 L21,19 Z") + nodes([(3, 19), (3, 9), (15, 9), (21, 19)])


@icon(6161)
def double_line():
    return poly([(2, 17), (9, 7), (16, 15), (22, 6)], False, INK, 1.3) + poly([(2, 21), (9.3, 11.4), (16.2, 19.5), (22, 11)], False, INK, 1.3)


@icon(6181)
def fill_area():
    body = rect(3, 5, 14, 14, INK, 1.4, fill=FILLC)
    hatch = "".join(line(3, 9 + k, 3 + 10 - k, 19 - 0, BLUE, 0.9) for k in (0, 5))
    bucket = path("M14,10 L20,4 L23,7 L17,13 Z", INK, 1.2, fill="#f2c94c") + path("M20,4 C22,2 23,4 22,6", INK, 1.0)
    drop = path("M21,14 C19,17 19,19 21,19 C23,19 23,17 21,14 Z", BLUE, 1.0, fill=BLUE)
    return body + hatch + bucket + drop


# --- Text -----------------------------------------------------------------------------------
@icon(6201)
def text_linear():
    return text(11, 18, "A", 17) + line(3, 20, 21, 20, BLUE, 1.1) + line(19, 6, 19, 18, INK, 1.0)


@icon(6202)
def text_box():
    return rect(2.5, 4, 19, 16, CONS, 1.0, dash=True) + text(12, 16.5, "Ab", 11)


@icon(6203)
def text_path():
    return arcpath(12, 24, 14, 30, 150, CONS, 1.0, True) + \
        f'<g transform="rotate(-30 6 14)">{text(6, 14, "A", 8)}</g>' + text(12, 11, "b", 8) + \
        f'<g transform="rotate(30 18 14)">{text(18, 14, "c", 8)}</g>'


# --- Dimensions -----------------------------------------------------------------------------
@icon(6221)
def dim_parallel():
    return line(4, 20, 18, 6, INK, 1.2) + line(4, 20, 2, 18, CONS, 1.0) + line(18, 6, 16, 4, CONS, 1.0) + \
        dbl_arrow(7.5, 13.5, 14.5, 6.5, BLUE) + dot(4, 20) + dot(18, 6)


@icon(6222)
def dim_horizontal():
    return line(4, 20, 4, 7, CONS, 1.0) + line(20, 20, 20, 7, CONS, 1.0) + dbl_arrow(4, 9, 20, 9, BLUE) + \
        text(12, 7.5, "12", 5.5, BLUE, False) + rect(6, 14, 12, 6, INK, 1.3)


@icon(6223)
def dim_vertical():
    return line(3, 4, 17, 4, CONS, 1.0) + line(3, 20, 17, 20, CONS, 1.0) + dbl_arrow(15, 4, 15, 20, BLUE) + rect(4, 6, 7, 12, INK, 1.3)


@icon(6224)
def dim_radius():
    return arcpath(8, 16, 12, 0, 90, INK, 1.5) + arrow(8, 16, *on(8, 16, 12, 45), BLUE, 1.1) + centre(8, 16) + text(9, 12, "R", 6, BLUE)


@icon(6225)
def dim_radius_outside():
    p = on(10, 14, 7, 45)
    return circle(10, 14, 7) + arrow(21, 3, *p, BLUE, 1.1) + line(21, 3, 23, 3, BLUE, 1.1) + text(18, 9, "R", 6, BLUE)


@icon(6226)
def dim_diameter():
    a, b = on(12, 12, 8.5, 35), on(12, 12, 8.5, 215)
    return circle(12, 12, 8.5) + dbl_arrow(*b, *a, BLUE, 1.1) + text(9, 10, "\u2300", 6.5, BLUE)


@icon(6227)
def dim_diameter_outside():
    p = on(10, 14, 7, 45)
    return circle(10, 14, 7) + arrow(21, 3, *p, BLUE, 1.1) + text(19, 10, "\u2300", 6.5, BLUE)


@icon(6228)
def dim_angle():
    return line(4, 20, 21, 20, INK, 1.4) + line(4, 20, 16, 5, INK, 1.4) + arcpath(4, 20, 11, 0, 51, BLUE, 1.1) + \
        arrowhead(15, 20, -90, BLUE, 2.6) + arrowhead(*on(4, 20, 11, 51), 141, BLUE, 2.6)


@icon(6229)
def dim_leader():
    return arrow(14, 10, 4, 19, BLUE, 1.2) + line(14, 10, 21, 10, BLUE, 1.2) + text(17.5, 8, "abc", 5, INK, False)


# --- Construction points --------------------------------------------------------------------
@icon(6241)
def cpoint_any():
    return xmark(12, 12, BLUE, 4) + circle(12, 12, 1.4, PT, 1, fill=PT)


@icon(6242)
def cpoint_intersection():
    return line(3, 19, 21, 6, INK, 1.3) + line(3, 6, 21, 19, INK, 1.3) + xmark(12, 12.5, BLUE, 3)


@icon(6243)
def cpoint_along():
    return line(3, 17, 21, 17, INK, 1.4) + xmark(14, 17, BLUE, 2.6) + dbl_arrow(3, 11, 14, 11, CONS) + dot(3, 17)


@icon(6244)
def cpoint_divide():
    return line(2, 14, 22, 14, INK, 1.4) + "".join(xmark(x, 14, BLUE, 2.2) for x in (7, 12, 17)) + dot(2, 14) + dot(22, 14)


@icon(6245)
def cpoint_angle_arc():
    p = on(11, 13, 8, 60)
    return circle(11, 13, 8, INK, 1.4) + cons(11, 13, 19, 13) + cons(11, 13, *p) + arcpath(11, 13, 3.5, 0, 60, BLUE, 1.0) + xmark(*p, BLUE, 2.4)


# --- Outline and contours -------------------------------------------------------------------
@icon(6261)
def outline_shape():
    return poly(star(12, 12.5, 10.5, 5.2), True, BLUE, 1.2) + poly(star(12, 12.5, 7, 3.2), True, INK, 1.3, fill=FILLC)


@icon(6281)
def contour_closed():
    return rect(2, 3, 20, 18, BLUE, 1.1, r=5) + rect(5.5, 6.5, 13, 11, BLUE, 1.1, r=2.5) + rect(9, 10, 6, 4, INK, 1.4, fill=FILLC)


@icon(6282)
def contour_selected():
    return rect(2, 3, 17, 16, BLUE, 1.1, r=5) + rect(6, 7, 9, 8, INK, 1.4, fill=FILLC) + pointer(14, 12, 0.65)


@icon(6283)
def contour_parallel():
    return arcpath(12, 21, 10, 20, 160, INK, 1.5) + arcpath(12, 21, 15, 20, 160, BLUE, 1.1) + arcpath(12, 21, 5, 20, 160, BLUE, 1.1)


@icon(6284)
def contour_text():
    return text(12, 19, "A", 18, "none") + \
        f'<text x="12" y="19" font-family="DejaVu Sans, Arial, sans-serif" font-size="18" font-weight="bold" fill="{FILLC}" stroke="{BLUE}" stroke-width="1.6" text-anchor="middle">A</text>'


@icon(6285)
def contour_bitmap():
    cells = [(6, 8), (9, 8), (12, 8), (9, 11), (12, 11), (15, 11), (6, 11), (9, 14), (12, 14)]
    return "".join(rect(x, y, 3, 3, "#555555", 0.4, fill="#777777") for x, y in cells) + \
        path("M4,9 C4,4 18,5 19,10 C20,15 14,19 9,18 C5,17 4,13 4,9 Z", BLUE, 1.3)


# --- Board ----------------------------------------------------------------------------------
@icon(6301)
def track_linear():
    return line(4, 19, 20, 5, COPPER, 4.5) + circle(4, 19, 2.6, COPPER, 1.2, fill=COPPERF) + circle(20, 5, 2.6, COPPER, 1.2, fill=COPPERF)


@icon(6302)
def track_compound():
    return poly([(3, 19), (10, 19), (16, 6), (21, 6)], False, COPPER, 4.2)


@icon(6321)
def pad_round():
    return circle(12, 12, 8, COPPER, 1.2, fill=COPPERF) + circle(12, 12, 2.6, COPPER, 1.2, fill=PAPER)


@icon(6341)
def pad_square():
    return rect(4, 4, 16, 16, COPPER, 1.2, fill=COPPERF) + circle(12, 12, 2.6, COPPER, 1.2, fill=PAPER)


def pad_shape(w_, h, r):
    return rect(12 - w_ / 2, 12 - h / 2, w_, h, COPPER, 1.2, fill=COPPERF, r=r) + circle(12, 12, 2.4, COPPER, 1.2, fill=PAPER)


@icon(6361)
def pad_h_large():
    return pad_shape(20, 11, 4.5)


@icon(6362)
def pad_h_small():
    return pad_shape(20, 11, 1.6)


@icon(6363)
def pad_h_ellipse():
    return ellipse(12, 12, 10, 6, COPPER, 1.2, fill=COPPERF) + circle(12, 12, 2.4, COPPER, 1.2, fill=PAPER)


@icon(6381)
def pad_v_large():
    return pad_shape(11, 20, 4.5)


@icon(6382)
def pad_v_small():
    return pad_shape(11, 20, 1.6)


@icon(6383)
def pad_v_ellipse():
    return ellipse(12, 12, 6, 10, COPPER, 1.2, fill=COPPERF) + circle(12, 12, 2.4, COPPER, 1.2, fill=PAPER)


def edge_connector(rot):
    body = rect(2, 3, 4, 18, GREEN, 1.2, fill="#bfe3c9") + "".join(rect(5, y, 12, 2.6, COPPER, 0.9, fill=COPPERF) for y in (5, 10, 15))
    return f'<g transform="rotate({rot} 12 12)">{body}</g>'


@icon(6401)
def edge_left():
    return edge_connector(0)


@icon(6402)
def edge_right():
    return edge_connector(180)


@icon(6421)
def edge_bottom():
    return edge_connector(-90)


@icon(6422)
def edge_top():
    return edge_connector(90)


@icon(6481)
def track_area_linear():
    return rect(3, 7, 18, 10, COPPER, 1.2, fill=COPPERF) + line(3, 12, 21, 12, COPPER, 1.0)


@icon(6482)
def track_area_compound():
    return poly([(3, 20), (3, 9), (10, 4), (21, 4), (21, 13), (12, 20)], True, COPPER, 1.2, fill=COPPERF)


@icon(6501)
def board_text():
    return rect(2, 3, 20, 18, GREEN, 1.0, fill="#d9f0df") + text(12, 17.5, "T", 14, COPPER)


@icon(6521)
def component():
    pins = "".join(line(x, 3, x, 6, INK, 1.4) + line(x, 18, x, 21, INK, 1.4) for x in (7, 12, 17))
    return pins + rect(4, 6, 16, 12, INK, 1.3, fill="#4a4a4a", r=1) + circle(7, 9, 1, PAPER, 0.8, fill=PAPER)


# --- Transforms -----------------------------------------------------------------------------
@icon(6601)
def t_move():
    return rect(2, 12, 8, 8, CONS, 1.0, dash=True) + rect(13, 3, 8, 8, INK, 1.4, fill=FILLC) + arrow(7, 15, 15, 8, BLUE, 1.3)


@icon(6602)
def t_mirror():
    return line(12, 2, 12, 22, CONS, 1.0, True) + poly([(10, 5), (10, 19), (3, 19)], True, INK, 1.3, fill=FILLC) + \
        poly([(14, 5), (14, 19), (21, 19)], True, BLUE, 1.3, dash=True)


@icon(6603)
def t_rotate():
    return rect(7, 7, 10, 10, CONS, 1.0, dash=True) + rect(7, 7, 10, 10, INK, 1.4, fill=FILLC, rot=30) + \
        arcpath(12, 12, 10, 20, 100, BLUE, 1.3) + arrowhead(*on(12, 12, 10, 100), 190, BLUE)


@icon(6604)
def t_scale():
    return rect(3, 9, 12, 12, CONS, 1.0, dash=True) + rect(3, 15, 6, 6, INK, 1.4, fill=FILLC) + arrow(8, 16, 19, 5, BLUE, 1.3)


@icon(6605)
def t_stretch():
    return rect(7, 7, 10, 10, INK, 1.4, fill=FILLC) + rect(2, 7, 20, 10, CONS, 1.0, dash=True) + dbl_arrow(3, 20.5, 21, 20.5, BLUE)


@icon(6606)
def t_shear():
    return rect(4, 6, 12, 13, CONS, 1.0, dash=True) + poly([(9, 6), (21, 6), (16, 19), (4, 19)], True, INK, 1.4, fill=FILLC)


@icon(6607)
def t_rect_array():
    return "".join(rect(3 + 7 * i, 3 + 7 * j, 4.5, 4.5, INK, 1.1, fill=FILLC if i + j == 0 else PAPER) for i in range(3) for j in range(3))


@icon(6608)
def t_circ_array():
    return circle(12, 12, 7.5, CONS, 1.0, dash=True) + "".join(circle(*on(12, 12, 7.5, a), 2.3, INK, 1.1, fill=FILLC if a == 90 else PAPER) for a in range(90, 450, 60))


@icon(6609)
def t_distort():
    pts = [(3, 4), (20, 7), (22, 20), (5, 17)]
    return rect(4, 5, 15, 13, CONS, 1.0, dash=True) + poly(pts, True, INK, 1.4, fill=FILLC) + nodes(pts)


@icon(6610)
def t_fit_text():
    return path("M2,18 C7,6 17,6 22,18", CONS, 1.0, dash=True) + \
        f'<g transform="rotate(-45 6 12)">{text(6, 12, "a", 7)}</g>' + text(12, 9.5, "b", 7) + \
        f'<g transform="rotate(45 18 12)">{text(18, 12, "c", 7)}</g>'


@icon(6611)
def t_matrix():
    return path("M6,3 H3 V21 H6", INK, 1.4) + path("M18,3 H21 V21 H18", INK, 1.4) + \
        text(9, 10, "a", 6, BLUE, False) + text(15, 10, "b", 6, BLUE, False) + text(9, 18, "c", 6, BLUE, False) + text(15, 18, "d", 6, BLUE, False)


@icon(6621)
def align():
    return line(4, 2, 4, 22, BLUE, 1.3) + rect(4, 4, 14, 4, INK, 1.2, fill=FILLC) + rect(4, 10, 9, 4, INK, 1.2, fill=FILLC) + rect(4, 16, 17, 4, INK, 1.2, fill=FILLC)


@icon(6622)
def space_evenly():
    return "".join(rect(x, 8, 4, 8, INK, 1.2, fill=FILLC) for x in (2, 10, 18)) + dbl_arrow(6, 19.5, 10, 19.5, BLUE, 1.0) + dbl_arrow(14, 19.5, 18, 19.5, BLUE, 1.0)


@icon(6623)
def match_size():
    return rect(2, 4, 8, 12, INK, 1.2, fill=FILLC) + rect(14, 4, 8, 12, BLUE, 1.2, dash=True) + rect(14, 8, 6, 8, INK, 1.2) + \
        dbl_arrow(2, 20, 10, 20, BLUE, 1.0) + dbl_arrow(14, 20, 22, 20, BLUE, 1.0)


@icon(6641)
def vectorise():
    cells = [(2, 14), (5, 11), (5, 14), (8, 8), (8, 11), (2, 17), (5, 17)]
    return "".join(rect(x, y, 3, 3, "#555555", 0.4, fill="#777777") for x, y in cells) + path("M13,20 C14,8 18,6 22,3", INK, 1.6) + arrow(9, 5, 14, 5, BLUE, 1.0)


# --- Three-dimensional images ---------------------------------------------------------------
@icon(6661)
def iso():
    return poly([(12, 3), (21, 8), (12, 13), (3, 8)], True, INK, 1.2, fill="#dcebfa") + poly([(3, 8), (12, 13), (12, 22), (3, 17)], True, INK, 1.2, fill=FILLC) + \
        poly([(12, 13), (21, 8), (21, 17), (12, 22)], True, INK, 1.2, fill="#7fb2e6")


@icon(6662)
def oblique():
    return poly([(3, 9), (15, 9), (21, 3), (9, 3)], True, INK, 1.2, fill="#dcebfa") + poly([(15, 9), (21, 3), (21, 15), (15, 21)], True, INK, 1.2, fill="#7fb2e6") + \
        rect(3, 9, 12, 12, INK, 1.2, fill=FILLC)


@icon(6663)
def persp_one():
    return cons(4, 10, 21, 4) + cons(12, 10, 21, 4) + cons(12, 19, 21, 4) + poly([(12, 10), (15, 8.6), (15, 14.8), (12, 19)], True, INK, 1.2, fill="#7fb2e6") + \
        rect(4, 10, 8, 9, INK, 1.2, fill=FILLC) + dot(21, 4, BLUE, 1.2)


@icon(6664)
def persp_two():
    return cons(12, 6, 1, 10) + cons(12, 6, 23, 10) + cons(12, 20, 1, 10) + cons(12, 20, 23, 10) + \
        poly([(12, 6), (12, 20), (6, 17), (6, 8)], True, INK, 1.2, fill=FILLC) + poly([(12, 6), (12, 20), (18, 17), (18, 8)], True, INK, 1.2, fill="#7fb2e6") + \
        dot(1, 10, BLUE, 1.2) + dot(23, 10, BLUE, 1.2)


@icon(6665)
def revolve():
    return line(12, 1.5, 12, 22.5, CONS, 1.0, True) + path("M8,4 C4,9 4,15 8,20 H16 C20,15 20,9 16,4 Z", INK, 1.3, fill=FILLC) + \
        ellipse(12, 4, 4, 1.5, INK, 1.1, fill="#dcebfa") + arcpath(12, 13, 9, 200, 340, BLUE, 1.0)


@icon(6666)
def extrude():
    front = [(3, 20), (3, 10), (9, 6), (14, 10), (14, 20)]
    back = [(x + 6, y - 4) for x, y in front]
    return poly(back, True, CONS, 1.0, dash=True) + "".join(cons(*a, *b) for a, b in zip(front, back)) + poly(front, True, INK, 1.3, fill=FILLC)


# --- Clip paths and clipping ----------------------------------------------------------------
@icon(6681)
def clip_draw():
    return path("M4,18 C2,10 8,3 14,5 C20,7 22,14 17,18 C13,21 8,21 4,18 Z", GREEN, 1.5, dash=True) + dot(4, 18)


@icon(6682)
def clip_rect():
    return rect(3, 5, 18, 14, GREEN, 1.5, dash=True) + dot(3, 19) + dot(21, 5)


@icon(6683)
def clip_from_selection():
    return rect(6, 7, 12, 10, INK, 1.3, fill=FILLC, r=3) + rect(3.5, 4.5, 17, 15, GREEN, 1.5, dash=True, r=5) + pointer(15, 12, 0.6)


@icon(6684)
def clip_boundary():
    return poly([(3, 4), (21, 4), (21, 20), (3, 20)], True, INK, 1.2) + line(12, 4, 12, 20, INK, 1.2) + \
        rect(4.5, 5.5, 6, 13, GREEN, 1.5, dash=True) + dot(7.5, 12)


def hatch_clip_circle(cx, cy, r):
    out = ""
    for k in range(-3, 4):
        y = cy + k * r / 3.6
        d = r * r - (y - cy) ** 2
        if d > 0:
            hw = math.sqrt(d)
            out += line(cx - hw, y, cx + hw, y, INK, 1.0)
    return out


def clipped_content(shape_svg, fill_svg):
    return fill_svg + shape_svg


@icon(6701)
def clip_to_box():
    lines = "".join(line(5, y, 19, y, INK, 1.0) for y in (8, 11, 14, 17)) + "".join(cons(1, y, 5, y) + cons(19, y, 23, y) for y in (8, 11, 14, 17))
    return lines + rect(5, 5, 14, 14, GREEN, 1.5, dash=True)


@icon(6702)
def clip_to_circle():
    return hatch_clip_circle(12, 12, 8.5) + circle(12, 12, 8.5, GREEN, 1.5, dash=True)


@icon(6703)
def clip_to_ellipse():
    out = ""
    for k in range(-2, 3):
        y = 12 + k * 2.2
        hw = 10 * math.sqrt(max(0.0, 1 - ((y - 12) / 6) ** 2))
        out += line(12 - hw, y, 12 + hw, y, INK, 1.0)
    return out + ellipse(12, 12, 10, 6, GREEN, 1.5, dash=True)


@icon(6704)
def clip_to_polygon():
    return poly(hexagon(), True, GREEN, 1.5, fill=FILLC, dash=True)


@icon(6705)
def clip_to_star():
    return poly(star(), True, GREEN, 1.5, fill=FILLC, dash=True)


@icon(6706)
def clip_to_area():
    return poly([(3, 4), (21, 4), (21, 20), (3, 20)], True, INK, 1.1) + poly([(3, 4), (14, 4), (8, 20), (3, 20)], True, GREEN, 1.5, fill=FILLC, dash=True)


@icon(6707)
def clip_to_lasso():
    return path("M5,14 C1,6 12,1 18,4 C23,7 21,15 15,17 C11,18 8,17 9,20", GREEN, 1.5, fill=FILLC, dash=True)


@icon(6708)
def clip_to_clip_path():
    return path("M4,18 C2,10 8,3 14,5 C20,7 22,14 17,18 C13,21 8,21 4,18 Z", GREEN, 1.5, fill=FILLC, dash=True) + \
        line(7, 9, 17, 16, INK, 1.2) + line(6, 15, 18, 9, INK, 1.2)


@icon(6709)
def clip_selected():
    return path("M3,17 C1,9 7,3 13,5 C19,7 20,13 16,17 C12,20 7,20 3,17 Z", GREEN, 1.5, fill=FILLC, dash=True) + pointer(13, 10, 0.7)


# --- Zoom -----------------------------------------------------------------------------------
def mini_page(x, y, s=1.0, fill=PAPER, c=INK):
    return poly([(x, y), (x + 5 * s, y), (x + 7 * s, y + 2 * s), (x + 7 * s, y + 9 * s), (x, y + 9 * s)], True, c, 0.9, fill=fill)


@icon(6721)
def zoom_area():
    return magnifier(rect(7, 7, 6, 6, BLUE, 1.0, dash=True))


@icon(6722, 7011)
def zoom_previous():
    return magnifier(arcpath(10, 10, 3, 300, 150, BLUE, 1.2) + arrowhead(*on(10, 10, 3, 150), 240, BLUE, 2.4))


@icon(6723, 7012)
def zoom_media():
    return magnifier(mini_page(6.5, 5.5))


@icon(6724, 7013)
def zoom_board():
    return magnifier(rect(5.5, 6.5, 9, 7, GREEN, 1.0, fill="#bfe3c9") + circle(8, 10, 1, COPPER, 0.8, fill=COPPERF) + circle(12, 10, 1, COPPER, 0.8, fill=COPPERF))


@icon(6725)
def zoom_guide():
    return magnifier(rect(6, 6, 8, 8, CONS, 1.0, dash=True) + line(6, 10, 14, 10, CONS, 0.8) + line(10, 6, 10, 14, CONS, 0.8))


@icon(6726, 7014)
def zoom_whole():
    return magnifier(circle(8.5, 11.5, 2.2, INK, 0.9) + line(9, 6, 14, 12, INK, 0.9) + rect(10, 6.5, 3.5, 3, INK, 0.9))


@icon(6727, 7015)
def zoom_selection():
    return magnifier(rect(6.5, 6.5, 7, 7, BLUE, 0.9, fill=FILLC) + nodes([(6.5, 6.5), (13.5, 13.5)]))


@icon(6728)
def zoom_factor():
    return magnifier(text(10, 12.4, "x2", 6, BLUE))


@icon(7009)
def zoom_in():
    return magnifier(line(7, 10, 13, 10, BLUE, 1.8) + line(10, 7, 10, 13, BLUE, 1.8))


@icon(7010)
def zoom_out():
    return magnifier(line(7, 10, 13, 10, BLUE, 1.8))


# --- Deleting -------------------------------------------------------------------------------
@icon(6741)
def delete_any():
    return circle(9, 9, 6, INK, 1.4) + line(2, 20, 14, 14, INK, 1.4) + redx()


@icon(6742)
def delete_part():
    return line(6, 2, 6, 22, INK, 1.3) + line(18, 2, 18, 22, INK, 1.3) + line(1, 9, 6, 9) + line(18, 9, 23, 9) + \
        line(6, 9, 18, 9, RED, 1.4, True) + xmark(12, 15, RED, 2.4)


@icon(6743)
def delete_box():
    return rect(2, 2, 14, 12, BLUE, 1.1, dash=True) + circle(8, 8, 3, INK, 1.2) + redx()


@icon(6744)
def delete_lasso():
    return path("M5,11 C1,4 13,0 16,5 C19,10 12,13 8,12", BLUE, 1.2, dash=True) + redx()


@icon(6745)
def delete_clip():
    return path("M3,12 C1,5 8,1 13,3 C18,5 17,11 13,13 C9,15 5,15 3,12 Z", GREEN, 1.4, dash=True) + redx()


@icon(7017)
def delete_last():
    return rect(2, 3, 10, 8, INK, 1.2, fill=PAPER) + rect(6, 7, 10, 8, INK, 1.2, fill=FILLC) + redx()


# --- Drawing aids ---------------------------------------------------------------------------
def grid(n=4, x0=3, step=6, c=CONS, w=1.0):
    out = ""
    for k in range(n):
        out += line(x0 + k * step, x0, x0 + k * step, x0 + (n - 1) * step, c, w)
        out += line(x0, x0 + k * step, x0 + (n - 1) * step, x0 + k * step, c, w)
    return out


@icon(7001)
def grid_toggle():
    return grid(4, 3, 6, "#5a6b7b", 1.0) + "".join(dot(3 + 6 * i, 3 + 6 * j, BLUE, 1.1) for i in range(4) for j in range(4))


@icon(7002)
def redraw():
    return arcpath(12, 12, 7.5, 100, 330, BLUE, 1.8) + arrowhead(*on(12, 12, 7.5, 330), 240, BLUE, 3.4) + \
        arcpath(12, 12, 7.5, 280, 40, BLUE, 1.8) + arrowhead(*on(12, 12, 7.5, 40), 130, BLUE, 3.4)


@icon(2237, 2238)
def grid_lock():
    return grid(3, 2, 6, "#5a6b7b", 1.0) + padlock(13, 11)


@icon(2241, 2242)
def step_lock():
    return poly([(2, 20), (2, 15), (6, 15), (6, 10), (10, 10), (10, 5), (14, 5)], False, "#5a6b7b", 1.5) + padlock(13, 11)


@icon(2350, 2348)
def cm_lock():
    return text(8, 9, "cm", 7.5, BLUE) + line(2, 13, 14, 13, "#5a6b7b", 1.0) + "".join(line(2 + 3 * k, 13, 2 + 3 * k, 10.5 + (k % 2), "#5a6b7b", 0.9) for k in range(5)) + padlock(13, 11)


@icon(2351, 2349)
def mm_lock():
    return text(8, 9, "mm", 7, BLUE) + line(2, 13, 14, 13, "#5a6b7b", 1.0) + "".join(line(2 + 1.5 * k, 13, 2 + 1.5 * k, 11.5 - (k % 4 == 0), "#5a6b7b", 0.7) for k in range(9)) + padlock(13, 11)


@icon(7007)
def attach():
    magnet = path("M4,4 V11 A6,6 0 0 0 16,11 V4", RED, 3.2) + line(4, 4, 4, 6.5, "#b0b8bf", 3.2) + line(16, 4, 16, 6.5, "#b0b8bf", 3.2)
    return magnet + line(10, 22, 22, 14, INK, 1.3) + dot(20.5, 15, PT, 1.8)


@icon(7008)
def radial_lock():
    return "".join(line(10, 12, *on(10, 12, 9, a), "#5a6b7b", 1.0) for a in range(0, 360, 45)) + circle(10, 12, 1.5, BLUE, 1, fill=BLUE) + padlock(13, 11)


@icon(2310, 2308)
def undo():
    return path("M8,9 H15 A5,5 0 0 1 15,19 H9", BLUE, 2.0) + arrowhead(4, 9, 180, BLUE, 4.2)


@icon(2311, 2309)
def redo():
    return path("M16,9 H9 A5,5 0 0 0 9,19 H15", BLUE, 2.0) + arrowhead(20, 9, 0, BLUE, 4.2)


# --- Path segments --------------------------------------------------------------------------
@icon(7101)
def seg_line():
    return path("M2,20 C4,12 6,12 9,14", CONS, 1.1, dash=True) + line(9, 14, 21, 5) + dot(9, 14, BLUE, 1.3) + dot(21, 5)


@icon(7102)
def seg_line_close():
    return poly([(4, 19), (12, 4), (20, 19)], False, CONS, 1.1, dash=True) + line(20, 19, 4, 19) + dot(4, 19)


@icon(7103)
def seg_bezier():
    return path("M2,20 C4,12 6,12 9,14", CONS, 1.1, dash=True) + path("M9,14 C12,17 18,2 21,6") + dot(9, 14, BLUE, 1.3) + dot(21, 6)


@icon(7104)
def seg_bezier_close():
    return poly([(4, 18), (11, 4), (20, 16)], False, CONS, 1.1, dash=True) + path("M20,16 C16,23 8,23 4,18") + dot(4, 18)


@icon(7105)
def seg_arc():
    return path("M2,20 C4,12 6,12 9,14", CONS, 1.1, dash=True) + arcpath(15, 14, 6, 180, 360 + 45) + dot(9, 14, BLUE, 1.3) + dot(*on(15, 14, 6, 45))


@icon(7106)
def seg_arc_close():
    return poly([(3, 17), (12, 4), (21, 17)], False, CONS, 1.1, dash=True) + arcpath(12, 17, 9, 180, 360) + dot(3, 17)


@icon(7107)
def seg_new_subpath():
    return rect(2, 10, 8, 9, INK, 1.3) + arrow(10, 10, 16, 6, CONS, 1.1) + dot(18, 5) + line(18, 9, 18, 14, BLUE, 1.4) + line(15.5, 11.5, 20.5, 11.5, BLUE, 1.4)


# --- Tool bar -------------------------------------------------------------------------------
def folder(fill="#f2c94c"):
    return path("M2,7 V19 H19 V9 H10 L8,7 Z", INK, 1.2, fill=fill)


def disk(x=3, y=3, s=1.0):
    def P(a, b):
        return f"{f(x + a * s)},{f(y + b * s)}"
    return path(f"M{P(0, 0)} H{f(x + 15 * s)} L{P(18, 3)} V{f(y + 18 * s)} H{f(x)} Z", INK, 1.2, fill="#5b7fb4") + \
        rect(x + 4 * s, y, 8 * s, 6 * s, INK, 1.0, fill="#dfe7f2") + rect(x + 3 * s, y + 10 * s, 12 * s, 8 * s, INK, 1.0, fill=PAPER)


def picture(x=3, y=5, w_=13, h=11):
    return rect(x, y, w_, h, INK, 1.2, fill="#dff1ff") + poly([(x, y + h), (x + 4, y + h - 6), (x + 7, y + h - 3), (x + 10, y + h - 7), (x + w_, y + h - 2), (x + w_, y + h)], True, GREEN, 0.8, fill="#7cc38a") + \
        circle(x + 3, y + 3, 1.4, "#e0a800", 0.8, fill="#f2c94c")


@icon(57600)
def tb_new():
    return page() + line(16, 14, 22, 14, GREEN, 2.0) + line(19, 11, 19, 17, GREEN, 2.0)


@icon(57601)
def tb_open():
    return folder() + path("M5,11 H22 L19,19 H2 Z", INK, 1.2, fill="#f7dc6f")


@icon(33280)
def tb_add():
    return page(3, 3, 12, 16) + page(9, 6, 12, 16, fill="#eef5fc") + arrow(5, 21, 12, 14, GREEN, 1.4)


@icon(57603)
def tb_save():
    return disk()


@icon(32769)
def tb_import():
    return page(9, 3, 12, 18) + arrow(1, 12, 12, 12, GREEN, 1.8)


@icon(32770)
def tb_export():
    return page(3, 3, 12, 18) + arrow(10, 12, 22, 12, BLUE, 1.8)


@icon(33606)
def tb_import_bitmap():
    return picture(8, 5, 14, 12) + arrow(1, 20, 8, 13, GREEN, 1.6)


@icon(33612)
def tb_export_bitmap():
    return picture(2, 3, 14, 12) + arrow(14, 14, 22, 21, BLUE, 1.6)


@icon(33592)
def tb_open_font():
    return folder() + text(13, 18, "A", 10, BLUE)


@icon(33586)
def tb_save_font():
    return disk(2, 4, 0.9) + text(18, 12, "A", 10, BLUE)


@icon(57635)
def tb_cut():
    return circle(7, 18, 3, INK, 1.4) + circle(17, 18, 3, INK, 1.4) + line(9, 16, 17, 3, INK, 1.6) + line(15, 16, 7, 3, INK, 1.6)


@icon(57634)
def tb_copy():
    return page(3, 2, 12, 15) + page(9, 7, 12, 15, fill="#eef5fc")


@icon(57637)
def tb_paste():
    return rect(3, 4, 14, 18, INK, 1.2, fill="#c79a5b", r=1) + rect(7, 2, 6, 4, INK, 1.0, fill="#b0b8bf") + page(10, 9, 11, 13)


@icon(33210)
def tb_select_all():
    return rect(2, 2, 20, 20, BLUE, 1.1, dash=True) + circle(8, 8, 3.5, INK, 1.2) + rect(12, 11, 7, 7, INK, 1.2, fill=FILLC) + line(4, 19, 10, 13, INK, 1.2)


@icon(33234)
def tb_group():
    return rect(2, 2, 20, 20, BLUE, 1.0) + circle(8, 9, 4, INK, 1.2, fill=FILLC) + rect(11, 11, 8, 8, INK, 1.2, fill=FILLC) + nodes([(2, 2), (22, 2), (2, 22), (22, 22)])


@icon(33235)
def tb_ungroup():
    return circle(6.5, 7, 4, INK, 1.2, fill=FILLC) + rect(13, 13, 8, 8, INK, 1.2, fill=FILLC) + nodes([(2.5, 3), (10.5, 11), (13, 13), (21, 21)])


@icon(33354)
def tb_make_path():
    return path("M3,19 L9,9 A5,5 0 0 1 18,12 L21,5") + nodes([(3, 19), (9, 9), (18, 12), (21, 5)])


@icon(33218)
def tb_explode():
    return rect(8, 8, 8, 8, INK, 1.3, fill=FILLC) + arrow(8, 8, 3, 3, BLUE, 1.2) + arrow(16, 8, 21, 3, BLUE, 1.2) + arrow(8, 16, 3, 21, BLUE, 1.2) + arrow(16, 16, 21, 21, BLUE, 1.2)


def stack(front_on_top):
    back = rect(3, 3, 11, 11, INK, 1.2, fill=PAPER)
    front = rect(9, 9, 11, 11, INK, 1.2, fill=FILLC)
    return back + front if front_on_top else front + back


@icon(33236)
def tb_to_front():
    return stack(True) + arrow(20, 7, 20, 1.5, BLUE, 1.4)


@icon(33238)
def tb_forward_one():
    return stack(True) + arrow(5, 21, 5, 17, BLUE, 1.4)


@icon(33237)
def tb_to_back():
    return stack(False) + arrow(20, 2, 20, 7.5, BLUE, 1.4)


@icon(33239)
def tb_back_one():
    return stack(False) + arrow(5, 17, 5, 21.5, BLUE, 1.4)


@icon(33191, 33297, 33315)
def tb_layout():
    return page(4, 2, 16, 20) + rect(7, 6, 10, 6, BLUE, 1.0, fill=FILLC) + line(7, 15, 17, 15, CONS, 1.0) + line(7, 18, 14, 18, CONS, 1.0)


@icon(33314)
def tb_paper_size():
    return page(6, 6, 14, 16) + dbl_arrow(6, 3, 20, 3, BLUE) + dbl_arrow(3, 6, 3, 22, BLUE)


@icon(33706)
def tb_reset_origin():
    return arrow(5, 19, 21, 19, INK, 1.3) + arrow(5, 19, 5, 3, INK, 1.3) + dot(5, 19, PT, 2.2) + arcpath(14, 11, 4.5, 200, 80, BLUE, 1.3) + arrowhead(*on(14, 11, 4.5, 80), 170, BLUE, 2.6)


@icon(33326)
def tb_relocate_origin():
    return arrow(3, 21, 14, 21, CONS, 1.0) + arrow(3, 21, 3, 10, CONS, 1.0) + arrow(10, 14, 22, 14, INK, 1.3) + arrow(10, 14, 10, 2, INK, 1.3) + \
        dot(10, 14, PT, 2.0) + arrow(3.8, 20.2, 8.5, 15.5, BLUE, 1.1)


def printer(extra=""):
    return rect(6, 2, 12, 7, INK, 1.1, fill=PAPER) + rect(2, 9, 20, 9, INK, 1.3, fill="#b0b8bf", r=1.5) + rect(6, 14, 12, 8, INK, 1.1, fill=PAPER) + \
        dot(18.5, 12, GREEN, 1.0) + extra


@icon(57607)
def tb_print():
    return printer(line(8, 17, 16, 17, CONS, 1.0) + line(8, 19.5, 14, 19.5, CONS, 1.0))


@icon(33718)
def tb_print_pcb():
    return printer(rect(8, 16, 8, 5, GREEN, 0.9, fill="#bfe3c9") + line(9, 18.5, 15, 18.5, COPPER, 1.2))


@icon(33156)
def tb_cnc():
    return rect(9, 1.5, 6, 5, INK, 1.2, fill="#b0b8bf") + poly([(10, 6.5), (14, 6.5), (13, 15), (12, 17), (11, 15)], True, INK, 1.1, fill="#dfe3e6") + \
        line(11, 9, 13, 10.5, INK, 0.8) + line(11, 12, 13, 13.5, INK, 0.8) + rect(2, 18, 20, 4, INK, 1.1, fill="#e6c9a8") + path("M3,18 H9 Q12,15 15,18", BLUE, 1.2)


@icon(33441)
def tb_make_pcb():
    return rect(2, 6, 20, 15, GREEN, 1.2, fill="#bfe3c9") + poly([(5, 17), (10, 12), (16, 12)], False, COPPER, 2.0) + circle(5, 17, 1.8, COPPER, 1, fill=COPPERF) + \
        circle(17, 12, 1.8, COPPER, 1, fill=COPPERF) + line(17, 1, 17, 8, INK, 1.6) + line(15.5, 3, 18.5, 3, INK, 1.2)


@icon(33305)
def tb_embroider():
    return line(4, 20, 19, 5, "#6d7a86", 1.6) + ellipse(18, 6, 1.2, 2.3, INK, 0.9, fill=PAPER, rot=45) + \
        path("M4,20 C8,22 8,14 12,16 C16,18 16,10 21,12", RED, 1.2)


@icon(57669)
def tb_whats_this():
    return pointer(2, 4, 0.95) + text(17, 17, "?", 14, BLUE)


@icon(57664)
def tb_about():
    return circle(12, 12, 9.5, BLUE, 1.6, fill="#eef5fc") + text(12, 17.5, "i", 14, BLUE)


# --- Pictures beside the choices of the Alignment, Space Evenly and Match Size dialogs, named
# as their bitmaps are. Each shows three shapes of different sizes (the reference in blue) and
# the edge, centre or gap the choice lines up.

def bars(boxes, down=False):
    """Boxes (x, y, w, h) across the picture; down turns the picture about its diagonal."""
    out = ""
    for i, (x, y, w_, h) in enumerate(boxes):
        if down:
            x, y, w_, h = y, x, h, w_
        fill = FILLC if i == 0 else PAPER
        c = BLUE if i == 0 else INK
        out += rect(x, y, w_, h, c, 1.2, fill=fill)
    return out


def guide(x1, y1, x2, y2, down=False):
    if down:
        x1, y1, x2, y2 = y1, x1, y2, x2
    return line(x1, y1, x2, y2, PT, 1.1, True)


def align_picture(edge):
    """Three bars lined up on a red guide: edge is left, right or centre (across), or the same
    turned for bottom, top and centre (down)."""
    down = edge in ("bottom", "top", "middle")
    widths = (9, 16, 12)
    boxes = []
    for i, w_ in enumerate(widths):
        y = 3 + i * 6.5
        if edge in ("left", "top"):
            x = 4
        elif edge in ("right", "bottom"):
            x = 20 - w_
        else:
            x = 12 - w_ / 2
        boxes.append((x, y, w_, 4.5))
    at = {"left": 4, "top": 4, "right": 20, "bottom": 20, "centre": 12, "middle": 12}[edge]
    return bars(boxes, down) + guide(at, 1.5, at, 22.5, down)


@icon("ALIGNLEFT")
def align_left():
    return align_picture("left")


@icon("ALIGNRIGHT")
def align_right():
    return align_picture("right")


@icon("ALIGNCENTVERT")
def align_centre_vertically():
    return align_picture("centre")


@icon("ALIGNBOT")
def align_bottom():
    return align_picture("bottom")


@icon("ALIGNTOP")
def align_top():
    return align_picture("top")


@icon("ALIGNCENTHORZ")
def align_centre_horizontally():
    return align_picture("middle")


def space_picture(part, down=False):
    """Three shapes spread across (or down): red guides an equal step apart at their left or
    right sides or centres, or equal gaps marked between them."""
    if part == "gaps":
        boxes = [(1, 8, 3, 9), (10, 5, 4, 14), (20, 9, 3, 6)]
    else:
        # Sides or centres an even 7.5 apart, the shapes of different widths.
        widths = (4, 6.5, 3)
        keys = (3.5, 11, 18.5)
        boxes = []
        for w_, k in zip(widths, keys):
            x = {"left": k, "right": k - w_, "centre": k - w_ / 2}[part]
            boxes.append((x, 7, w_, 10))
    out = bars(boxes, down)
    if part == "gaps":
        for a, b in ((4, 10), (14, 20)):
            out += dbl_arrow(21, a, 21, b, PT, 0.9) if down else dbl_arrow(a, 21, b, 21, PT, 0.9)
        return out
    for k in (3.5, 11, 18.5):
        out += guide(k, 2, k, 22, down)
    return out


@icon("SPACEEVENLYACROSSLHS")
def space_left_sides():
    return space_picture("left")


@icon("SPACEEVENLYACROSSRHS")
def space_right_sides():
    return space_picture("right")


@icon("SPACEEVENLYACROSSCENT")
def space_centres_across():
    return space_picture("centre")


@icon("SPACEEVENLYACROSSGAPS")
def space_gaps_across():
    return space_picture("gaps")


@icon("SPACEEVENLYDOWNBOTS")
def space_bottoms():
    return space_picture("right", True)


@icon("SPACEEVENLYDOWNTOPS")
def space_tops():
    return space_picture("left", True)


@icon("SPACEEVENLYDOWNCENT")
def space_centres_down():
    return space_picture("centre", True)


@icon("SPACEEVENLYDOWNGAPS")
def space_gaps_down():
    return space_picture("gaps", True)


def match_picture(width, height):
    """The reference in blue and a shape made its size (dashed before, solid after), with the
    dimension that is matched."""
    out = rect(2, 2, 9, 9, BLUE, 1.2, fill=FILLC)
    out += rect(13, 13, 5, 4, CONS, 1.0, dash=True)
    w_ = 9 if width else 5
    h = 9 if height else 4
    out += rect(13, 13, w_, h, INK, 1.3)
    if width:
        out += dbl_arrow(2, 12.5, 11, 12.5, PT, 0.9)
    if height:
        out += dbl_arrow(12.5, 2, 12.5, 11, PT, 0.9)
    return out


@icon("MATCHWIDTH")
def match_width():
    return match_picture(True, False)


@icon("MATCHHEIGHT")
def match_height():
    return match_picture(False, True)


@icon("MATCHSIZE")
def match_size():
    return match_picture(True, True)


# --- The two equations of the Matrix Transformation dialogs: what the matrix does to a point.

def equation(lhs, terms):
    body = text(2, 15, lhs, 11, INK, False, "start")
    body += text(30, 15, terms, 11, INK, False, "start")
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="22" viewBox="0 0 200 22">' + body +
            "</svg>\n")


@icon("MATRIXEQUATION1")
def matrix_equation_x():
    return equation("X =", "x\u00b7m11 + y\u00b7m21 + dx")


@icon("MATRIXEQUATION2")
def matrix_equation_y():
    return equation("Y =", "x\u00b7m12 + y\u00b7m22 + dy")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for ident, fn in sorted(ICONS.items(), key=lambda item: str(item[0])):
        picture = fn()
        with open(os.path.join(here, f"{ident}.svg"), "w", encoding="utf-8") as out:
            # A picture wider than a button brings its own frame.
            out.write(picture if picture.startswith("<svg") else svg(picture))
    print(len(ICONS), "pictures")


if __name__ == "__main__":
    main()
