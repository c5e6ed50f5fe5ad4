// The area a thick pen covers along a round shape, built into a path: a ring for the circle,
// and for the arc a band of two concentric arcs joined by half-circle caps at its ends.
#include <cmath>
#include <new>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

// Below this the inner edge of a band is taken to pass through the centre.
constexpr double kInnerEdgeLimit = 1e-6;

// The path's segment list when the shape has a pen the band can be built for; the path then
// carries the drawn colour as a solid body with a hairline pen, and nothing else of its own.
CShapeList* PrepareBandPath(const CShape& shape, CShape* path)
{
    const CShapePen& pen = shape.GetPen();
    if (!path || pen.IsNone() || pen.m_width == 0.0)
        return nullptr;
    CShapeList* segments = CompoundMembersOf(*path);
    if (!segments)
        return nullptr;
    segments->DeleteAll();
    CShapePen outline = pen;
    if (!pen.IsPlain()) {
        outline.SetDefault();
        outline.m_colour = pen.m_colour;
    }
    outline.m_width = 0.0;
    CShapeBrush body;
    body.SetSolidColour(pen.m_colour);
    path->SetLayer(shape.GetLayer(), nullptr);
    path->SetPenAndBrush(outline, body);
    return segments;
}

void Add(CShapeList* segments, CShape* segment)
{
    if (segment && !segments->AddTailSafe(segment))
        delete segment;
}

BOOL FinishBandPath(CShape* path)
{
    path->SetClosedFlag(TRUE);
    path->Recalc();
    return TRUE;
}

} // namespace

BOOL CCircle::CopyGeometryFrom(CShape* path)
{
    CShapeList* segments = PrepareBandPath(*this, path);
    if (!segments)
        return FALSE;
    const double half = m_pen.m_width * 0.5;
    const CShapePen& pen = path->GetPen();
    if (m_degenerate) {
        Add(segments, new (std::nothrow) CCircle(m_radiusPoint, half, 0.0, m_direction, &pen, nullptr, m_layer));
        return FinishBandPath(path);
    }
    const double startDegrees = m_startAngle * 180.0 / kPi;
    Add(segments, new (std::nothrow) CCircle(m_centre, m_radius + half, startDegrees, m_direction, &pen, nullptr, m_layer));
    if (m_radius > half)
        Add(segments,
            new (std::nothrow) CCircle(m_centre, m_radius - half, startDegrees, m_direction, &pen, nullptr, m_layer));
    return FinishBandPath(path);
}

BOOL CArc::CopyGeometryFrom(CShape* path)
{
    CShapeList* segments = PrepareBandPath(*this, path);
    if (!segments)
        return FALSE;
    const double half = m_pen.m_width * 0.5;
    const CShapePen& pen = path->GetPen();
    const int way = Direction();
    if (m_degenerate) {
        Add(segments, new (std::nothrow) CCircle(Start(), half, 0.0, way, &pen, nullptr, m_layer));
        return FinishBandPath(path);
    }
    const CDPoint c = Centre();
    const CDPoint s = Start();
    const CDPoint e = m_end;
    auto along = [&](const CDPoint& p, double distance) {
        CDPoint q;
        c.PointTowards(p, c.Distance(p) + distance, q);
        return q;
    };
    const CDPoint outerStart = along(s, half), outerEnd = along(e, half);
    const CDPoint innerStart = along(s, -half), innerEnd = along(e, -half);
    const int back = way == kArcAnticlockwise ? kArcClockwise : kArcAnticlockwise;
    // Round the outside, the cap at the end, back round the inside and the cap at the start: each
    // cap turns the arc's own way.
    Add(segments, new (std::nothrow) CArc(c, outerStart, outerEnd, way, &pen, nullptr, kArcOpen, m_layer));
    Add(segments, new (std::nothrow) CArc(e, outerEnd, innerEnd, way, &pen, nullptr, kArcOpen, m_layer));
    if (m_radius - half > kInnerEdgeLimit) {
        Add(segments, new (std::nothrow) CArc(c, innerEnd, innerStart, back, &pen, nullptr, kArcOpen, m_layer));
    } else {
        // A pen wider than the diameter covers the centre: the inside edge runs through it.
        Add(segments, new (std::nothrow) CLine(innerEnd, c, &pen, nullptr, m_layer));
        Add(segments, new (std::nothrow) CLine(c, innerStart, &pen, nullptr, m_layer));
    }
    Add(segments, new (std::nothrow) CArc(s, innerStart, outerStart, way, &pen, nullptr, kArcOpen, m_layer));
    return FinishBandPath(path);
}
