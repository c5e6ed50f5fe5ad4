// The arc and circle tools. Each entry is re-entered once per mouse event with its progress in
// the context's step. The touching geometry is the shapes' own; the tools collect the picks and
// points and hand the results to the drawing.
#include "document/tools/roundtools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "dialogs/tools/arcdlg.h"
#include "dialogs/tools/circledlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/roundrubber.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/pointtool.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"
#include "document/tools/settingsexchange.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/locate.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// The piece shown for the object a new arc or circle is to touch: for a circle or an arc the
// half turn about the point where it was picked, for other shapes the shape's own simple piece.
CShape* SimplePieceAt(CShape& object, const CDPoint& pick)
{
    // A degenerate circle or arc fails the second half of its test and falls through to the
    // general copy at the end, so the two half-turn calls are not made on one. The callers put the
    // piece into ghost slot 1 and test it for null first.
    if (const auto* circle = dynamic_cast<const CCircle*>(&object); circle && !circle->IsDegenerate())
        return circle->HalfCircleNear(pick);
    if (const auto* arc = dynamic_cast<const CArc*>(&object); arc && !arc->IsDegenerate())
        return arc->HalfTurnAround(pick);
    return object.DuplicateAsSimplePieces();
}

// The tool variables and the arc constructors work in degrees, while cos, sin and the direction of
// a construction line here are given radians, so 90 becomes half of kAnglePi. A raw variable must
// go through this before it reaches any of those three.
double Radians(double degrees) { return degrees * kAnglePi / 180.0; }

