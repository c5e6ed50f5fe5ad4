// The base answers of the normal and tangent constructions, the construction lines through the
// nearest point, and the layer copies.
#include <cfloat>
#include <memory>
#include <new>

#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"

namespace {
void SetMessage(int* message, int id)
{
    if (message)
        *message = id;
}
}  // namespace

// Looks for the shape's nearest point with no distance limit, as best starts at DBL_MAX, and lays
// the line from the given point to it. The foot is written only when everything succeeded, so
// callers must not read it after FALSE.
BOOL CShape::MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx)
{
    if (!line)
        return FALSE;
    CIntersectParams fresh;
    double best = DBL_MAX;
    CDPoint nearest;
    if (!NearestPointForLocate(point, &nearest, &best, ctx ? ctx : &fresh))
        return FALSE;
    if (!line->SetTwoPoints(point, nearest))
        return FALSE;
    if (foot)
        *foot = nearest;
    return TRUE;
}

// Clears the message and the output line first, so a failure leaves the caller with a null line
// and one message id. A caller that passes no line still gets the foot and the verdict, and the
// unique_ptr then frees the normal. When a line is asked for, the caller owns it.
BOOL CShape::MakeNormalAt(const CDPoint& point, CDPoint* foot, CFreeLine** line, int* message, CIntersectParams* ctx)
{
    SetMessage(message, 0);
    if (line)
        *line = nullptr;
    if (m_degenerate) {
        SetMessage(message, IDS_NORMAL_TO_POINT);
        return FALSE;
    }
    auto normal = std::unique_ptr<CFreeLine>(new (std::nothrow) CFreeLine(m_layer));
    if (!normal) {
        SetMessage(message, IDS_NEW_OBJECT_MEMORY_LOW);
        return FALSE;
    }
    if (!MakeLineToNearest(point, normal.get(), foot, ctx)) {
        SetMessage(message, IDS_NORMAL_UNDEFINED);
        return FALSE;
    }
    if (line)
        *line = normal.release();
    return TRUE;
}

// The tangent is found through the normal: the line to the nearest point is built first, then the
// perpendicular to it through that same point. The normal is only a helper and stays on the stack.
BOOL CShape::MakeTangentAt(const CDPoint& point, CDPoint* foot, CFreeLine** line, int* message, CIntersectParams* ctx)
{
    SetMessage(message, 0);
    if (line)
        *line = nullptr;
    if (m_degenerate) {
        SetMessage(message, IDS_TANGENT_TO_POINT);
        return FALSE;
    }
    CFreeLine normal(m_layer);
    CDPoint at;
    if (!MakeLineToNearest(point, &normal, &at, ctx)) {
        SetMessage(message, IDS_TANGENT_UNDEFINED);
        return FALSE;
    }
    auto* tangent = new (std::nothrow) CFreeLine(m_layer);
    if (!tangent) {
        SetMessage(message, IDS_NEW_OBJECT_MEMORY_LOW);
        return FALSE;
    }
    normal.MakePerpendicularThrough(at, *tangent);
    tangent->Recalc();
    if (foot)
        *foot = at;
    // The tangent belongs to the caller once it is handed over; with nowhere to put it, it has to
    // be deleted here.
    if (line)
        *line = tangent;
    else
        delete tangent;
    return TRUE;
}

// The first list receives this very shape, the second its duplicate moved to the targets' current
// layer. A shape whose layer is already among the targets is refused with FALSE and neither list
// changes.
BOOL CShape::CopyToLayerLists(CShapeList* shapes, CShapeList* copies, CLayerRules* targets, BOOL noCopy)
{
    if (!shapes || !copies || !targets || targets->Contains(m_layer))
        return FALSE;
    shapes->AddShape(this);
    CShape* copy = noCopy ? nullptr : static_cast<CShape*>(Duplicate());
    if (copy)
        copy->SetLayer(targets->CurrentId(), nullptr);
    // A null entry keeps the two lists aligned.
    copies->AddTailSafe(copy);
    return TRUE;
}

CShape* CShape::DuplicateHiddenPart(CLayerRules* layers)
{
    if (!layers || layers->IsVisible(m_layer))
        return nullptr;
    // A shape on one hidden layer is hidden as a whole, so the duplicate keeps its layer.
    if (m_layer != kLayerBothSides)
        return static_cast<CShape*>(Duplicate());
    const BOOL solderVisible = layers->IsVisible(kLayerSolderSide);
    const BOOL componentVisible = layers->IsVisible(kLayerComponentSide);
    if (solderVisible == componentVisible)
        return nullptr;
    auto* copy = static_cast<CShape*>(Duplicate());
    // Exactly one side is visible here, and the copy goes to the other one: with the solder side
    // visible, it lands on the component side.
    if (copy)
        copy->SetLayer(solderVisible ? kLayerComponentSide : kLayerSolderSide, nullptr);
    return copy;
}
