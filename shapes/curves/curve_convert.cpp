// The curve turned into straight pieces: a poly-curve of line-to nodes, a path of lines with the
// dashes running on from line to line, the chord where the curve is straight enough, and the
// offset at a distance.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

BOOL CCurve::AppendFlatNodes(CPolyCurve* poly, CIntersectParams* params) const
{
    if (!poly)
        return FALSE;
    std::vector<CDPoint> flat;
    Flatten(&flat, params);
    for (std::size_t i = 1; i < flat.size(); ++i)
        if (auto* node = new (std::nothrow) CDPointType(flat[i], kPolyNodeLineTo))
            poly->AddTailNode(node);
    return TRUE;
}

BOOL CCurve::AppendOutlineNodes(CPolyCurve* poly, CIntersectParams* params) const
{
    if (!poly)
        return FALSE;
    if (auto* node = new (std::nothrow) CDPointType(m_points[0], kPolyNodeMoveTo))
        poly->AddTailNode(node);
    return AppendFlatNodes(poly, params);
}

CShape* CCurve::ToPolyCurve(CIntersectParams* params, int layerId)
{
    auto* poly = new (std::nothrow) CPolyCurve(m_pen, m_brush, layerId == kLayerAny ? m_layer : layerId);
    if (!poly)
        return nullptr;
    AppendOutlineNodes(poly, params);
    poly->Recalc();
    return poly;
}

int CCurve::AppendFlatLines(CShapeList* out, CIntersectParams* params, BYTE* phase) const
{
    if (!out)
        return 0;
    std::vector<CDPoint> flat;
    Flatten(&flat, params);
    int made = 0;
    for (std::size_t i = 1; i < flat.size(); ++i) {
        auto* line = new (std::nothrow) CLine(flat[i - 1], flat[i], &m_pen, &m_brush, m_layer);
        if (!line)
            continue;
        if (phase) {
            line->SetPenFlag(*phase);
            *phase = static_cast<BYTE>(line->TestEndPoint(0));
        }
        out->AddShape(line);
        ++made;
    }
    return made;
}

CShape* CCurve::ConvertToPolyCurve(CTransformParams*)
{
    // The dashes run on from line to line, as along the curve.
    CShapeListD segments;
    BYTE phase = GetPenFlag();
    AppendFlatLines(&segments, nullptr, &phase);
    CShape* path = MakePathOfPieces(0, &m_pen, &m_brush, m_layer, segments);
    if (!path)
        return nullptr;
    path->Recalc();
    return path;
}

BOOL CCurve::IsStraightWithin(double tolerance) const
{
    CShapePen plain;
    CLine chord(m_points[0], Last(), &plain, nullptr, m_layer);
    for (int i = 1; i < LastIndex(); ++i)
        if (chord.DistanceTo(m_points[i], nullptr, FALSE) > tolerance)
            return FALSE;
    return TRUE;
}

BOOL CCurve::ReduceToLine()
{
    // Handles on the chord's line but beyond an end are pulled back onto that end; the curve's
    // course is the same, and walks that look for straight pieces see one.
    if (m_degenerate || !IsBezier())
        return FALSE;
    const CDPoint& a = m_points[0];
    const CDPoint& b = Last();
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return FALSE;
    BOOL moved = FALSE;
    for (int i = 1; i < LastIndex(); ++i) {
        const CDPoint& p = m_points[i];
        const double off = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(len2);
        if (!(off < kGeomTolerance))
            continue;
        const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
        if (along < 0.0 || along > 1.0) {
            m_points[i] = along < 0.0 ? a : b;
            moved = TRUE;
        }
    }
    if (moved)
        Recalc();
    return moved;
}

namespace {

bool OffsetValidAt(const CCurve& curve, double d, int side, double t, bool strict)
{
    const double k = curve.SignedCurvatureAt(curve.PointAt(t), t, side != 1);
    return strict ? k > -1.0 / d : k >= -1.0 / d;
}

} // namespace

