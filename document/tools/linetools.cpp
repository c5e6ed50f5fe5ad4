// The line tools: single and connected lines through the line-chain engine, the line from a
// point at a given angle and length, and the lines built on objects. Each entry is re-entered
// once per mouse event; its progress is the context's step, and a step that finishes a line
// goes straight on to the next start.
#include "document/tools/linetools.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <new>
#include <utility>

#include "dialogs/tools/linedlg.h"
#include "dialogs/tools/toolids.h"
#include "dimensions/dim.h"   // the dimension leader
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/dimensiontools.h"   // the dimension leader
#include "document/tools/lineids.h"
#include "document/tools/pointtool.h"
#include "document/tools/settingsexchange.h"
#include "document/tools/shapetoolids.h"   // the first side of the shapes at any angle
#include "foundation/units.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"   // the linear track
#include "shapes/compound/pathconst.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"

namespace {

double Radians(double degrees) { return degrees * kAnglePi / 180.0; }

bool IsConnectedLinesTool(int tool) { return tool == kToolConnectedLines || tool == kToolConnectedLinesMenu; }

bool IsArcOrCircle(const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CArc)) || s.IsKindOf(RUNTIME_CLASS(CCircle)); }

// Null stands both for no ghost and for a first ghost of another type. FollowLineRubberBand then
// leaves the ghosts alone, and the length check reports nothing wrong.
CLine* GhostLine(const CToolContext& ctx) { return ctx.GhostCount() > 0 ? dynamic_cast<CLine*>(ctx.Ghost(0)) : nullptr; }

// A second click on the start point would make a line with no length, which nothing can pick
// or edit afterwards; the click is refused and the tool waits in its step.
bool GhostLineHasNoLength(const CToolContext& ctx)
{
    const CLine* line = GhostLine(ctx);
    if (line == nullptr)
        return false;
    // Both axes have to be within the tolerance; a horizontal or vertical line has one equal
    // coordinate and is still a proper line.
    return std::fabs(line->End().x - line->Start().x) <= kPointTolerance &&
           std::fabs(line->End().y - line->Start().y) <= kPointTolerance;
}

} // namespace

// Only the pointers are dropped; the shapes they point to are not deleted here. With them null,
// the rebuild tests of the object tools answer no, so a settings change cannot build on an old
// pick.
void CLineTools::Reset()
{
    m_linePick = nullptr;
    m_objectPick = nullptr;
}

// The point is kept twice, here for the constructions and in the context under the same index.
// Writing m_points directly would let the two drift apart.
void CLineTools::SetPoint(CToolContext& ctx, int index, const CDPoint& point)
{
    m_points[static_cast<size_t>(index)] = point;
    ctx.SetToolPoint(index, point);
}

// Constructed lines become the ghosts on the current layer, the first of them chosen; a
// construction may report more lines than it has room for.
void CLineTools::TakeLinesAsGhosts(CToolContext& ctx, std::span<CLine* const> lines, int count)
{
    // The limit is the room in the array, so a construction that reports six lines for an array of
    // four yields four ghosts, and a negative count yields none.
    count = std::clamp(count, 0, static_cast<int>(lines.size()));
    for (int i = 0; i < count; ++i) {
        lines[static_cast<size_t>(i)]->SetLayer(ctx.CurrentLayer(), nullptr);
        ctx.SetGhost(i, lines[static_cast<size_t>(i)]);
    }
}

// ---------------------------------------------------------------------------------------------
// Ghosts of the line engine

