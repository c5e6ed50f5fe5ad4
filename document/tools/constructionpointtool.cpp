/*
 * Runs the point tools as a small state machine on the document's step number: step 0 prompts,
 * step 1 takes a click, and the finished step ends the tool. The three tool methods act on the
 * document's current event and let StartOrTakeClick decide whether there is a click to use. Single
 * points reach the drawing through a ghost, rows through the document's list of added shapes.
 * After a result the methods set step 0 and a start event and call themselves once more, which
 * shows the prompt and returns.
 */
#include "document/tools/constructionpointtool.h"

#include <cmath>

#include "dialogs/tools/constructionptdlg.h"
#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/tools/constructionpointids.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/core/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shape.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"

void CConstructionPointTool::Finish()
{
    m_doc.m_step = kFinishedStep;
    if (CDocFrameLink* f = m_doc.Frame())
        f->EndCurrentTool(0);
}

// At step 0 this prepares the tool and returns false whatever the event is, so a caller that has
// just placed a point can call again without the old click being taken twice. A full drawing ends
// the tool before any prompt.
bool CConstructionPointTool::StartOrTakeClick(int dialogWhen, int prompt)
{
    COrlaDoc& d = m_doc;
    if (d.m_step == 0) {
        if (d.CheckObjectLimit()) {
            Finish();
            return false;
        }
        d.EndOperation(1, 1, 1, 1, 1);
        d.ShowToolDialogIfWanted(dialogWhen);
        d.NextStep(prompt, kRubberStartPoint);
        return false;
    }
    const int event = d.ToolEvent();
    // Cancel is tested before the step number, so it ends the tool at any step other than 0.
    if (event == kEventCancel) {
        Finish();
        return false;
    }
    return event == kEventLeftDown && d.m_step == 1;
}

void CConstructionPointTool::AcceptPoint(const CDPoint& at, int style)
{
    COrlaDoc& d = m_doc;
    d.ClearGhosts();
    CEditState& e = d.m_editState;
    // The ghost slot takes the raw pointer, so the old ghosts are cleared first. Count and choice
    // must describe slot 0 before AcceptGhost(0) turns it into a shape of the drawing.
    e.ghosts[0] = new CSinglePoint(at, d.m_drawVar.m_pen, d.m_drawVar.m_brush, d.CurrentLayer(), style);
    e.ghostCount = 1;
    e.chosenGhost = 0;
    e.mayChooseGhost = 1;
    d.AcceptGhost(0);
    // The start step shows its prompt again at once for the next point.
    d.m_step = 0;
    d.SetToolEvent(kEventStartStep);
}

void CConstructionPointTool::DrawPoint(int style)
{
    if (!StartOrTakeClick(0, kPromptLocatePoint))
        return;
    AcceptPoint(m_doc.m_eventPoint, style);
    // The step is 0 again here, so this call prompts and returns; the recursion goes one level
    // deep.
    DrawPoint(style);
}

void CConstructionPointTool::PointAtIntersection()
{
    if (!StartOrTakeClick(0, kPromptLocateIntersection))
        return;
    COrlaDoc& d = m_doc;
    CAttach attach;
    // The search box is the pick aperture of the view the click came from.
    const CDrawSettings* settings = d.m_eventDrawParams ? d.m_eventDrawParams->Settings() : nullptr;
    const double aperture = settings ? settings->pickAperture : kDefaultPickAperture;
    const double half = std::fabs(aperture * d.EventPixelSize());
    const CDPoint& at = d.m_eventPoint;
    attach.m_cursor = at;
    attach.m_reference = at;
    // The aperture counts pixels and half is in drawing units: an aperture of 8 at 0.5 units a
    // pixel gives half = 4, so a click at (10, 10) searches from 6 to 14 on both axes. The second
    // argument is the larger y.
    attach.m_box = CDRect(at.x - half, at.y + half, at.x + half, at.y - half);
    attach.m_params = d.m_intersect;
    attach.m_bestDistance = half;
    d.BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    const BOOL found = d.m_drawing.FindAttachIntersection(&attach, &d.m_added);
    // The crossing is copied out before ClearResult, and it is used only when found is set.
    const CDPoint crossing = attach.m_best;
    attach.ClearResult();
    d.BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    if (found) {
        AcceptPoint(crossing, kPointStyleConstruction);
    } else {
        if (CDocFrameLink* f = d.Frame())
            f->Beep();
        d.m_step = 0;
        d.SetToolEvent(kEventStartStep);
    }
    PointAtIntersection();
}

