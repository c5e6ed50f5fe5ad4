// The document's side of node editing: the node selection it keeps for painting and undo, and
// the undoable step of a node command.
#include <algorithm>

#include "document/core/orladoc.h"
#include "document/core/propertyvalues.h"
#include "document/core/replacelisted.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/fontdesigntools.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/shape.h"

namespace {

// Keeps the selected nodes and picked segments of node editing in the undo record and turns a node
// command into one undoable step. BeginNodeStep saves the state before the command,
// ReplaceForNodeStep swaps each changed shape, and CommitNodeStep stores the new node selection
// and makes the step undoable. AbandonNodeStep drops what BeginNodeStep saved, for a command that
// ends before it has replaced anything.
void CopyPoints(CDPointList& to, const CDPointList& from)
{
    to.DeleteAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        if (const CDPoint* p = from.GetNextPoint(pos))
            to.AddUnique(*p);
}

// Fills the target with duplicates of its own, so either list can later be deleted without
// touching the other. The target is emptied first, so the two must be different lists.
void CopyShapes(CShapeList& to, const CShapeList& from)
{
    to.DeleteAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        if (const CShape* s = from.GetNextShape(pos))
            if (auto* copy = static_cast<CShape*>(s->Duplicate()))
                to.AddShape(copy);
}

} // namespace

CDPointList& CDocToolContext::SelectedNodes() { return m_doc.UndoRecord().editPoints; }
CShapeList& CDocToolContext::PickedSegments() { return m_doc.UndoRecord().editCopies; }
void CDocToolContext::PrepareNodeRecord(CControlsParams& rec, int operation) { m_doc.PrepareNodeRecord(rec, operation); }

void CDocToolContext::OfferNodeCommands(const std::vector<int>& offered)
{
    // Flags of the previous offer are cleared first; numbers outside the table are skipped, as
    // they would write past its end.
    m_doc.m_nodeAvailable.fill(0);
    for (int flag : offered)
        if (flag >= 0 && flag < kAvailableCount)
            m_doc.m_nodeAvailable[static_cast<size_t>(flag)] = 1;
}

void CDocToolContext::SetNodeEditMode(bool on) { m_doc.m_editState.nodeEdit = on ? 1 : 0; }

void CDocToolContext::RedrawNodeArea(const CDRect& rect)
{
    const CDrawDisplay& d = *m_doc.Display();
    // Handles reach past the shape's own area by half their size, and the 2 adds a little room.
    // With a handle margin of 10 and a point size of 7 the margin is 10 / 2 + 2 = 7.
    const int margin = std::max(d.m_handleMargin, d.m_singlePointSize) / 2 + 2;
    m_doc.RedrawRect(rect, 1, margin, margin, margin, margin);
}

void CDocToolContext::RedrawNodeHandles() { m_doc.DrawNodesInViews(&m_doc.Selection()); }

void CDocToolContext::BeginNodeStep(CShapeList& targets)
{
    // Comes first, since the lists filled below belong to the new step.
    m_doc.ClearUndoKeepRedo();
    for (POSITION pos = targets.GetHeadPosition(); pos;)
        m_doc.UndoRecord().removed.AddShape(targets.GetNextShape(pos));
    for (POSITION pos = m_doc.Selection().GetHeadPosition(); pos;)
        m_doc.UndoRecord().selBefore.AddShape(m_doc.Selection().GetNextShape(pos));
    // Real copies are needed here, because CommitNodeStep deletes the current segments when it
    // stores the new ones.
    CopyShapes(m_doc.UndoRecord().editCopiesBefore, m_doc.UndoRecord().editCopies);
    CopyPoints(m_doc.UndoRecord().editPointsBefore, m_doc.UndoRecord().editPoints);
}

void CDocToolContext::AbandonNodeStep()
{
    // The first two lists only point at shapes still in the drawing, so they are emptied without
    // deleting. The other two hold copies made for this step, which are deleted with them.
    m_doc.UndoRecord().removed.RemoveAll();
    m_doc.UndoRecord().selBefore.RemoveAll();
    m_doc.UndoRecord().editCopiesBefore.DeleteAll();
    m_doc.UndoRecord().editPointsBefore.DeleteAll();
}

// A null result records nothing as added. The old shape is not recorded here: it must already be
// among the targets given to BeginNodeStep.
void CDocToolContext::ReplaceForNodeStep(CShape* old, CShape* result)
{
    if (result)
        m_doc.UndoRecord().added.AddShape(result);
    ReplaceShapeInDrawingAndList(m_doc.m_drawing, m_doc.Selection(), old, result);
}

void CDocToolContext::CommitNodeStep(CShapeList& newSegments, CDPointList& newNodes)
{
    // A refused step still has to free the new segments and nodes, so that both lists come back
    // empty on either path.
    if (m_doc.RefuseStepPastCoordinateRange()) {
        newSegments.DeleteAll();
        newNodes.DeleteAll();
        return;
    }
    m_doc.UndoRecord().editCopies.DeleteAll();
    // Segments are moved over one by one, while the nodes below are copied and their originals
    // then deleted.
    while (CShape* s = newSegments.RemoveFirstShape())
        m_doc.UndoRecord().editCopies.AddShape(s);
    CopyPoints(m_doc.UndoRecord().editPoints, newNodes);
    newNodes.DeleteAll();
    m_doc.MarkModified(TRUE);
    m_doc.DrawNodesInViews(&m_doc.Selection());
    m_doc.SetUndoAvailable(TRUE);
}

CShape* CDocToolContext::AdjustWithDialog(CShape* shape, int& code)
{
    ShapeResult result = kResultDone;
    CPropertyDialogValues values = PropertyValuesOf(m_doc);
    CShape* adjusted = shape->AdjustWithDialog(&values, nullptr, &result);
    // Taken back whatever the result code, so values changed in the dialog reach the document even
    // when no adjusted shape comes back.
    TakeBackPropertyValues(m_doc, values);
    code = result;
    return adjusted;
}

void CDocToolContext::HideDesignFrames()
{
    if (!m_doc.m_editState.designFramesShown)
        return;
    m_doc.m_editState.designFramesShown = 0;
    // The characters whose width controls were picked become the selected frames again.
    CWidthDragRequest& picked = m_doc.Tools().Get<CFontDesignTools>().WidthDrag();
    // The picked points are read here, so they may be deleted only afterwards.
    m_doc.FontDesign().Font().WidthMarkersToSelectedFrames(&picked.points);
    picked.points.DeleteAll();
    m_doc.RedrawAllViews();
}
