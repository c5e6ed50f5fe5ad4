// Node editing of texts. A text's nodes are its characters' positions, or the nodes of its
// guide shape (the envelope, else the path) when it has one: the guide is what the user bends,
// while a character is only ever moved off its place (its shift), flipped or restyled. The
// text itself is laid out again after each edit, so the characters end where their values say.
#include <cmath>
#include <memory>
#include <new>

#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "foundation/dpointlist.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapedraw.h"
#include "text/text.h"
#include "shapes/core/nodedragpreview.h"

namespace {

// The handle code of a character's position.
constexpr int kCharHandle = 10;
// The kind passed to the handle drawing calls, which is separate from the code 10 that a hit test
// returns. Drawing and hit testing can therefore change independently.
constexpr int kCharHandleKind = 4;
constexpr double kSamePoint = 1e-6;

// Compares each axis on its own, so the match area is a small square rather than a circle.
// Positions pass through layout arithmetic, and an exact comparison could miss a point that is the
// same node.
bool SamePoint(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}

// Turns the pick aperture from pixels into world units and halves it, since a hit is measured from
// the centre. An aperture of 10 pixels with 0.2 world units per pixel gives 10 * 0.2 * 0.5 = 1.0.
// The absolute value keeps the tolerance positive if the pixel size is negative.
double PickTolerance(CDrawParams* ctx)
{
    // Without settings in the context, the aperture of default-constructed settings is used, so
    // picking still works.
    const int aperture = ctx->Settings() ? ctx->Settings()->pickAperture : CDrawSettings{}.pickAperture;
    return aperture * std::fabs(ctx->PixelWorldX()) * 0.5;
}

} // namespace

// ---- characters ---------------------------------------------------------------------------------

BOOL CChar::IsInSelection(const CShapeList* selection) const
{
    if (!selection)
        return FALSE;
    // The node editor keeps copies of what was picked: a copy stands for the character it equals.
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        CShape* s = selection->GetNextShape(pos);
        if (s == this || (s && const_cast<CChar*>(this)->Contains(s)))
            return TRUE;
    }
    return FALSE;
}

// A character has one handle, its position. The result is its code on a hit and -1 otherwise, and
// handle is written only on a hit.
int CChar::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    // A distance exactly equal to the tolerance still counts as a hit.
    if (point.Distance(m_position) > PickTolerance(ctx))
        return -1;
    if (handle)
        *handle = m_position;
    return kCharHandle;
}

void CChar::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (ctx && !IsLockedIn(ctx))
        DrawHandle(ctx, m_position, kCharHandleKind, selected);
}

void CChar::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList*)
{
    if (ctx && !IsLockedIn(ctx))
        DrawHandleUnlessListed(ctx, m_position, kCharHandleKind, points);
}

// Characters answer only to the two modes that NodeEditCopy acts on, flip and adjust; for other
// modes the result is FALSE even when the character is picked.
BOOL CChar::TestNodeSelection(int mode, CControlsParams* request)
{
    if (!request || (mode != kNodeEditFlip && mode != kNodeEditAdjust) || IsLockedIn(request->m_drawParams))
        return FALSE;
    return IsInSelection(request->m_shapes);
}

// There is no drawing context here, so the lock test runs with null, and the match uses the fixed
// point tolerance instead of the pick aperture.
BOOL CChar::IsAtPoint(const CDPoint& point, CIntersectParams*)
{
    return !IsLockedIn(nullptr) && SamePoint(point, m_position);
}

// Returns a copy for every character, edited or not, so that the caller can build a full list in
// the original order. The caller owns the copy. Null is returned only when the clone fails, and
// code then holds kResultNoMemory.
CChar* CChar::NodeEditCopy(int mode, CControlsParams* request, ShapeResult* code) const
{
    if (code)
        *code = kResultDone;
    const BOOL selected = request && IsInSelection(request->m_shapes);
    const CChar* source = this;
    // Under adjust, a picked character is cloned from the request's adjusted character rather than
    // from itself. If that is null or not a character, the cast gives null and the source stays
    // this character.
    if (mode == kNodeEditAdjust && selected)
        if (const auto* adjusted = dynamic_cast<const CChar*>(request->m_adjusted))
            source = adjusted;
    CChar* copy = source->CloneWithoutOutline(FALSE);
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    // Flip inverts the state held by the copy, so flipping the same character twice brings back
    // the first state.
    if (mode == kNodeEditFlip && selected)
        copy->EditStyle().m_flipped = !copy->Style().m_flipped;
    return copy;
}