// Each axis is compared by itself, so the test covers a square and not a circle: two points 0.9 of
// the tolerance apart in both x and y count as the same, although they lie about 1.27 tolerances
// from each other.
bool SamePoint(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// Everything an arc or circle can touch: points, lines, construction lines, circles and arcs.
bool IsContactObject(const CShape& s)
{
    // This is the filter PickContactObject hands to the pick. A shape class left out here cannot
    // be chosen in the touching tools that pick through it, and one added here must be something
    // the touching constructions can work with.
    return s.IsKindOf(RUNTIME_CLASS(CLine)) || s.IsKindOf(RUNTIME_CLASS(CFreeLine)) ||
           s.IsKindOf(RUNTIME_CLASS(CSinglePoint)) || s.IsKindOf(RUNTIME_CLASS(CCircle)) ||
           s.IsKindOf(RUNTIME_CLASS(CArc));
}

// The two-line tool picks with this filter because BuildTangentTwoLines casts both picks to CLine
// and builds nothing when a cast fails.
bool IsLineObject(const CShape& s) { return s.IsKindOf(RUNTIME_CLASS(CLine)) != 0; }

// A construction may give more shapes than there are ghost slots; the rest are dropped.
constexpr int kConstructionResults = 4 * kMaxTouchingCentres;
using ConstructionResults = std::array<CShape*, kConstructionResults>;

// The results become ghosts 0, 1 ... on the current layer, ghost 0 chosen.
void TakeResultsAsGhosts(CToolContext& ctx, ConstructionResults& results, int count)
{
    // The count comes from the construction, so it is held to the array's range before it is used
    // as a loop bound; a negative count becomes zero and leaves no ghost.
    count = std::clamp(count, 0, kConstructionResults);
    int kept = 0;
    // Empty entries are skipped without using up a ghost slot. From the results A, null, B the
    // shape A becomes ghost 0 and B ghost 1, so the ghosts stay without gaps.
    for (int i = 0; i < count; ++i) {
        CShape* shape = results[static_cast<size_t>(i)];
        if (shape == nullptr)
            continue;
        if (kept < kMaxGhosts) {
            shape->SetLayer(ctx.CurrentLayer(), nullptr);
            ctx.SetGhost(kept++, shape);
        } else {
            // The array holds bare pointers and nothing else refers to a result that got no slot,
            // so it has to be deleted here. After this call the caller must not use or delete the
            // entries it passed in.
            delete shape;
        }
    }
}

using KeepPoint = std::function<void(int index, const CDPoint& point)>;

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared pieces

void CRoundTools::SetPoint(CToolContext& ctx, int index, const CDPoint& point)
{
    // The point is stored twice: the tool's own copy is what the build methods and reapplied steps
    // read on later events, the other goes to the context. Setting only one would let the two
    // drift apart. The tools here use indexes 0 to 2.
    m_points[static_cast<size_t>(index)] = point;
    ctx.SetToolPoint(index, point);
}

// The arc has the current direction, pen, brush, kind and layer but no geometry yet. The caller
// gives it points or leaves that to the rubber band, and either hands it on as a ghost or deletes
// it, as BuildTangentThreeObjects does when its construction fails.
CArc* CRoundTools::NewAttributeArc(CToolContext& ctx) const
{
    const CDrawVar& v = ctx.Variables();
    return new CArc(v.m_arcClockwise, &v.m_pen, &v.m_brush, v.m_arcKind, ctx.CurrentLayer());
}

// Like the arc above, this circle comes without geometry, and the caller has to hand it on or
// delete it. Circles have a turning variable of their own, so changing the direction of arcs
// leaves new circles as they were.
CCircle* CRoundTools::NewAttributeCircle(CToolContext& ctx) const
{
    const CDrawVar& v = ctx.Variables();
    return new CCircle(v.m_circleClockwise, &v.m_pen, &v.m_brush, ctx.CurrentLayer());
}

// The circle a touching construction shows while its centre is located: a plain outline for
// arcs, the circle to be drawn for circles.
CCircle* CRoundTools::NewConstructionCircle(CToolContext& ctx, bool arc) const
{
    // For an arc tool this is still a full circle and not an arc. Once it is placed, its
    // measurements are read from it and an arc is made in its place, so its plain look does not
    // reach the drawing.
    if (arc) {
        const CShapePen plain;
        const CShapeBrush none;
        return new CCircle(ctx.Variables().m_arcClockwise, &plain, &none, ctx.CurrentLayer());
    }
    return NewAttributeCircle(ctx);
}

// A false answer makes the calling step return without changing the step number, so the user stays
// at the same prompt and can click again. The build methods fetch the picked objects later through
// Picked, in the order they were picked.
bool CRoundTools::PickContactObject(CToolContext& ctx)
{
    return ctx.PickPiece(&CLocate::SetAllCurveModes, IsContactObject) != nullptr;
}

// The start step every arc and circle tool shares: the object limit, the end of the previous
// operation and the option dialog; then the tool's own part.
namespace {

// The start step has number 0 in all these tools, which is why a cancel that sets step 0 begins
// the shape again. The dialog value is an int: the callers' showDialog arrives as 0 or 1, and
// kNoToolDialog offers no dialog. The flag saved makes an applied dialog come back to this step.
CToolStep RoundStart(CToolContext& ctx, int dialog, bool saved, std::function<void()> reset, std::function<void()> show)
{
    return StartStep(ctx, 0,
                     {.dialog = dialog, .reappliesHere = saved, .reset = std::move(reset), .show = std::move(show)});
}

// A step answered by event: a click, a reapplied dialog, a cancel.
CToolStep EventStep(int step, std::function<void()> click, std::function<void()> reapply, std::function<void()> cancel)
{
    // The two false flags say that this is no start step and checks no limit, so the runner does
    // not run it merely because the tool has landed on it; it waits for an event.
    return {step, false, false,
            [click = std::move(click), reapply = std::move(reapply), cancel = std::move(cancel)](int event) {
                // A handler may be left empty, which means the event is ignored in that step.
                // Calling an empty std::function would throw, so each one is tested before it is
                // called.
                switch (event) {
                case kEventLeftDown:
                    if (click)
                        click();
                    break;
                case kEventReapply:
                    if (reapply)
                        reapply();
                    break;
                case kEventCancel:
                    if (cancel)
                        cancel();
                    break;
                default: break;
                }
            }};
}

// The first click of a tool that wants two: the point (on the object, when there is one to
// pick) and the prompt for the second. A cancel ends the tool.
CToolStep FirstClickStep(CToolContext& ctx, KeepPoint keep, int prompt, int rubber, std::function<bool()> pick = {})
{
    // Free functions cannot reach the tool's points, so the step gets a KeepPoint that wraps
    // SetPoint. There is no reapply handler here, because one point alone gives nothing to
    // rebuild.
    return EventStep(
        1,
        [&ctx, keep = std::move(keep), prompt, rubber, pick = std::move(pick)] {
            // A failed pick leaves before the point is kept and before the step advances, so point
            // 0 and the picked object belong to the same click.
            if (pick && !pick())
                return;
            const CDPoint point = ctx.Point();
            keep(0, point);
            ctx.NextStepFrom(point, prompt, rubber);
        },
        {}, [&ctx] { ctx.SetStep(kFinishedStep); });
}

// The click the shapes are built from (after the pick, when there is one): its point is kept and
// the tool comes back here when a settings dialog is applied, which builds again.
CToolStep BuildingClickStep(CToolContext& ctx, KeepPoint keep, int step, std::function<void()> build,
                            std::function<void()> cancel, std::function<bool()> pick = {})
{
    // The same build routine serves the click and the reapplied dialog, so it must work from the
    // kept points alone and not from the position of the mouse. It is copied into the click
    // handler because the reapply handler needs it as well.
    return EventStep(
        step,
        [&ctx, keep = std::move(keep), step, build, pick = std::move(pick)] {
            if (pick && !pick())
                return;
            // Steps count from 1 and points from 0, so the click of step 1 becomes point 0.
            keep(step - 1, ctx.Point());
            // The return step is noted before the build, because building moves the tool on to its
            // next step or finishes the shape. Noted afterwards, it would name the wrong step.
            ctx.ReapplyAtThisStep();
            build();
        },
        build, std::move(cancel));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Arcs by centre: Angle, Centre, Point and Centre, Start, End

void CRoundTools::OnDrawArcAngleCentrePoint(CToolContext& ctx) { DrawArcByCentre(ctx, true, false); }

// Both arc-by-centre commands run the same steps. They differ in whether the settings dialog is
// offered at the start, and in the relocates flag, which makes radius and start apply again for
// each new arc.
void CRoundTools::OnDrawArcCentreStartEnd(CToolContext& ctx, bool relocates) { DrawArcByCentre(ctx, false, relocates); }

// Step 1 takes the centre, step 2 the start and step 3 the end, but each value given in the dialog
// shortens the way: with radius, start and included angle all given, the click of step 1 completes
// the arc. The step table is built again on each entry and lives for one event, so whatever must
// last between clicks is kept in members, the context or the ghosts.
void CRoundTools::DrawArcByCentre(CToolContext& ctx, bool showDialog, bool relocates)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    const auto finished = [&ctx] { ctx.SetStep(kFinishedStep); };
    CPointTool(
        ctx,
        {
            RoundStart(
                ctx, showDialog, true,
                [this, &ctx, relocates] {
                    // The menu form locates radius and start again after an arc
                    // that fixed them.
                    if (relocates) {
                        // BuildArcByCentre and ArcByCentreSecondClick set these marks to 0 once a
                        // radius or start has gone into the arc. They are set back here for the
                        // next arc, and the open dialog is refreshed to show it.
                        m_arcDlgState.m_radius.applies = 1;
                        m_arcDlgState.m_start.applies = 1;
                        ctx.RefreshDialogInUse(kSettingsArc);
                    }
                },
                [this, &ctx] {
                    const CFreeField& r = m_arcDlgState.m_radius;
                    const CFreeField& s = m_arcDlgState.m_start;
                    const CFreeField& i = m_arcDlgState.m_included;
                    // One free value is enough to make the tool ask for the centre first. The arc
                    // can hang on the cursor as a finished shape only when all three are given.
                    if (r.isFree || s.isFree || i.isFree) {
                        // The flag records what point 0 means, because BuildArcByCentre may run
                        // much later. With 1 it is the centre, with 0 the start of a fully given
                        // arc. For example, the user locates a centre with a free angle and then
                        // types the angle in the dialog: the rebuild finds all values given and
                        // still has to treat the point as a centre.
                        m_arcCentreFlag = 1;
                        ctx.NextStep(kPromptLocateCentre, kRubberStartPoint);
                        return;
                    }
                    // Everything given: the arc hangs on the cursor by its start.
                    SetPoint(ctx, 0, ctx.CursorPoint());
                    // The cursor position is only a provisional point 0, good enough to draw the
                    // hanging arc. The click of step 1 stores the real one and builds the arc anew
                    // from it.
                    ctx.ClearGhosts();
                    ctx.SetGhost(0, new CArc(m_points[0], false, ctx.Variables().m_arcRadius,
                                             ctx.Variables().m_arcStart, ctx.Variables().m_arcIncluded,
                                             ctx.Variables().m_arcClockwise, &ctx.Variables().m_pen,
                                             &ctx.Variables().m_brush, ctx.Variables().m_arcKind, ctx.CurrentLayer()));
                    m_arcCentreFlag = 0;
                    ctx.NextStepFrom(m_points[0], kPromptLocateStart, kRubberFixedLine);
                }),
            BuildingClickStep(
                ctx, keep, 1, [this, &ctx] { BuildArcByCentre(ctx); }, finished),
            EventStep(
                2, [this, &ctx] { ArcByCentreSecondClick(ctx); },
                [this, &ctx] {
                    // This runs when a dialog is applied after the start was located. Centre and
                    // start are kept in points 0 and 1, so the arc is rebuilt from them without
                    // asking for either again; only the included angle decides whether a further
                    // click is needed.
                    ctx.ClearGhosts();
                    if (m_arcDlgState.m_included.isFree) {
                        ctx.SetGhost(0, new CArc(m_points[0], m_points[1], m_points[1], ctx.Variables().m_arcClockwise,
                                                 &ctx.Variables().m_pen, &ctx.Variables().m_brush,
                                                 ctx.Variables().m_arcKind, ctx.CurrentLayer()));
                        // The radius is measured from the two located points and not taken from
                        // the variable, since the click decided it. A centre at (0, 0) and a start
                        // at (3, 4) hold the end to a radius of 5.
                        ctx.SetRubberValue(0, m_points[0].Distance(m_points[1]));
                        ctx.NextStepMarked(m_points[0], kPromptSetIncludedAngle, kRubberFixedLength);
                    } else {
                        ctx.SetGhost(0,
                                     new CArc(m_points[0], m_points[1], ctx.Variables().m_arcIncluded,
                                              ctx.Variables().m_arcClockwise, &ctx.Variables().m_pen,
                                              &ctx.Variables().m_brush, ctx.Variables().m_arcKind, ctx.CurrentLayer()));
                        ctx.AcceptGhost();
                    }
                },
                [&ctx] { ctx.SetStep(0); }),
            AcceptStep(ctx, 3),
        })
        .Run();
}

// The three flags give eight cases, tested from the most values given to none. Each case sets up
// the ghosts, the rubber values and the rubber kind that together locate what is still missing.
// The kind of shape in ghost 0 matters later: ArcByCentreSecondClick expects an arc when the
// included angle, or both radius and start, are given, and otherwise a guide line whose end is the
// start point.
void CRoundTools::BuildArcByCentre(CToolContext& ctx)
{
    ctx.ClearGhosts();
    const CDPoint p0 = m_points[0];
    const int layer = ctx.CurrentLayer();
    const CDrawVar& v = ctx.Variables();
    // The flags are turned round from isFree: true means the value is given and need not be
    // located.
    const bool r = !m_arcDlgState.m_radius.isFree;
    const bool s = !m_arcDlgState.m_start.isFree;
    const bool i = !m_arcDlgState.m_included.isFree;
    // Centre, start and end all coincide, so the arc has a definite, empty geometry until the
    // rubber band opens it.
    auto centredArc = [&] {
        CArc* arc = NewAttributeArc(ctx);
        arc->SetCentre(p0);
        arc->SetStartPoint(p0);
        arc->SetEndPoint(p0);
        return arc;
    };
    const CShapePen plain;
    const CShapeBrush none;
    auto radiusGuide = [&] { return new CLine(p0, p0, &plain, &none, layer); };
    auto startGuide = [&] { return new CFreeLine(p0, Radians(v.m_arcStart), layer); };
    if (r && s && i) {
        // The flag set at the start step tells the constructor whether p0 is the centre or the
        // start of the arc.
        ctx.SetGhost(0, new CArc(p0, m_arcCentreFlag ? true : false, v.m_arcRadius, v.m_arcStart, v.m_arcIncluded,
                                 v.m_arcClockwise, &v.m_pen, &v.m_brush, v.m_arcKind, layer));
        ctx.AcceptGhost();
    } else if (r && s) {
        // The start point follows from centre, radius and angle: a centre at (5, 5) with radius 10
        // and a start of 90 degrees gives (5, 15).
        const CDPoint p1(p0.x + v.m_arcRadius * std::cos(Radians(v.m_arcStart)),
                         p0.y + v.m_arcRadius * std::sin(Radians(v.m_arcStart)));
        // Start and end are both p1, so the arc begins with no sweep and only its end is left to
        // locate.
        ctx.SetGhost(0, new CArc(p0, p1, p1, v.m_arcClockwise, &v.m_pen, &v.m_brush, v.m_arcKind, layer));
        ctx.SetRubberValue(0, v.m_arcRadius);
        // Both values are now built into this arc. Clearing the marks and refreshing the dialog
        // shows that they no longer bear on the arc in progress.
        m_arcDlgState.m_radius.applies = 0;
        m_arcDlgState.m_start.applies = 0;
        ctx.RefreshDialogInUse(kSettingsArc);
        ctx.NextStepMarked(m_points[0], kPromptLocateEnd, kRubberFixedLength);
    } else if (r && i) {
        ctx.SetGhost(0, centredArc());
        // What a rubber value means depends on the rubber kind. This kind takes the radius in slot
        // 0 and the sweep in slot 1, while the cases further down without a given radius put the
        // sweep into slot 0. Changing the kind means checking the slots too.
        ctx.SetRubberValue(0, v.m_arcRadius);
        ctx.SetRubberValue(1, v.m_arcIncluded);
        m_arcDlgState.m_radius.applies = 0;
        ctx.RefreshDialogInUse(kSettingsArc);
        ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberStartAtRadius);
    } else if (r) {
        // The guide starts as a line of no length at the centre. The rubber band moves its end,
        // and the next click reads that end as the arc's start.
        ctx.SetGhost(0, radiusGuide());
        ctx.SetRubberValue(0, v.m_arcRadius);
        m_arcDlgState.m_radius.applies = 0;
        ctx.RefreshDialogInUse(kSettingsArc);
        ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberFixedLength);
    } else if (s && i) {
        ctx.SetGhost(0, centredArc());
        // The construction line in ghost 1 runs through the centre at the given start angle and
        // serves as the guide for the start, whose distance from the centre is still open.
        ctx.SetGhost(1, startGuide());
        ctx.SetRubberValue(0, v.m_arcIncluded);
        ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberStartOnGuideAndSweep);
    } else if (s) {
        // Ghost 0 is the line that will be read for the start point and ghost 1 the direction it
        // has to keep. The order matters, because the second click looks at ghost 0.
        ctx.SetGhost(0, radiusGuide());
        ctx.SetGhost(1, startGuide());
        ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberAlongFreeLine);
    } else if (i) {
        ctx.SetGhost(0, centredArc());
        ctx.SetRubberValue(0, v.m_arcIncluded);
        ctx.NextStepFrom(m_points[0], kPromptLocateStart, kRubberStartAndSweep);
    } else {
        ctx.SetGhost(0, radiusGuide());
        ctx.NextStepFrom(m_points[0], kPromptLocateStart, kRubberLine);
    }
}

