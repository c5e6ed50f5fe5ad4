// The area a thick pen sweeps along a line, an arc, a circle or a single point: a closed outline
// half the pen width either side of the shape, with round ends. The segments are made in a list
// of their own first, so that a failed allocation leaves the path as it was.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

CDPoint Along(const CDPoint& from, double angle, double distance)
{
    return CDPoint(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle));
}

// The point at the distance from the centre on the ray through the point.
CDPoint OnRay(const CDPoint& centre, const CDPoint& through, double distance)
{
    return Along(centre, std::atan2(through.y - centre.y, through.x - centre.x), distance);
}

// Collects the new segments; a null one marks the whole build as failed.
class CStrokeSegments {
public:
    explicit CStrokeSegments(CPath& path) : m_path(path) {}
    ~CStrokeSegments() { m_made.DeleteAll(); }
    CStrokeSegments(const CStrokeSegments&) = delete;
    CStrokeSegments& operator=(const CStrokeSegments&) = delete;

    void Add(CShape* segment)
    {
        if (!segment || !m_made.AddTailSafe(segment)) {
            delete segment;
            m_failed = true;
        }
    }
    void Line(const CDPoint& a, const CDPoint& b, const CShapeBrush& brush)
    {
        Add(new (std::nothrow) CLine(a, b, &m_path.GetPen(), &brush, m_path.GetLayer()));
    }
    void Arc(const CDPoint& centre, const CDPoint& from, const CDPoint& to, int direction, const CShapeBrush& brush)
    {
        Add(new (std::nothrow) CArc(centre, from, to, direction, &m_path.GetPen(), &brush, kArcOpen, m_path.GetLayer()));
    }
    void Circle(const CDPoint& centre, double radius, const CShapePen& pen, const CShapeBrush& brush,
                int direction = kCircleAnticlockwise)
    {
        Add(new (std::nothrow) CCircle(centre, CDPoint(centre.x + radius, centre.y), direction, &pen, &brush,
                                       m_path.GetLayer()));
    }
    // 1 with the path's segments replaced; 0 and the path untouched when a segment failed.
    int Commit()
    {
        if (m_failed || !m_path.ReplaceSegments(m_made))
            return 0;
        m_path.Recalc();
        return 1;
    }

private:
    CPath& m_path;
    CShapeListD m_made;
    bool m_failed = false;
};

} // namespace

int CPath::SetToLineStroke(const CLine& line, double w)
{
    CStrokeSegments made(*this);
    CDPoint a, b;
    line.GetStartPoint(&a);
    line.GetEndPoint(&b);
    if (line.IsDegenerate() || a.Equals(b)) {
        made.Circle(a, w, m_pen, m_brush);
        return made.Commit();
    }
    const double normal = std::atan2(b.y - a.y, b.x - a.x) + kHalfPi;
    made.Line(Along(a, normal, w), Along(b, normal, w), m_brush);
    made.Arc(b, Along(b, normal, w), Along(b, normal, -w), kCircleClockwise, m_brush);
    made.Line(Along(b, normal, -w), Along(a, normal, -w), m_brush);
    made.Arc(a, Along(a, normal, -w), Along(a, normal, w), kCircleClockwise, m_brush);
    return made.Commit();
}

int CPath::SetToArcStroke(const CArc& arc, double w)
{
    CStrokeSegments made(*this);
    CShapeBrush none;
    none.SetNone();
    if (arc.IsDegenerate()) {
        made.Circle(arc.Start(), w, m_pen, m_brush);
        return made.Commit();
    }
    const CDPoint c = arc.Centre();
    const CDPoint s = arc.Start();
    const CDPoint e = arc.End();
    const double r = arc.Radius();
    const int d = arc.Direction();
    const CDPoint so = OnRay(c, s, r + w);
    const CDPoint eo = OnRay(c, e, r + w);
    made.Arc(c, so, eo, d, none);
    if (w < r) {
        const CDPoint si = OnRay(c, s, r - w);
        const CDPoint ei = OnRay(c, e, r - w);
        const int opposite = d == kCircleClockwise ? kCircleAnticlockwise : kCircleClockwise;
        made.Arc(e, eo, ei, d, none);
        made.Arc(c, ei, si, opposite, none);
        made.Arc(s, si, so, d, none);
        return made.Commit();
    }
    if (w > r) {
        // The caps reach past the centre: they meet where the two cap circles cross.
        CArc endCap(e, eo, 180.0, kCircleClockwise, &m_pen, &none, kArcOpen, m_layer);
        CArc startCap(s, so, 180.0, kCircleAnticlockwise, &m_pen, &none, kArcOpen, m_layer);
        endCap.Recalc();
        startCap.Recalc();
        CDPointTypeListD crossings;
        CIntersectParams params;
        endCap.IntersectWithShape(&startCap, &crossings, &params);
        CDPoint x;
        POSITION pos = crossings.GetHeadPosition();
        const CDPointType* first = pos ? crossings.GetNextNode(pos) : nullptr;
        const bool crossed = first != nullptr;
        if (first)
            x = first->GetPoint();
        crossings.DeleteAll();
        if (crossed) {
            made.Arc(e, eo, x, kCircleClockwise, none);
            made.Arc(s, x, so, kCircleClockwise, none);
            return made.Commit();
        }
    }
    made.Line(eo, c, none);
    made.Line(c, so, none);
    return made.Commit();
}

int CPath::SetToCircleStroke(const CCircle& circle, double w)
{
    CStrokeSegments made(*this);
    const CDPoint c = circle.Centre();
    const CDPoint p = circle.RadiusPoint();
    const double r = circle.Radius();
    if (circle.IsDegenerate()) {
        made.Circle(p, w, m_pen, m_brush);
        return made.Commit();
    }
    made.Add(new (std::nothrow) CCircle(c, OnRay(c, p, r + w), circle.Direction(), &circle.GetPen(),
                                        &circle.GetBrush(), m_layer));
    if (w < r)
        made.Add(new (std::nothrow) CCircle(c, OnRay(c, p, r - w), circle.Direction(), &circle.GetPen(),
                                            &circle.GetBrush(), m_layer));
    return made.Commit();
}

int CPath::SetToPointStroke(const CSinglePoint& point, double w)
{
    CStrokeSegments made(*this);
    CDPoint p;
    point.GetStartPoint(&p);
    made.Circle(p, w, m_pen, m_brush);
    return made.Commit();
}
