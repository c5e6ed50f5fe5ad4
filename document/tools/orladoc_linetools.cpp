// The line tools: single and connected lines through the line-chain engine, and the line from
// a point at a given angle and length. Each handler is re-entered once per mouse event; its
// progress is m_step, and a step that finishes a line goes straight on to the next start.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <new>
#include <span>
#include <utility>

#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "shapes/curves/polycurve.h"
#include "document/tools/lineids.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/dimensiontools.h"   // the dimension leader
#include "document/tools/pointtool.h"
#include "document/tools/shapetoolids.h"   // shape tools
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/layer.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "shapes/arcs/arc.h"      // arc and circle tools
#include "shapes/arcs/circle.h"   // arc and circle tools
#include "dimensions/dim.h"   // the dimension leader
#include "shapes/compound/path.h"     // the linear track
#include "shapes/compound/pathconst.h"
#include "shapes/curves/polycurveconst.h"

namespace {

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

// The step that picks the object a normal or tangent hangs on and builds the lines from it.
CToolStep PickObjectStep(COrlaDoc& doc, int step, BOOL tangent, CDPoint& pickPoint, std::function<void()> build,
                         int cancelStep = kFinishedStep)
{
    return TakeStep(ContextOf(doc), step,
                    {.take = [&doc, tangent, &pickPoint] { return PickNormalOrTangentObject(doc, tangent, pickPoint); },
                     .build = std::move(build),
                     .canRebuild = [&doc] { return doc.m_objectPick != nullptr; },
                     .cancelStep = cancelStep});
}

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

// Constructed lines become the ghosts on the current layer, the first of them chosen; a
// construction may report more lines than it has room for.
void TakeLinesAsGhosts(COrlaDoc& doc, std::span<CLine* const> lines, int count)
{
    CEditState& e = doc.m_editState;
    count = std::clamp(count, 0, static_cast<int>(lines.size()));
    for (int i = 0; i < count; ++i) {
        lines[static_cast<size_t>(i)]->SetLayer(doc.CurrentLayer(), nullptr);
        e.ghosts[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
    }
    e.ghostCount = count;
    e.chosenGhost = count > 0 ? 0 : kNoGhost;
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

namespace {

// The line of the given length and angle hangs on the cursor from the last point until a click
// places it.
void HangFixedLine(COrlaDoc& doc, const CShapePen& pen, int prompt)
{
    doc.m_points[0] = doc.m_lastPoint;
    doc.ClearGhosts();
    SetGhost(doc.m_editState,
             0,
             new CLine(doc.m_points[0], doc.m_drawVar.m_lineLength, doc.m_drawVar.m_lineAngle, &pen, &doc.m_noBrush,
                       doc.CurrentLayer()));
    doc.NextStepFrom(0, prompt, kRubberFixedLine, FALSE);
}

// The ghosts a line's end is placed with from m_points[0], as the free length and angle of the
// line settings leave it; a line with both given is complete at once and the tool moves to
// completedStep. A reapplied end forgets the radial request of the ghost it replaces.
void ShowLineFromFirstPoint(COrlaDoc& doc, const CShapePen& pen, int chainType, int prompt, int completedStep,
                            bool forgetRadial)
{
    CEditState& e = doc.m_editState;
    const CDPoint p0 = doc.m_points[0];
    const int layer = doc.CurrentLayer();
    const bool lengthFree = doc.IsLineLengthFree();
    const bool angleFree = doc.IsLineAngleFree();
    if (forgetRadial && !angleFree)
        e.radialRequest = 0;
    if (lengthFree && angleFree) {
        SetGhost(e, 0, new CLine(p0, p0, &pen, &doc.m_noBrush, layer));
        e.radialRequest = 1;
        doc.NextStepFrom(0, prompt, kRubberLine, FALSE);
    } else if (lengthFree) {
        SetGhost(e, 0, new CLine(p0, p0, &pen, &doc.m_noBrush, layer));
        SetGhost(e, 1, new CFreeLine(p0, Radians(doc.m_drawVar.m_lineAngle), layer));
        e.chosenGhost = 0;
        doc.NextStepMarked(0, prompt, kRubberAlongFreeLine);
    } else if (angleFree) {
        SetGhost(e, 0, new CLine(p0, p0, &pen, &doc.m_noBrush, layer));
        e.d1 = doc.m_drawVar.m_lineLength;
        e.radialRequest = 1;
        doc.NextStepMarked(0, prompt, kRubberFixedLength);
    } else {
        SetGhost(e, 0, new CLine(p0, doc.m_drawVar.m_lineLength, doc.m_drawVar.m_lineAngle, &pen, &doc.m_noBrush, layer));
        if (chainType == kChainSeparateLines)
            doc.AddNewShape(e.ghosts[0], 1);
        else
            doc.BeginChainShape(chainType);
        doc.m_step = completedStep;
    }
}

// The click that places a line's end. A click the ghost cannot take beeps and the tool waits.
bool TakeLineEnd(COrlaDoc& doc)
{
    const auto refuse = [&doc] {
        if (CDocFrameLink* f = doc.Frame())
            f->Beep();
        return false;
    };
    if (!doc.m_editState.mayChooseGhost)
        return refuse();
    doc.FollowLineRubberBand(doc.m_eventPoint);
    if (GhostLineHasNoLength(doc.m_editState))
        return refuse();
    return true;
}

// The connected lines and the polylines go on from the end just placed.
void ContinueChainFromEnd(COrlaDoc& doc, int chainType)
{
    if ((IsConnectedLinesTool(doc.m_curTool) || chainType != kChainSeparateLines) && doc.m_step == kLineStepStart &&
        doc.EnsureLayerVisible())
        doc.m_step = kLineStepContinue;
}

} // namespace

void COrlaDoc::OnDrawSingleLine() { RunLineTool(m_drawVar.m_pen, kChainSeparateLines, kPromptLocateEnd); }

void COrlaDoc::OnDrawConnectedLines() { RunLineTool(m_drawVar.m_pen, kChainSeparateLines, kPromptLocateNext); }

// The track width dialog sets the pen's width too, so the chain is drawn at the track width.
void COrlaDoc::OnDrawLinearTrack() { RunLineTool(m_drawVar.m_pen, kChainTrack, kPromptLocateNext); }

void COrlaDoc::RunLineTool(const CShapePen& pen, int chainType, int nextPrompt)
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), kLineStepStart,
                             {.dialog = 0, .reappliesHere = true, .show = [&] { LineStart(pen, kPromptLocateStart); }}),
                   {kLineStepFirstPoint, false, false, [&](int) { LineFirstPoint(pen, chainType, nextPrompt); }},
                   {kLineStepSecondPoint, false, false, [&](int) { LineSecondPoint(pen, chainType); }},
                   // A chain's next line belongs to the shape already counted.
                   {kLineStepContinue, true, chainType == kChainSeparateLines,
                    [&](int) { LineContinue(pen, chainType, nextPrompt, kRubberLine); }},
                   {kLineStepNextPoint, false, false, [&](int) { LineNextPoint(pen, chainType); }},
                   {kLineStepNextPointFixed, false, false, [&](int) { LineNextPointFixed(pen, chainType); }},
               })
        .Run();
}

