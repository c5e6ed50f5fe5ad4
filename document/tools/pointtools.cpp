#include "document/tools/pointtools.h"

#include <cmath>

#include "dialogs/tools/constructionptdlg.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/core/transformresult.h"
#include "document/settings/drawvar.h"
#include "document/tools/constructionpointids.h"
#include "document/tools/lineids.h"
#include "document/tools/settingsexchange.h"
#include "document/tools/toolsteps.h"
#include "foundation/promptids.h"
#include "shapes/core/locate.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"

namespace {
constexpr int kStepLocate = 1;

// Back at the start step, whose prompt shows again at once for the next point.
void Restart(CToolContext& ctx)
{
    ctx.SetStep(0);
    ctx.SetEvent(kEventStartStep);
}
}  // namespace

bool CPointTools::StartOrTakeClick(CToolContext& ctx, bool starting, int prompt, int rubberKind)
{
    if (ctx.Step() == 0) {
        if (ctx.DrawingIsFull()) {
            FinishTool(ctx);
            return false;
        }
        ctx.EndOperation(true);
        ctx.OfferSettingsDialog(starting);
        ctx.NextStep(prompt, rubberKind);
        return false;
    }
    return ClickedOrEnded(ctx) && ctx.Step() == kStepLocate;
}

void CPointTools::AcceptPoint(CToolContext& ctx, const CDPoint& at, int style)
{
    ctx.ClearGhosts();
    const CDrawVar& v = ctx.Variables();
    ctx.SetGhost(0, new CSinglePoint(at, v.m_pen, v.m_brush, ctx.CurrentLayer(), style));
    ctx.SetGhostChoosable(true);
    ctx.AcceptGhost();
    Restart(ctx);
}

void CPointTools::DrawPoint(CToolContext& ctx, int style)
{
    if (!StartOrTakeClick(ctx, false, kPromptLocatePoint))
        return;
    AcceptPoint(ctx, ctx.Point(), style);
    DrawPoint(ctx, style);
}

void CPointTools::OnDrawSinglePoint(CToolContext& ctx) { DrawPoint(ctx, kPointStyleSingle); }
void CPointTools::OnDrawConstructionPoint(CToolContext& ctx) { DrawPoint(ctx, kPointStyleConstruction); }

void CPointTools::OnPointAtIntersection(CToolContext& ctx)
{
    // The crossing is taken where the click is: a radial lock would move it away.
    if (!StartOrTakeClick(ctx, false, kPromptLocateIntersection, kRubberPlainA))
        return;
    CAttach attach;
    // The search box is the pick aperture of the view the click came from, and no more of it
    // than the view shows: a crossing the user cannot see is not taken.
    const double half = ctx.PickTolerance();
    const CDPoint& at = ctx.Point();
    attach.m_cursor = at;
    attach.m_reference = at;
    attach.m_box = CDRect(at.x - half, at.y + half, at.x + half, at.y - half);
    const CDRect view = ctx.ViewRect();
    const bool inView = view.IsNull() || attach.m_box.IntersectWith(view);
    attach.m_params = ctx.Intersections();
    attach.m_bestDistance = half;
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    // The search may take a crossing within the aperture of the box's edge, past the view.
    const bool found = inView && ctx.FindIntersection(attach) && (view.IsNull() || view.Contains(attach.m_best));
    const CDPoint crossing = attach.m_best;
    attach.ClearResult();
    ctx.EndWait();
    if (found) {
        AcceptPoint(ctx, crossing, kPointStyleConstruction);
    } else {
        ctx.Beep();
        Restart(ctx);
    }
    OnPointAtIntersection(ctx);
}

CShape* CPointTools::LocateFor(CToolContext& ctx, PointRowKind kind)
{
    int found = 0;
    CShape* first = ctx.LocateCandidate(0, found);
    if (kind != PointRowKind::kAround)
        return first;
    // Only a shape with a centre and a radius is taken; of several under the click, the
    // topmost such one.
    for (int i = 0; i < found; ++i) {
        int ignored = 0;
        CShape* shape = ctx.LocateCandidate(i, ignored);
        double radius = 0.0;
        if (shape && shape->GetRadius(&radius))
            return shape;
    }
    return nullptr;
}

