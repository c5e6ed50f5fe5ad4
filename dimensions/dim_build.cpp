// The dimension's regeneration: the generated group of lines, arcs and arrowheads built from the
// defining points, and, in the full rebuild, the value text and where the text goes. The drag
// steps of the tools run the geometry half alone.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "dimensions/dim.h"
#include "dimensions/dimgeometry.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/textconst.h"

using namespace dimgeometry;

// Carries one run of Generate: each kind's method reads the defining points, adds its lines, arcs
// and arrowheads to the group, sends the measured value to the text and then places the text. It
// works on the dimension itself, not on a copy, and needs the group to exist already.
struct CDim::Builder {
    CDim& d;
    const BOOL withText;
    CTransformParams* params;
    const CShapeBrush unfilled{0};
    const double gap;
    const double arrowLength;
    const double H;   // the text's character height
    // Points straight into the dimension's own array, so a write through it, as in Radial, changes
    // the stored defining point.
    CDPoint* p;
    // The text is placed by the kind and laid out there; the text step must not move it.
    bool textDone = false;
    // Set when Generate has nothing left to do for the text: it then neither adds the text offset
    // nor lays the text out again.
    bool skipTextStep = false;

    Builder(CDim& dim, BOOL text, CTransformParams* tp)
        : d(dim), withText(text), params(tp), gap(dim.m_projectionGap), arrowLength(dim.m_arrowLength),
          H(dim.m_text.m_style.Style().m_height), p(dim.m_points)
    {
    }

    CGroup* Group() const { return d.m_pGeometry.get(); }

    // Zero-length lines are dropped unless the caller insists. The group owns a line once
    // AddMember accepts it; a refused one is still ours and is deleted here.
    void Line(const CDPoint& a, const CDPoint& b, const CShapeBrush& brush, bool always = false)
    {
        if (!always && a.Equals(b))
            return;
        auto* line = new (std::nothrow) CLine(a, b, &d.m_pen, &brush, d.m_layer);
        if (line && !Group()->AddMember(line))
            delete line;
    }
    void Arrow(const CDPoint& tip, double angle) { d.AddArrowhead(tip, angle); }

    // The text's place: rotation in degrees, alignment and insertion point.
    void PlaceText(const CDPoint& insertion, double degrees, int alignment)
    {
        d.m_text.m_insertion = insertion;
        d.m_text.m_orientation = degrees;
        d.m_text.m_alignment = alignment;
    }
    // The kinds ask this only after Measure, because Measure may just have filled an empty text.
    bool HasText() const { return withText && !d.m_text.m_string.IsEmpty(); }
    // Writes the value only in a full rebuild with automatic measuring, so drag steps and typed
    // texts keep their string.
    void Measure(double value)
    {
        if (withText && d.m_autoMeasure)
            d.SetValueText(value);
    }

    void Parallel();
    void Vertical();
    void Horizontal();
    void Radial();
    void Angular();
    void Leader();
};

namespace {

// Reading from left to right: a direction in (90, 270] degrees is turned round.
double Readable(double degrees, int* side)
{
    // 135 becomes 315 and 200 becomes 380, then 20; exactly 90 stays, while 270 becomes 90.
    // Turning the text swaps its left and right, so the caller's side flag is flipped with it.
    if (degrees > 90.0 && degrees <= 270.0) {
        degrees += 180.0;
        if (degrees > 360.0)
            degrees -= 360.0;
        if (side)
            *side = !*side;
    }
    return degrees;
}

double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// An angle reduced below a full turn.
double BelowTurn(double a) { return a >= kTwoPi ? a - kTwoPi : a; }

} // namespace

// ---- linear kinds --------------------------------------------------------------------------------

