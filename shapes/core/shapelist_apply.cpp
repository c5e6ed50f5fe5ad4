// The list forms of the shape operations: each applies the operation to the members and
// combines their answers by one of a few rules (each, last, any, until true, first value, all,
// sum, enable test, single member, rectangle union).
#include <cfloat>
#include <memory>
#include <new>

#include "foundation/dpoint.h"
#include "foundation/extentunion.h"
#include "foundation/kvobject.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/locate.h"
#include "shapes/core/transformparams.h"

namespace {
// Zero is the positive answer here, so an enable result must be compared with these codes and not
// tested as a BOOL.
constexpr int kEnableApplies = 0;
constexpr int kEnableEmpty = 1;
constexpr int kEnableNotApplicable = 2;
// A conversion that does not apply to a member.
constexpr int kCannotConvert = -1;
// The layer a list without members reports.
constexpr int kEmptyListLayer = 1;
// HitTestHandles answers this when no member reports a handle code above zero.
constexpr int kNoHandle = -1;

// The position moves on before f runs, and empty entries are passed over, so f can use its
// argument without a null test. What f returns is dropped and nothing ends the walk early.
template <typename F>
void Each(const CShapeList& list, F f)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* s = list.GetNextShape(pos))
            f(s);
    }
}

// The mirror of Each, for operations where members near the end of the list must have their turn
// first.
template <typename F>
void EachFromTail(const CShapeList& list, F f)
{
    for (POSITION pos = list.GetTailPosition(); pos;) {
        if (CShape* s = list.GetPrevShape(pos))
            f(s);
    }
}

// The walk goes on after the first yes. Many callers pass operations that change the member or a
// shared record, and stopping early would leave the later members untouched.
template <typename F>
BOOL Any(const CShapeList& list, F f)
{
    BOOL any = FALSE;
    Each(list, [&](CShape* s) {
        if (f(s))
            any = TRUE;
    });
    return any;
}

// As Any, with every member asked, but the last one first.
template <typename F>
BOOL AnyFromTail(const CShapeList& list, F f)
{
    BOOL any = FALSE;
    EachFromTail(list, [&](CShape* s) {
        if (f(s))
            any = TRUE;
    });
    return any;
}

// The return type comes from the type of f(nullptr), which is not evaluated, so f is not run on a
// null pointer. The type must have a false value that means no answer: 0, FALSE or nullptr.
// Members answering 0, 3 and 5 give 3, and the third is not asked.
template <typename F>
auto FirstValue(const CShapeList& list, F f) -> decltype(f(nullptr))
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* s = list.GetNextShape(pos)) {
            if (auto v = f(s))
                return v;
        }
    }
    // An empty list, or one where no member had an answer, gives the false value of the type.
    return {};
}

// As FirstValue from the other end: members answering 0, 3 and 5 give 5.
template <typename F>
auto FirstValueFromTail(const CShapeList& list, F f) -> decltype(f(nullptr))
{
    for (POSITION pos = list.GetTailPosition(); pos;) {
        if (CShape* s = list.GetPrevShape(pos)) {
            if (auto v = f(s))
                return v;
        }
    }
    return {};
}

// Stops at the first member that fails, so f must not be relied on to reach the whole list. With
// no members the answer is TRUE.
template <typename F>
BOOL All(const CShapeList& list, F f)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* s = list.GetNextShape(pos); s && !f(s))
            return FALSE;
    }
    return TRUE;
}

// Every member is called, including those after one that answered 0. An empty list gives 0.
template <typename F>
int Sum(const CShapeList& list, F f)
{
    int total = 0;
    Each(list, [&](CShape* s) { total += f(s); });
    return total;
}

// One member that passes is enough for the whole list. Members answering no, yes, no give
// kEnableApplies, and the third is not asked.
template <typename F>
int EnableTest(const CShapeList& list, F f)
{
    // GetCount counts entries, empty ones included, so a list holding just empty entries is not
    // reported as kEnableEmpty but falls through to kEnableNotApplicable.
    if (list.GetCount() == 0)
        return kEnableEmpty;
    // The conversion to TRUE or FALSE gives the inner lambda one return type, whether f answers
    // bool or int.
    return FirstValue(list, [&](CShape* s) { return f(s) ? TRUE : FALSE; }) ? kEnableApplies : kEnableNotApplicable;
}

template <typename F>
BOOL UnionOf(const CShapeList& list, CDRect* out, F f)
{
    // The result is cleared first, so a list where no member has a rectangle leaves out empty
    // instead of holding the caller's old value.
    out->SetEmpty();
    BOOL any = FALSE;
    Each(list, [&](CShape* s) {
        CDRect r;
        // A member that answers FALSE is left out entirely, whatever it may have written to r.
        if (!f(s, &r))
            return;
        // The any flag travels with the rectangle because the first one has to be taken as it is,
        // while later ones are merged with what is already there.
        AddToExtent(*out, any, r);
    });
    return any;
}

// A member that cannot convert itself is carried over as a copy.
template <typename F>
int Convert(const CShapeList& list, CShapeList* out, F f)
{
    // The callers' lambdas hand out to the member and return the number of shapes made. An answer
    // of 0 counts as handled, so such a member gets no copy. Answers of 3, -1 and 0 give a total
    // of 4: three made, one copied, none for the last.
    int total = 0;
    Each(list, [&](CShape* s) {
        const int made = f(s);
        if (made == kCannotConvert) {
            out->AddShape(static_cast<CShape*>(s->Duplicate()));
            ++total;
        } else {
            total += made;
        }
    });
    return total;
}

// Removes the members that pass the test, deleting them when asked.
template <typename F>
BOOL RemoveWhere(CShapeList& list, bool deleteThem, F f)
{
    BOOL any = FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The entry's own position is kept because GetNext moves pos to the following entry. The
        // entry can then be removed without losing the place in the walk.
        const POSITION here = pos;
        auto* s = static_cast<CShape*>(list.GetNext(pos));
        // Empty entries are neither tested nor removed.
        if (!s || !f(s))
            continue;
        // The entry leaves the list before its shape is deleted, so the list does not hold a
        // pointer to a deleted shape.
        list.RemoveAt(here);
        if (deleteThem)
            delete s;
        any = TRUE;
    }
    return any;
}
}  // namespace

// ---- each --------------------------------------------------------------------------------------

