#include "document/tools/curvetools.h"

#include <cmath>

#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "document/tools/clipids.h"
#include "document/tools/curvetoolids.h"
#include "document/tools/dbllinetools.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/freeline.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/curveconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"

using namespace curvetools;

namespace {



// How a finished path closes: never, always, or when its current segment kind is a closing one.
enum class Closing { Never, Always, ByKind };

struct PathType {
    int type;
    int segKind;     // the kind a fresh start sets
    int pathState;   // the kinds the Path Segment commands offer
    Closing closing;
    // The prompts for the start point, the second point and every later one.
    int startPrompt = kPromptStartPoint;
    int secondPrompt = kPromptNextPoint;
    int nextPrompt = kPromptNextOrFinish;
    // The finished outline is handed back to the command that runs the engine (a lasso or an
    // area of the clip and region commands) instead of entering the drawing.
    bool handedBack = false;
    // The finished path is the centre of a double line.
    bool doubleLine = false;
    // A point on the start tangent comes first and one on the end tangent last.
    bool endTangents = false;
};

// Where the end-tangent type keeps its two tangent points among the tool points.
constexpr int kStartTangentPoint = 2;
constexpr int kEndTangentPoint = 3;
// The working path holds the segment to the last located point and the rubber segment after it.
constexpr int kWorkingSegments = 2;
// The start of a working path takes no arc direction.
constexpr double kNoArcDirection = -1.0;

constexpr PathType kPathTypes[] = {
    {kPathLinearTrackArea, 1, 0, Closing::Always},
    {kPathCompound, 0, 3, Closing::ByKind},
    {kPathCompoundTrack, 0, 1, Closing::Never},
    {kPathCompoundTrackArea, 1, 2, Closing::ByKind},
    {kPathBezierDoubleLine, kSegBezier, 0, Closing::Never, kPromptStartPoint, kPromptNextPoint, kPromptNextOrFinish,
     false, true},
    {kPathTangentBezierDoubleLine, kSegBezier, 0, Closing::Never, kPromptStartPoint, kPromptNextPoint,
     kPromptNextOrFinish, false, true, true},
    {kPathClosedBezierDoubleLine, kSegBezierClose, 0, Closing::Always, kPromptStartPoint, kPromptNextPoint,
     kPromptNextOrFinish, false, true},
    {cliptools::kPathTypeLasso, 1, 2, Closing::Always, cliptools::kPromptLassoStart, cliptools::kPromptLassoNext,
     cliptools::kPromptLassoNextOrFinish, true},
    {cliptools::kPathTypeArea, 1, 2, Closing::Always, cliptools::kPromptAreaStart, cliptools::kPromptAreaNext,
     cliptools::kPromptAreaNextOrFinish, true},
};

const PathType& TypeOf(int type)
{
    for (const PathType& t : kPathTypes)
        if (t.type == type)
            return t;
    return kPathTypes[1];
}

// The double line types draw their working shapes thin and grey whatever the current pen.
CShapePen GreyConstructionPen()
{
    CShapePen grey;
    grey.Set(kPenStylePlain, 0.0, kDefaultPenPitch, kGreyCursorColour, 0, 0);
    return grey;
}

bool IsClosingKind(int kind) { return kind == kSegLineClose || kind == kSegBezierClose || kind == kSegArcClose; }
bool IsLineKind(int kind) { return kind == kSegLine || kind == kSegLineClose; }

bool ClosesWhenFinished(const PathType& t, int segKind)
{
    return t.closing == Closing::Always || (t.closing == Closing::ByKind && IsClosingKind(segKind));
}

// A drawing path of lines and Bezier curves alone is a poly-curve: the shape the rest of the
// program edits best. Tracks and track areas stay paths.
CShape* AsPolyCurve(CPath& path)
{
    if (path.GetKind() != kPathDrawing)
        return nullptr;
    pcedit::NodeVec nodes;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        const bool simple = dynamic_cast<CLine*>(s) || (dynamic_cast<CCurve*>(s) && static_cast<CCurve*>(s)->IsBezier());
        if (!simple || !pcedit::OutlineNodesOf(s, &nodes))
            return nullptr;
    }
    return pcedit::MakePolyCurve(path.GetPen(), &path.GetBrush(), path.GetLayer(), nodes).release();
}

