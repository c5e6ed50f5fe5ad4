#pragma once
// Minimal shape kinds for the core's tests. They register under the class names that the
// type-code table knows, so lists store and load them under the real codes; their C++ names are
// their own, so they never clash with the real kinds.
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "foundation/dpoint.h"
#include "foundation/dpointtypelist.h"
#include "foundation/lineequation.h"
#include "shapes/core/locate.h"
#include "platform/base/carchive.h"
#include "shapes/core/shape.h"
#include "tests/support/standinclass.h"

class TestLine : public CExtentShape {
    DECLARE_SERIAL(TestLine)
public:
    TestLine() = default;
    TestLine(CDPoint a, CDPoint b, int layer = 1) : m_a(a), m_b(b) { m_layer = layer; Recalc(); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                      int layerId, ShapeResult* code, CTransformParams* params) override;
    BOOL GetStartPoint(CDPoint* p) const override { *p = m_a; return TRUE; }
    BOOL GetEndPoint(CDPoint* p) const override { *p = m_b; return TRUE; }
    BOOL SetStartPoint(const CDPoint& p) override { m_a = p; return TRUE; }
    BOOL SetEndPoint(const CDPoint& p) override { m_b = p; return TRUE; }
    BOOL GetMidPoint(CDPoint* p) const override { p->SetMidpoint(m_a, m_b); return TRUE; }
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    BOOL NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override;
    BOOL NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params) override
    {
        return NearestPoint(point, nearest, best, params);
    }
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    BOOL AcceptsLocate(CLocate*) override { return TRUE; }
    CDPoint m_a, m_b;
};

// The core makes and hands over lines as CLine** without knowing the kind (it creates them by
// their stored name), so the stand-in lines travel through it under that pointer type.
inline CLine** AsCoreLines(TestLine** lines) { return reinterpret_cast<CLine**>(lines); }

// A closed polygon: the outline whose crossings the scan-line and inside tests read. Its
// intersection with a construction line types each hit as the pieces of real outlines do.
class CTestPolygon : public CExtentShape {
    DECLARE_DYNCREATE(CTestPolygon)
public:
    CTestPolygon() = default;
    explicit CTestPolygon(std::vector<CDPoint> corners, int layer = 1);
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsClosed() const override { return TRUE; }
    BOOL GetStartPoint(CDPoint* p) const override { *p = m_corners.front(); return TRUE; }
    BOOL GetEndPoint(CDPoint* p) const override { *p = m_corners.front(); return TRUE; }
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    BOOL AcceptsLocate(CLocate*) override { return TRUE; }
    std::vector<CDPoint> m_corners;
};

// The edges of a shape used by the test kinds (a line has one, a polygon closes its ring).
std::vector<std::pair<CDPoint, CDPoint>> EdgesOf(const CShape* shape);
// The typed hits of one edge with a construction line.
void AddEdgeHits(const CDPoint& a, const CDPoint& b, const CLineEquation& line, CDPointTypeListD* out);
// A square with its lower left corner at (x, y).
CTestPolygon* NewSquare(double x, double y, double side, int layer = 1);

// A circle stands in as a closed kind with a centre and radius.
class TestCircle : public CExtentShape {
    DECLARE_SERIAL(TestCircle)
public:
    TestCircle() = default;
    TestCircle(CDPoint c, double r) : m_c(c), m_r(r) { Recalc(); }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsClosed() const override { return TRUE; }
    CDPoint m_c;
    double m_r = 1.0;
};

// A path that has lost all its members: not saveable.
class TestPath : public CExtentShape {
    DECLARE_SERIAL(TestPath)
public:
    BOOL IsSaveable() const override { return FALSE; }
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
};

using Bytes = std::vector<std::uint8_t>;
Bytes Hex(const std::string& hex);

// Stores with the given save level (the application settings are restored afterwards).
template <typename F>
Bytes StoreAt(WORD saveLevel, F write)
{
    CKVAppSettings settings;
    settings.m_saveAsVersion = saveLevel;
    InstallAppSettings(&settings);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    InstallAppSettings(nullptr);
    return file.Data();
}

template <typename F>
void LoadFrom(const Bytes& bytes, F read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}
