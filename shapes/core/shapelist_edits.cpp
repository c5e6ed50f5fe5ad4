// Selection edits of the drawing's shape list: drawing-order moves, grouping, ungrouping,
// unmasking and making a path, each with the removed and added lists of the undo protocol.
#include <memory>
#include <unordered_set>
#include <vector>

#include "fills/fillids.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {
// Answers of the enable tests. The moving edits hand these values straight back when there is
// nothing to do, so kStateNotApplicable and kEditNoneApplied must both stay 2.
constexpr int kStateApplies = 0;
constexpr int kStateEmpty = 1;
constexpr int kStateNotApplicable = 2;
constexpr int kStateSpecial = 3;

// Results of the edits. kEditTooMany and kEditNotDone share the value 3, so a caller can tell them
// apart only by which edit it called.
constexpr int kEditDone = 0;
constexpr int kEditNoneApplied = 2;
constexpr int kEditTooMany = 3;
constexpr int kEditNotDone = 3;
constexpr int kEditFailed = 4;
constexpr int kEditWarning = 5;

// The pathKind value for which MakePathFromSelection splits the path at its own crossings instead
// of asking it for a replacement.
constexpr int kClipPathKind = 3;
// The path segments of a selection are taken as they are drawn, without closed unpenned fills.
constexpr int kSegmentFilter = 1;

// Reads one entry as it stands: an entry nulled by an edit gives null here instead of being
// stepped over.
CShape* At(const CShapeList& list, POSITION pos) { return static_cast<CShape*>(list.GetAt(pos)); }

// The entry holding the shape at or after the position.
POSITION FindFrom(const CShapeList& list, POSITION from, const CShape* shape)
{
    // GetNext moves pos on before the comparison, so the entry just read has to be kept in here.
    // Callers start from the entry after their last find. With the selection in drawing order, all
    // the searches of one edit together make a single walk, and a shape lying before the start is
    // not found.
    for (POSITION pos = from; pos;) {
        const POSITION here = pos;
        if (list.GetNext(pos) == shape)
            return here;
    }
    return nullptr;
}

// The edits take this position before they insert anything next to pos. A shape put in directly
// after pos then lies before the place where the next search starts and is not met again.
POSITION After(const CShapeList& list, POSITION pos)
{
    if (!pos)
        return nullptr;
    list.GetNext(pos);
    return pos;
}

// The edits put copies into the drawing and list the originals as removed, so undo still has the
// untouched originals. The caller must place or delete the copy.
CShape* CopyOf(const CShape* shape) { return shape ? static_cast<CShape*>(shape->Duplicate()) : nullptr; }

// The shapes an edit took from the drawing, so that a failed edit can put them back where they
// were and give the selection its entries again.
struct TakenShape {
    // Stays usable until PutBack because the drawing's entry is only nulled, never unlinked, while
    // the edit runs.
    POSITION entry;
    CShape* shape;
};

// Bookkeeping for an edit that turns several shapes into one. The edit calls Take for each shape
// in drawing order, then either Place on success or PutBack on failure. Nothing is restored by the
// destructor, so leaving without one of the two keeps the nulled entries.
class TakenShapes {
public:
    TakenShapes(CShapeList& drawing, CShapeList& selection, CShapeList& removed)
        : m_drawing(drawing), m_selection(selection), m_removed(removed)
    {
    }

    // Nulls the entry, lists the shape as removed and keeps only the newest selection entry.
    void Take(POSITION entry, CShape* shape, POSITION selectionEntry)
    {
        m_drawing.SetAt(entry, nullptr);
        m_removed.AddShape(shape);
        // The selection entry of the previous shape goes only now, so one entry remains to mark
        // where the result belongs. The caller's loop must already have moved past selectionEntry,
        // since the next Take unlinks it. Taking A, B and C leaves just C's entry.
        if (m_lastSelection)
            m_selection.RemoveAt(m_lastSelection);
        m_lastSelection = selectionEntry;
        m_taken.push_back({entry, shape});
    }

    bool Any() const { return !m_taken.empty(); }
    // Valid only after at least one Take: the vector must not be empty. Place relies on this too,
    // so callers test Any first.
    POSITION LastEntry() const { return m_taken.back().entry; }
    POSITION LastSelection() const { return m_lastSelection; }

    // The new shape after the last taken entry and in place of the last selection entry.
    void Place(CShape* result, CShapeList& added)
    {
        // The drawing, the selection and the added list all hold the same pointer afterwards; no
        // copy is made.
        m_drawing.InsertAfter(LastEntry(), result);
        m_selection.SetAt(m_lastSelection, result);
        added.AddShape(result);
    }

