#pragma once
// Small shape kinds for the list tests, registered under the class names that the type-code
// table and the list edits know (a straight line, a path with a segment list and a group) and
// named in C++ as test kinds, so they never clash with the real ones.
#include <memory>

#include "foundation/dpoint.h"
#include "shapes/core/compoundkinds.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "tests/support/standinclass.h"

class TestLine : public CExtentShape {
    DECLARE_SERIAL(TestLine)
public:
    TestLine() = default;
    TestLine(CDPoint a, CDPoint b) : m_a(a), m_b(b) { Recalc(); }
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                   CTransformParams* params) override;
    BOOL GetStartPoint(CDPoint* p) const override { *p = m_a; return TRUE; }
    BOOL GetEndPoint(CDPoint* p) const override { *p = m_b; return TRUE; }
    BOOL SetStartPoint(const CDPoint& p) override { m_a = p; return TRUE; }
    BOOL SetEndPoint(const CDPoint& p) override { m_b = p; return TRUE; }
    void ReverseDirection(int) override { std::swap(m_a, m_b); }
    double GetEndAngleBack() const override { return m_b.AngleTo(m_a); }
    // The turn is held by the test, with the second value; the direction asked from is kept so
    // the test can see which one the chaining passed.
    int CurvatureAtStart(double reference, double* turn, double* second) override
    {
        m_askedFrom = reference;
        *turn = m_turn;
        *second = m_second;
        return 1;
    }
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    BOOL CanMakePath() const override { return TRUE; }
    CDPoint m_a, m_b;
    double m_turn = 1.0;
    double m_second = 0.0;
    double m_askedFrom = -2.0;
};

// A path keeps its segments; kind 3 is a clip path.
class TestPath : public CExtentShape {
    DECLARE_SERIAL(TestPath)
public:
    TestPath() = default;
    explicit TestPath(int kind) : m_kind(kind) {}
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsSaveable() const override { return m_segments.HasShapes(); }
    BOOL IsClipPath() const override { return m_kind == 3; }
    int AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType,
                           int unusedValue, int abortMode, int* abortFlag) override;
    CShapeListD m_segments;
    int m_kind = 0;
    int m_splitAnswer = 0;
};

class TestGroup : public CExtentShape {
    DECLARE_SERIAL(TestGroup)
public:
    TestGroup() { m_layer = -1; }
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsSaveable() const override { return m_members.HasShapes(); }
    BOOL CanUngroup() const override { return TRUE; }
    BOOL CanUnmask() const override { return m_clip != nullptr; }
    int GetMemberCount() const override { return m_members.CountShapes(); }
    CShapeListD m_members;
    std::unique_ptr<TestPath> m_clip;
    int m_kind = 0;
    int m_componentValue = 0;
    bool m_finished = false;
};

// The compound kinds as the stand-ins implement them.
class CStandInKinds : public CCompoundKinds {
public:
    CShape* NewGroup(int groupKind, void* componentInfo) override;
    CShapeList* GroupMembers(CShape* group) override;
    CShape* GroupOutline(CShape* group) override;
    void SetGroupOutline(CShape* group, CShape* outline) override;
    void SetComponentValue(CShape* group, int value) override;
    void FinishComponent(CShape* group, CTransformParams* params) override;
    CShape* CopyWithoutClip(CShape* group) override;
    CShape* NewPath(int pathKind) override;
    CShapeList* PathSegments(CShape* path) override;
    int SplitAtIntersections(CShape* path, int abortMode, int* abortFlag) override;
    int m_splitAnswer = 0;
    bool m_failGroups = false;
};