void CLineTools::FollowLineRubberBand(CToolContext& ctx, const CDPoint& point)
{
    // Brings the first ghost to the given point by the rule of the current rubber band.
    // TakeLineEnd and PlaceLineAtPoint call it with the clicked point, so the line that is stored
    // ends where the click asked and not where the last cursor movement left it. Rubber bands not
    // listed in the switch leave the ghost unchanged.
    CLine* line = GhostLine(ctx);
    if (line == nullptr)
        return;
    const CDPoint start = line->Start();
    switch (ctx.RubberKind()) {
    case kRubberLine:
        line->SetEndPointRecalc(point);
        break;
    case kRubberAlongFreeLine: {
        const double a = Radians(ctx.Variables().m_lineAngle);
        // The click is projected onto the direction of the set angle. At angle 0 from (0, 0), a
        // click at (30, 40) gives a distance of 30 and an end at (30, 0). A click behind the start
        // gives a negative distance, and the line runs the other way.
        const double along = (point.x - start.x) * std::cos(a) + (point.y - start.y) * std::sin(a);
        line->SetEndPointRecalc(CDPoint(start.x + along * std::cos(a), start.y + along * std::sin(a)));
        break;
    }
    case kRubberFixedLength: {
        const double dx = point.x - start.x;
        const double dy = point.y - start.y;
        const double d = std::hypot(dx, dy);
        // Closer than the tolerance there is no usable direction, and the division would blow up,
        // so the old end stays. Otherwise the offset is scaled to the fixed length: from (0, 0)
        // with length 10, a click at (30, 40) is 50 away and gives the end (6, 8).
        if (d > kPointTolerance)
            line->SetEndPointRecalc(CDPoint(start.x + dx / d * m_fixedLength, start.y + dy / d * m_fixedLength));
        break;
    }
    case kRubberFixedLine: {
        // The old end is copied before SetPoints overwrites it; the offset from start to end is
        // then applied to the new start, so length and angle survive the move.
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

// The line of the given length and angle hangs on the cursor from the last point until a click
// places it.
void CLineTools::HangFixedLine(CToolContext& ctx, const CShapePen& pen, int prompt)
{
    SetPoint(ctx, 0, ctx.CursorPoint());
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    // The ghost is built complete from the set length and angle, starting at the cursor;
    // FollowLineRubberBand later shifts it as a whole.
    ctx.SetGhost(0, new CLine(m_points[0], v.m_lineLength, v.m_lineAngle, &pen, &m_noBrush, ctx.CurrentLayer()));
    ctx.NextStepFrom(m_points[0], prompt, kRubberFixedLine);
}

// The ghosts a line's end is placed with from the first point, as the free length and angle of
// the line settings leave it; a line with both given is complete at once and the tool moves to
// completedStep. A reapplied end forgets the radial request of the ghost it replaces.
void CLineTools::ShowLineFromFirstPoint(CToolContext& ctx, const CShapePen& pen, int chainType, int prompt,
                                        int completedStep, bool forgetRadial)
{
    const CDPoint p0 = m_points[0];
    const int layer = ctx.CurrentLayer();
    const CDrawVar& v = ctx.Variables();
    const bool lengthFree = IsLengthFree();
    const bool angleFree = IsAngleFree();
    if (forgetRadial && !angleFree)
        ctx.OfferRadialLock(false);
    // There are four cases. With both values free, the end follows the cursor; with only the
    // length free, it slides along a guide at the set angle; with only the angle free, it turns at
    // the set length; with both given, there is nothing left to ask. In the first three the line
    // starts with no length, and the next click supplies the end.
    if (lengthFree && angleFree) {
        ctx.SetGhost(0, new CLine(p0, p0, &pen, &m_noBrush, layer));
        ctx.OfferRadialLock(true);
        ctx.NextStepFrom(p0, prompt, kRubberLine);
    } else if (lengthFree) {
        ctx.SetGhost(0, new CLine(p0, p0, &pen, &m_noBrush, layer));
        // The guide is the second ghost. The line has to stay at index 0, since GhostLine looks
        // only there.
        ctx.SetGhost(1, new CFreeLine(p0, Radians(v.m_lineAngle), layer));
        ctx.NextStepMarked(p0, prompt, kRubberAlongFreeLine);
    } else if (angleFree) {
        ctx.SetGhost(0, new CLine(p0, p0, &pen, &m_noBrush, layer));
        // The length is copied so that FollowLineRubberBand computes the end from the same value
        // that the rubber band was given.
        m_fixedLength = v.m_lineLength;
        ctx.SetRubberValue(0, m_fixedLength);
        ctx.OfferRadialLock(true);
        ctx.NextStepMarked(p0, prompt, kRubberFixedLength);
    } else {
        ctx.SetGhost(0, new CLine(p0, v.m_lineLength, v.m_lineAngle, &pen, &m_noBrush, layer));
        if (chainType == kChainSeparateLines)
            ctx.AddShape(ctx.Ghost(0));
        else
            BeginChainShape(ctx, chainType);
        // The caller picks the step because the same finished line ends the first segment in one
        // place and a later segment in another: LineFirstPoint passes the start step,
        // LineNextPoint the continue step.
        ctx.SetStep(completedStep);
    }
}

// The click that places a line's end. A click the ghost cannot take beeps and the tool waits.
bool CLineTools::TakeLineEnd(CToolContext& ctx)
{
    if (!ctx.GhostChoosable()) {
        ctx.Beep();
        return false;
    }
    // The ghost must reach the clicked point before its length is tested. A fresh ghost starts
    // with both ends on the same point, so testing first would refuse the first good click.
    FollowLineRubberBand(ctx, ctx.Point());
    if (GhostLineHasNoLength(ctx)) {
        ctx.Beep();
        return false;
    }
    return true;
}

// The connected lines and the polylines go on from the end just placed.
void CLineTools::ContinueChainFromEnd(CToolContext& ctx, int chainType)
{
    // Step 0 here means that a line has just been completed. A tool that still waits for an end is
    // at another step and is left alone, and so is the single line tool, which goes back to asking
    // for a new start.
    if ((IsConnectedLinesTool(ctx.CurrentTool()) || chainType != kChainSeparateLines) &&
        ctx.Step() == kLineStepStart && ctx.ShowCurrentLayer())
        ctx.SetStep(kLineStepContinue);
}

void CLineTools::OnDrawSingleLine(CToolContext& ctx)
{
    RunLineTool(ctx, ctx.Variables().m_pen, kChainSeparateLines, kPromptLocateEnd);
}

// Runs the same separate-line chain as the single line tool. What makes it go on from the last end
// is the tool number, which ContinueChainFromEnd tests.
void CLineTools::OnDrawConnectedLines(CToolContext& ctx)
{
    RunLineTool(ctx, ctx.Variables().m_pen, kChainSeparateLines, kPromptLocateNext);
}

void CLineTools::OnDrawPolyline(CToolContext& ctx, bool closed)
{
    RunLineTool(ctx, ctx.Variables().m_pen, closed ? kChainClosedPolyline : kChainOpenPolyline, kPromptLocateNext);
}

void CLineTools::OnDrawLinearTrack(CToolContext& ctx)
{
    RunLineTool(ctx, ctx.Variables().m_pen, kChainTrack, kPromptLocateNext);
}

// The table ties each engine step to its handler. A chain passes through the start, the first
// point and the second point once, then alternates between continue and next point until it is
// finished. The continue step draws the next ghost from the last end, and the next-point step
// takes the click that places it.
void CLineTools::RunLineTool(CToolContext& ctx, const CShapePen& pen, int chainType, int nextPrompt)
{
    CPointTool(ctx,
               {
                   StartStep(ctx, kLineStepStart,
                             {.dialog = 0,
                              .reappliesHere = true,
                              .show = [&] { LineStart(ctx, pen, kPromptLocateStart); }}),
                   {kLineStepFirstPoint, false, false, [&](int) { LineFirstPoint(ctx, pen, chainType, nextPrompt); }},
                   {kLineStepSecondPoint, false, false, [&](int) { LineSecondPoint(ctx, chainType); }},
                   // A chain's next line belongs to the shape already counted.
                   {kLineStepContinue, true, chainType == kChainSeparateLines,
                    [&](int) { LineContinue(ctx, pen, nextPrompt); }},
                   {kLineStepNextPoint, false, false, [&](int) { LineNextPoint(ctx, pen, chainType); }},
                   // With both length and angle given, only a click, a double click or a cancel counts.
                   {kLineStepNextPointFixed, false, false,
                    [&](int event) {
                        // Other events are dropped here, among them Reapply, which the ordinary
                        // next-point step does handle.
                        if (event == kEventLeftDown || event == kEventDoubleClick || event == kEventCancel)
                            LineNextPoint(ctx, pen, chainType);
                    }},
               })
        .Run();
}

// Covers only the steps up to the second point, which are enough for one line. At a later step the
// call does nothing, so a caller that needs a chain has to use RunLineTool.
void CLineTools::RunLineStep(CToolContext& ctx, const CShapePen& pen, int chainType, int prompt)
{
    switch (ctx.Step()) {
    case kLineStepStart: LineStart(ctx, pen, prompt); break;
    case kLineStepFirstPoint: LineFirstPoint(ctx, pen, chainType, prompt); break;
    case kLineStepSecondPoint: LineSecondPoint(ctx, chainType); break;
    default: break;
    }
}

// The start step's own part, after the previous operation has ended.
void CLineTools::LineStart(CToolContext& ctx, const CShapePen& pen, int prompt)
{
    // If either value is free, the start has to be located first. With both given, the whole line
    // already hangs on the cursor, and a single click places it.
    if (IsLengthFree() || IsAngleFree()) {
        ctx.NextStep(prompt, kRubberStartPoint);
        m_lineContext = kLineContextStart;
        return;
    }
    m_lineContext = kLineContextFixed;
    HangFixedLine(ctx, pen, prompt);
}

// Takes the start, remembers whether it was attached to a shape, and then shows the ghost for the
// end. A Reapply skips the first part, keeping the point and the attachment, and only rebuilds the
// ghost from the new settings.
void CLineTools::LineFirstPoint(CToolContext& ctx, const CShapePen& pen, int chainType, int nextPrompt)
{
    switch (ctx.Event()) {
    case kEventLeftDown: {
        SetPoint(ctx, 0, ctx.Point());
        m_startAttach = 0;
        int kind = 0;
        // The kind of attachment is kept only if the shape could also be picked, because the
        // constructions read that shape back through Picked(0). Otherwise the start counts as a
        // plain point.
        if (CShape* attached = ctx.AttachedShape(&kind); attached && ctx.PickAttached(attached))
            m_startAttach = kind;
        ctx.ReapplyAtThisStep();
        break;
    }
    case kEventReapply:
        break;
    case kEventCancel:
        ctx.SetStep(kFinishedStep);
        return;
    default:
        return;
    }
    ctx.ClearGhosts();
    m_lineContext = kLineContextEnd;
    // An unattached start gets the ordinary ghost. An attached one gets a line that stays normal
    // or tangent while something is free, or finished constructions when both length and angle are
    // set.
    if (m_startAttach == 0)
        ShowLineFromFirstPoint(ctx, pen, chainType, nextPrompt, kLineStepStart, false);
    else if (IsLengthFree() || IsAngleFree())
        ShowAttachedLine(ctx, pen, nextPrompt);
    else
        BuildAttachedLineOfLength(ctx, pen, chainType, nextPrompt);
    // Has an effect only when the line was completed on the spot, which leaves the step at start;
    // a connected tool then goes straight on to the next segment.
    ContinueChainFromEnd(ctx, chainType);
}

// With length and angle both given, the shape itself works out where such a line can stand on it.
// Several answers are offered as ghosts for the user to choose from. When there is none, the tool
// beeps and falls back to the plain line from the clicked point.
void CLineTools::BuildAttachedLineOfLength(CToolContext& ctx, const CShapePen& pen, int chainType, int prompt)
{
    const CDrawVar& v = ctx.Variables();
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    int message = 0;
    if (CShape* first = ctx.Picked(0)) {
        if (m_startAttach == kAttachPerpendicular)
            first->NormalFromPoint(v.m_lineLength, v.m_lineAngle, pen, v.m_brush, lines.data(), &count, &message);
        else
            first->TangentFromPoint(v.m_lineLength, v.m_lineAngle, pen, v.m_brush, lines.data(), &count, &message);
    }
    count = std::clamp(count, 0, kMaxGhosts);
    if (count == 0) {
        // No line of that angle stands on the shape: the plain line of the length and angle.
        ctx.Beep();
        ShowLineFromFirstPoint(ctx, pen, chainType, prompt, kLineStepStart, false);
        return;
    }
    TakeLinesAsGhosts(ctx, lines, count);
    // A chain with a single answer needs no question: the line becomes its first segment, and the
    // start step tells LineFirstPoint's last call that it is complete. Separate lines are offered
    // even when there is just one.
    if (chainType != kChainSeparateLines && count == 1) {
        ctx.ChooseGhost(0);
        BeginChainShape(ctx, chainType);
        ctx.SetStep(kLineStepStart);
        return;
    }
    ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByEnd, message);
}

// The ghost starts with no length at the picked point, and the rubber band kind carries the rule
// for the end: normal or tangent to the shape, each with everything free, with the angle fixed or
// with the length fixed. The case with both fixed does not come here; LineFirstPoint sends it to
// BuildAttachedLineOfLength.
void CLineTools::ShowAttachedLine(CToolContext& ctx, const CShapePen& pen, int prompt)
{
    const CDPoint p0 = m_points[0];
    const bool normal = m_startAttach == kAttachPerpendicular;
    ctx.SetGhost(0, new CLine(p0, p0, &pen, &m_noBrush, ctx.CurrentLayer()));
    if (IsLengthFree() && IsAngleFree()) {
        m_lineContext = kLineContextFixed;
        ctx.NextStepFrom(p0, prompt, normal ? kRubberKindNormalFromShape : kRubberKindTangentFromShape);
    } else if (IsLengthFree()) {
        ctx.NextStepMarked(p0, prompt, normal ? kRubberKindNormalFixedAngle : kRubberKindTangentFixedAngle);
    } else {
        ctx.NextStepMarked(p0, prompt, normal ? kRubberKindNormalFixedLength : kRubberKindTangentFixedLength);
    }
}

// Used when both ends are attached to shapes. The rubber line supplies the two approximate points,
// and the first shape constructs the exact line to the second. The outcome is always one chosen
// ghost at index 0, so LineSecondPoint can go on as it does for an ordinary line.
void CLineTools::TakeSecondAttach(CToolContext& ctx, int endAttach)
{
    CLine* rubber = GhostLine(ctx);
    if (rubber) {
        // The points are copied before the ghosts are cleared, as the rubber line may not be used
        // afterwards.
        SetPoint(ctx, 0, rubber->Start());
        SetPoint(ctx, 1, rubber->End());
    }
    ctx.ClearGhosts();
    CShape* first = ctx.Picked(0);
    CShape* second = ctx.AttachedShape(nullptr);
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    int message = 0;
    if (first && second && ctx.PickAttached(second)) {
        const CDrawVar& v = ctx.Variables();
        const bool startNormal = m_startAttach == kAttachPerpendicular;
        const bool endNormal = endAttach == kAttachPerpendicular;
        // The kinds of the two ends select one of four constructions. A normal start with a normal
        // end uses MakeNormalBetween, a normal start with a tangent end MakeTangentBetween, a
        // tangent start with a normal end MakeTangentBetweenAlt, and two tangent ends
        // MakeTangentBetweenOuter.
        const auto make = startNormal ? (endNormal ? &CShape::MakeNormalBetween : &CShape::MakeTangentBetween)
                                      : (endNormal ? &CShape::MakeTangentBetweenAlt : &CShape::MakeTangentBetweenOuter);
        (first->*make)(second, m_points[0], m_points[1], v.m_pen, v.m_brush, lines.data(), &count, &message);
    }
    // The first construction result is taken without a choice; without one, the straight line.
    for (int i = 1; i < std::min(count, kMaxGhosts); ++i)
        delete lines[static_cast<size_t>(i)];
    if (count > 0 && lines[0]) {
        TakeLinesAsGhosts(ctx, lines, 1);
    } else {
        if (count > 0)
            delete lines[0];
        ctx.Beep();
        // If nothing could be constructed, the user still gets the line just drawn, between the
        // two points saved above, with a beep to say that it is not normal or tangent.
        ctx.SetGhost(0, new CLine(m_points[0], m_points[1], &ctx.Variables().m_pen, &m_noBrush, ctx.CurrentLayer()));
    }
    ctx.ChooseGhost(0);
    ctx.SetGhostChoosable(true);
}

// Places the end of the first line. A refused click returns with the step unchanged, so the tool
// waits on. An accepted one either adds the line itself or turns it into the first segment of the
// chain's working shape.
void CLineTools::LineSecondPoint(CToolContext& ctx, int chainType)
{
    switch (ctx.Event()) {
    case kEventLeftDown: {
        if (!TakeLineEnd(ctx))
            return;
        int endAttach = 0;
        // The end's attachment counts only when the start was attached too; a line from a free
        // start simply ends at the clicked point.
        if (m_startAttach != 0 && ctx.AttachedShape(&endAttach))
            TakeSecondAttach(ctx, endAttach);
        if (chainType == kChainSeparateLines) {
            ctx.AcceptGhost();
        } else {
            BeginChainShape(ctx, chainType);
            // Setting the start step marks the segment as complete, which is what
            // ContinueChainFromEnd looks for before it moves on to the next one.
            ctx.SetStep(kLineStepStart);
        }
        ContinueChainFromEnd(ctx, chainType);
        break;
    }
    case kEventCancel:
        ctx.SetStep(kLineStepStart);   // the line is dropped and the tool starts again
        break;
    default:
        break;
    }
}

// Starts the next segment at the reference point, which for a working shape BeginChainShape has
// set to the last end. The ghost is a free line whatever length and angle are set; a Reapply in
// LineNextPoint replaces it with the one the settings ask for. The old picks are forgotten first,
// so the new segment does not lean on the shape the first was attached to.
void CLineTools::LineContinue(CToolContext& ctx, const CShapePen& pen, int nextPrompt)
{
    ctx.ForgetReapplyStep();
    ctx.RefreshSettingsDialog();
    ctx.ClearGhosts();
    ctx.ForgetPicks();
    SetPoint(ctx, 0, ctx.ReferencePoint());
    ctx.SetGhost(0, new CLine(m_points[0], m_points[0], &pen, &ctx.Variables().m_brush, ctx.CurrentLayer()));
    m_lineContext = kLineContextEnd;
    ctx.OfferRadialLock(true);
    ctx.NextStepFrom(m_points[0], nextPrompt, kRubberLine);
    ctx.ReapplyAtThisStep();
}

// Each accepted click adds one segment and returns to the continue step. A double click or a
// cancel ends the chain without the ghost still hanging on the cursor, so only segments that were
// clicked are kept.
void CLineTools::LineNextPoint(CToolContext& ctx, const CShapePen& pen, int chainType)
{
    switch (ctx.Event()) {
    case kEventLeftDown:
        if (!TakeLineEnd(ctx))
            return;
        if (chainType == kChainSeparateLines)
            ctx.AddShape(ctx.Ghost(0));
        else
            BeginChainShape(ctx, chainType);
        ctx.SetStep(kLineStepContinue);
        return;
    case kEventReapply:
        ctx.ClearGhosts();
        ctx.ForgetPicks();
        // A leader takes the dimension settings just applied.
        if (auto* leader = dynamic_cast<CDim*>(ChainWorkingShape(ctx)); leader && chainType == kChainLeader) {
            TakeToolDimSettings(*leader, ctx.Variables());
            leader->Recalc();
            ctx.RedrawShape(leader);
        }
        // A new width from the settings dialog applies to the whole chain, not only to what
        // is drawn from here on.
        if (CShape* working = ChainWorkingShape(ctx); working && working->GetPen().Differs(pen)) {
            working->SetPen(pen);
            working->Recalc();
            ctx.RedrawShape(working);
        }
        // The continue step is passed as the completed step: if the new settings fix both length
        // and angle, the segment is added at once and the chain goes on from its end.
        ShowLineFromFirstPoint(ctx, pen, chainType, kPromptLocateEnd, kLineStepContinue, true);
        return;
    case kEventDoubleClick:
    case kEventCancel:
        if (!ctx.ShowCurrentLayer())
            return;
        if (chainType == kChainLeader) {
            // The leader tool asks for the text and adds the leader.
            ctx.SetStep(ChainWorkingShape(ctx) ? kLineStepLeaderDone : kLineStepStart);
            return;
        }
        if (chainType != kChainSeparateLines)
            FinishChainShape(ctx, pen, chainType);
        ctx.SetStep(kLineStepStart);
        return;
    default:
        return;
    }
}

// Despite its name this runs for every segment of a chain. The first call creates the working
// shape and puts it in the preview, and later calls only extend it. Segments from A to B and from
// B to C give a move to A, a line to B and a line to C.
void CLineTools::BeginChainShape(CToolContext& ctx, int chainType)
{
    if (chainType == kChainFirstSide) {
        BeginFirstSide(ctx);
        return;
    }
    // The engine's line is the chosen ghost: the one its clicks have placed, or the one chosen
    // of the lines a construction offered.
    CShape* ghost = ctx.Ghost(std::max(0, ctx.ChosenGhost()));
    // Both ends are copied out now because the ghosts are cleared further down.
    CDPoint start, end;
    if (!ghost || !ghost->GetStartPoint(&start) || !ghost->GetEndPoint(&end))
        return;
    ctx.EndRubberBand();
    ctx.ForgetPicks();
    if (!ctx.ShowCurrentLayer())
        return;
    CShape* working = ChainWorkingShape(ctx);
    if (!working) {
        // The chain type decides what is built: a leader, a polyline for the open and closed
        // kinds, and a track path for the rest. Closing a polyline is left to FinishChainShape, so
        // both kinds look the same while being drawn.
        if (chainType == kChainLeader)
            working = NewLeader(ctx.Variables(), m_noBrush, ctx.CurrentLayer());
        else if (chainType == kChainOpenPolyline || chainType == kChainClosedPolyline)
            working = new (std::nothrow) CPolyCurve(ctx.Variables().m_pen, m_noBrush, ctx.CurrentLayer());
        else
            working = new (std::nothrow) CPath(&ctx.Variables().m_pen, &m_noBrush, ctx.CurrentLayer(), kPathTrack);
        if (!working)
            return;
        ctx.SetPreview(0, working);
        working->InsertNodes(start, kNodeMoveTo);
    }
    working->InsertNodes(end, kNodeLineTo);
    working->SetLayer(ctx.CurrentLayer(), nullptr);
    working->Recalc();
    ctx.RedrawShape(working);
    ctx.PaintPreviews();
    ctx.ClearGhosts();
    // This is where LineContinue takes the start of the next segment from, so the chain stays
    // joined.
    ctx.SetReferencePoint(end);
}

CShape* CLineTools::ChainWorkingShape(CToolContext& ctx) const
{
    // A chain keeps exactly one preview. If a second one is present, the previews belong to
    // something else and must not be extended or finished as a chain.
    return ctx.Preview(1) == nullptr ? ctx.Preview(0) : nullptr;
}

// The chain enters the drawing as one shape with the tool's pen; a chain that never got a
// segment leaves only its start point behind, which is not worth keeping.
void CLineTools::FinishChainShape(CToolContext& ctx, const CShapePen& pen, int chainType)
{
    CShape* working = ChainWorkingShape(ctx);
    if (!working)
        return;
    working->SetPenAndBrush(pen, ctx.Variables().m_brush);
    // The lone start points have to go before the emptiness test; with one left in, a chain
    // without segments would not count as empty and would enter the drawing.
    working->RemovePointMembers();
    if (auto* polyline = dynamic_cast<CPolyCurve*>(working); polyline && chainType == kChainClosedPolyline)
        polyline->CloseOpenSubPaths();
    working->Recalc();
    // The redraw is requested while the shape still exists, and only then are the previews
    // cleared.
    if (working->IsEmpty()) {
        ctx.RedrawShape(working);
        ctx.ClearPreviews();
        return;
    }
    ctx.AddShape(working);
}

// Unlike the other chains this one is not extended: each call clears the previews and starts a
// fresh curve holding the one side from the ghost.
void CLineTools::BeginFirstSide(CToolContext& ctx)
{
    const CShape* ghost = ctx.Ghost(0);
    CDPoint a, b;
    if (!ghost || !ghost->GetStartPoint(&a) || !ghost->GetEndPoint(&b))
        return;
    ctx.ClearPreviews();
    auto* working = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
    working->SetLine(a, b);
    ctx.SetPreview(0, working);
}

// ---------------------------------------------------------------------------------------------
// Point, Angle, Length

void CLineTools::OnDrawLinePointAngleLength(CToolContext& ctx)
{
    // The line of the set length and angle hangs on the cursor from the start, so one click is
    // enough to place it. That click either fixes the line where it hangs or, on a perpendicular
    // or tangent attachment, lets the shape propose its own positions.
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .show =
                                  [this, &ctx] {
                                      m_lineContext = kLineContextFixed;
                                      HangFixedLine(ctx, ctx.Variables().m_pen, kPromptLocateStart);
                                  }}),
                   TakeStep(ctx, 1,
                            {.take =
                                 [this, &ctx] {
                                     SetPoint(ctx, 0, ctx.Point());
                                     ctx.ForgetReapplyStep();
                                     return true;
                                 },
                             .build = [this, &ctx] { PlaceLineAtPoint(ctx); }}),
                   AcceptStep(ctx, 2),
               })
        .Run();
}

