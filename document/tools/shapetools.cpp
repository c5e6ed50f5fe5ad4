// The shape tools: rectangles, triangles, parallelograms, regular polygons, stars and ellipses,
// each drawn as one poly-curve. Most of them hang a poly-curve ghost on the cursor that the
// snapping rebuilds for every mouse move (shaperubber.cpp), and a click accepts it. The
// triangle, parallelogram and rectangle at any angle lay their first side down with the line
// engine and keep it in the working poly-curve (the single preview) until the third point
// closes it.
#include "document/tools/shapetools.h"

#include <cmath>
#include <functional>
#include <utility>

#include "dialogs/tools/polygondlg.h"
#include "dialogs/tools/stardlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/lineids.h"
#include "document/tools/pointtool.h"
#include "document/tools/settingsexchange.h"
#include "document/tools/shapetoolids.h"
#include "foundation/geomconst.h"
#include "shapes/core/freeline.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

using KeepPoint = std::function<void(int index, const CDPoint& point)>;

// The first end of a figure laid out from a side: the click is kept and a line from it follows
// the cursor to the second end, which the prompt asks for.
CToolStep FirstEndStep(CToolContext& ctx, KeepPoint keep, int prompt)
{
    // The step is returned and run later, so the take handler owns keep by moving it in and the
    // build handler holds the prompt by value. The context is held by reference and must outlive
    // the table the step goes into.
    return TakeStep(ctx, 1,
                    {.take =
                         [&ctx, keep = std::move(keep)] {
                             keep(0, ctx.Point());
                             return true;
                         },
                     .build =
                         [&ctx, prompt] {
                             ctx.ClearGhosts();
                             const CDPoint first = ctx.Point();
                             const CShapeBrush none;
                             // The line starts with both ends on the click, so it has no length
                             // until the cursor moves. The rubber-band kind set below makes the
                             // snapping drag its far end.
                             ctx.SetGhost(0,
                                          new CLine(first, first, &ctx.Variables().m_pen, &none, ctx.CurrentLayer()));
                             ctx.NextStepFrom(first, prompt, kRubberKindGhostEnd);
                         }});
}

} // namespace

// Keeps a point in two places: m_points, from which the later steps of the tool build, and the
// tool points of the context, from which the snapping rebuilds the ghost. Writing one without the
// other would let the ghost and the finished figure differ. The index is not checked.
void CShapeTools::SetPoint(CToolContext& ctx, int index, const CDPoint& point)
{
    m_points[static_cast<size_t>(index)] = point;
    ctx.SetToolPoint(index, point);
}

// Makes an empty poly-curve that the caller gives its geometry and hands to the ghost list. While
// a region is being drawn, a tool that asks for a region outline gets a pen of colour 0 and a
// default brush; otherwise the current pen and brush apply.
CPolyCurve* CShapeTools::NewToolPolyCurve(CToolContext& ctx, bool regionOutline) const
{
    if (regionOutline && ctx.DrawsRegion()) {
        CShapePen plain;
        plain.m_colour = 0;
        return new CPolyCurve(plain, CShapeBrush(), ctx.CurrentLayer());
    }
    return new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
}

// The working poly-curve: the single preview.
CPolyCurve* CShapeTools::WorkingPolyCurve(CToolContext& ctx) const
{
    // A second preview means the previews are not a lone first side, so the result is null then,
    // as it is with no preview or with one that is not a poly-curve. Callers must test it.
    return ctx.Preview(1) == nullptr ? dynamic_cast<CPolyCurve*>(ctx.Preview(0)) : nullptr;
}

