#pragma once
// The stand-in compound kinds with the rest of what the shape defaults ask of them: path kinds
// and links, a track width, double lines and poly-curves (a poly-curve stands in as a path of
// its own kind that remembers its nodes).
#include <map>
#include <vector>

#include "standins.h"

inline constexpr int kStandInPolyCurveKind = 9;

// A poly-curve keeps the pieces appended to it among its segments.
class CPolyStandIn : public TestPath {
public:
    CPolyStandIn() : TestPath(kStandInPolyCurveKind) {}
    void AppendShape(CShape* shape) override { m_segments.AddShape(shape); }
};

class CFullKinds : public CStandInKinds {
public:
    int PathKind(CShape* path) override
    {
        auto* p = dynamic_cast<TestPath*>(path);
        return p ? p->m_kind : -1;
    }
    CShape* PathLink(CShape* path) override { return m_links.count(path) ? m_links[path] : nullptr; }
    void SetPathLink(CShape* path, CShape* link) override { m_links[path] = link; }
    double DefaultTrackWidth(const CDrawSet*) override { return m_trackWidth; }
    CShape* NewDoubleLineAround(CShape* shape, CDrawSet*, int, int* failed) override
    {
        *failed = m_doubleLineFails;
        if (m_doubleLineFails || !m_doubleLineBuilds)
            return nullptr;
        auto* around = new TestPath(0);
        around->m_segments.AddCloneTail(shape);
        return around;
    }
    CShape* NewPolyCurve() override { return m_noPolyCurves ? nullptr : new CPolyStandIn; }
    BOOL AddPolyCurveNode(CShape* poly, const CDPoint& p) override
    {
        m_nodes[poly].push_back(p);
        return TRUE;
    }
    int PolyCurveNodeCount(CShape* poly) override
    {
        return m_nodes.count(poly) ? static_cast<int>(m_nodes[poly].size()) : 0;
    }
    BOOL PolyCurveNode(CShape* poly, int i, CDPoint* p) override
    {
        if (i < 0 || i >= PolyCurveNodeCount(poly))
            return FALSE;
        *p = m_nodes[poly][static_cast<std::size_t>(i)];
        return TRUE;
    }

    std::map<CShape*, CShape*> m_links;
    std::map<CShape*, std::vector<CDPoint>> m_nodes;
    double m_trackWidth = 0.25;
    int m_doubleLineFails = 0;
    bool m_doubleLineBuilds = true;
    bool m_noPolyCurves = false;
};

// Installs the kinds for one test and takes them away afterwards.
class InstalledKinds {
public:
    explicit InstalledKinds(CCompoundKinds* kinds) : m_previous(InstalledCompoundKinds()) { InstallCompoundKinds(kinds); }
    ~InstalledKinds() { InstallCompoundKinds(m_previous); }
    InstalledKinds(const InstalledKinds&) = delete;
    InstalledKinds& operator=(const InstalledKinds&) = delete;

private:
    CCompoundKinds* m_previous;
};
