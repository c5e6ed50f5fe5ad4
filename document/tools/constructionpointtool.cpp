#include "document/tools/constructionpointtool.h"

#include "dialogs/tools/constructionptdlg.h"
#include "document/core/doclinks.h"
#include "document/core/orladoc.h"
#include "document/tools/constructionpointids.h"
#include "document/tools/lineids.h"
#include "foundation/promptids.h"
#include "shapes/core/shape.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"

void CConstructionPointTool::Finish()
{
    m_doc.m_step = kFinishedStep;
    if (CDocFrameLink* f = m_doc.Frame())
        f->EndCurrentTool(0);
}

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
    if (event == kEventCancel) {
        Finish();
        return false;
    }
    return event == kEventLeftDown && d.m_step == 1;
}

void CConstructionPointTool::DrawPoint(int style)
{
    if (!StartOrTakeClick(0, kPromptLocatePoint))
        return;
    COrlaDoc& d = m_doc;
    d.ClearGhosts();
    CEditState& e = d.m_editState;
    e.ghosts[0] = new CSinglePoint(d.m_eventPoint, d.m_drawVar.m_pen, d.m_drawVar.m_brush, d.CurrentLayer(), style);
    e.ghostCount = 1;
    e.chosenGhost = 0;
    e.mayChooseGhost = 1;
    d.AcceptGhost(0);
    // The start step shows its prompt again at once for the next point.
    d.m_step = 0;
    d.SetToolEvent(kEventStartStep);
    DrawPoint(style);
}

void CConstructionPointTool::PointRow(PointRowKind kind)
{
    if (!StartOrTakeClick(1, kPromptLocateObject))
        return;
    COrlaDoc& d = m_doc;
    int found = 0;
    CShape* shape = d.LocateShape(d.m_eventPoint, 0, &found);
    if (!shape) {
        if (CDocFrameLink* f = d.Frame())
            f->Beep();
        return;
    }
    const CDrawVar& v = d.m_drawVar;
    CToolRequest request;
    request.m_shape = shape;
    request.m_pick = d.m_eventPoint;
    request.m_distance = v.m_ptDistDistance;
    request.m_count = v.m_ptDistCount;
    request.m_divisions = v.m_ptDivCount;
    // Values that came from a file rather than the dialog are held to the same limits: the
    // tool never runs with a count that adds nothing or more than any drawing could use.
    const bool valid = kind == PointRowKind::kAlong ? IsConstructionPointCount(request.m_count)
                                                    : IsConstructionDivisionCount(request.m_divisions);
    if (!valid) {
        d.ErrorBox(IDS_INVALID_VALUE);
        return;
    }
    d.BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    d.ClearUndo();
    int status = 0;
    if (kind == PointRowKind::kAlong)
        shape->MarkDistancesAlong(&request, &d.m_added, &d.m_intersect, &status, d.CurrentLayer());
    else
        shape->DivideObject(&request, &d.m_added, &d.m_intersect, &status, d.CurrentLayer());
    d.ReportTransformResult(status);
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
