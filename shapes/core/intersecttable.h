#pragma once
// Shape-against-shape intersection goes through one table keyed by the pair of kinds. A kind
// registers the pairs it has written (with itself and with the kinds below it); asking for a pair
// tries both orders along both class chains, so no kind hands a pair back to the other and two
// kinds can never pass one pair between them for ever. A pair nobody has written answers no
// points. A compound kind registers how to reach its members instead: a pair involving it is the
// sum of its members' pairs, which ends because members are strictly smaller than their owner.
#include "platform/base/wintypes.h"

struct CRuntimeClass;
class CShape;
class CShapeList;
class CDPointTypeListD;
class CIntersectParams;

// Adds the intersection points of the two shapes (first, second, in that order) to the list and
// answers how many it added.
using ShapeIntersector = int (*)(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params);
// The members of a compound shape; null when it has none.
using ShapeMemberList = CShapeList* (*)(CShape& compound);

// Makes the class a kind that answers its intersections through the table.
void RegisterIntersectingKind(const CRuntimeClass* kind);
// The pair's intersector; registers both kinds. The same pair in the other order is found too.
void RegisterIntersector(const CRuntimeClass* first, const CRuntimeClass* second, ShapeIntersector intersector);
// The member list of a compound kind; registers the kind.
void RegisterCompoundMembers(const CRuntimeClass* kind, ShapeMemberList members);

// The registered member list of a compound shape (along its class chain); null for a shape of
// another kind.
CShapeList* CompoundMembersOf(CShape& shape);

// The class itself was registered as an intersecting kind (its bases do not count: a class
// derived from a kind with its own intersection code is not table-routed).
BOOL IsIntersectingKind(const CRuntimeClass* kind);
// A written intersector exists for the pair of classes (either order, along both class chains).
BOOL HasIntersector(const CRuntimeClass* first, const CRuntimeClass* second);

// The intersections of two shapes through the table. Clears the params' hit code when no pair
// answers.
int IntersectShapes(CShape* first, CShape* second, CDPointTypeListD* points, CIntersectParams* params);
