// The Bezier curve tools: a smooth curve through points located one by one, closed, open with
// free ends, or open with its tangent directions fixed at both ends. The working curve holds the
// last fixed piece and the rubber piece to the cursor; each click moves the fixed piece over
// into the growing curve, and the finish adds that curve to the drawing.
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/curvetoolids.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

CPolyCurve* PolyGhost(const COrlaDoc& doc) { return dynamic_cast<CPolyCurve*>(doc.Ghost(0)); }

CPolyCurve* NewCurve(const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    return new CPolyCurve(pen, brush, layer);
}

// The first smooth piece of a curve, from start to end, leaving start as if it came from
// tangentFrom.
CPolyCurve* FirstPieceGhost(const CDPoint& start, const CDPoint& end, const CDPoint& tangentFrom, const CShapePen& pen,
                            const CShapeBrush& brush, int layer)
{
    CPolyCurve* ghost = NewCurve(pen, brush, layer);
    ghost->InsertNodes(start, kNodeMoveTo);
    ghost->SetSmoothCubicTo(end, tangentFrom);
    return ghost;
}

} // namespace

void COrlaDoc::SetCurveGhost(CShape* shape)
{
    m_editState.ghosts[0] = shape;
    m_editState.ghostCount = 1;
    m_editState.chosenGhost = 0;
}

void COrlaDoc::SetCurvePreview(CShape* shape)
{
    m_previews[0] = shape;
    m_previewCount = 1;
    m_previewMode = 0;
}

void COrlaDoc::BeepCurveTool()
{
    if (CDocFrameLink* f = Frame())
        f->Beep();
}

void COrlaDoc::EndCurveTool()
{
    m_step = 0;
    if (CDocFrameLink* f = Frame())
        f->EndCurrentTool(0);
}

// The step that locates a point from which the tool draws on: Cancel there ends the tool when
// nothing is drawn yet (cancelEnds) and otherwise starts the next curve.
COrlaDoc::CurveStep COrlaDoc::GateCurvePoint(int event, BOOL cancelEnds)
{
    if (event == kEventCancel) {
        if (cancelEnds)
            m_step = kFinishedStep;
        else
            RestartCurveTool();
        return CurveStep::Again;
    }
    return event == kEventLeftDown || event == kEventReapply ? CurveStep::Go : CurveStep::Return;
}

// The start point of a curve or path: Cancel ends the tool; the working shapes start afresh.
COrlaDoc::CurveStep COrlaDoc::TakeToolStartPoint(int event, int step)
{
    const CurveStep gate = GateCurvePoint(event, TRUE);
    if (gate != CurveStep::Go)
        return gate;
    if (event == kEventLeftDown)
        m_points[0] = m_eventPoint;
    m_savedStep = step;
    m_restoreStep = 1;
    ClearGhosts();
    ClearCurvePreviews();
    return CurveStep::Go;
}

// The step that grows the curve one located point at a time until a double click or Cancel asks
// for the finish (Go).
COrlaDoc::CurveStep COrlaDoc::TakeNextCurvePoint(int event, int step, const CShapePen& pen)
{
    if (event == kEventLeftDown) {
        if (TakeCurvePoint()) {
            m_savedStep = step;
            NextStepFrom(1, curvetools::kPromptNextOrFinish, curvetools::kRubberSmooth, FALSE);
            if (m_step != 0)
                m_step = step;
        }
        return CurveStep::Return;
    }
    if (event == kEventReapply) {
        ReapplyCurvePen(pen);
        return CurveStep::Return;
    }
    if (event != kEventDoubleClick && event != kEventCancel)
        return CurveStep::Return;
    if (!m_editState.ghostValid) {
        BeepCurveTool();
        return CurveStep::Return;
    }
    return CurveStep::Go;
}

void COrlaDoc::BeginCurveTool(int prompt, BOOL resetPath)
{
    if (CheckObjectLimit())
        return;
    EndOperation(TRUE, TRUE, resetPath, TRUE, TRUE);
    NextStep(prompt, curvetools::kRubberPointOnly);
}

CShapePen COrlaDoc::CurveConstructionPen() const
{
    const CShapePen& pen = m_drawVar.m_pen;
    if (Display()->m_thinGreyCursor && (!pen.IsPlain() || pen.m_width > 0.0)) {
        CShapePen grey;
        grey.Set(kPenStylePlain, 0.0, pen.m_pitch, curvetools::kGreyCursorColour, 0, 0);
        return grey;
    }
    return pen;
}

void COrlaDoc::ClearCurvePreviews()
{
    for (int i = 0; i < m_previewCount; ++i) {
        delete m_previews[static_cast<size_t>(i)];
        m_previews[static_cast<size_t>(i)] = nullptr;
    }
    m_previewCount = 0;
    m_previewMode = 0;
}