// Gives the character's copy for a drag. A character the drag does not concern still yields an
// unchanged copy, because DragHandle and DrawNodeDrag pair old and new characters by index. Only
// the shift is written here; the position is left to the layout that follows.
CChar* CChar::DragShiftCopy(CControlsParams* request, ShapeResult* code) const
{
    if (code)
        *code = kResultDone;
    CChar* copy = CloneWithoutOutline(FALSE);
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (!request)
        return copy;
    const CDPoint& from = request->m_pickPoint;
    const CDPoint& to = request->m_currentPoint;
    // The drag is taken as a difference: from (2, 3) to (5, 3) gives (3, 0), and a character
    // already shifted by (1, 0) ends with the shift (4, 0).
    const CDSize offset(to.x - from.x, to.y - from.y);
    auto addOffset = [copy, &offset]() {
        copy->EditStyle().m_shift.cx += offset.cx;
        copy->EditStyle().m_shift.cy += offset.cy;
    };
    // Both picked-point modes move a character whose position matches the pick point. The in-edit
    // mode also requires it to be in the request's selection, so a coinciding character outside
    // the selection stays put.
    if (request->m_dragMode == kDragPickedPoint || request->m_dragMode == kDragPickedPointInEdit) {
        if (SamePoint(m_position, from)
            && (request->m_dragMode == kDragPickedPoint || IsInSelection(request->m_shapes)))
            addOffset();
        return copy;
    }
    if (request->m_dragMode != kDragSelectedNodes || !request->m_nodes)
        return copy;
    // Only characters in edit follow when the drag is limited to them.
    if (request->m_share == 1 && !IsInSelection(request->m_shapes))
        return copy;
    // Nodes are known by their coordinates, not by index, so the list must hold the positions as
    // they were before the drag.
    if (!request->m_nodes->Contains(m_position))
        return copy;
    // With m_nodeMove at 0 the selected characters keep their distances from each other. Otherwise
    // each goes to the target itself: at (5, 5) with shift (1, 0) and target (8, 5), the shift
    // becomes (1 + 8 - 5, 0) = (4, 0).
    if (request->m_nodeMove == 0)
        addOffset();
    else
        copy->EditStyle().m_shift = CDSize(
            copy->EditStyle().m_shift.cx + to.x - m_position.x, copy->EditStyle().m_shift.cy + to.y - m_position.y);
    return copy;
}

// ---- texts ----------------------------------------------------------------------------------------

CShape* CText::GuideShape() const
{
    if (m_enveloped && GetEnvelope())
        return GetEnvelope();
    return m_kind == kTextOnPath ? GetPath() : nullptr;
}

// With a guide, its answer is final and the characters are not tried. Without one, the nearest
// character handle within tolerance is returned, and handle is left alone when nothing is hit.
int CText::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    if (CShape* guide = GuideShape())
        return guide->HitTestHandles(point, ctx, handle);
    int best = -1;
    double nearest = 0.0;
    for (CChar* c : CharacterVector()) {
        CDPoint at;
        const int hit = c->HitTestHandles(point, ctx, &at);
        if (hit < 0)
            continue;
        // Of overlapping handles the later character, drawn on top, wins a tie.
        const double d = point.Distance(at);
        // The first hit is accepted whatever its distance, as nearest has no meaning until then.
        // With distances 0.4, 0.2 and 0.2 the third character wins, because an equal distance
        // replaces the earlier one.
        if (best < 0 || d <= nearest) {
            best = hit;
            nearest = d;
            if (handle)
                *handle = at;
        }
    }
    return best;
}

void CText::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    if (CShape* guide = GuideShape()) {
        guide->DrawHandles(ctx, selected);
        return;
    }
    for (CChar* c : CharacterVector())
        c->DrawHandles(ctx, selected);
}

// The drawn list is used only by a guide; characters check the points list alone.
void CText::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    if (CShape* guide = GuideShape()) {
        guide->DrawHandlesInList(ctx, points, drawn);
        return;
    }
    for (CChar* c : CharacterVector())
        c->DrawHandlesInList(ctx, points, drawn);
}

