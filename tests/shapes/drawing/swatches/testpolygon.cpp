/*
 * Implements a polygon test shape that can be hatched, cut by lines, transformed and probed.
 * Extent, crossings and point tests are all worked out from the corner list, with the last corner
 * joined back to the first. Recalculation refreshes the extent before it rebuilds the fill
 * geometry.
 */
#include "testpolygon.h"

#include <algorithm>
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/kvxform.h"
#include "foundation/lineequation.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/transformparams.h"

CHatchPolygon::CHatchPolygon(std::vector<CDPoint> corners, int layer) : m_corners(std::move(corners))
{
    m_layer = layer;
    m_pen.SetInvisible();
    Recalc();
}

CShape* CHatchPolygon::CreateCopy(BOOL withoutFill) const
{
    auto* c = new CHatchPolygon(m_corners, m_layer);
    c->m_pen = m_pen;
    if (!withoutFill)
        c->m_brush = m_brush;
    c->m_hasFillGeometry = m_hasFillGeometry;
    return c;
}

void CHatchPolygon::ApplyTransformParams(CTransformParams* params)
{
    // Starts from a zero-size box on the first corner, so the list must not be empty.
    m_storedExtent.SetFromPoints(m_corners.front(), m_corners.front());
    for (const CDPoint& p : m_corners) {
        CDRect r;
        r.SetFromPoints(p, p);
        m_storedExtent.UnionWith(r);
    }
    RecalcDisplayExtent();
    CTransformParams identity;
    RebuildFillGeometry(nullptr, params ? params : &identity, FALSE);
}

int CHatchPolygon::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams*)
{
    const CLineEquation* line = AsLineEquation(other);
    if (!line)
        return 0;
    const int before = static_cast<int>(points->GetCount());
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        const CDPoint& a = m_corners[i];
        const CDPoint& b = m_corners[(i + 1) % m_corners.size()];
        const double sa = line->SideOfCDPoint(a);
        const double sb = line->SideOfCDPoint(b);
        const bool aOn = std::fabs(sa) < 1e-6;
        const bool bOn = std::fabs(sb) < 1e-6;
        // An edge lying on the line reports both ends as type 3. Otherwise a corner on the line is
        // reported by each edge meeting there, typed by the side of that edge's other end: a true
        // crossing gives a 1 and a 2, a mere touch the same type twice.
        if (aOn && bOn) {
            points->AddPoint(a, 3);
            points->AddPoint(b, 3);
        } else if (aOn) {
            points->AddPoint(a, sb > 0 ? 1 : 2);
        } else if (bOn) {
            points->AddPoint(b, sa > 0 ? 1 : 2);
        } else if (sa * sb < 0) {
            // With side values 2 and -6, t is 2 / 8 = 0.25, a quarter of the way from a to b. The
            // signs differ, so the divisor cannot be zero.
            const double t = sa / (sa - sb);
            points->AddPoint(CDPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)), 12);
        }
    }
    return static_cast<int>(points->GetCount()) - before;
}

bool CHatchPolygon::Inside(const CDPoint& p) const
{
    bool inside = false;
    for (std::size_t i = 0, j = m_corners.size() - 1; i < m_corners.size(); j = i++) {
        const CDPoint& a = m_corners[i];
        const CDPoint& b = m_corners[j];
        // The first condition lets through only edges that straddle p.y, so horizontal edges never
        // reach the division by their zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool CHatchPolygon::OnOutline(const CDPoint& p, double tolerance) const
{
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        const CDPoint& a = m_corners[i];
        const CDPoint& b = m_corners[(i + 1) % m_corners.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        if (std::sqrt(ex * ex + ey * ey) <= tolerance)
            return true;
    }
    return false;
}

CShape* CHatchPolygon::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int, ShapeResult* code,
                                       CTransformParams*)
{
    std::vector<CDPoint> moved;
    for (const CDPoint& p : m_corners)
        moved.push_back(matrix->TransformPoint(p));
    auto* result = new CHatchPolygon(moved, m_layer);
    result->m_pen = m_pen;
    result->m_brush = m_brush;
    result->m_hasFillGeometry = m_hasFillGeometry;
    // The constructor recalculated before the brush was copied, so the fill geometry is rebuilt
    // with the brush in place.
    result->Recalc();
    if (code)
        *code = kResultDone;
    return result;
}