// The first side laid down becomes points 0 and 1; without it the tool starts again.
bool CShapeTools::TakeWorkingSide(CToolContext& ctx)
{
    // Setting step 0 here is the whole recovery when the first side is gone; a caller has only to
    // return on false and must not build a ghost, since points 0 and 1 were not renewed.
    CPolyCurve* working = WorkingPolyCurve(ctx);
    if (!working) {
        ctx.SetStep(0);
        return false;
    }
    // The ends are read back from the curve and not from the clicks, so the third point works from
    // the side exactly as the line engine laid it down.
    CDPoint start, end;
    working->GetStartPoint(&start);
    working->GetEndPoint(&end);
    SetPoint(ctx, 0, start);
    SetPoint(ctx, 1, end);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rectangle, Horizontal

void CShapeTools::OnDrawRectangle(CToolContext& ctx)
{
    // Runs for each event of the tool. The step reads kRectangleDone only in the call in which the
    // second corner was accepted, and the table has no entry for that step, so the rectangle has
    // to be taken right here.
    RunRectangleTool(ctx, kRectangleDraw, kPromptRectangleFirst, kPromptRectangleSecond);
    if (ctx.Step() != kRectangleDone)
        return;
    CShape* rectangle = ctx.Preview(0);
    ctx.AddShape(rectangle);
    ctx.LeaveTool();
}

// The step that takes the first point; a changed setting builds the ghosts again from it.
CToolStep CShapeTools::FirstPointStep(CToolContext& ctx, std::function<void()> build)
{
    // The point is stored before anything is built, and the builders passed in start from
    // m_points[0] and not from the cursor. That is why a rebuild after a changed setting keeps the
    // figure where it was clicked.
    return TakeStep(ctx, 1,
                    {.take =
                         [this, &ctx] {
                             SetPoint(ctx, 0, ctx.Point());
                             ctx.ReapplyAtThisStep();
                             return true;
                         },
                     .build = std::move(build),
                     .canRebuild = [] { return true; }});
}

void CShapeTools::RunRectangleTool(CToolContext& ctx, int mode, int firstPrompt, int secondPrompt)
{
    // The ghost starts without geometry; the rectangle kind makes the snapping span it from tool
    // point 0 to the cursor on each move. In a mode other than kRectangleDraw it has a default pen
    // and brush, as it will serve as an outline and not as a drawn shape.
    const auto build = [this, &ctx, mode, secondPrompt] {
        ctx.ClearGhosts();
        CPolyCurve* ghost = mode == kRectangleDraw
                                ? new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer())
                                : new CPolyCurve(CShapePen(), CShapeBrush(), ctx.CurrentLayer());
        ctx.SetGhost(0, ghost);
        ctx.NextStepFrom(m_points[0], secondPrompt, kRubberRectangle);
    };
    // Unlike the other figures' last steps, step 2 does not enter the ghost in the drawing: it
    // leaves it as preview 0 for the calling command, which decides what becomes of it.
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.checksLimit = false,
                              .dialog = 0,
                              .show = [&ctx, firstPrompt] { ctx.NextStep(firstPrompt, kRubberStartPoint); }}),
                   FirstPointStep(ctx, build),
                   {2, false, false,
                    [this, &ctx](int event) {
                        if (event == kEventCancel) {
                            ctx.SetStep(0);
                            return;
                        }
                        // A reapply that arrives at this step accepts the rectangle just as a
                        // click does; remaining events leave the tool waiting for the second
                        // corner.
                        if (event != kEventLeftDown && event != kEventReapply)
                            return;
                        // The count is tested as well because TakeRectangleGhost uses ghost 0
                        // without a null test. A refused click beeps and keeps the step, so the
                        // user can click elsewhere.
                        if (!ctx.GhostChoosable() || ctx.GhostCount() < 1) {
                            ctx.Beep();
                            return;
                        }
                        TakeRectangleGhost(ctx);
                    }},
               })
        .Run();
}

void CShapeTools::TakeRectangleGhost(CToolContext& ctx)
{
    // The order matters: the ghost is taken out of the list before the list is cleared, or it
    // would go with the rest. Clearing the previews then makes the rectangle the single one, at
    // the index where the caller looks for it.
    CShape* ghost = ctx.TakeGhost(0);
    ctx.ClearGhosts();
    ctx.ClearPreviews();
    // A drawn rectangle, a clip box or a delete box: the command that runs the tool takes it.
    ghost->Recalc();
    ctx.SetPreview(0, ghost);
    ctx.SetStep(kRectangleDone);
}

// ---------------------------------------------------------------------------------------------
// Triangle, parallelogram and rectangle at any angle

// The working poly-curve closed through the point enters the drawing; false (and a beep) when
// it cannot close there.
bool CShapeTools::CloseWorkingShape(CToolContext& ctx, const CDPoint& point, bool triangle)
{
    // Without a working curve the result is false and there is no beep; the beep is kept for a
    // point that cannot close the shape. After such a failure the side stays in the preview, and
    // another point can be tried.
    CPolyCurve* working = WorkingPolyCurve(ctx);
    if (!working)
        return false;
    const int closed = triangle ? working->CompleteTriangle(point) : working->CompleteParallelogram(point);
    if (!closed) {
        ctx.Beep();
        return false;
    }
    // The line engine was given just a pen for the first side, so the brush comes in here, and a
    // pen changed since the first click takes effect on the whole shape.
    working->SetPenAndBrush(ctx.Variables().m_pen, ctx.Variables().m_brush);
    ctx.AddShape(working);
    return true;
}

