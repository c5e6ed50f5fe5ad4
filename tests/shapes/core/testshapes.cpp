/*
 * Gives the test shapes their geometry, copying, storing and transforms. Distances and
 * intersections go through EdgesOf, which breaks a line or polygon into segments that the helpers
 * handle one at a time; other kinds have no edges and so give no hits. Each ApplyTransformParams
 * rebuilds the stored extent from the geometry and then the display extent from that. Loading
 * fills in the geometry first and recalculates afterwards.
 */
#include "testshapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "foundation/intersectparams.h"

#include "foundation/dsize.h"
#include "shapes/core/transformparams.h"

OSTRELA_IMPLEMENT_STANDIN(TestLine, "CLine", CShape, 1)
OSTRELA_IMPLEMENT_STANDIN(TestCircle, "CCircle", CShape, 1)
OSTRELA_IMPLEMENT_STANDIN(TestPath, "CPath", CShape, 1)
IMPLEMENT_DYNCREATE(CTestPolygon, CShape)

namespace {
// Projects p onto the segment and clamps the result to its ends. With a (0,0), b (4,0) and p
// (7,4), t is 28/16 = 1.75, clamped to 1, so the foot is (4,0) and the distance 5. A segment of no
// length uses t = 0, which measures to a and avoids dividing by zero.
double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b, CDPoint* foot)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const CDPoint f(a.x + t * dx, a.y + t * dy);
    if (foot)
        *foot = f;
    return p.Distance(f);
}

// Proper crossings and shared points of two segments.
void AddSegmentHits(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPointTypeListD* out)
{
    // The cross product of the two directions. Near zero they are parallel, so even segments that
    // overlap give no hit.
    const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (std::fabs(den) < 1e-12)
        return;
    // t runs along a-b and u along c-d. For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and both come
    // out as 0.5, giving the hit (1,0).
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
    const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
    // The small margin keeps hits at the very ends in spite of rounding. A crossing through a
    // corner can therefore be added once for each edge that meets there.
    if (t < -1e-9 || t > 1 + 1e-9 || u < -1e-9 || u > 1 + 1e-9)
        return;
    out->AddPoint(CDPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)), 12);
}

int IntersectEdges(const CShape* self, CShape* other, CDPointTypeListD* points)
{
    // The list may already hold points, so only the growth is returned.
    const int before = points->GetCount();
    // A construction line has no ends, so it is tested by the side each corner lies on and not as
    // a segment.
    if (const auto* line = dynamic_cast<const CLineEquation*>(other)) {
        for (const auto& [a, b] : EdgesOf(self))
            AddEdgeHits(a, b, *line, points);
    } else {
        for (const auto& [a, b] : EdgesOf(self))
            for (const auto& [c, d] : EdgesOf(other))
                AddSegmentHits(a, b, c, d, points);
    }
    return points->GetCount() - before;
}

double DistanceToEdges(const CShape* self, const CDPoint& p, CDPoint* nearest)
{
    // A shape without edges leaves this at DBL_MAX and does not touch nearest. At equal distances
    // the first edge wins, because the comparison is strict.
    double best = DBL_MAX;
    for (const auto& [a, b] : EdgesOf(self)) {
        CDPoint f;
        const double d = SegmentDistance(p, a, b, &f);
        if (d < best) {
            best = d;
            if (nearest)
                *nearest = f;
        }
    }
    return best;
}
}  // namespace

std::vector<std::pair<CDPoint, CDPoint>> EdgesOf(const CShape* shape)
{
    std::vector<std::pair<CDPoint, CDPoint>> edges;
    if (const auto* line = dynamic_cast<const TestLine*>(shape)) {
        edges.emplace_back(line->m_a, line->m_b);
    } else if (const auto* poly = dynamic_cast<const CTestPolygon*>(shape)) {
        const auto& c = poly->m_corners;
        // The modulo joins the last corner to the first: three corners give 0-1, 1-2 and 2-0.
        for (std::size_t i = 0; i < c.size(); ++i)
            edges.emplace_back(c[i], c[(i + 1) % c.size()]);
    }
    return edges;
}

