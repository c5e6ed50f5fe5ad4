#include "text/glyphoutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphicspath.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CGlyphOutline, CShape, 1)

namespace {

// How far a flattened quadratic may stray from the curve, in millimetres: finer than any
// plotter step or screen pixel at the zooms text is read at.
constexpr double kFlatness = 0.002;
constexpr int kMaxPiecesPerCurve = 64;

CDPoint Mid(const CDPoint& a, const CDPoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

void AddQuadratic(std::vector<CDPoint>& out, const CDPoint& p0, const CDPoint& c, const CDPoint& p2)
{
    // The largest distance of a quadratic from its chord is a quarter of |p0 - 2c + p2|; n
    // pieces cut it by n squared.
    const double dx = p0.x - 2.0 * c.x + p2.x;
    const double dy = p0.y - 2.0 * c.y + p2.y;
    const double deviation = std::hypot(dx, dy) / 4.0;
    // A damaged outline can carry non-finite points: one piece then, never a cast of a NaN.
    const double wanted = std::ceil(std::sqrt(deviation / kFlatness));
    const int pieces = wanted >= 1.0 ? static_cast<int>(std::min(wanted, double(kMaxPiecesPerCurve))) : 1;
    for (int i = 1; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        const double u = 1.0 - t;
        out.push_back({u * u * p0.x + 2.0 * u * t * c.x + t * t * p2.x, u * u * p0.y + 2.0 * u * t * c.y + t * t * p2.y});
    }
}

double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0.0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

BOOL SegmentMeetsBox(const CDPoint& a, const CDPoint& b, const CDRect& box)
{
    // Cohen-Sutherland style clip of the segment against the box.
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double bottom = std::min(box.top, box.bottom), top = std::max(box.top, box.bottom);
    auto code = [&](double x, double y) {
        int c = 0;
        if (x < left) c |= 1;
        if (x > right) c |= 2;
        if (y < bottom) c |= 4;
        if (y > top) c |= 8;
        return c;
    };
    int c0 = code(x0, y0), c1 = code(x1, y1);
    for (int guard = 0; guard < 8; ++guard) {
        if (!(c0 | c1))
            return TRUE;
        if (c0 & c1)
            return FALSE;
        const int out = c0 ? c0 : c1;
        double x = 0.0, y = 0.0;
        if (out & 8) { x = x0 + (x1 - x0) * (top - y0) / (y1 - y0); y = top; }
        else if (out & 4) { x = x0 + (x1 - x0) * (bottom - y0) / (y1 - y0); y = bottom; }
        else if (out & 2) { y = y0 + (y1 - y0) * (right - x0) / (x1 - x0); x = right; }
        else { y = y0 + (y1 - y0) * (left - x0) / (x1 - x0); x = left; }
        if (out == c0) { x0 = x; y0 = y; c0 = code(x0, y0); }
        else { x1 = x; y1 = y; c1 = code(x1, y1); }
    }
    return FALSE;
}

} // namespace

int CGlyphOutline::ContourCount() const
{
    return static_cast<int>(std::count_if(m_nodes.begin(), m_nodes.end(),
                                          [](const Node& n) { return n.kind == kNodeMoveTo; }));
}

void CGlyphOutline::Flatten()
{
    m_contours.clear();
    m_contours.reserve(static_cast<std::size_t>(ContourCount()));
    std::vector<CDPoint>* contour = nullptr;
    std::vector<CDPoint> controls;
    CDPoint current;
    for (const Node& node : m_nodes) {
        switch (node.kind) {
        case kNodeMoveTo:
            m_contours.emplace_back();
            contour = &m_contours.back();
            contour->reserve(m_nodes.size() * 2);
            contour->push_back(node.point);
            controls.clear();
            current = node.point;
            break;
        case kNodeLineTo:
            if (!contour)
                break;
            contour->push_back(node.point);
            current = node.point;
            break;
        case kNodeQuadControl:
            controls.push_back(node.point);
            break;
        case kNodeQuadEnd:
            if (!contour)
                break;
            controls.push_back(node.point);
            // Between two control points lies an implied point on the curve.
            for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
                const CDPoint end = i + 2 == controls.size() ? controls[i + 1] : Mid(controls[i], controls[i + 1]);
                AddQuadratic(*contour, current, controls[i], end);
                current = end;
            }
            if (controls.size() == 1) {
                contour->push_back(node.point);
                current = node.point;
            }
            controls.clear();
            break;
        default:
            break;
        }
    }
}

void CGlyphOutline::ApplyTransformParams(CTransformParams*)
{
    Flatten();
    m_storedExtent.SetEmpty();
    bool first = true;
    for (const auto& contour : m_contours)
        for (const CDPoint& p : contour) {
            if (first) {
                m_storedExtent = CDRect(p.x, p.y, p.x, p.y);
                first = false;
            } else {
                m_storedExtent.left = std::min(m_storedExtent.left, p.x);
                m_storedExtent.right = std::max(m_storedExtent.right, p.x);
                m_storedExtent.bottom = std::min(m_storedExtent.bottom, p.y);
                m_storedExtent.top = std::max(m_storedExtent.top, p.y);
            }
        }
    m_degenerate = first;
    RecalcDisplayExtent();
}