// Prepares the third point: the side laid down by the line engine becomes points 0 and 1, and a
// separate poly-curve with the same side becomes the ghost. The snapping can rebuild that copy on
// each move while the working curve stays an open side until CloseWorkingShape closes it.
void CShapeTools::ShowThirdPointGhost(CToolContext& ctx, int prompt, int rubberKind)
{
    // The old reapply step is dropped first and set again only once the ghost stands, so the early
    // return for a missing side leaves none behind.
    ctx.ForgetReapplyStep();
    ctx.RefreshSettingsDialog();
    ctx.ClearGhosts();
    ctx.ForgetPicks();
    if (!TakeWorkingSide(ctx))
        return;
    auto* ghost = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
    ghost->SetLine(m_points[0], m_points[1]);
    ctx.SetGhost(0, ghost);
    ctx.NextStepFrom(m_points[1], prompt, rubberKind);
    ctx.ReapplyAtThisStep();
}

// A settings change at the third point: the Line Settings' length and angle of the third side.
void CShapeTools::ReapplyThirdPoint(CToolContext& ctx, int prompt, bool triangle)
{
    // Whether length and angle are free gives four cases. Both given: the shape closes at once.
    // Both free: the third corner follows the cursor. Only the angle given: it slides along a
    // guide through point 1. Only the length given: it keeps that distance from point 1 towards
    // the cursor.
    ctx.ClearGhosts();
    ctx.ForgetPicks();
    const bool lengthFree = ctx.LineDlgState().m_length.isFree;
    const bool angleFree = ctx.LineDlgState().m_angle.isFree;
    const double length = ctx.Variables().m_lineLength;
    const double angle = DegreesToRadians(ctx.Variables().m_lineAngle);
    if (!lengthFree && !angleFree) {
        // The third side starts at point 1 and its angle is measured from the x axis, not from the
        // first side. With point 1 at (10, 0), length 5 and angle 90 degrees the third corner is
        // (10, 5).
        const CDPoint p2(m_points[1].x + length * std::cos(angle), m_points[1].y + length * std::sin(angle));
        if (CloseWorkingShape(ctx, p2, triangle)) {
            ctx.RefreshSettingsDialog();
            ctx.SetStep(0);
        } else {
            // The given length and angle do not close the shape, so the tool goes back to the step
            // that shows the third-point ghost.
            ctx.SetStep(3);
        }
        return;
    }
    auto* ghost = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
    ghost->SetLine(m_points[0], m_points[1]);
    ctx.SetGhost(0, ghost);
    // The step is put back to 3 so that the NextStep call below leads to step 4, where the third
    // corner is taken, and does not move past it.
    ctx.SetStep(3);
    if (lengthFree && angleFree) {
        ctx.NextStepFrom(m_points[1], prompt, triangle ? kRubberTriangleCorner : kRubberParallelogramCorner);
    } else if (lengthFree) {
        // The indices are fixed by the snapping: it rebuilds ghost 0, which must be the
        // poly-curve, and moves the point to the nearest place on ghost 1, the guide.
        ctx.SetGhost(1, new CFreeLine(m_points[1], angle, ctx.CurrentLayer()));
        ctx.NextStepMarked(m_points[1], prompt, triangle ? kRubberTriangleOnGuide : kRubberParallelogramOnGuide);
    } else {
        // The length has to be set before the rubber band starts, because the snapping measures it
        // off from point 1 on each move.
        ctx.SetRubberValue(0, length);
        ctx.NextStepMarked(m_points[1], prompt, triangle ? kRubberTriangleAtLength : kRubberParallelogramAtLength);
    }
}

// The last corner of a three-corner shape: a click on a ghost that can be chosen closes the
// shape; a closed shape, like Cancel, starts the next.
void CShapeTools::TakeThirdCorner(CToolContext& ctx, int event, bool triangle)
{
    // A click that is refused, either because the ghost cannot be chosen or because the shape does
    // not close, returns before the step is reset. The first side is then kept and the user can
    // click again.
    if (event == kEventLeftDown) {
        if (!ctx.GhostChoosable()) {
            ctx.Beep();
            return;
        }
        if (!CloseWorkingShape(ctx, ctx.Point(), triangle))
            return;
    } else if (event != kEventCancel) {
        return;
    }
    ctx.RefreshSettingsDialog();
    ctx.SetStep(0);
}

