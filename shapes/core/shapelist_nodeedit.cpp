// List forms of node editing and the node-edit selection, and the list operations that replace
// members in place by what each makes of itself (chamfer, fillet, clip groups).
#include "foundation/dpoint.h"
#include "foundation/dpointlist.h"
#include "foundation/kvobject.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"

namespace {
// Node editing here is a walk over the list that hands one shared record to shape after shape,
// with the join codes zeroed before a shape is asked, so nothing leaks from one shape to the next.
// The selection lives in that record as a list of shapes and a list of node points. Picking a
// shape or dragging a box changes those lists and then has the counters and available commands
// rebuilt from them. Chamfer, fillet and clip groups instead swap members of the list for what the
// members produce, deleting the replaced member, so pointers to it held elsewhere go stale.
constexpr char kClassChar[] = "CChar";
constexpr int kTwoNodes = 2;

// A shape's tests and edits see the join codes of the shape before them only when they chain.
void ResetJoinCodes(CControlsParams* record)
{
    record->m_startCode = 0;
    record->m_endCode = 0;
}

// Joining needs the own codes cleared as well, which the drawing, testing and editing walks leave
// untouched.
void ResetJoinFields(CControlsParams* record)
{
    ResetJoinCodes(record);
    record->m_ownStartCode = 0;
    record->m_ownEndCode = 0;
}

void DeleteShapes(CShapeList* list)
{
    if (list)
        list->DeleteAll();
}

void DeletePoints(CDPointList* list)
{
    if (list)
        list->DeleteAll();
}

// Removes and deletes the first point of the list equal to the point; FALSE when none.
BOOL RemovePoint(CDPointList* list, const CDPoint& point)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // GetNextPoint moves pos on, so the entry to unlink has to be remembered first. Unlinking
        // does not free the point, hence the separate delete.
        const POSITION here = pos;
        CDPoint* p = list->GetNextPoint(pos);
        if (p && p->Equals(point)) {
            list->RemoveAt(here);
            delete p;
            return TRUE;
        }
    }
    return FALSE;
}

// Replaces each member for which the operation gives pieces by those pieces, in order.
template <typename Op>
int ReplaceByPieces(CShapeList& list, int* abortFlag, Op op)
{
    // An abort raised before the start gives -1. One raised during the walk just ends it, and the
    // result then tells whether anything had been replaced by that time.
    if (abortFlag && *abortFlag)
        return -1;
    int replaced = 0;
    for (POSITION pos = list.GetHeadPosition(); pos && !(abortFlag && *abortFlag);) {
        // pos already stands on the next old member before pieces go in, so new pieces are never
        // fed to the operation again. With A, B, C and B giving B1 and B2, the list becomes A, B,
        // B1, B2, C, then A, B1, B2, C, and the walk goes on at C.
        const POSITION here = pos;
        CShape* member = static_cast<CShape*>(list.GetNext(pos));
        if (!member)
            continue;
        CShapeListD pieces;
        // Zero or a negative result leaves the member in place. A positive result with no pieces
        // removes the member without a substitute.
        if (op(member, &pieces) <= 0)
            continue;
        POSITION at = here;
        while (CShape* piece = pieces.RemoveFirstShape())
            at = list.InsertAfter(at, piece);
        pieces.RemoveAll();
        // The position of the replaced member may have run ahead of the inserted pieces.
        for (POSITION find = list.GetHeadPosition(); find;) {
            const POSITION entry = find;
            if (list.GetNext(find) == member) {
                list.RemoveAt(entry);
                break;
            }
        }
        delete member;
        // This is a flag, not a count: three replaced members still return 1.
        replaced = 1;
    }
    return replaced;
}
}  // namespace

// Every member gets the same first, second, part and working arguments and works out its own
// pieces; ReplaceByPieces does the swapping. The error and absorbed pointers are shared by all
// those calls and are not reset between them.
int CShapeList::Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, int* error,
                        int* absorbed, int* abortFlag)
{
    return ReplaceByPieces(*this, abortFlag, [&](CShape* s, CShapeList* pieces) {
        return s->Chamfer(first, second, part, working, pieces, TRUE, error, absorbed);
    });
}

int CShapeList::Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, int* error,
                       int* absorbed, int* abortFlag)
{
    return ReplaceByPieces(*this, abortFlag, [&](CShape* s, CShapeList* pieces) {
        return s->Fillet(first, second, part, arc, pieces, TRUE, error, absorbed);
    });
}

