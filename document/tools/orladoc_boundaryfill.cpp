// Boundary Fill: the user clicks inside a region near one of its edges, then near the edges of
// any islands inside it, and the traced outline becomes a filled path; a hatch may also have its
// origin located first.
#include <array>
#include <new>

#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/makepcbconst.h"
#include "dialogs/fills/flseldlg.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytools.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/compound/path.h"
#include "shapes/core/transformparams.h"

namespace {

// Drives the fill from one event to the next through m_step, with the outline kept in
// m_previews[0] between clicks. OnBoundaryFill handles the events and passes boundary and island
// clicks to TraceFillRegion, which traces through TraceIntoPreview, asks about islands and then
// waits for a click, asks for the hatch origin or finishes. FinishBoundaryFill turns the preview
// into a drawing shape with the pen and fill of the routine in the display settings. It sets the
// step back to the start, so the loop at once asks for the next region until the user cancels.
enum BoundaryFillStep : int {
    kFillStepStart = 0,
    kFillStepBoundary = 1,
    kFillStepIslands = 2,
    kFillStepOrigin = 3,
    kFillStepEnd = 10,
    kFillStepAbandon = 11,
};

// The fill routine options of the display settings.
enum BoundaryFillRoutine : int {
    // FinishBoundaryFill also treats a value outside this list as this routine.
    kRoutineOwnPenAndFill = 0,
    kRoutineOwnFillNoOutline = 1,
    kRoutineCurrentFill = 2,
};

// Traces the region at the click and asks the question about islands; true when the tool now
// waits for a click (an island, or the hatch origin).
bool TraceFillRegion(COrlaDoc& doc, int question, bool originMayBeAsked)
{
    int message = 0;
    if (!doc.TraceIntoPreview(&message)) {
        doc.ReportTraceFailure(message);
        // A failed trace drops the whole fill, islands included, and starts again with a new
        // region.
        doc.m_step = kFillStepStart;
        return false;
    }
    doc.SetPrompt(IDS_EMPTY_PROMPT);
    CDocFrameLink* f = doc.Frame();
    const int answer =
        f ? f->MessageBoxTitled(question, IDS_PROMPT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION) : IDNO;
    if (answer == IDYES) {
        doc.SetPickFlags(1, 0);
        doc.SetPrompt(kPromptLocateIslandEdge);
        doc.m_step = kFillStepIslands;
        return true;
    }
    // Neither Yes nor No means the question was cancelled: nothing is added to the drawing and the
    // tool starts over.
    if (answer != IDNO) {
        doc.m_step = kFillStepStart;
        return false;
    }
    // All three conditions must hold before the origin is asked for; otherwise the fill is
    // finished at once, without another click.
    if (originMayBeAsked && doc.BoundaryFillBrush().IsHatch() && doc.m_drawVar.m_bfillLocateOrigin) {
        doc.AskForHatchOrigin();
        return true;
    }
    doc.FinishBoundaryFill();
    return false;
}

} // namespace

// True means the caller must not go on with the click as it stands. m_step tells the two cases
// apart: after OK the fill style command has been sent and the step is unchanged, otherwise the
// step is kFillStepAbandon and the tool is to end. The other routines bring their own fill and are
// not checked.
bool COrlaDoc::BoundaryFillLacksFill()
{
    if (Display()->m_boundaryFillRoutine != kRoutineCurrentFill || !m_drawVar.m_brush.IsEmpty())
        return false;
    CDocFrameLink* f = Frame();
    if (f) {
        f->Beep();
        if (f->MessageBoxTitled(kStrNoFillSelected, IDS_PROMPT_CANNOT_PROCEED, MB_OK | MB_ICONEXCLAMATION) == IDOK) {
            f->SendCommand(static_cast<UINT>(cmdstate::kFillStyle));
            return true;
        }
    }
    m_step = kFillStepAbandon;
    return true;
}

// Traces around m_eventPoint into the preview path, making the path on the first click and reusing
// it for islands. It also records in m_boundaryInsertAt the list position that FinishBoundaryFill
// may insert at. When the path cannot be allocated, the message is set here, as no trace runs to
// set it.
BOOL COrlaDoc::TraceIntoPreview(int* messageId)
{
    SetPickFlags(0, 0);
    SetPrompt(kPromptFindingBoundary);
    if (m_previewCount == 0 || !m_previews[0]) {
        m_previews[0] = new (std::nothrow) CPath(&m_noPen, &m_noBrush, CurrentLayer(), kPathDrawing);
        if (!m_previews[0]) {
            *messageId = kStrNoContinuousPath;
            return FALSE;
        }
        m_previewCount = 1;
    }
    m_previewMode = 1;
    return TraceBoundary(static_cast<CPath*>(m_previews[0]), m_eventPoint, messageId, TRUE, FALSE, FALSE,
                         &m_boundaryInsertAt);
}