// A start attached perpendicular or tangent puts the line of the length and angle where it stands
// normal or tangent to that shape, nearest the point; elsewhere it hangs from the point.
void CLineTools::PlaceLineAtPoint(CToolContext& ctx)
{
    int kind = 0;
    CShape* attached = ctx.AttachedShape(&kind);
    // Other kinds of attachment only determine the point, which the context has already supplied,
    // so they take the plain path below.
    if (attached && (kind == kAttachPerpendicular || kind == kAttachTangent)) {
        const CDrawVar& v = ctx.Variables();
        std::array<CLine*, kMaxGhosts> lines{};
        int count = 0;
        int message = 0;
        if (kind == kAttachTangent)
            attached->TangentThroughPoint(v.m_lineLength, v.m_lineAngle, m_points[0], v.m_pen, v.m_brush,
                                          lines.data(), &count, &message);
        else
            attached->NormalThroughPoint(v.m_lineLength, v.m_lineAngle, m_points[0], v.m_pen, v.m_brush,
                                         lines.data(), &count, &message);
        count = std::clamp(count, 0, kMaxGhosts);
        if (count > 0) {
            ctx.ClearGhosts();
            TakeLinesAsGhosts(ctx, lines, count);
            ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message);
            return;
        }
        // The shape has no such line; the beep says so, and the line is still placed at the
        // clicked point.
        ctx.Beep();
    }
    // The hanging ghost is shifted to the click first, as the accepted line must start at the
    // clicked point.
    FollowLineRubberBand(ctx, ctx.Point());
    ctx.AcceptGhost();
}

