// The shape operations a group answers by asking other shapes: its members, its mask, or the
// visible pieces of a masked object. A masked object answers searches and hits from what shows
// (the pieces), while its handles and node edits belong to the mask path.
#include <cfloat>

#include "foundation/extentunion.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapefilter.h"
#include "shapes/core/transformparams.h"

namespace {

// Sets a filter's include-unpenned switch while the pieces of a masked object are asked: a
// piece cut from a filled member may have no pen of its own.
class IncludeUnpenned {
public:
    // A null filter or a false switch leaves m_filter null, and then the constructor and
    // destructor both do nothing, so callers can create the object unconditionally. Otherwise the
    // old switch value is kept before it is overwritten with 1.
    IncludeUnpenned(CIntersectParams* filter, bool on) : m_filter(on ? filter : nullptr)
    {
        if (m_filter) {
            m_kept = m_filter->m_switch15;
            m_filter->m_switch15 = 1;
        }
    }
    // Puts back the value found on entry, not a fixed 0, so the objects nest. If a masked group
    // contains another, the inner one keeps 1 and restores 1, and the outer one then restores the
    // caller's own value. Early returns are covered too, as the destructor runs on each way out.
    ~IncludeUnpenned()
    {
        if (m_filter)
            m_filter->m_switch15 = m_kept;
    }
    // A copy would hold the same filter and write the kept value back a second time, possibly
    // after the switch had been set again for another purpose.
    IncludeUnpenned(const IncludeUnpenned&) = delete;
    IncludeUnpenned& operator=(const IncludeUnpenned&) = delete;

private:
    // Borrowed from the caller and null when nothing was switched, so the filter has to outlive
    // this object.
    CIntersectParams* m_filter;
    int m_kept = 0;
};

template <typename Ask>
BOOL AnyAllAsked(const CShapeList& list, Ask ask)
{
    // The walk doesn't stop at the first success, because the questions passed in have side
    // effects: they fill lists, improve a nearest point or change the shape. Answers of 0, 1, 0
    // give TRUE after three calls. The result is plain TRUE or FALSE, not a shape's own value.
    // Null entries are skipped and an empty list gives FALSE.
    BOOL any = FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* shape = list.GetNextShape(pos); shape && ask(*shape))
            any = TRUE;
    }
    return any;
}

template <typename Ask>
int FirstNonzero(const CShapeList& list, Ask ask)
{
    // Stops at the first shape with a nonzero answer and returns that value unchanged: answers of
    // 0, 3, 5 give 3, and the third shape isn't asked. Use it for pure tests only, since a
    // question that collects or edits would miss the later shapes. An empty list gives 0.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* shape = list.GetNextShape(pos)) {
            if (const int value = ask(*shape))
                return value;
        }
    }
    return 0;
}

template <typename Ask>
void Each(const CShapeList& list, Ask ask)
{
    // Has no result of its own; callers that need a total or a minimum keep it in a variable that
    // the lambda captures by reference.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* shape = list.GetNextShape(pos))
            ask(*shape);
    }
}

} // namespace

// ---- the targets ------------------------------------------------------------------------------

CShapeList& CGroup::PiecesOrMembers() const
{
    // Pieces count only while there is a mask. A masked group whose pieces haven't been made yet
    // falls back to its whole members, so its answers then include parts the mask would hide. The
    // list comes back modifiable even from a const group, and changes to it are changes to the
    // group.
    if (m_mask && m_maskPieces)
        return *m_maskPieces;
    return const_cast<CShapeListD&>(m_members);
}

// Must keep the same condition as PiecesOrMembers: callers use it to decide whether the list they
// get there needs the include-unpenned switch, and GetExtent uses m_mask without a test of its own
// on the strength of it.
BOOL CGroup::AskingPieces() const { return m_mask && m_maskPieces; }

CShapeList& CGroup::MaskOrMembers(CShapeList& scratch) const
{
    // Without a mask the scratch list isn't touched and the group's real list is returned. With
    // one, the result is the caller's scratch holding just the mask, so scratch has to live as
    // long as the returned reference is used.
    if (!m_mask)
        return const_cast<CShapeListD&>(m_members);
    scratch.RemoveAll();
    // The same mask object is entered, not a duplicate, so node edits made through the scratch
    // list reach the group's own mask.
    scratch.AddShape(m_mask);
    return scratch;
}

CShape* CGroup::LastMember() const { return m_members.GetLastShape(); }

// ---- collection and attributes ----------------------------------------------------------------------

BOOL CGroup::CollectTrueTypeFontNames(CStringList* names)
{
    // Fonts are gathered from the members even when there is a mask, so a text that the mask hides
    // completely still reports its font. Each member must be asked, as each adds its own names.
    return AnyAllAsked(m_members, [&](CShape& s) { return s.CollectTrueTypeFontNames(names); });
}

