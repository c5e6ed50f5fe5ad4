#pragma once
// The stand-in kinds with the rest of what the shape defaults make: a track width, double lines
// and poly-curves (a poly-curve stands in as a path of its own kind whose nodes the kinds keep).
#include <map>
#include <vector>

#include "standins.h"

inline constexpr int kStandInPolyCurveKind = 9;

// A poly-curve keeps the pieces appended to it among its segments and hands its nodes to the
// live kinds.
class CPolyStandIn : public TestPath {
public:
    CPolyStandIn() : TestPath(kStandInPolyCurveKind) {}
    void AppendShape(CShape* shape) override { m_segments.AddShape(shape); }
    int InsertNodes(const CDPoint& point, int nodeType) override;
};

class CFullKinds : public CStandInKinds {
public:
    double TrackWidth() const override { return m_trackWidth; }
    CShape* NewDoubleLineAround(CShape& shape, int* failed) override
    {
        *failed = m_doubleLineFails;
        if (m_doubleLineFails || !m_doubleLineBuilds)
            return nullptr;
        auto* around = new TestPath(0);
        around->m_segments.AddCloneTail(&shape);
        return around;
    }
    CShape* NewPolyCurve() override { return m_noPolyCurves ? nullptr : new CPolyStandIn; }
    BOOL AddPolyCurveNode(CShape* poly, const CDPoint& p)
    {
        m_nodes[poly].push_back(p);
        return TRUE;
    }
    // The nodes of a face, as the live kinds hold them.
    static std::vector<CDPoint> FaceNodes(CShape& face)
    {
        auto* live = dynamic_cast<CFullKinds*>(Live());
        return live && live->m_nodes.count(&face) ? live->m_nodes[&face] : std::vector<CDPoint>{};
    }

    std::map<CShape*, std::vector<CDPoint>> m_nodes;
    double m_trackWidth = 0.25;
    int m_doubleLineFails = 0;
    bool m_doubleLineBuilds = true;
    bool m_noPolyCurves = false;
};

inline int CPolyStandIn::InsertNodes(const CDPoint& point, int)
{
    auto* live = dynamic_cast<CFullKinds*>(CStandInKinds::Live());
    return live ? live->AddPolyCurveNode(this, point) : 0;
}