// ---------------------------------------------------------------------------------------------
// Angle to Line

void CLineTools::OnDrawLineAngleToLine(CToolContext& ctx)
{
    // The same build and test functions serve the pick step and the accept step, so new dialog
    // settings can rebuild the lines from the stored pick even while the results are on offer.
    const auto build = [this, &ctx] { BuildLinesAtAngle(ctx); };
    const auto picked = [this] { return m_linePick != nullptr; };
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = 1,
                              .reset = [this] { m_linePick = nullptr; },
                              .show = [&ctx] { ctx.NextStep(kPromptLocateLineNearEnd, kRubberStartPoint); }}),
                   TakeStep(ctx, 1,
                            {.take =
                                 [this, &ctx] {
                                     CShape* line =
                                         ctx.PickShape([](const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CLine)); });
                                     if (line == nullptr)
                                         return false;
                                     m_linePick = static_cast<CLine*>(line);
                                     // The place of the pick matters as well as the line: the
                                     // constructions use it to decide which end of the line the
                                     // angle is measured at.
                                     SetPoint(ctx, 0, ctx.Point());
                                     ctx.ReapplyAtThisStep();
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = picked}),
                   AcceptStep(ctx, 2, {.rebuildStep = 1, .canRebuild = picked, .build = build}),
               })
        .Run();
}