// This click either finishes the arc or gives its start, depending on which values were given when
// step 1 built the ghosts. It reads the same dialog state again to tell the two apart.
void CRoundTools::ArcByCentreSecondClick(CToolContext& ctx)
{
    const bool r = !m_arcDlgState.m_radius.isFree;
    const bool s = !m_arcDlgState.m_start.isFree;
    const bool i = !m_arcDlgState.m_included.isFree;
    // With the included angle given, or with both radius and start given, ghost 0 is already an
    // arc that this click completes. In the remaining cases it is the guide line.
    if (i || (r && s)) {
        ctx.AcceptGhost();
        return;
    }
    CShape* guide = ctx.Ghost(0);
    if (!ctx.GhostChoosable() || guide == nullptr) {
        ctx.AcceptGhost(); // beeps
        return;
    }
    // The start just located: the radius follows from it and the end is located next.
    CDPoint p1;
    // The end of the guide is used and not the clicked point, because the rubber band works with a
    // given radius or start angle. With a radius of 10, a click 13 units away must not make the
    // radius 13.
    guide->GetEndPoint(&p1);
    // A start on the centre would give a radius of zero and no direction. The tool beeps and stays
    // in this step with the guide still in place.
    if (SamePoint(p1, m_points[0])) {
        ctx.Beep();
        return;
    }
    SetPoint(ctx, 1, p1);
    ctx.ClearGhosts();
    ctx.SetGhost(0, new CArc(m_points[0], p1, p1, ctx.Variables().m_arcClockwise, &ctx.Variables().m_pen,
                             &ctx.Variables().m_brush, ctx.Variables().m_arcKind, ctx.CurrentLayer()));
    // The located radius goes to the rubber band, so that the end can be chosen by direction
    // alone.
    ctx.SetRubberValue(0, m_points[0].Distance(p1));
    m_arcDlgState.m_radius.applies = 0;
    m_arcDlgState.m_start.applies = 0;
    ctx.RefreshDialogInUse(kSettingsArc);
    // From here an applied dialog comes back to step 2 as a reapply event, which rebuilds from the
    // two kept points. The call has to come before the next line moves the tool to step 3.
    ctx.ReapplyAtThisStep();
    ctx.NextStepMarked(m_points[0], kPromptLocateEnd, kRubberFixedLength);
}

// ---------------------------------------------------------------------------------------------
// Two points, locating the centre or of a given radius

void CRoundTools::OnDrawArcTwoPointsCentre(CToolContext& ctx) { DrawByTwoPoints(ctx, false, true); }
// The radius commands differ from the centre commands only in the dialog flag they start with.
// Whether a radius is really used is decided in BuildByTwoPoints from the dialog state, so either
// command can end up locating the centre.
void CRoundTools::OnDrawArcTwoPointsRadius(CToolContext& ctx) { DrawByTwoPoints(ctx, true, true); }
void CRoundTools::OnDrawCircleTwoPointsCentre(CToolContext& ctx) { DrawByTwoPoints(ctx, false, false); }
void CRoundTools::OnDrawCircleTwoPointsRadius(CToolContext& ctx) { DrawByTwoPoints(ctx, true, false); }

// Steps 1 and 2 take the two points and step 3 accepts the ghost. A cancel in step 1 ends the
// tool, while one in the second step goes back to the start for a new first point.
void CRoundTools::DrawByTwoPoints(CToolContext& ctx, bool showDialog, bool arc)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    CPointTool(ctx,
               {
                   RoundStart(ctx, showDialog, false, {},
                              [&ctx] { ctx.NextStep(kPromptLocateFirstPoint, kRubberStartPoint); }),
                   FirstClickStep(ctx, keep, kPromptLocateSecondPoint, kRubberFromFirstPoint),
                   EventStep(
                       2,
                       [this, &ctx, arc] {
                           // Two equal points have no perpendicular bisector and fix no direction
                           // for the centre, so the second click is refused and the tool waits for
                           // another.
                           if (SamePoint(ctx.Point(), m_points[0])) {
                               ctx.Beep();
                               return;
                           }
                           SetPoint(ctx, 1, ctx.Point());
                           ctx.ReapplyAtThisStep();
                           BuildByTwoPoints(ctx, arc);
                       },
                       [this, &ctx, arc] { BuildByTwoPoints(ctx, arc); }, [&ctx] { ctx.SetStep(0); }),
                   AcceptStep(ctx, 3),
               })
        .Run();
}