// The first Bezier leaves its start away from the start-tangent point and the last one arrives
// at its end heading for the end-tangent point; a tangent point on the end itself, or never
// given, leaves that end as drawn.
void AimEndTangents(CPath& path, const CDPoint& startTangent, const CDPoint& endTangent)
{
    auto* first = dynamic_cast<CCurve*>(path.Segments().GetFirstShape());
    if (first && first->IsBezier() && first->Degree() == kCurveCubic && first->Point(0).NotEquals(startTangent)) {
        const CDPoint p0 = first->Point(0);
        const double w = p0.Distance(startTangent);
        const double l = p0.Distance(first->Point(3)) / 3.0;
        first->SetPoint(1, CDPoint(p0.x + (p0.x - startTangent.x) / w * l, p0.y + (p0.y - startTangent.y) / w * l));
        first->Recalc();
    }
    auto* last = dynamic_cast<CCurve*>(path.Segments().GetLastShape());
    if (last && last->IsBezier() && last->Point(3).NotEquals(endTangent) &&
        last->SetEndTangentFrom(endTangent, kCurveJoinCubicStart))
        last->Recalc();
    path.Recalc();
}

CPolyCurve* PolyGhost(const CToolContext& ctx) { return dynamic_cast<CPolyCurve*>(ctx.Ghost(0)); }

// The first smooth piece of a curve, from start to end, leaving start as if it came from
// tangentFrom.
CPolyCurve* FirstPieceGhost(const CDPoint& start, const CDPoint& end, const CDPoint& tangentFrom, const CShapePen& pen,
                            const CShapeBrush& brush, int layer)
{
    auto* ghost = new CPolyCurve(pen, brush, layer);
    ghost->InsertNodes(start, kNodeMoveTo);
    ghost->SetSmoothCubicTo(end, tangentFrom);
    return ghost;
}

// The pen of the working shapes: thin grey while the display asks for speed and the real pen is
// patterned or wide.
CShapePen ConstructionPen(CToolContext& ctx)
{
    const CShapePen& pen = ctx.Variables().m_pen;
    const CDrawDisplay* display = ctx.DisplaySettings();
    if (display && display->m_thinGreyCursor && (!pen.IsPlain() || pen.m_width > 0.0)) {
        CShapePen grey;
        grey.Set(kPenStylePlain, 0.0, pen.m_pitch, kGreyCursorColour, 0, 0);
        return grey;
    }
    return pen;
}

// The tool starts over with the next curve: its start step runs once without a point.
void Restart(CToolContext& ctx)
{
    ctx.ClearGhosts();
    ctx.ClearPreviews();
    ctx.SetStep(0);
    ctx.SetEvent(kEventStartStep);
}

void Begin(CToolContext& ctx, int prompt)
{
    if (ctx.DrawingIsFull())
        return;
    ctx.EndOperation(true);
    ctx.NextStep(prompt, kRubberPointOnly);
}

void End(CToolContext& ctx)
{
    ctx.SetStep(0);
    ctx.EndTool();
}

// The finished curve of preview 0 leaves the previews for the drawing.
void AddFinishedCurve(CToolContext& ctx, CShape* curve)
{
    ctx.SetPreview(0, nullptr);
    ctx.AddShape(curve);
    ctx.ClearPreviews();
}

// The working path stays the only ghost.
void DropGuide(CToolContext& ctx)
{
    if (ctx.GhostCount() < 2)
        return;
    CShape* working = ctx.TakeGhost(0);
    delete ctx.TakeGhost(1);
    ctx.SetGhost(0, working);
}

} // namespace

void CCurveTools::Reset()
{
    m_points = {};
    m_subPathPending = m_subPathRequested = false;
}

void CCurveTools::SetPoint(CToolContext& ctx, int index, const CDPoint& point)
{
    m_points[static_cast<size_t>(index)] = point;
    ctx.SetToolPoint(index, point);
}