// Without a length the user gets guides and a line whose end slides on them; with one, finished
// lines to choose from. Both start from the stored pick and clear the old ghosts first, so the
// function can be run again after each change of settings.
void CLineTools::BuildLinesAtAngle(CToolContext& ctx)
{
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    const int layer = ctx.CurrentLayer();
    if (m_lineAngleLineDlgState.m_lengthFree) {
        // Two construction lines through the nearer end; the new line's end slides on the one
        // nearer the cursor.
        std::array<CFreeLine*, kAngledFreeLines> guides{};
        CDPoint end;
        const int count = m_linePick->MakeAngledFreeLines(v.m_angleLineAngle, m_points[0], &end, guides.data());
        SetPoint(ctx, 1, end);
        int made = 0;
        for (int i = 0; i < count && i < kAngledFreeLines; ++i)
            ctx.SetGhost(made++, guides[static_cast<size_t>(i)]);
        // The new line goes in after the guides and is made the chosen ghost. With two guides they
        // take the indexes 0 and 1 and the line takes 2; if just one could be made, the line is at
        // 1.
        ctx.SetGhost(made, new CLine(m_points[1], m_points[1], &v.m_pen, &m_noBrush, layer));
        ctx.ChooseGhost(made);
        ctx.ForgetPicks();
        ctx.NextStepMarked(m_points[1], kPromptLocateEnd, kRubberEndOnNearestGuide);
        return;
    }
    std::array<CLine*, kAngledLines> lines{};
    // The lines have their full length already, so the next click only chooses the one whose end
    // is nearest the cursor.
    const int count = m_linePick->MakeAngledLines(v.m_angleLineLength, v.m_angleLineAngle, m_points[0], v.m_pen,
                                                  v.m_brush, lines.data());
    TakeLinesAsGhosts(ctx, lines, count);
    ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByEnd, 0);
}