void CDim::Builder::Parallel()
{
    // Two equal measured points have no line to drop a foot on: the foot is p0, outside.
    const bool degenerate = p[0].Equals(p[1]);
    // The position point is projected onto the measured line: t is the foot's place as a fraction
    // of its length, F the foot and D the shift from there to the dimension line. With p0 (0,0),
    // p1 (10,0) and p2 (4,3), t is 40/100 = 0.4, F is (4,0) and D is (0,3). The degenerate test
    // keeps the division away from a zero length.
    const CDPoint along = Sub(p[1], p[0]);
    const double lengthSquared = along.x * along.x + along.y * along.y;
    const CDPoint toPosition = Sub(p[2], p[0]);
    const double t = degenerate ? 0.0 : (toPosition.x * along.x + toPosition.y * along.y) / lengthSquared;
    const CDPoint F = Add(p[0], Scale(along, t));
    const bool inside = !degenerate && t >= -kDimPointTolerance && t <= 1.0 + kDimPointTolerance;
    const CDPoint D = Sub(p[2], F);
    CDPoint E1, E2;
    int side = 0;
    // Outside the measured span the dimension line becomes two stubs pointing away from each
    // other, each as long as the foot's distance from the nearer point. For p0 (0,0), p1 (10,0)
    // and p2 (13,3), E1 is (-3,0) and E2 is (3,0), so the second stub ends at the position point.
    // A set side means the position lies beyond p0.
    if (!inside) {
        const double d0 = F.Distance(p[0]);
        const double d1 = F.Distance(p[1]);
        if (d1 > d0) {
            E1 = Sub(F, p[0]);
            E2 = Sub(p[0], F);
            side = 1;
        } else {
            E1 = Sub(p[1], F);
            E2 = Sub(F, p[1]);
        }
    }
    // A position point on the measured line gives no shift and so no direction for projection
    // lines; both are then left out.
    const bool projections = !(D.x == 0.0 && D.y == 0.0);
    const double a = projections ? CDPoint(0, 0).AngleTo(D) : 0.0;
    if (projections) {
        // The gap moves both ends of the projection line along D: it starts clear of the measured
        // point and runs past the dimension line by the same amount. With D (0,3) and a gap of 1,
        // it goes from height 1 to height 4.
        const CDPoint start = Along(p[0], gap, a);
        Line(start, Add(start, D), unfilled, true);
    }
    const CDPoint A = Add(p[0], D);
    const CDPoint B = Add(p[1], D);
    if (inside) {
        // The arrow angle points from the tip back along the head's body, so these two heads lie
        // between A and B with their tips at the ends.
        Arrow(A, A.AngleTo(B));
        Line(A, B, d.m_brush);
        Arrow(B, B.AngleTo(A));
    } else {
        const CDPoint X = Add(A, E1);
        // A stub of no length has no direction; fixed opposite angles keep the two heads pointing
        // apart.
        Arrow(A, A.Equals(X) ? kPi : A.AngleTo(X));
        Line(A, X, d.m_brush);
        const CDPoint Y = Add(B, E2);
        Arrow(B, B.Equals(Y) ? 0.0 : B.AngleTo(Y));
        Line(B, Y, unfilled);
    }
    if (projections) {
        const CDPoint end = Along(p[1], gap, a);
        Line(Add(end, D), end, unfilled, true);
    }
    Measure(p[1].Distance(p[0]));
    if (!HasText())
        return;
    // The side was found along p0 to p1; if the text is turned round to be readable, Readable
    // flips it to match the reading direction.
    const double degrees = Readable(p[0].AngleToDegrees(p[1]), &side);
    const double tr = DegreesToRadians(degrees);
    // The direction a quarter turn left of the text, which is its "up".
    const double n = tr + kHalfPi;
    if (inside) {
        PlaceText(Along(Mid(A, B), H / 2.0, n), degrees, kAlignCentred);
        return;
    }
    // Outside, the text starts at the position point and runs away from the dimension. A stub
    // shorter than the arrowhead adds a full arrow length so the text clears the head; then comes
    // half a character height of space, and half a height down to centre the text on the line.
    // With p2 (13,3), a stub of 3, an arrow length of 5 and H 4, it goes to x 18, then 20, and
    // down to y 1.
    CDPoint at = p[2];
    if (Length(E1) < arrowLength)
        at = Along(at, arrowLength, side ? tr + kPi : tr);
    at = side ? Along(at, H / 2.0, tr + kPi) : Along(at, H / 2.0, tr);
    at = Along(at, H / 2.0, n + kPi);
    PlaceText(at, degrees, side ? kAlignRight : kAlignLeft);
}

// Works as Parallel does, but measures along x only: S and T are the measured points moved to the
// height of the position point. Since the axes are fixed, no foot has to be computed and the text
// needs no turning round.
void CDim::Builder::Horizontal()
{
    const CDPoint S(p[0].x, p[2].y);
    const CDPoint T(p[1].x, p[2].y);
    const bool inside = S.NotEquals(T) && p[2].x >= std::min(p[0].x, p[1].x) && p[2].x <= std::max(p[0].x, p[1].x);
    double e = 0.0;
    int side = 0;
    // Here e is the signed stub at S, and T gets the opposite one. For x values 0 and 10 with the
    // position at 13, e is 10 - 13 = -3: the stubs end at -3 and at 13, the latter being the
    // position point. Side is set when the position lies left of the nearer point.
    if (!inside) {
        const double d0 = p[2].x - p[0].x;
        const double d1 = p[2].x - p[1].x;
        double a = d0;
        if (std::fabs(d1) < std::fabs(d0)) {
            e = p[1].x - p[2].x;
            a = d1;
        } else {
            e = d0;
        }
        side = a < 0.0 ? 1 : 0;
    }
    // A measured point already at the height of the dimension line needs no projection line; this
    // also keeps Sign away from zero.
    if (const double dy = p[2].y - p[0].y; dy != 0.0) {
        const double s = Sign(dy);
        Line(CDPoint(p[0].x, p[0].y + s * gap), CDPoint(p[0].x, p[2].y + s * gap), unfilled, true);
    }
    const CDPoint X = inside ? T : CDPoint(S.x + e, S.y);
    Arrow(S, S.Equals(X) ? kPi : S.AngleTo(X));
    Line(S, X, d.m_brush);
    if (inside) {
        Arrow(T, T.AngleTo(S));
    } else {
        const CDPoint Y(T.x - e, T.y);
        Arrow(T, T.Equals(Y) ? 0.0 : T.AngleTo(Y));
        Line(T, Y, unfilled);
    }
    if (const double dy = p[2].y - p[1].y; dy != 0.0) {
        const double s = Sign(dy);
        Line(CDPoint(p[1].x, p[2].y + s * gap), CDPoint(p[1].x, p[1].y + s * gap), unfilled, true);
    }
    Measure(std::fabs(p[0].x - p[1].x));
    if (!HasText())
        return;
    if (inside) {
        const CDPoint m = Mid(S, T);
        PlaceText(CDPoint(m.x, m.y + H / 2.0), 0.0, kAlignCentred);
        return;
    }
    // The same steps as for the outside text in Parallel, written directly in x and y because the
    // text is level.
    CDPoint at = p[2];
    if (std::fabs(e) < arrowLength)
        at.x += side ? -arrowLength : arrowLength;
    at.x += side ? -H / 2.0 : H / 2.0;
    at.y -= H / 2.0;
    PlaceText(at, 0.0, side ? kAlignRight : kAlignLeft);
}

