#pragma once
// What the arc tests share: a closing path for chords and pies (the real path kind sits above
// the arcs), points of intersection lists, and pens.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/dpointtypelist.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "tests/support/scopedmakers.h"

namespace arctest {

// A closed path of segments: its extent is theirs, it is filled when it has a brush, and it
// draws its segments with its own brush left to the caller.
class ClosingPath : public CExtentShape {
public:
    ~ClosingPath() override { m_segments.DeleteAll(); }
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        auto* copy = new ClosingPath;
        copy->m_layer = m_layer;
        copy->m_pen.CopyFrom(m_pen);
        if (!withoutFill)
            copy->m_brush.CopyFrom(m_brush);
        copy->m_closed = m_closed;
        for (POSITION p = m_segments.GetHeadPosition(); p;)
            copy->m_segments.AddShape(static_cast<CShape*>(m_segments.GetNextShape(p)->Duplicate()));
        return copy;
    }
    void ApplyTransformParams(CTransformParams*) override
    {
        bool first = true;
        for (POSITION p = m_segments.GetHeadPosition(); p;) {
            const CDRect& e = m_segments.GetNextShape(p)->StoredExtent();
            if (first)
                m_storedExtent = e;
            else
                m_storedExtent.UnionWith(e);
            first = false;
        }
        RecalcDisplayExtent();
    }
    BOOL IsFilled() const override { return !m_brush.IsEmpty(); }
    BOOL IsClosed() const override { return m_closed; }
    void SetClosedFlag(BOOL closed) override { m_closed = closed; }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override
    {
        ++m_drawn;
        for (POSITION p = m_segments.GetHeadPosition(); p;)
            m_segments.GetNextShape(p)->DrawFill(ctx, lineType);
    }
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override
    {
        int n = 0;
        for (POSITION p = m_segments.GetHeadPosition(); p;)
            n += IntersectShapes(m_segments.GetNextShape(p), other, points, params);
        return n;
    }
    CShapeList m_segments;
    BOOL m_closed = FALSE;
    int m_drawn = 0;
};

// A poly-curve stands in as the nodes it was made from; its transforms answer "not supported".
class PolyStandIn : public CExtentShape {
public:
    std::vector<CDPointType> nodes;
};

// The stand-ins' makers: a closing path of the drawing kind, and a poly-curve stand-in.
inline CShape* NewClosingPath(int pathKind, const CShapePen* pen, const CShapeBrush* brush, int layer,
                              CShapeList& pieces)
{
    if (pathKind != 0)
        return nullptr;
    auto* path = new ClosingPath;
    if (pen)
        path->SetPen(*pen);
    if (brush)
        path->SetBrush(*brush);
    if (layer != kLayerAny)
        path->SetLayer(layer, nullptr);
    while (pieces.HasShapes())
        path->m_segments.AddShape(static_cast<CShape*>(pieces.RemoveHead()));
    return path;
}

inline CShape* NewPolyStandIn(const CDPointTypeListD& list, const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    auto* poly = new PolyStandIn;
    for (POSITION p = list.GetHeadPosition(); p;)
        poly->nodes.push_back(*list.GetNextNode(p));
    poly->SetPenAndBrush(pen, brush);
    poly->SetLayer(layer, nullptr);
    return poly;
}

// Makes closing paths and poly-curve stand-ins for one test.
class WithClosingPaths {
public:
    WithClosingPaths() : m_makers(&NewClosingPath, &NewPolyStandIn) {}

private:
    ScopedShapeMakers m_makers;
};

inline CShapePen Plain(double width = 0.0) { return CShapePen(kPenStylePlain, width, 10.0, 0, 0); }

// An arc about a centre from the start angle through the sweep (degrees, signed: negative
// runs clockwise) at a radius.
inline CArc Arc(double cx, double cy, double r, double fromDegrees, double sweepDegrees, int kind = kArcOpen,
                const CShapePen& pen = Plain(), const CShapeBrush* brush = nullptr)
{
    return CArc(CDPoint(cx, cy), TRUE, r, fromDegrees, std::fabs(sweepDegrees),
                sweepDegrees < 0 ? kArcClockwise : kArcAnticlockwise, &pen, brush, kind, 1);
}

struct Hit {
    double x, y;
    int kind;
};

inline std::vector<Hit> Hits(const CDPointTypeListD& list)
{
    std::vector<Hit> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CDPointType* n = list.GetNextNode(p);
        out.push_back({n->x, n->y, n->type});
    }
    return out;
}

inline void ExpectHits(const std::vector<Hit>& got, const std::vector<Hit>& want, const std::string& what,
                       double tolerance = 1e-9)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << what << " #" << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << what << " #" << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " #" << i;
    }
}

}  // namespace arctest
