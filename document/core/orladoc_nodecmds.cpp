// The Edit Mode commands on the node selection of the Select Objects tool: each asks the selected
// shapes which of them the command reaches, replaces those by what they make of themselves, and
// keeps the new shapes in edit, as one undoable step. The node selection is the selected nodes
// (m_editPoints) and the segments picked in edit (m_editCopies, copies of the segments).
#include <array>
#include <memory>
#include <vector>

#include "document/core/orladoc.h"
#include "document/core/propertyvalues.h"
#include "document/settings/drawdisplay.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// Display setting value of construction points and clip paths drawn over everything.
constexpr int kShownOnTop = 2;
constexpr int kJoinNeedsNodes = 2;

// The availability flag of each node command, indexed by its operation code.
constexpr std::array<int, kNodeEditAdjust + 1> kFlagOfOperation = {
    -1,
    kAvailSmoothNode,
    kAvailAddNode,
    kAvailDeleteNode,
    kAvailToLine,
    kAvailToCurve,
    kAvailToArc,
    kAvailFlip,
    kAvailDeleteSegment,
    kAvailAdjust,
};

// Each shape's tests see only its own joins.
void ResetJoins(CControlsParams& rec)
{
    rec.m_startCode = rec.m_endCode = 0;
    rec.m_ownStartCode = rec.m_ownEndCode = 0;
    rec.m_startDirection = rec.m_endDirection = kDirectionUnset;
    rec.SetStartNeighbour(nullptr, FALSE);
    rec.m_endNeighbour = nullptr;
    rec.m_joinDone = 0;
}

void CopyPoints(CDPointList& to, const CDPointList& from)
{
    to.DeleteAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        if (const CDPoint* p = from.GetNextPoint(pos))
            to.AddUnique(*p);
}

void CopyShapes(CShapeList& to, const CShapeList& from)
{
    to.DeleteAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        if (const CShape* s = from.GetNextShape(pos))
            if (auto* copy = static_cast<CShape*>(s->Duplicate()))
                to.AddShape(copy);
}

} // namespace

void COrlaDoc::PrepareNodeRecord(CControlsParams& rec, int operation)
{
    rec.m_selectionType = operation;
    rec.m_dragMode = kDragSelectedNodes;
    rec.m_nodes = &m_editPoints;
    rec.m_shapes = &m_editCopies;
    rec.m_selection = &m_editCopies;
    rec.m_intersect = m_intersect;
}

int COrlaDoc::CollectNodeTargets(int operation, CControlsParams& rec, CShapeList* out)
{
    int count = 0;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CShape* s = m_selection.GetNextShape(pos);
        if (!s)
            continue;
        ResetJoins(rec);
        if (s->TestNodeSelection(operation, &rec)) {
            out->AddShape(s);
            ++count;
        }
    }
    ResetJoins(rec);
    return count;
}

void COrlaDoc::RefreshNodeAvailability()
{
    m_nodeAvailable.fill(0);
    if (!m_editState.nodeEdit || (!m_editCopies.HasShapes() && !m_editPoints.GetCount()))
        return;
    CControlsParams rec;
    for (int op = kNodeEditSmoothNode; op <= kNodeEditAdjust; ++op) {
        PrepareNodeRecord(rec, op);
        CShapeList reached;
        if (CollectNodeTargets(op, rec, &reached) > 0)
            m_nodeAvailable[static_cast<size_t>(kFlagOfOperation[static_cast<size_t>(op)])] = 1;
    }
    // Adjust edits one segment in its dialog.
    if (m_editCopies.CountShapes() != 1)
        m_nodeAvailable[kAvailAdjust] = 0;
    m_nodeAvailable[kAvailJoinNodes] = m_editPoints.GetCount() == kJoinNeedsNodes ? 1 : 0;
}