void CShapeList::RemoveHole() { Each(*this, [](CShape* s) { s->RemoveHole(); }); }
void CShapeList::ApplyPadDefinitions(CPadDefinitions* d) { Each(*this, [&](CShape* s) { s->ApplyPadDefinitions(d); }); }
void CShapeList::SetPen(const CShapePen& pen) { Each(*this, [&](CShape* s) { s->SetPen(pen); }); }
void CShapeList::SetPenAndBrushRecalc(const CShapePen& pen, const CShapeBrush& brush)
{
    Each(*this, [&](CShape* s) { s->SetPenAndBrushRecalc(pen, brush); });
}
void CShapeList::SetPenAndFillColour(const CShapePen& pen) { Each(*this, [&](CShape* s) { s->SetPenAndFillColour(pen); }); }
void CShapeList::RefreshAfterSettings() { Each(*this, [](CShape* s) { s->RefreshAfterSettings(); }); }
void CShapeList::FinishEdit() { Each(*this, [](CShape* s) { s->FinishEdit(); }); }
// What the members produce goes to out; this list gains no entries from the walk itself. The
// collecting methods below work the same way with their list argument.
void CShapeList::AddHoleOutlines(CShapeList* out, COLORREF colour)
{
    Each(*this, [&](CShape* s) { s->AddHoleOutlines(out, colour); });
}
void CShapeList::CollectOnLayer(int layerId, CShapeList* list)
{
    Each(*this, [&](CShape* s) { s->CollectOnLayer(layerId, list); });
}
void CShapeList::CollectMembersOnLayer(int layerId, CShapeList* list)
{
    Each(*this, [&](CShape* s) { s->CollectMembersOnLayer(layerId, list); });
}
void CShapeList::CollectForBoard(CShapeList* list, int copperLayerId)
{
    Each(*this, [&](CShape* s) { s->CollectForBoard(list, copperLayerId); });
}
void CShapeList::CollectCopiesOnLayer(int layerId, CShapeList* list)
{
    Each(*this, [&](CShape* s) { s->CollectCopiesOnLayer(layerId, list); });
}
void CShapeList::RemapLayer(const SHORT* pairs, int n) { Each(*this, [&](CShape* s) { s->RemapLayer(pairs, n); }); }
void CShapeList::RemapLineTypes(const SHORT* pairs, int n) { Each(*this, [&](CShape* s) { s->RemapLineTypes(pairs, n); }); }
void CShapeList::AddHoleCircles(CShapeList* out, int layerId, const CShapePen& pen, const CODeviceSetup* setup)
{
    // The member form takes its arguments in another order than the list form: pen and setup come
    // first, the layer and the output list last. The same holds for the next two methods.
    Each(*this, [&](CShape* s) { s->AddHoleCircles(pen, setup, layerId, out); });
}
void CShapeList::AddDrillPoints(CShapeList* out, int layerId, double drillDiameter, const CShapePen& pen,
                                const CODeviceSetup* setup)
{
    Each(*this, [&](CShape* s) { s->AddDrillPoints(pen, drillDiameter, setup, layerId, out); });
}
void CShapeList::AddHoleMillPath(CShapeList* out, int layerId, const CShapePen& pen, const CODeviceSetup* setup)
{
    Each(*this, [&](CShape* s) { s->AddHoleMillPath(pen, setup, layerId, out); });
}
void CShapeList::UpdateImage(COSBitmap* oldSource, COSBitmap* newSource)
{
    Each(*this, [&](CShape* s) { s->UpdateImage(oldSource, newSource); });
}

// ---- last --------------------------------------------------------------------------------------

BOOL CShapeList::SetLayer(int layerId, CLayerRules* layers)
{
    // Each answer replaces the one before and is not combined with it, so the result belongs to
    // the final entry alone. Answers of TRUE and FALSE in that order give FALSE, though the first
    // member accepted the layer.
    BOOL last = FALSE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // The plain GetNext is used in place of Each because an empty entry takes part in the
        // answer here and must not be skipped.
        auto* s = static_cast<CShape*>(GetNext(pos));
        // The walk ends on an empty last entry, which answers nothing.
        last = s ? s->SetLayer(layerId, layers) : FALSE;
    }
    return last ? TRUE : FALSE;
}

// ---- any ---------------------------------------------------------------------------------------

BOOL CShapeList::NearestPoint(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params)
{
    // The same out and best go to every member in turn, so a later member can improve on an
    // earlier one. Nothing here gives best a starting value; the first member sees what the caller
    // put there.
    return Any(*this, [&](CShape* s) { return s->NearestPoint(point, out, best, params); });
}
BOOL CShapeList::NearestPointForLocate(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params)
{
    return Any(*this, [&](CShape* s) { return s->NearestPointForLocate(point, out, best, params); });
}
// The setters in this group depend on Any not stopping at the first yes: otherwise one changed
// member would leave the rest in their old state. The answer tells whether at least one member
// reported TRUE.
BOOL CShapeList::SetColourMode(int mode) { return Any(*this, [&](CShape* s) { return s->SetColourMode(mode); }); }
BOOL CShapeList::SetTransparency(BOOL on) { return Any(*this, [&](CShape* s) { return s->SetTransparency(on); }); }
BOOL CShapeList::SetHideWhite(BOOL on) { return Any(*this, [&](CShape* s) { return s->SetHideWhite(on); }); }
BOOL CShapeList::SetInverted(BOOL on) { return Any(*this, [&](CShape* s) { return s->SetInverted(on); }); }
BOOL CShapeList::MoveOffCopperLayers() { return Any(*this, [](CShape* s) { return s->MoveOffCopperLayers(); }); }
BOOL CShapeList::AssignGraphicsOrCutLayer(CLayerRules* layers)
{
    return Any(*this, [&](CShape* s) { return s->AssignGraphicsOrCutLayer(layers); });
}
BOOL CShapeList::MapGraphicsCutLayer(CLayerRules* layers, int graphicsTarget, int cutTarget)
{
    return Any(*this, [&](CShape* s) { return s->MapGraphicsCutLayer(layers, graphicsTarget, cutTarget); });
}
BOOL CShapeList::ApplyLayerStyle(CLayerRules* layers) { return Any(*this, [&](CShape* s) { return s->ApplyLayerStyle(layers); }); }
BOOL CShapeList::NormaliseSegments() { return Any(*this, [](CShape* s) { return s->NormaliseSegments(); }); }
// All members fill the same record, one after the other, and the answer is TRUE if at least one
// had something to give.
BOOL CShapeList::GetAttributes(CAttributeRequest* record) const
{
    return Any(*this, [&](CShape* s) { return s->GetAttributes(record); });
}
BOOL CShapeList::CollectTrueTypeFontNames(CStringList* names)
{
    return Any(*this, [&](CShape* s) { return s->CollectTrueTypeFontNames(names); });
}
BOOL CShapeList::CollectVectorFontNames(CStringList* names)
{
    return Any(*this, [&](CShape* s) { return s->CollectVectorFontNames(names); });
}
// The member's code is reduced to yes or no: a member answering 3 makes the list answer TRUE, not
// 3.
BOOL CShapeList::GetFillKindCode() const { return Any(*this, [](CShape* s) { return s->GetFillKindCode(); }); }
BOOL CShapeList::IsFontMissing() const { return Any(*this, [](CShape* s) { return s->IsFontMissing(); }); }
BOOL CShapeList::IsOnLayer(int layerId) const { return Any(*this, [&](CShape* s) { return s->IsOnLayer(layerId); }); }
BOOL CShapeList::IsOnToolPathLayer() const { return Any(*this, [](CShape* s) { return s->IsOnToolPathLayer(); }); }
BOOL CShapeList::UsesVectorFont() const { return Any(*this, [](CShape* s) { return s->UsesVectorFont(); }); }
BOOL CShapeList::AttachCentre(CAttach* attach)
{
    // All members work on the same attach record. Starting from the tail lets the later members
    // act on it before the earlier ones.
    return AnyFromTail(*this, [&](CShape* s) { return s->AttachCentre(attach); });
}
BOOL CShapeList::AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx)
{
    return AnyFromTail(*this, [&](CShape* s) { return s->AttachCentreIfNotExcluded(attach, ctx); });
}
BOOL CShapeList::AttachToShape(CAttach* attach, CIntersectParams* ctx)
{
    return AnyFromTail(*this, [&](CShape* s) { return s->AttachToShape(attach, ctx); });
}