BOOL CGroup::CollectVectorFontNames(CStringList* names)
{
    return AnyAllAsked(m_members, [&](CShape& s) { return s.CollectVectorFontNames(names); });
}

int CGroup::CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const
{
    // With a counter at or above the limit, no member is asked: a count of 16 against a limit of
    // 16 returns 0 at once. The group tests this only on entry; during the walk the same counter
    // and limit go to each member, and a nested group repeats the test for itself.
    if (count && *count >= limit)
        return 0;
    int sum = 0;
    Each(m_members, [&](CShape& s) { sum += s.CollectColours(colours, count, limit); });
    return sum;
}

void CGroup::CollectOnLayer(int layerId, CShapeList* list)
{
    // For a masked group the list receives what its pieces put there, not its members. The next
    // two collectors work in the same way.
    Each(PiecesOrMembers(), [&](CShape& s) { s.CollectOnLayer(layerId, list); });
}

void CGroup::CollectMembersOnLayer(int layerId, CShapeList* list)
{
    Each(PiecesOrMembers(), [&](CShape& s) { s.CollectMembersOnLayer(layerId, list); });
}

void CGroup::CollectForBoard(CShapeList* list, int copperLayerId)
{
    Each(PiecesOrMembers(), [&](CShape& s) { s.CollectForBoard(list, copperLayerId); });
}

int CGroup::GetFillKindCode() const
{
    // A masked group answers 0 whatever its members are filled with. Otherwise the members' codes
    // are reduced to yes or no: codes of 0 and 3 give 1, not 3.
    if (m_mask)
        return FALSE;
    return AnyAllAsked(m_members, [](CShape& s) { return s.GetFillKindCode() != 0; });
}

BOOL CGroup::ApplyLayerStyle(CLayerRules* layers)
{
    // Each member has to receive the style, so the walk can't end at the first one that changes.
    // The group is recalculated once, after the last member, and only if one of them reported a
    // change.
    const BOOL any = AnyAllAsked(m_members, [&](CShape& s) { return s.ApplyLayerStyle(layers); });
    if (any)
        Recalc();
    return any;
}

BOOL CGroup::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    const BOOL applied = m_members.ApplyAttributes(request, layers, 0);
    // Members are separate shapes from the pieces that show, so a masked group is recalculated
    // after its members change. This happens even if the list reports that nothing was applied; an
    // unmasked group isn't recalculated here.
    if (m_mask)
        Recalc();
    return applied;
}

BOOL CGroup::GetAttributes(CAttributeRequest* request) const
{
    // The one request passes through all the members, so that each can add its attributes to it;
    // stopping at the first success would leave the later members out.
    return AnyAllAsked(m_members, [&](CShape& s) { return s.GetAttributes(request); });
}

BOOL CGroup::IsFontMissing() const { return m_members.IsFontMissing(); }
// This run of tests goes straight to the member list, mask or no mask. What a mask hides still
// counts, which differs from the hit tests further down that ask the pieces.
BOOL CGroup::IsOnToolPathLayer() const { return m_members.IsOnToolPathLayer(); }
BOOL CGroup::IsOnLayer(int layerId) const { return m_members.IsOnLayer(layerId); }
BOOL CGroup::UsesVectorFont() const { return m_members.UsesVectorFont(); }
BOOL CGroup::UsesImage(int imageId) const { return m_members.UsesImage(imageId); }
int CGroup::GetFillPatternInfo() const { return m_members.GetFillPatternInfo(); }
BOOL CGroup::IsPadShape() const { return m_members.IsPadShape(); }
BOOL CGroup::IsTrackPath() const { return m_members.IsTrackPath(); }
BOOL CGroup::IsAreaPath() const { return m_members.IsAreaPath(); }
BOOL CGroup::IsDimension() const { return m_members.IsDimension(); }
BOOL CGroup::IsDrawingObject() const { return m_members.IsDrawingObject(); }
BOOL CGroup::IsFilled() const { return m_members.IsFilled(); }
BOOL CGroup::IsCopperCharacter() const { return m_members.IsCopperCharacter(); }
BOOL CGroup::HasMarker() const { return m_members.HasMarker(); }
BOOL CGroup::IsClipPath() const { return m_members.IsClipPath(); }
BOOL CGroup::HasMembers() const { return m_members.HasMembers(); }
BOOL CGroup::IsPointInHole(const CDPoint& point) { return m_members.IsPointInHole(point); }
BOOL CGroup::IsNotDegenerate() const { return m_members.IsNotDegenerate(); }
BOOL CGroup::IsOnLayerExact(int layerId) const { return m_members.IsOnLayerExact(layerId); }

