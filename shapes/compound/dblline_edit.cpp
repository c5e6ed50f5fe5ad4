/*
 * Turns a double line into other shapes and carries out joins and edits on it as a whole. The
 * conversions copy one of the two paths into the caller's list: the outline for an area path or an
 * explode, the centre path for a single line. Joins and edits change the centre path first and
 * rebuild the outline afterwards, because the outline is derived from it. Node edits and handle
 * drags build a new double line and hand it to the caller.
 */
#include <memory>
#include <new>

#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/core/nodedragpreview.h"

namespace {

using DblPtr = std::unique_ptr<CDblLine>;

// The conversions' answer for a shape they do not apply to.
constexpr int kCannotConvert = -1;

// The centre path of the other shape when it is a double line.
CPath* CentreOf(CShape* shape)
{
    CDblLine* line = AsDblLine(shape);
    return line ? line->GetCentrePath() : nullptr;
}

} // namespace

// ---- conversions ----------------------------------------------------------------------------------

BOOL CDblLine::CanConvertToPath() const { return HasFill() && !IsOnCopperLayer(); }
// The two conversions exclude each other: a filled double line can become a path, an unfilled one
// a track, and on a copper layer neither is offered.
BOOL CDblLine::CanConvertToTrack() const { return !HasFill() && !IsOnCopperLayer(); }

int CDblLine::ConvertToPath(CShapeList* out, CIntersectParams*, CLayerRules* layers)
{
    if (!CanConvertToPath())
        return kCannotConvert;
    if (!m_outline || !out)
        return 0;
    auto* copy = static_cast<CPath*>(m_outline->CreateCopy(TRUE));
    if (!copy)
        return 0;
    copy->SetKind(kPathTrackArea);
    copy->SetLayer(m_layer, layers);
    out->AddShape(copy);
    return 1;
}

int CDblLine::ConvertToSingleLine(CShapeList* out, CIntersectParams*)
{
    if (!CanConvertToSingleLine())
        return kCannotConvert;
    if (!m_centre || !out)
        return 0;
    auto* copy = static_cast<CPath*>(m_centre->Duplicate());
    if (!copy)
        return 0;
    // Three cases: without a pen the copy takes this double line's m_pen; with pen and fill it
    // gets a plain pen in the fill colour; with a pen but no fill it keeps the pen of the centre
    // path.
    if (!HasPen()) {
        copy->SetPenRecalc(m_pen);
    } else if (HasFill()) {
        // The single line shows in the colour the band was filled with.
        COLORREF colour = m_pen.m_colour;
        m_brush.GetFillColourIfAny(&colour);
        CShapePen plain;
        plain.SetPlainColour(colour);
        copy->SetPenRecalc(plain);
    }
    out->AddShape(copy);
    return 1;
}

int CDblLine::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!m_outline || !out)
        return 0;
    CShape* part = m_outline->MakeReplacement(m_layer, params);
    if (!part)
        part = static_cast<CShape*>(m_outline->Duplicate());
    if (!part)
        return 0;
    if (settings && settings->kind == kExplodeFully) {
        // A part that answers -1 cannot be broken up further and is added whole below. Any other
        // answer is the result, and the part is deleted because it did not go into the list
        // itself.
        const int result = part->Explode(out, settings, params);
        if (result != kCannotConvert) {
            delete part;
            return result;
        }
    }
    out->AddShape(part);
    return 1;
}

// ---- joins and whole-shape edits ------------------------------------------------------------------

void CDblLine::AppendShape(CShape* shape)
{
    CDblLine* other = AsDblLine(shape);
    if (!other)
        return;
    if (!m_centre && !MakeEmptyCentrePath())
        return;
    m_centre->AppendShape(other->m_centre);
    // The join is at this double line's end and at the other's start, so both outlines are
    // rebuilt, each with the other's centre path as its neighbour.
    RebuildOutlineJoined(TRUE, other->m_centre);
    other->RebuildOutlineJoined(FALSE, m_centre);
}

void CDblLine::DuplicateMember(CShape* member)
{
    CPath* path = CentreOf(member);
    if (!path || (!m_centre && !MakeEmptyCentrePath()))
        return;
    m_centre->DuplicateMember(path);
    Recalc();
}