// Unlike hit testing, a refusal by the guide does not end the search. Characters on a path or in
// an envelope can still be flipped or adjusted, so they are asked next.
BOOL CText::TestNodeSelection(int mode, CControlsParams* request)
{
    if (!request || IsLockedIn(request->m_drawParams))
        return FALSE;
    if (CShape* guide = GuideShape())
        if (guide->TestNodeSelection(mode, request))
            return TRUE;
    for (CChar* c : CharacterVector())
        if (c->TestNodeSelection(mode, request))
            return TRUE;
    return FALSE;
}

// Here the guide's answer is final, as its nodes replace the character positions as the text's
// nodes.
BOOL CText::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    if (CShape* guide = GuideShape())
        return guide->IsAtPoint(point, ctx);
    for (CChar* c : CharacterVector())
        if (c->IsAtPoint(point, ctx))
            return TRUE;
    return FALSE;
}

// Carries the selection over to the edited text by pairing characters by index. It must run after
// the edited text has been laid out, since the new node positions are read from its characters,
// and the edit must have kept the number and order of characters.
void CText::MapEditedCharacters(const CText& edited, CControlsParams* request, CDPointList* nodesOut,
                                CShapeList* editList) const
{
    const std::vector<CChar*> before = CharacterVector();
    const std::vector<CChar*> after = edited.CharacterVector();
    // Stopping at the shorter list keeps the index valid if a layout ends with a different number
    // of characters.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        // The edit list receives duplicates, so it does not share character objects with the
        // edited text.
        if (editList && request && before[i]->IsInSelection(request->m_shapes))
            if (CShape* copy = static_cast<CShape*>(after[i]->Duplicate()))
                editList->AddShape(copy);
        if (!nodesOut || !request || !request->m_nodes)
            continue;
        // The lookup uses the old position and the result the new one. Characters that end at the
        // same place add a single node.
        if (request->m_nodes->Contains(before[i]->m_position))
            nodesOut->AddUnique(after[i]->m_position);
    }
}

// Builds a new text with the drag applied and leaves this one unchanged; the caller owns the
// result. With a guide, the guide is dragged and put into the copy, otherwise each character gets
// its shift from DragShiftCopy. Null with kResultDone means that there was no request.
CShape* CText::DragHandle(CControlsParams* request, int layerId, ShapeResult* code)
{
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    if (!request)
        return nullptr;
    std::unique_ptr<CText> copy;
    if (CShape* guide = GuideShape()) {
        // The guide takes the drag; the characters follow at the next layout.
        CShape* dragged = guide->DragHandle(request, kLayerAny, code);
        // A guide may give no shape and yet report success. That is turned into
        // kResultCannotApply, so the caller does not mistake a missing result for a finished drag.
        if (!dragged) {
            if (*code == kResultDone)
                *code = kResultCannotApply;
            return nullptr;
        }
        // The test is the same as in GuideShape, so the dragged shape returns to the slot it was
        // taken from, here and in the assignment below.
        copy.reset(m_enveloped && GetEnvelope() ? CloneWithPath() : CloneWithEnvelope());
        // The dragged guide has not been handed to a text yet, so it must be deleted here by hand.
        if (!copy) {
            delete dragged;
            *code = kResultNoMemory;
            return nullptr;
        }
        if (m_enveloped && GetEnvelope())
            copy->SetEnvelope(dragged);
        else
            copy->SetPath(dragged);
        request->m_fillChanged = 1;
    } else {
        copy.reset(CloneSettings());
        if (!copy) {
            *code = kResultNoMemory;
            return nullptr;
        }
        // All characters are copied, moved or not. On a failure the partly built text is released
        // by its unique_ptr, and code already holds the reason from DragShiftCopy.
        for (CChar* c : CharacterVector()) {
            CChar* moved = c->DragShiftCopy(request, code);
            if (!moved)
                return nullptr;
            copy->m_characters.AddShape(moved);
        }
    }
    copy->SetPen(m_pen);
    copy->SetBrush(m_brush);
    // kLayerAny means that the text keeps its own layer. The inner calls on guides pass it too,
    // since the layer asked for applies to the text.
    copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    // Layout comes last because it needs the new guide or the new shifts in place.
    copy->Recalc();
    return copy.release();
}

