// The line tools: single and connected lines through the line-chain engine, and the line from
// a point at a given angle and length. Each handler is re-entered once per mouse event; its
// progress is m_step, and a step that finishes a line goes straight on to the next start.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/tools/lineids.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/layer.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// After a tool's step: a tool put back to step 0 runs its first step again; a finished tool
// ends. True when the caller's loop goes round once more.
bool RestartOrFinishStep(COrlaDoc& doc, int event)
{
    if (doc.m_step == 0 && event != kEventStartStep) {
        doc.SetToolEvent(kEventStartStep);
        return true;
    }
    if (doc.m_step == kFinishedStep) {
        if (CDocFrameLink* f = doc.Frame())
            f->EndCurrentTool(0);
    }
    return false;
}

// Picks the object a normal or tangent hangs on and keeps where it was picked, so that the tool
// dialog's Reapply can build again from it. A line has no tangent but itself: the tangent forms
// take curved objects only.
BOOL PickNormalOrTangentObject(COrlaDoc& doc, BOOL tangent, CDPoint& pickPoint)
{
    if (!doc.PickObject(doc.m_eventPoint,
                        [tangent](const CShape& s) { return !tangent || !s.IsKindOf(RUNTIME_CLASS(CLine)); }))
        return FALSE;
    doc.m_objectPick = doc.m_redrawShapes[static_cast<size_t>(doc.m_redrawCount - 1)];
    pickPoint = doc.m_eventPoint;
    doc.m_savedStep = doc.m_step;
    doc.m_restoreStep = 1;
    return TRUE;
}

// A start step runs again at once; nothing else loops, so two passes per event suffice and the
// bound only guards against a step routine that forgets to move on.
constexpr int kMaxPassesPerEvent = 8;

double Radians(double degrees) { return degrees * kAnglePi / 180.0; }

