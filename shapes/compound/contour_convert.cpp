#include "shapes/compound/contour_convert.h"

#include <memory>
#include <new>

#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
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
        e.a = e.b = ToPt(circle->RadiusPoint());
        out->push_back(e);
        return;
    }
    if (auto* curve = dynamic_cast<CCurve*>(shape)) {
        std::vector<CDPoint> flat;
        CIntersectParams local;
        if (params)
            local = *params;
        curve->Flatten(&flat, &local);
        for (std::size_t i = 1; i < flat.size(); ++i)
            if (flat[i - 1].x != flat[i].x || flat[i - 1].y != flat[i].y)
                out->push_back(MakeLine(ToPt(flat[i - 1]), ToPt(flat[i])));
        if (curved)
            *curved = true;
        return;
    }
    // Poly-curves and whatever else is made of pieces: its lines and curves one by one.
    CShapeListD pieces;
    int abortFlag = 0;
    shape->AppendPathSegments(&pieces, params, 1, 0, 0, 0, &abortFlag);
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        CShape* piece = pieces.GetNextShape(pos);
        if (piece && piece->GetRuntimeClass() != shape->GetRuntimeClass())
            AppendElems(piece, out, params, curved);
    }
    pieces.DeleteAll();
}

bool AppendSegments(const std::vector<Elem>& elems, CPath* path, const CShapePen& pen, int layer)
{
    const CShapeBrush none;
    for (const Elem& e : elems) {
        CShape* segment = nullptr;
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