// ---------------------------------------------------------------------------------------------
// Normals and tangents on objects

// Picks the object a normal or tangent hangs on and keeps where it was picked, so that the tool
// dialog's Reapply can build again from it. A line has no tangent but itself: the tangent forms
// take curved objects only.
bool CLineTools::PickNormalOrTangentObject(CToolContext& ctx, bool tangent, int pointIndex)
{
    // The filter refuses lines for the tangent form, so such a click is no pick at all and the
    // tool stays in its step.
    CShape* picked =
        ctx.PickShape([tangent](const CShape& s) { return !tangent || !s.IsKindOf(RUNTIME_CLASS(CLine)); });
    if (picked == nullptr)
        return false;
    m_objectPick = picked;
    SetPoint(ctx, pointIndex, ctx.Point());
    ctx.ReapplyAtThisStep();
    return true;
}

// Normal From Point on Line/Arc/Circle, Tangent From Point on Arc/Circle
void CLineTools::OnDrawLineOnObject(CToolContext& ctx, bool tangent)
{
    // One routine drives both the normal and the tangent tool; the flag changes the prompt, the
    // shapes that can be picked and the construction. It is captured by value, while the context
    // is used by reference.
    const auto build = [this, &ctx, tangent] { BuildLineOnObject(ctx, tangent); };
    const auto picked = [this] { return m_objectPick != nullptr; };
    const int prompt = tangent ? kPromptLocatePointOnArc : kPromptLocatePointOnObject;
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = 0,
                              .reset = [this] { m_objectPick = nullptr; },
                              .show = [&ctx, prompt] { ctx.NextStep(prompt, kRubberStartPoint); }}),
                   TakeStep(ctx, 1,
                            {.take = [this, &ctx, tangent] { return PickNormalOrTangentObject(ctx, tangent, 0); },
                             .build = build,
                             .canRebuild = picked}),
                   AcceptStep(ctx, 2, {.rebuildStep = 1, .canRebuild = picked, .build = build}),
               })
        .Run();
}