// The step that locates a point from which the tool draws on: Cancel there ends the tool when
// nothing is drawn yet (cancelEnds) and otherwise starts the next curve.
CCurveTools::Next CCurveTools::GatePoint(CToolContext& ctx, bool cancelEnds)
{
    const int event = ctx.Event();
    if (event == kEventCancel) {
        if (cancelEnds)
            ctx.SetStep(kFinishedStep);
        else
            Restart(ctx);
        return Next::Again;
    }
    return event == kEventLeftDown || event == kEventReapply ? Next::Go : Next::Return;
}

// The step the tool is at runs, and the next at once while a step asks for that (Again); the
// finished step ends the tool.
void CCurveTools::RunSteps(CToolContext& ctx, const std::function<Next()>& step)
{
    while (ctx.Step() != kFinishedStep) {
        if (step() != Next::Again)
            return;
    }
    End(ctx);
}

// The step that locates point index; the working shapes start afresh from it. Cancel is the
// gate's (cancelEnds); a point on the start point is refused where it would leave the curve
// without a direction (apartFromStart).
CCurveTools::Next CCurveTools::TakePoint(CToolContext& ctx, int index, bool cancelEnds, bool apartFromStart)
{
    const Next gate = GatePoint(ctx, cancelEnds);
    if (gate != Next::Go)
        return gate;
    if (ctx.Event() == kEventLeftDown) {
        if (apartFromStart && ctx.Point().Equals(m_points[0])) {
            ctx.Beep();
            return Next::Return;
        }
        SetPoint(ctx, index, ctx.Point());
    }
    ctx.ReapplyAtThisStep();
    ctx.ClearGhosts();
    ctx.ClearPreviews();
    return Next::Go;
}

// A point on the start tangent (index), located before the start point (startPrompt): Cancel
// ends the tool.
CCurveTools::Next CCurveTools::TakeTangentPoint(CToolContext& ctx, int index, int startPrompt)
{
    const int event = ctx.Event();
    if (event == kEventCancel) {
        ctx.SetStep(kFinishedStep);
        return Next::Again;
    }
    if (event != kEventLeftDown)
        return Next::Return;
    SetPoint(ctx, index, ctx.Point());
    ctx.NextStepFrom(m_points[static_cast<size_t>(index)], startPrompt, kRubberPointOnly);
    return Next::Go;
}

// The start point of a curve or path: Cancel ends the tool.
CCurveTools::Next CCurveTools::TakeStartPoint(CToolContext& ctx) { return TakePoint(ctx, 0, true, false); }

// The step that grows the curve one located point at a time until a double click or Cancel asks
// for the finish (Go).
CCurveTools::Next CCurveTools::TakeNextPoint(CToolContext& ctx, int step, const CShapePen& pen)
{
    const int event = ctx.Event();
    if (event == kEventLeftDown) {
        if (TakeCurvePoint(ctx)) {
            ctx.ReapplyAtThisStep();
            ctx.NextStepFrom(m_points[1], kPromptNextOrFinish, kRubberSmooth);
            if (ctx.Step() != 0)
                ctx.SetStep(step);
        }
        return Next::Return;
    }
    if (event == kEventReapply) {
        // A settings change while the curve grows: the working shapes take the construction
        // pen, and the rubber piece carries on the dash pattern where the curve ends.
        CShape* curve = ctx.Preview(0);
        CShape* ghost = ctx.Ghost(0);
        if (curve && curve->GetPen().Differs(pen)) {
            curve->SetPen(pen);
            curve->Recalc();
            ctx.RedrawShape(curve);
        }
        if (ghost && ghost->GetPen().Differs(pen)) {
            ctx.ResetRubberBand();
            ghost->SetPen(pen);
            if (curve)
                ghost->SetPenFlag(static_cast<BYTE>(curve->TestEndPoint(0)));
            ghost->Recalc();
        }
        return Next::Return;
    }
    if (event != kEventDoubleClick && event != kEventCancel)
        return Next::Return;
    if (!ctx.GhostValid()) {
        ctx.Beep();
        return Next::Return;
    }
    return Next::Go;
}