// The start step's own part, after the previous operation has ended.
void COrlaDoc::LineStart(const CShapePen& pen, int prompt)
{
    if (IsLineLengthFree() || IsLineAngleFree()) {
        NextStep(prompt, kRubberStartPoint);
        m_lineContext = kLineContextStart;
        return;
    }
    m_lineContext = kLineContextFixed;
    HangFixedLine(*this, pen, prompt);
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
    m_lineContext = kLineContextEnd;
    ShowLineFromFirstPoint(*this, pen, chainType, nextPrompt, kLineStepStart, false);
    ContinueChainFromEnd(*this, chainType);
}

void COrlaDoc::LineSecondPoint(const CShapePen&, int chainType)
{
    switch (ToolEvent()) {
    case kEventLeftDown:
        if (!TakeLineEnd(*this))
            return;
        if (chainType == kChainSeparateLines) {
            AcceptGhost(0);
        } else {
            BeginChainShape(chainType);
            m_step = kLineStepStart;
        }
        ContinueChainFromEnd(*this, chainType);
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
        if (!TakeLineEnd(*this))
            return;
        if (chainType == kChainSeparateLines)
            AddNewShape(m_editState.ghosts[0], 1);
        else
            BeginChainShape(chainType);
        m_step = kLineStepContinue;
        return;
    case kEventReapply:
        ClearGhosts();
        FlushRedrawList();
        // A leader takes the dimension settings just applied.
        if (auto* leader = dynamic_cast<CDim*>(ChainWorkingShape()); leader && chainType == kChainLeader) {
            TakeToolDimSettings(*leader, m_drawVar);
            leader->Recalc();
            if (m_previewMode == 2)
                RedrawShape(leader, 0);
        }
        // A new width from the settings dialog applies to the whole chain, not only to what
        // is drawn from here on.
        if (CShape* working = ChainWorkingShape(); working && working->GetPen().Differs(pen)) {
            working->SetPen(pen);
            working->Recalc();
            if (m_previewMode == 2)
                RedrawShape(working, 0);
        }
        ShowLineFromFirstPoint(*this, pen, chainType, kPromptLocateEnd, kLineStepContinue, true);
        return;
    case kEventDoubleClick:
    case kEventCancel:
        if (!EnsureLayerVisible())
            return;
        if (chainType == kChainLeader) {
            // The leader tool asks for the text and adds the leader.
            m_step = ChainWorkingShape() ? kLineStepLeaderDone : kLineStepStart;
            return;
        }
        if (chainType != kChainSeparateLines)
            FinishChainShape(pen);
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

void COrlaDoc::BeginChainShape(int chainType)
{
    // >>> shape tools: the first side of a triangle, parallelogram or rectangle at any angle >>>
    if (chainType == kChainFirstSide) {
        BeginFirstSide();
        return;
    }
    // <<< end of the shape tools <<<
    CEditState& e = m_editState;
    const bool chosen = e.chosenGhost >= 0 && e.chosenGhost < e.ghostCount;
    CShape* ghost = chosen ? e.ghosts[static_cast<size_t>(e.chosenGhost)] : nullptr;
    if (chainType != kChainTrack && chainType != kChainLeader) {
        // Polylines collect their segments in a poly-curve working shape; until that shape
        // kind exists they add their segments as separate lines.
        if (ghost)
            AddNewShape(ghost, 1);
        return;
    }
    CDPoint start, end;
    if (!ghost || !ghost->GetStartPoint(&start) || !ghost->GetEndPoint(&end))
        return;
    e.rubberKind = kRubberNone;
    ResetViewsRubberBand();
    FlushRedrawList();
    if (!EnsureLayerVisible())
        return;
    CShape* working = ChainWorkingShape();
    if (!working) {
        if (chainType == kChainLeader)
            working = NewLeader(m_drawVar, m_noBrush, CurrentLayer());
        else
            working = new (std::nothrow) CPath(&m_drawVar.m_pen, &m_noBrush, CurrentLayer(), kPathTrack);
        if (!working)
            return;
        m_previews[0] = working;
        m_previewCount = 1;
        m_previewMode = 0;
        working->InsertNodes(start, kNodeMoveTo);
    }
    working->InsertNodes(end, kNodeLineTo);
    working->SetLayer(CurrentLayer(), nullptr);
    working->Recalc();
    RedrawShape(working, 0);
    m_previewMode = 2;
    ClearGhosts();
    m_refPoint = end;
}

CShape* COrlaDoc::ChainWorkingShape() const { return m_previewCount == 1 ? m_previews[0] : nullptr; }

// The chain enters the drawing as one shape with the tool's pen; a chain that never got a
// segment leaves only its start point behind, which is not worth keeping.
void COrlaDoc::FinishChainShape(const CShapePen& pen)
{
    CShape* working = ChainWorkingShape();
    if (!working)
        return;
    working->SetPenAndBrush(pen, m_drawVar.m_brush);
    working->RemovePointMembers();
    working->Recalc();
    if (working->IsEmpty()) {
        RedrawShape(working, 0);
        delete working;
        m_previews[0] = nullptr;
        m_previewCount = 0;
        m_previewMode = 0;
        return;
    }
    AddNewShape(working, 1);
}

// ---------------------------------------------------------------------------------------------
// Point, Angle, Length

void COrlaDoc::OnDrawLinePointAngleLength()
{
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .show =
                                  [this] {
                                      m_lineContext = kLineContextFixed;
                                      HangFixedLine(*this, m_drawVar.m_pen, kPromptLocateStart);
                                  }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     m_points[0] = m_eventPoint;
                                     m_restoreStep = 0;
                                     return true;
                                 },
                             .build =
                                 [this] {
                                     FollowLineRubberBand(m_eventPoint);
                                     AcceptGhost(0);
                                 }}),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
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
        // Undo leaves empty slots behind, and the walk answers the last ones as null.
        if (!shape)
            continue;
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
    const auto build = [this] { BuildLinesAtAngle(); };
    const auto picked = [this] { return m_linePick != nullptr; };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 1,
                              .reset = [this] { m_linePick = nullptr; },
                              .show = [this] { NextStep(kPromptLocateLineNearEnd, kRubberStartPoint); }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     if (!PickObject(m_eventPoint,
                                                     [](const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CLine)); }))
                                         return false;
                                     m_linePick =
                                         static_cast<CLine*>(m_redrawShapes[static_cast<size_t>(m_redrawCount - 1)]);
                                     m_points[0] = m_eventPoint;
                                     m_restoreStep = 1;
                                     m_savedStep = m_step;
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = picked}),
                   AcceptStep(ContextOf(*this), 2, {.rebuildStep = 1, .canRebuild = picked, .build = build}),
               })
        .Run();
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
    TakeLinesAsGhosts(*this, lines, count);
    FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByEnd, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Normal From Point on Line/Arc/Circle, Tangent From Point on Arc/Circle