bool IsConnectedLinesTool(int tool) { return tool == kToolConnectedLines || tool == kToolConnectedLinesMenu; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Ghosts of the line engine

namespace {

void SetGhost(CEditState& e, int index, CShape* shape)
{
    e.ghosts[static_cast<size_t>(index)] = shape;
    e.ghostCount = index + 1;
    e.chosenGhost = 0;
}

CLine* GhostLine(CEditState& e)
{
    return e.ghostCount > 0 ? dynamic_cast<CLine*>(e.ghosts[0]) : nullptr;
}

// A second click on the start point would make a line with no length, which nothing can pick
// or edit afterwards; the click is refused and the tool waits in its step.
bool GhostLineHasNoLength(CEditState& e)
{
    const CLine* line = GhostLine(e);
    if (line == nullptr)
        return false;
    return std::fabs(line->End().x - line->Start().x) <= kPointTolerance &&
           std::fabs(line->End().y - line->Start().y) <= kPointTolerance;
}

} // namespace

void COrlaDoc::FollowLineRubberBand(const CDPoint& point)
{
    CLine* line = GhostLine(m_editState);
    if (line == nullptr)
        return;
    const CDPoint start = line->Start();
    switch (m_editState.rubberKind) {
    case kRubberLine:
        line->SetEndPointRecalc(point);
        break;
    case kRubberAlongFreeLine: {
        const double a = Radians(m_drawVar.m_lineAngle);
        const double along = (point.x - start.x) * std::cos(a) + (point.y - start.y) * std::sin(a);
        line->SetEndPointRecalc(CDPoint(start.x + along * std::cos(a), start.y + along * std::sin(a)));
        break;
    }
    case kRubberFixedLength: {
        const double dx = point.x - start.x;
        const double dy = point.y - start.y;
        const double d = std::hypot(dx, dy);
        if (d > kPointTolerance)
            line->SetEndPointRecalc(CDPoint(start.x + dx / d * m_editState.d1, start.y + dy / d * m_editState.d1));
        break;
    }
    case kRubberFixedLine: {
        const CDPoint end = line->End();
        line->SetPoints(point, CDPoint(point.x + end.x - start.x, point.y + end.y - start.y));
        line->Recalc();
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The line-chain engine

void COrlaDoc::OnDrawSingleLine() { RunLineTool(m_drawVar.m_pen, kChainSeparateLines, kPromptLocateEnd); }

void COrlaDoc::OnDrawConnectedLines() { RunLineTool(m_drawVar.m_pen, kChainSeparateLines, kPromptLocateNext); }

void COrlaDoc::RunLineTool(const CShapePen& pen, int chainType, int nextPrompt)
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int before = m_step;
        switch (m_step) {
        case kLineStepStart:
            if (CheckObjectLimit())
                return;   // the limit has ended the tool
            LineStart(pen, kPromptLocateStart);
            break;
        case kLineStepFirstPoint: LineFirstPoint(pen, chainType, nextPrompt); break;
        case kLineStepSecondPoint: LineSecondPoint(pen, chainType); break;
        case kLineStepContinue:
            if (chainType == kChainSeparateLines && CheckObjectLimit())
                return;
            LineContinue(pen, chainType, nextPrompt, kRubberLine);
            break;
        case kLineStepNextPoint: LineNextPoint(pen, chainType); break;
        case kLineStepNextPointFixed: LineNextPointFixed(pen, chainType); break;
        default: break;
        }
        // A start step that could not move on (a hidden layer kept hidden) waits for the next event.
        if (m_step == before && (before == kLineStepStart || before == kLineStepContinue))
            return;
        if (m_step == kLineStepStart || m_step == kLineStepContinue) {
            SetToolEvent(kEventStartStep);
            continue;
        }
        if (m_step == kFinishedStep) {
            if (CDocFrameLink* f = Frame())
                f->EndCurrentTool(0);
        }
        return;
    }
}

void COrlaDoc::LineStart(const CShapePen& pen, int prompt)
{
    EndOperation(1, 1, 1, 1, 1);
    ShowToolDialogIfWanted(0);
    m_savedStep = m_step;
    m_restoreStep = 1;
    if (IsLineLengthFree() || IsLineAngleFree()) {
        NextStep(prompt, kRubberStartPoint);
        m_lineContext = kLineContextStart;
        return;
    }
    m_lineContext = kLineContextFixed;
    m_points[0] = m_lastPoint;
    ClearGhosts();
    SetGhost(m_editState,
             0,
             new CLine(m_points[0], m_drawVar.m_lineLength, m_drawVar.m_lineAngle, &pen, &m_noBrush, CurrentLayer()));
    NextStepFrom(0, prompt, kRubberFixedLine, FALSE);
}

void COrlaDoc::LineFirstPoint(const CShapePen& pen, int chainType, int nextPrompt)
{
    switch (ToolEvent()) {
    case kEventLeftDown:
        m_points[0] = m_eventPoint;
        m_restoreStep = 0;
        m_startAttach = 0;
        m_savedStep = m_step;
        m_restoreStep = 1;
        break;
    case kEventReapply:
        break;
    case kEventCancel:
        m_step = kFinishedStep;
        return;
    default:
        return;
    }

    ClearGhosts();
    const CDPoint p0 = m_points[0];
    const int layer = CurrentLayer();
    const bool lengthFree = IsLineLengthFree();
    const bool angleFree = IsLineAngleFree();
    m_lineContext = kLineContextEnd;
    if (lengthFree && angleFree) {
        SetGhost(m_editState, 0, new CLine(p0, p0, &pen, &m_noBrush, layer));
        m_editState.radialRequest = 1;
        NextStepFrom(0, nextPrompt, kRubberLine, FALSE);
    } else if (lengthFree) {
        SetGhost(m_editState, 0, new CLine(p0, p0, &pen, &m_noBrush, layer));
        SetGhost(m_editState, 1, new CFreeLine(p0, Radians(m_drawVar.m_lineAngle), layer));
        m_editState.chosenGhost = 0;
        NextStepMarked(0, nextPrompt, kRubberAlongFreeLine);
    } else if (angleFree) {
        SetGhost(m_editState, 0, new CLine(p0, p0, &pen, &m_noBrush, layer));
        m_editState.d1 = m_drawVar.m_lineLength;
        m_editState.radialRequest = 1;
        NextStepMarked(0, nextPrompt, kRubberFixedLength);
    } else {
        SetGhost(m_editState, 0,
                 new CLine(p0, m_drawVar.m_lineLength, m_drawVar.m_lineAngle, &pen, &m_noBrush, layer));
        if (chainType == kChainSeparateLines)
            AddNewShape(m_editState.ghosts[0], 1);
        else
            BeginChainShape(chainType);
        m_step = kLineStepStart;
    }
    // The chain goes on from the end point.
    if ((IsConnectedLinesTool(m_curTool) || chainType != kChainSeparateLines) && m_step == kLineStepStart &&
        EnsureLayerVisible())
        m_step = kLineStepContinue;
}

void COrlaDoc::LineSecondPoint(const CShapePen&, int chainType)
{
    switch (ToolEvent()) {
    case kEventLeftDown:
        if (!m_editState.mayChooseGhost) {
            if (CDocFrameLink* f = Frame())
                f->Beep();
            return;
        }
        FollowLineRubberBand(m_eventPoint);
        if (GhostLineHasNoLength(m_editState)) {
            if (CDocFrameLink* f = Frame())
                f->Beep();
            return;
        }
        if (chainType == kChainSeparateLines) {
            AcceptGhost(0);
        } else {
            BeginChainShape(chainType);
            m_step = kLineStepStart;
        }
        if ((IsConnectedLinesTool(m_curTool) || chainType != kChainSeparateLines) && m_step == kLineStepStart &&
            EnsureLayerVisible())
            m_step = kLineStepContinue;
        break;
    case kEventCancel:
        m_step = kLineStepStart;   // the line is dropped and the tool starts again
        break;
    default:
        break;
    }
}

void COrlaDoc::LineContinue(const CShapePen& pen, int chainType, int nextPrompt, int rubberKind)
{
    m_restoreStep = 0;
    RefreshToolDialog();
    ClearGhosts();
    FlushRedrawList();
    m_points[0] = m_refPoint;
    SetGhost(m_editState, 0, new CLine(m_points[0], m_points[0], &pen, &m_drawVar.m_brush, CurrentLayer()));
    m_lineContext = kLineContextEnd;
    m_editState.radialRequest = 1;
    NextStepFrom(0, nextPrompt, rubberKind, FALSE);
    m_savedStep = m_step;
    m_restoreStep = 1;
    (void)chainType;
}

void COrlaDoc::LineNextPoint(const CShapePen& pen, int chainType)
{
    switch (ToolEvent()) {
    case kEventLeftDown:
        if (!m_editState.mayChooseGhost) {
            if (CDocFrameLink* f = Frame())
                f->Beep();
            return;
        }
        FollowLineRubberBand(m_eventPoint);
        if (GhostLineHasNoLength(m_editState)) {
            if (CDocFrameLink* f = Frame())
                f->Beep();
            return;
        }
        if (chainType == kChainSeparateLines)
            AddNewShape(m_editState.ghosts[0], 1);
        else
            BeginChainShape(chainType);
        m_step = kLineStepContinue;
        return;
    case kEventReapply: {
        ClearGhosts();
        FlushRedrawList();
        const CDPoint p0 = m_points[0];
        const int layer = CurrentLayer();
        const bool lengthFree = IsLineLengthFree();
        const bool angleFree = IsLineAngleFree();
        if (lengthFree && angleFree) {
            SetGhost(m_editState, 0, new CLine(p0, p0, &pen, &m_noBrush, layer));
            m_editState.radialRequest = 1;
            NextStepFrom(0, kPromptLocateEnd, kRubberLine, FALSE);
        } else if (lengthFree) {
            SetGhost(m_editState, 0, new CLine(p0, p0, &pen, &m_noBrush, layer));
            SetGhost(m_editState, 1, new CFreeLine(p0, Radians(m_drawVar.m_lineAngle), layer));
            m_editState.chosenGhost = 0;
            m_editState.radialRequest = 0;
            NextStepMarked(0, kPromptLocateEnd, kRubberAlongFreeLine);
        } else if (angleFree) {
            m_editState.d1 = m_drawVar.m_lineLength;
            SetGhost(m_editState, 0, new CLine(p0, p0, &pen, &m_noBrush, layer));
            m_editState.radialRequest = 1;
            NextStepMarked(0, kPromptLocateEnd, kRubberFixedLength);
        } else {
            SetGhost(m_editState, 0,
                     new CLine(p0, m_drawVar.m_lineLength, m_drawVar.m_lineAngle, &pen, &m_noBrush, layer));
            m_editState.radialRequest = 0;
            if (chainType == kChainSeparateLines)
                AddNewShape(m_editState.ghosts[0], 1);
            else
                BeginChainShape(chainType);
            m_step = kLineStepContinue;
        }
        return;
    }
    case kEventDoubleClick:
    case kEventCancel:
        if (EnsureLayerVisible())
            m_step = kLineStepStart;
        return;
    default:
        return;
    }
}

void COrlaDoc::LineNextPointFixed(const CShapePen& pen, int chainType)
{
    switch (ToolEvent()) {
    case kEventLeftDown:
    case kEventDoubleClick:
    case kEventCancel:
        LineNextPoint(pen, chainType);
        return;
    default:
        return;
    }
}

void COrlaDoc::BeginChainShape(int)
{
    // Polylines collect their segments in a poly-curve working shape; until that shape kind
    // exists every chain adds its segments as separate lines.
    CEditState& e = m_editState;
    if (e.chosenGhost >= 0 && e.chosenGhost < e.ghostCount)
        AddNewShape(e.ghosts[static_cast<size_t>(e.chosenGhost)], 1);
}

// ---------------------------------------------------------------------------------------------
// Point, Angle, Length

void COrlaDoc::OnDrawLinePointAngleLength()
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            if (CheckObjectLimit())
                return;
            EndOperation(1, 1, 1, 1, 1);
            ShowToolDialogIfWanted(1);
            m_savedStep = 0;
            m_restoreStep = 1;
            m_lineContext = kLineContextFixed;
            m_points[0] = m_lastPoint;
            ClearGhosts();
            SetGhost(m_editState, 0,
                     new CLine(m_points[0], m_drawVar.m_lineLength, m_drawVar.m_lineAngle, &m_drawVar.m_pen,
                               &m_noBrush, CurrentLayer()));
            NextStepFrom(0, kPromptLocateStart, kRubberFixedLine, FALSE);
            break;
        case 1:
            if (event == kEventLeftDown) {
                m_points[0] = m_eventPoint;
                m_restoreStep = 0;
                FollowLineRubberBand(m_eventPoint);
                AcceptGhost(0);
            } else if (event == kEventCancel) {
                m_step = kFinishedStep;
            }
            break;
        case 2:
            AcceptGhost(0);
            break;
        default:
            break;
        }
        if (RestartOrFinishStep(*this, event))
            continue;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Picking an object for a construction

// The object under the point within the pick aperture, nearest first, on a visible layer and of
// a kind the tool takes. A miss or a second pick of the same object beeps and picks nothing.
BOOL COrlaDoc::PickObject(const CDPoint& point, const std::function<bool(const CShape&)>& accepts)
{
    const double unitsPerPixel = m_eventDrawParams ? std::fabs(m_eventDrawParams->PixelWorldX()) : 1.0;
    const CDrawSettings* settings = m_eventDrawParams ? m_eventDrawParams->Settings() : nullptr;
    const int aperture = settings ? settings->pickAperture : kDefaultPickAperture;
    double best = aperture * unitsPerPixel;
    CShape* found = nullptr;
    for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;) {
        CShape* shape = m_drawing.m_shapes.GetNextShape(pos);
        const CLayer* layer = m_drawing.m_layers.FindById(shape->GetLayer());
        if ((layer && !layer->m_visible) || !accepts(*shape))
            continue;
        const double d = shape->DistanceTo(point, &m_intersect, 1);
        if (d <= best) {
            best = d;
            found = shape;
        }
    }
    bool repeated = false;
    for (int i = 0; found && i < m_redrawCount; ++i)
        repeated = repeated || m_redrawShapes[static_cast<size_t>(i)] == found;
    if (!found || repeated || m_redrawCount >= kMaxRedrawShapes) {
        if (CDocFrameLink* f = Frame())
            f->Beep();
        return FALSE;
    }
    m_redrawShapes[static_cast<size_t>(m_redrawCount++)] = found;
    m_redrawPending = 1;
    DrawShapeInViews(found, 1);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Angle to Line

void COrlaDoc::OnDrawLineAngleToLine()
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            if (CheckObjectLimit())
                return;
            EndOperation(1, 1, 1, 1, 1);
            ShowToolDialogIfWanted(1);
            m_linePick = nullptr;
            NextStep(kPromptLocateLineNearEnd, kRubberStartPoint);
            break;
        case 1:
            if (event == kEventLeftDown) {
                if (!PickObject(m_eventPoint, [](const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CLine)); }))
                    return;
                m_linePick = static_cast<CLine*>(m_redrawShapes[static_cast<size_t>(m_redrawCount - 1)]);
                m_points[0] = m_eventPoint;
                m_restoreStep = 1;
                m_savedStep = m_step;
                BuildLinesAtAngle();
            } else if (event == kEventReapply && m_linePick) {
                BuildLinesAtAngle();
            } else if (event == kEventCancel) {
                m_step = kFinishedStep;
            }
            break;
        case 2:
            if (event == kEventReapply && m_linePick) {
                m_step = 1;
                BuildLinesAtAngle();
            } else {
                AcceptGhost(0);
            }
            break;
        default:
            break;
        }
        if (RestartOrFinishStep(*this, event))
            continue;
        return;
    }
}