// ---- until true --------------------------------------------------------------------------------

BOOL CShapeList::ClipTo(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    // Nothing is cut here. The method asks each member whether it overlaps the other shape and
    // stops at the first that does.
    return FirstValue(*this, [&](CShape* s) { return s->Overlaps(other, filter, selfAnswer) ? TRUE : FALSE; });
}
BOOL CShapeList::UsesImage(int id) const
{
    return FirstValue(*this, [&](CShape* s) { return s->UsesImage(id) ? TRUE : FALSE; });
}
BOOL CShapeList::IsOnLayerExact(int layerId) const
{
    return FirstValue(*this, [&](CShape* s) { return s->IsOnLayerExact(layerId) ? TRUE : FALSE; });
}
CShape* CShapeList::FindContaining(CShape* shape) const
{
    // The lambda turns a yes into the member itself, so the first member containing the shape is
    // returned. It is the list's own entry and not a copy, so the caller must not delete it. With
    // no such member the answer is nullptr.
    return FirstValue(*this, [&](CShape* s) { return s->Contains(shape) ? s : nullptr; });
}

// ---- first value -------------------------------------------------------------------------------

BOOL CShapeList::IsClipPath() const { return FirstValue(*this, [](CShape* s) { return s->IsClipPath(); }); }
BOOL CShapeList::HasMarker() const { return FirstValue(*this, [](CShape* s) { return s->HasMarker(); }); }
BOOL CShapeList::HasMembers() const { return FirstValue(*this, [](CShape* s) { return s->HasMembers(); }); }
// The value comes from the first member whose answer is not 0; later members with different
// patterns are not looked at.
int CShapeList::GetFillPatternInfo() const { return FirstValue(*this, [](CShape* s) { return s->GetFillPatternInfo(); }); }
BOOL CShapeList::IsAtPoint(const CDPoint& p, CIntersectParams* ctx)
{
    return FirstValue(*this, [&](CShape* s) { return s->IsAtPoint(p, ctx); });
}
BOOL CShapeList::IsEndAtPoint(const CDPoint& p, CIntersectParams* ctx)
{
    return FirstValue(*this, [&](CShape* s) { return s->IsEndAtPoint(p, ctx); });
}
BOOL CShapeList::IsStartAtPoint(const CDPoint& p, CIntersectParams* ctx)
{
    return FirstValue(*this, [&](CShape* s) { return s->IsStartAtPoint(p, ctx); });
}
BOOL CShapeList::IsPointInHole(const CDPoint& p) { return FirstValue(*this, [&](CShape* s) { return s->IsPointInHole(p); }); }
// One member that is not degenerate is enough; a list without members answers FALSE.
BOOL CShapeList::IsNotDegenerate() const { return FirstValue(*this, [](CShape* s) { return s->IsNotDegenerate(); }); }
// A mixed list counts as filled: one filled member decides, wherever it stands. The kind tests
// that follow read the same way, so a TRUE does not mean that all members are of that kind.
BOOL CShapeList::IsFilled() const { return FirstValue(*this, [](CShape* s) { return s->IsFilled(); }); }
BOOL CShapeList::IsPadShape() const { return FirstValue(*this, [](CShape* s) { return s->IsPadShape(); }); }
BOOL CShapeList::IsTrackPath() const { return FirstValue(*this, [](CShape* s) { return s->IsTrackPath(); }); }
BOOL CShapeList::IsAreaPath() const { return FirstValue(*this, [](CShape* s) { return s->IsAreaPath(); }); }
BOOL CShapeList::IsDimension() const { return FirstValue(*this, [](CShape* s) { return s->IsDimension(); }); }
BOOL CShapeList::IsDrawingObject() const { return FirstValue(*this, [](CShape* s) { return s->IsDrawingObject(); }); }
BOOL CShapeList::IsCopperCharacter() const { return FirstValue(*this, [](CShape* s) { return s->IsCopperCharacter(); }); }
// This is the first count that is not zero and not a sum: members answering 0, 4 and 2 give 4.
int CShapeList::GetMemberCount() const { return FirstValue(*this, [](CShape* s) { return s->GetMemberCount(); }); }
int CShapeList::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    return FirstValue(*this, [&](CShape* s) { return s->TouchesBox(box, filter); });
}
BOOL CShapeList::GetStartPoint(CDPoint* point) const
{
    // The start is taken from the first member that has one, so members without a start at the
    // head of the list are passed over.
    return FirstValue(*this, [&](CShape* s) { return s->GetStartPoint(point); });
}
BOOL CShapeList::GetEndPoint(CDPoint* point) const
{
    // The end is searched from the tail, the counterpart of GetStartPoint, so for a chain of
    // members the two together give its outer ends.
    return FirstValueFromTail(*this, [&](CShape* s) { return s->GetEndPoint(point); });
}
BOOL CShapeList::GetReferencePoint(CDPoint* point) const
{
    // If no member has a reference point, the origin is written, so the caller gets a defined
    // point together with FALSE. GetStartPoint and GetEndPoint write no such default themselves.
    if (FirstValueFromTail(*this, [&](CShape* s) { return s->GetReferencePoint(point); }))
        return TRUE;
    *point = CDPoint(0.0, 0.0);
    return FALSE;
}
CShape* CShapeList::GetLastVisibleShape(const CLayerRules* layers) const
{
    // Searching from the tail makes the last visible member the first one found. The pointer
    // returned is the list's own entry.
    return FirstValueFromTail(*this, [&](CShape* s) { return s->IsOnVisibleLayer(layers) ? s : nullptr; });
}