// The member count a member reports (nested groups, texts), not the length of the member list.
int CGroup::GetMemberCount() const { return m_members.GetMemberCount(); }

BOOL CGroup::Contains(CShape* shape)
{
    if (!shape)
        return FALSE;
    CShapeList scratch;
    // With a mask only the mask is searched, so a masked group doesn't report its own members as
    // contained. The group isn't compared with the shape either; a match has to come from one of
    // the shapes asked, which can pass the question further down.
    CShapeList& target = MaskOrMembers(scratch);
    for (POSITION pos = target.GetHeadPosition(); pos;) {
        if (CShape* s = target.GetNextShape(pos); s && s->Contains(shape))
            return TRUE;
    }
    return FALSE;
}

BOOL CGroup::IsOnEditableLayer(const CLayerRules* layers) const
{
    // One member on an editable layer is enough, and the walk stops there. The visible-layer and
    // drawn-in tests below follow the same rule, whereas IsLockedIn and IsExcludedBy need all
    // members to agree.
    return FirstNonzero(m_members, [&](CShape& s) { return s.IsOnEditableLayer(layers); });
}

BOOL CGroup::IsOnVisibleLayer(const CLayerRules* layers) const
{
    return FirstNonzero(m_members, [&](CShape& s) { return s.IsOnVisibleLayer(layers); });
}

BOOL CGroup::IsDrawnIn(CDrawParams* ctx)
{
    return FirstNonzero(m_members, [&](CShape& s) { return s.IsDrawnIn(ctx); });
}

// A group is locked only when every member is; an empty group counts as locked.
BOOL CGroup::IsLockedIn(CDrawParams* ctx)
{
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        if (CShape* s = m_members.GetNextShape(pos); s && !s->IsLockedIn(ctx))
            return FALSE;
    }
    return TRUE;
}

BOOL CGroup::IsExcludedBy(const CIntersectParams* filter) const
{
    // The group is excluded only if the filter excludes each member; a single accepted member
    // keeps it in. A group without members counts as excluded.
    for (POSITION pos = m_members.GetHeadPosition(); pos;) {
        if (CShape* s = m_members.GetNextShape(pos); s && !s->IsExcludedBy(filter))
            return FALSE;
    }
    return TRUE;
}

BOOL CGroup::AcceptsSnap(CLocate* locate)
{
    if (!locate)
        return FALSE;
    // Snapping to a masked object is accepted in either of two modes, while AcceptsLocate knows
    // only the first. With just kLocateModeMaskSearch set, LocateCandidate lets a masked group
    // through, but the snapping searches built on LocateThrough refuse it because they need both
    // tests to pass.
    if (m_mask)
        return locate->Mode(kLocateModeMaskedObjects) || locate->Mode(kLocateModeMaskSearch);
    return locate->Mode(m_kind == kGroupComponent ? kLocateModeComponents : kLocateModeGroups);
}

BOOL CGroup::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    if (m_mask)
        return locate->Mode(kLocateModeMaskedObjects);
    return locate->Mode(m_kind == kGroupComponent ? kLocateModeComponents : kLocateModeGroups);
}

// ---- conversion tests ------------------------------------------------------------------------------

BOOL CGroup::CanConvertToPath() const { return m_members.CanConvertToPath() == 0; }
// In this family of tests the list's answer is inverted: zero from the list means that the group
// can be converted. ConvertWith receives the result and turns FALSE into its answer of -1 before
// anything is built.
BOOL CGroup::CanConvertToTrack() const { return m_members.CanConvertToTrack() == 0; }
BOOL CGroup::CanConvertToPad() const { return m_members.CanConvertToPad() == 0; }
BOOL CGroup::CanConvertFromBoard() const { return m_members.CanConvertFromBoard() == 0; }
BOOL CGroup::CanConvertToSingleLine() const { return m_members.CanConvertToSingleLine() == 0; }
BOOL CGroup::CanConvertToDoubleLine() const { return m_members.CanConvertToDoubleLine() == 0; }

// ---- extents --------------------------------------------------------------------------------------

BOOL CGroup::GetStoredExtent(CDRect* extent) const { return PiecesOrMembers().GetStoredExtent(extent); }
BOOL CGroup::GetExtentWithPen(CDRect* extent) const { return PiecesOrMembers().GetExtentWithPen(extent); }

BOOL CGroup::GetVisibleExtent(CDRect* extent, CLayerRules* layers) const
{
    return PiecesOrMembers().GetVisibleExtent(extent, layers);
}

BOOL CGroup::GetExtent(CDRect* extent) const
{
    BOOL any = PiecesOrMembers().GetExtent(extent);
    // Without pieces the list's extent and answer are final. With them, the mask's own rectangle
    // is joined in as well, and the value returned is the mask's answer instead of the pieces'.
    if (!AskingPieces())
        return any;
    CDRect mask;
    const BOOL maskAnswer = m_mask->GetExtent(&mask);
    AddToExtent(*extent, any, mask);
    return maskAnswer;
}