void COrlaDoc::BuildLinesAtAngle()
{
    ClearGhosts();
    CEditState& e = m_editState;
    const int layer = CurrentLayer();
    if (m_lineAngleLineDlgState.m_lengthFree) {
        // Two construction lines through the nearer end; the new line's end slides on the one
        // nearer the cursor.
        std::array<CFreeLine*, kAngledFreeLines> guides{};
        const int count = m_linePick->MakeAngledFreeLines(m_drawVar.m_angleLineAngle, m_points[0], &m_points[1],
                                                          guides.data());
        for (int i = 0; i < count && i < kAngledFreeLines; ++i)
            e.ghosts[static_cast<size_t>(i)] = guides[static_cast<size_t>(i)];
        e.ghostCount = std::clamp(count, 0, kAngledFreeLines);
        e.ghosts[static_cast<size_t>(e.ghostCount)] =
            new CLine(m_points[1], m_points[1], &m_drawVar.m_pen, &m_noBrush, layer);
        ++e.ghostCount;
        e.chosenGhost = e.ghostCount - 1;
        FlushRedrawList();
        NextStepMarked(1, kPromptLocateEnd, kRubberEndOnNearestGuide);
        return;
    }
    std::array<CLine*, kAngledLines> lines{};
    const int count = m_linePick->MakeAngledLines(m_drawVar.m_angleLineLength, m_drawVar.m_angleLineAngle, m_points[0],
                                                  m_drawVar.m_pen, m_drawVar.m_brush, lines.data());
    for (int i = 0; i < count && i < kAngledLines; ++i) {
        lines[static_cast<size_t>(i)]->SetLayer(layer, nullptr);
        e.ghosts[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
    }
    e.ghostCount = std::clamp(count, 0, kAngledLines);
    e.chosenGhost = e.ghostCount > 0 ? 0 : kNoGhost;
    FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByEnd, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Normal From Point on Line/Arc/Circle, Tangent From Point on Arc/Circle

void COrlaDoc::OnDrawLineOnObject(BOOL tangent)
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            if (CheckObjectLimit())
                return;
            EndOperation(1, 1, 1, 1, 1);
            ShowToolDialogIfWanted(0);
            m_objectPick = nullptr;
            NextStep(tangent ? kPromptLocatePointOnArc : kPromptLocatePointOnObject, kRubberStartPoint);
            break;
        case 1:
            if (event == kEventLeftDown) {
                if (!PickNormalOrTangentObject(*this, tangent, m_points[0]))
                    return;
                BuildLineOnObject(tangent);
            } else if (event == kEventReapply && m_objectPick) {
                BuildLineOnObject(tangent);
            } else if (event == kEventCancel) {
                m_step = kFinishedStep;
            }
            break;
        case 2:
            if (event == kEventReapply && m_objectPick) {
                m_step = 1;
                BuildLineOnObject(tangent);
            } else {
                AcceptGhost(0);
            }
            break;
        default:
            break;
        }
        if (RestartOrFinishStep(*this, event))
            continue;
        return;
    }
}

