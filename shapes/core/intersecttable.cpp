#include "shapes/core/intersecttable.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "foundation/intersectparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// Compounds nested deeper than this are not walked: a drawing file could hold a chain of groups
// deep enough to exhaust the stack.
constexpr int kMaxCompoundDepth = 64;

using ClassPair = std::pair<const CRuntimeClass*, const CRuntimeClass*>;

struct IntersectionTable {
    std::set<const CRuntimeClass*> kinds;
    std::map<ClassPair, ShapeIntersector> pairs;
    std::map<const CRuntimeClass*, ShapeMemberList> compounds;
};

// Filled once at start-up by the kinds' registration, read only afterwards.
IntersectionTable& Table()
{
    static IntersectionTable table;
    return table;
}

struct FoundPair {
    ShapeIntersector intersector = nullptr;
    bool swapped = false;
};

// The most derived pair wins: the first class of the first chain that has a partner along the
// second chain, in either order.
FoundPair FindPair(const CRuntimeClass* first, const CRuntimeClass* second)
{
    const auto& pairs = Table().pairs;
    if (pairs.empty())
        return {};
    for (const CRuntimeClass* a = first; a; a = a->m_pBaseClass) {
        for (const CRuntimeClass* b = second; b; b = b->m_pBaseClass) {
            if (auto it = pairs.find({a, b}); it != pairs.end())
                return {it->second, false};
            if (auto it = pairs.find({b, a}); it != pairs.end())
                return {it->second, true};
        }
    }
    return {};
}

ShapeMemberList FindMembers(const CRuntimeClass* cls)
{
    const auto& compounds = Table().compounds;
    for (const CRuntimeClass* c = cls; c; c = c->m_pBaseClass) {
        if (auto it = compounds.find(c); it != compounds.end())
            return it->second;
    }
    return nullptr;
}

void ClearHitCode(CIntersectParams* params)
{
    if (params)
        params->m_result = 0;
}

int IntersectAtDepth(CShape* first, CShape* second, CDPointTypeListD* points, CIntersectParams* params, int depth);

// The sum of the members' intersections with the other shape, keeping the caller's order.
int IntersectMembers(CShapeList& members, CShape* other, bool compoundFirst, CDPointTypeListD* points,
                     CIntersectParams* params, int depth)
{
    int total = 0;
    for (POSITION pos = members.GetHeadPosition(); pos;) {
        auto* member = dynamic_cast<CShape*>(members.GetNext(pos));
        if (!member || member == other)
            continue;
        total += compoundFirst ? IntersectAtDepth(member, other, points, params, depth + 1)
                               : IntersectAtDepth(other, member, points, params, depth + 1);
    }
    return total;
}

int IntersectAtDepth(CShape* first, CShape* second, CDPointTypeListD* points, CIntersectParams* params, int depth)
{
    if (!first || !second || depth > kMaxCompoundDepth) {
        ClearHitCode(params);
        return 0;
    }
    const CRuntimeClass* firstClass = first->GetRuntimeClass();
    const CRuntimeClass* secondClass = second->GetRuntimeClass();
    const FoundPair found = FindPair(firstClass, secondClass);
    if (found.intersector)
        return found.swapped ? found.intersector(*second, *first, points, params)
                             : found.intersector(*first, *second, points, params);
    if (ShapeMemberList members = FindMembers(firstClass)) {
        if (CShapeList* list = members(*first))
            return IntersectMembers(*list, second, true, points, params, depth);
    }
    if (ShapeMemberList members = FindMembers(secondClass)) {
        if (CShapeList* list = members(*second))
            return IntersectMembers(*list, first, false, points, params, depth);
    }
    // A shape outside the table (one with intersection code of its own) is asked once; a kind of
    // the table never hands the pair back, so this ends.
    if (IsIntersectingKind(firstClass) && !IsIntersectingKind(secondClass))
        return second->IntersectWithShape(first, points, params);
    ClearHitCode(params);
    return 0;
}

} // namespace

void RegisterIntersectingKind(const CRuntimeClass* kind)
{
    if (kind)
        Table().kinds.insert(kind);
}

void RegisterIntersector(const CRuntimeClass* first, const CRuntimeClass* second, ShapeIntersector intersector)
{
    if (!first || !second || !intersector)
        return;
    RegisterIntersectingKind(first);
    RegisterIntersectingKind(second);
    Table().pairs[{first, second}] = intersector;
}

CShapeList* CompoundMembersOf(CShape& shape)
{
    ShapeMemberList members = FindMembers(shape.GetRuntimeClass());
    return members ? members(shape) : nullptr;
}

void RegisterCompoundMembers(const CRuntimeClass* kind, ShapeMemberList members)
{
    if (!kind || !members)
        return;
    RegisterIntersectingKind(kind);
    Table().compounds[kind] = members;
}

BOOL IsIntersectingKind(const CRuntimeClass* kind) { return kind && Table().kinds.count(kind) != 0; }

BOOL HasIntersector(const CRuntimeClass* first, const CRuntimeClass* second)
{
    return FindPair(first, second).intersector != nullptr;
}

int IntersectShapes(CShape* first, CShape* second, CDPointTypeListD* points, CIntersectParams* params)
{
    return IntersectAtDepth(first, second, points, params, 0);
}