    void PutBack()
    {
        for (const TakenShape& t : m_taken) {
            m_drawing.SetAt(t.entry, t.shape);
            m_removed.RemoveIfPresent(t.shape);
            // The last taken shape still has its selection entry, and the others are inserted
            // before it in the order they were taken. After taking A, B and C the selection holds
            // C; A goes before C, then B goes before C, giving A B C.
            if (t.shape != At(m_selection, m_lastSelection))
                m_selection.InsertBefore(m_lastSelection, t.shape);
        }
        // Any answers false from here on, so a caller that needs to know whether something had
        // been taken must ask before PutBack.
        m_taken.clear();
    }

private:
    CShapeList& m_drawing;
    CShapeList& m_selection;
    CShapeList& m_removed;
    std::vector<TakenShape> m_taken;
    POSITION m_lastSelection = nullptr;
};
}  // namespace

// ---- enable tests ------------------------------------------------------------------------------

int CShapeList::CanGroup(const CShapeList* selection) const
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    if (selection->GetCount() == 1) {
        const CShape* only = selection->GetFirstShape();
        // A single shape that can be ungrouped gets a state of its own, apart from one for which
        // grouping has no use.
        return only && only->CanUngroup() ? kStateSpecial : kStateNotApplicable;
    }
    return kStateApplies;
}

int CShapeList::CanMakeComponent(const CShapeList* selection) const
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    if (selection->GetCount() == 1) {
        // Only a selection of one is asked; two or more shapes apply whatever they are.
        CShape* only = selection->GetFirstShape();
        if (only && only->MakeComponent())
            return kStateNotApplicable;
    }
    return kStateApplies;
}

int CShapeList::CanMakePath(const CShapeList* selection, BOOL clipPathTest) const
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    if (selection->GetCount() == 1) {
        const CShape* only = selection->GetFirstShape();
        const BOOL refuses = only && (clipPathTest ? only->IsClipPath() : only->CanMakePath());
        return refuses ? kStateNotApplicable : kStateApplies;
    }
    return kStateApplies;
}

int CShapeList::ClipPathSelectionState(const CShapeList* selection) const
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    // Null entries count neither way. With two clip paths both flags end true and the state is
    // special; with one clip path and one other shape only some is true and the state is applies.
    // A list holding nothing but null entries leaves all true but some false, hence not
    // applicable.
    bool some = false, all = true;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        if (const CShape* s = selection->GetNextShape(pos)) {
            const bool clip = s->IsClipPath() != FALSE;
            some = some || clip;
            all = all && clip;
        }
    }
    if (some && all)
        return kStateSpecial;
    return some ? kStateApplies : kStateNotApplicable;
}

// Meant for edits that need at least two shapes, such as ReverseOrder: one shape is not
// applicable, none is empty.
int CShapeList::SelectionCountState(const CShapeList* selection) const
{
    const int n = selection ? selection->GetCount() : 0;
    return n == 0 ? kStateEmpty : n == 1 ? kStateNotApplicable : kStateApplies;
}

namespace {

// One walk of a list in drawing order from its back (the head), or from its front (the tail).
struct COrderWalk {
    // True walks from the tail, the shape drawn last and so on top, towards the head. The same
    // edit code then serves both directions, as the methods below swap head for tail and before
    // for after.
    bool fromFront;