void CText::DrawNodeDrag(CDrawParams* ctx, CControlsParams* request, CDPointList*)
{
    // A guide (path or envelope) takes a drag whole: the text shows as it will lie on it.
    if (!ctx || !request || GuideShape()) {
        DrawDragResult(*this, ctx, request);
        return;
    }
    // The preview runs the real drag on a temporary text, so it shows the positions that the
    // finished drag would give. The temporary text is freed on return.
    ShapeResult code = kResultDone;
    const std::unique_ptr<CShape> dragged(DragHandle(request, kLayerAny, &code));
    const auto* text = dynamic_cast<const CText*>(dragged.get());
    if (!text || code != kResultDone)
        return;
    // Only the characters the drag moves are shown, each with its handle where it goes; the one
    // grabbed has the pointer on its handle already.
    const std::vector<CChar*> before = CharacterVector();
    const std::vector<CChar*> after = text->CharacterVector();
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const CDSize& was = before[i]->Style().m_shift;
        const CDSize& now = after[i]->Style().m_shift;
        // An exact comparison is enough: a character the drag left alone carries a copied shift to
        // which nothing was added.
        if (was.cx == now.cx && was.cy == now.cy)
            continue;
        after[i]->DrawWithFillList(ctx, request->m_dragMode, before[i], request->m_shapes);
        if (!SamePoint(before[i]->m_position, request->m_pickPoint))
            DrawHandle(ctx, after[i]->m_position, kCharHandleKind, nullptr);
    }
}

// Applies a node command to a copy of the text: first the characters, then the path, then the
// envelope, and finally a layout. The new nodes are collected after that. Any failure returns null
// with the reason in code, and the partial copy is released.
CShape* CText::CopyForNodeEdit(int command, CControlsParams* request, int layerId, CDPointList* nodesOut,
                               CShapeList* editList, int* absorbed, ShapeResult* code)
{
    ShapeResult local = kResultDone;
    if (!code)
        code = &local;
    *code = kResultDone;
    if (absorbed)
        *absorbed = 0;
    if (!request)
        return nullptr;
    std::unique_ptr<CText> copy(CloneSettings());
    if (!copy) {
        *code = kResultNoMemory;
        return nullptr;
    }
    for (CChar* c : CharacterVector()) {
        CChar* edited = c->NodeEditCopy(command, request, code);
        if (!edited)
            return nullptr;
        copy->m_characters.AddShape(edited);
    }
    // The path takes the same command and adds its own nodes and edited shapes to the caller's
    // lists. Its result has three outcomes: a new path, an error that ends the edit, or no path
    // without an error.
    if (m_kind == kTextOnPath && GetPath()) {
        ShapeResult pathCode = kResultDone;
        int pathAbsorbed = 0;
        CShape* path = GetPath()->CopyForNodeEdit(command, request, kLayerAny, nodesOut, editList, &pathAbsorbed,
                                               &pathCode);
        if (path) {
            copy->SetPath(path);
        } else if (pathCode != kResultDone) {
            *code = pathCode;
            return nullptr;
        } else {
            // The edit took the whole path away: the text stays, on a line from where it began.
            copy->m_kind = kTextLinear;
            // The start is preset to the insertion point, so a path that cannot supply one leaves
            // the text where it was.
            CDPoint start = copy->m_insertion;
            GetPath()->GetStartPoint(&start);
            copy->m_insertion = start;
        }
    }
    // The command is not applied to the envelope. The copy receives a duplicate, because the two
    // texts must not share one shape.
    if (m_enveloped && GetEnvelope()) {
        CShape* envelope = static_cast<CShape*>(GetEnvelope()->Duplicate());
        if (!envelope) {
            *code = kResultNoMemory;
            return nullptr;
        }
        copy->SetEnvelope(envelope);
    }
    copy->SetPen(m_pen);
    copy->SetBrush(m_brush);
    copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    copy->Recalc();
    // This follows Recalc, as the copied characters have their final positions only after the
    // layout.
    MapEditedCharacters(*copy, request, nodesOut, editList);
    return copy.release();
}
