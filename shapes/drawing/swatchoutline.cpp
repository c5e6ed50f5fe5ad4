// The rectangle outlines of swatches and page bands.
#include "shapes/drawing/swatchoutline.h"

#include <cmath>

#include "foundation/civ.h"
#include "foundation/dpointtypelist.h"
#include "foundation/extentunion.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "foundation/lineequation.h"
#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphicspath.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/drawing/drawingkinds.h"

// Holds closed rings of four corners and serves them to painting, line crossings and transformed
// copies. The two setters replace the rings and recalculate, while ApplyTransformParams takes the
// extent from the ring corners and then has the fill geometry rebuilt. Free lines reach the rings
// through the descriptor's table entry, which ends in one AddEdgeHits call per edge. DrawFill
// chooses the way to paint by the brush, and DrawOutline traces the rings into a GDI+ path or
// draws them with the pen, as the draw context says.
IMPLEMENT_DYNCREATE(CSwatchOutline, CShape)

namespace {

// Hit types the scan-line classification reads: a crossing inside an edge, an edge end on the
// line with the rest of the edge on the positive or the negative side, an edge along the line.
constexpr int kHitCrossing = 12;
constexpr int kHitEndPositive = 1;
constexpr int kHitEndNegative = 2;
constexpr int kHitAlong = 3;

// A corner on the line belongs to two edges, so each of them hands it to AddPoint with the side of
// its own other end. When neither edge lies along the line, two equal types mean that the line
// only touches the corner, and one of each means that it passes through.
void AddEdgeHits(const CDPoint& a, const CDPoint& b, const CLineEquation& line, CDPointTypeListD* out)
{
    const double sa = line.SideOfCDPoint(a);
    const double sb = line.SideOfCDPoint(b);
    const bool aOn = std::fabs(sa) < kGeomTolerance;
    const bool bOn = std::fabs(sb) < kGeomTolerance;
    if (aOn && bOn) {
        out->AddPoint(a, kHitAlong);
        out->AddPoint(b, kHitAlong);
    } else if (aOn) {
        out->AddPoint(a, sb > 0 ? kHitEndPositive : kHitEndNegative);
    } else if (bOn) {
        out->AddPoint(b, sa > 0 ? kHitEndPositive : kHitEndNegative);
    } else if (sa * sb < 0) {
        // The signs differ here, so the divisor cannot be zero. With sa = 3 and sb = -1, t is 0.75
        // and the crossing lies three quarters of the way from a to b.
        const double t = sa / (sa - sb);
        out->AddPoint(CDPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)), kHitCrossing);
    }
}

// Corners (0,0) and (4,2) give (0,0), (4,0), (4,2), (0,2). The first corner is not repeated at the
// end, so whoever reads a ring has to close it.
std::vector<CDPoint> RingOf(const CDPoint& a, const CDPoint& b)
{
    return {CDPoint(a.x, a.y), CDPoint(b.x, a.y), CDPoint(b.x, b.y), CDPoint(a.x, b.y)};
}

}  // namespace

CSwatchOutline::CSwatchOutline()
{
    m_pen.SetInvisible();
    m_hasFillGeometry = TRUE;
}

void CSwatchOutline::SetRectFromCorners(const CDPoint& a, const CDPoint& b)
{
    m_rings.assign(1, RingOf(a, b));
    Recalc();
}

void CSwatchOutline::SetRects(const std::vector<CDRect>& rects)
{
    m_rings.clear();
    for (const CDRect& r : rects)
        m_rings.push_back(RingOf(CDPoint(r.left, r.bottom), CDPoint(r.right, r.top)));
    Recalc();
}

CShape* CSwatchOutline::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CSwatchOutline;
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_rings = m_rings;
    return copy;
}

CShape* CSwatchOutline::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                                       CTransformParams* params)
{
    // Set to the failure result beforehand: "no memory" stays in place if the copy cannot be made,
    // and only the last step changes it to done.
    if (code)
        *code = matrix ? kResultNoMemory : kResultCannotApply;
    if (!matrix)
        return nullptr;
    auto* copy = static_cast<CSwatchOutline*>(CreateCopy(FALSE));
    if (!copy)
        return nullptr;
    // Corners are mapped one by one, so a turned ring need not stay parallel to the axes; code
    // that reads rings must not treat them as upright rectangles.
    for (auto& ring : copy->m_rings)
        for (CDPoint& p : ring)
            p = matrix->TransformPoint(p);
    if (layerId != -1)
        copy->SetLayer(layerId, nullptr);
    // The caller's options decide whether the copy lays its hatch: the hatch of a transformed
    // fill is laid on an untransformed copy that must not lay one of its own.
    copy->ApplyTransformParams(params);
    if (code)
        *code = kResultDone;
    return copy;
}

