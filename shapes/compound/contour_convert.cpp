/*
 * Translates both ways between shape objects and the plain elements the contour engine computes
 * with. AppendElems goes down through paths and composite shapes by calling itself, laying down
 * lines and arcs in the order it meets them; a general curve arrives as a row of short lines.
 * AppendSegments walks the elements once and makes a line, arc or circle of each, except that a
 * connected row of two or more curved spans goes through FittedSpans and comes back as one
 * poly-curve. A shape made on the way back belongs to this code until AddSegment accepts it, and
 * is deleted here if refused.
 */
#include "shapes/compound/contour_convert.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtype.h"
#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/contourconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace contour {

namespace {

Pt ToPt(const CDPoint& p) { return {p.x, p.y}; }
CDPoint ToCD(const Pt& p) { return CDPoint(p.x, p.y); }

} // namespace

void AppendElems(CShape* shape, std::vector<Elem>* out, CIntersectParams* params, bool* curved)
{
    if (!shape)
        return;
    if (auto* path = AsPath(shape)) {
        for (POSITION pos = path->Segments().GetHeadPosition(); pos;)
            AppendElems(path->Segments().GetNextShape(pos), out, params, curved);
        return;
    }
    if (auto* line = dynamic_cast<CLine*>(shape)) {
        CDPoint a, b;
        line->GetStartPoint(&a);
        line->GetEndPoint(&b);
        // The comparison is exact, so a line of tiny but real length still becomes an element.
        if (a.x != b.x || a.y != b.y)
            out->push_back(MakeLine(ToPt(a), ToPt(b)));
        return;
    }
    if (auto* arc = dynamic_cast<CArc*>(shape)) {
        if (arc->IsDegenerate() || arc->Radius() <= 0.0)
            return;
        double sweep = 0.0;
        arc->GetSignedSweep(&sweep);
        Elem e = MakeArc(ToPt(arc->Centre()), arc->Radius(), arc->StartAngle(), sweep);
        // MakeArc works its ends out through cos and sin, which may differ in the last digits from
        // the end of a neighbouring segment. The arc's own ends replace them, because
        // ColumnCrossings::Build matches starts and ends by exact equality.
        e.a = ToPt(arc->Start());
        e.b = ToPt(arc->End());
        out->push_back(e);
        return;
    }
    if (auto* circle = dynamic_cast<CCircle*>(shape)) {
        if (circle->IsDegenerate() || circle->Radius() <= 0.0)
            return;
        const double sweep = circle->Direction() == kCircleAnticlockwise ? kTwoPiExact : -kTwoPiExact;
        Elem e = MakeArc(ToPt(circle->Centre()), circle->Radius(), circle->StartAngle(), sweep);
        // A whole turn starts and ends at one point. Later code knows it by its sweep (IsWhole),
        // as the ends alone cannot tell it from nothing.
        e.a = e.b = ToPt(circle->RadiusPoint());
        out->push_back(e);
        return;
    }
    if (auto* curve = dynamic_cast<CCurve*>(shape)) {
        std::vector<CDPoint> flat;
        // Flatten works on a copy, so the next curve starts from the caller's settings; without
        // any given, the defaults serve.
        CIntersectParams local;
        if (params)
            local = *params;
        curve->Flatten(&flat, &local);
        for (std::size_t i = 1; i < flat.size(); ++i)
            if (flat[i - 1].x != flat[i].x || flat[i - 1].y != flat[i].y)
                out->push_back(MakeLine(ToPt(flat[i - 1]), ToPt(flat[i])));
        // The flag is set here but not cleared, so the caller must start it at false, and one flag
        // can serve several shapes.
        if (curved)
            *curved = true;
        return;
    }
    // Poly-curves and whatever else is made of pieces: its lines and curves one by one.
    CShapeListD pieces;
    int abortFlag = 0;
    shape->AppendPathSegments(&pieces, params, 1, 0, 0, 0, &abortFlag);
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        // A piece of the shape's own class would land here again and be taken apart without end,
        // so it is passed over.
        CShape* piece = pieces.GetNextShape(pos);
        if (piece && piece->GetRuntimeClass() != shape->GetRuntimeClass())
            AppendElems(piece, out, params, curved);
    }
    pieces.DeleteAll();
}