void COrlaDoc::EditNodes(int operation)
{
    if (!m_editCopies.HasShapes() && !m_editPoints.GetCount())
        return;
    BeginWait(TRUE, 0, 0);
    CControlsParams& rec = m_nodeRecord;
    PrepareNodeRecord(rec, operation);
    CShapeList targets;
    if (CollectNodeTargets(operation, rec, &targets) == 0) {
        BeginWait(FALSE, 0, 0);
        return;
    }
    ClearUndoKeepRedo();
    for (POSITION pos = targets.GetHeadPosition(); pos;)
        m_removed.AddShape(targets.GetNextShape(pos));
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        m_selBefore.AddShape(m_selection.GetNextShape(pos));
    CopyShapes(m_editCopiesBefore, m_editCopies);
    CopyPoints(m_editPointsBefore, m_editPoints);

    CShapeListD newCopies;
    CDPointListD newNodes;
    std::vector<CShape*> results;
    ShapeResult code = kResultDone;
    for (POSITION pos = targets.GetHeadPosition(); pos && code == kResultDone;) {
        CShape* s = targets.GetNextShape(pos);
        ResetJoins(rec);
        int absorbed = 0;
        CShape* result = s->CopyForNodeEdit(operation, &rec, kLayerAny, &newNodes, &newCopies, &absorbed, &code);
        results.push_back(result);
    }
    ResetJoins(rec);
    if (code != kResultDone) {
        for (CShape* r : results)
            delete r;
        m_removed.RemoveAll();
        m_selBefore.RemoveAll();
        m_editCopiesBefore.DeleteAll();
        m_editPointsBefore.DeleteAll();
        CheckTransformResult(code, FALSE);
        BeginWait(FALSE, 0, 0);
        m_step = 0;
        return;
    }

    RedrawSelection(&m_selection, 1);
    size_t i = 0;
    for (POSITION pos = targets.GetHeadPosition(); pos; ++i) {
        CShape* old = targets.GetNextShape(pos);
        CShape* result = results[i];
        CShapeList one;
        if (result) {
            one.AddShape(result);
            m_added.AddShape(result);
        }
        m_drawing.ReplaceShapeByList(old, &one);
        one.RemoveAll();
        // The selection keeps its order; a shape that went leaves it.
        for (POSITION sel = m_selection.GetHeadPosition(); sel;) {
            const POSITION here = sel;
            if (m_selection.GetNextShape(sel) != old)
                continue;
            if (result)
                m_selection.SetAt(here, result);
            else
                m_selection.RemoveAt(here);
            break;
        }
    }
    m_editCopies.DeleteAll();
    while (CShape* s = newCopies.RemoveFirstShape())
        m_editCopies.AddShape(s);
    CopyPoints(m_editPoints, newNodes);
    newNodes.DeleteAll();
    MarkModified(TRUE);
    RedrawSelection(&m_selection, 1);
    SetUndoAvailable(TRUE);
    RefreshNodeAvailability();
    UpdateSelectionSummary();
    BeginWait(FALSE, 0, 0);
    m_step = 0;
}

