/*
 * Keeps one descriptor per shape kind and lets callers reach a kind's optional hooks without
 * naming its class. RegisterKind passes the descriptor's parts to the separate tables and then
 * stores it. The functions after it scan the store in registration order and use the first kind
 * that has the hook, so that order decides when several have one. That kind's answer is final,
 * even if it is null or FALSE.
 */
#include "shapes/core/kinddescriptor.h"

#include <algorithm>

#include "shapes/core/shapekinds.h"

namespace {

// Filled at start-up by the registration routine, read only afterwards.
std::vector<CKindDescriptor>& Kinds()
{
    // Being local, the list is built on first use, so it exists however early a kind registers.
    static std::vector<CKindDescriptor> kinds;
    return kinds;
}

} // namespace

void RegisterKind(CKindDescriptor descriptor)
{
    // The tables are filled first because the descriptor is moved from at the end.
    RegisterShapeKind(descriptor.kind);
    for (const CIntersectRow& row : descriptor.intersections)
        RegisterIntersector(row.first, row.second, row.intersector);
    if (descriptor.members)
        RegisterCompoundMembers(descriptor.kind, descriptor.members);
    if (descriptor.properties)
        RegisterPropertiesDialog(descriptor.kind, descriptor.properties);
    if (descriptor.adjust)
        RegisterAdjustDialog(descriptor.kind, descriptor.adjust);

    // Registering a kind again overwrites its entry in place, so it keeps its position and its
    // precedence in the scans below.
    std::vector<CKindDescriptor>& kinds = Kinds();
    auto same = std::find_if(kinds.begin(), kinds.end(),
                             [&](const CKindDescriptor& k) { return k.kind == descriptor.kind; });
    if (same != kinds.end())
        *same = std::move(descriptor);
    else
        kinds.push_back(std::move(descriptor));
}

const std::vector<CKindDescriptor>& RegisteredKinds() { return Kinds(); }

// If the first kind has no makePolyCurve and the next two do, the second is asked and the third
// never is.
CShape* MakePolyCurveOfNodes(const CDPointTypeListD& nodes, const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.makePolyCurve)
            return kind.makePolyCurve(nodes, pen, brush, layer);
    return nullptr;
}

CShape* MakePathOfPieces(int pathKind, const CShapePen* pen, const CShapeBrush* brush, int layer, CShapeList& pieces)
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.makePath)
            return kind.makePath(pathKind, pen, brush, layer, pieces);
    return nullptr;
}

CShape* MakeGroupOfKind(int groupKind, const void* componentRecord)
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.makeGroup)
            return kind.makeGroup(groupKind, componentRecord);
    return nullptr;
}

// The failed pointer must not be null. It is cleared before the scan, so null with 0 is the answer
// when no kind has the hook.
CShape* MakeDoubleLineAround(CShape& around, int* failed)
{
    *failed = 0;
    for (const CKindDescriptor& kind : Kinds())
        if (kind.makeDoubleLine)
            return kind.makeDoubleLine(around, failed);
    return nullptr;
}

BOOL DrawThickPenAsBand(CShape& shape, CDrawParams* ctx)
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.drawThickPen)
            return kind.drawThickPen(shape, ctx);
    return FALSE;
}

BOOL MachineThickPenAsBand(CShape& shape, CDrawParams* ctx)
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.machineThickPen)
            return kind.machineThickPen(shape, ctx);
    return FALSE;
}

BOOL BuildStrokeOutline(CShape& path, const CShape& source, double halfWidth)
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.buildStrokeOutline)
            return kind.buildStrokeOutline(path, source, halfWidth);
    return FALSE;
}

// One kind must have all three hooks; they are not gathered from several. The pointer leads into
// the list, where a later registration may move or overwrite the entry, so ask after registration
// is complete.
const CKindDescriptor* BoardOutlineKind()
{
    for (const CKindDescriptor& kind : Kinds())
        if (kind.makePath && kind.buildBoardOutline && kind.contourForBoard)
            return &kind;
    return nullptr;
}