// A click that adds a point to the growing curve: the fixed piece of the working curve moves
// over, and the working curve goes on from the new point.
bool CCurveTools::TakeCurvePoint(CToolContext& ctx)
{
    CPolyCurve* ghost = PolyGhost(ctx);
    auto* curve = dynamic_cast<CPolyCurve*>(ctx.Preview(0));
    if (!ghost || !curve || ctx.Point().Equals(m_points[1]) || !ctx.GhostValid()) {
        ctx.Beep();
        return false;
    }
    SetPoint(ctx, 1, ctx.Point());
    ctx.ResetRubberBand();
    curve->TakeLeadingCubic(ghost, &ctx.Intersections());
    ctx.PaintPreviews();
    ctx.DrawWorkingShape(curve);
    ctx.RedrawShape(curve);
    return true;
}

bool CCurveTools::FollowRubberBand(CToolContext& ctx, int rubberKind, CDPoint& point, bool& valid)
{
    CPolyCurve* ghost = PolyGhost(ctx);
    switch (rubberKind) {
    case kRubberSmooth:
        valid = ghost && ghost->AddSmoothCubicTo(point);
        return true;
    case kRubberStartTangent:
        valid = ghost && ghost->SetSmoothCubicTo(point, m_points[0]);
        return true;
    case kRubberEndTangent:
        valid = ghost && ghost->AlignEndTangent(point);
        return true;
    case kRubberPathSegment:
        valid = FollowPath(ctx, point);
        return true;
    default:
        return false;
    }
}

void CCurveTools::OnDrawBezier(CToolContext& ctx, bool closed)
{
    const CShapePen pen = ConstructionPen(ctx);
    const CShapeBrush none;
    RunSteps(ctx, [&] {
        switch (ctx.Step()) {
        case 0:
            Begin(ctx, kPromptStartPoint);
            return Next::Return;
        case 1:
            if (const Next s = TakeStartPoint(ctx); s != Next::Go)
                return s;
            ctx.SetGhost(0, new CLine(m_points[0], m_points[0], &pen, &none, ctx.CurrentLayer()));
            ctx.NextStepFrom(m_points[0], kPromptNextPoint, kRubberLine);
            return Next::Return;
        case 2:
            if (const Next s = TakePoint(ctx, 1, false, true); s != Next::Go)
                return s;
            ctx.SetGhost(0, FirstPieceGhost(m_points[0], m_points[1], m_points[0], pen, none, ctx.CurrentLayer()));
            ctx.SetPreview(0, new CPolyCurve(pen, none, ctx.CurrentLayer()));
            ctx.NextStepFrom(m_points[1], kPromptNextOrFinish, kRubberSmooth);
            return Next::Return;
        case 3:
            if (TakeNextPoint(ctx, 3, pen) != Next::Go)
                return Next::Return;
            FinishBezier(ctx, closed, pen);
            return Next::Again;
        default:
            return Next::Return;
        }
    });
}

void CCurveTools::FinishBezier(CToolContext& ctx, bool closed, const CShapePen& pen)
{
    ctx.ResetRubberBand();
    ctx.BeginWait(kPromptCalculating);
    auto* curve = dynamic_cast<CPolyCurve*>(ctx.Preview(0));
    CPolyCurve* ghost = PolyGhost(ctx);
    if (!curve || !ghost) {
        ctx.EndWait();
        Restart(ctx);
        return;
    }
    CDrawVar& v = ctx.Variables();
    const bool grey = pen.Differs(v.m_pen);
    if (grey || closed)
        ctx.RedrawShape(curve);
    if (closed) {
        // The last located point is joined back to the first with one more smooth piece, unless
        // the user closed the curve by locating the first point again.
        if (m_points[1].NotEquals(m_points[0])) {
            ghost->AddSmoothCubicTo(m_points[0]);
            curve->TakeLeadingCubic(ghost, &ctx.Intersections());
        }
        curve->AppendCubicWithChordEnd(ghost);
        v.m_pen.m_phase = 0;
        curve->SetPenAndBrush(v.m_pen, v.m_brush);
        curve->SmoothClosingJoin();
    } else {
        // The rubber piece to the cursor is dropped: the curve ends freely at the last point.
        curve->AppendCubicWithChordEnd(ghost);
        curve->SetPenAndBrush(v.m_pen, v.m_brush);
    }
    ctx.ClearGhosts();
    curve->Recalc();
    AddFinishedCurve(ctx, curve);
    ctx.EndWait();
    Restart(ctx);
}