void COrlaDoc::BuildLineOnObject(BOOL tangent)
{
    ClearGhosts();
    CEditState& e = m_editState;
    const int layer = CurrentLayer();
    int message = 0;
    if (!IsLineLengthFree()) {
        std::array<CLine*, kMaxGhosts> lines{};
        int count = 0;
        if (tangent)
            m_objectPick->MakeTangentLineAt(m_drawVar.m_lineLength, m_points[0], m_drawVar.m_pen, m_drawVar.m_brush,
                                            lines.data(), &count, &message, &m_intersect);
        else
            m_objectPick->MakeNormalLineAt(m_drawVar.m_lineLength, m_points[0], m_drawVar.m_pen, m_drawVar.m_brush,
                                           lines.data(), &count, &message, &m_intersect);
        count = std::clamp(count, 0, kMaxGhosts);
        for (int i = 0; i < count; ++i) {
            lines[static_cast<size_t>(i)]->SetLayer(layer, nullptr);
            e.ghosts[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
        }
        e.ghostCount = count;
        e.chosenGhost = count > 0 ? 0 : kNoGhost;
        FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByEnd, message, 0);
        return;
    }
    // Without a length the line's end slides along the normal or tangent from its foot.
    CDPoint foot;
    CFreeLine* guide = nullptr;
    const BOOL made = tangent ? m_objectPick->MakeTangentAt(m_points[0], &foot, &guide, &message, &m_intersect)
                              : m_objectPick->MakeNormalAt(m_points[0], &foot, &guide, &message, &m_intersect);
    if (!made || !guide) {
        delete guide;
        if (CDocFrameLink* f = Frame()) {
            f->Beep();
            if (message)
                f->MessageBoxId(message, 0);
        }
        m_step = 0;
        return;
    }
    e.ghosts[1] = guide;
    e.ghosts[0] = new CLine(foot, foot, &m_drawVar.m_pen, &m_noBrush, layer);
    e.ghostCount = 2;
    e.chosenGhost = 0;
    FlushRedrawList();
    NextStepMarked(0, kPromptLocateEnd, kRubberAlongFreeLine);
    m_refPoint = foot;
}