    COrderWalk Reversed() const { return {!fromFront}; }
    POSITION Start(const CObList& list) const { return fromFront ? list.GetTailPosition() : list.GetHeadPosition(); }
    // The entry at pos, null ones too; pos moves on.
    CObject* Next(const CObList& list, POSITION& pos) const
    {
        return fromFront ? list.GetPrev(pos) : list.GetNext(pos);
    }
    // The next shape, past null entries.
    CShape* NextShape(const CShapeList& list, POSITION& pos) const
    {
        return fromFront ? list.GetPrevShape(pos) : list.GetNextShape(pos);
    }
    // Places a shape just beyond pos, seen from where the walk starts.
    void InsertBeyond(CShapeList& list, POSITION pos, CShape* shape) const
    {
        if (fromFront)
            list.InsertAfter(pos, shape);
        else
            list.InsertBefore(pos, shape);
    }
    // Adds a shape at the end the walk starts from.
    void AddAtStart(CShapeList& list, CShape* shape) const
    {
        if (fromFront)
            list.AddShape(shape);
        else
            list.AddHeadShape(shape);
    }
    // Records a shape met on the walk so that the record stays in drawing order.
    void Record(CShapeList& list, CShape* shape) const
    {
        if (fromFront)
            list.AddHeadShape(shape);
        else
            list.AddShape(shape);
    }
};

constexpr COrderWalk kFromBack{false};
constexpr COrderWalk kFromFront{true};

// Whether a selected shape lies behind (towards the front, walking from the front) an unselected
// one: one walk of the list, with the selection looked up in a set so that a large selection
// costs no more than a small one.
int CanStepPastUnselected(const CShapeList& list, const CShapeList& selection, COrderWalk walk)
{
    std::unordered_set<const CShape*> selected;
    selected.reserve(static_cast<std::size_t>(selection.GetCount()));
    for (POSITION pos = selection.GetHeadPosition(); pos;)
        selected.insert(selection.GetNextShape(pos));
    // For A B C walked from the back with A and C selected, B is seen before C is reached, so the
    // answer is applies. With only A and B selected no unselected shape comes before either, and
    // the answer is not applicable.
    bool unselectedSeen = false;
    for (POSITION pos = walk.Start(list); pos;) {
        const CShape* s = walk.NextShape(list, pos);
        if (!s)
            continue;
        if (!selected.contains(s))
            unselectedSeen = true;
        else if (unselectedSeen)
            return kStateApplies;
    }
    return kStateNotApplicable;
}

// Whether the selection is not already the run of shapes at the end the walk starts from.
int CanMoveToEnd(const CShapeList& list, const CShapeList* selection, COrderWalk walk)
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    // The selection and the list are stepped together from the same end, and the first mismatch
    // settles it. For A B C from the back, selecting A and B matches throughout and nothing can
    // move; selecting A and C compares C with B and applies. The selection must be in drawing
    // order for this.
    POSITION mine = walk.Start(list);
    for (POSITION pos = walk.Start(*selection); pos;) {
        CShape* selected = walk.NextShape(*selection, pos);
        if (selected && walk.NextShape(list, mine) != selected)
            return kStateApplies;
    }
    return kStateNotApplicable;
}

// Each selected shape, met on the walk, changes places with the shape it lies beyond (a copy
// goes in front of that shape as seen from the walk's start, the entry itself becomes null).
int StepPastNeighbours(CShapeList& list, CShapeList* selection, CShapeList* removed, CShapeList* added,
                       COrderWalk walk)
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    int result = kEditNoneApplied;
    POSITION scan = walk.Start(list);
    // The nearest entry passed so far that was not the shape being looked for. It is deliberately
    // kept from one selected shape to the next, so neighbouring selected shapes jump the same
    // entry and keep their order: with A and B selected in X A B, walking from the back, the
    // copies both go before X, giving A B X.
    POSITION remembered = nullptr;
    for (POSITION sel = walk.Start(*selection); sel;) {
        CShape* shape = walk.NextShape(*selection, sel);
        if (!shape)
            continue;
        POSITION found = nullptr;
        while (scan && !found) {
            const POSITION here = scan;
            CShape* entry = static_cast<CShape*>(walk.Next(list, scan));
            // Entries nulled by earlier edits do not count as neighbours; stepping past one would
            // change nothing in the picture.
            if (!entry)
                continue;
            if (entry == shape)
                found = here;
            else
                remembered = here;
        }
        // With no remembered entry the shape already lies at the end the walk starts from and
        // stays put. A shape missing from the list runs the scan to its end, so the selected
        // shapes after it are not found either.
        if (!found || !remembered)
            continue;
        CShape* copy = CopyOf(shape);
        if (!copy)
            continue;
        // The copy goes in behind the scan position, so the walk does not meet it. The copy is
        // made before anything is changed, which leaves the shape in place when copying fails.
        walk.InsertBeyond(list, remembered, copy);
        list.SetAt(found, nullptr);
        walk.Record(*removed, shape);
        walk.Record(*added, copy);
        result = kEditDone;
    }
    return result;
}