// Horizontal with x and y exchanged. The text is turned by 90 degrees, so "above the line" becomes
// left of it: the inside text is moved by -H/2 in x, and the outside text is centred on the line
// by +H/2 in x.
void CDim::Builder::Vertical()
{
    const CDPoint S(p[2].x, p[0].y);
    const CDPoint T(p[2].x, p[1].y);
    const bool inside = S.NotEquals(T) && p[2].y >= std::min(p[0].y, p[1].y) && p[2].y <= std::max(p[0].y, p[1].y);
    double e = 0.0;
    int side = 0;
    if (!inside) {
        const double d0 = p[2].y - p[0].y;
        const double d1 = p[2].y - p[1].y;
        double a = d0;
        if (std::fabs(d1) < std::fabs(d0)) {
            e = p[1].y - p[2].y;
            a = d1;
        } else {
            e = d0;
        }
        side = a < 0.0 ? 1 : 0;
    }
    if (const double dx = p[2].x - p[0].x; dx != 0.0) {
        const double s = Sign(dx);
        Line(CDPoint(p[0].x + s * gap, p[0].y), CDPoint(p[2].x + s * gap, p[0].y), unfilled, true);
    }
    const CDPoint X = inside ? T : CDPoint(S.x, S.y + e);
    // Without a stub direction the heads point down at S and up at T, apart from each other as in
    // the other linear kinds.
    Arrow(S, S.Equals(X) ? 3.0 * kHalfPi : S.AngleTo(X));
    Line(S, X, d.m_brush);
    if (inside) {
        Arrow(T, T.AngleTo(S));
    } else {
        const CDPoint Y(T.x, T.y - e);
        Arrow(T, T.Equals(Y) ? kHalfPi : T.AngleTo(Y));
        Line(T, Y, unfilled);
    }
    if (const double dx = p[2].x - p[1].x; dx != 0.0) {
        const double s = Sign(dx);
        Line(CDPoint(p[2].x + s * gap, p[1].y), CDPoint(p[1].x + s * gap, p[1].y), unfilled, true);
    }
    Measure(std::fabs(p[0].y - p[1].y));
    if (!HasText())
        return;
    if (inside) {
        const CDPoint m = Mid(S, T);
        PlaceText(CDPoint(m.x - H / 2.0, m.y), 90.0, kAlignCentred);
        return;
    }
    CDPoint at = p[2];
    if (std::fabs(e) < arrowLength)
        at.y += side ? -arrowLength : arrowLength;
    at.y += side ? -H / 2.0 : H / 2.0;
    at.x += H / 2.0;
    PlaceText(at, 90.0, side ? kAlignRight : kAlignLeft);
}

// ---- radius and diameter -------------------------------------------------------------------------