// ---- all ---------------------------------------------------------------------------------------

BOOL CShapeList::AdjustCharacterCell(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    // The answer is whether every member lies inside the other shape. The first that does not ends
    // the walk, and a list without members answers TRUE.
    return All(*this, [&](CShape* s) { return s->LiesInside(other, filter, selfAnswer); });
}
// The first refusal ends the walk, so the members after it do not see the request.
BOOL CShapeList::CanJoinNodes(CControlsParams* request) { return All(*this, [&](CShape* s) { return s->CanJoinNodes(request); }); }

// ---- sum ---------------------------------------------------------------------------------------

int CShapeList::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    // All members add to the same points list, and the total is the sum of the numbers they
    // report.
    return Sum(*this, [&](CShape* s) { return s->IntersectWithShape(other, points, params); });
}
int CShapeList::IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag)
{
    return Sum(*this, [&](CShape* s) { return s->IntersectWithShapeExt(other, points, params, flag); });
}
int CShapeList::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int spare1, int filterType, int spare2,
                                   int abortMode, int* abortFlag)
{
    // The walk does not look at abortFlag itself. The flag is handed to each member, and the
    // members after an abort are still called and decide for themselves.
    return Sum(*this, [&](CShape* s) {
        return s->AppendPathSegments(out, ctx, spare1, filterType, spare2, abortMode, abortFlag);
    });
}
int CShapeList::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int spare, int abortMode,
                                      int* abortFlag)
{
    return Sum(*this, [&](CShape* s) { return s->AppendOutlineSegments(out, ctx, spare, abortMode, abortFlag); });
}

int CShapeList::ClipPieces(CShape* clipped, int flags, CShapeList* pieces, CIntersectParams* params,
                           CTransformParams* tparams)
{
    // The test for a pending abort comes before the flag is cleared for this walk. In the other
    // order the clearing could hide an abort that was already raised.
    if (tparams && tparams->IsAbortPending())
        return 0;
    if (tparams)
        tparams->m_abortFlag = 0;
    int total = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CShape* s = GetNextShape(pos);
        if (!s)
            continue;
        // Pieces are counted before the abort is polled, so the total includes the member during
        // which the abort came. With members making 2, 1 and 4 pieces and an abort after the
        // second, the answer is 3 and the pieces made so far stay in the output list.
        total += s->ClipPieces(clipped, flags, pieces, params, tparams);
        // Without transform parameters there is no flag to poll, and the walk runs to the end.
        if (tparams) {
            PollAbort(tparams->m_abortMode, &tparams->m_abortFlag);
            if (tparams->m_abortFlag)
                break;
        }
    }
    return total;
}

// Follows the same abort scheme as ClipPieces: refuse when an abort is pending, clear the flag,
// then poll after each member. A partial total is returned after an abort, and copies already
// added to out are not taken back.
int CShapeList::AddTransformedCopy(CShapeList* out, CTransformParams* params)
{
    if (params && params->IsAbortPending())
        return 0;
    if (params)
        params->m_abortFlag = 0;
    int total = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CShape* s = GetNextShape(pos);
        if (!s)
            continue;
        total += s->AddTransformedCopy(out, params);
        if (params) {
            PollAbort(params->m_abortMode, &params->m_abortFlag);
            if (params->m_abortFlag)
                break;
        }
    }
    return total;
}

// The members share colours and count, and the limit applies to them together. The caller must set
// count beforehand, since it is compared before the first member is asked.
int CShapeList::CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const
{
    int total = 0;
    for (POSITION pos = GetTailPosition(); pos;) {
        // The test is repeated before each member, so a full table ends the walk at once. With
        // limit 8 and a count of 8 on entry the answer is 0 and no member is asked.
        if (*count >= limit)
            break;
        if (CShape* s = GetPrevShape(pos))
            total += s->CollectColours(colours, count, limit);
    }
    return total;
}

int CShapeList::CountFilledPatterns() const
{
    // Each member with a pattern adds 1, whatever value it reports: answers of 0, 7 and 3 give 2.
    return Sum(*this, [](CShape* s) { return s->GetFillPatternInfo() ? 1 : 0; });
}

// ---- enable tests ------------------------------------------------------------------------------

int CShapeList::CanConvertToPath() const { return EnableTest(*this, [](CShape* s) { return s->CanConvertToPath(); }); }
int CShapeList::CanConvertToTrack() const { return EnableTest(*this, [](CShape* s) { return s->CanConvertToTrack(); }); }
int CShapeList::CanConvertToPad() const { return EnableTest(*this, [](CShape* s) { return s->CanConvertToPad(); }); }
int CShapeList::CanConvertFromBoard() const
{
    return EnableTest(*this, [](CShape* s) { return s->CanConvertFromBoard(); });
}
int CShapeList::CanConvertToSingleLine() const
{
    return EnableTest(*this, [](CShape* s) { return s->CanConvertToSingleLine(); });
}
int CShapeList::CanConvertToDoubleLine() const
{
    return EnableTest(*this, [](CShape* s) { return s->CanConvertToDoubleLine(); });
}
int CShapeList::CanUngroup() const { return EnableTest(*this, [](CShape* s) { return s->CanUngroup(); }); }
int CShapeList::CanUnmask() const { return EnableTest(*this, [](CShape* s) { return s->CanUnmask(); }); }