void CGroup::GetZoomExtent(CDRect* extent) const
{
    // Unlike GetExtent, this measures the full members even when a mask hides part of them, and
    // then adds the mask. Zooming to a masked object therefore takes in its hidden parts too.
    m_members.GetZoomExtent(extent);
    if (m_mask) {
        CDRect mask;
        m_mask->GetZoomExtent(&mask);
        bool any = m_members.HasShapes();
        AddToExtent(*extent, any, mask);
    }
}

int CGroup::GetLayer() const
{
    // The group reports the layer of its last member, not its own m_layer. An empty group reports
    // layer 1.
    const CShape* last = LastMember();
    return last ? last->GetLayer() : 1;
}

BOOL CGroup::RecalcDisplayExtent()
{
    // This stored rectangle is the quick rejection test for box, locate, inside and overlap
    // questions. If it isn't renewed after the shapes change, those methods turn the group away
    // before asking a single shape.
    PiecesOrMembers().UnionDisplayRects(&m_displayExtent);
    return TRUE;
}

// ---- end points and control points -------------------------------------------------------------------

int* CGroup::IsControlPointAt(int* code, const CDPoint* point, CControlsParams* request)
{
    // Exactly one shape is asked: the mask, or else the last member. With neither, the code is set
    // to 0 if there is one, and the caller's own pointer is returned, which can be null.
    CShape* shape = m_mask ? m_mask : LastMember();
    if (!shape) {
        if (code)
            *code = 0;
        return code;
    }
    return shape->IsControlPointAt(code, point, request);
}

int* CGroup::IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams* request)
{
    // Unmasked, this turns to the first member, where IsControlPointAt turns to the last.
    CShape* shape = m_mask ? m_mask : m_members.GetFirstShape();
    if (!shape) {
        if (code)
            *code = 0;
        return code;
    }
    return shape->IsControlPointAtEnd(code, point, request);
}

int CGroup::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    CShape* shape = m_mask ? m_mask : LastMember();
    return shape ? shape->GetEndPointAndAngle(point, angle, ctx) : 0;
}

int CGroup::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    CShape* shape = m_mask ? m_mask : m_members.GetFirstShape();
    return shape ? shape->GetStartPointAndAngle(point, angle, ctx) : 0;
}

// Where the group starts and ends: the mask's ends, or the first member's start and the last
// member's end.
BOOL CGroup::GetStartPoint(CDPoint* point) const
{
    const CShape* shape = m_mask ? m_mask : m_members.GetFirstShape();
    return shape ? shape->GetStartPoint(point) : FALSE;
}

BOOL CGroup::GetEndPoint(CDPoint* point) const
{
    const CShape* shape = m_mask ? m_mask : LastMember();
    return shape ? shape->GetEndPoint(point) : FALSE;
}

// ---- picking, snapping and hits -----------------------------------------------------------------------

BOOL CGroup::AttachNearest(CAttach* attach)
{
    if (!attach)
        return FALSE;
    // The switch has to be on before the walk, because the same parameters go into the box test
    // that decides whether a piece is asked at all. Without it a piece with no pen could be
    // rejected there.
    IncludeUnpenned unpenned(&attach->m_params, AskingPieces());
    const BOOL found = AnyAllAsked(PiecesOrMembers(), [&](CShape& s) {
        return s.TouchesBox(attach->m_box, &attach->m_params) != 0 && s.AttachNearest(attach);
    });
    // Set after the walk, so that the group replaces whichever member or nested group entered
    // itself. With nested groups the outermost one writes last and is the shape reported.
    if (found)
        attach->m_foundShape = this;
    return found;
}

BOOL CGroup::AttachCentre(CAttach* attach)
{
    if (!attach)
        return FALSE;
    const BOOL found = AnyAllAsked(PiecesOrMembers(), [&](CShape& s) { return s.AttachCentre(attach); });
    if (found)
        attach->m_foundShape = this;
    return found;
}

BOOL CGroup::AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    // This question and AttachToShape go to the mask rather than the pieces, so the
    // include-unpenned switch isn't needed here.
    CShapeList scratch;
    const BOOL found =
        AnyAllAsked(MaskOrMembers(scratch), [&](CShape& s) { return s.AttachCentreIfNotExcluded(attach, ctx); });
    if (found)
        attach->m_foundShape = this;
    return found;
}

BOOL CGroup::AttachToShape(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    CShapeList scratch;
    const BOOL found = AnyAllAsked(MaskOrMembers(scratch), [&](CShape& s) { return s.AttachToShape(attach, ctx); });
    if (found)
        attach->m_foundShape = this;
    return found;
}