void CDim::Builder::Radial()
{
    // p[0] is the centre and p[1] lies on the circle; for an arc p[2] is its other end. The
    // position point comes last and is held by reference, so the assignments to pL below move the
    // stored point, in drag steps as well.
    const int last = d.m_nPoints - 1;
    CDPoint& pL = p[last];
    const double r = p[0].Distance(p[1]);
    const double dL = p[0].Distance(pL);
    double a = p[0].AngleTo(pL);
    // An arc end that falls on the centre has no direction, so the angular limits are applied only
    // when both ends are clear of it.
    const bool onArc = d.m_nPoints == kDimArcPoints && p[1].NotEquals(p[0]) && p[2].NotEquals(p[0]);
    double a1 = 0.0, sweep = 0.0;
    if (onArc) {
        a1 = p[0].AngleTo(p[1]);
        const double a2 = p[0].AngleTo(p[2]);
        sweep = AngleDifference(a1, a2, d.m_arcDirection);
        const double ta = AngleDifference(a1, a, d.m_arcDirection);
        // A position outside the arc's sweep is swung to the nearer end, at the same distance from
        // the centre. The limit lies in the middle of the open part: for a sweep of 90 degrees it
        // is 45 + 180 = 225, so 200 goes to the second end and 300 to the first.
        if (ta > sweep) {
            a = ta <= sweep / 2.0 + kPi ? a2 : a1;
            pL = Along(p[0], dL, a);
        }
    }
    const bool inside = dL < r && r != 0.0;
    const bool type2 = IsRadialType2(d.m_kind);
    // Length of the level shelf at the end of an outside line, one character height; it is negated
    // when the line ends left of the centre, so the shelf leads away from it.
    double s = std::fabs(H);
    int side = 0;
    CDPoint S, E;   // the measuring line, for a text inside
    if (IsRadiusDimKind(d.m_kind)) {
        const CDPoint R = Along(p[0], r, a);
        S = p[0];
        E = R;
        if (inside) {
            // An inside position is replaced by the middle of the radius, whichever inside point
            // was given; only its direction matters.
            pL = Mid(p[0], R);
            Line(p[0], R, unfilled);
            Arrow(R, BelowTurn(a + kPi));
        } else {
            // The second type draws only the part outside the circle, with the head's body outward
            // from R. The first type draws from the centre through to Q, with the body toward the
            // centre. A zero radius gives R no direction, so a fixed angle is used.
            if (type2)
                Arrow(R, r == 0.0 ? 0.0 : a);
            const CDPoint Q = Along(p[0], dL, a);
            Line(type2 ? R : p[0], Q, unfilled);
            if (Q.x < p[0].x) {
                s = -s;
                side = 1;
            }
            Line(Q, CDPoint(Q.x + s, Q.y), unfilled);
            if (!type2)
                Arrow(R, r == 0.0 ? kPi : BelowTurn(a + kPi));
        }
        Measure(r);
    } else {
        // N is the point opposite F across the centre, the far end of the diameter.
        CDPoint N = Along(p[0], -r, a);
        const CDPoint F = Along(p[0], r, a);
        bool arrowAtN = r != 0.0;
        // On an arc the opposite point may not exist. For a sweep of 90 degrees and a position at
        // 45 within it, N lies at 225, beyond the sweep, so the line starts at the centre without
        // a head there. The value stays twice the radius.
        if (onArc && r != 0.0 && AngleDifference(a1, p[0].AngleTo(N), d.m_arcDirection) > sweep) {
            N = p[0];
            arrowAtN = false;
        }
        S = N;
        E = F;
        if (inside) {
            pL = Mid(p[0], F);
            if (arrowAtN)
                Arrow(N, a);
            Line(N, F, unfilled);
            Arrow(F, BelowTurn(a + kPi));
        } else {
            const CDPoint Q = Along(p[0], dL, a);
            if (Q.x < p[0].x) {
                s = -s;
                side = 1;
            }
            if (!type2) {
                if (arrowAtN)
                    Arrow(N, a);
                Line(N, Q, unfilled);
                Line(Q, CDPoint(Q.x + s, Q.y), unfilled);
                Arrow(F, r == 0.0 ? kPi : BelowTurn(a + kPi));
            } else {
                Arrow(F, a);
                Line(F, Q, unfilled);
                Line(Q, CDPoint(Q.x + s, Q.y), unfilled);
            }
        }
        Measure(2.0 * r);
    }
    if (!HasText())
        return;
    if (inside) {
        // Inside text is centred on the measuring line, so turning it round needs no side.
        const double degrees = Readable(S.AngleToDegrees(E), nullptr);
        const double t = DegreesToRadians(degrees);
        PlaceText(Along(Mid(S, E), H / 2.0, t + kHalfPi), degrees, kAlignCentred);
        return;
    }
    // Outside, pL is the end of the slanted line, so adding s gives the end of the shelf. The text
    // follows half a character height further on and is lowered by half a height to centre it on
    // the shelf.
    CDPoint at(pL.x + s, pL.y - H / 2.0);
    at.x += side ? -H / 2.0 : H / 2.0;
    PlaceText(at, 0.0, side ? kAlignRight : kAlignLeft);
}

// ---- angular ---------------------------------------------------------------------------------------

