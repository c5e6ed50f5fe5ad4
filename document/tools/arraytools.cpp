// Rectangular Array and Circular Array. The copies keep the orientation of the source shapes:
// an array moves, it never turns.
#include "document/tools/arraytools.h"

#include <algorithm>
#include <cmath>

#include "dialogs/tools/arraydlg.h"
#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/core/escapablecalculation.h"
#include "document/core/toolcontext.h"
#include "document/core/transformresult.h"
#include "document/settings/drawvar.h"
#include "document/tools/lineids.h"
#include "document/tools/settingsexchange.h"
#include "foundation/geomconst.h"
#include "foundation/drect.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {

// How a list transform combines its results: one in place of each source, or copies beside them.
constexpr int kCombineReplace = 1;
constexpr int kCombineCopies = 3;

// An empty selection has nothing to transform: the tool ends, with a message unless it is
// being left anyway.
bool HasShapesToTransform(CToolContext& ctx)
{
    if (ctx.Selection().HasShapes())
        return true;
    if (ctx.Event() != kEventLeaveTool)
        ctx.ErrorBox(kMsgNothingToTransform);
    ctx.SetStep(kFinishedStep);
    ctx.EndTool();
    return false;
}

// The Repeat form: for copy 1 to count, the source shapes moved by the offset of that copy.
// Each copy is checked and drawn at once; when every check passes the copies join the drawing
// on top and the source shapes stay selected.
template <class OffsetOf>
void AddMovedCopies(CToolContext& ctx, long long count, OffsetOf offsetOf)
{
    // Every copy counts against the object limit before the first is made.
    if (!ctx.HasRoomFor(std::max(count, 0LL) * ctx.Selection().GetCount())) {
        ctx.DropUndoStep();
        return;
    }
    CEscapableCalculation escapable(ctx);
    CTransformParams params(TRUE);
    params.m_lockFill = ctx.Variables().m_lockFill;
    CShapeList working;
    for (long long i = 1; i <= count; ++i) {
        if (i > 1 && ctx.EscapePressed()) {
            // Stopped between copies: the copies drawn so far go, as after an abort.
            ctx.RedrawShapes(ctx.NewShapes());
            ctx.NewShapes().DeleteAll();
            ctx.DropUndoStep();
            if (const int message = TransformResultMessage(kResultAborted))
                ctx.ErrorBox(message);
            return;
        }
        params.ClearShapeMap();
        int code = kResultDone;
        working.MoveCopy(&ctx.Selection(), offsetOf(i), &ctx.Intersections(), kLayerAny, &params,
                         kCombineCopies, &code);
        // The check sees every copy so far: a refusal takes them all back with the undo step.
        for (POSITION pos = working.GetHeadPosition(); pos;)
            ctx.NewShapes().AddShape(working.GetNextShape(pos));
        const bool passed = ctx.AcceptNewShapes(code, true);
        if (passed)
            ctx.DrawShapes(working);
        working.RemoveAll();
        if (!passed)
            return;
    }
    ctx.CommitNewShapes();
}

} // namespace

void CArrayTools::OnRectangularArray(CToolContext& ctx)
{
    if (ctx.DrawingIsFull() || !HasShapesToTransform(ctx))
        return;
    ctx.EndOperation(false);
    if (ctx.RunSettingsDialog()) {
        ctx.BeginUndoStep();
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        // Row by row, column by column; the first cell is the source shapes themselves.
        const CDrawVar& v = ctx.Variables();
        const long long columns = std::max(v.m_arrayColumns, 0);
        const long long rows = std::max(v.m_arrayRows, 0);
        const double dx = v.m_arrayDX;
        const double dy = v.m_arrayDY;
        AddMovedCopies(ctx, rows * columns - 1, [&](long long i) {
            const long long column = i % columns;
            const long long row = i / columns;
            return CDSize(static_cast<double>(column) * dx, static_cast<double>(row) * dy);
        });
        ctx.EndWait();
    }
    ctx.SetStep(kFinishedStep);
    ctx.EndTool();
}

void CArrayTools::OnCircularArray(CToolContext& ctx)
{
    if (ctx.Step() == 0) {
        if (ctx.DrawingIsFull() || !HasShapesToTransform(ctx))
            return;
        ctx.EndOperation(false);
        ctx.OfferSettingsDialog(true);
        ctx.NextStep(kPromptLocateRotationCentre, kRubberStartPoint);
        return;
    }
    const int event = ctx.Event();
    if (event == kEventCancel) {
        ctx.SetStep(kFinishedStep);
        ctx.EndTool();
        return;
    }
    if (event != kEventLeftDown || ctx.Step() != 1)
        return;
    // The selection's centre goes round the picked centre at its own distance.
    const CDPoint centre = ctx.Point();
    CDRect extent;
    CDPoint reference;
    if (!ctx.Selection().GetExtent(&extent) || !extent.GetCentre(reference))
        return;
    if (centre.Equals(reference)) {
        ctx.Beep();
        return;
    }
    ctx.SetToolPoint(0, centre);
    const CDrawVar& v = ctx.Variables();
    const double radius = centre.Distance(reference);
    const double start = centre.AngleTo(reference);
    const double step = v.m_circArrayAngle * kPi / 180.0;
    const auto offsetAt = [&](double t) {
        return CDSize(centre.x + radius * std::cos(t) - reference.x, centre.y + radius * std::sin(t) - reference.y);
    };
    ctx.ClearGhosts();
    ctx.BeginUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    if (v.m_circArrayRepeat) {
        AddMovedCopies(ctx, v.m_circArrayCount,
                       [&](long long i) { return offsetAt(start + static_cast<double>(i) * step); });
    } else {
        // One copy in place of the selection, at the angle measured from the x axis.
        CTransformParams params(TRUE);
        params.m_lockFill = v.m_lockFill;
        int code = kResultDone;
        ctx.NewShapes().MoveCopy(&ctx.Selection(), offsetAt(step), &ctx.Intersections(), kLayerAny,
                                 &params, kCombineReplace, &code);
        if (ctx.AcceptNewShapes(code, false))
            ctx.CommitReplacement();
    }
    ctx.EndWait();
    // The tool stays armed on the new selection for another centre.
    ctx.RestartTool();
}

void CArrayTools::ExchangeRectArray(CToolContext& ctx, CRectArrayDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_arrayColumns, dlg.m_columns);
        x(v.m_arrayRows, dlg.m_rows);
        x(v.m_arrayDX, dlg.m_dx);
        x(v.m_arrayDY, dlg.m_dy);
    });
}

void CArrayTools::ExchangeCircArray(CToolContext& ctx, CCircArrayDlg& dlg, bool apply)
{
    CDrawVar& v = ctx.Variables();
    ExchangeDialogFields(ctx, dlg, apply, [&](const auto& x) {
        x(v.m_circArrayAngle, dlg.m_angle);
        x(v.m_circArrayCount, dlg.m_count);
    });
    if (apply)
        v.m_circArrayRepeat = dlg.m_mode;
    else
        dlg.m_mode = v.m_circArrayRepeat ? CCircArrayDlg::kRepeat : CCircArrayDlg::kReplace;
}
