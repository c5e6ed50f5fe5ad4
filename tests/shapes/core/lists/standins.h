#pragma once
// Small shape kinds for the list tests, registered under the class names that the type-code
// table and the list edits know (a straight line, a path with a segment list and a group) and
// named in C++ as test kinds, so they never clash with the real ones. While installed, their
// makers stand in for the path, group, poly-curve and double line kinds.
#include <memory>
#include <optional>

#include "foundation/dpoint.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "tests/support/scopedmakers.h"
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
    CShapeList* PathSegments() override { return &m_segments; }
    int PathKind() const override { return m_kind; }
    CShape* GetClipTarget() const override { return m_link; }
    void SetClipTarget(CShape* link) override { m_link = link; }
    int SplitAtOwnCrossings(int, int*) override { return m_splitAnswer; }
    CShapeListD m_segments;
    int m_kind = 0;
    int m_splitAnswer = 0;
    CShape* m_link = nullptr;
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
    CShapeList* GroupMembers() override { return &m_members; }
    CShape* GroupMask() const override { return m_clip.get(); }
    void TakeMask(CShape* mask) override;
    void SetMaskSense(int value) override { m_componentValue = value; }
    void FlattenMask(CTransformParams*) override { m_finished = true; }
    CShape* CopyWithoutMask() const override;
    CShapeListD m_members;
    std::unique_ptr<TestPath> m_clip;
    int m_kind = 0;
    int m_componentValue = 0;
    bool m_finished = false;
};

// What the stand-in makers make for one test: the latest one constructed is asked. A path
// answers the split as set here; groups fail on request. The lists that make no poly-curves and
// double lines get none.
class CStandInKinds {
public:
    CStandInKinds() : m_before(s_live) { s_live = this; }
    virtual ~CStandInKinds() { s_live = m_before; }
    CStandInKinds(const CStandInKinds&) = delete;
    CStandInKinds& operator=(const CStandInKinds&) = delete;
    static CStandInKinds* Live() { return s_live; }

    virtual double TrackWidth() const { return 0.0; }
    virtual CShape* NewPolyCurve() { return nullptr; }
    virtual CShape* NewDoubleLineAround(CShape&, int* failed)
    {
        *failed = 0;
        return nullptr;
    }
    int m_splitAnswer = 0;
    bool m_failGroups = false;

private:
    static inline CStandInKinds* s_live = nullptr;
    CStandInKinds* m_before;
};

// Registers the stand-in makers for one test and takes them away afterwards.
class InstalledKinds {
public:
    explicit InstalledKinds(CStandInKinds*);
    InstalledKinds(const InstalledKinds&) = delete;
    InstalledKinds& operator=(const InstalledKinds&) = delete;

private:
    ScopedShapeMakers m_makers;
};