void CDim::Builder::Angular()
{
    // p[0] is the vertex, p[1] and p[2] lie on the first line, p[3] and p[4] on the second, and
    // p[5] is the position point. Its distance from the vertex is the radius of the arc, whose
    // ends lie on the two rays found here.
    const AngularRays rays = FindAngularRays(p);
    const double r = p[5].Distance(p[0]);
    const CDPoint A = Along(p[0], r, rays.cwAngle);
    const CDPoint B = Along(p[0], r, rays.ccwAngle);
    const bool fromFirst = rays.FromFirstLine();
    const CShapePen& pen = d.m_pen;
    std::unique_ptr<CArc> arc(fromFirst ? new (std::nothrow) CArc(p[0], A, B, 0, &pen, &unfilled, 0, d.m_layer)
                                        : new (std::nothrow) CArc(p[0], B, A, 1, &pen, &unfilled, 0, d.m_layer));
    if (!arc) {
        skipTextStep = true;
        return;
    }
    arc->Recalc();
    const CDPoint ps = arc->Start();
    double measured = 0.0;
    CDPoint M = ps;
    // An arc without radius or sweep is not drawn: a single arrowhead marks the spot and the value
    // is 0.
    const bool degenerateArc = arc->IsDegenerate() || !(arc->Sweep() > 0.0);
    CArc* measuredArc = nullptr;
    if (degenerateArc) {
        Arrow(ps, ps.Equals(p[0]) ? kPi : BelowTurn(p[0].AngleTo(ps) + kHalfPi));
        arc.reset();
    } else {
        const double s = SignFromFlag(arc->Direction());
        const CDPoint pe = arc->End();
        // The heads are tangent to the arc: a quarter turn from the radius, forward in the arc's
        // direction at the start and backward at the end, so both bodies lie along the arc.
        Arrow(ps, arc->StartAngle() + s * kHalfPi);
        arc->GetMidPoint(&M);
        measured = RadiansToDegrees(arc->Sweep());
        // After this the group owns the arc and measuredArc only borrows it for placing the text.
        // If the group refuses it, the unique_ptr frees it and measuredArc stays null, which sends
        // a lower text outside.
        if (Group()->AddMember(arc.get()))
            measuredArc = arc.release();
        Arrow(pe, p[0].AngleTo(pe) - s * kHalfPi);
    }
    // Projection lines from the measured lines out to the arc's ends.
    const auto projection = [&](double rayAngle, const CDPoint& arcEnd, int index) {
        const CDPoint& l0 = index <= 2 ? p[1] : p[3];
        const CDPoint& l1 = index <= 2 ? p[2] : p[4];
        if (l0.Equals(l1))
            return;
        const CDPoint along = Sub(l1, l0);
        const CDPoint rel = Sub(arcEnd, l0);
        // No projection is needed where the arc end falls on the drawn line itself. For a line
        // from (2,0) to (6,0) with the vertex at the origin, radius 4 gives t 0.5 and nothing is
        // drawn; radius 9 gives 1.75 and a line is drawn from the end at 6.
        const double t = (rel.x * along.x + rel.y * along.y) / (along.x * along.x + along.y * along.y);
        if (t >= -kDimPointTolerance && t <= 1.0 + kDimPointTolerance)
            return;
        const CDPoint& E = l1.Distance(arcEnd) < l0.Distance(arcEnd) ? l1 : l0;
        // The gap runs from the line's end toward the arc. If the arc lies on the vertex side of
        // that end, as with radius 1 in front of a line starting at 2, the direction is opposite
        // to the ray and the gap is negated.
        const double ta = AngleDifference(rayAngle, E.AngleTo(arcEnd), 0);
        const double g = (ta < kHalfPi || ta > 3.0 * kHalfPi) ? gap : -gap;
        Line(Along(E, g, rayAngle), Along(arcEnd, g, rayAngle), unfilled);
    };
    projection(rays.cwAngle, A, rays.cwIndex);
    projection(rays.ccwAngle, B, rays.ccwIndex);
    Measure(measured);
    if (!HasText())
        return;

    CText& text = d.m_text;
    const double phi = p[0].AngleTo(M);
    const double phiDeg = RadiansToDegrees(phi);
    double h = H;
    double w = 0.0;
    // The arc's middle decides the layout: from 30 up to 210 degrees, seen from the vertex, the
    // text goes outside the arc; elsewhere it is tried inside first.
    const bool upper = phi >= kPi / 6.0 && phi < 7.0 * kPi / 6.0;
    const char first = text.m_string.IsEmpty() ? '\0' : text.m_string.c_str()[0];
    // An upper text that begins with a line break is not measured and counts as one character
    // height.
    if (!(upper && (first == '\r' || first == '\n'))) {
        // Measured at the origin: the size must not depend on where the text stood before.
        text.m_insertion = CDPoint(0, 0);
        // The box is measured without rotation, since the extent of a turned text would not give
        // its own height and width.
        text.m_orientation = 0.0;
        text.m_style.EditStyle().m_angle = 0.0;
        text.ApplyTransformParams(params);
        const CDRect extent = text.StoredExtent();
        h = extent.Height();
        w = extent.Width() / 2.0;
        // The string is saved across ClearText, so only the trial layout is discarded.
        const CString kept = text.m_string;
        text.ClearText();
        text.m_string = kept;
    }
    const auto layOut = [&](double degrees) {
        text.m_style.EditStyle().m_angle = degrees;
        text.ApplyTransformParams(params);
    };
    textDone = true;
    // The text runs along the tangent, readable from the left: a middle at 90 degrees gives 0, one
    // at 60 gives 330. The distance grows with h, so further text lines move the insertion point
    // outward instead of covering the arc.
    if (phi >= kPi / 6.0 && phi < kPi) {
        double deg = phiDeg + 270.0;
        if (deg >= 360.0)
            deg -= 360.0;
        PlaceText(Along(M, h - H / 2.0, phi), deg, kAlignCentred);
        layOut(deg);
        skipTextStep = true;
        return;
    }
    // From 180 to 210 degrees the text stays level and is right-aligned, ending left of the arc.
    if (phi >= kPi && phi < 7.0 * kPi / 6.0) {
        PlaceText(Along(M, H / 2.0, phi), 0.0, kAlignRight);
        layOut(0.0);
        skipTextStep = true;
        return;
    }
    // For the remaining directions the tangent is taken the other way round to stay readable: a
    // middle at 270 degrees gives 0, one at 300 gives 30.
    double deg = phiDeg + 90.0;
    if (deg >= 360.0)
        deg -= 360.0;
    // A radius no greater than the text height leaves no room inside, so the text goes outside at
    // once.
    if (!measuredArc || !(measuredArc->Radius() > h)) {
        PlaceText(Along(M, 1.5 * H, phi), deg, kAlignCentred);
        layOut(deg);
        skipTextStep = true;
        return;
    }
    PlaceText(Along(M, H / 2.0 - h, phi), deg, kAlignCentred);
    layOut(deg);
    // The text inside the arc must lie within its sweep and radius, else it goes outside.
    const CDPoint base = Along(M, -H / 2.0, phi);
    // K0 to K3 are the corners of the text box: its near edge lies H/2 inside the arc, w to either
    // side of the middle, and its far edge h deeper. With radius 20, H and h 4, the near edge is
    // 18 from the centre; w 5 puts its corners at about 18.7, which fits, while w 10 gives about
    // 20.6 and sends the text outside.
    const CDPoint v(std::sin(phi), -std::cos(phi));
    const CDPoint K0 = Add(base, Scale(v, w));
    const CDPoint K1 = Sub(base, Scale(v, w));
    const CDPoint K2 = Along(K1, -h, phi);
    const CDPoint K3 = Along(K0, -h, phi);
    for (const CDPoint& k : {K0, K1, K2, K3}) {
        const bool passes = measuredArc->IsInSweepXY(k.x, k.y) && k.Distance(p[0]) < measuredArc->Radius() - H / 32.0;
        if (!passes) {
            // The text was already laid out at the inside place, so it has to be laid out again
            // after the move.
            text.m_insertion = Along(M, 1.5 * H, phi);
            layOut(deg);
            break;
        }
    }
}