// This runs for the second click and again for each dialog applied after it, so it clears the old
// ghosts and reads the dialog state afresh. A radius typed in between moves the tool from the
// sliding centre to the choice between finished shapes.
void CRoundTools::BuildByTwoPoints(CToolContext& ctx, bool arc)
{
    ctx.ClearGhosts();
    const CDPoint p0 = m_points[0];
    const CDPoint p1 = m_points[1];
    // Arcs and circles keep separate dialog states, and the flag picks the matching one. The same
    // split applies to the radius, the direction and the kind further down.
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (radiusFree) {
        // The centre slides on the perpendicular bisector of the two points.
        if (arc) {
            CArc* shape = NewAttributeArc(ctx);
            // The arc is given both ends at once, while the circle below needs just one point on
            // its outline; the second point reaches the rubber band through the next step.
            shape->SetEndPoints(p0, p1);
            ctx.SetGhost(0, shape);
        } else {
            CCircle* shape = NewAttributeCircle(ctx);
            shape->SetStartPoint(p0);
            ctx.SetGhost(0, shape);
        }
        ctx.NextStepMarked(m_points[1], kPromptLocateCentre, kRubberCentreOnBisector);
        // The bisector needs both points: the second is the marked point of the step and the first
        // the reference point.
        ctx.SetReferencePoint(p0);
        return;
    }
    const int layer = ctx.CurrentLayer();
    // The two points are wrapped as point shapes so that the construction for touching two objects
    // can be used, since touching a point means passing through it. They live on the stack and end
    // with this call.
    CSinglePoint first(p0, layer, 0);
    CSinglePoint second(p1, layer, 0);
    CCircle sized(layer);
    // This circle is not drawn; it carries the given radius into the construction.
    sized.SetCentreAndRadius(p0, arc ? ctx.Variables().m_arcRadius : ctx.Variables().m_circleRadius);
    // The array starts out null, so entries the construction does not fill are skipped when the
    // results are taken.
    ConstructionResults results{};
    int count = 0;
    int message = 0;
    // Up to two centres fit a given radius. For the points (0, 0) and (6, 0) and a radius of 5
    // they are (3, 4) and (3, -4); with a radius of 2 there is none, because the points are
    // further apart than the diameter. Arcs pass the minor setting where circles pass their
    // direction.
    sized.TangentialConstruction(&first, &second, arc,
                                 arc ? ctx.Variables().m_arcMinor : ctx.Variables().m_circleClockwise,
                                 ctx.Variables().m_pen, ctx.Variables().m_brush, arc ? ctx.Variables().m_arcKind : 0,
                                 results.data(), &count, &message);
    TakeResultsAsGhosts(ctx, results, count);
    // The offer is made even when no ghost was taken, because it also carries the construction's
    // message.
    ctx.OfferGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message);
}

// ---------------------------------------------------------------------------------------------
// Three points

void CRoundTools::OnDrawArcThreePoints(CToolContext& ctx) { DrawByThreePoints(ctx, true); }
void CRoundTools::OnDrawCircleThreePoints(CToolContext& ctx) { DrawByThreePoints(ctx, false); }

// Two points are collected here and the third is set by the rubber band on the ghost, so step 3
// has nothing to do but accept it.
void CRoundTools::DrawByThreePoints(CToolContext& ctx, bool arc)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    // The click and the reapplied dialog share this routine. It depends on points 0 and 1 being
    // stored already, so the click handler sets point 1 before calling it.
    const auto build = [this, &ctx, arc] {
        ctx.ClearGhosts();
        // The two branches have different pointer types, and the cast to the common base gives the
        // conditional expression one type.
        ctx.SetGhost(0, arc ? static_cast<CShape*>(NewAttributeArc(ctx)) : NewAttributeCircle(ctx));
        ctx.NextStepMarked(m_points[1], kPromptLocateThirdPoint, kRubberThroughThreePoints);
    };
    // For a circle no dialog is offered at the start; for an arc the offer is made with a starting
    // flag of 0.
    CPointTool(ctx,
               {
                   RoundStart(ctx, arc ? 0 : kNoToolDialog, false, {},
                              [&ctx] { ctx.NextStep(kPromptLocateFirstPoint, kRubberStartPoint); }),
                   FirstClickStep(ctx, keep, kPromptLocateSecondPoint, kRubberFromFirstPoint),
                   EventStep(
                       2,
                       [this, &ctx, build] {
                           // Two equal points leave the circle undetermined whatever the third one
                           // is, so the tool stays in step 2.
                           if (SamePoint(ctx.Point(), m_points[0])) {
                               ctx.Beep();
                               return;
                           }
                           SetPoint(ctx, 1, ctx.Point());
                           ctx.ReapplyAtThisStep();
                           build();
                       },
                       build, [&ctx] { ctx.SetStep(0); }),
                   AcceptStep(ctx, 3),
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// Circles by centre: Centre, Point and Centre, Radius

void CRoundTools::OnDrawCircleCentrePoint(CToolContext& ctx) { DrawCircleByCentre(ctx, false); }
void CRoundTools::OnDrawCircleCentreRadius(CToolContext& ctx) { DrawCircleByCentre(ctx, true); }

// With a given radius the circle already hangs on the cursor before the first click; otherwise the
// centre is asked for first. Step 1 stores the centre, and step 2 accepts whatever
// BuildCircleByCentre left open.
void CRoundTools::DrawCircleByCentre(CToolContext& ctx, bool showDialog)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    CPointTool(
        ctx,
        {
            RoundStart(ctx, showDialog, true, {},
                       [this, &ctx] {
                           if (m_circleDlgState.m_radius.isFree) {
                               ctx.NextStep(kPromptLocateCentre, kRubberStartPoint);
                               return;
                           }
                           // A circle of the given radius hangs on the cursor by its centre.
                           ctx.PointAtCursor();
                           // This point is replaced by the click of step 1. Until then it gives
                           // the hanging ghost a centre to be moved from.
                           SetPoint(ctx, 0, ctx.CursorPoint());
                           ctx.ClearGhosts();
                           ctx.SetGhost(0, NewCentreCircle(ctx, true));
                           ctx.NextStepFrom(m_points[0], kPromptLocateCentre, kRubberKindMoveGhost);
                       }),
            BuildingClickStep(
                ctx, keep, 1, [this, &ctx] { BuildCircleByCentre(ctx); }, [&ctx] { ctx.SetStep(kFinishedStep); }),
            AcceptStep(ctx, 2),
        })
        .Run();
}

// A circle about m_points[0]: of the given radius and start angle (sized), or a point circle
// whose radius point the mouse sets. A clip region being drawn takes a plain black outline.
CCircle* CRoundTools::NewCentreCircle(CToolContext& ctx, bool sized) const
{
    // Pen and brush are local copies, so the plain outline for a region does not change the tool
    // variables that later shapes use.
    CShapePen pen;
    CShapeBrush brush;
    if (ctx.DrawsRegion()) {
        pen.SetDefault();
        pen.m_colour = 0;
        brush.SetNone();
    } else {
        pen.CopyFrom(ctx.Variables().m_pen);
        brush.CopyFrom(ctx.Variables().m_brush);
    }
    const CDPoint& p0 = m_points[0];
    // The sized form takes its start angle from the variable even when the start is free. That is
    // enough for the hanging ghost, and BuildCircleByCentre then replaces it with a point circle
    // whose start is located.
    if (sized)
        return new CCircle(p0, ctx.Variables().m_circleRadius, ctx.Variables().m_circleStart,
                           ctx.Variables().m_circleClockwise, &pen, &brush, ctx.CurrentLayer());
    // Using the centre as the radius point too gives a circle of radius zero, which opens as the
    // mouse moves.
    return new CCircle(p0, p0, ctx.Variables().m_circleClockwise, &pen, &brush, ctx.CurrentLayer());
}

// Radius and start give four cases. With both given the click on the centre already finishes the
// circle; in the others step 2 locates what is missing.
void CRoundTools::BuildCircleByCentre(CToolContext& ctx)
{
    ctx.ClearGhosts();
    const bool r = !m_circleDlgState.m_radius.isFree;
    const bool s = !m_circleDlgState.m_start.isFree;
    if (r && s) {
        ctx.SetGhost(0, NewCentreCircle(ctx, true));
        ctx.AcceptGhost();
    } else if (r) {
        ctx.SetGhost(0, NewCentreCircle(ctx, false));
        ctx.SetRubberValue(0, ctx.Variables().m_circleRadius);
        // This rubber kind also serves arcs, whose included angle goes into slot 1. A circle has
        // no such angle, so the slot is set to zero to clear any value left by an arc.
        ctx.SetRubberValue(1, 0.0);
        ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberStartAtRadius);
    } else if (s) {
        ctx.SetGhost(0, NewCentreCircle(ctx, false));
        ctx.SetGhost(1, new CFreeLine(m_points[0], Radians(ctx.Variables().m_circleStart), ctx.CurrentLayer()));
        // With this rubber kind the sweep sits in slot 0, so that is the slot to clear for a
        // circle.
        ctx.SetRubberValue(0, 0.0);
        ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberStartOnGuideAndSweep);
    } else {
        // Nothing is given, so a single further click sets radius and start together.
        ctx.SetGhost(0, NewCentreCircle(ctx, false));
        ctx.NextStepFrom(m_points[0], kPromptLocatePointOnCircle, kRubberLine);
    }
}