// The tool starts over with the next curve: its start step runs once without a point.
void COrlaDoc::RestartCurveTool()
{
    ClearGhosts();
    ClearCurvePreviews();
    m_step = 0;
    SetToolEvent(kEventStartStep);
}

BOOL COrlaDoc::FollowCurveTool(CDPoint& point)
{
    CEditState& e = m_editState;
    CPolyCurve* ghost = PolyGhost(*this);
    switch (e.rubberKind) {
    case curvetools::kRubberSmooth:
        e.ghostValid = ghost && ghost->AddSmoothCubicTo(point) ? 1 : 0;
        return TRUE;
    case curvetools::kRubberStartTangent:
        e.ghostValid = ghost && ghost->SetSmoothCubicTo(point, m_points[0]) ? 1 : 0;
        return TRUE;
    case curvetools::kRubberEndTangent:
        e.ghostValid = ghost && ghost->AlignEndTangent(point) ? 1 : 0;
        return TRUE;
    case curvetools::kRubberPathSegment:
        e.ghostValid = FollowPathTool(point) ? 1 : 0;
        return TRUE;
    default:
        return FALSE;
    }
}

// A click that adds a point to the growing curve: the fixed piece of the working curve moves
// over, and the working curve goes on from the new point.
BOOL COrlaDoc::TakeCurvePoint()
{
    CPolyCurve* ghost = PolyGhost(*this);
    auto* curve = dynamic_cast<CPolyCurve*>(m_previews[0]);
    if (!ghost || !curve || m_eventPoint.Equals(m_points[1]) || !m_editState.ghostValid) {
        BeepCurveTool();
        return FALSE;
    }
    m_points[1] = m_eventPoint;
    ResetViewsRubberBand();
    curve->TakeLeadingCubic(ghost, &m_intersect);
    m_previewMode = 2;
    DrawShapeInViews(curve, 1);
    RedrawShape(curve, 0);
    return TRUE;
}

// A settings change while the curve grows: the working shapes take the construction pen, and
// the rubber piece carries on the dash pattern where the curve ends.
void COrlaDoc::ReapplyCurvePen(const CShapePen& pen)
{
    CShape* curve = m_previews[0];
    CShape* ghost = Ghost(0);
    if (curve && curve->GetPen().Differs(pen)) {
        curve->SetPen(pen);
        curve->Recalc();
        RedrawShape(curve, 0);
    }
    if (ghost && ghost->GetPen().Differs(pen)) {
        ResetViewsRubberBand();
        ghost->SetPen(pen);
        if (curve)
            ghost->SetPenFlag(static_cast<BYTE>(curve->TestEndPoint(0)));
        ghost->Recalc();
    }
}

void COrlaDoc::OnDrawBezierClosed() { OnDrawBezier(TRUE); }
void COrlaDoc::OnDrawBezierOpen() { OnDrawBezier(FALSE); }

void COrlaDoc::OnDrawBezier(BOOL closed)
{
    using namespace curvetools;
    const CShapePen pen = CurveConstructionPen();
    for (;;) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            BeginCurveTool(kPromptStartPoint, TRUE);
            return;
        case 1:
            if (const CurveStep s = TakeToolStartPoint(event, 1); s != CurveStep::Go) {
                if (s == CurveStep::Return)
                    return;
                continue;
            }
            SetCurveGhost(new CLine(m_points[0], m_points[0], &pen, &m_noBrush, CurrentLayer()));
            NextStepFrom(0, kPromptNextPoint, kRubberLine, FALSE);
            return;
        case 2:
            if (const CurveStep s = GateCurvePoint(event, FALSE); s != CurveStep::Go) {
                if (s == CurveStep::Return)
                    return;
                continue;
            }
            if (event == kEventLeftDown) {
                if (m_eventPoint.Equals(m_points[0])) {
                    BeepCurveTool();
                    return;
                }
                m_points[1] = m_eventPoint;
            }
            m_savedStep = 2;
            ClearGhosts();
            ClearCurvePreviews();
            SetCurveGhost(FirstPieceGhost(m_points[0], m_points[1], m_points[0], pen, m_noBrush, CurrentLayer()));
            SetCurvePreview(NewCurve(pen, m_noBrush, CurrentLayer()));
            NextStepFrom(1, kPromptNextOrFinish, kRubberSmooth, FALSE);
            return;
        case 3:
            if (TakeNextCurvePoint(event, 3, pen) != CurveStep::Go)
                return;
            FinishBezier(closed, pen);
            break;
        case kFinishedStep:
            EndCurveTool();
            return;
        default:
            return;
        }
    }
}