void CShapeTools::RunThreeCornerTool(CToolContext& ctx, int firstPrompt, int secondPrompt, int thirdPrompt,
                                     bool triangle)
{
    const CShapePen& pen = ctx.Variables().m_pen;
    // One handler serves steps 4 and 5. A reapply comes from changed Line Settings and may close
    // the shape without a click; clicks and Cancel go to TakeThirdCorner.
    const auto third = [this, &ctx, thirdPrompt, triangle](int event) {
        if (event == kEventReapply)
            ReapplyThirdPoint(ctx, thirdPrompt, triangle);
        else
            TakeThirdCorner(ctx, event, triangle);
    };
    // Steps kLineStepStart to kLineStepSecondPoint belong to the line engine, which leaves the
    // first side as the preview; step 3 turns it into points and a ghost. The handlers capture
    // locals by reference, which holds because the table is a temporary that runs within this
    // call.
    CPointTool(ctx,
               {
                   StartStep(ctx, kLineStepStart,
                             {.dialog = 0,
                              .reappliesHere = true,
                              .show = [&] { ctx.RunLineStep(pen, kChainFirstSide, firstPrompt); }}),
                   {kLineStepFirstPoint, false, false,
                    [&](int) { ctx.RunLineStep(pen, kChainFirstSide, secondPrompt); }},
                   {kLineStepSecondPoint, false, false, [&](int) { ctx.RunLineStep(pen, kChainFirstSide, 0); }},
                   {3, true, false,
                    [&, this](int) {
                        ShowThirdPointGhost(ctx, thirdPrompt,
                                            triangle ? kRubberTriangleCorner : kRubberParallelogramCorner);
                    }},
                   {4, false, false, third},
                   {5, false, false, third},
               })
        .Run();
}

void CShapeTools::OnDrawTriangle(CToolContext& ctx)
{
    RunThreeCornerTool(ctx, kPromptTriangleFirst, kPromptTriangleSecond, kPromptTriangleThird, true);
}

void CShapeTools::OnDrawParallelogram(CToolContext& ctx)
{
    RunThreeCornerTool(ctx, kPromptParallelogramFirst, kPromptParallelogramSecond, kPromptParallelogramThird, false);
}

// The two sides of a rectangle at any angle: a width from the mouse slides the third corner
// along the normal at the second corner; a given width offers the rectangle on either side.
void CShapeTools::ShowRectangleThirdCorner(CToolContext& ctx, bool reapplied)
{
    if (!TakeWorkingSide(ctx))
        return;
    // The direction of the first side in radians; adding or subtracting a quarter turn gives the
    // normals on which the third corner must lie.
    const double d = m_points[0].AngleTo(m_points[1]);
    const bool widthFree = ctx.LineDlgState().m_length.isFree;
    // On the first showing the width comes from the mouse even when a length is already given. A
    // given width counts only when the settings are reapplied.
    if (!reapplied || widthFree) {
        auto* ghost = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
        ghost->SetLine(m_points[0], m_points[1]);
        ctx.SetGhost(0, ghost);
        // The guide is the normal at point 1. A parallelogram whose third corner lies on it has a
        // right angle there and is therefore a rectangle, which is why the parallelogram kind and
        // its closing code serve here too.
        ctx.SetGhost(1, new CFreeLine(m_points[1], d + kHalfPi, ctx.CurrentLayer()));
        ctx.SetLineContext(kLineContextEnd);
        if (reapplied)
            ctx.NextStepMarked(m_points[0], kPromptRectangleThird, kRubberParallelogramOnGuide);
        else
            ctx.NextStepFrom(m_points[1], kPromptRectangleThird, kRubberParallelogramOnGuide);
        return;
    }
    const double width = ctx.Variables().m_lineLength;
    // Points 2 and 3 are the third corner on either side of the first side. With points 0 and 1 at
    // (0, 0) and (10, 0) and width 4, the direction is 0 and they become (10, 4) and (10, -4).
    SetPoint(ctx, 2,
             CDPoint(m_points[1].x + width * std::cos(d + kHalfPi), m_points[1].y + width * std::sin(d + kHalfPi)));
    SetPoint(ctx, 3,
             CDPoint(m_points[1].x + width * std::cos(d - kHalfPi), m_points[1].y + width * std::sin(d - kHalfPi)));
    auto* left = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
    auto* right = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
    left->SetLine(m_points[0], m_points[1]);
    right->SetLine(m_points[0], m_points[1]);
    // Ghost 0 must belong to point 2 and ghost 1 to point 3: the snapping picks the ghost by which
    // of the two points is nearer to the cursor.
    ctx.SetGhost(0, left);
    ctx.SetGhost(1, right);
    // The two rectangles mirror each other in the first side, so the result of the left one
    // decides for both.
    const int leftCloses = left->CompleteParallelogram(m_points[2]);
    right->CompleteParallelogram(m_points[3]);
    if (!leftCloses) {
        ctx.Beep();
        ctx.SetStep(3);
        return;
    }
    ctx.SetStep(4);
    ctx.OfferGhosts(kPromptRectangleThird, kRubberNearestOfTwo, 0);
}