// ---------------------------------------------------------------------------------------------
// Semicircle and the circle on a diameter

void CRoundTools::OnDrawSemicircle(CToolContext& ctx)
{
    // The semicircle is an arc of half a turn; the arc tools keep that sweep afterwards.
    ctx.Variables().m_arcIncluded = 180.0;
    // The sweep is set before each event is handled, so an included angle changed in the meantime
    // is back at half a turn by the next event.
    DrawOnDiameter(ctx, true);
}

void CRoundTools::OnDrawCircleOnDiameter(CToolContext& ctx) { DrawOnDiameter(ctx, false); }

// Point 0 is one end of the diameter and step 2 locates the other. If radius and start are both
// given, the first click is enough and step 2 is not reached.
void CRoundTools::DrawOnDiameter(CToolContext& ctx, bool arc)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    CPointTool(ctx,
               {
                   RoundStart(ctx, 0, false, {},
                              [&ctx, arc] {
                                  ctx.NextStep(arc ? static_cast<int>(kPromptLocateStart)
                                                   : static_cast<int>(kPromptLocatePointOnCircle),
                                               kRubberStartPoint);
                              }),
                   BuildingClickStep(
                       ctx, keep, 1, [this, &ctx, arc] { BuildOnDiameter(ctx, arc); },
                       [&ctx] { ctx.SetStep(kFinishedStep); }),
                   AcceptStep(ctx, 2),
               })
        .Run();
}

// Unlike the tools by centre, point 0 lies on the outline here. The centre has to be derived from
// it or left to the rubber band.
void CRoundTools::BuildOnDiameter(CToolContext& ctx, bool arc)
{
    ctx.ClearGhosts();
    const CDPoint p0 = m_points[0];
    const bool r = arc ? !m_arcDlgState.m_radius.isFree : !m_circleDlgState.m_radius.isFree;
    const bool s = arc ? !m_arcDlgState.m_start.isFree : !m_circleDlgState.m_start.isFree;
    const double radius = arc ? ctx.Variables().m_arcRadius : ctx.Variables().m_circleRadius;
    const double a = Radians(arc ? ctx.Variables().m_arcStart : ctx.Variables().m_circleStart);
    const int layer = ctx.CurrentLayer();
    if (r && s) {
        // The start angle is the direction of the start from the centre for the semicircle,
        // and of the centre from the located point for the circle.
        CShape* shape = nullptr;
        if (arc) {
            // The centre lies one radius back from the located start. With radius 5, angle 0 and a
            // start at (10, 0) it is (5, 0); the circle below goes the other way and gets (15, 0)
            // from the same numbers.
            const CDPoint centre(p0.x - radius * std::cos(a), p0.y - radius * std::sin(a));
            shape = new CArc(centre, p0, 180.0, ctx.Variables().m_arcClockwise, &ctx.Variables().m_pen,
                             &ctx.Variables().m_brush, ctx.Variables().m_arcKind, layer);
        } else {
            const CDPoint centre(p0.x + radius * std::cos(a), p0.y + radius * std::sin(a));
            shape = new CCircle(centre, p0, ctx.Variables().m_circleClockwise, &ctx.Variables().m_pen,
                                &ctx.Variables().m_brush, layer);
        }
        ctx.SetGhost(0, shape);
        ctx.AddShape(shape);
        // The shape is complete, so the tool returns to its start step and is ready for the next
        // one without an accept step.
        ctx.SetStep(0);
        return;
    }
    CShape* shape = arc ? static_cast<CShape*>(NewAttributeArc(ctx)) : NewAttributeCircle(ctx);
    shape->SetStartPoint(p0);
    // The cast tells the two kinds apart. An arc needs its end set as well, while a circle is
    // settled by start and centre. All of them fall on p0, so the ghost is empty until the mouse
    // moves.
    if (auto* half = dynamic_cast<CArc*>(shape)) {
        half->SetCentre(p0);
        half->SetEndPoint(p0);
    } else {
        shape->SetCentre(p0);
    }
    ctx.SetGhost(0, shape);
    if (r) {
        // The value is the radius, although the user is locating a point a whole diameter away: a
        // radius of 5 puts the opposite point 10 units from the first.
        ctx.SetRubberValue(0, radius);
        ctx.NextStepMarked(m_points[0], kPromptLocateOpposite, kRubberHalfCircleOfRadius);
    } else if (s) {
        // The given angle becomes a construction line through the first point, and the opposite
        // point is located with it as the guide.
        ctx.SetGhost(1, new CFreeLine(p0, a, layer));
        ctx.NextStepMarked(m_points[0], kPromptLocateOpposite, kRubberKindAlongGhostNotAtStart);
    } else {
        ctx.NextStepFrom(m_points[0], kPromptLocateOpposite, kRubberKindGhostNotAtStart);
    }
}

// ---------------------------------------------------------------------------------------------
// Touching three objects

void CRoundTools::DrawTangentThreeObjects(CToolContext& ctx, bool arc)
{
    // Each of the three clicks needs an object, and the shape is built straight from the third,
    // with no step to choose or accept. The clicks have no reapply handler, so an applied dialog
    // does not rebuild anything in the middle of the picks.
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    CPointTool(ctx,
               {
                   RoundStart(ctx, arc ? 0 : kNoToolDialog, false, {},
                              [&ctx] { ctx.NextStep(kPromptLocateFirstContactPoint, kRubberStartPoint); }),
                   FirstClickStep(ctx, keep, kPromptLocateSecondContactPoint, kRubberStartPoint,
                                  [this, &ctx] { return PickContactObject(ctx); }),
                   EventStep(
                       2,
                       [this, &ctx] {
                           // The pick comes before the point is stored, so a click on empty space
                           // does not overwrite point 1 or move the tool on.
                           if (!PickContactObject(ctx))
                               return;
                           SetPoint(ctx, 1, ctx.Point());
                           ctx.NextStepFrom(m_points[1], kPromptLocateThirdContact, kRubberStartPoint);
                       },
                       {}, [&ctx] { ctx.SetStep(0); }),
                   EventStep(
                       3,
                       [this, &ctx, arc] {
                           if (!PickContactObject(ctx))
                               return;
                           SetPoint(ctx, 2, ctx.Point());
                           ctx.SetReferencePoint(ctx.Point());
                           BuildTangentThreeObjects(ctx, arc);
                       },
                       {}, [&ctx] { ctx.SetStep(0); }),
               })
        .Run();
}

// The wait begun here is ended once at the bottom, and success and failure both run through to it.
// An early return added in between would leave the wait showing.
void CRoundTools::BuildTangentThreeObjects(CToolContext& ctx, bool arc)
{
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.ClearGhosts();
    // The search steps its radius by the pick aperture in drawing units.
    const double tolerance = ctx.PickTolerance();

    // Objects and points correspond by index: the point at which an object was picked tells the
    // construction roughly where the contact is wanted. Both arrays follow the order of the
    // clicks.
    CShape* objects[3] = {ctx.Picked(0), ctx.Picked(1), ctx.Picked(2)};
    CDPoint points[3] = {m_points[0], m_points[1], m_points[2]};
    int message = 0;
    CShape* result = arc ? static_cast<CShape*>(NewAttributeArc(ctx)) : NewAttributeCircle(ctx);
    // On failure the shape has not been handed to anyone yet, so it is deleted here and the
    // pointer cleared for the test that follows.
    if (!result->FromThreeObjects(objects, points, tolerance, &message)) {
        delete result;
        result = nullptr;
    }
    if (result != nullptr) {
        ctx.SetGhost(0, result);
        ctx.AddShape(result);
    } else {
        ctx.Beep();
        // The construction may fail without giving a reason; the beep then stands alone and no
        // empty message box appears.
        if (message != 0)
            ctx.MessageBox(message, 0);
        ctx.ForgetPicks();
    }
    ctx.EndWait();
    // Success and failure both lead back to the first pick, so a failed attempt needs three new
    // picks.
    ctx.SetStep(0);
}

// ---------------------------------------------------------------------------------------------
// Touching one object