// ---- leader ----------------------------------------------------------------------------------------

void CDim::Builder::Leader()
{
    // A single point has no direction to draw; the group stays empty and the text is left where it
    // stood.
    const int n = d.m_nPoints;
    if (n < 2) {
        skipTextStep = true;
        return;
    }
    // The head needs a direction, so leading points that coincide are passed over until the first
    // real step. If all coincide, it stands on p[0] at angle 0.
    CDPoint tip = p[0];
    double tipAngle = 0.0;
    for (int i = 1; i < n; ++i)
        if (p[i].NotEquals(p[i - 1])) {
            tip = p[i - 1];
            tipAngle = p[i - 1].AngleTo(p[i]);
            break;
        }
    Arrow(tip, tipAngle);
    CDPoint ps = p[0], pe = p[0];
    bool hasSegment = false;
    if (n == 2) {
        Line(p[0], p[1], unfilled, true);
        ps = p[0];
        pe = p[1];
        hasSegment = true;
    } else {
        // Points equal to the one before are left out of the curve. After the loop ps and pe hold
        // the last real segment, which decides how the text is turned.
        auto* poly = new (std::nothrow) CPolyCurve(d.m_pen, unfilled, d.m_layer);
        if (poly) {
            poly->InsertNodes(p[0], kNodeMoveTo);
            for (int i = 1; i < n; ++i)
                if (p[i].NotEquals(p[i - 1])) {
                    poly->InsertNodes(p[i], kNodeLineTo);
                    ps = p[i - 1];
                    pe = p[i];
                    hasSegment = true;
                }
            poly->Recalc();
            if (!Group()->AddMember(poly))
                delete poly;
        }
    }
    if (!HasText())
        return;
    CText& text = d.m_text;
    const CString kept = text.m_string;
    text.ClearText();
    text.m_style.EditStyle().m_angle = text.m_orientation;
    text.Recalc();
    text.m_string = kept;
    // Points that all coincide leave no last segment: the text then stands at the tip.
    CDPoint at = hasSegment ? pe : p[0];
    // A mainly vertical last segment gets text turned by 90 degrees, otherwise level text, also
    // when both parts are equal. The text continues away from the end: for a segment from (0,0) to
    // (2,10) it starts H/2 above the end and is left-aligned.
    if (std::fabs(ps.y - pe.y) > std::fabs(ps.x - pe.x)) {
        at.x += H / 2.0;
        const bool down = pe.y < ps.y;
        at.y += down ? -H / 2.0 : H / 2.0;
        PlaceText(at, 90.0, down ? kAlignRight : kAlignLeft);
    } else {
        at.y -= H / 2.0;
        const bool left = pe.x < ps.x;
        at.x += left ? -H / 2.0 : H / 2.0;
        PlaceText(at, 0.0, left ? kAlignRight : kAlignLeft);
    }
}

// ---- the frame -------------------------------------------------------------------------------------

namespace {

// A dimension without the points its kind needs draws nothing. Points that coincide are
// measured as they stand (a length or radius of 0, an arc of no radius, a leader on one spot);
// the angular kind also draws nothing while its lines do not meet.
bool LacksItsPoints(const CDim& d)
{
    const int n = d.m_nPoints;
    if (IsLinearDimKind(d.m_kind))
        return n < kDimLinearPoints;
    // The count must match exactly, because it is what tells a measured circle from a measured
    // arc.
    if (IsRadialDimKind(d.m_kind))
        return n != kDimCirclePoints && n != kDimArcPoints;
    if (d.m_kind == kDimAngular)
        return n < kDimAngularPoints || d.IsDegenerate();
    return !IsLeaderDimKind(d.m_kind);
}

} // namespace