void CShapeTools::OnDrawRectangleAnyAngle(CToolContext& ctx)
{
    const CShapePen& pen = ctx.Variables().m_pen;
    const auto third = [this, &ctx](int event) {
        if (event != kEventReapply) {
            TakeThirdCorner(ctx, event, false);
        } else if (ctx.Step() == 4) {
            // ShowRectangleThirdCorner sets ghosts but does not clear old ones, so it is left to
            // its callers, here and at step 3, to do so first.
            ctx.ClearGhosts();
            ctx.ForgetPicks();
            ShowRectangleThirdCorner(ctx, true);
        }
    };
    CPointTool(ctx,
               {
                   StartStep(ctx, kLineStepStart,
                             {.dialog = 0,
                              .reappliesHere = true,
                              .show =
                                  [&] {
                                      ctx.RunLineStep(pen, kChainFirstSide, kPromptRectangleFirstCorner);
                                      // The first side takes its direction from the mouse.
                                      ctx.LineDlgState().m_angle.Set(1, 1, 1);
                                  }}),
                   {kLineStepFirstPoint, false, false,
                    [&](int) { ctx.RunLineStep(pen, kChainFirstSide, kPromptRectangleAdjacentCorner); }},
                   {kLineStepSecondPoint, false, false, [&](int) { ctx.RunLineStep(pen, kChainFirstSide, 0); }},
                   {3, true, false,
                    [this, &ctx](int) {
                        ctx.ForgetReapplyStep();
                        // The dialog state is remembered before the angle is fixed for the second
                        // side, and the dialog is refreshed after it, so that it shows the changed
                        // field.
                        ctx.RememberDialogState();
                        // The second side is square to the first: only its length is asked.
                        ctx.LineDlgState().m_angle.Set(0, 1, 1);
                        ctx.RefreshSettingsDialog();
                        ctx.ClearGhosts();
                        ShowRectangleThirdCorner(ctx, false);
                        ctx.ReapplyAtThisStep();
                    }},
                   {4, false, false, third},
                   {5, false, false, third},
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// Regular polygons and the star

namespace {

// Which size of the polygon the user gave; the sizes are exclusive, and with more than one the
// first in this order counts.
enum class PolygonSize { None, Side, Inner, Outer };

PolygonSize GivenPolygonSize(const CRegPolyDlgState& s)
{
    // A size counts as given when its field is not free. With both radii given, for example, the
    // inner one decides and the outer one is ignored.
    if (!s.m_side.isFree)
        return PolygonSize::Side;
    if (!s.m_inner.isFree)
        return PolygonSize::Inner;
    if (!s.m_outer.isFree)
        return PolygonSize::Outer;
    return PolygonSize::None;
}

} // namespace

void CShapeTools::OnDrawPolygon(CToolContext& ctx) { DrawPolygonByCentre(ctx, 1); }

// The polygon of the given size centred on the point, as ghost 0; the rubber-band kind that hangs
// it on the cursor.
int CShapeTools::BuildPolygonAtCentre(CToolContext& ctx, const CDPoint& centre, bool& valid)
{
    // Covers the case without a given size: the ghost is still set but stays empty, valid is false
    // and the kind is kRubberNone. Both callers rule that case out before they call.
    valid = false;
    const CDrawVar& v = ctx.Variables();
    auto* ghost = NewToolPolyCurve(ctx, true);
    // The ghost enters the list before it has geometry; the pointer is then used to shape it in
    // place.
    ctx.SetGhost(0, ghost);
    switch (GivenPolygonSize(m_regPolyDlgState)) {
    case PolygonSize::Side:
        valid = 0 != ghost->SetPolygonBySide(centre, v.m_polySides, v.m_polyStart, v.m_polySide, v.m_polyClockwise);
        // The validity is reported here because the snapping judges a ghost only when the mouse
        // moves, and this one is shown or accepted before that.
        ctx.SetGhostValid(valid);
        return kRubberPolygonBySide;
    case PolygonSize::Inner:
        valid = 0 != ghost->SetPolygonAroundCircle(centre, v.m_polySides, v.m_polyStart, v.m_polyInner,
                                                   v.m_polyClockwise, true);
        ctx.SetGhostValid(valid);
        return kRubberPolygonAroundCircle;
    case PolygonSize::Outer:
        valid = 0 !=
                ghost->SetPolygonByRadius(centre, v.m_polySides, v.m_polyStart, v.m_polyOuter, v.m_polyClockwise, true);
        ctx.SetGhostValid(valid);
        return kRubberPolygonByRadius;
    case PolygonSize::None: break;
    }
    return kRubberNone;
}

void CShapeTools::DrawPolygonByCentre(CToolContext& ctx, int showDialog)
{
    // Evaluated afresh at each use, since the settings can change between the start of the tool,
    // the click and a later rebuild.
    const auto startGiven = [this] { return !m_regPolyDlgState.m_start.isFree; };
    const auto build = [this, &ctx, startGiven] {
        ctx.ClearGhosts();
        const CDPoint p0 = m_points[0];
        const PolygonSize size = GivenPolygonSize(m_regPolyDlgState);
        // With start angle and size both given, the centre settles the polygon and nothing is left
        // to point at. It is built at the click and accepted without waiting for another one.
        if (startGiven() && size != PolygonSize::None) {
            bool valid = false;
            BuildPolygonAtCentre(ctx, p0, valid);
            // No mouse move has judged this ghost, so whether it can be chosen is set by hand
            // before AcceptGhost. The step is moved to 2 first, the step at which a ghost is
            // accepted in this table.
            ctx.SetGhostChoosable(valid);
            ctx.SetStep(2);
            ctx.AcceptGhost();
            return;
        }
        ctx.SetGhost(0, NewToolPolyCurve(ctx, true));
        if (startGiven()) {
            // A start angle without a size: the first vertex slides along the line through the
            // centre at that angle, and its distance from the centre sets the size. The stored
            // angle is in degrees, the line takes radians.
            ctx.SetGhost(1, new CFreeLine(p0, DegreesToRadians(ctx.Variables().m_polyStart), ctx.CurrentLayer()));
            ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberPolygonVertexOnGuide);
            return;
        }
        // The start angle is free here. With a given size the polygon turns about its centre so
        // that its start follows the cursor: centre (0, 0) and cursor (0, 5) give a start of 90
        // degrees. Without a size the cursor sets a vertex, and so both radius and direction.
        switch (size) {
        case PolygonSize::Side: ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberPolygonTurnBySide); break;
        case PolygonSize::Inner:
            ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberPolygonTurnAroundCircle);
            break;
        case PolygonSize::Outer: ctx.NextStepMarked(m_points[0], kPromptLocateStart, kRubberPolygonTurnByRadius); break;
        case PolygonSize::None: ctx.NextStepFrom(m_points[0], kPromptLocateStart, kRubberPolygonVertex); break;
        }
    };
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = showDialog,
                              .reappliesHere = true,
                              .show =
                                  [this, &ctx, startGiven] {
                                      const PolygonSize size = GivenPolygonSize(m_regPolyDlgState);
                                      // With everything but the centre known, the finished polygon
                                      // hangs on the cursor from the start.
                                      if (startGiven() && size != PolygonSize::None) {
                                          ctx.ClearGhosts();
                                          ctx.PointAtCursor();
                                          // A provisional centre, so that the polygon shows before
                                          // the mouse first moves; the click in the next step
                                          // overwrites point 0.
                                          SetPoint(ctx, 0, ctx.CursorPoint());
                                          bool valid = false;
                                          // The validity can be ignored here, as
                                          // BuildPolygonAtCentre has already passed it to the
                                          // context; only the rubber-band kind is needed.
                                          const int kind = BuildPolygonAtCentre(ctx, m_points[0], valid);
                                          ctx.NextStepFrom(m_points[0], kPromptLocateCentre, kind);
                                          return;
                                      }
                                      ctx.NextStep(kPromptLocateCentre, kRubberStartPoint);
                                  }}),
                   FirstPointStep(ctx, build),
                   AcceptStep(ctx, 2),
               })
        .Run();
}