// ---------------------------------------------------------------------------------------------
// Normal To Line/Arc/Circle from Point, Tangent To Arc/Circle from Point

void COrlaDoc::OnDrawLineFromPoint(BOOL tangent)
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            if (CheckObjectLimit())
                return;
            EndOperation(1, 1, 1, 1, 1);
            m_objectPick = nullptr;
            NextStep(kPromptLocatePoint, kRubberStartPoint);
            break;
        case 1:
            if (event == kEventLeftDown || event == kEventReapply) {
                if (event == kEventLeftDown)
                    m_points[0] = m_eventPoint;
                m_savedStep = m_step;
                m_restoreStep = 1;
                ClearGhosts();
                SetGhost(m_editState, 0, new CLine(m_points[0], m_points[0], &m_drawVar.m_pen, &m_noBrush, CurrentLayer()));
                NextStepFrom(0, kPromptLocateContactPoint, kRubberLine, FALSE);
            } else if (event == kEventCancel) {
                m_step = kFinishedStep;
            }
            break;
        case 2:
            if (event == kEventLeftDown) {
                if (!PickNormalOrTangentObject(*this, tangent, m_points[1]))
                    return;
                BuildLineFromPoint(tangent);
            } else if (event == kEventReapply && m_objectPick) {
                BuildLineFromPoint(tangent);
            } else if (event == kEventCancel) {
                m_step = 0;
            }
            break;
        case 3:
            AcceptGhost(0);
            break;
        default:
            break;
        }
        if (RestartOrFinishStep(*this, event))
            continue;
        return;
    }
}