void COrlaDoc::FinishBezier(BOOL closed, const CShapePen& pen)
{
    ResetViewsRubberBand();
    BeginWait(TRUE, curvetools::kPromptCalculating, 0);
    auto* curve = dynamic_cast<CPolyCurve*>(m_previews[0]);
    CPolyCurve* ghost = PolyGhost(*this);
    if (!curve || !ghost) {
        BeginWait(FALSE, 0, 0);
        RestartCurveTool();
        return;
    }
    const bool grey = pen.Differs(m_drawVar.m_pen);
    if (grey || closed)
        RedrawShape(curve, 0);
    if (closed) {
        // The last located point is joined back to the first with one more smooth piece, unless
        // the user closed the curve by locating the first point again.
        if (m_points[1].NotEquals(m_points[0])) {
            ghost->AddSmoothCubicTo(m_points[0]);
            curve->TakeLeadingCubic(ghost, &m_intersect);
        }
        curve->AppendCubicWithChordEnd(ghost);
        m_drawVar.m_pen.m_phase = 0;
        curve->SetPenAndBrush(m_drawVar.m_pen, m_drawVar.m_brush);
        curve->SmoothClosingJoin();
    } else {
        // The rubber piece to the cursor is dropped: the curve ends freely at the last point.
        curve->AppendCubicWithChordEnd(ghost);
        curve->SetPenAndBrush(m_drawVar.m_pen, m_drawVar.m_brush);
    }
    ClearGhosts();
    curve->Recalc();
    AddNewShape(curve, 1);
    ClearCurvePreviews();
    BeginWait(FALSE, 0, 0);
    RestartCurveTool();
}

void COrlaDoc::OnDrawBezierTangents()
{
    using namespace curvetools;
    const CShapePen& pen = m_drawVar.m_pen;
    const CShapeBrush& brush = m_drawVar.m_brush;
    for (;;) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            BeginCurveTool(kPromptStartTangent, TRUE);
            return;
        case 1:
            if (event == kEventCancel) {
                m_step = kFinishedStep;
                break;
            }
            if (event != kEventLeftDown)
                return;
            m_points[0] = m_eventPoint;
            NextStepFrom(0, kPromptStartPoint, kRubberPointOnly, FALSE);
            return;
        case 2:
            if (const CurveStep s = GateCurvePoint(event, FALSE); s != CurveStep::Go) {
                if (s == CurveStep::Return)
                    return;
                continue;
            }
            if (event == kEventLeftDown)
                m_points[1] = m_eventPoint;
            m_savedStep = 2;
            m_restoreStep = 1;
            ClearGhosts();
            ClearCurvePreviews();
            SetCurveGhost(FirstPieceGhost(m_points[1], m_points[1], m_points[0], pen, brush, CurrentLayer()));
            NextStepFrom(0, kPromptNextPoint, kRubberStartTangent, FALSE);
            return;
        case 3:
            if (const CurveStep s = GateCurvePoint(event, FALSE); s != CurveStep::Go) {
                if (s == CurveStep::Return)
                    return;
                continue;
            }
            if (event == kEventLeftDown) {
                // The second point may not lie on the start-tangent point, which would leave the
                // start direction undefined.
                if (m_eventPoint.Equals(m_points[0]) || !m_editState.ghostValid) {
                    BeepCurveTool();
                    return;
                }
                m_points[1] = m_eventPoint;
            }
            m_savedStep = 3;
            ClearCurvePreviews();
            SetCurvePreview(NewCurve(pen, brush, CurrentLayer()));
            if (CShape* ghost = Ghost(0); ghost && ghost->GetPen().Differs(pen)) {
                ResetViewsRubberBand();
                ghost->SetPen(pen);
                ghost->Recalc();
            }
            NextStepFrom(1, kPromptNextOrFinish, kRubberSmooth, FALSE);
            return;
        case 4:
            if (TakeNextCurvePoint(event, 4, pen) != CurveStep::Go)
                return;
            ResetViewsRubberBand();
            if (CPolyCurve* ghost = PolyGhost(*this))
                ghost->KeepLeadingCubic();
            m_previewMode = 2;
            NextStepFrom(1, kPromptEndTangent, kRubberEndTangent, FALSE);
            return;
        case 5: {
            if (const CurveStep s = GateCurvePoint(event, FALSE); s != CurveStep::Go) {
                if (s == CurveStep::Return)
                    return;
                continue;
            }
            if (event != kEventLeftDown)
                return;
            auto* curve = dynamic_cast<CPolyCurve*>(m_previews[0]);
            CPolyCurve* ghost = PolyGhost(*this);
            if (!m_editState.ghostValid || !curve || !ghost) {
                BeepCurveTool();
                return;
            }
            ResetViewsRubberBand();
            curve->TakeLeadingCubic(ghost, &m_intersect);
            ClearGhosts();
            curve->Recalc();
            AddNewShape(curve, 1);
            ClearCurvePreviews();
            RestartCurveTool();
            break;
        }
        case kFinishedStep:
            EndCurveTool();
            return;
        default:
            return;
        }
    }
}