void CCurveTools::OnDrawBezierTangents(CToolContext& ctx)
{
    const CShapePen pen = ctx.Variables().m_pen;
    const CShapeBrush brush = ctx.Variables().m_brush;
    RunSteps(ctx, [&] {
        const int event = ctx.Event();
        switch (ctx.Step()) {
        case 0:
            Begin(ctx, kPromptStartTangent);
            return Next::Return;
        case 1:
            // Point 0 lies on the start tangent, point 1 is the curve's start.
            return TakeTangentPoint(ctx, 0, kPromptStartPoint) == Next::Again ? Next::Again : Next::Return;
        case 2:
            if (const Next s = TakePoint(ctx, 1, false, false); s != Next::Go)
                return s;
            ctx.SetGhost(0, FirstPieceGhost(m_points[1], m_points[1], m_points[0], pen, brush, ctx.CurrentLayer()));
            ctx.NextStepFrom(m_points[0], kPromptNextPoint, kRubberStartTangent);
            return Next::Return;
        case 3:
            if (const Next s = GatePoint(ctx, false); s != Next::Go)
                return s;
            if (event == kEventLeftDown) {
                // The second point may not lie on the start-tangent point, which would leave the
                // start direction undefined.
                if (ctx.Point().Equals(m_points[0]) || !ctx.GhostValid()) {
                    ctx.Beep();
                    return Next::Return;
                }
                SetPoint(ctx, 1, ctx.Point());
            }
            ctx.ReapplyAtThisStep();
            ctx.ClearPreviews();
            ctx.SetPreview(0, new CPolyCurve(pen, brush, ctx.CurrentLayer()));
            if (CShape* ghost = ctx.Ghost(0); ghost && ghost->GetPen().Differs(pen)) {
                ctx.ResetRubberBand();
                ghost->SetPen(pen);
                ghost->Recalc();
            }
            ctx.NextStepFrom(m_points[1], kPromptNextOrFinish, kRubberSmooth);
            return Next::Return;
        case 4:
            if (TakeNextPoint(ctx, 4, pen) != Next::Go)
                return Next::Return;
            ctx.ResetRubberBand();
            if (CPolyCurve* ghost = PolyGhost(ctx))
                ghost->KeepLeadingCubic();
            ctx.PaintPreviews();
            ctx.NextStepFrom(m_points[1], kPromptEndTangent, kRubberEndTangent);
            return Next::Return;
        case 5: {
            if (const Next s = GatePoint(ctx, false); s != Next::Go)
                return s;
            if (event != kEventLeftDown)
                return Next::Return;
            auto* curve = dynamic_cast<CPolyCurve*>(ctx.Preview(0));
            CPolyCurve* ghost = PolyGhost(ctx);
            if (!ctx.GhostValid() || !curve || !ghost) {
                ctx.Beep();
                return Next::Return;
            }
            ctx.ResetRubberBand();
            curve->TakeLeadingCubic(ghost, &ctx.Intersections());
            ctx.ClearGhosts();
            curve->Recalc();
            AddFinishedCurve(ctx, curve);
            Restart(ctx);
            return Next::Again;
        }
        default:
            return Next::Return;
        }
    });
}

// The rubber segment of the current kind follows the cursor and joins the segment to the last
// located point, which it may re-aim. Valid while there is a segment to add, or while the cursor
// is back on the last point (where the working segment only straightens its end).
bool CCurveTools::FollowPath(CToolContext& ctx, const CDPoint& point)
{
    auto* ghost = dynamic_cast<CPath*>(ctx.Ghost(0));
    if (!ghost || !ghost->PrepareSmoothJoinTo(point, ctx.SegmentKind()))
        return false;
    return ghost->Segments().GetCount() == kWorkingSegments || point.Equals(m_points[1]);
}

void CCurveTools::OnPathSegment(CToolContext& ctx, int kind)
{
    if (ctx.PathState() == 0 || kind == ctx.SegmentKind())
        return;
    if (kind == kSegNewSubPath) {
        m_subPathPending = m_subPathRequested = true;
    } else {
        ctx.SetPathState(ctx.PathState(), kind);
        m_subPathRequested = false;
    }
    ctx.Reapply();
    ctx.SetPathState(ctx.PathState(), ctx.SegmentKind());
}