void COrlaDoc::OnDrawLineOnObject(BOOL tangent)
{
    const auto build = [this, tangent] { BuildLineOnObject(tangent); };
    const auto picked = [this] { return m_objectPick != nullptr; };
    const int prompt = tangent ? kPromptLocatePointOnArc : kPromptLocatePointOnObject;
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = 0,
                              .reset = [this] { m_objectPick = nullptr; },
                              .show = [this, prompt] { NextStep(prompt, kRubberStartPoint); }}),
                   PickObjectStep(*this, 1, tangent, m_points[0], build),
                   AcceptStep(ContextOf(*this), 2, {.rebuildStep = 1, .canRebuild = picked, .build = build}),
               })
        .Run();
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
        TakeLinesAsGhosts(*this, lines, count);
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
    const auto build = [this, tangent] { BuildLineFromPoint(tangent); };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = kNoToolDialog,
                              .reset = [this] { m_objectPick = nullptr; },
                              .show = [this] { NextStep(kPromptLocatePoint, kRubberStartPoint); }}),
                   // The point the line runs to; the line follows the cursor until an object is hit.
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     m_points[0] = m_eventPoint;
                                     return true;
                                 },
                             .build =
                                 [this] {
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     ClearGhosts();
                                     SetGhost(m_editState, 0,
                                              new CLine(m_points[0], m_points[0], &m_drawVar.m_pen, &m_noBrush,
                                                        CurrentLayer()));
                                     NextStepFrom(0, kPromptLocateContactPoint, kRubberLine, FALSE);
                                 },
                             .canRebuild = [] { return true; }}),
                   PickObjectStep(*this, 2, tangent, m_points[1], build, 0),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}