BOOL CGroup::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                         CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes)
{
    // The lock can only be tested when the request carries draw parameters; without them the
    // selection goes ahead. Since IsLockedIn is true for an empty group, that is refused here as
    // well.
    if (request && request->m_drawParams && IsLockedIn(request->m_drawParams))
        return FALSE;
    CShapeList scratch;
    return AnyAllAsked(MaskOrMembers(scratch), [&](CShape& s) {
        return s.SelectByBox(box, request, selection, deselection, nodes, selectedNodes);
    });
}

int CGroup::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter) || !m_displayExtent.Intersects(box))
        return 0;
    // A box around the whole display extent touches the group without asking its shapes. For an
    // extent from 0 to 10 both ways, a box from -1 to 11 returns 1 at once, while one from 5 to 20
    // has to ask them, since it may cover only a gap between them. Top is the larger y value.
    if (box.left <= m_displayExtent.left && box.right >= m_displayExtent.right
        && box.bottom <= m_displayExtent.bottom && box.top >= m_displayExtent.top)
        return 1;
    return FirstNonzero(PiecesOrMembers(), [&](CShape& s) { return s.TouchesBox(box, filter); });
}

double CGroup::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    if (m_mask)
        return m_mask->DistanceTo(point, ctx, toPenEdge);
    // The smallest distance wins: members at 7, 3 and 5 give 3. An empty group gives DBL_MAX, so
    // it loses to any shape at a real distance. A masked group is measured to its mask alone,
    // whatever its members are.
    double best = DBL_MAX;
    Each(m_members, [&](CShape& s) {
        const double d = s.DistanceTo(point, ctx, toPenEdge);
        if (d < best)
            best = d;
    });
    return best;
}

BOOL CGroup::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    // All shapes share one nearest point and one best distance, and the walk runs to the end
    // because a closer shape may come later.
    IncludeUnpenned unpenned(params, AskingPieces());
    return AnyAllAsked(PiecesOrMembers(), [&](CShape& s) { return s.NearestPoint(point, nearest, best, params); });
}

BOOL CGroup::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    IncludeUnpenned unpenned(params, AskingPieces());
    return AnyAllAsked(PiecesOrMembers(),
                       [&](CShape& s) { return s.NearestPointForLocate(point, nearest, best, params); });
}

void CGroup::RecordLocated(CLocate* locate)
{
    // The clearing comes first so that it can't undo the two assignments after it. Here the group
    // becomes both the located shape and the whole, whereas LocateThrough leaves the member as the
    // located shape.
    locate->ClearLocated();
    locate->m_shape = this;
    locate->m_whole = this;
}

BOOL CGroup::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (!locate)
        return FALSE;
    // The mode test applies only when snapping, and to this group alone: the shapes below are
    // asked with snapping off, so they aren't held to it again.
    if ((snapping && !AcceptsSnap(locate)) || !m_displayExtent.Intersects(locate->m_box))
        return FALSE;
    const BOOL pieces = AskingPieces();
    IncludeUnpenned unpenned(&locate->m_filter, pieces);
    // In a mask search the pieces are asked under the default modes instead of the mask-search
    // mode. Afterwards the modes are cleared and only the mask-search mode is set again, so a mode
    // that was set beside it doesn't survive the call.
    const BOOL maskSearch = pieces && locate->Mode(kLocateModeMaskSearch);
    if (maskSearch)
        locate->SetDefaultModes();
    const BOOL found = AnyAllAsked(PiecesOrMembers(), [&](CShape& s) {
        // A shape that isn't found must leave no trace in the inside value. If it stands at 0 and
        // a piece sets it to 1 but then answers FALSE, it goes back to 0 before the next piece is
        // asked.
        const int kept = inside ? *inside : 0;
        const BOOL answer = s.LocateCandidate(locate, FALSE, inside);
        if (!answer && inside)
            *inside = kept;
        return answer;
    });
    if (maskSearch) {
        locate->ClearModes();
        locate->SetMode(kLocateModeMaskSearch, TRUE);
    }
    if (found)
        RecordLocated(locate);
    return found;
}

template <typename Ask>
BOOL CGroup::LocateThrough(CLocate* locate, BOOL snapping, const CShapeList& list, BOOL recordGroup, Ask ask)
{
    // The shared entry test of the searches below. The null check comes first because the later
    // tests read the locate, and the display extent is compared before any member is asked. A
    // snapping search has to pass both mode tests.
    if (!locate || !AcceptsLocate(locate) || (snapping && !AcceptsSnap(locate))
        || !m_displayExtent.Intersects(locate->m_box))
        return FALSE;
    // Comparing addresses shows whether the caller chose the pieces. LocateAsWhole passes its
    // scratch list with the mask, so the switch stays off there, as it does for plain members.
    IncludeUnpenned unpenned(&locate->m_filter, &list == m_maskPieces);
    const BOOL found = AnyAllAsked(list, ask);
    if (found && recordGroup) {
        // The member stays the located shape; the group is what the user picked.
        locate->m_whole = this;
        // The group still belongs to its drawing, so the locate is told that it doesn't own it.
        locate->m_wholeOwned = 0;
    }
    return found;
}