// The working path starts over at the point with a segment of no extent, which the first click
// drops.
void CCurveTools::StartPathAt(CToolContext& ctx, const CDPoint& point, int pathKind, const CShapePen& pen)
{
    auto* ghost = dynamic_cast<CPath*>(ctx.Ghost(0));
    if (!ghost) {
        const CShapeBrush none;
        ghost = new CPath(&pen, &none, ctx.CurrentLayer(), pathKind);
        ctx.SetGhost(0, ghost);
    }
    ghost->FromPointsAndValue(point, point, kNoArcDirection, nullptr);
    SetPoint(ctx, 0, point);
    SetPoint(ctx, 1, point);
    ctx.OfferRadialLock(IsLineKind(ctx.SegmentKind()));
}

// A click: the segment to the previous point moves from the working path into the sub-path, and
// the one to the new point stays to be joined by the next. Behind an arc a guide runs on along
// its end direction.
void CCurveTools::CommitSegment(CToolContext& ctx)
{
    auto* ghost = dynamic_cast<CPath*>(ctx.Ghost(0));
    auto* sub = dynamic_cast<CPath*>(ctx.Preview(0));
    if (!ghost || !sub)
        return;
    sub->AppendShape(ghost);
    // A segment that closes the contour leaves no corner where it does.
    sub->SmoothClosingJoin();
    ctx.PaintPreviews();
    ctx.RedrawShape(sub);
    DropGuide(ctx);
    if (const auto* arc = dynamic_cast<const CArc*>(ghost->GetFirstMember()))
        ctx.SetGhost(1, new CFreeLine(m_points[1], arc->GetEndAngle(), ctx.CurrentLayer()));
}

// The sub-path being drawn is closed when the closing rule says so, then handed to the compound
// path of the finished sub-paths (preview 1).
void CCurveTools::FinishSubPath(CToolContext& ctx, int typeCode)
{
    const PathType& type = TypeOf(typeCode);
    auto* sub = dynamic_cast<CPath*>(ctx.Preview(0));
    if (!sub)
        return;
    if (auto* ghost = dynamic_cast<CPath*>(ctx.Ghost(0))) {
        const int kind = ctx.SegmentKind();
        ctx.ResetRubberBand();
        if (ClosesWhenFinished(type, kind)) {
            // Unless the user came back to the start, one more segment of the kind leads there.
            if (m_points[1].NotEquals(m_points[0]) && ghost->GetFirstMember()) {
                ghost->PrepareSmoothJoinTo(m_points[0], kind);
                sub->AppendShape(ghost);
            }
            SetPoint(ctx, 1, m_points[0]);
            sub->DuplicateMember(ghost);
            // The segment that closes the contour leaves no corner where it does.
            sub->SmoothClosingJoin();
            ctx.Variables().m_pen.m_phase = 0;
            sub->RebuildJoins();
        } else {
            if (type.endTangents)
                sub->EditMember(ghost);
            else
                sub->DuplicateMember(ghost);
            // The user may have come back to the start: the contour then closes without a corner.
            sub->SmoothClosingJoin();
        }
        ghost->FromPointsAndValue(m_points[0], m_points[0], kNoArcDirection, nullptr);
        DropGuide(ctx);
    }
    sub->Recalc();
    if (CShape* finished = ctx.Preview(1); !finished)
        ctx.SetPreview(1, sub);
    else if (!finished->Absorb(sub))
        delete sub;
    ctx.SetPreview(0, nullptr);
    ctx.PaintPreviews();
}