void CPointTools::PointRow(CToolContext& ctx, PointRowKind kind)
{
    if (!StartOrTakeClick(ctx, true,
                          kind == PointRowKind::kAround ? static_cast<int>(kPromptLocateArcOrCircle)
                                                        : static_cast<int>(kPromptLocateObject)))
        return;
    CShape* shape = LocateFor(ctx, kind);
    if (!shape) {
        ctx.Beep();
        return;
    }
    const CDrawVar& v = ctx.Variables();
    CToolRequest request;
    request.m_shape = shape;
    request.m_pick = ctx.Point();
    request.m_distance = v.m_ptDistDistance;
    request.m_count = kind == PointRowKind::kAround ? v.m_ptAngCount : v.m_ptDistCount;
    request.m_angle = v.m_ptAngAngle;
    request.m_divisions = v.m_ptDivCount;
    request.m_singleLines = kind == PointRowKind::kDividing ? v.m_ptDivPaths : v.m_ptDistPaths;
    // Values that came from a file rather than the dialog are held to the same limits: the
    // tool never runs with a count that adds nothing or more than any drawing could use.
    const bool valid = kind == PointRowKind::kDividing ? IsConstructionDivisionCount(request.m_divisions)
                                                       : IsConstructionPointCount(request.m_count) &&
                                                             std::isfinite(request.m_angle);
    if (!valid) {
        ctx.ErrorBox(IDS_INVALID_VALUE);
        return;
    }
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.DropUndoStep();
    int status = 0;
    CShapeList& added = ctx.NewShapes();
    switch (kind) {
    case PointRowKind::kAround:
        shape->MarkAnglesAround(&request, &added, &ctx.Intersections(), &status, ctx.CurrentLayer());
        break;
    case PointRowKind::kAlong:
        shape->MarkDistancesAlong(&request, &added, &ctx.Intersections(), &status, ctx.CurrentLayer());
        break;
    case PointRowKind::kDividing:
        shape->DivideObject(&request, &added, &ctx.Intersections(), &status, ctx.CurrentLayer());
        break;
    }
    if (const int message = TransformResultMessage(status))
        ctx.ErrorBox(message);
    if (added.HasShapes()) {
        ctx.DrawShapes(added);
        ctx.CommitNewShapes();
    }
    ctx.EndWait();
    Restart(ctx);
    PointRow(ctx, kind);
}

void CPointTools::ExchangePoints(CToolContext& ctx, int settingsId, CKVDialog& dialog, bool apply)
{
    CDrawVar& v = ctx.Variables();
    if (!apply)
        dialog.Units = &ctx.Units();
    switch (settingsId) {
    case kSettingsPointsAround: {
        auto& dlg = static_cast<CDPAngDlg&>(dialog);
        ExchangeFields(apply, [&](const auto& x) {
            x(v.m_ptAngAngle, dlg.m_angle);
            x(v.m_ptAngCount, dlg.m_count);
        });
        break;
    }
    case kSettingsPointsAlong: {
        auto& dlg = static_cast<CDPDistDlg&>(dialog);
        ExchangeFields(apply, [&](const auto& x) {
            x(v.m_ptDistDistance, dlg.m_distance);
            x(v.m_ptDistCount, dlg.m_count);
            x(v.m_ptDistPaths, dlg.m_singleLines);
        });
        break;
    }
    case kSettingsPointsDividing: {
        auto& dlg = static_cast<CDPDivDlg&>(dialog);
        ExchangeFields(apply, [&](const auto& x) {
            x(v.m_ptDivCount, dlg.m_divisions);
            x(v.m_ptDivPaths, dlg.m_singleLines);
        });
        break;
    }
    default: break;
    }
}