// The selection, in its order, moves to the end the walk starts from.
int MoveToEnd(CShapeList& list, CShapeList* selection, CShapeList* removed, CShapeList* added, COrderWalk walk)
{
    // This also turns away a null or empty selection, so selection can be used freely below.
    if (const int state = CanMoveToEnd(list, selection, walk); state != kStateApplies)
        return state;
    list.NullOutListed(selection);
    for (POSITION pos = selection->GetHeadPosition(); pos;)
        removed->AddShape(selection->GetNextShape(pos));
    // The selection is read from the opposite end because each copy is added at the extreme end of
    // the list, outside the ones before it. In A B C D with B and D selected, moving to the back
    // adds D at the head first and then B, which leaves B D A C in drawing order.
    const COrderWalk from = walk.Reversed();
    for (POSITION pos = from.Start(*selection); pos;) {
        if (CShape* copy = CopyOf(from.NextShape(*selection, pos))) {
            walk.AddAtStart(list, copy);
            added->AddShape(copy);
        }
    }
    return kEditDone;
}

}  // namespace

int CShapeList::CanPutBackOne(const CShapeList* selection) const
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    return CanStepPastUnselected(*this, *selection, kFromBack);
}

int CShapeList::CanBringForwardOne(const CShapeList* selection) const
{
    if (!selection || selection->GetCount() == 0)
        return kStateEmpty;
    return CanStepPastUnselected(*this, *selection, kFromFront);
}

// Despite the name, kStateApplies means the selection can still be moved to the back;
// kStateNotApplicable means it is there already. IsAtFront answers in the same way.
int CShapeList::IsAtBack(const CShapeList* selection) const { return CanMoveToEnd(*this, selection, kFromBack); }

int CShapeList::IsAtFront(const CShapeList* selection) const { return CanMoveToEnd(*this, selection, kFromFront); }

// ---- drawing order -----------------------------------------------------------------------------

int CShapeList::PutBackOne(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    return StepPastNeighbours(*this, selection, removed, added, kFromBack);
}

int CShapeList::BringForwardOne(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    return StepPastNeighbours(*this, selection, removed, added, kFromFront);
}

int CShapeList::PutToBack(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    return MoveToEnd(*this, selection, removed, added, kFromBack);
}

int CShapeList::BringToFront(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    return MoveToEnd(*this, selection, removed, added, kFromFront);
}

int CShapeList::ReverseOrder(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    if (const int state = SelectionCountState(selection); state != kStateApplies)
        return state;
    POSITION front = selection->GetHeadPosition();
    POSITION back = selection->GetTailPosition();
    POSITION search = GetHeadPosition();
    // Two cursors run through the whole selection from opposite ends, and each shape's entry gets
    // a copy of its mirror partner. For A B C the places receive C, B and A. Both cursors move
    // before any test, so skipping one shape does not upset the pairing of the rest.
    while (front && back) {
        CShape* shape = selection->GetNextShape(front);
        CShape* partner = selection->GetPrevShape(back);
        if (!shape || !partner)
            break;
        const POSITION entry = FindFrom(*this, search, shape);
        if (!entry)
            continue;
        // Taken before the insertion below, so the search starts beyond the new copy.
        search = After(*this, entry);
        CShape* copy = CopyOf(partner);
        if (!copy)
            continue;
        InsertAfter(entry, copy);
        SetAt(entry, nullptr);
        removed->AddShape(shape);
        added->AddShape(copy);
    }
    // Brings the selection into the order in which its shapes' copies now lie in the drawing.
    selection->Reverse();
    return kEditDone;
}

// ---- grouping ----------------------------------------------------------------------------------