CShape* CConstructionPointTool::LocateFor(PointRowKind kind)
{
    COrlaDoc& d = m_doc;
    int found = 0;
    // This call also counts the shapes under the click; the around case then asks for them by
    // index, 0 to found - 1.
    CShape* first = d.LocateShape(d.m_eventPoint, 0, &found);
    if (kind != PointRowKind::kAround)
        return first;
    // Only a shape with a centre and a radius is taken; of several under the click, the
    // topmost such one.
    for (int i = 0; i < found; ++i) {
        CShape* shape = d.LocateShape(d.m_eventPoint, i, nullptr);
        double radius = 0.0;
        if (shape && shape->GetRadius(&radius))
            return shape;
    }
    return nullptr;
}

void CConstructionPointTool::PointRow(PointRowKind kind)
{
    if (!StartOrTakeClick(1, kind == PointRowKind::kAround ? static_cast<int>(kPromptLocateArcOrCircle)
                                                                 : static_cast<int>(kPromptLocateObject)))
        return;
    COrlaDoc& d = m_doc;
    CShape* shape = LocateFor(kind);
    if (!shape) {
        if (CDocFrameLink* f = d.Frame())
            f->Beep();
        // The step stays 1, so after a miss the tool simply waits for another click.
        return;
    }
    const CDrawVar& v = d.m_drawVar;
    CToolRequest request;
    request.m_shape = shape;
    request.m_pick = d.m_eventPoint;
    request.m_distance = v.m_ptDistDistance;
    request.m_count = kind == PointRowKind::kAround ? v.m_ptAngCount : v.m_ptDistCount;
    request.m_angle = v.m_ptAngAngle;
    request.m_divisions = v.m_ptDivCount;
    // Values that came from a file rather than the dialog are held to the same limits: the
    // tool never runs with a count that adds nothing or more than any drawing could use.
    const bool valid = kind == PointRowKind::kDividing ? IsConstructionDivisionCount(request.m_divisions)
                                                       : IsConstructionPointCount(request.m_count) &&
                                                             std::isfinite(request.m_angle);
    // Tested before ClearUndo, so refused values leave the previous undo step in place.
    if (!valid) {
        d.ErrorBox(IDS_INVALID_VALUE);
        return;
    }
    d.BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    d.ClearUndo();
    int status = 0;
    switch (kind) {
    case PointRowKind::kAround:
        shape->MarkAnglesAround(&request, &d.m_added, &d.m_intersect, &status, d.CurrentLayer());
        break;
    case PointRowKind::kAlong:
        shape->MarkDistancesAlong(&request, &d.m_added, &d.m_intersect, &status, d.CurrentLayer());
        break;
    case PointRowKind::kDividing:
        shape->DivideObject(&request, &d.m_added, &d.m_intersect, &status, d.CurrentLayer());
        break;
    }
    d.ReportTransformResult(status);
    // The object may add nothing. ClearUndo has already dropped the old step, so undo is offered
    // again only when there are new shapes to take back.
    if (d.m_added.HasShapes()) {
        d.DrawListInViews(&d.m_added, 0);
        d.m_drawing.AddShapes(d.m_added);
        d.SetUndoAvailable(TRUE);
    }
    d.BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
    d.m_step = 0;
    d.SetToolEvent(kEventStartStep);
    PointRow(kind);
}