void COrlaDoc::BuildLineFromPoint(BOOL tangent)
{
    ClearGhosts();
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
    // >>> arc and circle tools: the tangents from a point are the circle's, on the side picked >>>
    if (count == 0 && tangent && message == 0)
        m_objectPick->MakeTangentBetweenOuter(&from, m_points[1], m_points[0], m_drawVar.m_pen, m_drawVar.m_brush,
                                              lines.data(), &count, &message);
    // <<< end of the arc and circle tools <<<
    TakeLinesAsGhosts(*this, lines, count);
    FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message, 0);
}

// ---------------------------------------------------------------------------------------------
// Normal Given Angle, Length and Tangent Given Angle, Length

void COrlaDoc::OnDrawLineAtAngleOnObject(BOOL tangent)
{
    const auto build = [this, tangent] { BuildLineAtAngleOnObject(tangent); };
    CPointTool(ContextOf(*this),
               {
                   // The line of the given length and angle hangs on the cursor until an object is hit.
                   StartStep(ContextOf(*this), 0,
                             {.checksLimit = false,
                              .endsOperation = false,
                              .dialog = 1,
                              .reappliesHere = true,
                              .reset = [this] { m_objectPick = nullptr; },
                              .show = [this] { HangFixedLine(*this, m_drawVar.m_pen, kPromptLocateContactPoint); }}),
                   PickObjectStep(*this, 1, tangent, m_points[0], build),
                   AcceptStep(ContextOf(*this), 2),
               })
        .Run();
}