BOOL CGroup::LocateByDistance(CLocate* locate)
{
    return LocateThrough(locate, FALSE, PiecesOrMembers(), TRUE, [&](CShape& s) { return s.LocateByDistance(locate); });
}

BOOL CGroup::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    return LocateThrough(locate, TRUE, PiecesOrMembers(), TRUE,
                         [&](CShape& s) { return s.LocateAndSnap(locate, params); });
}

BOOL CGroup::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    return LocateThrough(locate, TRUE, PiecesOrMembers(), TRUE,
                         [&](CShape& s) { return s.LocateAndSnapNoAngle(locate, params); });
}

BOOL CGroup::LocateMember(CLocate* locate)
{
    // Recording is off here and in LocateMemberAndSnap: the caller wants the member itself, so
    // m_whole stays as the member search left it.
    return LocateThrough(locate, FALSE, PiecesOrMembers(), FALSE, [&](CShape& s) { return s.LocateMember(locate); });
}

BOOL CGroup::LocateMemberAndSnap(CLocate* locate, int option)
{
    return LocateThrough(locate, TRUE, PiecesOrMembers(), FALSE,
                         [&](CShape& s) { return s.LocateMemberAndSnap(locate, option); });
}

BOOL CGroup::LocateAsWhole(CLocate* locate)
{
    CShapeList scratch;
    return LocateThrough(locate, FALSE, MaskOrMembers(scratch), TRUE,
                         [&](CShape& s) { return s.LocateAsWhole(locate); });
}

int CGroup::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    if (!other || ExtentsDisjoint(other, params))
        return 0;
    IncludeUnpenned unpenned(params, AskingPieces());
    // Answers are added over the shapes asked, and all of them write to the same point list: 2, 0
    // and 1 give 3.
    int sum = 0;
    Each(PiecesOrMembers(), [&](CShape& s) { sum += s.IntersectWithShape(other, points, params); });
    return sum;
}

int CGroup::IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int flag)
{
    if (!other || ExtentsDisjoint(other, params))
        return 0;
    IncludeUnpenned unpenned(params, AskingPieces());
    int sum = 0;
    Each(PiecesOrMembers(), [&](CShape& s) { sum += s.IntersectWithShapeExt(other, points, params, flag); });
    return sum;
}

BOOL CGroup::LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    // The question about the group itself is settled before the filter is looked at, so even a
    // filtered-out group returns selfAnswer for itself.
    if (other == this)
        return selfAnswer;
    if (IsFilteredOut(filter) || !other || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    for (POSITION pos = PiecesOrMembers().GetHeadPosition(); pos;) {
        // One shape that isn't inside decides the answer, so all of them have to lie inside. For a
        // masked object only the pieces matter; a hidden part that sticks out of the other shape
        // doesn't count.
        if (CShape* s = PiecesOrMembers().GetNextShape(pos); s && !s->LiesInside(other, filter, selfAnswer))
            return FALSE;
    }
    return TRUE;
}

BOOL CGroup::Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    if (IsFilteredOut(filter) || !other || !m_displayExtent.Intersects(other->DisplayExtent()))
        return FALSE;
    // One overlapping shape is enough here, in contrast to LiesInside, and its own nonzero value
    // is returned.
    return FirstNonzero(PiecesOrMembers(), [&](CShape& s) { return s.Overlaps(other, filter, selfAnswer); });
}

COSBitmap* CGroup::GetBitmapShape(int* found)
{
    // Only a group that may be snapped to hands its pictures on.
    return PiecesOrMembers().GetBitmapShape(found);
}

BOOL CGroup::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    CShapeList scratch;
    return FirstNonzero(MaskOrMembers(scratch), [&](CShape& s) { return s.IsAtPoint(point, ctx); });
}

BOOL CGroup::IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    CShapeList scratch;
    return FirstNonzero(MaskOrMembers(scratch), [&](CShape& s) { return s.IsEndAtPoint(point, ctx); });
}

BOOL CGroup::IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    CShapeList scratch;
    return FirstNonzero(MaskOrMembers(scratch), [&](CShape& s) { return s.IsStartAtPoint(point, ctx); });
}

