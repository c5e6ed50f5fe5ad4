/*
 * Implements simple line, path and group kinds, and the maker functions that create them when the
 * code under test needs a path, group, poly-curve or double line. Copying goes through a shared
 * helper for layer, pen and brush, after which each kind adds its own ends, segments or members.
 * The makers take their settings from the live CStandInKinds object, if there is one, so a test
 * can make them fail or change an answer while they are installed.
 */
#include "standins.h"

#include <cmath>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "shapes/core/freeline.h"
#include "shapes/core/transformparams.h"

OSTRELA_IMPLEMENT_STANDIN(TestLine, "CLine", CShape, 1)
OSTRELA_IMPLEMENT_STANDIN(TestPath, "CPath", CShape, 1)
OSTRELA_IMPLEMENT_STANDIN(TestGroup, "CGroup", CShape, 1)

namespace {
// Returns the target with its concrete type, so each CreateCopy can go on to fill in its own
// fields.
template <typename T>
T* CopyCommon(const CShape& from, T* to, BOOL withoutFill)
{
    to->SetLayer(from.GetLayer(), nullptr);
    to->SetPen(from.GetPen());
    if (!withoutFill)
        to->SetBrush(from.GetBrush());
    return to;
}
}  // namespace

CShape* TestLine::CreateCopy(BOOL withoutFill) const
{
    auto* copy = CopyCommon(*this, new TestLine, withoutFill);
    copy->m_a = m_a;
    copy->m_b = m_b;
    copy->m_turn = m_turn;
    copy->m_second = m_second;
    return copy;
}

void TestLine::ApplyTransformParams(CTransformParams*)
{
    m_storedExtent.SetFromPoints(m_a, m_b);
    RecalcDisplayExtent();
}

// Direction counts: the reversed-order argument is ignored, so (0, 0)-(4, 0) and (4, 0)-(0, 0)
// differ. A null shape fails the cast and gives FALSE.
BOOL TestLine::IsSameAs(const CShape* shape, int) const
{
    const auto* o = dynamic_cast<const TestLine*>(shape);
    return o && o->m_a.Equals(m_a) && o->m_b.Equals(m_b);
}

CShape* TestLine::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams*)
{
    auto* copy = static_cast<TestLine*>(CreateCopy(FALSE));
    copy->m_a = m_a.Offset(offset);
    copy->m_b = m_b.Offset(offset);
    // A layer of -1 means the copy keeps the layer of its source.
    if (layerId != -1)
        copy->SetLayer(layerId, nullptr);
    // The ends were written directly, so the extent has to be worked out again from them.
    copy->Recalc();
    *code = kResultDone;
    return copy;
}

// Lines on layer 99 refuse to turn, so the tests can make a member fail.
CShape* TestLine::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int, ShapeResult* code,
                      CTransformParams*)
{
    if (m_layer == 99) {
        *code = kResultCannotApply;
        return nullptr;
    }
    auto turn = [&](const CDPoint& p) {
        const double t = DegreesToRadians(degrees);
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        // Turns counterclockwise with y pointing up: 90 degrees about (0, 0) takes (1, 0) to (0,
        // 1).
        return CDPoint(centre.x + dx * std::cos(t) - dy * std::sin(t), centre.y + dx * std::sin(t) + dy * std::cos(t));
    };
    auto* copy = static_cast<TestLine*>(CreateCopy(FALSE));
    copy->m_a = turn(m_a);
    copy->m_b = turn(m_b);
    copy->Recalc();
    *code = kResultDone;
    return copy;
}

int TestLine::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams*)
{
    auto* line = dynamic_cast<CFreeLine*>(other);
    if (!line)
        return 0;
    const double sa = line->Evaluate(m_a), sb = line->Evaluate(m_b);
    // Two values of the same sign mean both ends lie on one side. Equal values, which include two
    // zeros for a line lying along the other, are turned away too, since the division below would
    // be by zero.
    if ((sa > 0 && sb > 0) || (sa < 0 && sb < 0) || sa == sb)
        return 0;
    // The fraction of the way from m_a to m_b where the value reaches zero: with sa = 1 and sb =
    // -3 it is 1/4.
    const double t = sa / (sa - sb);
    points->AddPoint(CDPoint(m_a.x + t * (m_b.x - m_a.x), m_a.y + t * (m_b.y - m_a.y)), kHitCrossing);
    return 1;
}