void CDblLine::EditMember(CShape* member)
{
    CPath* path = CentreOf(member);
    if (!path || (!m_centre && !MakeEmptyCentrePath()))
        return;
    m_centre->EditMember(path);
    Recalc();
}

int CDblLine::Absorb(CShape* other)
{
    CDblLine* line = AsDblLine(other);
    // TRUE means the other double line has been deleted, so the caller must drop its pointer.
    // Absorbing itself is refused, as that would delete this object.
    if (!line || line == this)
        return FALSE;
    if (CPath* given = line->m_centre) {
        // Detached first, so that deleting the other double line below leaves the path alive. The
        // path then becomes this centre path or is merged into it, and is deleted when the merge
        // refuses it.
        line->m_centre = nullptr;
        if (!m_centre)
            m_centre = given;
        else if (!m_centre->Absorb(given))
            delete given;
    }
    Recalc();
    delete line;
    return TRUE;
}

int CDblLine::FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value, CIntersectParams* params)
{
    if (!MakeEmptyCentrePath())
        return FALSE;
    m_centre->FromPointsAndValue(first, second, value, params);
    Recalc();
    return TRUE;
}

int CDblLine::PrepareSmoothJoin(CShape* neighbour, CControlsParams* request, int segmentKind)
{
    if (!m_centre)
        return 0;
    // Centre paths are matched with centre paths; a neighbour that is not a double line counts as
    // null. The outline is rebuilt only when the centre path reports a change.
    const int changed = m_centre->PrepareSmoothJoin(CentreOf(neighbour), request, segmentKind);
    if (changed)
        RebuildOutlineJoined(FALSE, CentreOf(neighbour));
    return changed;
}

int CDblLine::SetEndTangentFrom(CShape* neighbour, CControlsParams* request, int segmentKind)
{
    if (!m_centre)
        return 0;
    const int changed = m_centre->SetEndTangentFrom(CentreOf(neighbour), request, segmentKind);
    if (changed)
        RebuildOutlineJoined(FALSE, CentreOf(neighbour));
    return changed;
}

int CDblLine::SetStartTangentFrom(CShape* neighbour, CControlsParams* request)
{
    if (!m_centre)
        return 0;
    const int changed = m_centre->SetStartTangentFrom(CentreOf(neighbour), request);
    if (changed)
        RebuildOutlineJoined(FALSE, nullptr);
    return changed;
}

BOOL CDblLine::RemoveLastSegment(CShape* other)
{
    if (!m_centre)
        return FALSE;
    const BOOL removed = m_centre->RemoveLastSegment();
    RebuildOutlineJoined(FALSE, CentreOf(other));
    return removed;
}

CShape* CDblLine::CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                                  CShapeList* editList, int* absorbed, ShapeResult* code)
{
    if (!m_centre)
        return nullptr;
    DblPtr copy(new (std::nothrow) CDblLine);
    // The settings are copied first because they bring the layer that the new centre path is made
    // on. The comma expression yields only the answer of MakeEmptyCentrePath.
    if (!copy || !(copy->CopySettings(*this, FALSE), copy->MakeEmptyCentrePath())) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    std::unique_ptr<CShape> edited(
        m_centre->CopyForNodeEdit(command, request, layerId, nodesOut, editList, absorbed, code));
    if (!edited)
        return nullptr;
    int aborted = 0;
    edited->AppendPathSegments(&copy->m_centre->Segments(), nullptr, 1, 0, 0, 0, &aborted);
    copy->Recalc();
    return copy.release();
}

CShape* CDblLine::DragHandle(CControlsParams* request, int layerId, ShapeResult* code)
{
    if (!m_centre)
        return nullptr;
    DblPtr copy(new (std::nothrow) CDblLine);
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    copy->CopySettings(*this, TRUE);
    CShape* dragged = m_centre->DragHandle(request, layerId, code);
    auto* path = dynamic_cast<CPath*>(dragged);
    // Only a path can serve as centre path. Another shape is deleted here, since nothing else
    // would free it; deleting null does nothing.
    if (!path) {
        delete dragged;
        return nullptr;
    }
    copy->SetCentrePath(path);
    copy->Recalc();
    return copy.release();
}

void CDblLine::DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList*)
{
    DrawDragResult(*this, ctx, request);
}