// The first member that can be exploded settles the answer for the list. The two returns in the
// lambda separate shapes that always qualify from arcs and circles, which need a pattern or a
// fill.
int CShapeList::CanExplodeSelection() const
{
    return EnableTest(*this, [](CShape* s) {
        if (!s->IsOpenArcOrCircle())
            return true;
        // HasPen is asked first, so GetPen is not called on a shape without a pen.
        const bool patterned = s->HasPen() && !s->GetPen().IsPlain();
        // A circle with a plain pen and no fill does not qualify. The same circle qualifies with a
        // patterned pen, or with a fill if it is also closed.
        return patterned || (s->HasFill() && s->IsClosed());
    });
}

// An answer of 1 outranks -1, and -1 outranks 0. Members answering 0, -1, 0 give -1, while -1
// followed by 1 gives 1.
int CShapeList::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    int answer = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CShape* s = GetNextShape(pos);
        if (!s)
            continue;
        const int r = s->ContainsPoint(point, filter, locate);
        // Only 1 can end the walk early, because nothing a later member says could change the
        // result.
        if (r == 1)
            return 1;
        // A -1 is remembered and the walk goes on, since a later member may still answer 1.
        if (r == -1)
            answer = -1;
    }
    return answer;
}

// ---- single member -----------------------------------------------------------------------------

int CShapeList::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    // The list is treated as a chain, so its start belongs to the first member. For an empty list
    // the answer is 0 and point and angle are left as they were.
    CShape* s = GetFirstShape();
    return s ? s->GetStartPointAndAngle(point, angle, ctx) : 0;
}
int CShapeList::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    // The end of the chain belongs to the last member, with the same answer of 0 for an empty
    // list.
    CShape* s = GetLastShape();
    return s ? s->GetEndPointAndAngle(point, angle, ctx) : 0;
}
int CShapeList::GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour)
{
    CShape* s = GetFirstShape();
    return s ? s->GetStartJoin(dragged, joining, joinPoint, neighbour) : 0;
}
int CShapeList::GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour)
{
    CShape* s = GetLastShape();
    return s ? s->GetEndJoin(dragged, joining, joinPoint, neighbour) : 0;
}
// The last member speaks for the list; whether the others lie on the same layer is not checked.
int CShapeList::GetLayer() const
{
    const CShape* s = GetLastShape();
    return s ? s->GetLayer() : kEmptyListLayer;
}

// The caller must supply an array with room for two points.
void CShapeList::GetEndPoints(CDPoint* points, int* count) const
{
    *count = 0;
    CDPoint start, end;
    const bool haveStart = FirstValue(*this, [&](CShape* s) { return s->GetStartPoint(&start); }) != FALSE;
    const bool haveEnd = FirstValueFromTail(*this, [&](CShape* s) { return s->GetEndPoint(&end); }) != FALSE;
    if (haveStart) {
        points[0] = start;
        ++*count;
    }
    // A chain that ends where it starts reports that point once. With start and end both at (3, 4)
    // the count is 1; with an end at (7, 4) it is 2.
    if (haveEnd && !(haveStart && end.Equals(start))) {
        points[1] = end;
        ++*count;
    }
}

// ---- rectangle unions --------------------------------------------------------------------------

BOOL CShapeList::GetExtent(CDRect* out) const
{
    return UnionOf(*this, out, [](CShape* s, CDRect* r) { return s->GetExtent(r); });
}
BOOL CShapeList::GetStoredExtent(CDRect* out) const
{
    return UnionOf(*this, out, [](CShape* s, CDRect* r) { return s->GetStoredExtent(r); });
}
BOOL CShapeList::GetExtentWithPen(CDRect* out) const
{
    return UnionOf(*this, out, [](CShape* s, CDRect* r) { return s->GetExtentWithPen(r); });
}
BOOL CShapeList::GetVisibleExtent(CDRect* out, CLayerRules* layers) const
{
    // The members get the layer rules and decide for themselves; one that answers FALSE adds
    // nothing to the rectangle.
    return UnionOf(*this, out, [&](CShape* s, CDRect* r) { return s->GetVisibleExtent(r, layers); });
}

namespace {
// Part is kept apart from Whole so that GetShownExtent knows when it must go down into a group
// instead of taking the group's own rectangle.
enum class Shown { None, Part, Whole };

// Works recursively, so groups inside groups are judged by their innermost shapes.
Shown ShownOf(CShape& shape, const CLayerRules* layers)
{
    CShapeList* members = shape.GroupMembers();
    // A shape without members is judged by its own layer. For a group that has shapes, the group's
    // own layer plays no part.
    if (members == nullptr || !members->HasShapes())
        return shape.IsOnVisibleLayer(layers) ? Shown::Whole : Shown::None;
    // The two flags start at opposite values: any needs one member to turn it on, all needs one to
    // turn it off.
    bool any = false, all = true;
    for (POSITION pos = members->GetHeadPosition(); pos;) {
        CShape* member = members->GetNextShape(pos);
        if (member == nullptr)
            continue;
        const Shown shown = ShownOf(*member, layers);
        // A member shown in part sets any but clears all, so a group holding such a member is
        // never Whole.
        any = any || shown != Shown::None;
        all = all && shown == Shown::Whole;
    }
    // The test of all comes first because any is normally set as well when all members are shown.
    // Whole and None together give Part; None and None give None.
    return all ? Shown::Whole : any ? Shown::Part : Shown::None;
}
}  // namespace

BOOL CShapeList::GetShownExtent(CDRect* out, const CLayerRules* layers, BOOL withPen) const
{
    // Wholly shown members give their own rectangle, partly shown ones the union over their shown
    // members, and hidden ones none. The answer is FALSE when nothing is shown.
    return UnionOf(*this, out, [&](CShape* s, CDRect* r) {
        switch (ShownOf(*s, layers)) {
        case Shown::Whole:
            // The pen width matters just for this choice: with withPen the member works out its
            // extent including the pen, otherwise its stored extent is taken.
            if (withPen)
                return s->GetExtentWithPen(r);
            *r = s->StoredExtent();
            return TRUE;
        case Shown::Part:
            // GroupMembers cannot be null here, since ShownOf gives Part just for a shape whose
            // member list it has walked. The call goes back into this method one level down, with
            // the same layers and pen choice.
            return s->GroupMembers()->GetShownExtent(r, layers, withPen);
        default:
            return FALSE;
        }
    });
}
int CShapeList::GetZoomExtent(CDRect* out) const
{
    // The lambda answers TRUE for each member, so no member's rectangle is left out, and what the
    // member's own call returns is ignored.
    UnionOf(*this, out, [](CShape* s, CDRect* r) {
        s->GetZoomExtent(r);
        return TRUE;
    });
    // The answer is 1 even for a list without members; a caller that must know has to look at the
    // rectangle.
    return 1;
}
BOOL CShapeList::GetCentre(CDPoint* centre) const
{
    // The centre is the middle of the union of the stored rectangles, not an average of the
    // members' centres. A union from left 2 to right 10 gives x = 6, however the members are
    // spread between.
    CDRect r;
    UnionStoredRects(&r);
    *centre = CDPoint((r.left + r.right) / 2.0, (r.bottom + r.top) / 2.0);
    return TRUE;
}