// Members that hold the target are passed over. Another member is replaced by its group, dropped
// when grouping fails, or kept when it neither fails nor gives a group. The result is FALSE when
// no shapes are left, so a caller can tell that the list has run empty.
BOOL CShapeList::MakeClipGroups(CShape* target, int flag, int* handled)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* member = static_cast<CShape*>(GetNext(pos));
        if (!member || member->FindMember(target))
            continue;
        int failed = 0;
        CShape* group = member->MakeClipGroup(flag, &failed);
        if (!failed && !group)
            continue;
        if (failed) {
            delete group;
        } else {
            // The group takes the member's place in the order. It lands behind the walk, so it is
            // not grouped again. The member is deleted right after, so the group must not depend
            // on it.
            InsertBefore(here, group);
        }
        RemoveAt(here);
        delete member;
        // Counts replaced and dropped members alike and adds to the caller's value, which
        // therefore has to be initialised beforehand.
        if (handled)
            ++*handled;
    }
    return HasShapes();
}

// ---- node editing over the shapes in edit ------------------------------------------------------

void CShapeList::DrawNodes(CDrawParams*, CControlsParams* record, CDPointList*)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* s = GetNextShape(pos)) {
            // Drawing accepts a missing record, unlike the tests and edits below, which write to
            // it unconditionally.
            if (record)
                ResetJoinCodes(record);
            s->DrawNodes(record);
        }
    }
}

// The first shape with a nonzero answer ends the walk and its answer is returned unchanged, so
// list order decides between overlapping candidates.
BOOL CShapeList::TestNodeSelection(int mode, CControlsParams* record)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* s = GetNextShape(pos)) {
            ResetJoinCodes(record);
            if (const BOOL answer = s->TestNodeSelection(mode, record))
                return answer;
        }
    }
    return FALSE;
}

// Stops at the first shape that reports an edit; later shapes are not touched. EditNodesCollect is
// the form that goes through the whole list.
BOOL CShapeList::EditNodes(CControlsParams* record)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* s = GetNextShape(pos)) {
            ResetJoinCodes(record);
            if (const BOOL answer = s->EditNodes(record))
                return answer;
        }
    }
    return FALSE;
}

// Walks from tail to head and adds up what the shapes return, without stopping at the first
// success.
int CShapeList::JoinNodes(CControlsParams* record, int flag)
{
    int sum = 0;
    for (POSITION pos = GetTailPosition(); pos;) {
        if (CShape* s = GetPrevShape(pos)) {
            ResetJoinFields(record);
            sum += s->JoinNodes(record, flag);
        }
    }
    return sum;
}

int CShapeList::EditNodesCollect(CControlsParams* record, CShapeList* out)
{
    // The drag mode is set for the whole walk and stays set in the record afterwards.
    record->m_dragMode = kDragSelectedNodes;
    int count = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* s = GetNextShape(pos)) {
            ResetJoinCodes(record);
            if (s->EditNodes(record)) {
                // The shape itself is passed on, with no Duplicate, and it also stays in this
                // list.
                out->AddShape(s);
                ++count;
            }
        }
    }
    return count;
}

// The record's selection type is the node command asked about.
int CShapeList::TestNodeSelectionCollect(CControlsParams* record, CShapeList* out)
{
    record->m_dragMode = kDragSelectedNodes;
    int count = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* s = GetNextShape(pos)) {
            ResetJoinCodes(record);
            if (s->TestNodeSelection(record->m_selectionType, record)) {
                out->AddShape(s);
                ++count;
            }
        }
    }
    return count;
}

int CShapeList::JoinNodesCollect(CControlsParams* record, int flag)
{
    // These two are cleared once per pass, not per shape, so a join made by one shape remains
    // visible to the shapes visited after it.
    record->m_joinDone = 0;
    record->m_joinPoint = CDPoint();
    int sum = 0;
    for (POSITION pos = GetTailPosition(); pos;) {
        if (CShape* s = GetPrevShape(pos)) {
            ResetJoinFields(record);
            const int joined = s->JoinNodes(record, flag);
            // Adding at the head undoes the backward walk: if A and C of A, B, C join, C is added
            // first and A goes before it, giving A, C.
            if (joined && record->m_affectedShapes)
                record->m_affectedShapes->AddHeadShape(s);
            sum += joined;
        }
    }
    return sum;
}

// ---- node-edit selection -----------------------------------------------------------------------

BOOL CShapeList::ToggleNodeAtPoint(CControlsParams* record, BOOL select, BOOL extend)
{
    if (!record || !record->m_nodes || !select)
        return FALSE;
    const CDPoint point = record->m_pickPoint;
    if (!IsEndAtPoint(point, &record->m_intersect))
        return FALSE;
    // When extending, a second pick of a selected node takes it out again. Without extending, both
    // selections are emptied first, so picking a selected node leaves it as the sole one.
    if (extend) {
        if (RemovePoint(record->m_nodes, point))
            return TRUE;
    } else {
        DeletePoints(record->m_nodes);
        DeleteShapes(record->m_selection);
    }
    record->m_nodes->AddUnique(point);
    return TRUE;
}