namespace {

// Where the next curved span goes on from the one before without a corner: the same curve's
// offset, or another one's met with no more turn than a bridged join leaves.
bool ContinuesFit(const Elem& before, const Elem& next)
{
    if (before.src == next.src)
        return true;
    // The signed turn from one direction to the next: (1,0) followed by (0,1) has cross 1 and dot
    // 0, a turn of pi/2. Its size is what counts, so left and right bends are treated alike.
    const Pt t1 = EndDir(before), t2 = StartDir(next);
    return std::fabs(std::atan2(Cross(t1, t2), Dot(t1, t2))) < kContourCurvedStraightTurn;
}

// The curved spans elems[from, to) as one poly-curve of Bezier pieces, fitted stretch by stretch
// between corners to the working tolerance of their size; null when memory ran out.
CShape* FittedSpans(const std::vector<Elem>& elems, std::size_t from, std::size_t to, const CShapePen& pen,
                    const CShapeBrush& brush, int layer)
{
    std::unique_ptr<CPolyCurve> out(new (std::nothrow) CPolyCurve(pen, brush, layer));
    if (!out)
        return nullptr;
    for (std::size_t i = from; i < to;) {
        // The stretch [i, j) grows while each span goes on smoothly from the one just before it;
        // only neighbours are compared, so gentle turns may add up to a large one.
        std::size_t j = i + 1;
        while (j < to && ContinuesFit(elems[j - 1], elems[j]))
            ++j;
        CPolyCurve spans(pen, brush, layer);
        Box box = BoxOf(elems[i]);
        if (!spans.InsertNodes(ToCD(elems[i].a), kNodeMoveTo))
            return nullptr;
        for (std::size_t k = i; k < j; ++k) {
            const Box b = BoxOf(elems[k]);
            box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
            if (!spans.InsertNodes(ToCD(elems[k].b), kNodeLineTo))
                return nullptr;
        }
        CIntersectParams fitting;
        fitting.m_tolerance = fitting.ToleranceForRect(CDRect(box.x0, box.y1, box.x1, box.y0), FALSE);
        // The limit grows with the stretch: twelve spans allow twelve iterations.
        fitting.m_iterationLimit = static_cast<int>(j - i);
        std::unique_ptr<CShape> fitted(spans.FitCurvesToNodes(&fitting, true));
        // A failed fit and a result of another class both end up null here.
        auto* poly = dynamic_cast<CPolyCurve*>(fitted.get());
        if (!poly)
            return nullptr;
        // The stretches follow on from each other: each one's leading move-to is dropped.
        const bool later = out->HasNodes();
        bool lead = true;
        for (POSITION pos = poly->Nodes().GetHeadPosition(); pos;) {
            const CDPointType* node = poly->Nodes().GetNextNode(pos);
            if (!node)
                continue;
            const bool skip = lead && later;
            lead = false;
            if (!skip && !out->InsertNodes(CDPoint(node->x, node->y), node->type))
                return nullptr;
        }
        i = j;
    }
    out->Recalc();
    return out.release();
}

} // namespace

// On failure the segments added so far stay in the path, so the caller has to discard it.
bool AppendSegments(const std::vector<Elem>& elems, CPath* path, const CShapePen& pen, int layer)
{
    const CShapeBrush none;
    for (std::size_t i = 0; i < elems.size(); ++i) {
        const Elem& e = elems[i];
        // Two or more spans of curves' offsets in a row are a curve again.
        std::size_t end = i;
        while (end < elems.size() && elems[end].curved && !elems[end].arc &&
               (end == i || Near(elems[end - 1].b, elems[end].a, kContourPointTolerance)))
            ++end;
        // One span alone has nothing to be fitted with and stays a line.
        if (end - i >= 2) {
            CShape* curve = FittedSpans(elems, i, end, pen, none, layer);
            if (!curve)
                return false;
            if (!path->AddSegment(curve)) {
                delete curve;
                return false;
            }
            // The loop's own increment then moves on to end: spans 3 to 7 give end 8, and i goes
            // from 7 to 8.
            i = end - 1;
            continue;
        }
        CShape* segment = nullptr;
        // Taking the value from 1 gives the opposite direction, which relies on the two being
        // coded 0 and 1.
        const int direction = e.sw >= 0.0 ? kCircleAnticlockwise : 1 - kCircleAnticlockwise;
        if (!e.arc)
            segment = new (std::nothrow) CLine(ToCD(e.a), ToCD(e.b), &pen, &none, layer);
        else if (IsWhole(e))
            segment = new (std::nothrow) CCircle(ToCD(e.c), ToCD(e.a), direction, &pen, &none, layer);
        else
            segment = new (std::nothrow) CArc(ToCD(e.c), ToCD(e.a), ToCD(e.b), direction, &pen, &none, kArcOpen, layer);
        if (!segment)
            return false;
        if (!path->AddSegment(segment)) {
            delete segment;
            return false;
        }
    }
    return true;
}

} // namespace contour