int CShapeList::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    // Starting from the largest double lets the first handle found win at any ordinary distance.
    double best = DBL_MAX;
    int result = kNoHandle;
    Each(*this, [&](CShape* s) {
        CDPoint h;
        const int code = s->HitTestHandles(point, ctx, &h);
        // Codes of 0 and below mean that the member has no handle to offer, so its point h is not
        // used.
        if (code <= 0)
            return;
        const double d = point.Distance(h);
        // The comparison is strict, so on equal distances the earlier member keeps its place.
        // Distances 5, 3 and 3 choose the second member. If no member offers a handle, the
        // caller's point stays unchanged and the answer is kNoHandle.
        if (d < best) {
            best = d;
            *handle = h;
            result = code;
        }
    });
    return result;
}

void CShapeList::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* stop)
{
    *stop = 0;
    // Each member can set stop, and the loop reads it before going on. The flag is cleared on
    // entry, so the caller must pass a valid pointer and cannot use it to prevent the walk.
    for (POSITION pos = GetHeadPosition(); pos && !*stop;) {
        if (CShape* s = GetNextShape(pos))
            s->CollectEndPoints(points, params, stop);
    }
}

// ---- producers ---------------------------------------------------------------------------------

int CShapeList::ConvertToPath(CShapeList* out, CIntersectParams* params, CLayerRules* layers)
{
    // The member both appends its pieces to out and reports their number; Convert adds the copies
    // for members that answer -1. This list keeps its members, and the conversions below follow
    // the same contract.
    return Convert(*this, out, [&](CShape* s) { return s->ConvertToPath(out, params, layers); });
}
int CShapeList::ConvertToSingleLine(CShapeList* out, CIntersectParams* params)
{
    return Convert(*this, out, [&](CShape* s) { return s->ConvertToSingleLine(out, params); });
}
int CShapeList::ConvertToPad(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId)
{
    return Convert(*this, out, [&](CShape* s) { return s->ConvertToPad(out, settings, layers, layerId); });
}
int CShapeList::ConvertFromBoard(CShapeList* out, CDrawSet* settings, CLayerRules* layers, int layerId)
{
    return Convert(*this, out, [&](CShape* s) { return s->ConvertFromBoard(out, settings, layers, layerId); });
}

// The copies are appended to this list, and source is only read. The answer is the number of
// entries added, which with keepPlaceholders includes empty ones.
int CShapeList::DuplicateHiddenParts(const CShapeList* source, CLayerRules* layers, BOOL keepPlaceholders)
{
    if (!source)
        return 0;
    int appended = 0;
    Each(*source, [&](CShape* s) {
        CShape* copy = s->DuplicateHiddenPart(layers);
        // With keepPlaceholders a shape without a hidden part still gets an empty entry. Three
        // shapes, of which the second has none, give three entries with the option and two without
        // it.
        if (copy || keepPlaceholders) {
            AddShape(copy);
            ++appended;
        }
    });
    return appended;
}

// Replaces members in place by their outlines. Members that give no outline stay, and after an
// abort the replacements already made remain, so the list can hold a mixture.
BOOL CShapeList::ExtractOutlines(int mode, int abortMode, int* abortFlag)
{
    int local = 0;
    // A caller may pass no flag. The local one takes its place, so the loop and the members can
    // use the pointer without testing it.
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return FALSE;
    BOOL any = FALSE;
    for (POSITION pos = GetHeadPosition(); pos && !*abortFlag;) {
        const POSITION here = pos;
        auto* s = static_cast<CShape*>(GetNext(pos));
        if (!s)
            continue;
        // The outline is held by the smart pointer until the list has taken it, so it is freed if
        // the insertion fails and the exception is thrown.
        std::unique_ptr<CShape> outline(s->ExtractOutline(mode, abortMode, abortFlag));
        if (!outline)
            continue;
        // An empty outline is not inserted, but the member is still removed below: its result is
        // nothing, which differs from having no outline at all.
        if (!outline->IsEmpty()) {
            // The insertion must come before RemoveAt, because it uses the old entry as its
            // anchor. Since pos has already moved on to the following entry, the new outline is
            // not visited by this walk.
            if (!InsertAfterSafe(here, outline.get()))
                throw std::bad_alloc();
            // Ownership passes to the list here; without the release the outline would be deleted
            // at the end of this turn while still listed.
            outline.release();
        }
        RemoveAt(here);
        delete s;
        any = TRUE;
        PollAbort(abortMode, abortFlag);
    }
    return any;
}

// ---- removing by a test ------------------------------------------------------------------------

BOOL CShapeList::RemovePatternFilled()
{
    // The shapes are taken out but not deleted, so another holder must still own them.
    // RemoveNotEditable treats its shapes in the same way.
    return RemoveWhere(*this, false, [](CShape* s) { return s->GetFillPatternInfo() != 0; });
}
BOOL CShapeList::RemoveNotEditable(const CLayerRules* layers)
{
    return RemoveWhere(*this, false, [&](CShape* s) { return !s->IsOnEditableLayer(layers); });
}
BOOL CShapeList::DeleteNotAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    // Unlike the two methods above, this one deletes what it removes, so pointers to those shapes
    // kept elsewhere become invalid.
    return RemoveWhere(*this, true, [&](CShape* s) { return !s->IsAtPoint(point, ctx); });
}

// ---- further producers ----------------------------------------------------------------------

int CShapeList::ConvertToTrack(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, CIntersectParams* filter,
                               int spare, CLayerRules* layers, int layerId)
{
    return Convert(*this, out,
                   [&](CShape* s) { return s->ConvertToTrack(out, settings, ctx, filter, spare, layers, layerId); });
}

int CShapeList::ConvertToDoubleLine(CShapeList* out, CDrawSet* settings, CDrawParams* ctx, int spare, int options)
{
    return Convert(*this, out, [&](CShape* s) { return s->ConvertToDoubleLine(out, settings, ctx, spare, options); });
}