void COrlaDoc::ReportTraceFailure(int messageId) { CBoundaryTools::ReportTraceFailure(ContextOf(*this), messageId); }

// The result is a reference to the stored setting, so SetFillOrigin on it changes the very brush
// that FinishBoundaryFill applies later.
CShapeBrush& COrlaDoc::BoundaryFillBrush()
{
    // The origin is located for the fill the new shape takes, which the routine option decides.
    return Display()->m_boundaryFillRoutine == kRoutineCurrentFill ? m_drawVar.m_brush : m_drawVar.m_bfillBrush;
}

// The traced preview stays in place while the user locates the origin; the fill is made by the
// click that follows.
void COrlaDoc::AskForHatchOrigin()
{
    m_points[0] = m_refPoint;
    NextStepFrom(0, kPromptLocateHatchOrigin, kRubberStartPoint, FALSE);
    m_savedStep = m_step;
    m_restoreStep = 1;
}

void COrlaDoc::OnBoundaryFill()
{
    if (m_curTool != kToolBoundaryFill && !SelectTool(kToolBoundaryFill, kSettingsBoundaryFill, 0))
        return;
    CDocFrameLink* f = Frame();
    const int routine = Display()->m_boundaryFillRoutine;
    int event = ToolEvent();
    for (;;) {
        switch (m_step) {
        case kFillStepStart:
            if (CheckObjectLimit()) {
                m_step = kFillStepEnd;
                break;
            }
            EndOperation(1, 1, 1, 1, 1);
            // A position left from the fill before must not decide where this one goes.
            m_boundaryInsertAt = nullptr;
            // The routines with their own fill offer their settings, while the current fill is
            // checked for being empty. If the user answered OK to that check, the step is still
            // the start step and the prompt for an edge follows.
            if (routine != kRoutineCurrentFill)
                ShowToolDialogIfWanted(1);
            else if (BoundaryFillLacksFill() && m_step == kFillStepAbandon)
                break;
            SetPickFlags(1, 0);
            NextStep(kPromptLocateFillEdge, kRubberStartPoint);
            return;
        case kFillStepBoundary:
            if (event == kEventCancel) {
                m_step = kFillStepEnd;
                break;
            }
            if (event != kEventLeftDown)
                return;
            // After OK in the message box the step is still kFillStepBoundary, but the loop
            // replaces the event with kEventStartStep. The next pass therefore returns without
            // tracing, and the user has to click again once a fill is chosen.
            if (BoundaryFillLacksFill())
                break;
            if (TraceFillRegion(*this, kStrAnyIslands, routine == kRoutineOwnPenAndFill))
                return;
            break;
        case kFillStepIslands:
            if (event == kEventCancel) {
                m_step = kFillStepStart;
                break;
            }
            // Once the settings no longer ask for an origin, reapplying them finishes the fill
            // with what has been traced so far.
            if (event == kEventReapply) {
                if (!m_drawVar.m_bfillLocateOrigin)
                    FinishBoundaryFill();
                else
                    return;
                break;
            }
            if (event != kEventLeftDown)
                return;
            // An origin click can arrive in this step too, and chooseGhostA tells it from a click
            // on an island.
            if (!m_editState.chooseGhostA) {
                // The click after the islands is the hatch origin.
                BoundaryFillBrush().SetFillOrigin(m_eventPoint);
                FinishBoundaryFill();
                break;
            }
            if (TraceFillRegion(*this, kStrAnyMoreIslands, true))
                return;
            break;
        case kFillStepOrigin:
            if (event == kEventCancel) {
                m_step = kFillStepStart;
                break;
            }
            if (event == kEventReapply && !m_drawVar.m_bfillLocateOrigin) {
                FinishBoundaryFill();
                break;
            }
            if (event != kEventLeftDown)
                return;
            BoundaryFillBrush().SetFillOrigin(m_eventPoint);
            FinishBoundaryFill();
            break;
        default:
            return;
        }
        // Both ways out reset the step first, so that the tool begins afresh when it is next used;
        // abandoning also cancels the operation.
        if (m_step == kFillStepEnd || m_step == kFillStepAbandon) {
            const bool abandon = m_step == kFillStepAbandon;
            m_step = kFillStepStart;
            if (f) {
                if (abandon)
                    CancelOperation(1, 1, 1);
                f->EndCurrentTool(0);
            }
            return;
        }
        event = kEventStartStep;
    }
}