int CShapeList::GroupSelection(CShapeList* selection, CShapeList* removed, CShapeList* added, int groupKind,
                               const void* componentInfo, BOOL component, int componentValue, BOOL unwrapSingle, int)
{
    if (!selection || !removed || !added)
        return kEditFailed;
    CShape* result = MakeGroupOfKind(groupKind, componentInfo);
    if (!result)
        return kEditFailed;
    // Created only once the group exists, so the failures above need not put anything back.
    TakenShapes taken(*this, *selection, *removed);
    CShape* outline = nullptr;
    POSITION search = GetHeadPosition();
    for (POSITION sel = selection->GetHeadPosition(); sel;) {
        const POSITION selEntry = sel;
        CShape* shape = static_cast<CShape*>(selection->GetNext(sel));
        const POSITION entry = shape ? FindFrom(*this, search, shape) : nullptr;
        if (!entry)
            continue;
        search = After(*this, entry);
        taken.Take(entry, shape, selEntry);
        // For a component, clip paths form the mask and the other shapes become members. The first
        // clip path gives the outline and later ones add their segments to it. Without component a
        // clip path is an ordinary member.
        if (component && shape->IsClipPath()) {
            if (!outline) {
                // The group owns the outline from here on (and drops one that is no path).
                result->TakeMask(CopyOf(shape));
                // Read back from the group instead of using the copy, as the group may have
                // dropped it. Then outline stays null and the next clip path is tried as the mask.
                outline = result->GroupMask();
            } else if (CShapeList* segments = outline->PathSegments()) {
                CIntersectParams scratch;
                int abortFlag = 0;
                shape->AppendPathSegments(segments, &scratch, 0, 0, 0, 0, &abortFlag);
            }
        } else if (CShapeList* members = result->GroupMembers()) {
            members->AddCloneTail(shape);
        }
    }
    if (taken.Any()) {
        CTransformParams params(FALSE);
        if (component) {
            result->SetMaskSense(componentValue);
            result->ApplyTransformParams(&params);
            if (unwrapSingle) {
                // The same params object serves a second pass, so the shape map left by the first
                // one is cleared before FlattenMask uses it.
                params.ClearShapeMap();
                result->FlattenMask(&params);
                CShapeList* members = result->GroupMembers();
                if (members && members->CountShapes() == 1) {
                    // The one remaining member has to be detached before the group is deleted,
                    // since members belongs to the group. From here on result is that plain shape,
                    // and the checks and placing below treat it just like a group.
                    CShape* only = members->RemoveFirstShape();
                    delete result;
                    result = only;
                }
            }
        } else {
            result->ApplyTransformParams(&params);
        }
    }
    if (!taken.Any() || !result->IsSaveable()) {
        // Nothing is lost when the group comes out empty: the shapes go back where they were.
        delete result;
        taken.PutBack();
        return kEditFailed;
    }
    taken.Place(result, *added);
    return kEditDone;
}

int CShapeList::Ungroup(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    if (!selection || !removed || !added)
        return kEditNoneApplied;
    int result = kEditNoneApplied;
    // The selection must be in drawing order, as the search moves only forwards.
    POSITION search = GetHeadPosition();
    for (POSITION sel = selection->GetHeadPosition(); sel;) {
        const POSITION selEntry = sel;
        CShape* group = static_cast<CShape*>(selection->GetNext(sel));
        if (!group || !group->CanUngroup())
            continue;
        const POSITION entry = FindFrom(*this, search, group);
        CShapeList* members = group->GroupMembers();
        if (!entry || !members)
            continue;
        search = After(*this, entry);
        // The sum is made in long long so that two large counts cannot overflow int. The test
        // comes before this group is touched, so the group that would break the limit stays whole.
        if (static_cast<long long>(GetCount()) + members->GetCount() > kMaxShapeListCount)
            return kEditTooMany;
        for (POSITION pos = members->GetHeadPosition(); pos;) {
            CShape* copy = CopyOf(members->GetNextShape(pos));
            if (!copy)
                continue;
            // Inserting each copy before the group's entry keeps the members in order in the
            // group's place: X G Y with members a and b becomes X a b, a null entry, Y. The
            // selection gets the same run.
            InsertBefore(entry, copy);
            selection->InsertBefore(selEntry, copy);
            added->AddShape(copy);
        }
        removed->AddShape(group);
        SetAt(entry, nullptr);
        // Safe during the loop because sel was moved past this entry at the top. The copies lie
        // before sel too, so a member that is itself a group is not ungrouped in the same call.
        selection->RemoveAt(selEntry);
        result = kEditDone;
    }
    return result;
}

int CShapeList::Unmask(CShapeList* selection, CShapeList* removed, CShapeList* added)
{
    if (!selection || !removed || !added)
        return kEditNoneApplied;
    // The most entries one group can add: its replacement and a copy of its mask.
    constexpr long long kUnmaskGrowth = 2;
    int result = kEditNoneApplied;
    POSITION search = GetHeadPosition();
    for (POSITION sel = selection->GetHeadPosition(); sel;) {
        const POSITION selEntry = sel;
        CShape* group = static_cast<CShape*>(selection->GetNext(sel));
        if (!group || !group->CanUnmask())
            continue;
        const POSITION entry = FindFrom(*this, search, group);
        if (!entry)
            continue;
        search = After(*this, entry);
        if (static_cast<long long>(GetCount()) + kUnmaskGrowth > kMaxShapeListCount)
            return kEditTooMany;
        CShapeList* members = group->GroupMembers();
        CShape* replacement = nullptr;
        // A group around a single shape gives way to that shape itself; otherwise the group is
        // kept, without its mask.
        if (members && members->CountShapes() == 1) {
            replacement = CopyOf(members->GetFirstShape());
        } else {
            replacement = group->CopyWithoutMask();
            if (replacement)
                replacement->Recalc();
        }
        if (!replacement)
            continue;
        SetAt(entry, nullptr);
        removed->AddShape(group);
        // The replacement goes after the nulled entry and the mask's copy after the replacement,
        // so the former mask is drawn above what it used to clip. The returned positions are kept
        // to place that copy in both lists.
        const POSITION placed = InsertAfter(entry, replacement);
        const POSITION selPlaced = selection->InsertAfter(selEntry, replacement);
        selection->RemoveAt(selEntry);
        added->AddShape(replacement);
        if (CShape* clip = CopyOf(group->GroupMask())) {
            InsertAfter(placed, clip);
            selection->InsertAfter(selPlaced, clip);
            added->AddShape(clip);
        }
        result = kEditDone;
    }
    return result;
}