// Just the value 1 turns exploding on. For any other value the lambda reports each member as not
// convertible, so Convert copies them all: five members give five copies and an answer of 5.
int CShapeList::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params, int explodeSwitch)
{
    // With the switch off the command still hands back a copy of everything it was given.
    if (explodeSwitch != 1)
        return Convert(*this, out, [](CShape*) { return kCannotConvert; });
    return Convert(*this, out, [&](CShape* s) { return s->Explode(out, settings, params); });
}

BOOL CShapeList::CombineWith(CShape* other, CIntersectParams* params, int flag, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return FALSE;
    BOOL any = FALSE;
    // The pointer is tested before it is read, so the loop runs to the end when the caller passes
    // no flag.
    for (POSITION pos = GetHeadPosition(); pos && !(abortFlag && *abortFlag);) {
        if (CShape* s = GetNextShape(pos)) {
            // A member that combined does not end the walk; the other shape is offered to all
            // members unless an abort comes.
            if (s->CombineWith(other, params, flag))
                any = TRUE;
            PollAbort(abortMode, abortFlag);
        }
    }
    return any;
}

BOOL CShapeList::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    return Any(*this, [&](CShape* s) {
        // The value is noted before the call so that a member that finds nothing cannot leave its
        // mark. If inside is 1 and a member writes 2 but answers FALSE, the next member sees 1
        // again.
        const int before = inside ? *inside : 0;
        const BOOL found = s->LocateCandidate(locate, snapping, inside);
        if (!found && inside)
            *inside = before;
        return found;
    });
}

void CShapeList::Extrude(CPerspTarget* record, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                         ShapeResult* code, CTransformParams* tparams)
{
    if (tparams) {
        // When an abort is already pending, the method returns before touching code, so the
        // caller's value remains.
        if (tparams->IsAbortPending())
            return;
        tparams->m_abortFlag = 0;
    }
    *code = kResultDone;
    // The walk goes on while code is 0, and the first member that reports something else ends it.
    // This depends on kResultDone being 0; with another value no member would be reached.
    for (POSITION pos = GetHeadPosition(); pos && *code == 0;) {
        if (CShape* s = GetNextShape(pos))
            s->Extrude(record, pointParams, params, layerId, code, tparams);
    }
}

int CShapeList::Revolve(double a, double b, CPerspTarget* record, CIntersectParams* pointParams, CIntersectParams* params,
                        int layerId, ShapeResult* code, CTransformParams* tparams)
{
    if (tparams) {
        if (tparams->IsAbortPending())
            return 0;
        tparams->m_abortFlag = 0;
    }
    *code = kResultDone;
    // The answer repeats the code of the last member asked. As the loop stops at the first code
    // other than 0, codes of 0, 0 and 3 give 3 and a fourth member is not asked; an empty list
    // gives 0.
    int last = 0;
    for (POSITION pos = GetHeadPosition(); pos && *code == 0;) {
        if (CShape* s = GetNextShape(pos)) {
            s->Revolve(a, b, record, pointParams, params, layerId, code, tparams);
            last = *code;
        }
    }
    return last;
}

// ---- further member walks ---------------------------------------------------------------------

void CShapeList::StepAlongOutline(BOOL firstCall, CDPoint* work1, CDPoint* work2, POINT* points, int* pointCount,
                                  int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly,
                                  CDPoint* worldPoints)
{
    // All members write through the same arrays, counters and working points, and each gets the
    // same firstCall. Their order in the list is therefore the order of the output.
    Each(*this, [&](CShape* s) {
        s->StepAlongOutline(firstCall, work1, work2, points, pointCount, polyCounts, polyCount, ctx, countOnly,
                            worldPoints);
    });
}

void CShapeList::ApplyLayerPen(CShapePen* layerPen, int spare, const CShapePen* specialPen, int layerId,
                               BOOL hairline)
{
    Each(*this, [&](CShape* s) { s->ApplyLayerPen(layerPen, spare, specialPen, layerId, hairline); });
}

void CShapeList::UpdatePadStyle(CPadDefinitions* definitions)
{
    Each(*this, [&](CShape* s) { s->UpdatePadStyle(definitions); });
}

// Members that refuse the request stay in the list in every mode; mode decides just what happens
// to those that accepted it. With three members of which the second refuses, mode 1 leaves the
// second alone, mode 2 leaves an empty entry, the second and an empty entry, and both answer
// FALSE.
BOOL CShapeList::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers, int mode)
{
    constexpr int kDeleteApplied = 1;
    constexpr int kNullApplied = 2;
    BOOL result = TRUE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* s = static_cast<CShape*>(GetNext(pos));
        if (!s)
            continue;
        if (!s->ApplyAttributes(request, layers)) {
            // One refusal makes the answer FALSE, but the walk goes on so that the remaining
            // members still get the request.
            result = FALSE;
            continue;
        }
        if (mode == kDeleteApplied) {
            // The stored position is needed here because pos already points to the next entry. The
            // entry goes before the shape does, so the list does not refer to a deleted shape.
            RemoveAt(here);
            delete s;
        } else if (mode == kNullApplied) {
            // The entry stays, so that a list kept in step with this one keeps its places.
            SetAt(here, nullptr);
            delete s;
        }
    }
    return result;
}

BOOL CShapeList::LocateByDistance(CLocate* locate)
{
    // All members are asked with the same locate record, even after a hit, so the result does not
    // rest on the first member found. The locate methods below do the same.
    return Any(*this, [&](CShape* s) { return s->LocateByDistance(locate); });
}
BOOL CShapeList::LocateMember(CLocate* locate)
{
    return Any(*this, [&](CShape* s) { return s->LocateMember(locate); });
}
BOOL CShapeList::LocateMemberAndSnap(CLocate* locate, int flag)
{
    return Any(*this, [&](CShape* s) { return s->LocateMemberAndSnap(locate, flag); });
}
BOOL CShapeList::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    return Any(*this, [&](CShape* s) { return s->LocateAndSnap(locate, params); });
}
BOOL CShapeList::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    return Any(*this, [&](CShape* s) { return s->LocateAndSnapNoAngle(locate, params); });
}
BOOL CShapeList::LocateAsWhole(CLocate* locate)
{
    return Any(*this, [&](CShape* s) { return s->LocateAsWhole(locate); });
}

BOOL CShapeList::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                             CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes)
{
    // The walk must cover the whole list, because each member adds its own entries to the
    // selection, deselection and node lists.
    return Any(*this,
               [&](CShape* s) { return s->SelectByBox(box, request, selection, deselection, nodes, selectedNodes); });
}