void CCurveTools::OnDrawPath(CToolContext& ctx, int typeCode, int pathKind)
{
    const PathType& type = TypeOf(typeCode);
    const CShapePen pen = type.doubleLine ? GreyConstructionPen() : ConstructionPen(ctx);
    const CShapeBrush none;
    RunSteps(ctx, [&] {
        const int event = ctx.Event();
        switch (ctx.Step()) {
        case 0: {
            if (ctx.DrawingIsFull())
                return Next::Return;
            // A restart after a finished path keeps the user's segment kind.
            int pathState = ctx.PathState();
            int segKind = ctx.SegmentKind();
            if (event != kEventStartStep) {
                segKind = type.segKind;
                pathState = type.pathState;
            }
            // A lasso of the select command adds to the selection, so it keeps it.
            ctx.EndOperation(!type.handedBack);
            ctx.SetPathState(pathState, segKind);
            if (type.endTangents) {
                ctx.NextStep(kPromptStartTangent, kRubberPointOnly);
                ctx.SetStep(1);
                return Next::Return;
            }
            ctx.NextStep(type.startPrompt, kRubberPointOnly);
            ctx.SetStep(2);
            return Next::Return;
        }
        case 1:
            // The end-tangent type's point on the start tangent.
            if (const Next s = TakeTangentPoint(ctx, kStartTangentPoint, type.startPrompt); s != Next::Go)
                return s;
            ctx.SetStep(2);
            return Next::Return;
        case 2:
            if (const Next s = TakeStartPoint(ctx); s != Next::Go)
                return s;
            ctx.SetPreview(0, new CPath(&pen, &none, ctx.CurrentLayer(), pathKind));
            m_subPathPending = m_subPathRequested = false;
            StartPathAt(ctx, m_points[0], pathKind, pen);
            ctx.NextStepFrom(m_points[0], type.secondPrompt, kRubberPathSegment);
            return Next::Return;
        case 3:
            if (event == kEventLeftDown) {
                if (ctx.Point().Equals(m_points[1]) || (!m_subPathPending && !ctx.GhostValid())) {
                    ctx.Beep();
                    return Next::Return;
                }
                ctx.ResetRubberBand();
                if (m_subPathPending) {
                    m_subPathPending = m_subPathRequested = false;
                    if (!ctx.Preview(0))
                        ctx.SetPreview(0, new CPath(&pen, &none, ctx.CurrentLayer(), pathKind));
                    StartPathAt(ctx, ctx.Point(), pathKind, pen);
                } else {
                    SetPoint(ctx, 1, ctx.Point());
                    CommitSegment(ctx);
                    ctx.OfferRadialLock(IsLineKind(ctx.SegmentKind()));
                }
                ctx.ReapplyAtThisStep();
                ctx.NextStepFrom(m_points[1], type.nextPrompt, kRubberPathSegment);
                if (ctx.Step() != 0)
                    ctx.SetStep(3);
                return Next::Return;
            }
            if (event == kEventReapply) {
                if (m_subPathRequested && ctx.Preview(0)) {
                    ctx.BeginWait(kPromptCalculating);
                    FinishSubPath(ctx, type.type);
                    if (CShape* finished = ctx.Preview(1))
                        ctx.DrawWorkingShape(finished);
                    ctx.EndWait();
                    ctx.OfferRadialLock(false);
                    ctx.ReapplyAtThisStep();
                    ctx.NextStepFrom(m_points[1], type.nextPrompt, kRubberPointOnly);
                    if (ctx.Step() != 0)
                        ctx.SetStep(3);
                    return Next::Return;
                }
                ctx.SetPrompt(type.nextPrompt);
                ctx.OfferRadialLock(IsLineKind(ctx.SegmentKind()));
                return Next::Return;
            }
            if (event != kEventDoubleClick && event != kEventCancel)
                return Next::Return;
            if (!ctx.GhostValid() && !m_subPathPending) {
                ctx.Beep();
                return Next::Return;
            }
            if (type.endTangents) {
                // The path is complete but for its end direction, which a line from its end
                // towards the cursor shows.
                FinishSubPath(ctx, type.type);
                ctx.ClearGhosts();
                ctx.SetGhost(0, new CLine(m_points[1], m_points[1], &pen, &none, ctx.CurrentLayer()));
                ctx.NextStepFrom(m_points[1], kPromptEndTangent, kRubberLine);
                ctx.SetStep(4);
                return Next::Return;
            }
            FinishPath(ctx, type.type);
            if (type.handedBack && ctx.Step() == cliptools::kPathHandedBackStep)
                return Next::Return;
            return Next::Again;
        case 4:
            // The end-tangent type's point on the end tangent; Cancel finishes without it.
            if (event == kEventLeftDown)
                SetPoint(ctx, kEndTangentPoint, ctx.Point());
            else if (event == kEventCancel)
                SetPoint(ctx, kEndTangentPoint, m_points[1]);
            else
                return Next::Return;
            FinishPath(ctx, type.type);
            return Next::Again;
        default:
            return Next::Return;
        }
    });
}