int CShapeList::MakePathFromSelection(CShapeList* selection, CShapeList* removed, CShapeList* added, int pathKind,
                                      int abortMode, int)
{
    if (!selection || !removed || !added)
        return kEditFailed;
    CShapeListD noPieces(1);
    CShape* path = MakePathOfPieces(pathKind, nullptr, nullptr, kLayerAny, noPieces);
    CShapeList* segments = path ? path->PathSegments() : nullptr;
    if (!segments) {
        delete path;
        return kEditFailed;
    }
    // Stands for "nothing special happened" until the end, where it is turned into kEditDone; only
    // a clip path's split can set another value on the way to success.
    int result = kEditNotDone;
    TakenShapes taken(*this, *selection, *removed);
    int abortFlag = 0;
    POSITION search = GetHeadPosition();
    // The loop also ends as soon as collecting segments raises the abort flag.
    for (POSITION sel = selection->GetHeadPosition(); sel && !abortFlag;) {
        const POSITION selEntry = sel;
        CShape* shape = static_cast<CShape*>(selection->GetNext(sel));
        const POSITION entry = shape ? FindFrom(*this, search, shape) : nullptr;
        if (!entry)
            continue;
        search = After(*this, entry);
        taken.Take(entry, shape, selEntry);
        CIntersectParams scratch;
        AppendUnnestedSegments(shape, segments, &scratch, kSegmentFilter, abortMode, &abortFlag);
    }
    bool failed = !taken.Any();
    if (!failed) {
        // The extent has to be worked out before HasExtent can be asked. A path without one is
        // treated as a failure, so the selected shapes are not lost to an empty result.
        path->Recalc();
        failed = !path->HasExtent();
    }
    if (!failed) {
        int chainFlag = 0;
        segments->ChainAndExtend(0, TRUE, abortMode, &chainFlag);
        // Chaining has changed the segments, so the extent worked out above no longer holds.
        path->Recalc();
        if (pathKind == kClipPathKind) {
            // For a clip path, 1 still yields a path but reports a warning, while 2 makes the
            // whole edit fail and puts the shapes back.
            const int split = path->SplitAtOwnCrossings(abortMode, &chainFlag);
            if (split == 1)
                result = kEditWarning;
            else if (split == 2)
                failed = true;
        } else if (CShape* replacement = path->MakeReplacement(kLayerAny, nullptr)) {
            delete path;
            path = replacement;
        }
    }
    if (failed) {
        delete path;
        // Asked before PutBack, which empties the record. It separates a selection with no shape
        // found in the drawing (kEditNotDone) from a path that could not be made (kEditFailed).
        const bool anyTaken = taken.Any();
        taken.PutBack();
        return anyTaken ? kEditFailed : kEditNotDone;
    }
    // Take appends to the removed list, so its last shape is the last one taken, the topmost of
    // the selection. The path inherits its layer, pen and brush.
    if (const CShape* last = removed->GetLastShape()) {
        path->SetLayer(last->GetLayer(), nullptr);
        path->SetPenAndBrushRecalc(last->GetPen(), last->GetBrush());
    }
    taken.Place(path, *added);
    return result == kEditNotDone ? kEditDone : result;
}

// ---- silhouette, conversion and explode --------------------------------------------------------