void AddEdgeHits(const CDPoint& a, const CDPoint& b, const CLineEquation& line, CDPointTypeListD* out)
{
    // The signs tell how the edge meets the line: both ends on it add both with type 3, one end on
    // it adds that end with type 1 or 2 by the side of the other end, and opposite sides add one
    // crossing of type 12. When the line passes through a corner, both edges meeting there report
    // it.
    const double sa = line.SideOfCDPoint(a);
    const double sb = line.SideOfCDPoint(b);
    const bool aOn = std::fabs(sa) < 1e-6;
    const bool bOn = std::fabs(sb) < 1e-6;
    if (aOn && bOn) {
        out->AddPoint(a, 3);
        out->AddPoint(b, 3);
    } else if (aOn) {
        out->AddPoint(a, sb > 0 ? 1 : 2);
    } else if (bOn) {
        out->AddPoint(b, sa > 0 ? 1 : 2);
    } else if (sa * sb < 0) {
        // The side values change linearly along the edge: with sa = 3 and sb = -1, t is 3/4, so
        // the crossing lies three quarters of the way from a to b.
        const double t = sa / (sa - sb);
        out->AddPoint(CDPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)), 12);
    }
}

CTestPolygon::CTestPolygon(std::vector<CDPoint> corners, int layer) : m_corners(std::move(corners))
{
    m_layer = layer;
    Recalc();
}

CTestPolygon* NewSquare(double x, double y, double side, int layer)
{
    // Counter-clockwise from the lower left corner. The caller owns the result.
    return new CTestPolygon({CDPoint(x, y), CDPoint(x + side, y), CDPoint(x + side, y + side), CDPoint(x, y + side)},
                            layer);
}

CShape* CTestPolygon::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new CTestPolygon(m_corners, m_layer);
    copy->SetPen(m_pen);
    if (!withoutFill)
        copy->SetBrush(m_brush);
    return copy;
}

void CTestPolygon::ApplyTransformParams(CTransformParams*)
{
    // front() needs at least one corner, and a default-constructed polygon has none.
    if (m_corners.empty())
        return;
    // Starting from a single corner discards the old extent, so it can shrink as well as grow.
    m_storedExtent.SetToPoint(m_corners.front());
    for (const CDPoint& c : m_corners)
        m_storedExtent.IncludePoint(c);
    RecalcDisplayExtent();
}

double CTestPolygon::DistanceTo(const CDPoint& point, CIntersectParams*, int) { return DistanceToEdges(this, point, nullptr); }

int CTestPolygon::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams*)
{
    return IntersectEdges(this, other, points);
}

double TestLine::DistanceTo(const CDPoint& point, CIntersectParams*, int) { return DistanceToEdges(this, point, nullptr); }

BOOL TestLine::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    CDPoint f;
    const double d = DistanceToEdges(this, point, &f);
    if (d >= *best)
        return FALSE;
    *nearest = f;
    if (params)
        params->m_result = 7;
    return TRUE;
}

int TestLine::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams*)
{
    return IntersectEdges(this, other, points);
}

Bytes Hex(const std::string& hex)
{
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    // Spaces are gone by now, so the grouping in the text is free: "0200 1D00" gives 02, 00, 1D,
    // 00. A single digit left over at the end is ignored.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

void TestLine::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // The order is the word, the base data, then both points, and loading must follow it exactly.
    // The word read back is not examined; reading it moves the archive on to the base data.
    if (ar.IsStoring())
        ar << WORD(1);
    else {
        WORD schema;
        ar >> schema;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
    m_a.SerializeEx(ar, abortMode, abortFlag);
    m_b.SerializeEx(ar, abortMode, abortFlag);
    // The extent depends on the points, so this has to wait until both are loaded.
    if (ar.IsLoading())
        Recalc();
}

CShape* TestLine::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new TestLine;
    copy->m_a = m_a;
    copy->m_b = m_b;
    copy->m_layer = m_layer;
    copy->SetPen(m_pen);
    if (!withoutFill)
        copy->SetBrush(m_brush);
    return copy;
}