void CSwatchOutline::ApplyTransformParams(CTransformParams* params)
{
    bool any = false;
    for (const auto& ring : m_rings)
        for (const CDPoint& p : ring) {
            CDRect r;
            r.SetFromPoints(p, p);
            AddToExtent(m_storedExtent, any, r);
        }
    // Without any corners the old extent would otherwise stay in place.
    if (!any)
        m_storedExtent.SetEmpty();
    RecalcDisplayExtent();
    CTransformParams identity;
    RebuildFillGeometry(nullptr, params ? params : &identity, FALSE);
}

int CSwatchOutline::IntersectWithLineEquation(const CLineEquation& line, CDPointTypeListD* points) const
{
    if (!points)
        return 0;
    // The list may already hold points from elsewhere, so the answer is how much it has grown.
    const int before = static_cast<int>(points->GetCount());
    for (const auto& ring : m_rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            AddEdgeHits(ring[i], ring[(i + 1) % ring.size()], line, points);
    return static_cast<int>(points->GetCount()) - before;
}

namespace {

int OutlineWithFreeLine(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams*)
{
    // The descriptor's table names the outline's class first, which the cast of the first shape
    // relies on; a partner without a line equation gives no crossings.
    const CLineEquation* line = AsLineEquation(&second);
    return line ? static_cast<CSwatchOutline&>(first).IntersectWithLineEquation(*line, points) : 0;
}

} // namespace

CKindDescriptor SwatchOutlineDescriptor()
{
    // Painted only, never stored.
    return {RUNTIME_CLASS(CSwatchOutline), kTypeCodeNotStored,
            {{RUNTIME_CLASS(CSwatchOutline), RUNTIME_CLASS(CFreeLine), &OutlineWithFreeLine}}};
}

void CSwatchOutline::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    if (m_brush.IsHatch()) {
        DrawFillGeometry(*this, ctx);
    } else if (m_brush.IsGraduated() || m_brush.IsTexture() || m_brush.IsPattern()) {
        // Gradients, pictures and patterns are painted by their brushes over the traced
        // rectangles, as any closed shape's are.
        DrawPolylineAndPath(*this, TRUE, ctx, lineType);
        return;
    } else if (!m_brush.IsEmpty()) {
        std::vector<POINT> points;
        std::vector<int> counts;
        for (const auto& ring : m_rings) {
            for (const CDPoint& p : ring) {
                POINT d;
                CIV::WorldToDevicePoints(&p, &d, 1, ctx->m_map);
                points.push_back(d);
            }
            // Two rectangles give eight points in one array and the counts 4 and 4.
            counts.push_back(static_cast<int>(ring.size()));
        }
        if (!points.empty()) {
            // A point inside both rectangles of a band is enclosed twice, which alternate filling
            // leaves unpainted whichever way the rings run.
            dc->SetPolyFillMode(ALTERNATE);
            dc->PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
        }
    }
    if (HasPen())
        DrawOutline(ctx, lineType);
}

void CSwatchOutline::DrawOutline(CDrawParams* ctx, CLineType*)
{
    if (ctx->m_path && ctx->m_pGdipPath) {
        // Traced for a brush: each rectangle one closed figure.
        for (const auto& ring : m_rings) {
            std::vector<Gdiplus::Point> points;
            for (const CDPoint& p : ring) {
                POINT d;
                CIV::WorldToDevicePoints(&p, &d, 1, ctx->m_map);
                points.push_back(Gdiplus::Point(d.x, d.y));
            }
            if (points.empty())
                continue;
            // A new figure keeps AddLines from joining this ring to the last point of the one
            // before; closing it adds the fourth side.
            ctx->m_pGdipPath->StartFigure();
            ctx->m_pGdipPath->AddLines(points.data(), static_cast<int>(points.size()));
            ctx->m_pGdipPath->CloseFigure();
        }
        ctx->m_continuation = 0;
        return;
    }
    CDC* dc = ctx->m_pDC;
    if (!dc)
        return;
    for (const auto& ring : m_rings) {
        std::vector<POINT> points;
        for (const CDPoint& p : ring) {
            POINT d;
            CIV::WorldToDevicePoints(&p, &d, 1, ctx->m_map);
            points.push_back(d);
        }
        if (points.empty())
            continue;
        // Polyline does not close a figure, so the first point is added again: five points for
        // four sides.
        points.push_back(points.front());
        dc->Polyline(points.data(), static_cast<int>(points.size()));
    }
}
