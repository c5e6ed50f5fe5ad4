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

void SetGhost(CEditState& e, int index, CShape* shape)
{
    e.ghosts[static_cast<size_t>(index)] = shape;
    e.ghostCount = index + 1;
    e.chosenGhost = 0;
}

void Beep(COrlaDoc& doc)
{
    if (CDocFrameLink* f = doc.Frame())
        f->Beep();
}

CPolyCurve* PolyGhost(const COrlaDoc& doc) { return dynamic_cast<CPolyCurve*>(doc.Ghost(0)); }

CPolyCurve* NewCurve(const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    return new CPolyCurve(pen, brush, layer);
}

} // namespace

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
        Beep(*this);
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
            if (CheckObjectLimit())
                return;
            EndOperation(TRUE, TRUE, TRUE, TRUE, TRUE);
            NextStep(kPromptStartPoint, kRubberPointOnly);
            return;
        case 1:
            if (event == kEventCancel) {
                m_step = kFinishedStep;
                break;
            }
            if (event != kEventLeftDown && event != kEventReapply)
                return;
            if (event == kEventLeftDown)
                m_points[0] = m_eventPoint;
            m_savedStep = 1;
            m_restoreStep = 1;
            ClearGhosts();
            ClearCurvePreviews();
            SetGhost(m_editState, 0, new CLine(m_points[0], m_points[0], &pen, &m_noBrush, CurrentLayer()));
            NextStepFrom(0, kPromptNextPoint, kRubberLine, FALSE);
            return;
        case 2: {
            if (event == kEventCancel) {
                RestartCurveTool();
                break;
            }
            if (event != kEventLeftDown && event != kEventReapply)
                return;
            if (event == kEventLeftDown) {
                if (m_eventPoint.Equals(m_points[0])) {
                    Beep(*this);
                    return;
                }
                m_points[1] = m_eventPoint;
            }
            m_savedStep = 2;
            ClearGhosts();
            ClearCurvePreviews();
            CPolyCurve* ghost = NewCurve(pen, m_noBrush, CurrentLayer());
            ghost->InsertNodes(m_points[0], kNodeMoveTo);
            ghost->SetSmoothCubicTo(m_points[1], m_points[0]);
            SetGhost(m_editState, 0, ghost);
            m_previews[0] = NewCurve(pen, m_noBrush, CurrentLayer());
            m_previewCount = 1;
            m_previewMode = 0;
            NextStepFrom(1, kPromptNextOrFinish, kRubberSmooth, FALSE);
            return;
        }
        case 3:
            if (event == kEventLeftDown) {
                if (TakeCurvePoint()) {
                    m_savedStep = 3;
                    NextStepFrom(1, kPromptNextOrFinish, kRubberSmooth, FALSE);
                    if (m_step != 0)
                        m_step = 3;
                }
                return;
            }
            if (event == kEventReapply) {
                ReapplyCurvePen(pen);
                return;
            }
            if (event != kEventDoubleClick && event != kEventCancel)
                return;
            if (!m_editState.ghostValid) {
                Beep(*this);
                return;
            }
            FinishBezier(closed, pen);
            break;
        case kFinishedStep:
            m_step = 0;
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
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
            if (CheckObjectLimit())
                return;
            EndOperation(TRUE, TRUE, TRUE, TRUE, TRUE);
            NextStep(kPromptStartTangent, kRubberPointOnly);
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
        case 2: {
            if (event == kEventCancel) {
                RestartCurveTool();
                break;
            }
            if (event != kEventLeftDown && event != kEventReapply)
                return;
            if (event == kEventLeftDown)
                m_points[1] = m_eventPoint;
            m_savedStep = 2;
            m_restoreStep = 1;
            ClearGhosts();
            ClearCurvePreviews();
            CPolyCurve* ghost = NewCurve(pen, brush, CurrentLayer());
            ghost->InsertNodes(m_points[1], kNodeMoveTo);
            ghost->SetSmoothCubicTo(m_points[1], m_points[0]);
            SetGhost(m_editState, 0, ghost);
            NextStepFrom(0, kPromptNextPoint, kRubberStartTangent, FALSE);
            return;
        }
        case 3:
            if (event == kEventCancel) {
                RestartCurveTool();
                break;
            }
            if (event != kEventLeftDown && event != kEventReapply)
                return;
            if (event == kEventLeftDown) {
                // The second point may not lie on the start-tangent point, which would leave the
                // start direction undefined.
                if (m_eventPoint.Equals(m_points[0]) || !m_editState.ghostValid) {
                    Beep(*this);
                    return;
                }
                m_points[1] = m_eventPoint;
            }
            m_savedStep = 3;
            ClearCurvePreviews();
            m_previews[0] = NewCurve(pen, brush, CurrentLayer());
            m_previewCount = 1;
            m_previewMode = 0;
            if (CShape* ghost = Ghost(0); ghost && ghost->GetPen().Differs(pen)) {
                ResetViewsRubberBand();
                ghost->SetPen(pen);
                ghost->Recalc();
            }
            NextStepFrom(1, kPromptNextOrFinish, kRubberSmooth, FALSE);
            return;
        case 4:
            if (event == kEventLeftDown) {
                if (TakeCurvePoint()) {
                    m_savedStep = 4;
                    NextStepFrom(1, kPromptNextOrFinish, kRubberSmooth, FALSE);
                    if (m_step != 0)
                        m_step = 4;
                }
                return;
            }
            if (event == kEventReapply) {
                ReapplyCurvePen(pen);
                return;
            }
            if (event != kEventDoubleClick && event != kEventCancel)
                return;
            if (!m_editState.ghostValid) {
                Beep(*this);
                return;
            }
            ResetViewsRubberBand();
            if (CPolyCurve* ghost = PolyGhost(*this))
                ghost->KeepLeadingCubic();
            m_previewMode = 2;
            NextStepFrom(1, kPromptEndTangent, kRubberEndTangent, FALSE);
            return;
        case 5: {
            if (event == kEventCancel) {
                RestartCurveTool();
                break;
            }
            if (event != kEventLeftDown)
                return;
            auto* curve = dynamic_cast<CPolyCurve*>(m_previews[0]);
            CPolyCurve* ghost = PolyGhost(*this);
            if (!m_editState.ghostValid || !curve || !ghost) {
                Beep(*this);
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
            m_step = 0;
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
            return;
        default:
            return;
        }
    }
}