void TestLine::ApplyTransformParams(CTransformParams*)
{
    m_storedExtent.SetFromPoints(m_a, m_b);
    RecalcDisplayExtent();
}

BOOL TestLine::IsSameAs(const CShape* shape, int) const
{
    // A null shape or another kind fails the cast and counts as different. The points are compared
    // in order, so a reversed line is different too.
    const auto* o = dynamic_cast<const TestLine*>(shape);
    return o && o->m_a.Equals(m_a) && o->m_b.Equals(m_b);
}

// The transforms follow the protocol of every kind: return at once on a pending abort, clear the
// flag, build the geometry, and let the base finish the result.
CShape* TestLine::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    // Returns before code is written, so a caller must not read a result from it in this case.
    if (params && params->IsAbortPending())
        return nullptr;
    if (params)
        params->m_abortFlag = 0;
    // Copied without the brush; the finishing step brings the fill over from this line.
    auto* copy = static_cast<TestLine*>(CreateCopy(TRUE));
    copy->m_a = m_a.Offset(offset);
    copy->m_b = m_b.Offset(offset);
    *code = kResultDone;
    // Comes after the new points and after code is set: it completes the copy from them, and may
    // replace the code when an abort is found. The copy is returned even then.
    FinishMoveCopy(copy, offset, layerId, code, params, FALSE);
    return copy;
}

CShape* TestLine::AlterSize(const CDPoint& c, double fx, double fy, CSizeVar* request, CIntersectParams*, int layerId,
                         ShapeResult* code, CTransformParams* params)
{
    if (params && params->IsAbortPending())
        return nullptr;
    if (params)
        params->m_abortFlag = 0;
    auto* copy = static_cast<TestLine*>(CreateCopy(TRUE));
    // Scales each coordinate's distance from c: with c.x = 1, fx = 2 and x = 3 the result is 1 + 2
    // * 2 = 5.
    copy->m_a = CDPoint(c.x + (m_a.x - c.x) * fx, c.y + (m_a.y - c.y) * fy);
    copy->m_b = CDPoint(c.x + (m_b.x - c.x) * fx, c.y + (m_b.y - c.y) * fy);
    *code = kResultDone;
    FinishAlterSize(copy, c, fx, fy, request, layerId, code, params, FALSE);
    return copy;
}

void TestCircle::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (ar.IsStoring())
        ar << WORD(1);
    else {
        WORD schema;
        ar >> schema;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
    m_c.SerializeEx(ar, abortMode, abortFlag);
    if (ar.IsStoring())
        ar << m_r;
    else {
        ar >> m_r;
        // Centre and radius are both in place only here, so the extent cannot be rebuilt sooner.
        Recalc();
    }
}

CShape* TestCircle::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new TestCircle;
    copy->m_c = m_c;
    copy->m_r = m_r;
    copy->m_layer = m_layer;
    copy->SetPen(m_pen);
    if (!withoutFill)
        copy->SetBrush(m_brush);
    return copy;
}

void TestCircle::ApplyTransformParams(CTransformParams*)
{
    // Left, top, right, bottom with y pointing up: centre (5,5) and radius 1 give 4, 6, 6, 4.
    m_storedExtent = CDRect(m_c.x - m_r, m_c.y + m_r, m_c.x + m_r, m_c.y - m_r);
    RecalcDisplayExtent();
}

void TestPath::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (ar.IsStoring())
        ar << WORD(1);
    else {
        WORD schema;
        ar >> schema;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
}
