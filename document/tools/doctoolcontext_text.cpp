// The document's side of the services the text tools ask for: shapes on the layer picked in
// Text Entry, the drawing's values the text dialogs show, a text put in another's place, and
// the regions the boundary tools trace.
#include <new>

#include "document/core/escapablecalculation.h"
#include "document/core/orladoc.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytracer.h"
#include "document/tools/doctoolcontext.h"
#include "foundation/promptids.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/propertydialogs.h"

// Lets the text and boundary tools change the drawing through the document. ReplaceShape swaps one
// shape for another and fills the undo record itself. The boundary calls share the tracer and the
// first preview slot: TraceBoundaryIntoPreview fills the path there, AddShapeBeneathTracedBoundary
// then uses the place the tracer kept, and ForgetTracedBoundary makes the tracer drop what it
// holds.
void CDocToolContext::AddShapeOnLayer(CShape* shape, int layerId) { m_doc.AddNewShapeOnLayer(shape, 1, layerId); }

void CDocToolContext::UpdateViewsNow() { m_doc.UpdateViewsNow(); }

void CDocToolContext::DialogValues(CPropertyDialogValues& values)
{
    // The layers, line types and units are handed over as addresses of the document's own objects,
    // so the values must not be used after the document has gone.
    values.layers = &m_doc.m_drawing.m_layers;
    values.lineTypes = &m_doc.m_drawing.m_lineTypes;
    values.units = &m_doc.m_drawSet.m_units;
    values.origin = m_doc.m_drawSet.m_origin;
}

void CDocToolContext::ReplaceShape(CShape* shape, CShape* result)
{
    m_doc.ClearUndo();
    m_doc.RedrawShape(shape, 1);
    m_doc.UndoRecord().selBefore.AddShape(shape);
    m_doc.UndoRecord().removed.AddShape(shape);
    CShapeList replacement;
    replacement.AddShape(result);
    m_doc.m_drawing.ReplaceShapeByList(shape, &replacement);
    // The local list only lets go of the result, which is now in the drawing; DeleteAll here would
    // destroy it.
    replacement.RemoveAll();
    m_doc.UndoRecord().added.AddShape(result);
    m_doc.Selection().RemoveAll();
    m_doc.Selection().AddShape(result);
    // The check comes when the drawing, the undo record and the selection have already changed. If
    // it refuses the step, the redraw, the undo setting and the modified mark are all skipped.
    if (m_doc.RefuseStepPastCoordinateRange())
        return;
    m_doc.RedrawShape(result, 1);
    m_doc.SetUndoAvailable(FALSE);
    m_doc.MarkModified(TRUE);
}

bool CDocToolContext::EditsNodes() const { return m_doc.m_editState.nodeEdit != 0; }

void CDocToolContext::SetPicking(bool picking) { m_doc.SetPickFlags(picking ? 1 : 0, 0); }

bool CDocToolContext::TraceBoundaryIntoPreview(int& messageId, TraceWalk walk)
{
    messageId = 0;
    m_doc.SetPickFlags(0, 0);
    m_doc.SetPrompt(kPromptFindingBoundary);
    if (m_doc.ToolState().previewCount == 0 || !m_doc.ToolState().previews[0]) {
        m_doc.ToolState().previews[0] = new (std::nothrow) CPath(&m_doc.m_noPen, &m_doc.m_noBrush, m_doc.CurrentLayer(), kPathDrawing);
        if (!m_doc.ToolState().previews[0]) {
            messageId = kStrNoContinuousPath;
            return false;
        }
        m_doc.ToolState().previewCount = 1;
    }
    // A preview already in the slot is reused, but only if it is a path. A shape of another type
    // is left alone and the trace is refused with a message.
    auto* path = dynamic_cast<CPath*>(m_doc.ToolState().previews[0]);
    if (!path) {
        messageId = kStrNoContinuousPath;
        return false;
    }
    m_doc.ToolState().previewMode = 1;

    CTraceOptions options;
    if (walk == TraceWalk::kContour) {
        options.continueAtDeadEnds = true;
        options.startOnOpenShape = true;
    } else {
        options.keepPlace = true;
    }
    CEscapableCalculation escapable(*this);
    // Within a longer calculation (a contour from the traced path) the wait cursor is the
    // calculation's, and stays on after the trace.
    CDocFrameLink* f = m_doc.IsWaiting() ? nullptr : m_doc.Frame();
    // When a wait is already on, f is null and both cursor calls are skipped, so the cursor of the
    // outer calculation is not ended early.
    if (f)
        f->SetWaitCursor(TRUE);
    const bool found = m_doc.Tools().Get<CBoundaryTracer>().Trace(
        m_doc.m_drawing, m_doc.m_intersect, *path, m_doc.ToolState().eventPoint, options, messageId,
        [this](CShape* piece) { m_doc.DrawShapeInViews(piece, 1); });
    if (f)
        f->SetWaitCursor(FALSE);
    return found;
}

bool CDocToolContext::Picking() const { return m_doc.m_editState.chooseGhostA != 0; }

void CDocToolContext::AddShapeBeneathTracedBoundary(CShape* shape)
{
    // The place was found when the boundary was traced; the drawing may not hold it now.
    POSITION at = nullptr;
    CShapeList& shapes = m_doc.m_drawing.m_shapes;
    if (const POSITION kept = m_doc.Tools().Get<CBoundaryTracer>().InsertAt()) {
        // The kept position is only compared with those in the list and never followed, since its
        // entry may have been deleted. If it is not found, the shape is added as an ordinary new
        // one.
        for (POSITION pos = shapes.GetHeadPosition(); pos; shapes.GetNextShape(pos))
            if (pos == kept) {
                at = pos;
                break;
            }
    }
    if (at)
        m_doc.InsertNewShape(shape, at);
    else
        m_doc.AddNewShape(shape, 1);
}

void CDocToolContext::ForgetTracedBoundary() { m_doc.Tools().Get<CBoundaryTracer>().Forget(); }

int CDocToolContext::MessageBoxTitled(int messageId, int titleId, UINT type)
{
    CDocFrameLink* f = m_doc.Frame();
    // With no frame to show the box the answer is IDNO, so a caller that waits for a yes does not
    // go ahead.
    return f ? f->MessageBoxTitled(messageId, titleId, type) : IDNO;
}

void CDocToolContext::RunCommand(int commandId)
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->SendCommand(static_cast<UINT>(commandId));
}

bool CDocToolContext::SelectOwnTool(int toolId, int settingsId) { return m_doc.SelectTool(toolId, settingsId, 0) != 0; }

void CDocToolContext::CancelOperation()
{
    if (m_doc.Frame())
        m_doc.CancelOperation(1, 1, 1);
}