void COrlaDoc::RunNodeCommand(int operation)
{
    EditNodes(operation);
    m_step = 0;
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

void COrlaDoc::OnSmoothNode() { RunNodeCommand(kNodeEditSmoothNode); }
void COrlaDoc::OnAddNode() { RunNodeCommand(kNodeEditAddNode); }
void COrlaDoc::OnDeleteNode() { RunNodeCommand(kNodeEditDeleteNode); }
void COrlaDoc::OnToLine() { RunNodeCommand(kNodeEditToLine); }
void COrlaDoc::OnToCurve() { RunNodeCommand(kNodeEditToCurve); }
void COrlaDoc::OnToArc() { RunNodeCommand(kNodeEditToArc); }
void COrlaDoc::OnFlipSegment() { RunNodeCommand(kNodeEditFlip); }
void COrlaDoc::OnDeleteSegment() { RunNodeCommand(kNodeEditDeleteSegment); }

void COrlaDoc::OnAdjust()
{
    CShape* first = m_editCopies.GetFirstShape();
    if (first) {
        ShapeResult code = kResultDone;
        CPropertyDialogValues values = PropertyValuesOf(*this);
        CShape* adjusted = first->AdjustWithDialog(&values, nullptr, &code);
        TakeBackPropertyValues(*this, values);
        if (code != kResultDone) {
            delete adjusted;
            CheckTransformResult(code, FALSE);
        } else if (adjusted) {
            // The segment in edit is the one the dialog changed; it is found by its old form.
            m_nodeRecord.SetAdjusted(adjusted);
            EditNodes(kNodeEditAdjust);
            m_nodeRecord.ReleaseC();
        }
    }
    m_step = 0;
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

void COrlaDoc::OnJoinNodes()
{
    if (!m_editState.nodeEdit || m_editPoints.GetCount() < kJoinNeedsNodes) {
        SetToolEvent(kEventNone);
        OnSelectObjects();
        return;
    }
    POSITION pos = m_editPoints.GetHeadPosition();
    const CDPoint p = *m_editPoints.GetNextPoint(pos);
    const CDPoint q = *m_editPoints.GetNextPoint(pos);
    if (p.NotEquals(q)) {
        // Both nodes go to their midpoint, as if each had been dragged there.
        CDPoint middle;
        middle.SetMidpoint(p, q);
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        ClearUndoKeepRedo();
        CShapeListD step;
        ShapeResult code = kResultDone;
        bool changed = false;
        CShapeList current;
        for (POSITION s = m_selection.GetHeadPosition(); s;)
            current.AddShape(m_selection.GetNextShape(s));
        for (const CDPoint& from : {p, q}) {
            CControlsParams record;
            record.m_dragMode = kDragPickedPoint;
            record.m_pickPoint = from;
            record.m_currentPoint = middle;
            record.m_intersect = m_intersect;
            int listCode = kResultDone;
            CShapeListD moved;
            moved.DragHandle(&current, &record, kLayerAny, 1, &listCode);
            if (listCode != kResultDone || !moved.HasShapes()) {
                code = static_cast<ShapeResult>(listCode);
                break;
            }
            step.DeleteAll();
            while (CShape* s = moved.RemoveFirstShape())
                step.AddShape(s);
            current.RemoveAll();
            for (POSITION s = step.GetHeadPosition(); s;)
                current.AddShape(step.GetNextShape(s));
            changed = true;
        }
        current.RemoveAll();
        if (changed && code == kResultDone) {
            while (CShape* s = step.RemoveFirstShape())
                m_added.AddShape(s);
            if (CheckTransformResult(kResultDone, FALSE)) {
                CommitReplacement(nullptr);
                m_editCopies.DeleteAll();
                m_editPoints.DeleteAll();
                m_editPoints.AddUnique(middle);
                RefreshNodeAvailability();
            }
        } else if (code != kResultDone) {
            CheckTransformResult(code, FALSE);
        }
        BeginWait(FALSE, 0, 0);
    }
    m_step = 0;
    SetToolEvent(kEventNone);
    OnSelectObjects();
}

BOOL COrlaDoc::SelectNodesInBox(const CDRect& box, BOOL add)
{
    CControlsParams rec;
    PrepareNodeRecord(rec, 0);
    rec.m_addMode = add ? 1 : 0;
    const BOOL any = m_selection.SelectNodesByBox(box, &rec);
    if (any)
        RefreshNodeAvailability();
    RedrawSelection(&m_selection, 1);
    return any;
}

void COrlaDoc::PickNode(const CDPoint& node, BOOL extend)
{
    if (!extend) {
        m_editCopies.DeleteAll();
        m_editPoints.DeleteAll();
        m_editPoints.AddUnique(node);
    } else {
        bool removed = false;
        for (POSITION pos = m_editPoints.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            CDPoint* p = m_editPoints.GetNextPoint(pos);
            if (p && p->Equals(node)) {
                m_editPoints.RemoveAt(here);
                delete p;
                removed = true;
                break;
            }
        }
        if (!removed)
            m_editPoints.AddUnique(node);
    }
    RefreshNodeAvailability();
    RedrawSelection(&m_selection, 1);
}

BOOL COrlaDoc::PickSegment(const CDPoint& point, double reach, BOOL extend)
{
    CIntersectParams params = m_intersect;
    std::unique_ptr<CShape> picked;
    double best = reach;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CShape* shape = m_selection.GetNextShape(pos);
        if (!shape)
            continue;
        // A shape made of segments offers each of them; any other shape is its own segment.
        CShapeListD pieces;
        int abortFlag = 0;
        shape->AppendPathSegments(&pieces, &params, 1, 0, 0, 0, &abortFlag);
        while (CShape* piece = pieces.RemoveFirstShape()) {
            std::unique_ptr<CShape> owned(piece);
            CDPoint nearest;
            double distance = best;
            if (piece->NearestPoint(point, &nearest, &distance, &params) && distance <= best) {
                best = distance;
                picked = std::move(owned);
            }
        }
    }
    if (!picked)
        return FALSE;
    if (!extend) {
        m_editCopies.DeleteAll();
        m_editPoints.DeleteAll();
    }
    bool removed = false;
    for (POSITION pos = m_editCopies.GetHeadPosition(); pos && extend;) {
        const POSITION here = pos;
        CShape* copy = m_editCopies.GetNextShape(pos);
        if (copy && copy->IsSameAs(picked.get(), 0)) {
            m_editCopies.RemoveAt(here);
            delete copy;
            removed = true;
            break;
        }
    }
    if (!removed)
        m_editCopies.AddShape(picked.release());
    RefreshNodeAvailability();
    RedrawSelection(&m_selection, 1);
    return TRUE;
}

void COrlaDoc::DrawEditState(CDrawParams* drawParams)
{
    const CDrawDisplay& d = *Display();
    const bool construction = d.m_constructionDisplay == kShownOnTop;
    const bool clipPaths = d.m_clipPathDisplay == kShownOnTop;
    if (!drawParams || (!construction && !clipPaths))
        return;
    // Everything drawn above the drawing hides what it covers: its marks are drawn again on top.
    CShapeList onTop;
    for (int i = 0; i < m_editState.ghostCount; ++i)
        if (CShape* g = m_editState.ghosts[static_cast<size_t>(i)])
            onTop.AddShape(g);
    if (m_redrawPending)
        for (int i = 0; i < m_redrawCount; ++i)
            if (CShape* s = m_redrawShapes[static_cast<size_t>(i)])
                onTop.AddShape(s);
    for (int i = 0; i < m_previewCount; ++i)
        if (CShape* p = m_previews[static_cast<size_t>(i)])
            onTop.AddShape(p);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        onTop.AddShape(m_selection.GetNextShape(pos));
    if (construction)
        m_drawing.DrawMarked(drawParams, &onTop);
    if (clipPaths)
        m_drawing.DrawClipPaths(drawParams, &onTop);
    onTop.RemoveAll();
    if (!m_selection.HasShapes() || !m_previewDrawn)
        return;
    if (m_editState.nodeEdit) {
        CControlsParams rec;
        PrepareNodeRecord(rec, 0);
        rec.m_drawParams = drawParams;
        CDrawParams edit(*drawParams);
        edit.m_forcedColourMode = 2;
        edit.m_overrideColour = d.m_editObjectsColour;
        if (construction)
            m_selection.DrawMarkedSelectionAware(&edit, &rec);
        if (clipPaths)
            m_selection.DrawClipPathsSelectionAware(&edit, &rec);
        edit.m_overrideColour = d.m_selEditObjectsColour;
        if (construction)
            m_editCopies.DrawIfMarked(&edit);
        if (clipPaths)
            m_editCopies.DrawIfClipPath(&edit);
        drawParams->CopyState(edit);
        return;
    }
    CDrawParams selected(*drawParams);
    if (construction)
        m_selection.DrawIfMarked(&selected);
    if (clipPaths)
        m_selection.DrawIfClipPath(&selected);
    drawParams->CopyState(selected);
}

// The cell-width frames of the character design are put away; the design tool takes the next
// press as it stood.
void COrlaDoc::OnEndCellWidthAdjustment()
{
    if (m_editState.designFramesShown) {
        m_editState.designFramesShown = 0;
        RedrawAllViews();
    }
    m_step = 0;
    SetToolEvent(kEventNone);
}