namespace {
// The backdrop of a silhouette group: a rectangle in the background colour over the extent.
CShape* NewBackdrop(const CDRect& extent, COLORREF colour, int layerId)
{
    // The poly-curve's node types: a move to the first corner, then straight steps.
    constexpr int kNodeMoveTo = 0;
    constexpr int kNodeLineTo = 1;
    // The first corner is repeated at the end to close the rectangle: five nodes, with one move
    // followed by four line steps.
    const CDPoint corners[] = {{extent.left, extent.bottom}, {extent.right, extent.bottom},
                               {extent.right, extent.top},  {extent.left, extent.top},
                               {extent.left, extent.bottom}};
    CDPointTypeListD nodes;
    bool first = true;
    for (const CDPoint& corner : corners) {
        if (!nodes.AddPoint(corner, first ? kNodeMoveTo : kNodeLineTo)) {
            nodes.DeleteAll();
            return nullptr;
        }
        first = false;
    }
    CShapePen pen;
    pen.SetDefault();
    pen.SetPlainColour(colour);
    CShape* backdrop = MakePolyCurveOfNodes(nodes, pen, CShapeBrush(kFillSolid, colour), layerId);
    nodes.DeleteAll();
    if (backdrop)
        backdrop->Recalc();
    return backdrop;
}
}  // namespace

int CShapeList::MakeSilhouetteGroup(CShapeList* selection, CShapeList* removed, CShapeList* added,
                                    COLORREF foreground, COLORREF background, int layerId, int option,
                                    CTransformParams* params)
{
    if (!selection || !removed || !added)
        return kEditFailed;
    CShape* group = MakeGroupOfKind(0, nullptr);
    CShapeList* members = group ? group->GroupMembers() : nullptr;
    if (!members) {
        delete group;
        return kEditFailed;
    }
    CDRect extent;
    // The extent must be read before any shape is taken, because Take removes entries from the
    // selection.
    selection->UnionDisplayRects(&extent);
    CShape* backdrop = NewBackdrop(extent, background, layerId);
    if (!backdrop) {
        delete group;
        return kEditFailed;
    }
    // Added first, so it is drawn beneath the silhouettes that follow. The group owns it from here
    // and deleting the group is enough to clean up.
    members->AddShape(backdrop);
    TakenShapes taken(*this, *selection, *removed);
    POSITION search = GetHeadPosition();
    for (POSITION sel = selection->GetHeadPosition(); sel;) {
        const POSITION selEntry = sel;
        CShape* shape = static_cast<CShape*>(selection->GetNext(sel));
        const POSITION entry = shape ? FindFrom(*this, search, shape) : nullptr;
        if (!entry)
            continue;
        search = After(*this, entry);
        taken.Take(entry, shape, selEntry);
        ShapeResult code = kResultDone;
        // A picture's undrawn pixels take the background colour.
        if (CShape* silhouette = shape->MakeSilhouette(foreground, static_cast<int>(background), option, kLayerAny,
                                                       &code, params))
            members->AddShape(silhouette);
    }
    if (!taken.Any()) {
        delete group;
        return kEditFailed;
    }
    group->SetLayer(layerId, nullptr);
    group->ApplyTransformParams(params);
    taken.Place(group, *added);
    return kEditDone;
}

