/*
 * Runs the tool that fills a traced region with text, as a small state machine driven by the
 * context's step and event. The start step asks for a click near an edge, and the click traces the
 * region's boundary into preview 0. That preview is the only link between tracing and text
 * placement, so it is cleared only after the text is finished. Success, a failed trace and a
 * cancelled Text Entry all lead back to the start step; a cancel event while waiting for the click
 * ends the tool.
 */
#include "document/tools/textareatools.h"

#include <memory>

#include "dialogs/tools/toolids.h"
#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytracer.h"
#include "document/tools/lineids.h"
#include "document/tools/texttools.h"
#include "foundation/promptids.h"
#include "shapes/core/transformparams.h"
#include "text/text.h"

namespace {

enum AreaTextStep : int {
    kAreaStepStart = 0,
    kAreaStepBoundary = 1,
    kAreaStepEnd = 10,
};

// Text Entry's placement kind for a text that fills an area.
constexpr int kPlacementArea = 3;

}  // namespace

void CTextAreaTools::StartAreaText(CToolContext& ctx)
{
    ctx.SetStep(kAreaStepStart);
    if (ctx.DrawingIsFull())
        return;
    ctx.SetPicking(true);
    ctx.EndOperation(true);
    ctx.NextStep(kPromptLocateFillEdge, kRubberStartPoint);
}

void CTextAreaTools::OnAreaText(CToolContext& ctx)
{
    const int event = ctx.Event();
    if (ctx.Step() == kAreaStepStart) {
        StartAreaText(ctx);
        return;
    }
    if (ctx.Step() != kAreaStepBoundary)
        return;
    if (event == kEventCancel) {
        ctx.ClearPreviews();
        ctx.SetStep(kAreaStepEnd);
        ctx.EndTool();
        return;
    }
    if (event != kEventLeftDown)
        return;
    int message = 0;
    if (!ctx.TraceBoundaryIntoPreview(message)) {
        ctx.ClearPreviews();
        // Ready for another click at once; the reason stays on the prompt line.
        StartAreaText(ctx);
        CBoundaryTracer::ReportFailure(ctx, message);
        return;
    }
    PlaceTextInTracedArea(ctx);
    ctx.ClearPreviews();
    StartAreaText(ctx);
}

void CTextAreaTools::PlaceTextInTracedArea(CToolContext& ctx)
{
    CShape* boundary = ctx.Preview(0);
    if (!boundary)
        return;
    CTransformParams params;
    // A simpler equivalent replaces the boundary in preview 0 as well as in the local pointer,
    // since both are used further on.
    if (CShape* simpler = boundary->MakeReplacement(ctx.CurrentLayer(), &params)) {
        delete boundary;
        boundary = simpler;
        ctx.SetPreview(0, simpler);
    }
    CDrawVar& v = ctx.Variables();
    CText working;
    working.CopyFrom(v.m_envelopeText);
    working.SetLayer(ctx.CurrentLayer(), nullptr);
    // The text gets its own duplicate, because the boundary in preview 0 is cleared before the
    // text is recalculated.
    working.SetEnvelope(static_cast<CShape*>(boundary->Duplicate()));
    auto text = std::make_unique<CText>();
    // Leaving here keeps the template unchanged; OnAreaText clears the preview and restarts.
    if (!CTextTools::RunTextEntry(ctx, working, kPlacementArea, nullptr, *text))
        return;
    v.m_envelopeText.CopyLayoutAndStyle(*text, FALSE);
    ctx.UpdateViewsNow();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    // The boundary is drawn over once more and goes before the text is drawn.
    ctx.DrawWorkingShape(boundary);
    ctx.ClearPreviews();
    text->Recalc();
    // Read the layer first: release() empties the pointer, and the order in which call arguments
    // are evaluated is not fixed.
    const int layer = text->GetLayer();
    ctx.AddShapeOnLayer(text.release(), layer);
    ctx.EndWait();
}