void CRoundTools::DrawTangentOneObject(CToolContext& ctx, bool showDialog, bool arc)
{
    // Step 1 picks the object and step 2 places the centre. For an arc with a free included angle
    // a third step follows, because step 2 has then placed only a construction circle that must be
    // turned into an arc.
    CPointTool(ctx,
               {
                   RoundStart(
                       ctx, showDialog, false,
                       [this, &ctx, arc] {
                           // The previous arc may have cleared this mark once its circle was
                           // placed, so the radius has to apply again before a new object is
                           // touched.
                           if (arc) {
                               m_arcDlgState.m_radius.applies = 1;
                               ctx.RefreshDialogInUse(kSettingsArc);
                           }
                       },
                       [&ctx] { ctx.NextStep(kPromptLocateObject, kRubberStartPoint); }),
                   EventStep(
                       1,
                       [this, &ctx, arc] {
                           if (!PickContactObject(ctx))
                               return;
                           SetPoint(ctx, 0, ctx.Point());
                           ctx.ReapplyAtThisStep();
                           BuildTangentOneObject(ctx, arc);
                       },
                       [this, &ctx, arc] {
                           // An applied dialog can arrive when the picked object is no longer
                           // held, and without it there is nothing to touch, so the event is
                           // passed over.
                           if (ctx.Picked(0) != nullptr)
                               BuildTangentOneObject(ctx, arc);
                       },
                       [&ctx] { ctx.SetStep(kFinishedStep); }),
                   EventStep(
                       2,
                       [this, &ctx, arc] {
                           CShape* g0 = ctx.Ghost(0);
                           // This case matches the one in which BuildTangentOneObject showed a
                           // construction circle instead of an arc. In the others ghost 0 is
                           // already the final shape and is simply accepted.
                           if (arc && m_arcDlgState.m_included.isFree && ctx.GhostChoosable() && g0 != nullptr) {
                               // The construction circle placed: its start and centre stay, and the
                               // included angle is located next.
                               g0->GetStartPoint(&m_points[0]);
                               // From here the points have a new meaning: point 0 is the start and
                               // point 1 the centre, and the pick point is overwritten. The
                               // reapply handler of this step relies on that order.
                               g0->GetCentre(&m_points[1]);
                               double radius = 0.0;
                               g0->GetRadius(&radius);
                               // The ghosts are cleared only after start, centre and radius have
                               // been read, because g0 is one of them.
                               ctx.ClearGhosts();
                               ctx.SetGhost(0, new CArc(m_points[1], m_points[0], 0.0, ctx.Variables().m_arcClockwise,
                                                        &ctx.Variables().m_pen, &ctx.Variables().m_brush,
                                                        ctx.Variables().m_arcKind, ctx.CurrentLayer()));
                               // The radius is kept in a member because a dialog may be applied
                               // during a later event, when the circle it came from is gone.
                               m_touchRadius = radius;
                               ctx.SetRubberValue(0, radius);
                               m_arcDlgState.m_radius.applies = 0;
                               ctx.RefreshDialogInUse(kSettingsArc);
                               // The return point moves from step 1 to step 2, so a dialog applied
                               // from now on changes the arc about the placed centre and does not
                               // go back to locating the centre.
                               ctx.ReapplyAtThisStep();
                               ctx.NextStepMarked(m_points[1], kPromptSetIncludedAngle, kRubberFixedLength);
                               return;
                           }
                           ctx.AcceptGhost();
                       },
                       [this, &ctx] {
                           const double radius = m_touchRadius;
                           ctx.ClearGhosts();
                           // The arc is rebuilt from the stored start and centre, with the
                           // included angle now taken from the variable instead of starting at
                           // zero.
                           ctx.SetGhost(0, new CArc(m_points[1], m_points[0], ctx.Variables().m_arcIncluded,
                                                    ctx.Variables().m_arcClockwise, &ctx.Variables().m_pen,
                                                    &ctx.Variables().m_brush, ctx.Variables().m_arcKind,
                                                    ctx.CurrentLayer()));
                           ctx.SetRubberValue(0, radius);
                           if (m_arcDlgState.m_included.isFree)
                               ctx.NextStepMarked(m_points[0], kPromptSetIncludedAngle, kRubberFixedLength);
                           else
                               ctx.AcceptGhost();
                       },
                       [&ctx] { ctx.SetStep(0); }),
                   AcceptStep(ctx, 3),
               })
        .Run();
}

// Two choices are made separately: the included angle decides between an arc and a construction
// circle, and the radius decides how the centre moves. The rubber values are set first, since they
// do not depend on the second choice.
void CRoundTools::BuildTangentOneObject(CToolContext& ctx, bool arc)
{
    ctx.ClearGhosts();
    bool radiusFree = false;
    if (arc) {
        // Slot 1 starts with the construction sweep and is overwritten further down when an
        // included angle is given, so it holds a fitting value in both cases.
        ctx.SetRubberValue(1, kConstructionSweep);
        if (m_arcDlgState.m_included.isFree) {
            ctx.SetGhost(0, NewConstructionCircle(ctx, true));
            ctx.HighlightGhosts();
        } else {
            ctx.SetGhost(0, NewAttributeArc(ctx));
            ctx.SetRubberValue(1, ctx.Variables().m_arcIncluded);
        }
        ctx.SetRubberValue(0, ctx.Variables().m_arcRadius);
        radiusFree = m_arcDlgState.m_radius.isFree != 0;
    } else {
        ctx.SetGhost(0, NewAttributeCircle(ctx));
        ctx.SetRubberValue(0, ctx.Variables().m_circleRadius);
        radiusFree = m_circleDlgState.m_radius.isFree != 0;
    }
    if (radiusFree) {
        CShape* object = ctx.Picked(0);
        // With a free radius the piece of the object near the pick becomes ghost 1 beside the new
        // shape. If the object is gone, the step still goes on without it.
        CShape* copy = object ? SimplePieceAt(*object, m_points[0]) : nullptr;
        if (copy != nullptr) {
            ctx.SetGhost(1, copy);
        }
        ctx.NextStepMarked(m_points[0], kPromptLocateCentre, kRubberCentreTouching);
    } else {
        ctx.NextStepMarked(m_points[0], kPromptLocateCentre, kRubberRadiusTouching);
    }
}

// ---------------------------------------------------------------------------------------------
// Touching two objects, and touching an object through a point

void CRoundTools::DrawTangentTwoObjects(CToolContext& ctx, bool showDialog, bool arc)
{
    // The second pick builds either finished ghosts, when a radius is given, or a construction
    // circle. Step 3 serves both, so PlaceTouchingCentre has to look at the radius state again.
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    CPointTool(
        ctx,
        {
            RoundStart(ctx, showDialog, false, {},
                       [&ctx] { ctx.NextStep(kPromptLocateFirstObject, kRubberStartPoint); }),
            FirstClickStep(ctx, keep, kPromptLocateSecondObject, kRubberStartPoint,
                           [this, &ctx] { return PickContactObject(ctx); }),
            EventStep(
                2,
                [this, &ctx, arc] {
                    if (!PickContactObject(ctx))
                        return;
                    SetPoint(ctx, 1, ctx.Point());
                    ctx.ReapplyAtThisStep();
                    BuildTangentTwoObjects(ctx, arc, nullptr);
                },
                [this, &ctx, arc] {
                    // PlaceTouchingCentre forgets the picks once it has found its result. A dialog
                    // applied after that finds no second object here and leaves the ghosts alone.
                    if (ctx.Picked(1) != nullptr)
                        BuildTangentTwoObjects(ctx, arc, nullptr);
                },
                [&ctx] { ctx.SetStep(0); }),
            EventStep(
                3, [this, &ctx, arc] { PlaceTouchingCentre(ctx, arc, nullptr); }, {}, [&ctx] { ctx.SetStep(0); }),
        })
        .Run();
}