CShape* CGlyphOutline::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CGlyphOutline;
    if (!copy)
        return nullptr;
    copy->m_nodes = m_nodes;
    copy->m_contours = m_contours;
    copy->m_layer = m_layer;
    copy->m_pen = m_pen;
    if (!withoutFill)
        copy->m_brush = m_brush;
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    copy->m_degenerate = m_degenerate;
    return copy;
}

template <typename Map>
CGlyphOutline* CGlyphOutline::MappedCopy(Map map) const
{
    auto* copy = static_cast<CGlyphOutline*>(CreateCopy(FALSE));
    if (!copy)
        return nullptr;
    for (Node& node : copy->m_nodes)
        node.point = map(node.point);
    copy->Recalc();
    return copy;
}

CShape* CGlyphOutline::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                                CTransformParams* params)
{
    CGlyphOutline* copy = MappedCopy([&](const CDPoint& p) { return CDPoint{p.x + offset.cx, p.y + offset.cy}; });
    if (code)
        *code = copy ? kResultDone : kResultNoMemory;
    if (copy && layerId != kLayerAny)
        copy->m_layer = layerId;
    return copy;
}

CShape* CGlyphOutline::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId,
                              ShapeResult* code, CTransformParams*)
{
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    CGlyphOutline* copy = MappedCopy([&](const CDPoint& p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        return CDPoint{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
    });
    if (code)
        *code = copy ? kResultDone : kResultNoMemory;
    if (copy && layerId != kLayerAny)
        copy->m_layer = layerId;
    return copy;
}

CShape* CGlyphOutline::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                                       CTransformParams*)
{
    if (!matrix) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    CGlyphOutline* copy = MappedCopy([&](const CDPoint& p) { return matrix->TransformPoint(p); });
    if (code)
        *code = copy ? kResultDone : kResultNoMemory;
    if (copy && layerId != kLayerAny)
        copy->m_layer = layerId;
    return copy;
}

BOOL CGlyphOutline::IsInside(const CDPoint& point) const
{
    bool inside = false;
    for (const auto& contour : m_contours) {
        const std::size_t n = contour.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const CDPoint& a = contour[i];
            const CDPoint& b = contour[j];
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

double CGlyphOutline::DistanceTo(const CDPoint& point, CIntersectParams*, int)
{
    if (HasFill() && IsInside(point))
        return 0.0;
    double best = std::numeric_limits<double>::max();
    for (const auto& contour : m_contours) {
        const std::size_t n = contour.size();
        for (std::size_t i = 0; i < n; ++i)
            best = std::min(best, SegmentDistance(point, contour[i], contour[(i + 1) % n]));
    }
    return best;
}

int CGlyphOutline::TouchesBox(const CDRect& box, CIntersectParams*)
{
    for (const auto& contour : m_contours) {
        const std::size_t n = contour.size();
        for (std::size_t i = 0; i < n; ++i)
            if (SegmentMeetsBox(contour[i], contour[(i + 1) % n], box))
                return 1;
    }
    return HasFill() && IsInside(CDPoint{(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0}) ? 1 : 0;
}

int CGlyphOutline::ContainsPoint(const CDPoint& point, CIntersectParams*, CLocate*)
{
    return IsInside(point) ? 1 : 0;
}

void CGlyphOutline::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (!ctx || m_contours.empty())
        return;
    if (ctx->m_outputMode == kOutputFileType && ctx->m_pFileType) {
        // Machines get the contours as strokes, each closed back to its start.
        std::unique_ptr<CShape> stroke(NewStraightLine(CDPoint(), CDPoint(1.0, 0.0), m_pen, CShapeBrush(), m_layer));
        if (!stroke)
            return;
        for (const auto& contour : m_contours) {
            const std::size_t n = contour.size();
            for (std::size_t i = 0; i < n; ++i) {
                const CDPoint& a = contour[i];
                const CDPoint& b = contour[(i + 1) % n];
                if (a.x == b.x && a.y == b.y)
                    continue;
                stroke->SetEndPointsRecalc(a, b);
                stroke->DrawFill(ctx, lineType);
            }
        }
        return;
    }
    std::vector<POINT> device;
    std::vector<int> counts;
    for (const auto& contour : m_contours) {
        if (contour.size() < 2)
            continue;
        const std::size_t at = device.size();
        device.resize(at + contour.size());
        CIV::WorldToDevicePoints(contour.data(), device.data() + at, static_cast<int>(contour.size()), ctx->m_map);
        counts.push_back(static_cast<int>(contour.size()));
    }
    if (counts.empty())
        return;
    if (ctx->m_path && ctx->m_pGdipPath) {
        std::size_t at = 0;
        for (int count : counts) {
            std::vector<Gdiplus::Point> figure;
            figure.reserve(count);
            for (int i = 0; i < count; ++i)
                figure.push_back(Gdiplus::Point(device[at + i].x, device[at + i].y));
            ctx->m_pGdipPath->AddPolygon(figure.data(), count);
            at += count;
        }
        return;
    }
    if (CDC* dc = ctx->m_pDC) {
        // Glyph contours wind against their holes: the non-zero rule fills them as the font means.
        const int mode = dc->SetPolyFillMode(WINDING);
        dc->PolyPolygon(device.data(), counts.data(), static_cast<int>(counts.size()));
        dc->SetPolyFillMode(mode);
    }
    ctx->m_continuation = 0;
}