// Works from the stored object and pick point only, which is what allows it to run again for new
// settings. A set length gives finished lines to choose from; a free one gives a guide and a line
// that starts at the foot.
void CLineTools::BuildLineOnObject(CToolContext& ctx, bool tangent)
{
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    int message = 0;
    if (!IsLengthFree()) {
        std::array<CLine*, kMaxGhosts> lines{};
        int count = 0;
        if (tangent)
            m_objectPick->MakeTangentLineAt(v.m_lineLength, m_points[0], v.m_pen, v.m_brush, lines.data(), &count,
                                            &message, &ctx.Intersections());
        else
            m_objectPick->MakeNormalLineAt(v.m_lineLength, m_points[0], v.m_pen, v.m_brush, lines.data(), &count,
                                           &message, &ctx.Intersections());
        TakeLinesAsGhosts(ctx, lines, count);
        ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByEnd, message);
        return;
    }
    // Without a length the line's end slides along the normal or tangent from its foot.
    CDPoint foot;
    CFreeLine* guide = nullptr;
    const BOOL made = tangent ? m_objectPick->MakeTangentAt(m_points[0], &foot, &guide, &message, &ctx.Intersections())
                              : m_objectPick->MakeNormalAt(m_points[0], &foot, &guide, &message, &ctx.Intersections());
    // A guide may have been made even though the construction failed, and it belongs to this
    // function until SetGhost receives it, so it is deleted here; deleting null does nothing. The
    // tool then goes back to its start step.
    if (!made || !guide) {
        delete guide;
        ctx.Beep();
        if (message)
            ctx.MessageBox(message, 0);
        ctx.SetStep(0);
        return;
    }
    ctx.SetGhost(0, new CLine(foot, foot, &v.m_pen, &m_noBrush, ctx.CurrentLayer()));
    ctx.SetGhost(1, guide);
    ctx.ForgetPicks();
    ctx.NextStepMarked(m_points[0], kPromptLocateEnd, kRubberAlongFreeLine);
    // The new line begins at the foot and not at the picked point, so the foot becomes the
    // reference point for what follows.
    ctx.SetReferencePoint(foot);
}

// Normal To Line/Arc/Circle from Point, Tangent To Arc/Circle from Point
void CLineTools::OnDrawLineFromPoint(CToolContext& ctx, bool tangent)
{
    // The point comes first here and the object second: step 1 stores the point and hangs a line
    // on it, step 2 picks the object and builds, step 3 takes the choice. A cancel while the
    // object is awaited goes back to the start, so the point is asked for again.
    const auto build = [this, &ctx, tangent] { BuildLineFromPoint(ctx, tangent); };
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = kNoToolDialog,
                              .reset = [this] { m_objectPick = nullptr; },
                              .show = [&ctx] { ctx.NextStep(kPromptLocatePoint, kRubberStartPoint); }}),
                   // The point the line runs to; the line follows the cursor until an object is hit.
                   TakeStep(ctx, 1,
                            {.take =
                                 [this, &ctx] {
                                     SetPoint(ctx, 0, ctx.Point());
                                     return true;
                                 },
                             .build =
                                 [this, &ctx] {
                                     ctx.ReapplyAtThisStep();
                                     ctx.ClearGhosts();
                                     // This line only shows the direction while the object is
                                     // sought; BuildLineFromPoint clears it before the real lines
                                     // are made.
                                     ctx.SetGhost(0, new CLine(m_points[0], m_points[0], &ctx.Variables().m_pen,
                                                               &m_noBrush, ctx.CurrentLayer()));
                                     ctx.NextStepFrom(m_points[0], kPromptLocateContactPoint, kRubberLine);
                                 },
                             .canRebuild = [] { return true; }}),
                   TakeStep(ctx, 2,
                            {.take = [this, &ctx, tangent] { return PickNormalOrTangentObject(ctx, tangent, 1); },
                             .build = build,
                             .canRebuild = [this] { return m_objectPick != nullptr; },
                             .cancelStep = 0}),
                   AcceptStep(ctx, 3),
               })
        .Run();
}

// The free point is wrapped in a temporary shape so that the constructions between two shapes can
// be used for it. The wrapper is gone when the function returns, while the lines live on as
// ghosts.
void CLineTools::BuildLineFromPoint(CToolContext& ctx, bool tangent)
{
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    CSinglePoint from(m_points[0], ctx.CurrentLayer(), 0);
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    int message = 0;
    if (tangent)
        from.MakeTangentBetweenOuter(m_objectPick, m_points[0], m_points[1], v.m_pen, v.m_brush, lines.data(), &count,
                                     &message);
    else
        from.MakeNormalBetween(m_objectPick, m_points[0], m_points[1], v.m_pen, v.m_brush, lines.data(), &count,
                               &message);
    // The point asks the object: the construction is the object's, seen from the point. The
    // tangents from a point are the circle's, on the side picked.
    if (count == 0 && !tangent && message == 0)
        m_objectPick->MakeNormalBetween(&from, m_points[1], m_points[0], v.m_pen, v.m_brush, lines.data(), &count,
                                        &message);
    // The second attempt swaps the roles, and the two points are swapped with them so that each
    // still belongs to its own shape. It runs only if the first gave neither a line nor a message,
    // as a message already explains the failure.
    if (count == 0 && tangent && message == 0)
        m_objectPick->MakeTangentBetweenOuter(&from, m_points[1], m_points[0], v.m_pen, v.m_brush, lines.data(),
                                              &count, &message);
    TakeLinesAsGhosts(ctx, lines, count);
    ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message);
}