CShape* TestPath::CreateCopy(BOOL withoutFill) const
{
    // The kind goes through the constructor; the split answer and the clip link stay at their
    // defaults in the copy.
    auto* copy = CopyCommon(*this, new TestPath(m_kind), withoutFill);
    int failed = 0;
    copy->m_segments.CopyFrom(&m_segments, TRUE, nullptr, &failed);
    return copy;
}

void TestPath::ApplyTransformParams(CTransformParams*)
{
    m_segments.UnionStoredRects(&m_storedExtent);
    RecalcDisplayExtent();
}

int TestPath::AppendPathSegments(CShapeList* out, CIntersectParams*, int, int, int, int, int*)
{
    int n = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        // Hands out clones and keeps its own segments. Null entries and clones that could not be
        // added are left out of the count.
        if (CShape* s = m_segments.GetNextShape(pos); s && out->AddCloneTail(s))
            ++n;
    }
    return n;
}

CShape* TestGroup::CreateCopy(BOOL withoutFill) const
{
    auto* copy = CopyCommon(*this, new TestGroup, withoutFill);
    int failed = 0;
    copy->m_members.CopyFrom(&m_members, TRUE, nullptr, &failed);
    // The mask is held by a unique_ptr, so the copy needs a duplicate of its own.
    if (m_clip)
        copy->m_clip.reset(static_cast<TestPath*>(m_clip->Duplicate()));
    copy->m_kind = m_kind;
    return copy;
}

void TestGroup::ApplyTransformParams(CTransformParams*)
{
    m_members.UnionStoredRects(&m_storedExtent);
    RecalcDisplayExtent();
}

void TestGroup::TakeMask(CShape* mask)
{
    auto* path = dynamic_cast<TestPath*>(mask);
    // The group takes ownership in either case: a mask that is not a TestPath is deleted, and the
    // group is left without one.
    if (!path)
        delete mask;
    m_clip.reset(path);
}

CShape* TestGroup::CopyWithoutMask() const
{
    auto* copy = static_cast<TestGroup*>(CreateCopy(FALSE));
    copy->m_clip.reset();
    return copy;
}

namespace {

CShape* StandInPath(int pathKind, const CShapePen* pen, const CShapeBrush* brush, int layer, CShapeList& pieces)
{
    auto* path = new TestPath(pathKind);
    const CStandInKinds* live = CStandInKinds::Live();
    if (live) {
        path->m_splitAnswer = live->m_splitAnswer;
        if (pathKind == 1) {
            // The width for kind 1 is set before the caller's pen is looked at, so a pen that is
            // passed in replaces it.
            CShapePen track = path->GetPen();
            track.m_width = live->TrackWidth();
            path->SetPen(track);
        }
    }
    if (pen)
        path->SetPen(*pen);
    if (brush)
        path->SetBrush(*brush);
    if (layer != kLayerAny)
        path->SetLayer(layer, nullptr);
    // Moves the pieces out of the caller's list, so each ends up in the path alone.
    while (CShape* piece = pieces.RemoveFirstShape())
        path->m_segments.AddShape(piece);
    return path;
}

CShape* StandInGroup(int groupKind, const void*)
{
    const CStandInKinds* live = CStandInKinds::Live();
    if (live && live->m_failGroups)
        return nullptr;
    auto* group = new TestGroup;
    group->m_kind = groupKind;
    return group;
}

CShape* StandInPolyCurve(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    CStandInKinds* live = CStandInKinds::Live();
    // Without a live object, or with one that makes no poly-curves, the answer is null and nothing
    // is built.
    CShape* poly = live ? live->NewPolyCurve() : nullptr;
    if (!poly)
        return nullptr;
    poly->SetPen(pen);
    poly->SetBrush(brush);
    poly->SetLayer(layer, nullptr);
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        if (const CDPointType* node = nodes.GetNextNode(pos))
            poly->InsertNodes(node->GetPoint(), node->type);
    return poly;
}

CShape* StandInDoubleLine(CShape& around, int* failed)
{
    CStandInKinds* live = CStandInKinds::Live();
    *failed = 0;
    // The flag was cleared first, so a null answer without a live object does not count as a
    // failure.
    return live ? live->NewDoubleLineAround(around, failed) : nullptr;
}

}  // namespace

// The argument is not read: the makers ask CStandInKinds::Live() at each call, which gives the
// object constructed last. Naming it here makes the caller have one.
InstalledKinds::InstalledKinds(CStandInKinds*)
    : m_makers(&StandInPath, &StandInPolyCurve, &StandInGroup, &StandInDoubleLine)
{
}
