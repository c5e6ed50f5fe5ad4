// The corner tools. Fillet and chamfer put trimmed copies in place of the picked lines as one
// undoable step; divide angle only adds, and its lines go again with one undo too.
#include "document/tools/cornertools.h"

#include <array>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "dialogs/tools/cornerdlg.h"
#include "dialogs/tools/linedlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/arcdivision.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/cornerids.h"
#include "document/tools/lineids.h"
#include "document/tools/pointtool.h"
#include "document/tools/settingsexchange.h"
#include "foundation/units.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/arcs/circleconst.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// The arc that shows the angle being divided has this radius about the corner.
constexpr double kDivideAngleArcRadius = 100.0;
// Two ends for each line of the most divisions the settings allow.
constexpr size_t kMaxDividerPoints = 2 * kMaxDivisions;

// Filters the picks of Divide Angle. IsKindOf also accepts classes derived from CLine, which suits
// the later cast to CLine.
bool IsLine(const CShape& shape) { return shape.IsKindOf(RUNTIME_CLASS(CLine)) != FALSE; }

} // namespace

// Keeps the point both here, for the builders, and in the context. The index must be 0 to 2, as
// m_points has three places and nothing checks it.
void CCornerTools::SetPoint(CToolContext& ctx, int index, const CDPoint& point)
{
    m_points[static_cast<size_t>(index)] = point;
    ctx.SetToolPoint(index, point);
}

// The start: the picks of the last corner are forgotten and the prompt asks for the first line.
CToolStep CCornerTools::PickStartStep(CToolContext& ctx, int prompt)
{
    // The lambdas hold the prompt by value because they run after this function has returned; ctx
    // is held by reference and has to outlive the tool's run.
    return StartStep(ctx, 0,
                     {.dialog = 1,
                      .reappliesHere = true,
                      .reset = [&ctx] { ctx.ForgetPicks(); },
                      .show = [&ctx, prompt] { ctx.NextStep(prompt, kRubberStartPoint); }});
}

// The first line picked; the rubber band runs from the pick to the second.
CToolStep CCornerTools::FirstPickStep(CToolContext& ctx, int prompt, const std::function<bool()>& pick)
{
    // pick is copied into the handler, since the parameter reference may be gone by the time an
    // event arrives.
    return {1, false, false, [this, &ctx, prompt, pick](int event) {
                switch (event) {
                case kEventLeftDown:
                    // A click that finds no line returns without moving on, so the user can click
                    // again at the same step.
                    if (!pick())
                        return;
                    SetPoint(ctx, 0, ctx.Point());
                    ctx.NextStepFrom(m_points[0], prompt, kRubberStartPoint);
                    break;
                // Cancelling here finishes the tool, while cancelling at the second pick only goes
                // back to step 0.
                case kEventCancel: ctx.SetStep(kFinishedStep); break;
                default: break;
                }
            }};
}

// The second pick; a dialog applied afterwards builds again from the same two picks.
CToolStep CCornerTools::SecondPickStep(CToolContext& ctx, const std::function<bool()>& pick,
                                       const std::function<bool()>& check, const std::function<void()>& build,
                                       const std::function<bool()>& canRebuild)
{
    // The callbacks run in a fixed order: pick, then the optional check, then build. Fillet and
    // Chamfer pass no check and no canRebuild; Divide Angle passes both.
    return {2, false, false, [this, &ctx, pick, check, build, canRebuild](int event) {
                switch (event) {
                case kEventLeftDown:
                    if (!pick())
                        return;
                    SetPoint(ctx, 1, ctx.Point());
                    // check runs after the second point is stored because it may need both points.
                    // When it fails it must itself put the tool into the right step, as nothing
                    // more is done here.
                    if (check && !check())
                        return;
                    // Set before build, because build moves the tool on to another step.
                    ctx.ReapplyAtThisStep();
                    build();
                    break;
                case kEventReapply:
                    // Without canRebuild a reapply event does nothing at this step.
                    if (canRebuild && canRebuild())
                        build();
                    break;
                case kEventCancel: ctx.SetStep(0); break;
                default: break;
                }
            }};
}

// Also drops ghosts and picks, so callers must not use pointers to either after this returns.
void CCornerTools::AbandonCorner(CToolContext& ctx, int message)
{
    ctx.ErrorBox(message);
    ctx.ClearGhosts();
    ctx.ForgetPicks();
    ctx.SetStep(0);
}

