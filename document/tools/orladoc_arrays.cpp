// Rectangular Array and Circular Array: copies of the selected shapes moved into rows and
// columns, or round a centre, as one undoable step. The copies keep the orientation of the
// source shapes: an array moves, it never turns.
#include <algorithm>
#include <cmath>

#include "dialogs/tools/arraydlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/core/tooldialogglobals.h"
#include "document/tools/lineids.h"
#include "foundation/geomconst.h"
#include "shapes/core/drawing.h"
#include "shapes/core/transformparams.h"

namespace {

// How a list transform combines its results: one in place of each source, or copies beside them.
constexpr int kCombineReplace = 1;
constexpr int kCombineCopies = 3;

void EndTool(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->EndCurrentTool(0);
}

// An empty selection has nothing to transform: the tool ends, with a message unless it is
// being left anyway.
bool HasShapesToTransform(COrlaDoc& doc)
{
    if (doc.m_selection.HasShapes())
        return true;
    if (doc.ToolEvent() != kEventLeaveTool)
        doc.ErrorBox(kMsgNothingToTransform);
    doc.m_step = kFinishedStep;
    EndTool(doc);
    return false;
}

// The Repeat form: for copy 1 to count, the source shapes moved by the offset of that copy.
// Each copy is checked and drawn at once; when every check passes the copies join the drawing
// on top and the source shapes stay selected.
template <class OffsetOf>
void AddMovedCopies(COrlaDoc& doc, long long count, OffsetOf offsetOf)
{
    for (POSITION pos = doc.m_selection.GetHeadPosition(); pos;)
        doc.m_selBefore.AddShape(doc.m_selection.GetNextShape(pos));
    CTransformParams params(TRUE);
    CShapeList working;
    for (long long i = 1; i <= count; ++i) {
        params.ClearShapeMap();
        int code = kResultDone;
        working.MoveCopy(&doc.m_selection, offsetOf(i), &doc.m_intersect, doc.CurrentLayer(), &params,
                         kCombineCopies, &code);
        // The check sees every copy so far: a refusal takes them all back with the undo step.
        for (POSITION pos = working.GetHeadPosition(); pos;)
            doc.m_added.AddShape(working.GetNextShape(pos));
        const BOOL passed = doc.CheckTransformResult(code, TRUE);
        if (passed)
            doc.DrawListInViews(&working, 0);
        working.RemoveAll();
        if (!passed)
            return;
    }
    doc.m_drawing.AddShapes(doc.m_added);
    doc.MarkModified(TRUE);
    doc.SetUndoAvailable(TRUE);
}

} // namespace

void COrlaDoc::OnRectangularArray()
{
    if (CheckObjectLimit() || !HasShapesToTransform(*this))
        return;
    EndOperation(0, 1, 1, 1, 1);
    if (ShowToolSettingsDialog() == kToolDialogApplied) {
        ClearUndoKeepRedo();
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        // Row by row, column by column; the first cell is the source shapes themselves.
        const long long columns = std::max(m_drawVar.m_arrayColumns, 0);
        const long long rows = std::max(m_drawVar.m_arrayRows, 0);
        const double dx = m_drawVar.m_arrayDX;
        const double dy = m_drawVar.m_arrayDY;
        AddMovedCopies(*this, rows * columns - 1, [&](long long i) {
            const long long column = i % columns;
            const long long row = i / columns;
            return CDSize(static_cast<double>(column) * dx, static_cast<double>(row) * dy);
        });
        BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    }
    m_step = kFinishedStep;
    EndTool(*this);
}

void COrlaDoc::OnCircularArray()
{
    if (m_step == 0) {
        if (CheckObjectLimit() || !HasShapesToTransform(*this))
            return;
        EndOperation(0, 1, 1, 1, 1);
        ShowToolDialogIfWanted(TRUE);
        NextStep(kPromptLocateRotationCentre, kRubberStartPoint);
        return;
    }
    const int event = ToolEvent();
    if (event == kEventCancel) {
        m_step = kFinishedStep;
        EndTool(*this);
        return;
    }
    if (event != kEventLeftDown || m_step != 1)
        return;
    // The selection's centre goes round the picked centre at its own distance.
    const CDPoint centre = m_eventPoint;
    CDRect extent;
    CDPoint reference;
    if (!m_selection.GetExtent(&extent) || !extent.GetCentre(reference))
        return;
    if (centre.Equals(reference)) {
        if (CDocFrameLink* f = Frame())
            f->Beep();
        return;
    }
    m_points[0] = centre;
    const double radius = centre.Distance(reference);
    const double start = centre.AngleTo(reference);
    const double step = m_drawVar.m_circArrayAngle * kPi / 180.0;
    const auto offsetAt = [&](double t) {
        return CDSize(centre.x + radius * std::cos(t) - reference.x, centre.y + radius * std::sin(t) - reference.y);
    };
    ClearGhosts();
    ClearUndoKeepRedo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    if (m_drawVar.m_circArrayRepeat) {
        AddMovedCopies(*this, m_drawVar.m_circArrayCount,
                       [&](long long i) { return offsetAt(start + static_cast<double>(i) * step); });
    } else {
        // One copy in place of the selection, at the angle measured from the x axis.
        CTransformParams params(TRUE);
        int code = kResultDone;
        m_added.MoveCopy(&m_selection, offsetAt(step), &m_intersect, CurrentLayer(), &params, kCombineReplace,
                         &code);
        if (CheckTransformResult(code, FALSE))
            CommitReplacement(nullptr);
    }
    BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    // The tool stays armed on the new selection for another centre.
    m_step = 0;
    SetToolEvent(kEventStartStep);
    OnCircularArray();
}

void COrlaDoc::ExchangeRectArray(CRectArrayDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_arrayColumns = dlg.m_columns;
        m_drawVar.m_arrayRows = dlg.m_rows;
        m_drawVar.m_arrayDX = dlg.m_dx;
        m_drawVar.m_arrayDY = dlg.m_dy;
        return;
    }
    dlg.m_columns = m_drawVar.m_arrayColumns;
    dlg.m_rows = m_drawVar.m_arrayRows;
    dlg.m_dx = m_drawVar.m_arrayDX;
    dlg.m_dy = m_drawVar.m_arrayDY;
    dlg.Units = &m_drawSet.m_units;
}

void COrlaDoc::ExchangeCircArray(CCircArrayDlg& dlg, BOOL apply)
{
    if (apply) {
        m_drawVar.m_circArrayAngle = dlg.m_angle;
        m_drawVar.m_circArrayRepeat = dlg.m_mode;
        m_drawVar.m_circArrayCount = dlg.m_count;
        return;
    }
    dlg.m_angle = m_drawVar.m_circArrayAngle;
    dlg.m_mode = m_drawVar.m_circArrayRepeat ? CCircArrayDlg::kRepeat : CCircArrayDlg::kReplace;
    dlg.m_count = m_drawVar.m_circArrayCount;
    dlg.Units = &m_drawSet.m_units;
}