CShape* CCurve::MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    if (m_degenerate) {
        // A curve shrunk to a point is offset as that point: the circle round it.
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.MakeOffset(distance, addHalfPen, params, code) : nullptr;
    }
    if (!IsBezier() || !std::isfinite(distance) || distance == 0.0)
        return nullptr;
    // A negative distance lies to the left of the direction of travel.
    const int side = distance > 0.0 ? 1 : 0;
    double d = std::fabs(distance);
    if (addHalfPen)
        d = AddHalfPenWidth(d);
    CIntersectParams local;
    if (params)
        local = *params;
    std::vector<CDPoint> flat;
    std::vector<double> ts;
    Flatten(&flat, &local, &ts);
    std::unique_ptr<CPolyCurve> poly(new (std::nothrow) CPolyCurve(m_pen, m_brush, m_layer));
    if (!poly) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    auto offsetAt = [&](double t, const CDPoint& base) {
        CDPoint out;
        OffsetPointAt(d, side, base, t, &out);
        return out;
    };
    auto append = [&](const CDPoint& p) {
        CDPoint last;
        if (poly->GetLastNodePoint(&last) && last.Equals(p))
            return;
        if (auto* node = new (std::nothrow) CDPointType(p, poly->HasNodes() ? kPolyNodeLineTo : kPolyNodeMoveTo))
            poly->AddTailNode(node);
    };
    // Offset points at the ends of the flat pieces where the curve does not bend towards the
    // offset side more tightly than the distance; a fold in the middle is bridged by the crossing
    // of the last good offset segment with the first good one after it, and invalid stretches at
    // either end are cut back to where the offset turns valid.
    bool valid = OffsetValidAt(*this, d, side, 0.0, false);
    bool pending = false;
    CDPoint remembered;
    double ra = 0.0, rb = 0.0;
    if (valid)
        append(offsetAt(0.0, flat[0]));
    for (std::size_t i = 1; i < flat.size(); ++i) {
        const double a = ts[i - 1], b = ts[i];
        const bool here = OffsetValidAt(*this, d, side, b, true);
        if (here) {
            const CDPoint B = offsetAt(b, flat[i]);
            if (valid) {
                append(B);
            } else if (pending) {
                CDPoint last;
                poly->GetLastNodePoint(&last);
                CShapePen plain;
                CLine lr(last, remembered, &plain, nullptr, m_layer), ab(offsetAt(a, flat[i - 1]), B, &plain, nullptr, m_layer);
                CDPointTypeListD crossing;
                CIntersectParams p = local;
                if (lr.IntersectLine(&ab, &crossing, &p) > 0) {
                    CDPoint at;
                    crossing.GetTailPoint(at);
                    append(at);
                }
                crossing.DeleteAll();
                append(B);
                pending = false;
            } else {
                double t = 0.0;
                CDPoint onCurve, limit;
                FindOffsetLimit(d, side == 1, offsetAt(a, flat[i - 1]), a, B, b, FALSE, &t, &onCurve, &limit, &local);
                append(limit);
                append(B);
            }
            valid = true;
        } else {
            if (valid) {
                remembered = offsetAt(b, flat[i]);
                ra = a;
                rb = b;
                pending = true;
            }
            valid = false;
        }
    }
    if (pending) {
        CDPoint last;
        if (poly->GetLastNodePoint(&last)) {
            double t = 0.0;
            CDPoint onCurve, limit;
            FindOffsetLimit(d, side == 1, last, ra, remembered, rb, TRUE, &t, &onCurve, &limit, &local);
            append(limit);
        }
    }
    poly->Recalc();
    if (poly->GetNodeCount() < 2 || poly->IsDegenerate())
        return nullptr;
    // The offset points become Bezier pieces again, fitted to the tolerance the points were found
    // at; a fold bridged above turns by more than the fitting's corner angle and stays a corner.
    local.RaiseStep();
    CIntersectParams fitting(local);
    fitting.m_tolerance = local.ToleranceForRect(m_storedExtent, FALSE);
    fitting.m_iterationLimit = poly->GetNodeCount();
    std::unique_ptr<CShape> fitted(poly->FitCurvesToNodes(&fitting, true));
    if (!fitted) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    poly.reset(static_cast<CPolyCurve*>(fitted.release()));
    poly->Recalc();
    if (poly->IsEmpty() || poly->IsDegenerate())
        return nullptr;
    return poly.release();
}