// A clip path must enclose areas: one that crosses itself is split into closed loops, with a
// word to the user; one that cannot be made into loops is dropped. The path, or null.
CShape* CCurveTools::CheckDrawnClipPath(CToolContext& ctx, CPath* clip)
{
    CDRect extent;
    clip->GetExtent(&extent);
    ctx.DrawWorkingShape(clip);
    int abortFlag = 0;
    const int result = clip->SplitAtIntersections(0, &abortFlag);
    if (result == 1) {
        ctx.ErrorBox(cliptools::kStrDrawnClipPathChanged);
        ctx.RedrawArea(extent);
    } else if (result == 2) {
        ctx.ErrorBox(cliptools::kStrDrawnClipPathRefused);
        ctx.RedrawArea(extent);
        delete clip;
        return nullptr;
    }
    return clip;
}

void CCurveTools::FinishPath(CToolContext& ctx, int typeCode)
{
    const PathType& type = TypeOf(typeCode);
    ctx.BeginWait(kPromptCalculating);
    ctx.ResetRubberBand();
    const CShapePen pen = type.doubleLine ? GreyConstructionPen() : ConstructionPen(ctx);
    if (ctx.Preview(0))
        FinishSubPath(ctx, typeCode);
    ctx.ClearGhosts();
    CShape* path = ctx.Preview(1);
    ctx.SetPreview(1, nullptr);
    ctx.ClearPreviews();
    m_subPathPending = m_subPathRequested = false;
    if (type.handedBack) {
        // The outline as drawn, held as the preview for the command that asked for it.
        ctx.EndWait();
        if (path && !path->IsEmpty()) {
            ctx.SetPreview(0, path);
            ctx.SetStep(cliptools::kPathHandedBackStep);
        } else {
            delete path;
            ctx.SetStep(0);
        }
        return;
    }
    CDrawVar& v = ctx.Variables();
    if (path && !path->IsEmpty() && type.doubleLine) {
        if (type.endTangents)
            AimEndTangents(static_cast<CPath&>(*path), m_points[kStartTangentPoint], m_points[kEndTangentPoint]);
        auto* line = new CDblLine(&v.m_pen, &v.m_brush, ctx.CurrentLayer());
        line->SetCentrePath(static_cast<CPath*>(path));
        line->SetSettings(CDblLineTools::SettingsOf(v));
        line->SetPenAndBrushRecalc(v.m_pen, v.m_brush);
        ctx.AddShape(line);
    } else if (path && !path->IsEmpty()) {
        path->SetPenAndBrushRecalc(v.m_pen, v.m_brush);
        CTransformParams params;
        CShape* simpler = path->MakeReplacement(kLayerAny, &params);
        if (!simpler)
            simpler = AsPolyCurve(static_cast<CPath&>(*path));
        if (simpler) {
            delete path;
            path = simpler;
        }
        if (auto* clip = dynamic_cast<CPath*>(path); clip && clip->GetKind() == kPathClip)
            path = CheckDrawnClipPath(ctx, clip);
        if (path)
            ctx.AddShape(path);
    } else {
        delete path;
    }
    ctx.EndWait();
    ctx.SetStep(0);
    ctx.SetEvent(kEventStartStep);
}

void CCurveTools::OnDrawCompoundPath(CToolContext& ctx) { OnDrawPath(ctx, kPathCompound, kPathDrawing); }
void CCurveTools::OnDrawCompoundTrack(CToolContext& ctx) { OnDrawPath(ctx, kPathCompoundTrack, kPathTrack); }
void CCurveTools::OnDrawLinearTrackArea(CToolContext& ctx) { OnDrawPath(ctx, kPathLinearTrackArea, kPathTrackArea); }
void CCurveTools::OnDrawCompoundTrackArea(CToolContext& ctx) { OnDrawPath(ctx, kPathCompoundTrackArea, kPathTrackArea); }