void COrlaDoc::BuildLineFromPoint(BOOL tangent)
{
    ClearGhosts();
    CEditState& e = m_editState;
    CSinglePoint from(m_points[0], CurrentLayer(), 0);
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    int message = 0;
    if (tangent)
        from.MakeTangentBetweenOuter(m_objectPick, m_points[0], m_points[1], m_drawVar.m_pen, m_drawVar.m_brush,
                                     lines.data(), &count, &message);
    else
        from.MakeNormalBetween(m_objectPick, m_points[0], m_points[1], m_drawVar.m_pen, m_drawVar.m_brush, lines.data(),
                               &count, &message);
    if (count == 0 && !tangent && message == 0)
        // The point asks the object: the construction is the object's, seen from the point.
        m_objectPick->MakeNormalBetween(&from, m_points[1], m_points[0], m_drawVar.m_pen, m_drawVar.m_brush,
                                        lines.data(), &count, &message);
    count = std::clamp(count, 0, kMaxGhosts);
    for (int i = 0; i < count; ++i) {
        lines[static_cast<size_t>(i)]->SetLayer(CurrentLayer(), nullptr);
        e.ghosts[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
    }
    e.ghostCount = count;
    e.chosenGhost = count > 0 ? 0 : kNoGhost;
    FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message, 0);
}