int* CShapeList::IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request)
{
    // The last member answers for the whole list, and its return value is passed on unchanged.
    if (CShape* last = GetLastShape())
        return last->IsControlPointAt(code, point, request);
    // For an empty list the code is set to 0, if there is one, and the caller's own pointer is
    // returned.
    if (code)
        *code = 0;
    return code;
}

int* CShapeList::IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request)
{
    if (CShape* first = GetFirstShape())
        return first->IsControlPointAtEnd(code, point, request);
    // Here an empty list returns the pointer without writing to it, so the caller's value stands.
    return code;
}

COSBitmap* CShapeList::GetBitmapShape(int* count)
{
    *count = 0;
    COSBitmap* bitmap = nullptr;
    Each(*this, [&](CShape* s) {
        // The member's count starts from 0 each time, so a member that does not write it counts as
        // having no bitmap.
        int own = 0;
        COSBitmap* answer = s->GetBitmapShape(&own);
        // The count is a sum, but the bitmap comes from the last member that has one. Counts of 1,
        // 0 and 2 give 3 together with the third member's bitmap.
        if (own != 0)
            bitmap = answer;
        *count += own;
    });
    return bitmap;
}

BOOL CShapeList::AttachNearest(CAttach* attach)
{
    // The caller's setting is saved because m_endPoints is rewritten for each member during the
    // walk and has to be put back at the end.
    const int endPoints = attach->m_endPoints;
    BOOL any = FALSE;
    bool first = true;
    CDPoint previousStart;
    bool previousHasStart = false;
    // The walk runs backwards, so the previous member in these variables is the one that follows
    // in the list. Take a line from (0, 0) to (5, 0) followed by one from (5, 0) to (9, 0): the
    // second is asked first and leaves (5, 0) as previousStart, so the first is asked with
    // m_endPoints at 0.
    EachFromTail(*this, [&](CShape* s) {
        CDPoint end;
        // A member's end that is the start of the member after it was offered with that member.
        const bool shared = !first && endPoints && attach->m_nodes && previousHasStart && s->GetEndPoint(&end) &&
                            end.Equals(previousStart);
        // Set afresh for each member, so switching it off for one member does not carry over to
        // the next.
        attach->m_endPoints = shared ? 0 : endPoints;
        if (s->AttachNearest(attach))
            any = TRUE;
        // The flag must be kept with the point: after a member without a start, previousStart
        // holds nothing that may be compared.
        previousHasStart = s->GetStartPoint(&previousStart) != FALSE;
        first = false;
    });
    attach->m_endPoints = endPoints;
    return any;
}

// ---- output copies and the attach search ----------------------------------------------------

void CShapeList::CopyByLayerPasses(const CShapeList* other, int passMode, COLORREF holeColour)
{
    // The list is emptied before other is looked at, so a null source leaves it empty. For the
    // same reason other must not be this list.
    DeleteAll();
    if (!other)
        return;
    constexpr int kPassAll = 0;
    constexpr int kPassComponentFirst = 1;
    constexpr int kPassSolderFirst = 2;
    if (passMode == kPassAll) {
        int failed = 0;
        Copy(other, TRUE, &failed);
    } else if (passMode == kPassComponentFirst || passMode == kPassSolderFirst) {
        const int firstSide = passMode == kPassComponentFirst ? kLayerComponentSide : kLayerSolderSide;
        const int secondSide = passMode == kPassComponentFirst ? kLayerSolderSide : kLayerComponentSide;
        // The order of the passes fixes the order of the result: first one side, then the other,
        // then both sides, any and picture. Mode 2 starts with the solder side. Within one pass
        // the copies follow the order of the source.
        for (int layer : {firstSide, secondSide, static_cast<int>(kLayerBothSides), static_cast<int>(kLayerAny),
                          static_cast<int>(kLayerPicture)}) {
            Each(*other, [&](CShape* s) { s->CollectCopiesOnLayer(layer, this); });
        }
    }
    // The outlines are built from the source and added after the copies. AddHoleOutlines is not
    // declared const, hence the cast.
    const_cast<CShapeList*>(other)->AddHoleOutlines(this, holeColour);
    // The holes are removed from this list's shapes, after their outlines have been drawn from the
    // source.
    RemoveHole();
}

// Works in two passes: the first gathers the shapes that touch the search box, the second lets
// them make their offers and shrinks the box after each success. Polling for input can end either
// pass, and offers made before that still count.
BOOL CShapeList::FindAttachPoint(CAttach* attach, const CShapeList* excluded)
{
    constexpr int kPollInput = 1;
    // The number of offers is noted on entry, so the final answer covers just what this call
    // added.
    const int offersBefore = attach->m_offers;
    int abortFlag = 0;
    CShapeList candidates;
    for (POSITION pos = GetTailPosition(); pos && !abortFlag;) {
        CShape* s = GetPrevShape(pos);
        // A shape in the excluded list is skipped before the centre search too, so it makes no
        // offer of either kind.
        if (!s || (excluded && excluded->ContainsShape(s)))
            continue;
        if (attach->m_centres)
            s->AttachCentreIfNotExcluded(attach, &attach->m_params);
        // Walking from the tail and adding at the head keeps the candidates in list order: shapes
        // 1, 2, 3 are visited as 3, 2, 1 and stored as 1, 2, 3. The second pass can then start
        // from the tail again.
        if (s->TouchesBox(attach->m_box, &attach->m_params))
            candidates.AddHeadShape(s);
        PollAbort(kPollInput, &abortFlag);
    }
    for (POSITION pos = candidates.GetTailPosition(); pos && !abortFlag;) {
        CShape* s = candidates.GetPrevShape(pos);
        // The null test is needed because the loop below empties entries that this walk reaches
        // later.
        if (s && s->AttachToShape(attach, &attach->m_params)) {
            attach->NarrowSearchBox();
            // What lies before it no longer needs asking once it misses the smaller box.
            for (POSITION before = pos; before;) {
                const POSITION here = before;
                auto* c = static_cast<CShape*>(candidates.GetPrev(before));
                // The entry is emptied and not removed, because pos of the outer loop may point to
                // this very entry and must stay valid.
                if (c && !c->TouchesBox(attach->m_box, &attach->m_params))
                    candidates.SetAt(here, nullptr);
            }
        }
        PollAbort(kPollInput, &abortFlag);
    }
    // The comparison looks at the offers recorded in attach and not at the members' return values,
    // so an offer from the centre search is enough for TRUE.
    return attach->m_offers > offersBefore;
}