// Ownership depends on the flag behind fresh. If it is set, the shape itself is taken over and the
// flag cleared, so a later call with the same flag works on a duplicate. Otherwise the caller
// keeps the shape. A shape taken over may be deleted here when it toggles a selected one off.
BOOL CShapeList::ToggleShapeForNodeEdit(CShape* shape, BOOL* fresh, CControlsParams* record, BOOL extend)
{
    if (!shape || !record || !record->m_selection)
        return FALSE;
    CShape* candidate = shape;
    if (fresh && *fresh)
        *fresh = FALSE;
    else
        candidate = static_cast<CShape*>(shape->Duplicate());
    if (!candidate)
        return FALSE;
    CShape* holder = record->m_selection->FindContaining(candidate);
    if (holder && extend) {
        record->m_selection->RemoveAndDeleteShape(holder);
        // If the search returned the candidate itself, it has just been deleted with its entry,
        // and a second delete would free it twice.
        if (candidate != holder)
            delete candidate;
    } else {
        if (!extend) {
            DeletePoints(record->m_nodes);
            DeleteShapes(record->m_selection);
        }
        record->m_selection->AddShape(candidate);
    }
    RefreshNodeEditState(record);
    return TRUE;
}

BOOL CShapeList::SelectNodesByBox(const CDRect& box, CControlsParams* record)
{
    if (!record || !record->m_selection || !record->m_nodes)
        return FALSE;
    CShapeListD toSelect;
    CShapeList toDeselect;
    CDPointListD nodesToSelect;
    CDPointListD nodesToDeselect;
    BOOL any = FALSE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // The call stands before "|| any" on purpose: the other way round, the first hit would
        // short-circuit the test and the remaining shapes would never be asked.
        if (CShape* s = GetNextShape(pos))
            any = s->SelectByBox(box, record, &toSelect, &toDeselect, &nodesToSelect, &nodesToDeselect) || any;
    }
    // A box that hits nothing leaves the selection as it was, even without the adding switch.
    if (!any)
        return FALSE;
    // A box without the adding switch replaces the selection instead of toggling it.
    if (!record->m_addMode) {
        DeleteShapes(record->m_selection);
        DeletePoints(record->m_nodes);
    }
    for (POSITION pos = toDeselect.GetHeadPosition(); pos;) {
        CShape* gone = toDeselect.GetNextShape(pos);
        for (POSITION find = record->m_selection->GetHeadPosition(); find && gone;) {
            CShape* s = record->m_selection->GetNextShape(find);
            // The shape to deselect may be the selected object or merely an equal one, so identity
            // is tried first and then equality. One match is removed per entry.
            if (s && (s == gone || s->IsSameAs(gone, 0))) {
                record->m_selection->RemoveAndDeleteShape(s);
                break;
            }
        }
    }
    while (CShape* s = toSelect.RemoveFirstShape())
        record->m_selection->AddShape(s);
    toSelect.RemoveAll();
    // Nodes are removed before new ones are added, so a point that stands in both lists ends up
    // selected.
    for (POSITION pos = nodesToDeselect.GetHeadPosition(); pos;) {
        if (const CDPoint* p = nodesToDeselect.GetNextPoint(pos))
            RemovePoint(record->m_nodes, *p);
    }
    for (POSITION pos = nodesToSelect.GetHeadPosition(); pos;) {
        if (const CDPoint* p = nodesToSelect.GetNextPoint(pos))
            record->m_nodes->AddUnique(*p);
    }
    RefreshNodeEditState(record);
    return TRUE;
}

void CShapeList::RefreshNodeEditState(CControlsParams* record)
{
    if (!record)
        return;
    // Clearing comes first so that nothing the drawing pass or the SetAvailable calls put into the
    // record is lost.
    record->ClearCounters();
    DrawNodes(record->m_drawParams, record, record->m_nodes);
    if (record->m_nodes && record->m_nodes->GetCount() == kTwoNodes)
        record->SetAvailable(kAvailJoinNodes);
    const CShapeList* selected = record->m_selection;
    const int count = selected ? selected->CountShapes() : 0;
    // Despite the name, a single selected shape of any class passes. From two shapes on, all must
    // be characters: one line gives TRUE, a character with a line gives FALSE.
    BOOL characters = count > 0;
    if (count >= 2) {
        for (POSITION pos = selected->GetHeadPosition(); pos && characters;) {
            const CShape* s = selected->GetNextShape(pos);
            if (s && !IsShapeOfClass(s, kClassChar))
                characters = FALSE;
        }
    }
    // Characters that make up a track area are edited as the area, not as characters.
    for (POSITION pos = GetHeadPosition(); pos && characters;) {
        CShape* area = GetNextShape(pos);
        if (!area || !area->IsAreaPath())
            continue;
        // selected cannot be null here, since characters is TRUE only with a count above zero. One
        // selected shape inside an area is enough to rule out adjusting.
        for (POSITION sel = selected->GetHeadPosition(); sel;) {
            CShape* s = selected->GetNextShape(sel);
            if (s && area->Contains(s)) {
                characters = FALSE;
                break;
            }
        }
    }
    if (characters)
        record->SetAvailable(kAvailAdjust);
}