// Normal Given Angle, Length and Tangent Given Angle, Length
void CLineTools::OnDrawLineAtAngleOnObject(CToolContext& ctx, bool tangent)
{
    // The step after the pick has no rebuild of its own, unlike the tools that hang a line on an
    // object at a picked point: once the lines are on offer, the choice is all that is left.
    const auto build = [this, &ctx, tangent] { BuildLineAtAngleOnObject(ctx, tangent); };
    CPointTool(ctx,
               {
                   // The line of the given length and angle hangs on the cursor until an object is hit.
                   StartStep(ctx, 0,
                             {.checksLimit = false,
                              .endsOperation = false,
                              .dialog = 1,
                              .reappliesHere = true,
                              .reset = [this] { m_objectPick = nullptr; },
                              .show =
                                  [this, &ctx] {
                                      HangFixedLine(ctx, ctx.Variables().m_pen, kPromptLocateContactPoint);
                                  }}),
                   TakeStep(ctx, 1,
                            {.take = [this, &ctx, tangent] { return PickNormalOrTangentObject(ctx, tangent, 0); },
                             .build = build,
                             .canRebuild = [this] { return m_objectPick != nullptr; }}),
                   AcceptStep(ctx, 2),
               })
        .Run();
}

// The object is asked for every line of the set length and angle that stands normal or tangent to
// it, with the picked point passed along. The lines are told apart by their starts, so the click
// nearest a start chooses.
void CLineTools::BuildLineAtAngleOnObject(CToolContext& ctx, bool tangent)
{
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    int message = 0;
    if (tangent)
        m_objectPick->TangentThroughPoint(v.m_lineLength, v.m_lineAngle, m_points[0], v.m_pen, v.m_brush,
                                          lines.data(), &count, &message);
    else
        m_objectPick->NormalThroughPoint(v.m_lineLength, v.m_lineAngle, m_points[0], v.m_pen, v.m_brush,
                                         lines.data(), &count, &message);
    TakeLinesAsGhosts(ctx, lines, count);
    ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message);
}

// ---------------------------------------------------------------------------------------------
// Tangent Between Two Arcs/Circles

void CLineTools::BuildTangentTwoArcs(CToolContext& ctx)
{
    // Reads both objects back from the context's picks. If either is missing, no line is made, and
    // OfferGhosts is still called with an empty result.
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    CShape* first = ctx.Picked(0);
    CShape* second = ctx.Picked(1);
    std::array<CLine*, kMaxGhosts> lines{};
    int count = 0;
    int message = 0;
    if (first != nullptr && second != nullptr)
        first->MakeTangentBetweenOuter(second, m_points[0], m_points[1], v.m_pen, v.m_brush, lines.data(), &count,
                                       &message);
    TakeLinesAsGhosts(ctx, lines, count);
    ctx.OfferGhosts(kPromptLocateLineAsRequired, kRubberChooseByStart, message);
}

void CLineTools::OnDrawLineTangentTwoArcs(CToolContext& ctx)
{
    // The line from the first contact follows the cursor, highlighted, until the second pick.
    const auto showFromContact = [this, &ctx] {
        // Kept as one function because it both opens the second pick and restores that stage when
        // settings are reapplied, always from the stored contact point.
        ctx.ClearGhosts();
        ctx.SetGhost(0, new CLine(m_points[0], m_points[0], &ctx.Variables().m_pen, &m_noBrush, ctx.CurrentLayer()));
        ctx.HighlightGhosts();
        ctx.NextStepFrom(m_points[0], kPromptLocateSecondContactPoint, kRubberLine);
    };
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = kNoToolDialog,
                              .show = [&ctx] { ctx.NextStep(kPromptLocateFirstContactPoint, kRubberStartPoint); }}),
                   TakeStep(ctx, 1,
                            {.take =
                                 [this, &ctx] {
                                     CShape* first = ctx.PickShape(IsArcOrCircle);
                                     if (first == nullptr)
                                         return false;
                                     // The contact lies on the object, nearest the pick.
                                     double best = DBL_MAX;
                                     CDPoint contact;
                                     if (!first->NearestPointForLocate(ctx.Point(), &contact, &best,
                                                                       &ctx.Intersections())) {
                                         // The object was already picked when no contact point
                                         // could be found on it. The pick is taken back, or the
                                         // next click would be recorded as the second object.
                                         ctx.ForgetPicks();
                                         ctx.Beep();
                                         return false;
                                     }
                                     SetPoint(ctx, 0, contact);
                                     ctx.ReapplyAtThisStep();
                                     return true;
                                 },
                             .build = showFromContact,
                             .canRebuild = [&ctx] { return ctx.Picked(0) != nullptr; }}),
                   TakeStep(ctx, 2,
                            {.take =
                                 [this, &ctx] {
                                     if (ctx.PickShape(IsArcOrCircle) == nullptr)
                                         return false;
                                     // For the second object the clicked point itself is stored,
                                     // without moving it onto the curve as is done for the first.
                                     SetPoint(ctx, 1, ctx.Point());
                                     ctx.ReapplyAtThisStep();
                                     return true;
                                 },
                             .build = [this, &ctx] { BuildTangentTwoArcs(ctx); },
                             .canRebuild = [&ctx] { return ctx.Picked(1) != nullptr; },
                             .cancelStep = 0}),
                   AcceptStep(ctx, 3),
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// The settings dialogs

namespace {

// The line dialogs differ only in the variables they keep.
void ExchangeLengthAndAngle(CToolContext& ctx, auto& dlg, bool apply, double& length, double& angle)
{
    // The pairs of variable and dialog field are listed once and serve both directions; the apply
    // flag decides which way the values go, so loading and applying cannot get out of step.
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(length, dlg.m_length);
        x(angle, dlg.m_angle);
    });
}

}  // namespace

void CLineTools::ExchangeLine(CToolContext& ctx, CLineDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeLengthAndAngle(ctx, dlg, apply, v.m_lineLength, v.m_lineAngle);
    // The dialog gets its state only when it is being filled. It receives the address of a member,
    // so this object has to outlive the dialog.
    if (!apply)
        dlg.SetState(&m_lineDlgState);
}

void CLineTools::ExchangeLineAtAngle(CToolContext& ctx, CLineAngleLineDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // This tool keeps its own length and angle, so changing them leaves the values of the ordinary
    // line tools as they are. The free-length choice is not among them; BuildLinesAtAngle reads it
    // from the dialog state.
    ExchangeLengthAndAngle(ctx, dlg, apply, v.m_angleLineLength, v.m_angleLineAngle);
    if (!apply)
        dlg.SetState(&m_lineAngleLineDlgState);
}