// Both halves of the rebuild run through here. The order matters: the old group is dropped, the
// fixed projection settles the position point, the kind builds from the points and places the
// text, and the extents are taken last. Without the text flag, the text's string, place and
// colours stay untouched.
void CDim::Generate(BOOL withText, CTransformParams* params)
{
    CTransformParams identity(FALSE);
    if (!params)
        params = &identity;
    if (withText)
        m_text.SetLayer(m_layer, nullptr);
    // Dropped before anything can fail, so no outdated lines remain when the new build produces
    // nothing.
    m_pGeometry.reset();
    if (withText && m_matchColours) {
        CShapePen pen(m_text.GetPen());
        pen.m_colour = m_pen.m_colour;
        m_text.SetPen(pen);
        CShapePen stylePen(m_text.m_style.GetPen());
        stylePen.m_colour = m_pen.m_colour;
        m_text.m_style.SetPen(stylePen);
        CShapeBrush brush(m_text.GetBrush());
        brush.SetSolidColour(m_pen.m_colour);
        m_text.SetBrush(brush);
    }
    // The result is not used: if the position cannot be adjusted, the build goes on with the
    // points as they are.
    ApplyFixedProjection();

    // An unknown kind builds no geometry, and its text is left alone rather than cleared.
    const bool known = IsLinearDimKind(m_kind) || IsRadialDimKind(m_kind) || m_kind == kDimAngular ||
                       IsLeaderDimKind(m_kind);
    const bool nothing = known && (!HasFiniteValues() || LacksItsPoints(*this));
    bool textStep = false;
    if (known && !nothing) {
        m_pGeometry.reset(new (std::nothrow) CGroup());
        if (m_pGeometry) {
            Builder b(*this, withText, params);
            switch (m_kind) {
            case kDimParallel: b.Parallel(); break;
            case kDimVertical: b.Vertical(); break;
            case kDimHorizontal: b.Horizontal(); break;
            case kDimAngular: b.Angular(); break;
            case kDimLeader:
            case kDimLeaderOld: b.Leader(); break;
            // Since the kind is known, only the radius and diameter kinds are left here.
            default: b.Radial(); break;
            }
            textStep = withText && !b.skipTextStep;
            // Angular has already laid out its text in place; without an offset a second layout
            // would change nothing.
            if (textStep && b.textDone && m_textOffset.cx == 0.0 && m_textOffset.cy == 0.0)
                textStep = false;
            if (textStep) {
                m_text.m_style.EditStyle().m_angle = m_text.m_orientation;
                if (m_textOffset.cx != 0.0 || m_textOffset.cy != 0.0) {
                    // The offset is kept in the text's own axes and turned with it: (5,0) on a
                    // text at 90 degrees moves it by 5 in y.
                    const double t = DegreesToRadians(m_text.m_orientation);
                    const double cx = m_textOffset.cx, cy = m_textOffset.cy;
                    m_text.m_insertion.x += cx * std::cos(t) - cy * std::sin(t);
                    m_text.m_insertion.y += cx * std::sin(t) + cy * std::cos(t);
                }
                m_text.ApplyTransformParams(params);
            }
        }
    } else if (nothing && withText && m_autoMeasure) {
        // Nothing is measured: the value text goes rather than show a number from broken points.
        m_text.ClearText();
        m_text.ApplyTransformParams(params);
    }

    // The extents are rebuilt from nothing: the text's, if it is part of this run and not empty,
    // joined with the geometry's. After a drag step they cover the geometry alone.
    m_storedExtent.SetEmpty();
    m_displayExtent.SetEmpty();
    if (withText) {
        if (!m_text.m_string.IsEmpty()) {
            m_storedExtent = m_text.StoredExtent();
            m_displayExtent = m_text.DisplayExtent();
        }
        m_text.SetLayer(m_layer, nullptr);
    }
    // An empty group is dropped, so a null group means nothing to show; MovePositionPoint relies
    // on this for its result.
    if (m_pGeometry && m_pGeometry->GetMembers().GetCount() == 0)
        m_pGeometry.reset();
    if (m_pGeometry) {
        m_pGeometry->SetLayer(m_layer, nullptr);
        if (withText)
            m_pGeometry->ApplyTransformParams(params);
        else
            m_pGeometry->Recalc();
        const CDRect stored = m_pGeometry->StoredExtent();
        const CDRect display = m_pGeometry->DisplayExtent();
        if (m_storedExtent.IsNull())
            m_storedExtent = stored;
        else
            m_storedExtent.UnionWith(stored);
        if (m_displayExtent.IsNull())
            m_displayExtent = display;
        else
            m_displayExtent.UnionWith(display);
    }
    // Without params from the caller, the abort flag is that of the local object and ends with
    // this call.
    if (withText)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

void CDim::ApplyTransformParams(CTransformParams* params) { Generate(TRUE, params); }

void CDim::BuildGeometry() { Generate(FALSE, nullptr); }

// ---- arrowheads, fixed projection, the drag step ---------------------------------------------------

int CDim::AddArrowhead(const CDPoint& tip, double angle)
{
    // Heads can only be added while a group exists, as it does while a kind is being built.
    if (!m_pGeometry)
        return 0;
    CShapeBrush brush;
    if (m_arrowType != kDimArrowOpen)
        brush.SetSolidColour(m_pen.m_colour);
    CShape* head = nullptr;
    if (m_arrowType == kDimArrowDot) {
        // A dot is centred on the tip, so the angle has no effect on it.
        head = new (std::nothrow) CCircle(tip, m_arrowLength * 0.5, 0.0, 0, &m_pen, &brush, m_layer);
    } else {
        auto* poly = new (std::nothrow) CPolyCurve(m_pen, brush, m_layer);
        // A head whose shape cannot be formed is given up; the dimension then simply lacks it and
        // the result is 0.
        if (poly && !poly->SetArrowHead(tip, angle, DegreesToRadians(m_arrowAngle), m_arrowLength)) {
            delete poly;
            poly = nullptr;
        }
        if (poly)
            poly->Recalc();
        head = poly;
    }
    if (!head)
        return 0;
    if (!m_pGeometry->AddMember(head)) {
        delete head;
        return 0;
    }
    return 1;
}

// Changes the last defining point in place. The result is 1 also when the setting is off or no
// move is needed; 0 means the points give no direction or line to work from.
int CDim::ApplyFixedProjection()
{
    if (!m_fixedProjection || m_nPoints < 1 || m_nPoints > kDimMaxPoints)
        return 1;
    const double L = m_projectionLength;
    CDPoint& P = m_points[m_nPoints - 1];
    const CDPoint* p = m_points;
    switch (m_kind) {
    case kDimParallel: {
        if (m_nPoints < kDimLinearPoints || p[0].Equals(p[1]))
            return 0;
        const CDPoint along = Sub(p[1], p[0]);
        const CDPoint rel = Sub(P, p[0]);
        const double t = (rel.x * along.x + rel.y * along.y) / (along.x * along.x + along.y * along.y);
        const CDPoint F = Add(p[0], Scale(along, t));
        // The point keeps its side of the line and the place of its foot; only the distance
        // becomes L. A point on the line has no side and goes to the left of p0 to p1: with p0
        // (0,0), p1 (10,0) and L 8, (4,3) and (4,0) both become (4,8).
        if (P.Equals(F))
            P = Along(F, L, p[0].AngleTo(p[1]) + kHalfPi);
        else
            P = Towards(F, P, L);
        return 1;
    }
    case kDimVertical:
    case kDimHorizontal: {
        if (m_nPoints < kDimLinearPoints)
            return 0;
        // The length holds for the measured point nearer to the position, p[0] on a tie; the other
        // projection takes whatever length results. The position stays on its side of that point,
        // or goes to the positive side when level with it.
        const CDPoint& Q = p[1].Distance(P) < p[0].Distance(P) ? p[1] : p[0];
        if (m_kind == kDimVertical)
            P.x = Q.x > P.x ? Q.x - L : Q.x + L;
        else
            P.y = Q.y > P.y ? Q.y - L : Q.y + L;
        return 1;
    }
    case kDimRadius1:
    case kDimRadius2:
    case kDimDiameter1:
    case kDimDiameter2: {
        if (m_nPoints < kDimCirclePoints)
            return 0;
        const double r = p[0].Distance(p[1]);
        // The length counts from the circle outward: radius 20 and length 8 put the point 28 from
        // the centre. A position inside the circle is left alone.
        if (p[0].Distance(P) > r)
            P = Towards(p[0], P, r + L);
        return 1;
    }
    case kDimAngular: {
        if (m_nPoints < kDimAngularPoints || P.Equals(p[0]))
            return 0;
        const double R = p[0].Distance(P);
        const auto within = [&](const CDPoint& a, const CDPoint& b) {
            const double da = p[0].Distance(a), db = p[0].Distance(b);
            return R >= std::min(da, db) && R <= std::max(da, db);
        };
        // When the arc crosses both lines within their drawn length there are no projection lines
        // to fix.
        if (within(p[1], p[2]) && within(p[3], p[4]))
            return 1;
        int nearest = 1;
        for (int i = 2; i <= 4; ++i)
            if (p[i].Distance(P) < p[nearest].Distance(P))
                nearest = i;
        const int other = nearest == 1 ? 2 : nearest == 2 ? 1 : nearest == 3 ? 4 : 3;
        const double dq = p[0].Distance(p[nearest]);
        // The projection leaves the line at its nearest end, away from the other end. For a line
        // from 20 to 60 from the vertex and L 8, the outer end gives 60 + 8 = 68 and the inner end
        // 20 - 8 = 12.
        const double distance = p[0].Distance(p[other]) > dq ? dq - L : dq + L;
        P = Towards(p[0], P, distance);
        return 1;
    }
    default:
        return 1;
    }
}

// The new position is stored before the projection is tried. On a failure there, the caller's
// point and the generated group keep their former state, though the stored position is already the
// new one.
int CDim::MovePositionPoint(CDPoint* point)
{
    if (!point || m_nPoints < 1 || m_nPoints > kDimMaxPoints)
        return 0;
    m_points[m_nPoints - 1] = *point;
    if (!ApplyFixedProjection())
        return 0;
    *point = m_points[m_nPoints - 1];
    // The caller's point was written back before this, so a position that Radial re-places while
    // building shows only in the dimension.
    BuildGeometry();
    return m_pGeometry ? 1 : 0;
}