// Works in two passes. The first collects the cut pieces of each holder outside the drawing; the
// second, reached only without an error, swaps them in within one undo step. A failure therefore
// has nothing in the drawing to put back.
bool CCornerTools::CutToCorner(CToolContext& ctx, int cornerGhost, const CornerCut& cut)
{
    CShape* first = ctx.PickedHolder(0);
    CShape* second = ctx.PickedHolder(1);
    // The holders in drawing order: the one that comes first is cut first, so that the new
    // shapes take the old ones' places in the same order.
    CShapeList holders;
    // Two lines picked in one path share a holder, which is added once: the count is 1, the part
    // is kCornerBoth and pieces[1] stays empty. Two separate lines give two holders, each cut for
    // its own part.
    holders.AddShape(first);
    if (second != first) {
        holders.AddShape(second);
        ctx.PutInDrawingOrder(holders);
    }
    // Each holder with the part it stands for: both picks when one holder has them, else the
    // first or the second.
    const bool single = holders.GetCount() == 1;
    std::array<CShapeList, 2> pieces;
    // absorbed is passed to each cut in turn; a nonzero value at the end means the corner isn't
    // added as a shape of its own.
    int error = 0;
    int absorbed = 0;
    size_t index = 0;
    for (POSITION pos = holders.GetHeadPosition(); pos && index < pieces.size() && !error; ++index) {
        CShape* holder = holders.GetNextShape(pos);
        const int part = single ? kCornerBoth : (holder == first ? kCornerFirst : kCornerSecond);
        // A holder that has no corner to offer leaves the drawing as it is.
        if (cut(*holder, part, pieces[index], &error, &absorbed) <= 0 && !error)
            error = IDS_NOT_POSSIBLE;
    }
    if (error) {
        // The pieces belong to this function until they are placed, so they are deleted here. The
        // holders are still the drawing's shapes and are only taken off the local list.
        for (CShapeList& list : pieces)
            list.DeleteAll();
        holders.RemoveAll();
        AbandonCorner(ctx, error);
        return false;
    }
    ctx.BeginUndoStep();
    // The second pass walks the holders in the same order as the first, which is what matches
    // pieces[index] to the shape it replaces.
    index = 0;
    for (POSITION pos = holders.GetHeadPosition(); pos && index < pieces.size(); ++index)
        ctx.ReplaceInPlace(holders.GetNextShape(pos), pieces[index]);
    holders.RemoveAll();
    ctx.EndRubberBand();
    ctx.ForgetPicks();
    // A holder that took the corner into its outline has it already.
    if (!absorbed)
        if (CShape* corner = ctx.TakeGhost(cornerGhost))
            ctx.AddInPlace(corner);
    // Committed last, so that the replaced holders and the added corner fall into the same undo
    // step.
    ctx.CommitInPlace();
    return true;
}