namespace {
// The replacements of one selected shape: -1 when the shape stays as it is.
using Producer = int (*)(CShape* shape, CShapeList* out, void* args);

// One argument block for both producers, passed through the untyped pointer. A conversion leaves
// explode null; an explosion leaves settings and layers null and does not read kind.
struct ConvertArgs {
    int kind;
    CDrawSet* settings;
    CLayerRules* layers;
    int layerId;
    CExplodeSettings* explode;
    // Set by ReplaceSelected for each shape and valid only during that producer call, as it points
    // to a local of the loop.
    CTransformParams* params;
};

int ProduceConversion(CShape* shape, CShapeList* out, void* raw)
{
    auto* a = static_cast<ConvertArgs*>(raw);
    CIntersectParams filter;
    switch (a->kind) {
    case kConvertToPath:
        return shape->ConvertToPath(out, &filter, a->layers);
    case kConvertToPad:
        return shape->ConvertToPad(out, a->settings, a->layers, a->layerId);
    case kConvertFromBoard:
        return shape->ConvertFromBoard(out, a->settings, a->layers, a->layerId);
    case kConvertToTrack:
        return shape->ConvertToTrack(out, a->settings, nullptr, &filter, 0, a->layers, a->layerId);
    case kConvertToSingleLine:
        return shape->ConvertToSingleLine(out, &filter);
    case kConvertToDoubleLine:
        return shape->ConvertToDoubleLine(out, a->settings, nullptr, 0, 0);
    default:
        // An unknown kind leaves the shape untouched, just as a conversion answering -1 does.
        return -1;
    }
}

int ProduceExplosion(CShape* shape, CShapeList* out, void* raw)
{
    auto* a = static_cast<ConvertArgs*>(raw);
    return shape->Explode(out, a->explode, a->params);
}

// Replaces every selected shape of the drawing by what the producer makes of it. When the
// drawing would outgrow its limit, every replacement made so far is undone.
int ReplaceSelected(CShapeList& drawing, CShapeList& selection, CShapeList& removed, CShapeList& added,
                    Producer produce, ConvertArgs& args)
{
    struct Replaced {
        POSITION entry;
        CShape* shape;
    };
    std::vector<Replaced> done;
    // Holds what this call has made, apart from added, which may already contain shapes from the
    // caller. The undo below must not touch those.
    CShapeList made;
    // Not one of the kEdit values: 1 means the walk finished, even if no shape was replaced, and 0
    // means the limit was hit and the work undone.
    int result = 1;
    for (POSITION pos = drawing.GetHeadPosition(); pos;) {
        const POSITION entry = pos;
        CShape* shape = static_cast<CShape*>(drawing.GetNext(pos));
        if (!shape || !selection.ContainsShape(shape) || At(drawing, entry) != shape)
            continue;
        CShapeListD scratch;
        CTransformParams fresh(FALSE);
        args.params = &fresh;
        // Any other answer counts as replaced, even with an empty scratch list; the shape is then
        // removed with nothing in its place.
        if (produce(shape, &scratch, &args) == -1)
            continue;
        // The old entry is nulled but stays in the list, so it is not subtracted. With room for
        // three more entries, three replacements still pass and a fourth stops the walk.
        if (static_cast<long long>(drawing.GetCount()) + scratch.GetCount() > kMaxShapeListCount) {
            result = 0;
            break;
        }
        // The walk has already moved past entry, so the replacements inserted before it are not
        // converted in turn.
        drawing.InsertListBefore(entry, &scratch);
        added.AddTailList(&scratch);
        made.AddTailList(&scratch);
        // The shapes now belong to the edit's lists, so scratch lets go of them before it is
        // destroyed.
        scratch.RemoveAll();
        removed.AddShape(shape);
        drawing.SetAt(entry, nullptr);
        done.push_back({entry, shape});
    }
    if (result == 0) {
        for (const Replaced& r : done) {
            drawing.SetAt(r.entry, r.shape);
            removed.RemoveIfPresent(r.shape);
        }
        // The new shapes must leave added before the next call deletes them, or added would keep
        // pointers to deleted shapes.
        added.RemoveListed(&made);
        drawing.RemoveAndDeleteListed(&made);
    }
    made.RemoveAll();
    // The selection ends up empty whether the edit went through or was undone.
    selection.RemoveAll();
    return result;
}
}  // namespace

int CShapeList::ConvertSelection(int kind, CShapeList* selection, CShapeList* removed, CShapeList* added,
                                 CDrawSet* settings, CLayerRules* layers, int layerId)
{
    if (!selection || !removed || !added)
        return 0;
    ConvertArgs args{kind, settings, layers, layerId, nullptr, nullptr};
    return ReplaceSelected(*this, *selection, *removed, *added, ProduceConversion, args);
}

int CShapeList::ExplodeSelection(CShapeList* selection, CShapeList* removed, CShapeList* added,
                                 CExplodeSettings* settings)
{
    if (!selection || !removed || !added)
        return 0;
    // The kind is a placeholder, since ProduceExplosion does not look at it.
    ConvertArgs args{0, nullptr, nullptr, kLayerAny, settings, nullptr};
    return ReplaceSelected(*this, *selection, *removed, *added, ProduceExplosion, args);
}

// ---- pad definitions -----------------------------------------------------------------------------

void CShapeList::MergePadDefinitions(CShapeList* other, PadTypeTest samePadType)
{
    if (!other)
        return;
    for (POSITION pos = other->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* pad = static_cast<CShape*>(other->GetNext(pos));
        if (!pad || !pad->IsPadShape())
            continue;
        bool held = false;
        for (POSITION mine = GetHeadPosition(); mine && !held && samePadType;) {
            const CShape* s = GetNextShape(mine);
            held = s && s->IsPadShape() && samePadType(*s, *pad);
        }
        if (held)
            delete pad;
        else
            AddShape(pad);
        // The pad has either been deleted or now belongs to this list, so its entry is cleared
        // before DeleteAll; what DeleteAll still finds there are the shapes that are no pads.
        other->SetAt(here, nullptr);
    }
    other->DeleteAll();
}