// ---------------------------------------------------------------------------------------------
// Normal Given Angle, Length and Tangent Given Angle, Length

void COrlaDoc::OnDrawLineAtAngleOnObject(BOOL tangent)
{
    for (int pass = 0; pass < kMaxPassesPerEvent; ++pass) {
        const int event = ToolEvent();
        switch (m_step) {
        case 0:
            // The line of the given length and angle hangs on the cursor until an object is hit.
            ShowToolDialogIfWanted(1);
            m_savedStep = m_step;
            m_restoreStep = 1;
            m_objectPick = nullptr;
            m_points[0] = m_lastPoint;
            ClearGhosts();
            SetGhost(m_editState, 0,
                     new CLine(m_points[0], m_drawVar.m_lineLength, m_drawVar.m_lineAngle, &m_drawVar.m_pen, &m_noBrush,
                               CurrentLayer()));
            NextStepFrom(0, kPromptLocateContactPoint, kRubberFixedLine, FALSE);
            break;
        case 1:
            if (event == kEventLeftDown) {
                if (!PickNormalOrTangentObject(*this, tangent, m_points[0]))
                    return;
                BuildLineAtAngleOnObject(tangent);
            } else if (event == kEventReapply && m_objectPick) {
                BuildLineAtAngleOnObject(tangent);
            } else if (event == kEventCancel) {
                m_step = kFinishedStep;
            }
            break;
        case 2:
            AcceptGhost(0);
            break;
        default:
            break;
        }
        if (RestartOrFinishStep(*this, event))
            continue;
        return;
    }
}

void COrlaDoc::BuildLineAtAngleOnObject(BOOL tangent)
{
    ClearGhosts();
    CEditState& e = m_editState;
    // Of the objects that exist so far only lines take a normal of a given angle: the one at
    // right angles to them. Curved objects join with their own constructions.
    CLine* normal = nullptr;
    if (!tangent)
        if (auto* line = dynamic_cast<CLine*>(m_objectPick))
            normal = line->NormalOfLength(m_drawVar.m_lineLength, m_drawVar.m_lineAngle, m_points[0], m_drawVar.m_pen,
                                          m_drawVar.m_brush);
    if (normal) {
        normal->SetLayer(CurrentLayer(), nullptr);
        e.ghosts[0] = normal;
        e.ghostCount = 1;
        e.chosenGhost = 0;
    }
    FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, 0, 0);
}