void CShapeTools::OnDrawPolygonOnSide(CToolContext& ctx)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    const auto build = [this, &ctx] {
        ctx.ClearGhosts();
        auto* first = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
        auto* second = new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer());
        ctx.SetGhost(0, first);
        ctx.SetGhost(1, second);
        // Two polygons can stand on one side, and each call also yields its centre. For a square
        // on (0, 0) to (10, 0) the centres are (5, 5) and (5, -5). They are written straight into
        // m_points, past SetPoint, so they must still be copied to the tool points.
        first->SetPolygonOnSide(m_points[0], m_points[1], ctx.Variables().m_polySides, 1, &m_points[2]);
        second->SetPolygonOnSide(m_points[0], m_points[1], ctx.Variables().m_polySides, 2, &m_points[3]);
        // The two centres the choice between the polygons goes by.
        ctx.SetToolPoint(2, m_points[2]);
        ctx.SetToolPoint(3, m_points[3]);
        ctx.OfferGhosts(kPromptLocateCentre, kRubberNearestOfTwo, 0);
    };
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = 1,
                              .reappliesHere = true,
                              .show = [&ctx] { ctx.NextStep(kPromptSideFirstEnd, kRubberStartPoint); }}),
                   FirstEndStep(ctx, keep, kPromptSideSecondEnd),
                   TakeStep(ctx, 2,
                            {.take =
                                 [this, &ctx] {
                                     // Both ends on one point would give a side without length or
                                     // direction, on which no polygon can stand.
                                     if (ctx.Point().Equals(m_points[0])) {
                                         ctx.Beep();
                                         return false;
                                     }
                                     SetPoint(ctx, 1, ctx.Point());
                                     // From here a changed setting, such as the number of sides,
                                     // builds both polygons again from the two ends already kept.
                                     ctx.ReapplyAtThisStep();
                                     return true;
                                 },
                             .build = build,
                             .canRebuild = [] { return true; },
                             .cancelStep = 0}),
                   AcceptStep(ctx, 3),
               })
        .Run();
}