void CRoundTools::DrawTangentObjectPoint(CToolContext& ctx, bool showDialog, bool arc)
{
    // This point lives for a single event, while the located position lasts in point 1. That is
    // why each step that uses it sets its position again first; without that it would not stand at
    // the located point.
    CSinglePoint through(ctx.CurrentLayer(), 0);
    CPointTool(ctx,
               {
                   RoundStart(ctx, showDialog, false, {},
                              [&ctx] { ctx.NextStep(kPromptLocateObject, kRubberStartPoint); }),
                   EventStep(
                       1,
                       [this, &ctx] {
                           if (!PickContactObject(ctx))
                               return;
                           ctx.NextStepFrom(m_points[0], kPromptLocatePoint, kRubberStartPoint);
                       },
                       {}, [&ctx] { ctx.SetStep(kFinishedStep); }),
                   EventStep(
                       2,
                       [this, &ctx, arc, &through] {
                           SetPoint(ctx, 1, ctx.Point());
                           ctx.ReapplyAtThisStep();
                           through.SetPoint(m_points[1]);
                           BuildTangentTwoObjects(ctx, arc, &through);
                       },
                       [this, &ctx, arc, &through] {
                           // One object is enough here, since the other partner is the point,
                           // which can be restored at any time from point 1.
                           if (ctx.Picked(0) == nullptr)
                               return;
                           through.SetPoint(m_points[1]);
                           BuildTangentTwoObjects(ctx, arc, &through);
                       },
                       [&ctx] { ctx.SetStep(0); }),
                   EventStep(
                       3,
                       [this, &ctx, arc, &through] {
                           through.SetPoint(m_points[1]);
                           PlaceTouchingCentre(ctx, arc, &through);
                       },
                       {}, [&ctx] { ctx.SetStep(0); }),
               })
        .Run();
}

// The two touched objects: the picked ones, or the point first and the picked object.
void CRoundTools::TouchedPair(CToolContext& ctx, CSinglePoint* point, CShape*& first, CShape*& second) const
{
    // The order is fixed so that the building and the placing step give the construction the same
    // pair. With a point given, the single picked object has index 0 and moves to second place.
    // Either result can be null if its pick is gone.
    first = point != nullptr ? static_cast<CShape*>(point) : ctx.Picked(0);
    second = point != nullptr ? ctx.Picked(0) : ctx.Picked(1);
}

// The construction shown while the centre is located freely: a circle about the cursor that
// touches the first object, or passes through the point.
void CRoundTools::ShowTouchingConstruction(CToolContext& ctx, bool arc, CSinglePoint* point)
{
    // This is called when the second contact is known and again after a failed placing. It finds
    // its objects in the picks and points, so those must still be there on the second call.
    CCircle* circle = NewConstructionCircle(ctx, arc);
    ctx.SetGhost(0, circle);
    ctx.HighlightGhosts();
    if (point != nullptr) {
        // Centre and start are both the point, so the circle begins empty and keeps its turning
        // direction. The rubber band then moves the centre while the outline passes through the
        // point.
        circle->SetGeometry(m_points[1], m_points[1], circle->Direction());
        // The sweep goes into slot 0 for this rubber kind, while the kind used for a touched
        // object takes it from slot 1.
        ctx.SetRubberValue(0, kConstructionSweep);
        ctx.NextStepMarked(m_points[1], kPromptLocateCentreApprox, kRubberCentreThroughStart);
        return;
    }
    CShape* object = ctx.Picked(0);
    if (CShape* copy = object ? SimplePieceAt(*object, m_points[0]) : nullptr) {
        ctx.SetGhost(1, copy);
    }
    ctx.SetRubberValue(1, kConstructionSweep);
    ctx.NextStepMarked(m_points[0], kPromptLocateCentreApprox, kRubberCentreTouching);
}

// A null point means that two objects were picked; otherwise the point stands in for the first.
// With a given radius the possible shapes are computed now, and with a free one the computing
// waits until the centre has been placed roughly.
void CRoundTools::BuildTangentTwoObjects(CToolContext& ctx, bool arc, CSinglePoint* point)
{
    ctx.ClearGhosts();
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (radiusFree) {
        ShowTouchingConstruction(ctx, arc, point);
        return;
    }
    CShape* first = nullptr;
    CShape* second = nullptr;
    TouchedPair(ctx, point, first, second);
    CCircle sized(ctx.CurrentLayer());
    // Only the radius is of use here, so the centre is left at the default point.
    sized.SetCentreAndRadius(CDPoint(), arc ? ctx.Variables().m_arcRadius : ctx.Variables().m_circleRadius);
    ConstructionResults results{};
    int count = 0;
    int message = 0;
    sized.TangentialConstruction(
        first, second, arc, arc ? ctx.Variables().m_arcMinor : ctx.Variables().m_circleClockwise, ctx.Variables().m_pen,
        ctx.Variables().m_brush, arc ? ctx.Variables().m_arcKind : 0, results.data(), &count, &message);
    TakeResultsAsGhosts(ctx, results, count);
    ctx.OfferGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message);
}

// The rough centre fixes the radius, and the construction then looks for a shape of that radius
// that touches both partners near the click.
void CRoundTools::PlaceTouchingCentre(CToolContext& ctx, bool arc, CSinglePoint* point)
{
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (!radiusFree) {
        ctx.AcceptGhost(); // the choose step of the typed radius
        return;
    }
    CShape* g0 = ctx.Ghost(0);
    if (!ctx.GhostChoosable() || g0 == nullptr) {
        ctx.Beep();
        return;
    }
    SetPoint(ctx, 2, ctx.Point());
    double radius = 0.0;
    // The radius is taken from the ghost, which so far was fitted to the first partner alone. It
    // must be read before the ghosts are cleared.
    g0->GetRadius(&radius);
    CShape* first = nullptr;
    CShape* second = nullptr;
    TouchedPair(ctx, point, first, second);
    CCircle sized(ctx.CurrentLayer());
    sized.SetCentreAndRadius(CDPoint(), radius);
    ConstructionResults results{};
    int count = 0;
    int message = 0;
    // Point 2 is the clicked centre and steers the search to the solution closest to it; the sized
    // circle itself again brings only the radius.
    sized.TangentialConstructionNearest(first, second, m_points[2], arc,
                                        arc ? ctx.Variables().m_arcMinor : ctx.Variables().m_circleClockwise,
                                        ctx.Variables().m_pen, ctx.Variables().m_brush,
                                        arc ? ctx.Variables().m_arcKind : 0, results.data(), &count, &message);
    if (count > 0) {
        ctx.ClearGhosts();
        // The results are already made, so the picks are no longer needed. The two touched
        // pointers were taken from them and must not be used after this.
        ctx.ForgetPicks();
        // Only the first result becomes a ghost, and the loop below deletes the others, which the
        // shortened count has hidden from the helper. With three results, entry 0 is kept and
        // entries 1 and 2 are deleted.
        TakeResultsAsGhosts(ctx, results, std::min(count, 1));
        for (int i = 1; i < count; ++i)
            delete results[static_cast<size_t>(i)];
        ctx.OfferGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message);
        return;
    }
    // No circle of that size touches both near there: the construction comes back.
    ctx.Beep();
    ctx.ClearGhosts();
    // Showing the construction moves the tool one step on. Going back from 3 to 2 first brings it
    // to step 3 again, where the next click tries another centre.
    ctx.SetStep(ctx.Step() - 1);
    ShowTouchingConstruction(ctx, arc, point);
}

// ---------------------------------------------------------------------------------------------
// Touching two lines