BOOL CGroup::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (shape == this)
        return TRUE;
    const CGroup* other = AsGroup(shape);
    if (!other)
        return FALSE;
    // Only the two member lists are compared; the masks and the group kinds play no part in the
    // answer.
    return m_members.IsSameAs(&other->m_members, allowReversed);
}

// ---- handles and node edits: the mask path of a masked object ---------------------------------------

void CGroup::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    // The three drawing methods refuse when there is no context, whereas HitTestHandles accepts a
    // null one and just skips the lock test. A locked group shows no handles and answers -1 to a
    // hit test.
    if (!ctx || IsLockedIn(ctx))
        return;
    CShapeList scratch;
    MaskOrMembers(scratch).DrawHandles(ctx, selected);
}

void CGroup::DispatchHandles(CDrawParams* ctx, CControlsParams* request, CShapeList* shapes, CDPointList* points)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    CShapeList scratch;
    MaskOrMembers(scratch).DispatchHandles(ctx, request, shapes, points);
}

void CGroup::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    CShapeList scratch;
    MaskOrMembers(scratch).DrawHandlesInList(ctx, points, drawn);
}

int CGroup::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (ctx && IsLockedIn(ctx))
        return -1;
    CShapeList scratch;
    return MaskOrMembers(scratch).HitTestHandles(point, ctx, handle);
}

BOOL CGroup::TestNodeSelection(int mode, CControlsParams* request)
{
    if (request && request->m_drawParams && IsLockedIn(request->m_drawParams))
        return FALSE;
    CShapeList scratch;
    return MaskOrMembers(scratch).TestNodeSelection(mode, request);
}

BOOL CGroup::EditNodes(CControlsParams* request)
{
    CShapeList scratch;
    return MaskOrMembers(scratch).EditNodes(request);
}

int CGroup::JoinNodes(CControlsParams* request, int addAtTail)
{
    CShapeList scratch;
    return MaskOrMembers(scratch).JoinNodes(request, addAtTail);
}

BOOL CGroup::IsNodeInList(CDPointList* points, CIntersectParams* ctx)
{
    CShapeList scratch;
    // The BOOL returned is really a sum of the shapes' answers and can exceed 1. Test it against
    // zero, never for equality with TRUE. The same holds for IsOtherNodeInList.
    int sum = 0;
    Each(MaskOrMembers(scratch), [&](CShape& s) { sum += s.IsNodeInList(points, ctx); });
    return sum;
}

BOOL CGroup::IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx)
{
    CShapeList scratch;
    int sum = 0;
    Each(MaskOrMembers(scratch), [&](CShape& s) { sum += s.IsOtherNodeInList(points, ctx); });
    return sum;
}

// ---- outlines and segments -----------------------------------------------------------------------------

int CGroup::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType,
                               int unusedValue, int abortMode, int* abortFlag)
{
    // A flag that is already set stops this whatever the abort mode is; the outline version below
    // leaves that decision to AbortPending. If the flag is raised during the walk, the segments
    // already added stay in the list.
    if (abortFlag && *abortFlag)
        return 0;
    CShapeList scratch;
    int sum = 0;
    Each(MaskOrMembers(scratch), [&](CShape& s) {
        sum += s.AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag);
    });
    return sum;
}

int CGroup::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode,
                                  int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return 0;
    CShapeList scratch;
    int sum = 0;
    Each(MaskOrMembers(scratch),
         [&](CShape& s) { sum += s.AppendOutlineSegments(out, ctx, sideFlag, abortMode, abortFlag); });
    return sum;
}

// ---- setters that pass to the members --------------------------------------------------------------------

BOOL CGroup::SetTransparency(BOOL on) { return m_members.SetTransparency(on); }
BOOL CGroup::SetHideWhite(BOOL on) { return m_members.SetHideWhite(on); }
BOOL CGroup::SetColourMode(int mode) { return m_members.SetColourMode(mode); }
BOOL CGroup::SetInverted(BOOL on) { return m_members.SetInverted(on); }
void CGroup::SetPenAndFillColour(const CShapePen& pen) { m_members.SetPenAndFillColour(pen); }
void CGroup::SetPenAndBrushRecalc(const CShapePen& pen, const CShapeBrush& brush)
{
    m_members.SetPenAndBrushRecalc(pen, brush);
}
void CGroup::RemoveHole() { m_members.RemoveHole(); }
void CGroup::ApplyPadDefinitions(CPadDefinitions* definitions) { m_members.ApplyPadDefinitions(definitions); }
void CGroup::EnsureLayerExists(CLayerRules* layers) { Each(m_members, [&](CShape& s) { s.EnsureLayerExists(layers); }); }
void CGroup::UpdatePadStyle(CPadDefinitions* definitions) { m_members.UpdatePadStyle(definitions); }
void CGroup::RemapLayer(const SHORT* pairs, int pairCount) { m_members.RemapLayer(pairs, pairCount); }
BOOL CGroup::MoveOffCopperLayers() { return m_members.MoveOffCopperLayers(); }