void CShapeTools::OnDrawStar(CToolContext& ctx) { DrawStar(ctx, 1); }

void CShapeTools::DrawStar(CToolContext& ctx, int showDialog)
{
    // The centre and one point of the star are all that is clicked. The number of points and the
    // ratio are read from the tool variables whenever the snapping rebuilds the ghost, so the
    // table needs no steps for them.
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.checksLimit = false,
                              .dialog = showDialog,
                              .reappliesHere = true,
                              .show = [&ctx] { ctx.NextStep(kPromptStarCentre, kRubberStartPoint); }}),
                   FirstPointStep(ctx,
                                  [this, &ctx] {
                                      ctx.ClearGhosts();
                                      ctx.SetGhost(0, NewToolPolyCurve(ctx, true));
                                      ctx.NextStepMarked(m_points[0], kPromptStarStart, kRubberStar);
                                  }),
                   AcceptStep(ctx, 2),
               })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// Ellipses

void CShapeTools::RunEllipseTool(CToolContext& ctx, int firstPrompt, int secondPrompt, int rubberKind,
                                 bool regionOutline)
{
    // One table serves both ellipses; the rubber-band kind decides what point 0 means. For a box
    // it is a corner. For a centre the snapping mirrors the cursor through it: centre (10, 10) and
    // cursor (14, 12) give the opposite corner (6, 8), an ellipse 8 wide and 4 high. A box without
    // width or height makes the ghost invalid.
    CPointTool(ctx,
               {
                   StartStep(ctx, 0,
                             {.dialog = kNoToolDialog,
                              .show = [&ctx, firstPrompt] { ctx.NextStep(firstPrompt, kRubberStartPoint); }}),
                   TakeStep(ctx, 1,
                            {.take =
                                 [this, &ctx] {
                                     // No reapply step is set, as this tool has no settings dialog
                                     // whose changes could call for a rebuild.
                                     SetPoint(ctx, 0, ctx.Point());
                                     return true;
                                 },
                             .build =
                                 [this, &ctx, secondPrompt, rubberKind, regionOutline] {
                                     ctx.ClearGhosts();
                                     ctx.SetGhost(0, NewToolPolyCurve(ctx, regionOutline));
                                     ctx.NextStepFrom(m_points[0], secondPrompt, rubberKind);
                                 }}),
                   AcceptStep(ctx, 2),
               })
        .Run();
}