void COrlaDoc::BuildLineAtAngleOnObject(BOOL tangent)
{
    ClearGhosts();
    const double length = m_drawVar.m_lineLength;
    const double angle = m_drawVar.m_lineAngle;
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    // Lines take only the normal at right angles to them.
    if (!tangent)
        if (auto* line = dynamic_cast<CLine*>(m_objectPick))
            if (CLine* normal = line->NormalOfLength(length, angle, m_points[0], m_drawVar.m_pen, m_drawVar.m_brush))
                lines[static_cast<size_t>(count++)] = normal;
    // >>> arc and circle tools: arcs and circles answer the tangent and the normal at an angle >>>
    // The line starts where it touches the circle: for the tangent, the touch point nearer the
    // pick; for the normal, both points where the radius runs at the angle, those an arc spans.
    const auto fromTouch = [&](const CDPoint& touch) {
        if (count < kMaxGhosts)
            lines[static_cast<size_t>(count++)] =
                new CLine(touch, length, angle, &m_drawVar.m_pen, &m_drawVar.m_brush, CurrentLayer());
    };
    auto* circle = dynamic_cast<CCircle*>(m_objectPick);
    auto* arc = dynamic_cast<CArc*>(m_objectPick);
    if (tangent) {
        CDPoint touch = m_points[0];
        if ((circle && !circle->IsDegenerate() && circle->MakeTangentAtAngle(angle, nullptr, &touch, &m_intersect)) ||
            (arc && !arc->IsDegenerate() && arc->TangentAtAngle(angle, m_points[0], nullptr, &touch)))
            fromTouch(touch);
    } else if ((circle && !circle->IsDegenerate()) || (arc && !arc->IsDegenerate())) {
        const CDPoint centre = circle ? circle->Centre() : arc->Centre();
        const double radius = circle ? circle->Radius() : arc->Radius();
        const double a = Radians(angle);
        for (const double side : {1.0, -1.0}) {
            const CDPoint touch(centre.x + side * radius * std::cos(a), centre.y + side * radius * std::sin(a));
            if (circle || arc->IsOnCircle(touch))
                fromTouch(touch);
        }
    }
    // <<< end of the arc and circle tools <<<
    TakeLinesAsGhosts(*this, std::span(lines.data(), lines.size()), count);
    FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, 0, 0);
}