void CGroup::ApplyLayerPen(CShapePen* layerPen, int blockLayer, const CShapePen* specialPen, int layerId,
                           BOOL hairline)
{
    m_members.ApplyLayerPen(layerPen, blockLayer, specialPen, layerId, hairline);
}

BOOL CGroup::SetLayer(int layerId, CLayerRules* layers)
{
    // Members, mask and pieces are separate objects and all have to move, or a masked object would
    // go on showing pieces on the old layer. The answer returned is that of the last one asked.
    BOOL answer = m_members.SetLayer(layerId, layers);
    if (m_mask)
        answer = m_mask->SetLayer(layerId, layers);
    if (m_maskPieces)
        answer = m_maskPieces->SetLayer(layerId, layers);
    return answer;
}

void CGroup::ReverseDirection(int reversal)
{
    Each(m_members, [&](CShape& s) { s.ReverseDirection(reversal); });
    // Pieces are turned along with the members, so that what shows runs the same way; the mask
    // keeps its direction.
    if (m_maskPieces)
        Each(*m_maskPieces, [&](CShape& s) { s.ReverseDirection(reversal); });
}

void CGroup::RefreshAfterSettings()
{
    m_members.RefreshAfterSettings();
    Recalc();
}

void CGroup::UpdateImage(COSBitmap* oldSource, COSBitmap* newSource)
{
    m_members.UpdateImage(oldSource, newSource);
    // Pieces are shapes of their own, so replacing the image in the members alone would leave the
    // visible part on the old source.
    if (m_maskPieces)
        m_maskPieces->UpdateImage(oldSource, newSource);
}

BOOL CGroup::AssignGraphicsOrCutLayer(CLayerRules* layers)
{
    const BOOL moved = m_members.AssignGraphicsOrCutLayer(layers);
    // The pieces follow the members, but their answer is dropped: the result tells only whether
    // the members moved. MapGraphicsCutLayer does the same.
    if (m_maskPieces)
        m_maskPieces->AssignGraphicsOrCutLayer(layers);
    return moved;
}

BOOL CGroup::MapGraphicsCutLayer(CLayerRules* layers, int graphicsTarget, int cutTarget)
{
    const BOOL moved = m_members.MapGraphicsCutLayer(layers, graphicsTarget, cutTarget);
    if (m_maskPieces)
        m_maskPieces->MapGraphicsCutLayer(layers, graphicsTarget, cutTarget);
    return moved;
}

void CGroup::FinishEdit()
{
    // Node edits of a masked object go to the mask, so the group as a whole is recalculated;
    // otherwise the members finish their own edits.
    if (m_mask)
        Recalc();
    else
        m_members.FinishEdit();
}

void CGroup::AddDrillPoints(const CShapePen& pen, double drillDiameter, const CODeviceSetup* setup, int layerId,
                            CShapeList* out)
{
    Each(m_members, [&](CShape& s) { s.AddDrillPoints(pen, drillDiameter, setup, layerId, out); });
}

void CGroup::AddHoleOutlines(CShapeList* out, COLORREF colour) { m_members.AddHoleOutlines(out, colour); }

void CGroup::AddHoleMillPath(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out)
{
    Each(m_members, [&](CShape& s) { s.AddHoleMillPath(pen, setup, layerId, out); });
}

void CGroup::AddHoleCircles(const CShapePen& pen, const CODeviceSetup* setup, int layerId, CShapeList* out)
{
    Each(m_members, [&](CShape& s) { s.AddHoleCircles(pen, setup, layerId, out); });
}

void CGroup::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    m_members.CollectEndPoints(points, params, failed);
}

void CGroup::Extrude(CPerspTarget* perspective, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                     ShapeResult* code, CTransformParams* tparams)
{
    // An abort that is already pending leaves the result code as the caller set it.
    if (tparams && tparams->m_abortFlag)
        return;
    m_members.Extrude(perspective, pointParams, params, layerId, code, tparams);
}

void CGroup::Revolve(double firstAngle, double secondAngle, CPerspTarget* perspective, CIntersectParams* pointParams,
                     CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    m_members.Revolve(firstAngle, secondAngle, perspective, pointParams, params, layerId, code, tparams);
}

void CGroup::PreparePatternFill(CDrawParams* ctx)
{
    // Both sets are prepared, since the members and the pieces cut from them are different shapes,
    // each filled in its own right.
    Each(m_members, [&](CShape& s) { s.PreparePatternFill(ctx); });
    if (m_maskPieces)
        Each(*m_maskPieces, [&](CShape& s) { s.PreparePatternFill(ctx); });
}