bool CCornerTools::PickCornerLine(CToolContext& ctx)
{
    // Only success is reported; the builders fetch the picked lines and their holders from the
    // context afterwards.
    return ctx.PickPiece(&CLocate::SetCornerModes, nullptr) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fillet

void CCornerTools::OnDrawFillet(CToolContext& ctx)
{
    CPointTool(ctx,
               {
                   PickStartStep(ctx, kPromptLocateFirstContactPoint),
                   FirstPickStep(ctx, kPromptLocateSecondContactPoint, [&ctx] { return PickCornerLine(ctx); }),
                   SecondPickStep(
                       ctx, [&ctx] { return PickCornerLine(ctx); }, nullptr, [this, &ctx] { BuildFillet(ctx); },
                       nullptr),
               })
        .Run();
}

// Makes the arc first and cuts the lines afterwards, because the cut needs the finished arc. Any
// failure leaves the drawing unchanged.
void CCornerTools::BuildFillet(CToolContext& ctx)
{
    ctx.ClearGhosts();
    CShape* first = ctx.Picked(0);
    CShape* second = ctx.Picked(1);
    const CDrawVar& v = ctx.Variables();
    // The radius travels on a circle of the current layer; the arc has no fill.
    CCircle carrier(ctx.CurrentLayer());
    carrier.SetCentreAndRadius(CDPoint(0.0, 0.0), v.m_filletRadius);
    std::array<CShape*, kMaxGhosts> made{};
    int count = 0;
    int message = 0;
    carrier.MakeFilletArcs(first, second, m_points[0], m_points[1], 1, v.m_pen, m_noBrush, made.data(), &count,
                           &message);
    // Only the first result is used and the others are freed here. With a count of 3, made[1] and
    // made[2] are deleted and made[0] goes on as the arc.
    for (int i = 1; i < count && i < kMaxGhosts; ++i)
        delete made[static_cast<size_t>(i)];
    // A first result that isn't a CArc gives null here and is deleted below, before the message is
    // offered.
    auto* arc = count > 0 ? dynamic_cast<CArc*>(made[0]) : nullptr;
    if (!arc) {
        if (count > 0)
            delete made[0];
        ctx.OfferGhosts(0, 0, message ? message : static_cast<int>(IDS_NOT_POSSIBLE));
        return;
    }
    arc->SetLayer(ctx.CurrentLayer(), nullptr);
    // The arc has to be ghost 0 before the cut, since CutToCorner takes the corner out of the
    // ghosts by that index.
    ctx.SetGhost(0, arc);
    // The lambda may capture locals by reference because CutToCorner calls it only before
    // returning. On false the message has been shown and the tool reset, so the caller just
    // returns.
    if (!CutToCorner(ctx, 0, [&](CShape& holder, int part, CShapeList& out, int* error, int* absorbed) {
            return holder.Fillet(first, second, part, arc, &out, FALSE, error, absorbed);
        }))
        return;
    ctx.ClearGhosts();
    ctx.SetStep(0);
}

// ---------------------------------------------------------------------------------------------
// Chamfer

void CCornerTools::OnDrawChamfer(CToolContext& ctx)
{
    CPointTool(ctx,
               {
                   PickStartStep(ctx, kPromptFirstLineContact),
                   FirstPickStep(ctx, kPromptSecondLineContact, [&ctx] { return PickCornerLine(ctx); }),
                   SecondPickStep(
                       ctx, [&ctx] { return PickCornerLine(ctx); }, nullptr, [this, &ctx] { BuildChamfer(ctx); },
                       nullptr),
               })
        .Run();
}

// Cuts copies of the two lines to find the chamfer, then has the holders cut to match. The picked
// lines themselves are not handed to the chamfer calculation as lines to cut.
void CCornerTools::BuildChamfer(CToolContext& ctx)
{
    ctx.ClearGhosts();
    CShape* first = ctx.Picked(0);
    CShape* second = ctx.Picked(1);
    const CDrawVar& v = ctx.Variables();
    int message = 0;
    // Working copies of the two lines, which the chamfer cuts; ghosts 0 and 1, the chamfer 2.
    auto* copy1 = static_cast<CShape*>(first->Duplicate());
    // Each copy becomes a ghost as soon as it exists, so AbandonCorner clears it with the other
    // ghosts if a later part fails.
    if (copy1)
        ctx.SetGhost(0, copy1);
    // No second copy is tried when the first one failed; both cases end in the same message.
    auto* copy2 = copy1 ? static_cast<CShape*>(second->Duplicate()) : nullptr;
    if (copy2)
        ctx.SetGhost(1, copy2);
    if (!copy1 || !copy2) {
        message = IDS_NEW_OBJECT_FAILED;
    } else {
        auto* line1 = dynamic_cast<CLine*>(copy1);
        // The message decides the outcome: if one is set the corner is abandoned, even when a
        // chamfer line was returned. A null result without a message gets the general one below.
        CLine* chamfer = line1 ? line1->ChamferCorner(copy2, m_points[0], m_points[1], v.m_chamfer1, v.m_chamfer2,
                                                      v.m_pen, v.m_brush, FALSE, &message)
                               : nullptr;
        if (chamfer)
            ctx.SetGhost(2, chamfer);
        else if (!message)
            message = kMsgCannotChamferLines;
    }
    if (message) {
        AbandonCorner(ctx, message);
        return;
    }
    // A working copy cut down to nothing is not kept.
    std::array<CShape*, 2> copies{copy1, copy2};
    for (size_t i = 0; i < copies.size(); ++i)
        if (copies[i]->IsDegenerate()) {
            // Taken out of the ghosts before it is deleted, so no ghost slot refers to a freed
            // shape. The null put into copies tells the holder's cut that nothing of this line
            // remains.
            delete ctx.TakeGhost(static_cast<int>(i));
            copies[i] = nullptr;
        }
    ctx.ChooseGhost(2);
    ctx.Ghost(2)->SetLayer(ctx.CurrentLayer(), nullptr);
    // The order is fixed: the first line's copy, the second line's copy, then the chamfer. Either
    // copy may be null, but the chamfer exists once this point is reached.
    const std::array<CShape*, 3> working{copies[0], copies[1], ctx.Ghost(2)};
    if (!CutToCorner(ctx, 2, [&](CShape& holder, int part, CShapeList& out, int* error, int* absorbed) {
            return holder.Chamfer(first, second, part, working.data(), &out, FALSE, error, absorbed);
        }))
        return;
    // The chamfer line is the drawing's now: only the working copies go with the ghosts.
    ctx.ClearGhosts();
    ctx.SetStep(0);
}

// ---------------------------------------------------------------------------------------------
// Divide Angle

void CCornerTools::OnDrawDivideAngle(CToolContext& ctx)
{
    // Unlike the fillet and chamfer pick, this one uses the straight modes and accepts only lines.
    const auto pickLine = [&ctx] { return ctx.PickPiece(&CLocate::SetStraightModes, IsLine) != nullptr; };
    CPointTool(ctx,
               {
                   PickStartStep(ctx, kPromptLocateFirstLine),
                   FirstPickStep(ctx, kPromptLocateSecondLine, pickLine),
                   SecondPickStep(
                       ctx, pickLine, [this, &ctx] { return MeasureAngleToDivide(ctx); },
                       [this, &ctx] { BuildAngleDivider(ctx); }, [] { return true; }),
                   {3, false, false, [this, &ctx](int event) { PlaceAngleDividers(ctx, event); }},
               })
        .Run();
}

// Turns the two picks into a corner and two directions, which are all the later steps need. On
// failure it resets the tool itself, because SecondPickStep simply returns when its check is
// false.
bool CCornerTools::MeasureAngleToDivide(CToolContext& ctx)
{
    auto* first = dynamic_cast<CLine*>(ctx.Picked(0));
    double a1 = 0.0, a2 = 0.0;
    CDPoint corner;
    if (first && first->BisectorWith(ctx.Picked(1), m_points[0], m_points[1], &a1, &a2, &corner)) {
        SetPoint(ctx, 2, corner);
        m_divideAngles = {a1, a2};
        return true;
    }
    ctx.ErrorBox(IDS_NOT_POSSIBLE);
    ctx.SetStep(0);
    ctx.ForgetPicks();
    return false;
}

// Shows the angle as an arc and starts the rubber band of the dividers. It works from the stored
// corner and angles, not from the picks, and so can run again after a dialog is applied.
void CCornerTools::BuildAngleDivider(CToolContext& ctx)
{
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    // The arc turns from the first line to the second the short way round: the angle between
    // two lines is the one they enclose, never its reflex partner.
    const auto [from, to] = m_divideAngles;
    // From 350 to 20 degrees the difference of -330 becomes 30, anticlockwise. From 20 to 350 it
    // is 330, more than half a turn, so it becomes 30 clockwise. Exactly half a turn stays
    // anticlockwise. The code does this in radians.
    double sweep = to - from;
    while (sweep < 0.0)
        sweep += 2.0 * kAnglePi;
    while (sweep >= 2.0 * kAnglePi)
        sweep -= 2.0 * kAnglePi;
    int direction = kArcAnticlockwise;
    if (sweep > kAnglePi) {
        sweep = 2.0 * kAnglePi - sweep;
        direction = kArcClockwise;
    }
    const double toDegrees = 180.0 / kAnglePi;
    // The stored angles are in radians but are given to the arc in degrees, hence the factor on
    // both start and sweep.
    auto* arc = new (std::nothrow) CArc(m_points[2], TRUE, kDivideAngleArcRadius, from * toDegrees,
                                        sweep * toDegrees, direction, &v.m_pen, &v.m_brush, v.m_arcKind,
                                        ctx.CurrentLayer());
    if (!arc) {
        ctx.ErrorBox(IDS_NEW_OBJECT_FAILED);
        ctx.SetStep(0);
        return;
    }
    ctx.SetGhost(0, arc);
    const bool lengthGiven = !m_lineDividerDlgState.m_lengthFree;
    // The length is copied to the member for placing the lines and to rubber value 0 for
    // DividerPoints, so the preview and the result start from the same number.
    if (lengthGiven) {
        m_dividerLength = v.m_dividerLength;
        ctx.SetRubberValue(0, m_dividerLength);
    }
    // The picks can go now, as the corner and the angles have been kept.
    ctx.ForgetPicks();
    ctx.NextStepMarked(m_points[2], kPromptLocateLineAsRequired,
                       lengthGiven ? kRubberDividersFixed : kRubberDividersToCursor);
}

void CCornerTools::DividerPoints(CToolContext& ctx, const CDPoint& cursor, std::vector<CDPoint>& points,
                                 size_t maxPoints)
{
    // Emptied first, so a caller gets no points left from an earlier cursor position when another
    // rubber band is showing.
    points.clear();
    const int kind = ctx.RubberKind();
    if (kind == kRubberDividersFixed || kind == kRubberDividersToCursor)
        DividerEnds(ctx.GhostCount() > 0 ? ctx.Ghost(0) : nullptr, kind == kRubberDividersFixed, ctx.RubberValue(0),
                    cursor, ctx.Variables().m_dividerCount, points, maxPoints);
}

void CCornerTools::PlaceAngleDividers(CToolContext& ctx, int event)
{
    if (event == kEventCancel) {
        ctx.SetStep(0);
        return;
    }
    if (event != kEventLeftDown)
        return;
    // The ends are worked out before EndRubberBand, because the rubber band's kind decides between
    // the fixed length and the cursor.
    std::vector<CDPoint> ends;
    const int kind = ctx.RubberKind();
    if (kind == kRubberDividersFixed || kind == kRubberDividersToCursor)
        DividerEnds(ctx.Ghost(0), kind == kRubberDividersFixed, m_dividerLength, ctx.Point(),
                    ctx.Variables().m_dividerCount, ends, kMaxDividerPoints);
    // A click that can't be accepted only beeps; the step and the rubber band stay, so the user
    // can try another place.
    if (!ctx.GhostChoosable() || ctx.GhostCount() == 0) {
        ctx.Beep();
        return;
    }
    ctx.EndRubberBand();
    CShapeList lines;
    CShape* last = nullptr;
    // The ends come in pairs of corner and end. Six points give lines at i = 0, 2 and 4, and a
    // lone last point would be ignored.
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        auto* line = new (std::nothrow)
            CLine(ends[i], ends[i + 1], &ctx.Variables().m_pen, &m_noBrush, ctx.CurrentLayer());
        // When memory runs out the lines made so far are kept and still placed as one step.
        if (!line)
            break;
        ctx.DrawWorkingShape(line);
        lines.AddShape(line);
        last = line;
    }
    // The dividing lines are one step of undo, like every other drawing tool's result.
    if (last) {
        // The step is opened only when there is at least one line, so an empty result leaves no
        // undo step behind.
        ctx.BeginUndoStep();
        for (POSITION pos = lines.GetHeadPosition(); pos;)
            ctx.NewShapes().AddShape(lines.GetNextShape(pos));
        ctx.CommitNewShapes();
        if (CDPoint reference; last->GetReferencePoint(&reference))
            ctx.SetReferencePoint(reference);
    }
    // The lines have been handed to the new shapes by now, so the local list lets go of them
    // without deleting them.
    lines.RemoveAll();
    ctx.ClearGhosts();
    ctx.SetStep(0);
}

// ---------------------------------------------------------------------------------------------
// The option dialogs

void CCornerTools::ExchangeChamfer(CToolContext& ctx, CChamferDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    // One list of pairs serves both directions: each setting is named once beside its dialog
    // field, and apply decides which way the values travel.
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_chamfer1, dlg.m_first);
        x(v.m_chamfer2, dlg.m_second);
    });
    // The dialog gets a pointer to the member, not a copy, so this object must outlive the dialog.
    // It is set only when the dialog is being filled.
    if (!apply)
        dlg.Position = &m_chamferDlgPlace;
}

void CCornerTools::ExchangeFillet(CToolContext& ctx, CFilletDlg& dlg, bool apply)
{
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) { x(ctx.Variables().m_filletRadius, dlg.m_radius); });
    if (!apply)
        dlg.Position = &m_filletDlgPlace;
}

void CCornerTools::ExchangeLineDivider(CToolContext& ctx, CLineDividerDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_dividerLength, dlg.m_length);
        x(v.m_dividerCount, dlg.m_count);
    });
    // The state shared here holds m_lengthFree, which BuildAngleDivider reads to choose between
    // the typed length and the cursor.
    if (!apply)
        dlg.SetState(&m_lineDividerDlgState);
}