// >>> arc and circle tools: the line tools that need arcs and circles to answer >>>
// ---------------------------------------------------------------------------------------------
// Tangent Between Two Arcs/Circles

namespace {

bool IsArcOrCircle(const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CArc)) || s.IsKindOf(RUNTIME_CLASS(CCircle)); }

} // namespace

void COrlaDoc::OnDrawLineTangentTwoArcs()
{
    // The line from the first contact follows the cursor, highlighted, until the second pick.
    const auto showFromContact = [this] {
        ClearGhosts();
        SetGhost(m_editState, 0, new CLine(m_points[0], m_points[0], &m_drawVar.m_pen, &m_noBrush, CurrentLayer()));
        m_editState.ghostHighlight = 1;
        NextStepFrom(0, kPromptLocateSecondContactPoint, kRubberLine, FALSE);
    };
    const auto build = [this] {
        ClearGhosts();
        CShape* first = m_redrawCount > 0 ? m_redrawShapes[0] : nullptr;
        CShape* second = m_redrawCount > 1 ? m_redrawShapes[1] : nullptr;
        std::array<CLine*, kMaxGhosts> lines{};
        int count = 0;
        int message = 0;
        if (first != nullptr && second != nullptr)
            first->MakeTangentBetweenOuter(second, m_points[0], m_points[1], m_drawVar.m_pen, m_drawVar.m_brush,
                                           lines.data(), &count, &message);
        TakeLinesAsGhosts(*this, lines, count);
        FinishWithGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message, 0);
    };
    CPointTool(ContextOf(*this),
               {
                   StartStep(ContextOf(*this), 0,
                             {.dialog = kNoToolDialog,
                              .show = [this] { NextStep(kPromptLocateFirstContactPoint, kRubberStartPoint); }}),
                   TakeStep(ContextOf(*this), 1,
                            {.take =
                                 [this] {
                                     if (!PickObject(m_eventPoint, IsArcOrCircle))
                                         return false;
                                     // The contact lies on the object, nearest the pick.
                                     CShape* first = m_redrawShapes[static_cast<size_t>(m_redrawCount - 1)];
                                     double best = DBL_MAX;
                                     if (!first->NearestPointForLocate(m_eventPoint, &m_points[0], &best, &m_intersect)) {
                                         FlushRedrawList();
                                         if (CDocFrameLink* f = Frame())
                                             f->Beep();
                                         return false;
                                     }
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     return true;
                                 },
                             .build = showFromContact,
                             .canRebuild = [this] { return m_redrawCount > 0; }}),
                   TakeStep(ContextOf(*this), 2,
                            {.take =
                                 [this] {
                                     if (!PickObject(m_eventPoint, IsArcOrCircle))
                                         return false;
                                     m_points[1] = m_eventPoint;
                                     m_savedStep = m_step;
                                     m_restoreStep = 1;
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = [this] { return m_redrawCount > 1; },
                             .cancelStep = 0}),
                   AcceptStep(ContextOf(*this), 3),
               })
        .Run();
}
// <<< end of the arc and circle tools <<<

void COrlaDoc::BeginFirstSide()
{
    CEditState& e = m_editState;
    const bool chosen = e.chosenGhost >= 0 && e.chosenGhost < e.ghostCount;
    const CShape* ghost = chosen ? e.ghosts[static_cast<size_t>(e.chosenGhost)] : nullptr;
    CDPoint a, b;
    if (!ghost || !ghost->GetStartPoint(&a) || !ghost->GetEndPoint(&b))
        return;
    for (int i = m_previewCount - 1; i >= 0; --i) {
        delete m_previews[static_cast<size_t>(i)];
        m_previews[static_cast<size_t>(i)] = nullptr;
    }
    auto* working = new CPolyCurve(m_drawVar.m_pen, m_drawVar.m_brush, CurrentLayer());
    working->SetLine(a, b);
    m_previews[0] = working;
    m_previewCount = 1;
}