namespace {

// The stretch runs from the smaller to the larger parameter whichever way the line was drawn, and
// the overlap computed later depends on that order.
struct SegmentOnLine {
    double from = 0.0;
    double to = 0.0;
};

// The stretch of the bisector that the line's end points project onto, as parameters along
// the bisector's direction from its foot point.
SegmentOnLine ProjectOnto(const CLine& line, const CDPoint& origin, const CDPoint& direction)
{
    const auto along = [&](const CDPoint& p) {
        return (p.x - origin.x) * direction.x + (p.y - origin.y) * direction.y;
    };
    // The parameter is the dot product with the direction, which must have length one for it to be
    // a distance. Along (1, 0) from (0, 0), a line from (8, 3) to (2, 5) covers the stretch from 2
    // to 8.
    const double a = along(line.Start());
    const double b = along(line.End());
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

// The flow is that of touching two objects, but with picks limited to straight lines. The centre
// then has a definite guide to move on, so the last step just accepts the ghost.
void CRoundTools::DrawTangentTwoLines(CToolContext& ctx, bool arc)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    const auto pickLine = [&ctx] { return ctx.PickPiece(&CLocate::SetLineModes, IsLineObject) != nullptr; };
    CPointTool(
        ctx,
        {
            RoundStart(ctx, 0, false, {}, [&ctx] { ctx.NextStep(kPromptLocateFirstLine, kRubberStartPoint); }),
            FirstClickStep(ctx, keep, kPromptLocateSecondLine, kRubberStartPoint, pickLine),
            EventStep(
                2,
                [this, &ctx, arc, pickLine] {
                    if (!pickLine())
                        return;
                    SetPoint(ctx, 1, ctx.Point());
                    ctx.ReapplyAtThisStep();
                    BuildTangentTwoLines(ctx, arc);
                },
                [this, &ctx, arc] {
                    // The handler rebuilds only while the second line is still held as a pick.
                    // After a failed attempt the picks are forgotten, and an applied dialog then
                    // does nothing.
                    if (ctx.Picked(1) != nullptr)
                        BuildTangentTwoLines(ctx, arc);
                },
                [&ctx] { ctx.SetStep(0); }),
            AcceptStep(ctx, 3),
        })
        .Run();
}

void CRoundTools::BuildTangentTwoLines(CToolContext& ctx, bool arc)
{
    ctx.ClearGhosts();
    // The cast of a missing pick also gives null, so the one test below covers both a lost pick
    // and a shape that is not a line.
    auto* first = dynamic_cast<CLine*>(ctx.Picked(0));
    auto* second = dynamic_cast<CLine*>(ctx.Picked(1));
    if (first == nullptr || second == nullptr)
        return;
    const bool radiusFree = arc ? m_arcDlgState.m_radius.isFree : m_circleDlgState.m_radius.isFree;
    if (!radiusFree) {
        CCircle sized(ctx.CurrentLayer());
        sized.SetCentreAndRadius(CDPoint(), arc ? ctx.Variables().m_arcRadius : ctx.Variables().m_circleRadius);
        ConstructionResults results{};
        int count = 0;
        int message = 0;
        // The two pick points go along with the lines, because lines that cross leave several
        // angles in which a circle of the same radius can touch both.
        sized.TangentialConstructionFromPoints(first, second, m_points[0], m_points[1], arc,
                                               arc ? ctx.Variables().m_arcMinor : ctx.Variables().m_circleClockwise,
                                               ctx.Variables().m_pen, ctx.Variables().m_brush,
                                               arc ? ctx.Variables().m_arcKind : 0, results.data(), &count, &message);
        TakeResultsAsGhosts(ctx, results, count);
        ctx.OfferGhosts(kPromptLocateCentre, kRubberKindNearestGhostCentre, message);
        return;
    }
    // The centres that touch both lines lie on the bisector of their supporting lines, on the
    // side of the picks, where the feet on both lines fall within the segments.
    CDPoint guideStart;
    CDPoint guideEnd;
    bool overlap = false;
    std::vector<CFreeLine*> bisectors;
    // The new lines are handed over in the vector and have to be deleted here on every way out, so
    // no return may be added before the loop that does it.
    first->SupportingLine().DivideBetween(second->SupportingLine(), 2, m_points[0], m_points[1], ctx.CurrentLayer(),
                                          bisectors);
    if (!bisectors.empty() && bisectors.front() != nullptr) {
        const CFreeLine& b = *bisectors.front();
        // The bisector is held as a x + b y + c = 0, so (a, b) is its normal and (-b, a) its
        // direction. For a = 0, b = 2, c = -6, which is the line y = 3, the direction is (-1, 0)
        // and the foot point (0, 3).
        const double norm = std::hypot(b.a, b.b);
        // A line with both coefficients zero has no direction, and dividing by its norm would
        // spoil the guide. It is treated like a missing bisector.
        if (norm > 0.0) {
            const CDPoint direction(-b.b / norm, b.a / norm);
            const CDPoint origin(-b.a * b.c / (norm * norm), -b.b * b.c / (norm * norm));
            const SegmentOnLine sa = ProjectOnto(*first, origin, direction);
            const SegmentOnLine sb = ProjectOnto(*second, origin, direction);
            // The usable stretch is where both projections overlap: 2 to 8 and 5 to 12 leave 5 to
            // 8.
            const double from = std::max(sa.from, sb.from);
            const double to = std::min(sa.to, sb.to);
            // Separate stretches give a negative length, as 2 to 4 and 5 to 9 give 4 - 5 = -1, and
            // fail this test together with an overlap too short to move a centre along.
            if (to - from > kPointTolerance) {
                overlap = true;
                guideStart = CDPoint(origin.x + from * direction.x, origin.y + from * direction.y);
                guideEnd = CDPoint(origin.x + to * direction.x, origin.y + to * direction.y);
            }
        }
    }
    // The guide's ends have been copied out as points, so the bisectors can go now. The reference
    // b above pointed into them and is out of scope by this time.
    for (CFreeLine* line : bisectors)
        delete line;
    // The picked lines stay in the redraw list: the centre follows the cursor between them.
    if (!overlap) {
        // No ghost has been set at this point, so the offer carries only the message that the
        // shape is not possible.
        ctx.ForgetPicks();
        ctx.OfferGhosts(0, 0, IDS_NOT_POSSIBLE);
        return;
    }
    ctx.SetGhost(0, arc ? static_cast<CShape*>(NewAttributeArc(ctx)) : NewAttributeCircle(ctx));
    const CShapeBrush none;
    // Ghost 1 is the guide for the centre and ghost 0 the shape that will be accepted, so their
    // order must not change.
    ctx.SetGhost(1, new CLine(guideStart, guideEnd, &ctx.Variables().m_pen, &none, ctx.CurrentLayer()));
    ctx.NextStepMarked(m_points[1], kPromptLocateCentre, kRubberCentreOnGuide);
}

// ---------------------------------------------------------------------------------------------
// The Arc and Circle Settings and the tool variables: the values and choices go into the
// dialog as it opens and come back when it is applied.

void CRoundTools::ExchangeArc(CToolContext& ctx, CArcDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // One list of pairs serves both directions, and the apply flag decides which side is written.
    // A new field added here is therefore loaded and stored alike.
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_arcRadius, dlg.m_radius);
        x(v.m_arcStart, dlg.m_start);
        x(v.m_arcIncluded, dlg.m_included);
    });
    if (!apply) {
        dlg.m_direction = v.m_arcClockwise;
        // The dialog counts the arc type the other way round from the variable: a minor setting of
        // 1 shows as choice 0, and the way back subtracts from 1 again.
        dlg.m_arcType = 1 - v.m_arcMinor;
        dlg.m_outlineKind = v.m_arcOutlineKind;
        // The variable counts the fill types from 1 and the dialog from 0, so a kind of 2 is shown
        // as choice 1 and stored as 2 again.
        dlg.m_filledKind = v.m_arcFilledKind - 1;
        // The dialog is given the tool's own field state, the same one whose isFree flags the
        // steps test. The address stays with the dialog, so the state has to live at least as long
        // as the dialog uses it.
        dlg.SetState(&m_arcDlgState);
        return;
    }
    // A choice of -1 leaves the setting as it was.
    if (dlg.m_direction >= 0)
        v.m_arcClockwise = dlg.m_direction;
    // The test must come before the conversion, since 1 - (-1) would store 2 as the minor setting.
    if (dlg.m_arcType >= 0)
        v.m_arcMinor = 1 - dlg.m_arcType;
    if (dlg.m_outlineKind >= 0)
        v.m_arcOutlineKind = dlg.m_outlineKind;
    // The offset would turn -1 into 0, which is below the first fill type, so the choice is tested
    // before it is converted. Both kinds are stored before the arc kind is worked out from them.
    if (dlg.m_filledKind >= 0)
        v.m_arcFilledKind = dlg.m_filledKind + 1;
    // A filled arc is drawn as the fill type asks, an unfilled one as the outline type.
    v.UpdateArcKind();
}

void CRoundTools::ExchangeCircle(CToolContext& ctx, CCircleDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_circleRadius, dlg.m_radius);
        x(v.m_circleStart, dlg.m_start);
    });
    // Radius and start have been exchanged above in either direction. What is left is the
    // direction, and on opening also the field state that the circle tools read for their free
    // values.
    if (!apply) {
        dlg.m_direction = v.m_circleClockwise;
        dlg.SetState(&m_circleDlgState);
    } else if (dlg.m_direction >= 0) {
        // A direction of -1 leaves the turning as it was.
        v.m_circleClockwise = dlg.m_direction;
    }
}