// Ownership of the preview passes to the drawing here, and the preview slot is emptied without a
// delete. With no path in the slot only the step is reset.
void COrlaDoc::FinishBoundaryFill()
{
    auto* fill = dynamic_cast<CPath*>(m_previewCount > 0 ? m_previews[0] : nullptr);
    m_step = kFillStepStart;
    if (!fill)
        return;
    CTransformParams params;
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    CShape* shape = fill;
    // When a replacement is made, the traced path is deleted and the slot must point to the new
    // shape at once, or it would keep a dangling pointer.
    if (CShape* rebuilt = fill->MakeReplacement(CurrentLayer(), &params)) {
        delete fill;
        shape = rebuilt;
        m_previews[0] = rebuilt;
    }
    DrawShapeInViews(shape, 1);
    m_previewMode = 0;
    switch (Display()->m_boundaryFillRoutine) {
    case kRoutineOwnFillNoOutline: shape->SetPenAndBrush(m_noPen, m_drawVar.m_bfillBrush); break;
    case kRoutineCurrentFill: shape->SetPenAndBrush(m_noPen, m_drawVar.m_brush); break;
    default: shape->SetPenAndBrush(m_drawVar.m_bfillPen, m_drawVar.m_bfillBrush); break;
    }
    shape->Recalc();
    SetPrompt(kPromptDrawingWait);
    // The insertion place was found before the fill was made; the drawing may not hold it now.
    POSITION at = nullptr;
    // The stored position is only compared with those now in the list and never followed, since
    // its shape may have been removed in the meantime. If it is not found, the shape goes in
    // through AddNewShape.
    if (m_drawVar.m_bfillPen.IsNone() && m_boundaryInsertAt) {
        for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos; m_drawing.m_shapes.GetNextShape(pos))
            if (pos == m_boundaryInsertAt) {
                at = pos;
                break;
            }
    }
    if (at) {
        // The slot is emptied before the insertion, so the shape is no longer held as a preview
        // when it enters the drawing.
        m_previews[0] = nullptr;
        m_previewCount = 0;
        m_previewMode = 0;
        InsertNewShape(shape, at);
    } else {
        AddNewShape(shape, 1);
    }
    m_previews[0] = nullptr;
    m_previewCount = 0;
    m_boundaryInsertAt = nullptr;
    BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
}

// With apply set, the dialog's values go into the drawing settings; without it, the settings fill
// the dialog. A new setting has to be added to both halves, or it is lost in one direction.
void COrlaDoc::ExchangeBoundaryFill(CFlSelDlg& dlg, BOOL apply)
{
    CDrawVar& v = m_drawVar;
    // The order has to match dlg.KindFills, because the two are paired by index: entry 1 is the
    // hatch brush in both.
    std::array<CShapeBrush*, 5> kinds{&v.m_bfillSolidBrush, &v.m_bfillHatchBrush, &v.m_bfillGradBrush,
                                      &v.m_bfillTextureBrush, &v.m_bfillPatternBrush};
    if (apply) {
        v.m_bfillPen = dlg.Pen;
        v.m_bfillThickWidth = dlg.DefaultLineWidth;
        v.m_bfillBrush = dlg.Fill;
        for (size_t i = 0; i < kinds.size(); ++i)
            *kinds[i] = dlg.KindFills[i];
        v.m_bfillDlgWidth = dlg.DefaultPenWidth;
        v.m_bfillLocateOrigin = dlg.LocateHatchOrigin;
        return;
    }
    dlg.Pen = v.m_bfillPen;
    dlg.DefaultLineWidth = v.m_bfillThickWidth;
    dlg.Fill = v.m_bfillBrush;
    for (size_t i = 0; i < kinds.size(); ++i)
        dlg.KindFills[i] = *kinds[i];
    dlg.DefaultPenWidth = v.m_bfillDlgWidth;
    dlg.LocateHatchOrigin = v.m_bfillLocateOrigin;
    // The line types and the routine are handed to the dialog for its use and are not read back on
    // apply.
    dlg.LineTypes = &m_drawing.m_lineTypes;
    dlg.FillStyleSetting = Display()->m_boundaryFillRoutine;
}