void CShapeTools::OnDrawEllipseByCentre(CToolContext& ctx)
{
    // The last argument is false, so this ellipse takes the current pen and brush even while a
    // region is drawn, unlike the ellipse in a box.
    RunEllipseTool(ctx, kPromptLocateCentre, kPromptEllipseBoxCorner, kRubberEllipseCentre, false);
}

void CShapeTools::DrawEllipseInBox(CToolContext& ctx)
{
    RunEllipseTool(ctx, kPromptEllipseBoxCorner, kPromptEllipseBoxOpposite, kRubberEllipseBox, true);
}

void CShapeTools::OnDrawEllipseInParallelogram(CToolContext& ctx)
{
    const KeepPoint keep = [this, &ctx](int index, const CDPoint& point) { SetPoint(ctx, index, point); };
    CPointTool(
        ctx,
        {
            StartStep(ctx, 0,
                      {.dialog = kNoToolDialog,
                       .show = [&ctx] { ctx.NextStep(kPromptEllipseParallelogramFirst, kRubberStartPoint); }}),
            FirstEndStep(ctx, keep, kPromptEllipseParallelogramSecond),
            {2, false, false,
             [this, &ctx](int event) {
                 if (event == kEventCancel) {
                     ctx.SetStep(0);
                     return;
                 }
                 if (event != kEventLeftDown)
                     return;
                 // A first side without length spans no parallelogram, so the click is refused and
                 // the step waits for another.
                 if (ctx.Point().Equals(m_points[0])) {
                     ctx.Beep();
                     return;
                 }
                 SetPoint(ctx, 1, ctx.Point());
                 // The line from the first corner is still ghost 0 here. It has to give way to a
                 // poly-curve, because the snapping rebuilds ghost 0 only if it is one.
                 ctx.ClearGhosts();
                 ctx.SetGhost(0, new CPolyCurve(ctx.Variables().m_pen, ctx.Variables().m_brush, ctx.CurrentLayer()));
                 ctx.NextStepFrom(m_points[0], kPromptEllipseParallelogramThird, kRubberEllipseInParallelogram);
             }},
            AcceptStep(ctx, 3),
        })
        .Run();
}

// ---------------------------------------------------------------------------------------------
// The Regular Polygon and Star Settings and the tool variables.

void CShapeTools::ExchangeRegPoly(CToolContext& ctx, CRegPolyDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // The apply flag sets the direction of the copy for the whole list: false fills the dialog
    // from the tool variables, true writes its fields back. A new field needs just one line here
    // for both ways.
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_polySides, dlg.m_sides);
        x(v.m_polyStart, dlg.m_start);
        x(v.m_polySide, dlg.m_side);
        x(v.m_polyInner, dlg.m_inner);
        x(v.m_polyOuter, dlg.m_outer);
    });
    if (!apply) {
        dlg.m_direction = v.m_polyClockwise;
        // The dialog works on the tool's own state, which records the fields left free.
        // GivenPolygonSize and the start-angle test read it to choose how the polygon is drawn.
        dlg.SetState(&m_regPolyDlgState);
    } else if (dlg.m_direction >= 0) {
        // A direction of -1 leaves the turning as it was.
        v.m_polyClockwise = dlg.m_direction;
    }
}

void CShapeTools::ExchangeStar(CToolContext& ctx, CStarDlg& dlg, bool apply)
{
    // The ratio stays out of the common list because it is converted on the way in. It is stored
    // as a percentage while StarRatioPercent takes a fraction, so 40 goes in as 0.4. On the way
    // back the dialog's value is stored as it stands, so the rounded ratio becomes the stored one.
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_starPoints, dlg.m_points);
        x(v.m_starAutoRatio, dlg.m_auto);
    });
    // The dialog shows the ratio rounded as it is offered.
    if (apply)
        v.m_starRatio = dlg.m_ratio;
    else
        dlg.m_ratio = StarRatioPercent(v.m_starRatio / 100.0);
}
